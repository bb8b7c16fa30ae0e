/*
 * Draws a decision tree with Qt and turns mouse, wheel and menu input into calls on the window
 * object behind it. TFrmShowDecisionGraphForm holds the menus and a scrolled TTreeDrawingArea;
 * input goes to Graph(), and ModelChanged measures the boxes again, resizes the area and repaints
 * it. The node information window refreshes through the Changed callback of its own model instead.
 * A graph can be released while its window is still open, so the input handlers test IsReleased
 * first. The models count their header as row 0, so a table row is one lower than its model row.
 */
#include "core/methods/ui/UFrmDecisionGraphForm.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UCalcTreeHandOver.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "core/workbench/ui/UWorkbenchStartup.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"

namespace varnel::methods {

using platform::qt::ToQ;

namespace {

// Stored colours keep red in the lowest byte and blue in the third, the reverse of Qt's 0xRRGGBB:
// 0x0000FF becomes QColor(255, 0, 0). The top byte is ignored.
QColor Colour(uint32_t stored) { return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF); }

// The tree's canvas over a Qt painter.
class TQtTreeCanvas : public TTreeCanvas {
 public:
  // The painter is only referred to, so it must stay active for as long as the canvas is used.
  explicit TQtTreeCanvas(QPainter& painter) : Painter(painter) {}
  void SetFont(int32_t height, bool bold, uint32_t colour) override {
    QFont font(QString::fromUtf8(STreeFont));
    // Qt accepts only pixel sizes above zero, so a height that a small zoom has brought down to 0
    // is drawn as 1.
    font.setPixelSize(std::max(1, height));
    font.setBold(bold);
    Painter.setFont(font);
    // The colour is kept for Text rather than set as the pen now, because Rectangle and Polyline
    // change the pen in between.
    TextColour = Colour(colour);
  }
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen,
                 std::optional<uint32_t> brush) override {
    Painter.setPen(QPen(Colour(pen), 1));
    Painter.setBrush(brush ? QBrush(Colour(*brush)) : QBrush(Qt::NoBrush));
    // right and bottom are exclusive. A one-pixel pen makes drawRect cover one pixel more than the
    // rectangle's width, hence the 1 taken off: left 10 and right 50 give a width of 39 and paint
    // columns 10 to 49. An empty or reversed box is held at size 0.
    Painter.drawRect(QRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1)));
  }
  void Polyline(const std::vector<std::pair<int32_t, int32_t>>& points, uint32_t pen) override {
    Painter.setPen(QPen(Colour(pen), 1));
    QPolygon polygon;
    for (const auto& [x, y] : points) polygon << QPoint(x, y);
    Painter.drawPolyline(polygon);
  }
  int32_t TextWidth(const std::string& text) override {
    return Painter.fontMetrics().horizontalAdvance(QString::fromStdString(text));
  }
  int32_t TextHeight() override { return Painter.fontMetrics().height(); }
  void Text(int32_t x, int32_t y, const std::string& text, std::optional<uint32_t> background) override {
    const QString s = QString::fromStdString(text);
    // The box is as wide as the measured text plus one pixel, and the background fills exactly
    // this box, so it hides whatever was drawn under the text.
    const QRect box(x, y, Painter.fontMetrics().horizontalAdvance(s) + 1, Painter.fontMetrics().height());
    if (background) Painter.fillRect(box, Colour(*background));
    Painter.setPen(TextColour);
    Painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, s);
  }

 private:
  QPainter& Painter;
  QColor TextColour = Qt::black;
};

// The "Accept or Reject" bar: as wide as the cell times the correlation,
// green when accepted, red otherwise.
class TCandidateBarDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The item carries its data in two roles: Qt::UserRole holds the share and the next role whether
  // the candidate is accepted. A cell without a share is painted in the standard way.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant value = index.data(Qt::UserRole);
    if (!value.isValid()) return QStyledItemDelegate::paint(painter, option, index);
    const double share = std::clamp(value.toDouble(), 0.0, 1.0);
    // The bar is inset by 1 pixel at the sides and 2 above and below, then scaled. A cell 102 wide
    // leaves 100, and a share of 0.25 gives a bar of 25.
    QRect bar = option.rect.adjusted(1, 2, -1, -2);
    bar.setWidth(int(bar.width() * share));
    painter->fillRect(bar, Colour(index.data(Qt::UserRole + 1).toBool() ? ColourGreen : ColourRed));
  }
};

