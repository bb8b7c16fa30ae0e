/*
 * Connects the menu table, the speed buttons and the MDI area to a command object that holds the
 * program's logic. A click from either source goes through Trigger, which runs the command,
 * reports an error if one is thrown, and then copies the command object's menu state back to the
 * actions. The editor arrives after construction through SetEditor, so the grid methods do nothing
 * until then. Status panel 0 is written here, while the remaining panels are left to the grid.
 */
#include "apps/regression/ui/UFrmMainDrovask.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <exception>

#include "apps/regression/ui/UFrmEditorDrovask.h"
#include "apps/regression/ui/UFrmHelpDrovask.h"
#include "core/data/ui/UGridView.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

using platform::qt::ToQ;
using D = TDrovaskItem;

TFrmMainDrovask::TFrmMainDrovask(platform::qt::QtPort* port, QWidget* parent)
    : QMainWindow(parent), Mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("FrmMainDrovask"));
  setWindowTitle(QString::fromLatin1(SDrovaskCaption));
  // Must precede the status sink and the mode text below, which both use StatusPanels.
  BuildStatusBar();
  Mdi->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(Mdi);
  BuildMenu();
  BuildSpeedButtons();
  if (port) {
    port->SetMainWindow(this, Mdi, nullptr);
    // Only the mode comes through the port: the grid draws panels 1 to 3.
    QPointer<data::TGridStatusBar> bar(StatusPanels);
    // The sink holds the bar through a QPointer, because the port may live longer than this
    // window; once the bar is gone, texts are dropped.
    port->SetStatusSink([bar](int panel, const std::string& text) {
      if (bar && panel == 0) bar->SetPanelText(0, text);
    });
  }
  MainCommands.FormCreate();
  StatusPanels->SetPanelText(0, SModeEdition);
  // Needs the actions from BuildMenu, and follows FormCreate so that the first display reflects
  // the state the commands start with.
  SyncMenu();
  resize(1000, 700);
}

TFrmMainDrovask::~TFrmMainDrovask() {
  // The children go before the status bar the grid draws.
  for (QMdiSubWindow* sub : Mdi->subWindowList()) delete sub;
}

// ------------------------------------------------------------------------ menu

void TFrmMainDrovask::BuildMenu() {
  for (const TDrovaskMenuEntry& top : DrovaskMenuTable()) {
    QMenu* menu = menuBar()->addMenu(ToQ(top.Caption));
    menu->setObjectName(QStringLiteral("Menu%1").arg(static_cast<int>(top.Item)));
    // Recording the menu's own action lets SyncMenu hide or disable a whole menu like a single
    // item.
    Actions[top.Item] = menu->menuAction();
    AddEntries(menu, top.Items);
    if (top.Item == D::WindowMenu) {
      WindowMenu = menu;
      // The window list is refilled each time the menu is about to open, so it matches the child
      // windows present at that moment.
      connect(menu, &QMenu::aboutToShow, this,
              [this] { platform::qt::FillWindowList(*WindowMenu, *Mdi, WindowListActions); });
    }
  }
}

// An entry that has items of its own becomes a submenu, filled by a recursive call, and gets no
// command; one without items becomes an action that calls Trigger.
void TFrmMainDrovask::AddEntries(QMenu* menu, const std::vector<TDrovaskMenuEntry>& entries) {
  for (const TDrovaskMenuEntry& e : entries) {
    if (!e.Items.empty()) {
      QMenu* sub = menu->addMenu(ToQ(e.Caption));
      Actions[e.Item] = sub->menuAction();
      AddEntries(sub, e.Items);
      continue;
    }
    QAction* a = menu->addAction(ToQ(e.Caption));
    a->setObjectName(QStringLiteral("Item%1").arg(static_cast<int>(e.Item)));
    if (!e.Shortcut.empty()) a->setShortcut(QKeySequence(ToQ(e.Shortcut)));
    // The item is copied so that the connection, which lasts beyond this loop, keeps a value
    // instead of a reference to the table entry.
    const D item = e.Item;
    connect(a, &QAction::triggered, this, [this, item] { Trigger(item); });
    Actions[item] = a;
  }
}

QAction* TFrmMainDrovask::Action(TDrovaskItem item) const {
  const auto it = Actions.find(item);
  return it == Actions.end() ? nullptr : it->second;
}

// Covers the actions recorded from the menu table; the speed buttons are not in that map and stay
// as they were created.
void TFrmMainDrovask::SyncMenu() {
  for (auto& [item, action] : Actions) {
    const TItemState& s = MainCommands.Menu[item];
    action->setVisible(s.Visible);
    action->setEnabled(s.Enabled);
  }
}

