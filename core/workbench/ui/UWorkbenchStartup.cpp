#include "core/workbench/ui/UWorkbenchStartup.h"

#include <QApplication>
#include <map>

#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/REMain.h"
#include "core/data/ui/UCleanForms.h"
#include "core/data/ui/UFrmSelectActiveSampleForm.h"
#include "core/data/ui/UManipGridForms.h"
#include "core/data/ui/UStatForms.h"
#include "core/data/ui/UStatWindows.h"
#include "core/data/ui/UTextFormatForms.h"
#include "core/data/ui/UTransformForms.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ui/UAnalysisDefinitionForms.h"
#include "core/workbench/ui/UEnsembleForms.h"
#include "core/workbench/ui/UFrmAboutBox.h"
#include "core/workbench/ui/UFrmBVDecomposition.h"
#include "core/workbench/ui/UFrmFeatureRanking.h"
#include "core/workbench/ui/UFrmLiftAndRocCurve.h"
#include "core/workbench/ui/UResearchBenchForms.h"
#include "core/workbench/ui/UFrmAfficheAnalysisParameters.h"
#include "core/workbench/ui/UFrmChooseAlgorithm.h"
#include "core/workbench/ui/UFrmDepart.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmKBSManagement.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UFrmSelectSingleInductionMethod.h"
#include "core/workbench/ui/UResamplingForms.h"
#include "core/workbench/ui/UTestWindows.h"
#include "core/workbench/ULearningSetAccess.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

namespace {

std::map<std::string, TStartupFormFactory>& Factories() {
  static std::map<std::string, TStartupFormFactory> factories;
  return factories;
}

// The captions of the placeholders.
QString PlaceholderCaption(const std::string& className) { return QString::fromStdString(className); }

}  // namespace

void RegisterStartupForm(const std::string& className, TStartupFormFactory factory) {
  Factories()[className] = std::move(factory);
}

bool HasStartupForm(const std::string& className) { return Factories().count(className) != 0; }

