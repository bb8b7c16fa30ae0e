// Registers the windows and dialogs of the grid's file level with the Qt
// port: the progress window "TFrmAbortImportText" and the dialogs
// "TFrmAskEx", "TFrmAskEx2", "TFrmAskExVrn", "TFrmPickRows" and "TFrmPrmPickSample".
#pragma once

namespace varnel::data {

void RegisterIOGridForms();

}  // namespace varnel::data
