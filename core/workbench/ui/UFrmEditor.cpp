/*
 * Joins a learning-set grid, its view, a menu bar, a status bar and a progress bar into one editor
 * window. The menus are built from a table, and a chosen item goes through RunItem to the command
 * object, which works on the grid and reaches the window through its host. The pop-up menu uses
 * the same path for the commands both menus carry. When a menu opens, the command object updates
 * the menu state first and ShowMenuState then copies it onto the actions.
 */
#include "core/workbench/ui/UFrmEditor.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/data/files/UCleanSecond.h"
#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/UCleanForms.h"
#include "core/data/ui/UGridView.h"
#include "core/data/ui/UManipGridView.h"
#include "core/workbench/ULearningSetAccess.h"
#include "platform/qt/QtPort.h"
#include "platform/UiPort.h"

namespace varnel::workbench {

namespace {

using E = TEditorItem;

// The window's progress bar as the grid drives it while files are read.
class TEditorProgressBar : public TGridProgressBar {
 public:
  explicit TEditorProgressBar(QProgressBar* bar) : Bar(bar) {}
  void SetPosition(int32_t position) override {
    if (Bar) Bar->setValue(position);
  }
  void SetVisible(bool visible) override {
    if (Bar) Bar->setVisible(visible);
  }

 private:
  // Turns null if Qt deletes the bar first, and the calls above then do nothing.
  QPointer<QProgressBar> Bar;
};

QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The item of a pop-up command that the editor's menu also carries.
E ItemOfPopupCommand(std::string_view command) {
  static const std::pair<std::string_view, E> items[] = {
      {"TransformContinuous", E::TransformContinuous}, {"TransformDiscrete", E::TransformDiscrete},
      {"DeleteMissingExamples", E::DeleteMissingExamples}, {"ReplaceMissingValues", E::ReplaceMissing},
      {"FlagOutliers", E::Outliers}, {"CreateSamples", E::CreateSamples},
      {"ContingencyTables", E::ContingencyTables}};
  for (const auto& [name, item] : items)
    if (name == command) return item;
  // A command without a menu bar item, such as QuickStatistics, gives None, and the caller deals
  // with it.
  return E::None;
}

}  // namespace

// What the commands ask of the windows around the editor.
class TFrmLSEditor::THost : public TEditorHost {
 public:
  explicit THost(TFrmLSEditor& editor) : Editor(editor) {}
  void FindForeignDatabaseWindow() override {
    // The first child of the main window of that name; nothing is done with it.
    if (auto* area = Editor.window()->findChild<QMdiArea*>())
      for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String(SForeignDatabaseWindow)) break;
  }
  void ShowArffConverter() override {
    // The converter created at start-up, else one for this use.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && w->objectName() == QLatin1String(SCleanArbCaption)) {
        dialog->exec();
        return;
      }
    data::TfrmCleanARB converter(&Editor);
    converter.exec();
  }
  // Closes the top-level window that holds the editor, not just the editor.
  void ExitApplication() override { Editor.window()->close(); }
  void RedrawGrid() override { Editor.Redraw(); }

 private:
  TFrmLSEditor& Editor;
};

TFrmLSEditor::TFrmLSEditor(const QStringList& arguments, QWidget* parent, TClipboardHandOver handOver,
                           std::unique_ptr<TApprentissageGrid> grid)
    : QWidget(parent), FGrid(grid ? std::move(grid) : std::make_unique<TApprentissageGrid>()) {
  FGrid->ClipboardHandOver = handOver;
  FHost = std::make_unique<THost>(*this);
  // The commands are built on the grid and the host, so both must exist before them.
  FCommands = std::make_unique<TEditorCommands>(*FGrid, *FHost);
  Access = std::make_unique<TLearningSetGrid>(*FGrid);
  setObjectName(QStringLiteral("FrmLSEditor"));
  setWindowTitle(QString::fromUtf8(SLearningSetEditorCaption));

  // The view first: it lets go of the status bar before the bar goes.
  View = new data::TManipGridView(*FGrid, this);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("PanelBottom"));
  StBarEditor = new data::TGridStatusBar(bottom);
  Progress = new QProgressBar(bottom);
  Progress->setObjectName(QStringLiteral("ProgressBar"));
  Progress->setRange(0, 100);
  Progress->hide();  // shown while an import runs
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(StBarEditor, 1);
  bottomLayout->addWidget(Progress);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName(QStringLiteral("MainMenu"));
  FMenuBar->setNativeMenuBar(false);
  layout->setMenuBar(FMenuBar);
  layout->addWidget(View, 1);
  layout->addWidget(bottom);
  BuildMenu();
  HookPopupItems();

  View->SetStatusBar(StBarEditor);
  ProgressBarHost = std::make_unique<TEditorProgressBar>(Progress);
  // The grid gets a raw pointer: ProgressBarHost owns the object, and the destructor clears the
  // pointer.
  FGrid->ProgressBar = ProgressBarHost.get();
  // Comes last, when the view, the menus and the progress bar are already attached to the grid.
  if (arguments.size() > 1) ProcessCommandLine(arguments);
}

