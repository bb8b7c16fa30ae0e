// The Qt side of the method parameter dialogs.
//
// A parameter dialog is a TFormParameters request (UFicheParametreBase.h)
// created by class name; its Qt form edits the request's fields and is
// registered with the Qt port under the same class name. The port runs the
// form modally; on OK the request's Confirm writes the store.
//
//   class TFrmDlgID3Form : public TFormParametersForm {
//    public:
//     TFrmDlgID3Form(TFrmDlgID3& request, QWidget* parent)
//         : TFormParametersForm(request, parent) { ... build the controls ... }
//     void accept() override { ... copy the controls into the request ...;
//                              TFormParametersForm::accept(); }
//   };
//   RegisterParameterForm<TFrmDlgID3Form, TFrmDlgID3>("TFrmDlgID3");
#pragma once

#include <QDialog>
#include <string>

#include "core/workbench/UFicheParametreBase.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

// A dialog's frame: fixed size, no minimise or maximise box.
class TFormParametersForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFormParametersForm(TFormParameters& request, QWidget* parent = nullptr);
  TFormParameters& Request() const { return Parameters; }

 protected:
  // The dialog keeps the size of its contents.
  void showEvent(QShowEvent* event) override;

 private:
  TFormParameters& Parameters;
};

template <class Form, class Request>
void RegisterParameterForm(const std::string& className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& request) {
    Form form(static_cast<Request&>(request), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace varnel::workbench
