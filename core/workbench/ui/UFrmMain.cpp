/*
 * Builds the window once in the constructor, then carries user actions to MainCommands, whose Menu
 * table holds the visible, enabled and checked states that SyncMenu copies onto the QActions. A
 * menu click goes through Trigger, which handles purely visual items here and passes the rest to
 * MainCommands.Execute, inside Guarded so that a std::exception ends in a message box. The first
 * show event runs FormShow, which places the editor, explorer and report, so these must be handed
 * over through the Set methods before the window is shown. They are held as QPointers: once
 * destroyed, they read as null.
 */
#include "core/workbench/ui/UFrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <exception>

#include "core/workbench/ui/UFrmAfficheAnalysisParameters.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

namespace {

// A dynamic property can be put on any QWidget without subclassing it. SetWindowClassName writes
// it, and WindowClassName prefers it to the real class name.
const char* const WindowClassProperty = "varnelWindowClass";

// What the platform does with an exception that no command caught: a box with
// its message, and the program goes on.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    platform::Port().Message(platform::MessageKind::Error, ApplicationTitle, e.what());
  }
}

}  // namespace

QString WindowClassName(const QWidget* widget) {
  if (!widget) return QString();
  const QVariant v = widget->property(WindowClassProperty);
  if (v.isValid()) return v.toString();
  QString name = QString::fromLatin1(widget->metaObject()->className());
  // The meta-object gives a qualified name: in "varnel::workbench::TFrmMain" the last "::" is at
  // 17, so mid(19) leaves "TFrmMain". A name without "::" gives -1 and is returned whole.
  const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
  return colons < 0 ? name : name.mid(colons + 2);
}

void SetWindowClassName(QWidget* widget, const QString& className) {
  widget->setProperty(WindowClassProperty, className);
}

TFrmMain::TFrmMain(platform::qt::QtPort* port, QWidget* parent) : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMain"));
  setCentralWidget(Mdi);
  Mdi->setObjectName(QStringLiteral("MdiArea"));
  BuildMenu();
  BuildToolBar();
  BuildStatusBar();

  Dock = new QDockWidget(this);
  Dock->setObjectName(QStringLiteral("PanelDock"));
  Dock->setAllowedAreas(Qt::LeftDockWidgetArea);
  // The explorer has no close box: "Project &explorer" hides and shows it.
  Dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  addDockWidget(Qt::LeftDockWidgetArea, Dock);
  Dock->hide();
  // Docking the explorer again gives the panel its width back.
  connect(Dock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (!floating) resizeDocks({Dock}, {200}, Qt::Horizontal);
  });

  if (port) {
    port->SetMainWindow(this, Mdi, nullptr);
    // The sink tests a QPointer instead of using a bare this, so a status text that arrives after
    // the window is destroyed is dropped.
    QPointer<TFrmMain> self(this);
    port->SetStatusSink([self](int panel, const std::string& text) {
      if (self) self->SetStatusPanel(panel, ToQ(text));
    });
  }

  // The window's creation.
  setWindowTitle(QString::fromUtf8(VersionText));
  // Runs after the menu, bars and dock exist. SyncMenu must follow it, so that the actions take
  // over the menu state FormCreate leaves behind.
  MainCommands.FormCreate(platform::ExecutableDir());
  SyncMenu();
}

TFrmMain::~TFrmMain() = default;

// ------------------------------------------------------------------------ menu

void TFrmMain::BuildMenu() {
  for (const TMenuEntry& top : MainMenuTable()) {
    QMenu* menu = menuBar()->addMenu(ToQ(top.Caption));
    // The top menu's own action is stored like any item, which lets SyncMenu hide or disable the
    // whole menu.
    Actions[top.Item] = menu->menuAction();
    AddEntries(menu, top.Items);
    switch (top.Item) {
      case TMainItem::InductionMethodMenu:
        connect(menu, &QMenu::aboutToShow, this, [this] {
          // The state is refreshed just before the menu appears, so SyncMenu has to come after it.
          // It also runs when the command threw, because Guarded then returns normally.
          Guarded([this] { MainCommands.OpenInductionMenu(); });
          SyncMenu();
        });
        break;
      case TMainItem::AnalysisMenu:
        connect(menu, &QMenu::aboutToShow, this, [this] {
          Guarded([this] { MainCommands.OpenAnalysisMenu(); });
          SyncMenu();
        });
        break;
      case TMainItem::TextMenu:
        // Filled with the text categorisation's commands (the menu stays hidden).
        for (const TTextMenuCommand& command : TextMenuCommands()) {
          QAction* a = menu->addAction(ToQ(command.Caption));
          // Run is copied because the loop's reference is gone when the action fires. These
          // actions are not entered in Actions, so SyncMenu leaves them alone.
          connect(a, &QAction::triggered, this, [this, run = command.Run] {
            Guarded([this, &run] {
              // Stack unwinding destroys busy before Guarded's handler opens its message box.
              platform::BusyCursor busy;
              run(MainCommands);
            });
            SyncMenu();
          });
        }
        break;
      case TMainItem::WindowMenu:
        WindowMenu = menu;
        connect(menu, &QMenu::aboutToShow, this, &TFrmMain::FillWindowList);
        break;
      default:
        break;
    }
  }
}