// In the same order as the captions in AddHandOverItems, which pairs the two arrays by index.
const char* const kProgramFiles[] = {SClusteringProgram, SFactorialProgram, SRegressionProgram};

// The statistics menu of a node, shared by the pop-up menus: each item
// runs `run` with its statistic.
void AddStatisticsMenu(QMenu* menu, const char* title, const char* contingency,
                       const std::function<void(TNodeStatistic)>& run) {
  QMenu* stats = menu->addMenu(QString::fromUtf8(title));
  // TFrmCoveredExamplesForm looks this submenu up by its object name to add more items, so the two
  // names must stay the same.
  stats->setObjectName(QStringLiteral("MenuStatistics"));
  auto add = [&](QMenu* m, const char* caption, TNodeStatistic s) {
    // run is copied into the slot. The callers pass a temporary std::function, which is gone long
    // before the item is clicked.
    QObject::connect(m->addAction(QString::fromUtf8(caption)), &QAction::triggered, [run, s] { run(s); });
  };
  add(stats, "Univariate...", TNodeStatistic::Univariate);
  QMenu* bivariate = stats->addMenu(QStringLiteral("Bivariate"));
  add(bivariate, "Scatterplot...", TNodeStatistic::Scatterplot);
  add(bivariate, "Scatterplot with markers...", TNodeStatistic::ScatterplotWithMarkers);
  add(stats, "Conditional...", TNodeStatistic::Conditional);
  add(stats, contingency, TNodeStatistic::ContingencyTables);
}

// The hand-over items: the three hidden programs, then the visible one.
void AddHandOverItems(QMenu* menu, const char* otherSession, const std::function<void(const std::string&)>& run) {
  const char* const captions[] = {"Clustering analysis...", "Factorial analysis...", "Regression analysis..."};
  for (int i = 0; i < 3; ++i) {
    QAction* a = menu->addAction(QString::fromUtf8(captions[i]));
    a->setVisible(false);
    const std::string program = kProgramFiles[i];
    QObject::connect(a, &QAction::triggered, [run, program] { run(program); });
  }
  // The program file is asked for when the item is clicked, not when the menu is built.
  QObject::connect(menu->addAction(QString::fromUtf8(otherSession)), &QAction::triggered,
                   [run] { run(RunningProgramFile()); });
}

// A split grid's table: the header row as the column headers.
void FillSplitGrid(QTableWidget& grid, int cols, int rows, const std::function<std::string(int, int)>& cell) {
  // At least two columns are shown, so cell is also asked for column 1 when the model reports
  // fewer and must have an answer for it. With cols 1 and rows 4 the table gets 2 columns and 3
  // rows, since row 0 goes to the headers. Note that cell takes the column first, while setItem
  // takes the row first.
  grid.setColumnCount(std::max(cols, 2));
  grid.setRowCount(rows - 1);
  QStringList headers;
  for (int c = 0; c < grid.columnCount(); ++c) headers << ToQ(cell(c, 0));
  grid.setHorizontalHeaderLabels(headers);
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < grid.columnCount(); ++c) grid.setItem(r - 1, c, new QTableWidgetItem(ToQ(cell(c, r))));
}

}  // namespace

// Text can only be measured through a painter, and a painter needs a surface, so a one-pixel image
// stands in for the window. This lets the tree be measured outside a paint event.
void MeasureTree(TListeNode& nodes) {
  QImage surface(1, 1, QImage::Format_RGB32);
  QPainter painter(&surface);
  TQtTreeCanvas canvas(painter);
  nodes.Measure(canvas);
}

