/*
 * Brings the program up in a constructor and takes it down in a destructor, with the message loop
 * run in between. The constructor installs the port, registers the dialogs, shows the splash
 * window, and creates the forms by walking a list of class names. Each form is kept beside its
 * class name in a list of weak pointers, which the lookup methods read later. The main window owns
 * the editor's place on screen and is passed as parent to the dialogs, so it must exist before
 * them and is released before the port.
 */
#include "apps/regression/ui/UDrovaskStartup.h"

#include <QApplication>

#include "apps/regression/ui/DfBetasForm.h"
#include "apps/regression/ui/DonneesInfluentesForm.h"
#include "apps/regression/ui/FPARAMForm.h"
#include "apps/regression/ui/GraphiquesForm.h"
#include "apps/regression/ui/HeteroscedasticiteForm.h"
#include "apps/regression/ui/NormaliteResidusForm.h"
#include "apps/regression/ui/NormaliteResidusGraphiquesForm.h"
#include "apps/regression/ui/resultParamForm.h"
#include "apps/regression/ui/SURForm.h"
#include "apps/regression/ui/TraiterAutoForm.h"
#include "apps/regression/ui/TraiterHeteroForm.h"
#include "apps/regression/ui/TstAutoForm.h"
#include "apps/regression/ui/UAboutBoxDrovask.h"
#include "apps/regression/ui/UFrmEditorDrovask.h"
#include "apps/regression/ui/UFrmMainDrovask.h"
#include "apps/regression/ui/UFrmZoo.h"
#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/UTextFormatForms.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

void RegisterDrovaskForms() {
  data::RegisterIOGridForms();
  data::RegisterTextFormatForms();
  RegisterParametresForm();
  RegisterAboutBoxForm();
  RegisterRsltParamWindow();
  RegisterNormaliteResidusWindow();
  RegisterGrNormaliteWindow();
  RegisterTstAutoWindow();
  RegisterDfBetasWindow();
  RegisterAberrantsWindow();
  RegisterGraphiquesWindow();
  RegisterResultSURWindow();
  RegisterTestHeteroForm();
  RegisterTraiterHeteroForm();
  RegisterTraiterAutoForm();
}

TDrovaskStartup::TDrovaskStartup(QApplication& app, const QStringList& arguments)
    : App(app), UiPort(std::make_unique<platform::qt::QtPort>()) {
  // The port that was installed before is kept so that the destructor can put it back.
  PreviousPort = platform::SetPort(UiPort.get());
  RegisterDrovaskForms();
  QApplication::setApplicationName(QString::fromUtf8(SDrovaskTitle));
  // The window system adds that name to the dialogs' captions: they open wide
  // enough to show both.
  platform::qt::FitDialogsToCaptions(App);

  SplashForm = new TFrmZoo;
  SplashForm->show();
  SplashShown = true;
  // show() alone leaves the painting to the event loop, which starts only in Run, after the splash
  // window has gone; handling the pending events here lets it appear while the forms are built.
  QApplication::processEvents();

  // The list must name TFrmMainDrovask before the others: the dialogs take MainForm as parent, and
  // the editor branch dereferences it.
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
    } else if (cls == "TFrmTestHetero") {
      form = new TFrmTestHeteroForm(MainForm.get());
    } else if (cls == "TFrmTraiterHetero") {
      form = new TFrmTraiterHeteroForm(MainForm.get());
    } else if (cls == "TFrmTraiterAuto") {
      form = new TFrmTraiterAutoForm(MainForm.get());
    } else if (cls == "TFrmEditor") {
      // The editor starts without a parent; SetEditor places it in the main window's MDI area and
      // hands its grid to the commands.
      auto* editor = new TFrmEditor(MainForm->MainStBar(), arguments);
      MainForm->SetEditor(editor);
      form = editor;
    }
    // A name that matches no branch is still recorded, with a null form: FormClasses lists it and
    // Form returns nullptr for it.
    Created.emplace_back(cls, form);
  }

  SplashForm->close();
  // Deleting the window clears the QPointer, so Splash() returns nullptr from here on.
  delete SplashForm.data();
}

TDrovaskStartup::~TDrovaskStartup() {
  // The main window goes first, while the port it was given still exists and is installed; UiPort
  // itself is destroyed after this body, with the other members.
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

// Returns the first entry with the name. A form destroyed in the meantime also gives nullptr,
// because the list holds QPointers.
QWidget* TDrovaskStartup::Form(const std::string& className) const {
  for (const auto& [cls, form] : Created)
    if (cls == className) return form.data();
  return nullptr;
}

}  // namespace varnel::regression