void TFrmMain::AddEntries(QMenu* menu, const std::vector<TMenuEntry>& entries) {
  for (const TMenuEntry& e : entries) {
    // A separator gets its visibility once, here: it is not in Actions, so SyncMenu does not touch
    // it later.
    if (e.Item == TMainItem::None) {
      QAction* sep = menu->addSeparator();
      sep->setVisible(e.Visible);
      continue;
    }
    // Having sub-entries is what makes an entry a submenu. Only leaf entries reach AddAction and
    // get a connection to Trigger.
    if (!e.Items.empty()) {
      QMenu* sub = menu->addMenu(ToQ(e.Caption));
      Actions[e.Item] = sub->menuAction();
      AddEntries(sub, e.Items);
      continue;
    }
    AddAction(menu, e);
  }
}

QAction* TFrmMain::AddAction(QMenu* menu, const TMenuEntry& entry) {
  QAction* a = menu->addAction(ToQ(entry.Caption));
  a->setCheckable(entry.Checkable);
  const TMainItem item = entry.Item;
  connect(a, &QAction::triggered, this, [this, item] { Trigger(item); });
  Actions[item] = a;
  return a;
}

QAction* TFrmMain::Action(TMainItem item) const {
  auto it = Actions.find(item);
  return it == Actions.end() ? nullptr : it->second;
}

void TFrmMain::SyncMenu() {
  for (auto& [item, action] : Actions) {
    const TItemState& s = MainCommands.Menu[item];
    action->setVisible(s.Visible);
    action->setEnabled(s.Enabled);
    // setChecked can emit toggled but not triggered, so syncing does not run Trigger again.
    if (action->isCheckable()) action->setChecked(s.Checked);
  }
}

// Qt has already flipped a checkable action when this runs, but MainCommands.Menu is what counts.
// With Checked true, a click on the tool bar item sets the state to false, hides the bar, and
// SyncMenu then writes false to the action. SyncMenu stands outside Guarded, so the menu is also
// brought in line after a failed command.
void TFrmMain::Trigger(TMainItem item) {
  Guarded([this, item] {
    TItemState& state = MainCommands.Menu[item];
    switch (item) {
      case TMainItem::ViewToolbars:
        state.Checked = !state.Checked;
        Tools->setVisible(state.Checked);
        break;
      case TMainItem::ViewStatusBar:
        state.Checked = !state.Checked;
        statusBar()->setVisible(state.Checked);
        break;
      case TMainItem::ViewProjectExplorer:
        state.Checked = !state.Checked;
        ToggleProjectExplorer(state.Checked);
        break;
      case TMainItem::WindowCascade:
        platform::qt::CascadeMdiChildren(*Mdi);
        break;
      case TMainItem::WindowTile:
      case TMainItem::WindowArrangeIcons:
        platform::qt::TileMdiChildren(*Mdi);
        break;
      default:
        MainCommands.Execute(item);
        break;
    }
  });
  SyncMenu();
}

void TFrmMain::FillWindowList() { platform::qt::FillWindowList(*WindowMenu, *Mdi, WindowListActions); }

// ---------------------------------------------------------- tool and status bar

void TFrmMain::BuildToolBar() {
  Tools = addToolBar(QStringLiteral("Tool bar"));
  Tools->setObjectName(QStringLiteral("ToolBar"));
  Tools->setMovable(false);
  auto button = [this](const char* name, const char* hint, QStyle::StandardPixmap icon) {
    QAction* a = Tools->addAction(style()->standardIcon(icon), QString::fromLatin1(hint));
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromLatin1(hint));
    a->setStatusTip(QString::fromLatin1(hint));
    return a;
  };
  // The learning-set editor's file commands, run as its menu items run them.
  auto editorItem = [this](QAction* a, TEditorItem item) {
    // The editor is looked up at each click because it is set only after the tool bar is built.
    // Without an editor, or without that menu item, the click does nothing.
    connect(a, &QAction::triggered, this, [this, item] {
      if (auto* editor = qobject_cast<TFrmLSEditor*>(Editor.data()))
        if (QAction* menuItem = editor->ItemAction(item)) menuItem->trigger();
    });
  };
  editorItem(button("TBtnNew", "New - Clear the data grid", QStyle::SP_FileIcon), TEditorItem::NewFile);
  Tools->addSeparator();
  editorItem(button("TBtnOpen", "Open dataset", QStyle::SP_DialogOpenButton), TEditorItem::OpenFile);
  editorItem(button("TBtnSave", "Save dataset", QStyle::SP_DialogSaveButton), TEditorItem::SaveFile);
  Tools->addSeparator();
  editorItem(button("TBtnExport", "Export dataset", QStyle::SP_ArrowRight), TEditorItem::Export);
}

