/*
 * Builds the whole program in the constructor, runs its message loop in Run() and takes it apart
 * in the destructor. Construction sets up the modules, installs the port, registers the dialogs,
 * then walks the names from PalvornStartupFormClasses() and makes one form for each, wired to
 * those made before it. Each form is recorded in Created under its name, and the lookups and the
 * destructor work from that list. The order of the names therefore matters, and the main form has
 * to come first because the other branches use it.
 */
#include "apps/assoc/ui/UPalvornStartup.h"

#include <QApplication>
#include <QScreen>
#include <stdexcept>

#include "apps/assoc/ui/UDlgAbout.h"
#include "apps/assoc/ui/UDlgManageZSAssocRuleForm.h"
#include "apps/assoc/ui/UDlgMSAssocRuleForms.h"
#include "apps/assoc/ui/UDlgPrmZSAssocRuleForm.h"
#include "apps/assoc/ui/UDlgSelectAttributesForm.h"
#include "apps/assoc/ui/UFrmPalvorn.h"
#include "apps/assoc/ui/UFrmPreview.h"
#include "apps/assoc/ui/UFrmShowAssocRule.h"
#include "apps/assoc/ui/UFrmZSAssocRule.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/REMain.h"
#include "core/data/ui/UFrmSelectActiveSampleForm.h"
#include "core/data/ui/UManipGridForms.h"
#include "core/data/ui/UStatForms.h"
#include "core/data/ui/UStatWindows.h"
#include "core/data/ui/UTextFormatForms.h"
#include "core/data/ui/UTransformForms.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ui/UFrmAfficheAnalysisParameters.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/UProjectExplorer.h"
#include "platform/qt/ContentSize.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/QtPort.h"
#include "platform/Random.h"

