#include "UDrovaskStartup.h"

#include <QApplication>
#include <QDialog>

#include "EventLoop.h"
#include "FPARAMForm.h"
#include "IOGridForms.h"
#include "QtPort.h"
#include "UAboutBoxDrovask.h"
#include "UFrmEditorDrovask.h"
#include "UFrmMainDrovask.h"
#include "UFrmZoo.h"
#include "UTextFormatForms.h"
#include "resultParamForm.h"

namespace varnel::regression {

void RegisterDrovaskForms() {
  data::RegisterIOGridForms();
  data::RegisterTextFormatForms();
  RegisterParametresForm();
  RegisterAboutBoxForm();
  RegisterRsltParamWindow();
}

TDrovaskStartup::TDrovaskStartup(QApplication& app, const QStringList& arguments)
    : App(app), UiPort(std::make_unique<platform::qt::QtPort>()) {
  PreviousPort = platform::SetPort(UiPort.get());
  RegisterDrovaskForms();
  QApplication::setApplicationName(QString::fromUtf8(SDrovaskTitle));

  SplashForm = new TFrmZoo;
  SplashForm->show();
  SplashShown = true;
  QApplication::processEvents();

  for (const std::string& cls : DrovaskStartupFormClasses()) {
    QWidget* form = nullptr;
    if (cls == "TFrmMainDrovask") {
      MainForm = std::make_unique<TFrmMainDrovask>(UiPort.get());
      form = MainForm.get();
    } else if (cls == "TFrmSearchReplace") {
      form = new TFrmSearchReplace(MainForm.get());
    } else if (cls == "TAboutBox") {
      form = new TAboutBoxForm(MainForm.get());
    } else if (cls == "TFrmParametres") {
      form = new TFrmParametresForm(MainForm.get());
    } else if (cls == "TFrmEditor") {
      auto* editor = new TFrmEditor(MainForm->MainStBar(), arguments);
      MainForm->SetEditor(editor);
      form = editor;
    } else {
      // A form whose window comes with a later step.
      auto* placeholder = new QDialog(MainForm.get());
      placeholder->setObjectName(QString::fromStdString(cls.substr(1)));
      placeholder->setProperty("Placeholder", true);
      MainForm->AddModalForm(cls, placeholder);
      form = placeholder;
    }
    Created.emplace_back(cls, form);
  }

  SplashForm->close();
  delete SplashForm.data();
}

TDrovaskStartup::~TDrovaskStartup() {
  MainForm.reset();
  platform::SetPort(PreviousPort);
}

int TDrovaskStartup::Run() {
  MainForm->showMaximized();
  return platform::qt::RunEventLoop(App);
}

TFrmZoo* TDrovaskStartup::Splash() const { return SplashForm.data(); }

std::vector<std::string> TDrovaskStartup::FormClasses() const {
  std::vector<std::string> classes;
  for (const auto& [cls, form] : Created) classes.push_back(cls);
  return classes;
}

QWidget* TDrovaskStartup::Form(const std::string& className) const {
  for (const auto& [cls, form] : Created)
    if (cls == className) return form.data();
  return nullptr;
}

}  // namespace varnel::regression