void TFrmMain::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("MainStBar"));
  const int widths[2] = {500, 250};
  for (int i = 0; i < 2; ++i) {
    Panels[i] = new QLabel(bar);
    Panels[i]->setObjectName(QStringLiteral("MainStBarPanel%1").arg(i));
    Panels[i]->setFixedWidth(widths[i]);
    if (i == 1) Panels[i]->setAlignment(Qt::AlignCenter);
    bar->addWidget(Panels[i]);
  }
}

QString TFrmMain::StatusPanelText(int panel) const {
  return panel >= 0 && panel < 2 ? Panels[panel]->text() : QString();
}

// Numbers other than 0 and 1 are ignored, which keeps any panel number coming through the port's
// status sink within the array.
void TFrmMain::SetStatusPanel(int panel, const QString& text) {
  if (panel >= 0 && panel < 2) Panels[panel]->setText(text);
}

// ------------------------------------------------------------- child windows

QMdiSubWindow* TFrmMain::AddChildWindow(QWidget* window) { return platform::qt::AddMdiChild(*Mdi, window); }

// These setters only remember the widget and neither show nor reparent it; FormShow does the
// placing.
void TFrmMain::SetProjectExplorer(QWidget* explorer) { Explorer = explorer; }
void TFrmMain::SetLearningSetEditor(QWidget* editor) { Editor = editor; }
void TFrmMain::SetAnalysisReport(QWidget* report) { Report = report; }

void TFrmMain::ReleaseChildWindows(const std::vector<std::string>& keptClasses) {
  // Released, not closed: a model window's close only minimises it.
  platform::qt::ReleaseMdiChildren(*Mdi, [&keptClasses](const QWidget* window) {
    // The comparison is exact and uses the tagged name where there is one, so a placeholder is
    // matched by the class name it stands for.
    const std::string cls = WindowClassName(window).toStdString();
    return std::find(keptClasses.begin(), keptClasses.end(), cls) != keptClasses.end();
  });
}

void TFrmMain::ShowExplorerParameters(const std::vector<std::string>& lines) {
  // The cast gives null both for a missing explorer and for a widget of another class, and the
  // lines are then dropped.
  if (auto* explorer = qobject_cast<TFrmAfficheAnalysisParameters*>(Explorer.data()))
    explorer->Explorer().ShowParameters(lines);
}

// The slot is found by name, so any editor widget can offer it. The signature must be in Qt's
// normalised form, without spaces, or indexOfMethod returns -1 and nothing is called.
void TFrmMain::EnableEditorDataMenu() {
  // The editor offers the slot once its menus exist.
  if (Editor && Editor->metaObject()->indexOfMethod("EnableDataMenu()") >= 0)
    QMetaObject::invokeMethod(Editor, "EnableDataMenu");
}

void TFrmMain::ToggleProjectExplorer(bool shown) {
  if (!Explorer) return;
  // Only a docked explorer gets its width of 200 again when shown; a floating one keeps the size
  // it has.
  if (Dock->widget() == Explorer && !Dock->isFloating()) {
    Dock->setVisible(shown);
    if (shown) resizeDocks({Dock}, {200}, Qt::Horizontal);
  } else {
    Dock->setVisible(shown);
  }
}

// ---------------------------------------------------------- showing and closing

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events can come more than once, but the arrangement must run only once or it would undo
  // the user's layout. The flag is set before FormShow, so an exception there does not cause a
  // second attempt.
  if (Shown) return;
  Shown = true;
  Guarded([this] { FormShow(); });
}

void TFrmMain::FormShow() {
  if (Editor) {
    // The parent is a QMdiSubWindow only if the editor was added as an MDI child; otherwise it is
    // left where it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Editor->parentWidget())) {
      sub->showNormal();
      // Leaves 225 pixels of width beside the editor: a window 1024 wide with an MDI area 700 high
      // gives 799 by 695. The floors of 200 and 150 keep it usable in a tiny window, where 400 -
      // 225 = 175 becomes 200.
      sub->setGeometry(0, 0, std::max(width() - 225, 200), std::max(Mdi->height() - 5, 150));
      sub->show();
    }
  }
  if (Explorer) {
    // The dock takes the explorer as its child here, which is what ToggleProjectExplorer later
    // tests with Dock->widget().
    Dock->setWidget(Explorer);
    Dock->setWindowTitle(Explorer->windowTitle());
    Explorer->show();
    Dock->show();
    resizeDocks({Dock}, {200}, Qt::Horizontal);
  }
  if (Report) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Report->parentWidget())) sub->showMinimized();
  }
  MainCommands.FormShow();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // Starts as true, so if CloseQuery throws, the message is shown and the window still closes.
  bool allowed = true;
  Guarded([&] { allowed = MainCommands.CloseQuery(); });
  if (allowed) event->accept();
  else event->ignore();
}

}  // namespace varnel::workbench