QImage RenderTree(TListeNode& nodes) {
  MeasureTree(nodes);
  // The extents are read after MeasureTree, so they belong to the current font. Extents of 290 and
  // 190 give an image of 300 x 200. The lower bound of 1 keeps the image from being null, which no
  // painter could open.
  QImage image(std::max(1, nodes.ExtentX + 10), std::max(1, nodes.ExtentY + 10), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQtTreeCanvas canvas(painter);
  nodes.DrawAll(10, 10, canvas, 100);
  return image;
}

// ---------------------------------------------------------------- drawing area

TTreeDrawingArea::TTreeDrawingArea(TFrmShowDecisionGraphForm& form) : Form(form) {
  setObjectName(QStringLiteral("TreeDrawing"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  // Without tracking, move events arrive only while a button is held, so Graph().MouseMove is
  // called during a drag and not for plain hovering.
  setMouseTracking(false);
}

void TTreeDrawingArea::UpdateSize() {
  const TFrmShowDecisionGraph& graph = Form.Graph();
  // The scroll area does not resize its widget, so the size set here is what decides the scroll
  // bars. The minimum of 10 keeps the area from vanishing when the drawing is empty.
  resize(std::max(graph.DrawingWidth(), 10), std::max(graph.DrawingHeight(), 10));
  // Asked for explicitly, because a changed tree may have the same size as before and resize alone
  // would then repaint nothing.
  update();
}

void TTreeDrawingArea::paintEvent(QPaintEvent*) {
  const TFrmShowDecisionGraph& graph = Form.Graph();
  // With no tree to draw, the white background from the palette is all that shows.
  if (graph.IsReleased() || !graph.Nodes) return;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  TQtTreeCanvas canvas(painter);
  // Uses the same offsets of 10 as RenderTree but the current zoom, so mouse positions in this
  // widget are already in the coordinates of the zoomed drawing.
  graph.Nodes->DrawAll(10, 10, canvas, graph.Zoom);
}

void TTreeDrawingArea::mousePressEvent(QMouseEvent* e) {
  if (Form.Graph().IsReleased()) return;
  Form.Graph().MouseDown(int32_t(e->position().x()), int32_t(e->position().y()), e->button() == Qt::LeftButton);
  // While the node information window is open, a press in the drawing makes the tree window the
  // active one again.
  if (Form.NodeInformationForm()->isVisible()) Form.activateWindow();
}

void TTreeDrawingArea::mouseMoveEvent(QMouseEvent* e) {
  // Only the horizontal position is passed on; vertical movement plays no part in a drag.
  if (!Form.Graph().IsReleased()) Form.Graph().MouseMove(int32_t(e->position().x()));
}

void TTreeDrawingArea::mouseReleaseEvent(QMouseEvent* e) {
  if (Form.Graph().IsReleased()) return;
  // The graph decides what the release means from two flags: the right button, or the left one
  // with Ctrl held. The pop-up menu opens only if it answers PopupMenu, and at the global
  // position, since a menu is placed in screen coordinates.
  const auto result = Form.Graph().MouseUp(e->button() == Qt::RightButton,
                                           e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier));
  if (result == TFrmShowDecisionGraph::TMouseUp::PopupMenu) Form.OpenPopup(e->globalPosition().toPoint());
}

// ---------------------------------------------------------------- tree window

TFrmShowDecisionGraphForm::TFrmShowDecisionGraphForm(std::shared_ptr<TFrmLearning> window, QWidget* parent)
    : TPointerform(std::move(window), parent) {
  setObjectName(QStringLiteral("FrmShowDecisionGraph"));
  setWindowTitle(QString::fromUtf8(SDecisionTreeCaption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  Area = new TTreeDrawingArea(*this);
  Scroll = new QScrollArea(this);
  Scroll->setObjectName(QStringLiteral("TreeScroll"));
  // The scroll area takes ownership of the drawing area here, so Area is never deleted by hand.
  Scroll->setWidget(Area);
  Scroll->setBackgroundRole(QPalette::Base);
  layout->addWidget(Scroll);

  using G = TFrmShowDecisionGraph;
  MenuTree = bar->addMenu(QStringLiteral("Tree management"));
  MenuTree->setObjectName(QStringLiteral("MenuTreeManagement"));
  Add(MenuTree, "&General informations...", &G::GeneralInformations);
  MenuGrowing = MenuTree->addMenu(QStringLiteral("Interactive gro&wing"));
  Add(MenuGrowing, "Cut from node", &G::CutFromNode);
  Add(MenuGrowing, "Split node...", &G::ShowNodeInformation);
  Add(MenuGrowing, "Expand all", &G::ExpandAll);
  Add(MenuTree, "Remove irrelevant leaves", &G::RemoveIrrelevantLeaves);
  MenuTree->addSeparator();
  QAction* copy = MenuTree->addAction(QStringLiteral("Copy"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // Add accepts only commands of the graph, so Copy, which is a method of the form, is connected
  // directly.
  connect(copy, &QAction::triggered, this, &TFrmShowDecisionGraphForm::CopyDrawing);
  QAction* save = MenuTree->addAction(QStringLiteral("Save to file"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setVisible(false);
  MenuTree->addAction(QStringLiteral("&Print"))->setVisible(false);
  MenuTree->addSeparator();
  // Ctrl+W closes the child window, as in every MDI window.
  Add(MenuTree, "Zoom &in", &G::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus))
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  Add(MenuTree, "Zoom &out", &G::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Q));
  Add(MenuTree, "Reorganize the tree visualization", &G::Reorganize, QKeySequence(Qt::Key_F5));
  Add(MenuTree, "Enlarge tree presentation", &G::EnlargePresentation, QKeySequence(Qt::CTRL | Qt::Key_A));
  Add(MenuTree, "Contract tree presentation", &G::ContractPresentation, QKeySequence(Qt::CTRL | Qt::Key_Z));
  Add(MenuTree, "Number format...", &G::NumberFormat);
  MenuTree->addSeparator();
  MenuTree->addAction(QStringLiteral("&From trees to rules..."))->setVisible(false);
  Add(MenuTree, "&Create KBS", &G::CreateKBS);
  Add(MenuTree, "&Export decision tree (PMML, XML)...", &G::ExportPMML);
  // The growing commands act on the selected node, so the submenu is enabled or greyed each time
  // the menu opens instead of following every change of selection.
  connect(MenuTree, &QMenu::aboutToShow, this,
          [this] { MenuGrowing->setEnabled(!Graph().IsReleased() && Graph().Selected); });

  Popup = new QMenu(this);
  Popup->setObjectName(QStringLiteral("PopupNode"));
  // A title line with no command of its own; OpenPopup fills in its text before each opening.
  PopupTitle = Popup->addAction(QString());
  PopupTitle->setCheckable(true);
  PopupTitle->setChecked(true);
  Add(Popup, "Node informations...", &G::ShowNodeInformation);
  Add(Popup, "Split node...", &G::ShowNodeInformation);
  Add(Popup, "Cut", &G::Cut);
  Popup->addSeparator();
  Add(Popup, "Explore the node...", &G::ExploreNode);
  // These lambdas test IsReleased themselves, as they do not go through Add. Capturing this is
  // sound because the menu is a child of the form and goes with it.
  AddStatisticsMenu(Popup, "Other descriptive statistics", "Contingency table...", [this](TNodeStatistic s) {
    if (!Graph().IsReleased()) Graph().NodeStatistics(s);
  });
  Popup->addSeparator();
  AddHandOverItems(Popup, "Other VARNEL session...", [this](const std::string& program) {
    if (!Graph().IsReleased()) Graph().HandOver(program);
  });

  // The wheel zooms wherever the pointer is over the window: over the
  // drawing, the blank part of the view, the scroll bars and the menu bar
  // (not over the pop-up menus, windows of their own).
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->isWindow()) w->installEventFilter(this);

  // Created after the filter loop on purpose. The window itself would be skipped there, but its
  // panes and grids are not windows, so they would be given the filter, and the wheel over them
  // would zoom the tree instead of scrolling them.
  Information = new TFrmNodeInformationForm(Graph().NodeInformation, this);
  resize(800, 600);
  // The first measuring and sizing; until this call the drawing area has no size taken from the
  // tree.
  ModelChanged();
  platform::qt::SetOpensMaximised(this);
}

TFrmShowDecisionGraphForm::~TFrmShowDecisionGraphForm() {
  // The callback points at Information, and the model may live longer than this form, so it is
  // cleared before the window is deleted. Information also holds a reference to that model, so it
  // goes now, while the base class part is still whole, rather than later with the other children.
  Graph().NodeInformation.Changed = nullptr;
  delete Information;
}

// Adds a menu item that runs a command of the graph and returns it for further settings. The
// release test is made at each click, because the menu stays open to use after the graph has let
// its nodes go.
QAction* TFrmShowDecisionGraphForm::Add(QMenu* menu, const char* caption, void (TFrmShowDecisionGraph::*command)(),
                                        const QKeySequence& shortcut) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    // The shortcut works only while the focus is in this window or its children, so several open
    // tree windows can use the same keys without becoming ambiguous. That context looks at the
    // widgets the action belongs to, which is why the action is added to the form as well as to
    // the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(a, &QAction::triggered, this, [this, command] {
    if (!Graph().IsReleased()) (Graph().*command)();
  });
  return a;
}

// Sends the wheel events of the watched child widgets to wheelEvent. Returning true stops them
// there; otherwise the scroll area would scroll as well as zoom.
bool TFrmShowDecisionGraphForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::Wheel) return TPointerform::eventFilter(watched, e);
  wheelEvent(static_cast<QWheelEvent*>(e));
  return true;
}