// Tile and Cascade are handled here because they act on the MDI area, which this window owns; the
// other items go to the command object.
void TFrmMainDrovask::Trigger(TDrovaskItem item) {
  try {
    switch (item) {
      case D::Tile: Arrange(true); break;
      case D::Cascade: Arrange(false); break;
      default: MainCommands.Execute(item); break;
    }
  } catch (const std::exception& e) {
    // What the platform does with an error no command caught: a box with its
    // message, and the program goes on.
    platform::ShowError(e.what());
  }
  // Runs after a failed command too, since it may have changed some state before it threw.
  SyncMenu();
}

void TFrmMainDrovask::Arrange(bool tile) {
  // Maximised and minimised children return to normal size first, so that the arrangement starts
  // from ordinary windows.
  for (QMdiSubWindow* sub : Mdi->subWindowList())
    if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
  if (tile) platform::qt::TileMdiChildren(*Mdi);
  else platform::qt::CascadeMdiChildren(*Mdi);
}

// ------------------------------------------------------- speed buttons, status bar

void TFrmMainDrovask::BuildSpeedButtons() {
  SpeedButtons = addToolBar(QStringLiteral("Panel2"));
  SpeedButtons->setObjectName(QStringLiteral("Panel2"));
  SpeedButtons->setMovable(false);
  const struct {
    const char* Name;
    const char* Hint;
    QStyle::StandardPixmap Icon;
    D Item;
  } buttons[] = {{"SpeedButton1", "Nouveau fichier de données", QStyle::SP_FileIcon, D::New},
                 {"SpeedButton2", "Charger fichier de données", QStyle::SP_DialogOpenButton, D::Open},
                 {"SpeedButton3", "Sauver données dans un fichier", QStyle::SP_DialogSaveButton, D::Save}};
  for (const auto& b : buttons) {
    QAction* a = SpeedButtons->addAction(style()->standardIcon(b.Icon), QString::fromUtf8(b.Hint));
    a->setObjectName(QString::fromLatin1(b.Name));
    a->setToolTip(QString::fromUtf8(b.Hint));
    const D item = b.Item;
    // Uses the same path as the menu, so a speed button gets the same error box and the same menu
    // update.
    connect(a, &QAction::triggered, this, [this, item] { Trigger(item); });
  }
}

void TFrmMainDrovask::BuildStatusBar() {
  StatusPanels = new data::TGridStatusBar(this);
  StatusPanels->setObjectName(QStringLiteral("MainStBar"));
  // The panels' widths, which a longer text widens (a count is never cut).
  const int widths[4] = {50, 350, 100, 100};
  for (int i = 0; i < 4; ++i) {
    StatusPanels->Panel(i)->setMinimumWidth(widths[i]);
    // QWIDGETSIZE_MAX is Qt's value for no limit: the widths above act as minimums, and a panel
    // may grow beyond them.
    StatusPanels->Panel(i)->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  StatusPanels->Panel(0)->setAlignment(Qt::AlignCenter);
  setStatusBar(StatusPanels);
}

// ------------------------------------------------------------------ child windows

void TFrmMainDrovask::SetEditor(TFrmEditor* editor) {
  // Held weakly: Editor() returns nullptr before this call and again once the editor has been
  // destroyed.
  FEditor = editor;
  platform::qt::AddMdiChild(*Mdi, editor);
  MainCommands.SetGrid(&editor->Grid());
}

TFrmEditor* TFrmMainDrovask::Editor() const { return FEditor.data(); }

void TFrmMainDrovask::RedrawGrid() {
  if (FEditor) FEditor->Redraw();
}

// The command runs through the view, and the redraw then brings the cells and the status panels up
// to date with whatever it changed.
void TFrmMainDrovask::RunGridCommand(TManipCommand command) {
  if (!FEditor) return;
  FEditor->GridView().Run(command);
  FEditor->Redraw();
}

void TFrmMainDrovask::ReleaseChildWindows() {
  platform::qt::ReleaseMdiChildren(*Mdi, [](const QWidget* window) {
    // The editor is recognised by the object name its constructor sets from SEditorName, so the
    // two places must keep using the same constant.
    return window && window->objectName() == QLatin1String(SEditorName);
  });
}

void TFrmMainDrovask::CloseMainWindow() { close(); }

void TFrmMainDrovask::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // If the base class refuses the close, the help window stays open along with the main window.
  if (!event->isAccepted()) return;
  // The help window has no parent, so closing the main window would not close it, and it would
  // remain on screen by itself.
  if (TFrmHelpDrovask* help = DrovaskHelpWindow()) help->close();
}

void TFrmMainDrovask::ShowHelp(int32_t context) { ShowDrovaskHelp(context); }

}  // namespace varnel::regression
