// Registers the windows and dialogs of the grid's file level with the Qt
// port: the progress window "TFrmAbortImportText" and the sampling dialogs
// "TFrmPickRows" and "TFrmPrmPickSample" (the formats' own dialogs are
// registered by RegisterTextFormatForms).
#pragma once

class QDialog;
class QDialogButtonBox;
class QMenu;
class QWidget;

namespace varnel {
class TIOGrid;
}

namespace varnel::data {

void RegisterIOGridForms();

// The grid's pop-up menu: "&File" and its entries, each running the grid's
// command (an error it raises is shown in a message box, as the program's
// general error report does). The editing levels add their menus to it.
QMenu* NewGridPopupMenu(TIOGrid& grid, QWidget* parent);

// OK and Cancel buttons that accept and reject the dialog.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace varnel::data