TFrmLSEditor::~TFrmLSEditor() {
  FGrid->ProgressBar = nullptr;
  // The view goes before the grid it shows.
  delete View;
  View = nullptr;
}

void TFrmLSEditor::ProcessCommandLine(const QStringList& arguments) {
  std::vector<std::string> args;
  // Index 0 is by convention the program itself and is skipped: the arguments prog and a.txt reach
  // the grid as a.txt alone.
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(platform::qt::FromQ(arguments.at(i)));
  FGrid->ProcessCommandLine(args);
}

// ---- menu -----------------------------------------------------------------------------------

void TFrmLSEditor::BuildMenu() {
  for (const TEditorMenuEntry& top : EditorMenuTable()) {
    QMenu* menu = FMenuBar->addMenu(ToQ(top.Caption));
    AddEntries(menu, top.Items);
    menu->menuAction()->setObjectName(QStringLiteral("Item%1").arg(static_cast<int>(top.Item)));
    Actions[top.Item] = menu->menuAction();
    const E item = top.Item;
    connect(menu, &QMenu::aboutToShow, this, [this, item] { OpenMenu(item); });
  }
}

void TFrmLSEditor::AddEntries(QMenu* menu, const std::vector<TEditorMenuEntry>& entries) {
  for (const TEditorMenuEntry& e : entries) {
    QAction* action;
    const E item = e.Item;
    // An entry with children becomes a sub-menu, and its action is the one the menu owns. Both
    // kinds of entry thus end up in Actions and can be named, hidden and enabled alike.
    if (!e.Items.empty()) {
      QMenu* sub = menu->addMenu(ToQ(e.Caption));
      AddEntries(sub, e.Items);
      action = sub->menuAction();
      connect(sub, &QMenu::aboutToShow, this, [this, item] {
        OpenMenu(item);
        // A sub-menu with its own command runs it as it opens.
        if (TEditorCommands::HasCommand(item)) RunItem(item);
      });
    } else {
      action = menu->addAction(ToQ(e.Caption));
      connect(action, &QAction::triggered, this, [this, item] { RunItem(item); });
    }
    action->setObjectName(QStringLiteral("Item%1").arg(static_cast<int>(item)));
    action->setVisible(e.Visible);
    Actions[item] = action;
  }
}

QAction* TFrmLSEditor::ItemAction(TEditorItem item) const {
  const auto it = Actions.find(item);
  return it == Actions.end() ? nullptr : it->second;
}

// Runs one command and redraws the grid afterwards, even on failure, as the command may have
// changed data before it threw. A standard exception is shown to the user and stops here instead
// of passing into Qt's event loop; the item then counts as run and the result is true.
bool TFrmLSEditor::RunItem(TEditorItem item) {
  bool ran = false;
  try {
    ran = FCommands->Execute(item);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    ran = true;
  }
  Redraw();
  return ran;
}

// Called on aboutToShow, before the menu is on screen, so the user sees the new state at once.
void TFrmLSEditor::OpenMenu(TEditorItem item) {
  FCommands->OpenMenu(item);
  ShowMenuState();
}

void TFrmLSEditor::EnableDataMenu() {
  FCommands->EnableDataMenu();
  ShowMenuState();
}

