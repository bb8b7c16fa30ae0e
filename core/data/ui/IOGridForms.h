// Registers the windows and dialogs of the grid's file level with the Qt
// port: the progress window "TFrmAbortImportText" and the dialogs
// "TFrmAskEx", "TFrmAskEx2", "TFrmAskExVrn", "TFrmPickRows" and "TFrmPrmPickSample".
#pragma once

class QDialog;
class QDialogButtonBox;

namespace varnel::data {

void RegisterIOGridForms();

// OK and Cancel buttons that accept and reject the dialog.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace varnel::data
