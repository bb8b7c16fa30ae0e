/*
 * Builds the MDI main window and ties its menu, tool bar and window events to FCommands, which
 * runs the commands and holds the state of the menu items. A chosen item goes through Trigger to
 * FCommands.Execute, and SyncMenu then copies the resulting state onto the QActions kept in
 * Actions. The commands answer through the TPalvornHost methods, which fill the left-hand lists
 * and reach the report and the editor. Those two are set after construction and held by guarded
 * pointers, so they are tested before use.
 */
#include "apps/assoc/ui/UFrmPalvorn.h"

#include <QAction>
#include <QCloseEvent>
#include <QTextEdit>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/ui/UDlgAbout.h"
#include "apps/assoc/ui/UDlgManageZSAssocRuleForm.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"
#include "platform/UiPort.h"

namespace varnel::assoc {

using platform::qt::ToQ;

namespace {

// What the platform does with an exception that no command caught: a box with
// its message, and the program goes on.
void ReportFailure(const std::exception& e) {
  platform::Port().Message(platform::MessageKind::Error, SPalvornCaption, e.what());
}

void ShowLines(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(ToQ(line));
}

}  // namespace

TFrmMainForm::TFrmMainForm(platform::qt::QtPort* port, QWidget* parent)
    : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMainForm"));
  setWindowTitle(QString::fromUtf8(SPalvornCaption));
  setWindowIcon(PalvornIcon());
  Mdi->setObjectName(QStringLiteral("MdiArea"));
  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->addWidget(BuildPanel());
  Splitter->addWidget(Mdi);
  // Stretch 0 for the panel and 1 for the MDI area: when the window is resized, the area takes the
  // change and the panel keeps its width.
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({220, 1000});
  setCentralWidget(Splitter);
  BuildMenu();
  BuildToolBar();
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  if (port) port->SetMainWindow(this, Mdi, statusBar());
  // Must come after BuildMenu, because it walks the Actions map that BuildMenu fills.
  SyncMenu();
}

TFrmMainForm::~TFrmMainForm() = default;

QWidget* TFrmMainForm::BuildPanel() {
  Panel = new QWidget(this);
  Panel->setObjectName(QStringLiteral("PnlAnalysisInformation"));
  auto* layout = new QVBoxLayout(Panel);
  layout->setContentsMargins(2, 2, 2, 2);
  // Adds a bold caption and a list below it. The caption's object name is the list's plus
  // "Caption", as in "LstParametersCaption". The captions have no stretch, so the lists share the
  // spare height 3:1:2; of 600 spare pixels they get about 300, 100 and 200.
  auto list = [&](const char* caption, const char* name, int stretch) {
    auto* label = new QLabel(QString::fromLatin1(caption), Panel);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* box = new QListWidget(Panel);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    layout->addWidget(box, stretch);
    return box;
  };
  Attributes = list(SSelectedAttributesCaption, "LstSelectedAttributes", 3);
  Examples = list(SSelectedExamplesCaption, "LstSelectedExamples", 1);
  Parameters = list(SLearningParametersCaption, "LstParameters", 2);
  return Panel;
}

// ------------------------------------------------------------------------ menu

void TFrmMainForm::BuildMenu() {
  for (const TPalvornMenuEntry& top : PalvornMenuTable()) {
    QMenu* menu = menuBar()->addMenu(ToQ(top.Caption));
    // A top-level menu is registered by its menu action, so SyncMenu can hide or disable the whole
    // menu like a single item.
    Actions[top.Item] = menu->menuAction();
    AddEntries(menu, top.Items);
    if (top.Item == TPalvornItem::AnalysisMenu) {
      // The commands update their state just before the menu appears, and SyncMenu has to follow
      // at once or the menu would open with the previous state.
      connect(menu, &QMenu::aboutToShow, this, [this] {
        FCommands.OpenAnalysisMenu();
        SyncMenu();
      });
    } else if (top.Item == TPalvornItem::WindowMenu) {
      WindowMenu = menu;
      connect(menu, &QMenu::aboutToShow, this,
              [this] { platform::qt::FillWindowList(*WindowMenu, *Mdi, WindowListActions); });
    }
  }
}

void TFrmMainForm::AddEntries(QMenu* menu, const std::vector<TPalvornMenuEntry>& entries) {
  for (const TPalvornMenuEntry& e : entries) {
    // A None entry is a separator. It never enters Actions, so the visibility given here is final
    // and SyncMenu does not touch it.
    if (e.Item == TPalvornItem::None) {
      menu->addSeparator()->setVisible(e.Visible);
      continue;
    }
    QAction* action;
    if (!e.Items.empty()) {
      // A submenu is filled by recursion and registered by its own menu action. It gets no
      // connection to Trigger; only leaf entries run a command.
      QMenu* sub = menu->addMenu(ToQ(e.Caption));
      AddEntries(sub, e.Items);
      action = sub->menuAction();
    } else {
      action = menu->addAction(ToQ(e.Caption));
      // The item is copied for the lambda, which runs long after the loop's reference has gone.
      const TPalvornItem item = e.Item;
      connect(action, &QAction::triggered, this, [this, item] { Trigger(item); });
    }
    // Each item should occur once in the table: a second entry would replace the first here, and
    // SyncMenu would no longer reach the first action.
    Actions[e.Item] = action;
  }
}

// Gives null for an item that the menu table did not contain, so callers have to test the result.
QAction* TFrmMainForm::Action(TPalvornItem item) const {
  const auto it = Actions.find(item);
  return it == Actions.end() ? nullptr : it->second;
}

// State flows one way, from the commands to the actions. A change made directly to an action lasts
// only until the next call.
void TFrmMainForm::SyncMenu() {
  for (auto& [item, action] : Actions) {
    const TItemState& s = FCommands.Menu[item];
    action->setVisible(s.Visible);
    action->setEnabled(s.Enabled);
  }
}