void TFrmShowDecisionGraphForm::wheelEvent(QWheelEvent* e) {
  // Accepted even when the graph is released, so the event does not travel on to a parent widget.
  e->accept();
  if (Graph().IsReleased()) return;
  // Only the sign counts: a delta of 120 and one of 240 both zoom by one step. A purely horizontal
  // wheel has a y of 0 and does nothing.
  if (e->angleDelta().y() > 0)
    Graph().ZoomIn();
  else if (e->angleDelta().y() < 0)
    Graph().ZoomOut();
}

void TFrmShowDecisionGraphForm::ModelChanged() {
  if (Graph().IsReleased()) return;
  // The boxes are measured before UpdateSize asks the graph for the size of the drawing and
  // requests the repaint.
  if (Graph().Nodes) MeasureTree(*Graph().Nodes);
  Area->UpdateSize();
}

void TFrmShowDecisionGraphForm::Released() {
  // The nodes are gone: the node information window reads nothing more.
  Information->hide();
  // Disabled as well as hidden, so that no click in its candidate grid can reach the model any
  // more.
  Information->setEnabled(false);
  TPointerform::Released();
}

void TFrmShowDecisionGraphForm::CopyDrawing() {
  if (Graph().IsReleased() || !Graph().Nodes) return;
  // Renders the whole tree afresh, so the picture does not depend on the zoom or on the part
  // scrolled into view.
  QApplication::clipboard()->setImage(RenderTree(*Graph().Nodes));
}