namespace varnel::assoc {

namespace {

// The forms every command of the shared grid and editor needs, and the
// program's own.
void RegisterForms() {
  data::RegisterIOGridForms();
  data::RegisterTextFormatForms();
  data::RegisterManipGridForms();
  data::RegisterTransformForms();
  data::RegisterSelectActiveSampleForm();
  data::RegisterStatForms();
  data::RegisterStatWindows();
  RegisterSelectAttributesForm();
  RegisterPrmZSAssocForm();
  RegisterAboutBox();
  RegisterZSAssocRuleViewer();
  RegisterMSAssocForms();
  RegisterShowAssocRule();
}

}  // namespace

TPalvornStartup::TPalvornStartup(QApplication& app, const QStringList& arguments,
                                 std::unique_ptr<platform::qt::QtPort> port)
    : App(app), UiPort(std::move(port)) {
  // The modules' initialisation (after the application object, which sets
  // the C library's locale: the data module forces the decimal separator back).
  InitDataModule();
  InitCalcParameters(TProgramKind::AssociationRules);
  platform::RandomizeFromClock();
  // The parameter was moved from in the initialiser list, so the member is tested here. It is null
  // when the caller gave no port.
  if (!UiPort) UiPort = std::make_unique<platform::qt::QtPort>();
  // Only a raw pointer is handed over. UiPort keeps the ownership, so the port has to be
  // uninstalled before UiPort is reset.
  platform::SetPort(UiPort.get());
  RegisterForms();
  QApplication::setApplicationName(QString::fromUtf8(SPalvornCaption));
  // The window system adds that name to the dialogs' captions: they open wide
  // enough to show both.
  platform::qt::FitDialogsToCaptions(App);

  // These two carry a form to the branches that come later in the walk. Each stays null if its
  // name has not come yet, and the wiring that needs it is then skipped.
  workbench::TFrmAfficheAnalysisParameters* explorer = nullptr;
  data::TFrmAnalysisReport* report = nullptr;
  for (const std::string& className : PalvornStartupFormClasses()) {
    QWidget* form = nullptr;
    if (className == "TFrmMainForm") {
      MainForm = new TFrmMainForm(UiPort.get());
      form = MainForm;
    } else if (className == "TFrmAfficheAnalysisParameters") {
      // Made as in the workbench, kept hidden: nothing here shows it.
      explorer = new workbench::TFrmAfficheAnalysisParameters(MainForm);
      // Qt::Tool includes the window flag, so the form is a window of its own although MainForm is
      // its parent, not a widget drawn inside it.
      explorer->setWindowFlag(Qt::Tool);
      explorer->hide();
      form = explorer;
    } else if (className == "TFrmAnalysisReport") {
      report = new data::TFrmAnalysisReport;
      report->ConnectToPort(*UiPort, true);
      MainForm->AddChildWindow(report);
      MainForm->SetAnalysisReport(report);
      form = report;
    } else if (className == "TFrmLSEditor") {
      auto grid = std::make_unique<TPalvornGrid>();
      // Taken before the move below, which leaves grid null. The editor receives the ownership and
      // the commands keep this plain pointer.
      TPalvornGrid* palvornGrid = grid.get();
      auto* editor = new workbench::TFrmLSEditor(arguments, nullptr, TClipboardHandOver::Immediate, std::move(grid));
      if (explorer) AttachProjectExplorer(editor->Grid(), explorer->Explorer());
      MainForm->AddChildWindow(editor);
      MainForm->SetLearningSetEditor(editor);
      MainForm->Commands().SetGrid(palvornGrid);
      form = editor;
    } else if (className == "TFrmPreviewReport") {
      auto* preview = new TFrmPreviewReport(MainForm);
      if (report) preview->SetReportEditor(report->TextEditor());
      form = preview;
    } else if (className == "TDlgSelectAttributes") {
      // The assignment runs from right to left: the new dialog goes into Instance(), then into
      // form. RegisterKeptForm() runs the object it finds there instead of making one for a single
      // use.
      form = TDlgSelectAttributesForm::Instance() = new TDlgSelectAttributesForm(MainForm);
    } else if (className == "TAboutBox") {
      form = TAboutBoxForm::Instance() = new TAboutBoxForm(MainForm);
    } else if (className == "TdlgZSAssoc") {
      auto* progress = new TdlgZSAssoc(MainForm);
      MainForm->SetProgressDialog(progress);
      form = progress;
    } else if (className == "TdlgPrmZSAssoc") {
      form = TdlgPrmZSAssocForm::Instance() = new TdlgPrmZSAssocForm(MainForm);
    } else if (className == "TdlgPrmAPriori") {
      form = TdlgPrmAPrioriForm::Instance() = new TdlgPrmAPrioriForm(MainForm);
    } else if (className == "TfrmMSAssocRuleParameter") {
      form = TfrmMSAssocRuleParameterForm::Instance() = new TfrmMSAssocRuleParameterForm(MainForm);
    } else if (className == "TdlgControlExecution") {
      form = new TdlgControlExecution(MainForm->Commands().Execution, MainForm);
    } else {
      // An unknown name ends the start-up here, before a null form could be named and recorded.
      throw std::logic_error("No form for " + className);
    }
    workbench::SetWindowClassName(form, QString::fromStdString(className));
    Created.emplace_back(className, form);
  }
}

TPalvornStartup::~TPalvornStartup() {
  // The worker reads the editor's grid: it is stopped and joined first; the
  // A PRIORI engine goes with its rule list while the windows are there.
  if (TdlgZSAssoc* progress = ProgressDialog()) progress->Watch().StopAndWait();
  MainForm->Commands().StopAPriori();
  // The grid and the progress dialog are deleted in the loop below before MainForm, so the
  // pointers to them are cleared first.
  MainForm->Commands().SetGrid(nullptr);
  MainForm->SetProgressDialog(nullptr);
  // Going backwards deletes the children of MainForm before MainForm itself. A form already freed
  // left a null QPointer, and deleting null does nothing.
  for (auto it = Created.rbegin(); it != Created.rend(); ++it) delete it->second.data();
  // The port goes after the forms, since the main form and the report were given it.
  platform::SetPort(nullptr);
  UiPort.reset();
  FinalizeCalcParameters();
}

int TPalvornStartup::Run() {
  // Maximised, also where no window manager does it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) MainForm->setGeometry(screen->availableGeometry());
  MainForm->showMaximized();
  return platform::qt::RunEventLoop(App);
}

workbench::TFrmLSEditor* TPalvornStartup::Editor() const {
  return qobject_cast<workbench::TFrmLSEditor*>(Form("TFrmLSEditor"));
}

TdlgZSAssoc* TPalvornStartup::ProgressDialog() const { return qobject_cast<TdlgZSAssoc*>(Form("TdlgZSAssoc")); }

// A freed form keeps its place as nullptr, so positions still match the order of creation and
// callers must test each entry.
std::vector<QWidget*> TPalvornStartup::Forms() const {
  std::vector<QWidget*> forms;
  for (const auto& c : Created) forms.push_back(c.second.data());
  return forms;
}

QWidget* TPalvornStartup::Form(const std::string& className) const {
  for (const auto& c : Created)
    if (c.first == className) return c.second.data();
  return nullptr;
}

}  // namespace varnel::assoc
