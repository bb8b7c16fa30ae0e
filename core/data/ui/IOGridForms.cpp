#include "IOGridForms.h"

#include "AskExVrnForm.h"
#include "QtPort.h"
#include "UFrmPeakSomeRowsForm.h"
#include "UFrmSuiviChargementTexteForm.h"
#include "askexForm.h"

namespace varnel::data {

namespace {

template <class Form, class Request>
void RegisterForm(const char* className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& r) {
    Form form(static_cast<Request&>(r), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace

void RegisterIOGridForms() {
  RegisterForm<TFrmAskExForm, TFrmAskEx>("TFrmAskEx");
  RegisterForm<TFrmAskEx2Form, TFrmAskEx2>("TFrmAskEx2");
  RegisterForm<TFrmAskExVrnForm, TFrmAskExVrn>("TFrmAskExVrn");
  RegisterForm<TFrmPickRowsForm, TFrmPickRows>("TFrmPickRows");
  RegisterForm<TFrmPrmPickSampleForm, TFrmPrmPickSample>("TFrmPrmPickSample");
  // The progress window has no owner: it shows itself, outside the MDI area.
  platform::qt::RegisterResultWindow(
      "TFrmAbortImportText", [](QWidget*, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto progress = std::dynamic_pointer_cast<TFrmAbortImportText>(result);
        if (!progress) return nullptr;
        auto* window = new TFrmAbortImportTextForm(progress);
        window->show();
        return nullptr;
      });
}

}  // namespace varnel::data