// Reads the graph without a test of its own: mouseReleaseEvent has already checked that it is not
// released, and any other caller must do the same. popup returns at once, and the chosen item runs
// later through its own connection.
void TFrmShowDecisionGraphForm::OpenPopup(const QPoint& global) {
  PopupTitle->setText(ToQ(Graph().PopupCaption()));
  Popup->popup(global);
}

// ---------------------------------------------------------------- node information

TFrmNodeInformationForm::TFrmNodeInformationForm(TFrmNodeInformation& model, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), Model(model) {
  setObjectName(QStringLiteral("FrmNodeInformation"));
  setWindowTitle(QString::fromUtf8(SNodeInformationCaption));
  auto* layout = new QVBoxLayout(this);
  RuleMemo = new QPlainTextEdit(this);
  RuleMemo->setObjectName(QStringLiteral("MemoRules"));
  RuleMemo->setReadOnly(true);
  RuleMemo->setMaximumHeight(70);
  layout->addWidget(RuleMemo);

  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("Pages"));
  auto* characterisation = new QTabWidget;
  // Builds a pane without a parent; addTab takes ownership of it. The colours are fixed to black
  // on white so that the HTML stays readable under a dark desktop palette.
  auto pane = [](const char* name) {
    auto* b = new QTextBrowser;
    b->setObjectName(QString::fromUtf8(name));
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    b->setPalette(p);
    b->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
    return b;
  };
  ContinuousPane = pane("HtmlContinuous");
  DiscretePane = pane("HtmlDiscrete");
  characterisation->addTab(ContinuousPane, QStringLiteral("Continuous attributes"));
  characterisation->addTab(DiscretePane, QStringLiteral("Discrete attributes"));
  pages->addTab(characterisation, QStringLiteral("Characterization"));

  auto* importance = new QWidget;
  auto* importanceLayout = new QVBoxLayout(importance);
  CandidateGrid = new QTableWidget(0, 4, importance);
  CandidateGrid->setObjectName(QStringLiteral("GridCandidates"));
  CandidateGrid->setToolTip(QString::fromUtf8(SCandidateHint));
  CandidateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CandidateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CandidateGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // A view does not own its delegates, so the grid is also given as the parent to have the
  // delegate freed with it.
  CandidateGrid->setItemDelegateForColumn(3, new TCandidateBarDelegate(CandidateGrid));
  CandidateGrid->verticalHeader()->hide();
  SplitPanel = new QLabel(importance);
  SplitPanel->setObjectName(QStringLiteral("PanelSplit"));
  SplitGrid = new QTableWidget(0, 1, importance);
  SplitGrid->setObjectName(QStringLiteral("GridSplit"));
  SplitGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SplitGrid->verticalHeader()->hide();
  importanceLayout->addWidget(CandidateGrid, 2);
  importanceLayout->addWidget(SplitPanel);
  importanceLayout->addWidget(SplitGrid, 1);
  pages->addTab(importance, QStringLiteral("Desciptors' importance"));
  layout->addWidget(pages, 1);

  ExamplesPanel = new QLabel(this);
  ExamplesPanel->setObjectName(QStringLiteral("PanelExamples"));
  layout->addWidget(ExamplesPanel);

  // The table has its header apart, while the model counts it as row 0, so a click on table row 2
  // selects model row 3.
  connect(CandidateGrid, &QTableWidget::cellClicked, this, [this](int row, int) {
    Model.SelectCandidateRow(row + 1);
  });
  connect(CandidateGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // The row is selected first, so that ManualSplit works on the candidate that was
    // double-clicked.
    Model.SelectCandidateRow(row + 1);
    Model.ManualSplit();
  });
  // From here on the model calls Refresh by itself. The owner's destructor clears this callback
  // before it deletes the window.
  Model.Changed = [this] { Refresh(); };
  resize(520, 560);
}

