/*
 * Connects the grid's commands and dialog requests to Qt widgets. RegisterIOGridForms must run
 * before a request is to be answered by one of these forms; each registered function then builds
 * its form on demand. The pop-up menu is built from the grid's own item list, and its actions call
 * back into the grid.
 */
#include "core/data/ui/IOGridForms.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <exception>

#include "core/data/grid/IOGrid.h"
#include "core/data/ui/UFrmPeakSomeRowsForm.h"
#include "core/data/ui/UFrmSuiviChargementTexteForm.h"
#include "platform/qt/QtPort.h"

namespace varnel::data {

namespace {

// The cast is unchecked, so each class name must be paired with the request type that really
// arrives under it. The form lives on the stack for the modal run, and true is returned only when
// it was accepted.
template <class Form, class Request>
void RegisterForm(const char* className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& r) {
    Form form(static_cast<Request&>(r), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace

// A caption without a command opens a new submenu, and later commands and "-" separators go into
// the latest one; those that come before the first submenu are dropped. The actions keep a
// reference to the grid, so it must outlive them.
QMenu* NewGridPopupMenu(TIOGrid& grid, QWidget* parent) {
  auto* popup = new QMenu(parent);
  popup->setObjectName(QStringLiteral("FileMenu"));
  QMenu* file = nullptr;
  for (const TFileMenuItem& item : grid.FileMenuItems()) {
    if (item.Caption == "-") {
      if (file) file->addSeparator();
    } else if (!item.Command) {
      file = popup->addMenu(platform::qt::ToQ(item.Caption));
    } else if (file) {
      QAction* action = file->addAction(platform::qt::ToQ(item.Caption));
      action->setData(item.HelpContext);
      // Copied into the handler, so a later click does not depend on the item list still existing.
      const auto command = item.Command;
      QObject::connect(action, &QAction::triggered, parent, [&grid, command] {
        try {
          command(grid);
        } catch (const std::exception& e) {
          platform::ShowError(e.what());
        }
      });
    }
  }
  return popup;
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void RegisterIOGridForms() {
  RegisterForm<TFrmPickRowsForm, TFrmPickRows>("TFrmPickRows");
  RegisterForm<TFrmPrmPickSampleForm, TFrmPrmPickSample>("TFrmPrmPickSample");
  // The progress window has no owner: it shows itself, outside the MDI area.
  platform::qt::RegisterResultWindow(
      "TFrmAbortImportText", [](QWidget*, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another class gives a null pointer here and opens no window.
        auto progress = std::dynamic_pointer_cast<TFrmAbortImportText>(result);
        if (!progress) return nullptr;
        auto* window = new TFrmAbortImportTextForm(progress);
        window->show();
        return nullptr;
      });
}

}  // namespace varnel::data
