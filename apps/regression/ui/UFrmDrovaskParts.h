// Pieces shared by the regression program's windows and dialogs: the panels
// and result tables of its result windows, the corner text of a table, the
// report memos, the help key, the variables list of the heteroscedasticity
// dialogs, and the registration of a dialog created once at start-up.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "platform/qt/QtPort.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QTableView;

namespace varnel {
struct TVariableChoice;
}
namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

// A panel showing a text, sunken (lowered) or raised.
QLabel* TextPanel(const char* name, const std::string& text, QWidget* parent, bool lowered = true);
// A result table over the grid: the label column at least 100 pixels wide and
// the listed value columns at least 100; every column as wide as its texts.
data::TSaveCopyGridView* ResultTable(const char* name, std::shared_ptr<TSaveCopyGrid> grid, QWidget* parent,
                                     std::initializer_list<int> wideColumns = {});
// The text drawn in the table's top left corner.
void SetCornerText(QTableView* view, const QString& text);
// A read-only memo in a fixed font, without line wrap.
QPlainTextEdit* ReportMemo(const char* name, QWidget* parent);
// Shows a report of CR LF lines in a memo.
void ShowReport(QPlainTextEdit* memo, const std::string& report);
// F1 opens the help of the context.
void AddHelpKey(QWidget* window, int32_t context);

// The list " Variables ": several names may be selected; the current item is
// the focused one.
QListWidget* VariablesList(QWidget* parent);
void ShowVariables(QListWidget* list, const TVariableChoice& choice);
void ReadVariables(const QListWidget* list, TVariableChoice& choice);

// A group box with the caption holding one radio button per item, the
// buttons numbered from 0 in the group.
QGroupBox* RadioGroup(const char* name, const char* caption, std::initializer_list<const char*> items,
                      QButtonGroup* group, QWidget* parent);
// The top of both heteroscedasticity dialogs: the radio group " Méthodes " of
// the methods, the group " Variables " with its list, then "Zoo..." ("BitBtn1")
// over the abort button ("BitBtn2", closing the dialog); the dialog's layout
// is returned for what comes below.
QGroupBox* HeteroDialogTop(QDialog* dialog, const char* methodsName, std::initializer_list<const char*> methods,
                           QButtonGroup*& group, QListWidget*& list, QPushButton*& run, QPushButton*& abort,
                           QVBoxLayout*& layout);

// Registers a result window class whose Qt window is Form(result, parent).
template <class Form, class Result>
void RegisterResultForm(const char* windowClass) {
  platform::qt::RegisterResultWindow(
      windowClass, [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto window = std::dynamic_pointer_cast<Result>(result);
        return window ? new Form(std::move(window), parent) : nullptr;
      });
}

// Registers a dialog kept for the whole run: the form created at start-up
// (Form::Instance()) edits the request; without it, a form made for the call.
template <class Form, class Request>
void RegisterKeptDialog(const char* className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& request) {
    auto& r = static_cast<Request&>(request);
    if (Form* form = Form::Instance()) return form->Execute(r);
    Form form(parent);
    return form.Execute(r);
  });
}

}  // namespace varnel::regression