// Exceptions stop here because they must not travel through Qt's signal delivery. SyncMenu runs
// after a failure too, since the command may have changed the menu state before it threw.
void TFrmMainForm::Trigger(TPalvornItem item) {
  try {
    FCommands.Execute(item);
  } catch (const std::exception& e) {
    ReportFailure(e);
  }
  SyncMenu();
}

// ------------------------------------------------------------------ tool bar

void TFrmMainForm::BuildToolBar() {
  Tools = addToolBar(QStringLiteral("Tool bar"));
  Tools->setObjectName(QStringLiteral("ToolBar"));
  Tools->setMovable(false);
  const struct {
    const char* Name;
    const char* Hint;
    QStyle::StandardPixmap Icon;
    TEditorItem Item;
  } buttons[] = {
      {"TBtnNew", "New - Clear the data grid", QStyle::SP_FileIcon, TEditorItem::NewFile},
      {"TBtnOpen", "Open dataset", QStyle::SP_DialogOpenButton, TEditorItem::OpenFile},
      {"TBtnSave", "Save dataset", QStyle::SP_DialogSaveButton, TEditorItem::SaveFile},
  };
  for (const auto& b : buttons) {
    QAction* a = Tools->addAction(style()->standardIcon(b.Icon), QString::fromLatin1(b.Hint));
    a->setObjectName(QString::fromLatin1(b.Name));
    a->setStatusTip(QString::fromLatin1(b.Hint));
    const TEditorItem item = b.Item;
    // The editor's file commands, run as its menu items run them.
    connect(a, &QAction::triggered, this, [this, item] {
      // Tested at each click, not when connecting: the tool bar is built before
      // SetLearningSetEditor is called, and the editor may be destroyed later. Without an editor
      // the button does nothing.
      if (Editor)
        if (QAction* menuItem = Editor->ItemAction(item)) menuItem->trigger();
    });
  }
}

// ------------------------------------------------------------- the left panel

void TFrmMainForm::ShowSelectedAttributes(const std::vector<std::string>& lines) { ShowLines(Attributes, lines); }
void TFrmMainForm::ShowSelectedExamples(const std::vector<std::string>& lines) { ShowLines(Examples, lines); }
void TFrmMainForm::ShowParameters(const std::vector<std::string>& lines) { ShowLines(Parameters, lines); }

// ------------------------------------------------------------- child windows

void TFrmMainForm::SetLearningSetEditor(workbench::TFrmLSEditor* editor) { Editor = editor; }
void TFrmMainForm::SetAnalysisReport(QWidget* report) { Report = report; }
void TFrmMainForm::SetProgressDialog(TdlgZSAssoc* dialog) {
  FCommands.SetProgressDialog(dialog ? &dialog->Watch() : nullptr);
}

QWidget* TFrmMainForm::AddChildWindow(QWidget* window) { return platform::qt::AddMdiChild(*Mdi, window); }

void TFrmMainForm::ArrangeChildWindows(bool tile) {
  if (tile) platform::qt::TileMdiChildren(*Mdi);
  else platform::qt::CascadeMdiChildren(*Mdi);
}

namespace {
// A widget placed in an MDI area has its sub-window as parent. Null comes back for a null window
// and for one that is not in a sub-window.
QMdiSubWindow* FrameOf(QWidget* window) {
  return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}
}  // namespace

void TFrmMainForm::ShowAnalysisReport() {
  if (QMdiSubWindow* frame = FrameOf(Report)) {
    // Restored first, because FormShow minimises the report and activating it alone would not
    // bring back its size.
    frame->showNormal();
    Mdi->setActiveSubWindow(frame);
  }
}

void TFrmMainForm::SetReportStatus(int panel, const std::string& text) {
  if (!Report) return;
  // Panel 2, for example, is the label named "StatusPanel2"; a number without a label is ignored.
  if (auto* label = Report->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel))) label->setText(ToQ(text));
}

void TFrmMainForm::ShowRuleFile(const std::string& path) {
  if (!Report) return;
  // A bounded head of the file: a stopped run's file may hold millions of rules.
  std::string head;
  try {
    // Read before the editor is touched, so a failed read leaves the report's earlier text in
    // place.
    head = RuleFileHead(path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return;
  }
  if (auto* editor = Report->findChild<QTextEdit*>()) editor->setPlainText(QString::fromUtf8(head));
  if (QMdiSubWindow* frame = FrameOf(Report)) frame->showMaximized();
}

void TFrmMainForm::RunStateChanged() {
  SyncMenu();
  // The run is over: the editor's "&Data" menu is offered again.
  if (!FCommands.Running() && Editor) Editor->EnableDataMenu();
}

// ---------------------------------------------------------- showing and closing

void TFrmMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event each time the window is shown again. The flag limits the placing of the
  // children to the first one, so the user's later arrangement is kept.
  if (Shown) return;
  Shown = true;
  FormShow();
}

// The report and the editor must be set and added to the MDI area before the first show; otherwise
// they are skipped here. The editor comes last and fills the area.
void TFrmMainForm::FormShow() {
  if (Report)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Report->parentWidget())) sub->showMinimized();
  if (Editor)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Editor->parentWidget())) sub->showMaximized();
}

void TFrmMainForm::closeEvent(QCloseEvent* event) {
  // CloseQuery returns no answer that could stop the closing, and an exception from it is only
  // reported: the event is accepted on both paths.
  try {
    FCommands.CloseQuery();
  } catch (const std::exception& e) {
    ReportFailure(e);
  }
  setWindowTitle(QString::fromLatin1(SPalvornClosingCaption));
  event->accept();
}

}  // namespace varnel::assoc
