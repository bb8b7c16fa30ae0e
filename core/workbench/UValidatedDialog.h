// Running a dialog whose values are checked before it may close with OK (the
// costs and priors dialogs): BtnOkClick checks them, FormCloseQuery refuses
// the close with the dialog's error box.
#pragma once

#include "platform/UiPort.h"

namespace varnel {

// True when the dialog closed with OK on valid values. The form checks them
// before closing; answers that come another way are checked here the same way.
template <class Dialog>
bool RunValidatedDialog(Dialog& dialog) {
  if (!platform::Port().RunDialog(dialog)) return false;
  dialog.BtnOkClick();
  return dialog.FormCloseQuery();
}

}  // namespace varnel