TFrmNodeInformationForm::~TFrmNodeInformationForm() = default;

// Copies the whole state of the model into the widgets, rebuilding the candidate rows each time.
// It can open the window but never hides it.
void TFrmNodeInformationForm::Refresh() {
  setWindowTitle(ToQ(Model.Caption));
  ExamplesPanel->setText(ToQ(Model.ExamplesText));
  QString rules;
  for (const auto& line : Model.RuleLines) rules += ToQ(line) + QLatin1Char('\n');
  RuleMemo->setPlainText(rules);
  ContinuousPane->setHtml(ToQ(Model.ContinuousHTML));
  DiscretePane->setHtml(ToQ(Model.DiscreteHTML));

  const int rows = Model.CandidateRowCount() - 1;
  // The grid's signals are dropped until Refresh returns, so refilling it and restoring the
  // selection are not taken for user actions.
  const QSignalBlocker block(CandidateGrid);
  CandidateGrid->setRowCount(rows);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << ToQ(Model.CandidateCell(c, 0));
  CandidateGrid->setHorizontalHeaderLabels(headers);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < 3; ++c) CandidateGrid->setItem(r - 1, c, new QTableWidgetItem(ToQ(Model.CandidateCell(c, r))));
    auto* bar = new QTableWidgetItem;
    // A row without a candidate keeps an item with no data, which TCandidateBarDelegate paints as
    // an ordinary empty cell.
    if (const TAttributeChildNode* candidate = Model.CandidateOfRow(r)) {
      bar->setData(Qt::UserRole, candidate->SecondValue);
      bar->setData(Qt::UserRole + 1, candidate->Accepted != 0);
    }
    CandidateGrid->setItem(r - 1, 3, bar);
  }
  // CandidateRow counts from 1, so 3 selects table row 2. A value of 0, or one past the last row,
  // leaves the selection alone.
  if (Model.CandidateRow >= 1 && Model.CandidateRow <= rows) CandidateGrid->selectRow(Model.CandidateRow - 1);
  SplitPanel->setText(ToQ(Model.SplitPanel));
  RefreshSplitGrid();
  if (Model.Visible && !isVisible()) {
    // It opens in the corner of the main window's MDI area, not the screen's.
    if (!Placed) platform::qt::PlaceOverMdiArea(this, parentWidget());
    // Only the first opening places the window; later ones do not move it.
    Placed = true;
    show();
  }
}