TWorkbenchStartup::TWorkbenchStartup(QApplication& app, const QStringList& arguments) : App(app) {
  // 1. The modules' initialisation (after the application object, which sets
  // the C library's locale: the modules force the decimal separator back).
  InitWorkbenchModules();
  UiPort = std::make_unique<platform::qt::QtPort>();
  platform::SetPort(UiPort.get());
  RegisterChooseAlgorithmForm();
  data::RegisterTransformForms();
  RegisterResamplingWindows();
  RegisterAnalysisDefinitionForms();
  RegisterStartupForm("TFrmLSEditor", [arguments](TFrmMain&) { return new TFrmLSEditor(arguments); });
  RegisterKBSManagementWindow();
  data::RegisterIOGridForms();
  data::RegisterTextFormatForms();
  data::RegisterManipGridForms();
  data::RegisterSelectActiveSampleForm();
  RegisterTestWindows();
  RegisterEnsembleForms();
  data::RegisterStatForms();
  data::RegisterStatWindows();
  RegisterSelectStandardAlgorithmForm();
  RegisterAboutBoxForm();
  RegisterStartupForm("TFrmAfficheAnalysisParameters",
                      [](TFrmMain&) { return new TFrmAfficheAnalysisParameters; });
  RegisterStartupForm("TFrmAboutBox", [](TFrmMain& main) {
    auto* about = new TFrmAboutBoxForm(&main);
    TFrmAboutBoxForm::Instance() = about;
    return about;
  });
  RegisterStartupForm("TFrmSelectStandardAlgorithm", [](TFrmMain& main) {
    auto* catalogue = new TFrmSelectStandardAlgorithmForm(&main);
    TFrmSelectStandardAlgorithmForm::Instance() = catalogue;
    return catalogue;
  });
  // The two ARFF batch windows live hidden for the whole run.
  RegisterStartupForm("TfrmCleanARFF", [](TFrmMain& main) { return new data::TfrmCleanARFF(&main); });
  RegisterStartupForm("TfrmCleanARB", [](TFrmMain& main) { return new data::TfrmCleanARB(&main); });
  RegisterLiftRocWindows();
  RegisterFeatureRankingWindow();
  RegisterBVDecompositionWindows();
  RegisterResearchWindows();
  // The memory monitor lives hidden for the whole run, its timer off.
  RegisterStartupForm("TFrmMemoryStatus", [](TFrmMain& main) { return new TFrmMemoryStatus(&main); });
  if (!HasStartupForm("TFrmAnalysisReport"))
    RegisterStartupForm("TFrmAnalysisReport", [](TFrmMain&) { return new data::TFrmAnalysisReport; });

  // 2. Before Vista there is nothing to hand over to the main window.
  // 3. The title.
  QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
  // The window system adds that name to the dialogs' captions: they open wide
  // enough to show both.
  platform::qt::FitDialogsToCaptions(App);

  // 4. The splash window, without owner; it frees itself.
  SplashForm = new TFrmDepart;
  SplashForm->show();

  // 5. The forms, the main window first.
  for (const std::string& className : StartupFormClasses()) {
    QWidget* form = nullptr;
    if (className == "TFrmMain") {
      MainForm = new TFrmMain(UiPort.get());
      form = MainForm;
    } else if (auto it = Factories().find(className); it != Factories().end()) {
      form = it->second(*MainForm);
    }
    if (!form) {
      form = new QWidget(MainForm);
      form->hide();
      form->setObjectName(QString::fromStdString(className.substr(1)));
      form->setWindowTitle(PlaceholderCaption(className));
    }
    SetWindowClassName(form, QString::fromStdString(className));

    if (className == "TFrmAfficheAnalysisParameters") {
      MainForm->SetProjectExplorer(form);
    } else if (className == "TFrmLSEditor") {
      MainForm->AddChildWindow(form);
      MainForm->SetLearningSetEditor(form);
      // The main window's analysis commands work on the editor's grid, which
      // draws its attributes and example counts into the explorer.
      auto* editor = qobject_cast<TFrmLSEditor*>(form);
      if (editor) MainForm->Commands().SetLearningSet(&editor->LearningSetAccess());
      auto* explorer = qobject_cast<TFrmAfficheAnalysisParameters*>(Form("TFrmAfficheAnalysisParameters"));
      if (editor && explorer) AttachProjectExplorer(editor->Grid(), explorer->Explorer());
    } else if (className == "TFrmAnalysisReport") {
      MainForm->AddChildWindow(form);
      MainForm->SetAnalysisReport(form);
      if (auto* report = qobject_cast<data::TFrmAnalysisReport*>(form)) report->ConnectToPort(*UiPort);
    }
    Created.emplace_back(className, form);
  }
}

TWorkbenchStartup::~TWorkbenchStartup() {
  // The analysis object's learners release their model windows while the
  // windows and the port still exist.
  FreeAnalysisObject();
  // The editor's grid goes before the main window: its commands let go of it.
  for (const auto& c : Created)
    if (c.first == "TFrmMain" && c.second) MainForm->Commands().SetLearningSet(nullptr);
  for (auto it = Created.rbegin(); it != Created.rend(); ++it) delete it->second.data();
  delete SplashForm.data();
  platform::SetPort(nullptr);
  UiPort.reset();
  FinalizeWorkbenchModules();
}

int TWorkbenchStartup::Run() {
  MainForm->showMaximized();
  return platform::qt::RunEventLoop(App);
}

std::vector<QWidget*> TWorkbenchStartup::Forms() const {
  std::vector<QWidget*> forms;
  for (const auto& c : Created) forms.push_back(c.second.data());
  return forms;
}

QWidget* TWorkbenchStartup::Form(const std::string& className) const {
  for (const auto& c : Created)
    if (c.first == className) return c.second.data();
  return nullptr;
}

}  // namespace varnel::workbench
