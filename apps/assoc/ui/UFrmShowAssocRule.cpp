/*
 * Shows an engine's rules in a table and lets the user sort, zoom, prune and save them or turn
 * them into a dataset. The window owns the rule list and the model reads that same list, so a sort
 * or a prune changes the list first and then resets the model through Refill.
 * RegisterShowAssocRule gives the port a factory for the window and leaves the engine a callback
 * that deletes it.
 */
#include "apps/assoc/ui/UFrmShowAssocRule.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "apps/assoc/UPalvornGrid.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UGridView.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::assoc {

using platform::qt::ToQ;

namespace {

// Closing a child window of these two only minimises it.
void MinimiseInstead(QWidget* window, QCloseEvent* event) {
  // When a sub-window is closed, Qt first asks the widget inside it. Refusing here therefore keeps
  // the frame open as well, and the frame is what gets minimised.
  event->ignore();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->showMinimized();
  else window->showMinimized();
}

// The frame that shows the window (its MDI sub-window, or itself).
QWidget* FrameOf(QWidget* window) {
  // Deleting and maximising have to act on the sub-window where there is one: it owns the widget,
  // so deleting it removes both. The window must not be null.
  auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  return frame ? static_cast<QWidget*>(frame) : window;
}

}  // namespace

// ------------------------------------------------------------------- model

int TAssocRuleModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : List.RowCount(); }

// The table is flat: a valid parent is a cell, and cells have no children, hence 0 for both rows
// and columns.
int TAssocRuleModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : AssocRuleColumnCount;
}

QVariant TAssocRuleModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the list's present length, because pruning shortens the list before
  // Refill tells the view, and an index from before may lie past the end.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= List.RowCount()) return QVariant();
  return ToQ(List.CellText(index.row(), index.column()));
}

QVariant TAssocRuleModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= AssocRuleColumnCount)
    return QVariant();
  return QString::fromUtf8(AssocRuleColumns()[static_cast<size_t>(section)].Header);
}

// Nothing happens between the two calls because the caller has already changed the list. The reset
// makes the view drop its row count and selection and read everything again.
void TAssocRuleModel::Refill() {
  beginResetModel();
  endResetModel();
}

// ------------------------------------------------------------------- window

TFrmShowAssocRule::TFrmShowAssocRule(TAssocBase& engine, QWidget* parent) : QWidget(parent), List(engine) {
  setObjectName(QStringLiteral("FrmShowAssocRule"));
  setWindowTitle(QString::fromLatin1(SAssocRulesCaption));

  // One action per command, owned by the window and shared by the menu bar, the context menu and
  // the tool bar, so a single connection serves each place it appears.
  auto action = [this](const char* name, const char* text, QStyle::StandardPixmap icon) {
    auto* a = new QAction(style()->standardIcon(icon), QString::fromLatin1(text), this);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  ZoomIn = action("actZoomIn", "Zoom in", QStyle::SP_ArrowUp);
  ZoomOut = action("actZoomOut", "Zoom out", QStyle::SP_ArrowDown);
  Prune = action("actPrune", "Prune rulebase", QStyle::SP_TrashIcon);
  Save = action("actSave", "Save rulebase", QStyle::SP_DialogSaveButton);
  Dataset = action("Datasetrepresentation1", "Dataset representation", QStyle::SP_FileDialogDetailedView);

  auto* menuBar = new QMenuBar(this);
  // Keeps the menu bar inside this window on platforms that would otherwise move it to the top of
  // the screen.
  menuBar->setNativeMenuBar(false);
  QMenu* management = menuBar->addMenu(QStringLiteral("Rule management"));
  management->addAction(ZoomIn);
  management->addAction(ZoomOut);
  management->addAction(Save);
  management->addAction(Dataset);
  Popup = new QMenu(this);
  Popup->addAction(Prune);
  Popup->addAction(ZoomIn);
  Popup->addAction(ZoomOut);
  auto* tools = new QToolBar(this);
  tools->addAction(ZoomIn);
  tools->addAction(ZoomOut);
  tools->addAction(Save);

  View = new QTableView(this);
  View->setObjectName(QStringLiteral("LstRules"));
  Model = new TAssocRuleModel(List, View);
  View->setModel(Model);
  View->setShowGrid(true);
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setSelectionMode(QAbstractItemView::SingleSelection);
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View->setWordWrap(false);
  View->verticalHeader()->hide();
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  // Done after setModel, since the header has no sections before that. A column whose width is 0
  // keeps Qt's default.
  for (int c = 0; c < AssocRuleColumnCount; ++c)
    if (const int width = AssocRuleColumns()[static_cast<size_t>(c)].Width; width > 0)
      View->horizontalHeader()->resizeSection(c, width);
  Count = new QLabel(this);
  Count->setObjectName(QStringLiteral("PnlNbRules"));
  Count->setFrameShape(QFrame::Panel);
  Count->setFrameShadow(QFrame::Sunken);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(tools);
  layout->addWidget(View, 1);
  layout->addWidget(Count);
  resize(1000, 500);

  connect(View->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmShowAssocRule::ColumnClick);
  // The position arrives in the viewport's coordinates, so it is mapped from the viewport and not
  // from the view, whose header would shift the menu.
  connect(View, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Popup->popup(View->viewport()->mapToGlobal(at)); });
  connect(ZoomIn, &QAction::triggered, this, [this] { ZoomBy(true); });
  connect(ZoomOut, &QAction::triggered, this, [this] { ZoomBy(false); });
  connect(Prune, &QAction::triggered, this, &TFrmShowAssocRule::PruneFromSelection);
  connect(Save, &QAction::triggered, this, [this] { List.Save(); });
  connect(Dataset, &QAction::triggered, this, &TFrmShowAssocRule::ShowDataset);
  Count->setText(ToQ(List.CountText()));
}