void TFrmNodeInformationForm::RefreshSplitGrid() {
  FillSplitGrid(*SplitGrid, Model.SplitColumnCount(), Model.SplitRowCount(),
                [this](int c, int r) { return Model.SplitCell(c, r); });
}

// ---------------------------------------------------------------- covered examples

TFrmCoveredExamplesForm::TFrmCoveredExamplesForm(std::shared_ptr<TFrmCoveredExamples> model, QWidget* parent)
    : QDialog(parent), Model(std::move(model)) {
  setObjectName(QStringLiteral("FrmCoveredExamples"));
  setWindowTitle(ToQ(Model->Caption()));
  // The dialog frees itself when closed, so whoever opens it must not use the pointer after exec.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  QAction* save = tools->addAction(QStringLiteral("Save covered examples"));
  save->setObjectName(QStringLiteral("ToolSave"));
  connect(save, &QAction::triggered, this, [this] { Model->SaveSubset(); });
  layout->addWidget(tools);

  RuleMemo = new QPlainTextEdit(this);
  RuleMemo->setObjectName(QStringLiteral("MemoRules"));
  RuleMemo->setReadOnly(true);
  RuleMemo->setMaximumHeight(60);
  QString rules;
  for (const auto& line : Model->RuleLines()) rules += ToQ(line) + QLatin1Char('\n');
  RuleMemo->setPlainText(rules);
  layout->addWidget(RuleMemo);

  auto* split = new QSplitter(this);
  Attributes = new QListWidget(split);
  Attributes->setObjectName(QStringLiteral("CheckAttributes"));
  // Both counts leave out the headings: Cell(c, 0) is an attribute's name and Cell(0, r) an
  // example's label. The data therefore starts at 1 in both directions, and Cell(1, 1) lands in
  // table cell 0, 0.
  const int cols = Model->AttributeCount(), rows = Model->ExampleCount();
  Grid = new QTableWidget(rows, cols, split);
  Grid->setObjectName(QStringLiteral("GridExamples"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers, labels;
  for (int c = 1; c <= cols; ++c) {
    headers << ToQ(Model->Cell(c, 0));
    auto* item = new QListWidgetItem(ToQ(Model->Cell(c, 0)), Attributes);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  Grid->setHorizontalHeaderLabels(headers);
  for (int r = 1; r <= rows; ++r) {
    labels << ToQ(Model->Cell(0, r));
    for (int c = 1; c <= cols; ++c) Grid->setItem(r - 1, c - 1, new QTableWidgetItem(ToQ(Model->Cell(c, r))));
  }
  Grid->setVerticalHeaderLabels(labels);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  // Connected only after the list is filled, because setting the check marks above would otherwise
  // fire itemChanged for each attribute and write to Shown.
  connect(Attributes, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int c = Attributes->row(item);
    // Shown is indexed like the model's columns, where attributes start at 1: unticking the first
    // list entry clears Shown[1] and hides table column 0.
    Model->Shown[size_t(c) + 1] = item->checkState() == Qt::Checked;
    Grid->setColumnHidden(c, item->checkState() != Qt::Checked);
  });

  auto* status = new QHBoxLayout;
  AttributesStatus = new QLabel(ToQ(Model->AttributesStatus()), this);
  ExamplesStatus = new QLabel(ToQ(Model->ExamplesStatus()), this);
  status->addWidget(AttributesStatus);
  status->addWidget(ExamplesStatus);
  status->addStretch(1);
  layout->addLayout(status);

  Popup = new QMenu(this);
  connect(Popup->addAction(QStringLiteral("Save subset")), &QAction::triggered, this, [this] { Model->SaveSubset(); });
  AddStatisticsMenu(Popup, "Statistics", "Contingency tables...",
                    [this](TNodeStatistic s) { Model->Statistics(s); });
  // AddStatisticsMenu returns nothing, so its submenu is found again by name to put the hand-over
  // items inside it.
  QMenu* stats = Popup->findChild<QMenu*>(QStringLiteral("MenuStatistics"));
  stats->addSeparator();
  AddHandOverItems(stats, "Other Varnel Session...", [this](const std::string& p) { Model->HandOver(p); });
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table reports the position in the coordinates of its viewport, not of the whole widget, so
  // the viewport has to map it. Otherwise the menu would be off by the size of the headers.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Popup->popup(Grid->viewport()->mapToGlobal(p)); });
  resize(760, 520);
}

// ---------------------------------------------------------------- split choice

TFrmChooseSplitForm::TFrmChooseSplitForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmChooseSplit"));
  setWindowTitle(QString::fromUtf8(SChooseSplitCaption));
  auto* layout = new QHBoxLayout(this);
  AttributeList = new QListWidget(this);
  AttributeList->setObjectName(QStringLiteral("ListAttributes"));
  layout->addWidget(AttributeList);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QString::fromUtf8(SCandidateSplit), this));
  SplitGrid = new QTableWidget(0, 2, this);
  SplitGrid->setObjectName(QStringLiteral("GridCandidateSplit"));
  SplitGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SplitGrid->verticalHeader()->hide();
  right->addWidget(SplitGrid, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = buttons->button(QDialogButtonBox::Ok);
  // Ok stays disabled until a click on an attribute makes the model allow it.
  OkButton->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(buttons);
  layout->addLayout(right, 1);
  connect(AttributeList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The list counts from 0 and the model from 1. The click goes to the model first, because the
    // button and the split grid are both read back from it.
    Model.ClickAttribute(AttributeList->row(item) + 1);
    OkButton->setEnabled(Model.OkEnabled);
    RefreshSplitGrid();
  });
}