void TFrmLSEditor::ShowMenuState() {
  const TEditorMenuState& state = FCommands->Menu;
  const bool dataEnabled = state.Enabled(E::DataMenu);
  // An entry of the data menu needs both states: with the menu itself disabled, an entry whose own
  // state is enabled is still greyed.
  for (const TEditorMenuEntry& entry : EditorMenuEntry(E::DataMenu).Items)
    if (QAction* a = ItemAction(entry.Item)) a->setEnabled(dataEnabled && state.Enabled(entry.Item));
  // The remaining actions follow their own state alone. The data menu's direct entries are left
  // out, or this loop would undo the combined state set above; entries nested deeper are not left
  // out.
  for (const auto& [item, action] : Actions) {
    bool inData = false;
    for (const TEditorMenuEntry& entry : EditorMenuEntry(E::DataMenu).Items) inData |= entry.Item == item;
    if (!inData) action->setEnabled(state.Enabled(item));
  }
}

void TFrmLSEditor::Redraw() {
  // The destructor sets View to null, and a view may have no grid to repaint.
  if (!View || !View->Grid()) return;
  View->GridModel()->AllChanged();
  FGrid->DrawStatusPanel(*StBarEditor, 1);
}

void TFrmLSEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, as when a minimised window is restored.
  // FormShow runs once, on the first show the program makes; the flag is set before the call, so a
  // show event raised inside it cannot run it again.
  if (event->spontaneous() || FormShown) return;
  FormShown = true;
  FCommands->FormShow();
}

// ---- the grid's pop-up menu ------------------------------------------------------------------

void TFrmLSEditor::HookPopupItems() {
  QMenu* popup = View->PopupMenu();
  // "&File" goes before the editing commands.
  View->AddMenuFirst(data::NewGridPopupMenu(*FGrid, this));

  // The recoding items (hidden: the menu bar carries them) and the
  // statistics items (shown) after them.
  auto addItems = [&](const TTransformMenuItem* items, size_t count, bool visible) {
    // Sub-menus by caption, one map for each table: items with the same parent share the sub-menu
    // that the first of them creates.
    std::map<std::string, QMenu*> subMenus;
    for (size_t i = 0; i < count; ++i) {
      const TTransformMenuItem& item = items[i];
      QMenu* menu = popup;
      if (*item.Parent) {
        // Looking up a new caption inserts a null pointer, and the reference lets the assignment
        // below fill that same entry.
        QMenu*& sub = subMenus[item.Parent];
        if (!sub) {
          sub = popup->addMenu(QString::fromUtf8(item.Parent));
          sub->menuAction()->setVisible(visible);
        }
        menu = sub;
      }
      if (std::string_view(item.Caption) == "-") {
        menu->addSeparator()->setVisible(visible);
        continue;
      }
      // An enabled entry with neither command nor parent stands for a sub-menu. Its caption is the
      // map's key, so children listed before or after it land in the same sub-menu. A disabled one
      // falls through and becomes a plain greyed item.
      if (!*item.Command && !*item.Parent && item.Enabled) {
        // A sub-menu's own entry.
        QMenu*& sub = subMenus[item.Caption];
        if (!sub) sub = popup->addMenu(QString::fromUtf8(item.Caption));
        sub->menuAction()->setVisible(visible);
        continue;
      }
      QAction* action = menu->addAction(QString::fromUtf8(item.Caption));
      action->setObjectName(QStringLiteral("Popup") + QString::fromUtf8(item.Command));
      action->setVisible(visible);
      action->setEnabled(item.Enabled);
      // The handler captures its own copy of the name, since it runs long after this loop has
      // ended.
      const std::string command = item.Command;
      connect(action, &QAction::triggered, this, [this, command] {
        // Commands the menu bar also carries go through RunItem and so share its error handling
        // and redraw; QuickStatistics is called on the grid directly and needs its own catch.
        if (const E editorItem = ItemOfPopupCommand(command); editorItem != E::None) {
          RunItem(editorItem);
        } else if (command == "QuickStatistics") {
          try {
            FGrid->QuickStatistics();
          } catch (const std::exception& e) {
            platform::ShowError(e.what());
          }
        }
      });
    }
  };
  addItems(TransformPopupItems, std::size(TransformPopupItems), false);
  addItems(StatPopupItems, std::size(StatPopupItems), true);
}

}  // namespace varnel::workbench