TFrmShowAssocRule::~TFrmShowAssocRule() {
  // The dataset window is not a child of this one, so it is deleted explicitly. DataWindow is null
  // if that window has already gone.
  if (DataWindow) delete FrameOf(DataWindow);
}

void TFrmShowAssocRule::ColumnClick(int column) {
  // A false answer skips the reset, which would otherwise clear the selection for nothing.
  if (List.ColumnClick(column)) Model->Refill();
}

void TFrmShowAssocRule::ZoomBy(bool in) {
  QFont font = View->font();
  const int points = font.pointSize();
  // The varnel:: prefix is needed: inside the class, ZoomIn and ZoomOut name the action members
  // and would hide the functions.
  font.setPointSize(in ? varnel::ZoomIn(points) : varnel::ZoomOut(points));
  View->setFont(font);
}

void TFrmShowAssocRule::PruneFromSelection() {
  const QModelIndexList rows = View->selectionModel()->selectedRows();
  // Single selection leaves at most one row, and -1 stands for none. View rows are list positions,
  // so the number needs no mapping.
  if (!List.Prune(rows.isEmpty() ? -1 : rows.first().row())) return;
  Model->Refill();
  Count->setText(ToQ(List.CountText()));
}

void TFrmShowAssocRule::ShowDataset() {
  try {
    // The new window is complete before the old one is deleted: if building the dataset throws,
    // the earlier window stays. At most one is kept.
    auto* window = new TFrmDataFromRules(DatasetFromRules(List.Engine));
    if (DataWindow) delete FrameOf(DataWindow);
    DataWindow = window;
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The dataset joins the MDI area that holds the viewer; a viewer outside such an area gets a
    // separate top-level window.
    if (QMdiArea* mdi = frame ? frame->mdiArea() : nullptr) platform::qt::AddMdiChild(*mdi, window)->show();
    else window->show();
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

void TFrmShowAssocRule::closeEvent(QCloseEvent* event) { MinimiseInstead(this, event); }

// -------------------------------------------------------- dataset from rules

TFrmDataFromRules::TFrmDataFromRules(std::unique_ptr<TListeVariable> dataset, QWidget* parent)
    : QWidget(parent), Grid(std::make_unique<TPalvornGrid>()) {
  setObjectName(QStringLiteral("FrmDataFromRules"));
  setWindowTitle(QString::fromLatin1(SDataFromRulesCaption));
  // The grid takes its dataset before the view is built on it.
  Grid->ReplaceDataset(std::move(dataset));
  auto* view = new data::TGridView(*Grid, this);
  view->setObjectName(QStringLiteral("GridRules"));
  auto* status = new data::TGridStatusBar(this);
  view->SetStatusBar(status);
  View = view;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view, 1);
  layout->addWidget(status);
  resize(800, 400);
}

// Members are destroyed before QWidget deletes the child widgets, so without the explicit delete
// the view would outlive Grid.
TFrmDataFromRules::~TFrmDataFromRules() {
  // The view goes before the grid it reads.
  delete View;
}

void TFrmDataFromRules::closeEvent(QCloseEvent* event) { MinimiseInstead(this, event); }

void RegisterShowAssocRule() {
  platform::qt::RegisterResultWindow(
      SAssocRuleListClass, [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        auto* run = dynamic_cast<TAssocRuleListResult*>(result.get());
        if (!run) return nullptr;
        TAssocBase& engine = run->Engine;
        auto* viewer = new TFrmShowAssocRule(engine, parent);
        const QPointer<TFrmShowAssocRule> guard(viewer);
        // The frame is looked up when the callback runs, because the port places the viewer only
        // after this factory returns. The guard makes the call harmless once the viewer has been
        // destroyed another way.
        engine.CloseViewer = [guard] {
          if (guard) delete FrameOf(guard);
        };
        // Shown maximised once the port has placed it.
        QTimer::singleShot(0, viewer, [guard] {
          if (guard) FrameOf(guard)->showMaximized();
        });
        return viewer;
      });
}

}  // namespace varnel::assoc