// Loads the model before the widgets that read from it. No attribute has been clicked for the new
// node yet, so Ok is disabled again.
void TFrmChooseSplitForm::SetNode(TNode* node) {
  Model.SetNode(node);
  AttributeList->clear();
  for (const auto& name : Model.AttributeNames()) AttributeList->addItem(ToQ(name));
  OkButton->setEnabled(false);
  RefreshSplitGrid();
}

void TFrmChooseSplitForm::RefreshSplitGrid() {
  FillSplitGrid(*SplitGrid, Model.SplitColumnCount(), Model.SplitRowCount(),
                [this](int c, int r) { return Model.SplitCell(c, r); });
}

// ---------------------------------------------------------------- decimal places

TDlgDecimalPlacesForm::TDlgDecimalPlacesForm(TDlgDecimalPlaces& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setObjectName(QStringLiteral("DlgDecimalPlaces"));
  setWindowTitle(QString::fromUtf8(TDlgDecimalPlaces::Title));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8(TDlgDecimalPlaces::Prompt), this));
  Spin = new QSpinBox(this);
  Spin->setObjectName(QStringLiteral("SpinDecimals"));
  // The range comes before the value, since setValue limits the value to the range in force at
  // that moment.
  Spin->setRange(TDlgDecimalPlaces::Min, TDlgDecimalPlaces::Max);
  Spin->setValue(request.Decimals);
  row->addWidget(Spin);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The request is written only here, so Cancel leaves Decimals as it was. The caller's request must
// outlive the dialog.
void TDlgDecimalPlacesForm::accept() {
  Request.Decimals = Spin->value();
  QDialog::accept();
}

void RegisterTreeWindows() {
  workbench::RegisterModelWindow("TFrmShowDecisionGraph",
                                 [](std::shared_ptr<TFrmLearning> window, QWidget* parent) -> workbench::TPointerform* {
                                   return new TFrmShowDecisionGraphForm(std::move(window), parent);
                                 });
  platform::qt::RegisterResultWindow(
      "TFrmCoveredExamples", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another type, or none, gives a null pointer here and opens nothing.
        auto model = std::dynamic_pointer_cast<TFrmCoveredExamples>(result);
        if (!model) return nullptr;
        auto* form = new TFrmCoveredExamplesForm(model, parent ? parent : QApplication::activeWindow());
        // Blocks until the dialog is closed, and by then it has deleted itself. That is why
        // nullptr is returned instead of form.
        form->exec();
        return nullptr;
      });
  platform::qt::RegisterForm<TDlgDecimalPlacesForm, TDlgDecimalPlaces>("TDlgDecimalPlaces");
  workbench::RegisterStartupForm("TFrmChooseSplit", [](workbench::TFrmMain&) { return new TFrmChooseSplitForm; });
}

}  // namespace varnel::methods
