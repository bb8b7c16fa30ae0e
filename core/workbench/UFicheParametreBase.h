// The base of every method parameter dialog.
//
// A dialog is a plain object holding the dialog's settings; the Qt side shows
// a form registered under the dialog's class name that edits them. The
// dialog is created by class name with the store section it writes, given the
// global parameter store, and run through the port; on OK its Confirm writes
// the settings into the store.
#pragma once

#include <memory>
#include <string>

#include "core/workbench/UToolClassFactory.h"
#include "platform/UiPort.h"

namespace varnel {

class TAlgoParameter;

class TFormParameters : public platform::DialogRequest {
 public:
  explicit TFormParameters(std::string section) : Section(std::move(section)) {}

  // Writes the dialog's settings into Section of Parameters' store and sets the
  // store's flags. Learning-method dialogs erase Section first and write
  // "MethodName", "MethodClassName", "Hdl" and their own keys.
  virtual void Confirm() = 0;

  // Shows the dialog modally; on OK calls Confirm. True on OK.
  bool Execute() {
    if (!platform::Port().RunDialog(*this)) return false;
    Confirm();
    return true;
  }

  std::string Section;                  // the store section the dialog writes
  TAlgoParameter* Parameters = nullptr;  // set by the caller before Execute
  // The learning-set grid's positive class (0-based), set by the caller when
  // there is a grid; -1 otherwise. Read by the dialogs of methods that need it.
  int32_t PositiveClass = -1;
};

// The parameter dialogs, created by class name with the section they write.
using TParameterDialogFactory = TClassFactory<TFormParameters, const std::string&>;
TParameterDialogFactory& ParameterDialogClasses();

}  // namespace varnel
