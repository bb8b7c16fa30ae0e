// The Qt tree window on the offscreen platform: a learned tree drawn and
// saved as a picture, the menus, the pop-up menu and the node information
// window reached with the mouse, the manual split by a double-click, the
// covered-examples window, and the hand-over of a node's examples to a second
// copy of the workbench.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/methods/ui/UFrmDecisionGraphForm.h"
#include "core/methods/ui/UFrmDlgDecisionTreeForms.h"
#include "core/workbench/ui/UFrmMain.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"

using namespace varnel;
using namespace varnel::datatest;
using methods::TFrmShowDecisionGraphForm;

namespace {

// Tests the Qt window of a learned decision tree, from painted pixels to a second running
// workbench. TreeWindowForm shows the form on its own and clicks at node positions worked out from
// the tree layout; TreeWindowInMainWindow puts such a form into the main window through the Qt
// port, for shortcuts, the wheel and placement. In both, the form works on the Window object of
// the base fixture, so tests act on widgets and read results from that object, and the widgets are
// destroyed before the base is torn down. Small separate tests cover the sub-window frame and the
// decimals dialog.
QColor Stored(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Visible actions as "caption [shortcut]", hidden ones marked.
QStringList Describe(const QMenu* menu) {
  QStringList lines;
  for (QAction* a : menu->actions()) {
    // Separators are left out, so positions in this list can differ from positions in actions().
    if (a->isSeparator()) continue;
    QString line = a->text();
    if (!a->shortcut().isEmpty()) line += QStringLiteral(" [") + a->shortcut().toString() + QStringLiteral("]");
    if (!a->isVisible()) line += QStringLiteral(" (hidden)");
    lines << line;
  }
  return lines;
}

class TreeWindowForm : public TreeWindowOnGrid {
 protected:
  void SetUp() override {
    TreeWindowOnGrid::SetUp();
    // The base may have skipped or failed; this SetUp would still go on, and the form must not be
    // built on a Window that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    methods::RegisterAllMethodForms();
    Form = std::make_unique<TFrmShowDecisionGraphForm>(Window);
    Form->resize(900, 600);
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The form was built on Window, so it goes before the base cleans up.
    Form.reset();
    TreeWindowOnGrid::TearDown();
  }
  // The centre of a node's box in the drawing area.
  QPoint Centre(const TNode& n) const {
    // Zoom is a percentage and the drawing has a margin of 10 that is scaled too: a box from 100
    // to 200 at zoom 50 has its centre at (150 + 10) * 0.5 = 80.
    const double z = Window->Zoom / 100.0;
    return QPoint(int(((n.Left + n.Right) / 2 + 10) * z), int(((n.Top + n.Bottom) / 2 + 10) * z));
  }
  std::unique_ptr<TFrmShowDecisionGraphForm> Form;
};

}  // namespace

TEST_F(TreeWindowForm, DrawsTheLearnedTreeAndSavesItAsAPicture) {
  TListeNode& nodes = *Window->Nodes;
  const QImage picture = methods::RenderTree(nodes);
  EXPECT_EQ(picture.width(), nodes.ExtentX + 10);
  EXPECT_EQ(picture.height(), nodes.ExtentY + 10);
  const QString file = QDir::temp().filePath(QStringLiteral("varnel_tree_vote.png"));
  ASSERT_TRUE(picture.save(file, "PNG"));
  std::printf("tree picture: %s (%d x %d, %d nodes)\n", file.toUtf8().constData(), picture.width(),
              picture.height(), nodes.Count());
  // The pixels are checked in the picture read back from disk, so the saved file is tested too;
  // PNG is lossless, which allows exact colours.
  QImage reread(file);
  ASSERT_FALSE(reread.isNull());
  // Each node's box outline at its place, the first class's bar colour in the
  // root's first row.
  const TNode& root = *nodes.Root();
  EXPECT_EQ(reread.pixelColor(root.Left + 10, (root.Top + root.Bottom) / 2 + 10), QColor(Qt::black));
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode& n = *nodes.GetNode(i);
    EXPECT_EQ(reread.pixelColor(n.Left + 10 + 1, n.Top + 10), QColor(Qt::black)) << i;
  }
  const TTreeBoxMetrics box = nodes.Box();
  // Two pixels right of the bar's left edge and, in the check below, six down from its top, to
  // land inside the bar rather than on its edge.
  const int barX = root.Left + 10 + box.BarLeft + 2;
  // Stored takes the red from the lowest byte, then green, then blue: 0x0000FF is pure red.
  EXPECT_EQ(reread.pixelColor(barX, root.Top + 10 + box.FirstRow + box.BarDrop + 6), Stored(TreeClassColours[0]));

  // The window draws the same at 100 %; the copy puts that picture on the clipboard.
  const QImage shown = Form->Drawing()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(root.Left + 10 + 1, root.Top + 10), QColor(Qt::black));
  shown.save(QDir::temp().filePath(QStringLiteral("varnel_tree_window.png")), "PNG");
  Form->CopyDrawing();
  EXPECT_EQ(QApplication::clipboard()->image().size(), picture.size());
}

TEST_F(TreeWindowForm, MenusPopupAndNodeInformationByMouse) {
  EXPECT_EQ(Describe(Form->TreeMenu()),
            (QStringList{"&General informations...", "Interactive gro&wing", "Remove irrelevant leaves",
                         "Copy [Ctrl+C]", "Save to file [Ctrl+S] (hidden)", "&Print (hidden)", "Zoom &in [Ctrl++]",
                         "Zoom &out [Ctrl+Q]", "Reorganize the tree visualization [F5]",
                         "Enlarge tree presentation [Ctrl+A]", "Contract tree presentation [Ctrl+Z]",
                         "Number format...", "&From trees to rules... (hidden)", "&Create KBS",
                         "&Export decision tree (PMML, XML)..."}));
  QMenu* growing = Form->TreeMenu()->actions()[1]->menu();
  ASSERT_NE(growing, nullptr);
  // The menu brings its entries up to date when this signal comes; emitting it does that without
  // opening the menu.
  emit Form->TreeMenu()->aboutToShow();
  EXPECT_FALSE(growing->isEnabled());  // no node selected

  TNode& root = *Window->Nodes->Root();
  QTest::mouseClick(Form->Drawing(), Qt::RightButton, {}, Centre(root));
  EXPECT_EQ(Window->Selected, &root);
  // The pop-up may open only once the event loop has run, so this polls instead of checking once.
  QTRY_VERIFY(Form->PopupMenu()->isVisible());
  EXPECT_EQ(Form->PopupMenu()->actions()[0]->text(), QStringLiteral("Level 1, Node 1"));
  EXPECT_TRUE(Form->PopupMenu()->actions()[0]->isChecked());
  const QStringList popup = Describe(Form->PopupMenu());
  EXPECT_EQ(popup.mid(1), (QStringList{"Node informations...", "Split node...", "Cut", "Explore the node...",
                                       "Other descriptive statistics", "Clustering analysis... (hidden)",
                                       "Factorial analysis... (hidden)", "Regression analysis... (hidden)",
                                       "Other VARNEL session..."}));
  // An open pop-up grabs the mouse and would swallow the click that follows.
  Form->PopupMenu()->hide();
  emit Form->TreeMenu()->aboutToShow();
  EXPECT_TRUE(growing->isEnabled());

  // Ctrl + left button: the node information window of the node.
  TNode& child = *root.GetChild(0);
  QTest::mouseClick(Form->Drawing(), Qt::LeftButton, Qt::ControlModifier, Centre(child));
  auto* info = Form->NodeInformationForm();
  ASSERT_TRUE(info->isVisible());
  EXPECT_EQ(info->windowTitle(), QStringLiteral("Informations on : Level 2, Node 1"));
  EXPECT_TRUE(info->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(info->CandidateGrid->rowCount(), Window->Nodes->Attributes->Count());
  EXPECT_EQ(info->CandidateGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Goodness of split"));
  EXPECT_FALSE(info->DiscretePane->toPlainText().isEmpty());
  EXPECT_TRUE(info->ExamplesPanel->text().endsWith(QStringLiteral("% of the learning set)")));
  EXPECT_FALSE(info->RuleMemo->toPlainText().contains(QStringLiteral("THEN")));
}

TEST_F(TreeWindowForm, ADoubleClickOnACandidateSplitsTheLeaf) {
  TNode& root = *Window->Nodes->Root();
  Window->Select(&root);
  // The learned tree has already split the root; cutting below it makes it a leaf, which a
  // candidate can then split.
  Window->CutFromNode();
  ASSERT_TRUE(root.IsLeaf());
  Window->ShowNodeInformation();
  auto* info = Form->NodeInformationForm();
  QTableWidget* grid = info->CandidateGrid;
  ASSERT_GT(grid->rowCount(), 2);
  // Name and cell are taken now, because the split may refill the grid.
  const QString second = grid->item(1, 0)->text();
  const QRect cell = grid->visualItemRect(grid->item(1, 0));
  // A single click only selects the candidate and shows its split; the tree is changed by the
  // double-click further down.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(info->SplitPanel->text(), QStringLiteral("Split suggestion for \"") + second + QStringLiteral("\""));
  EXPECT_EQ(info->SplitGrid->columnCount(), 1 + Window->NodeInformation.SelectedCandidate->Count());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_FALSE(root.IsLeaf());
  EXPECT_EQ(QString::fromStdString(root.GetChild(0)->SplitPremise->GetProposition(0)->Attribute->Name), second);
}

TEST_F(TreeWindowForm, TheCoveredExamplesWindowHidesUncheckedAttributes) {
  TNode& child = *Window->Nodes->Root()->GetChild(1);
  auto model = std::make_shared<TFrmCoveredExamples>(Grid, child);
  methods::TFrmCoveredExamplesForm form(model);
  EXPECT_EQ(form.windowTitle(), QString::fromStdString(model->Caption()));
  EXPECT_EQ(form.Grid->rowCount(), int(child.Total()));
  EXPECT_EQ(form.Grid->columnCount(), 17);
  // The model counts from 1 with the column first, the Qt table from 0 with the row first:
  // Cell(17, 1) is item(0, 16).
  EXPECT_EQ(form.Grid->item(0, 16)->text(), QString::fromStdString(model->Cell(17, 1)));
  EXPECT_EQ(form.Attributes->count(), 17);
  // Unchecking hides the column but does not remove it, so the index 3 stays valid when it is
  // checked again.
  form.Attributes->item(3)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(form.Grid->isColumnHidden(3));
  form.Attributes->item(3)->setCheckState(Qt::Checked);
  EXPECT_FALSE(form.Grid->isColumnHidden(3));
  EXPECT_EQ(form.ExamplesStatus->text(), QStringLiteral("Examples : %1").arg(int(child.Total())));
}

TEST_F(TreeWindowForm, TheSplitChoiceFormEnablesOKOnceAnAttributeIsClicked) {
  methods::TFrmChooseSplitForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Select an attribute for splitting"));
  form.SetNode(Window->Nodes->Root());
  form.show();
  ASSERT_EQ(form.AttributeList->count(), 16);
  EXPECT_FALSE(form.OkButton->isEnabled());
  QListWidgetItem* item = form.AttributeList->item(0);
  QTest::mouseClick(form.AttributeList->viewport(), Qt::LeftButton, {},
                    form.AttributeList->visualItemRect(item).center());
  EXPECT_TRUE(form.OkButton->isEnabled());
  EXPECT_EQ(form.SplitGrid->rowCount(), 2);
  EXPECT_EQ(form.SplitGrid->columnCount(), 1 + form.Model.Candidate->Count());
  EXPECT_EQ(form.Model.Candidate->Attribute->Name, item->text().toStdString());
}

TEST(TreeWindowFrame, OpensMaximisedInTheMdiAreaAndGoesWithTheLearner) {
  methods::RegisterAllMethodForms();
  QMdiArea mdi;
  mdi.resize(800, 600);
  mdi.show();
  platform::qt::QtPort port;
  port.SetMainWindow(&mdi, &mdi, nullptr);
  auto window = std::make_shared<TFrmShowDecisionGraph>();
  port.ShowResult(window);
  QApplication::processEvents();
  ASSERT_EQ(mdi.subWindowList().size(), 1);
  QMdiSubWindow* frame = mdi.subWindowList().front();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Decision tree..."));
  EXPECT_TRUE(frame->isMaximized());
  // Release takes the frame away although this test still holds the window object: the frame
  // follows the release, not the last reference.
  window->Release();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(mdi.subWindowList().isEmpty());
}

namespace {

// The learned tree's window in the workbench's main window, shown through the
// Qt port, as the program shows it.
class TreeWindowInMainWindow : public TreeWindowOnGrid {
 protected:
  void SetUp() override {
    TreeWindowOnGrid::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    methods::RegisterAllMethodForms();
    Main = std::make_unique<workbench::TFrmMain>(&QtPort);
    Main->setGeometry(300, 200, 1000, 700);
    Main->show();
    Main->activateWindow();
    // Shortcuts reach only an active window; without this wait the key tests could press keys into
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    QtPort.ShowResult(Window);
    QApplication::processEvents();
    Frame = Main->MdiArea()->subWindowList().back();
    Form = qobject_cast<TFrmShowDecisionGraphForm*>(Frame->widget());
    ASSERT_NE(Form, nullptr);
  }
  void TearDown() override {
    // Deleting the main window deletes the frame and the form inside it, so Frame and Form dangle
    // from here on.
    Main.reset();
    TreeWindowOnGrid::TearDown();
  }
  // Declared before Main, which is given its address, so that it is also destroyed after it.
  platform::qt::QtPort QtPort;
  std::unique_ptr<workbench::TFrmMain> Main;
  QMdiSubWindow* Frame = nullptr;
  TFrmShowDecisionGraphForm* Form = nullptr;
};

// A Qt message handler is a plain function that takes no user data, so the list it fills is
// reached through this global. While it is null, messages are dropped.
std::vector<std::string>* gWarnings = nullptr;
void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (gWarnings) gWarnings->push_back(text.toStdString());
}

void Wheel(QWidget* target, int notches) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  // 120 is the wheel delta of one notch, so -1 gives one notch back. The event carries the same
  // point in local and global coordinates.
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

}  // namespace

TEST_F(TreeWindowInMainWindow, NoKeyOfTheMainAndTreeWindowsIsAmbiguous) {
  // Every key that an action of the main window or of its children carries,
  // pressed with the focus in the drawing.
  QList<QKeySequence> keys;
  for (const QAction* a : Main->findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts())
      if (!k.isEmpty() && !keys.contains(k)) keys << k;
  ASSERT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
  std::vector<std::string> warnings;
  gWarnings = &warnings;
  QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
  for (const QKeySequence& key : keys) {
    // The key before may have minimised the window, as Ctrl+W does, or moved the focus, so the
    // starting state is restored for each key.
    Main->MdiArea()->setActiveSubWindow(Frame);
    Frame->showMaximized();
    Form->Drawing()->setFocus();
    QTest::keySequence(Form->Drawing(), key);
    QApplication::processEvents();
  }
  // The handler is put back before the checks, and the global cleared, because it points to a
  // local list.
  qInstallMessageHandler(previous);
  gWarnings = nullptr;
  for (const std::string& w : warnings) EXPECT_EQ(w.find("Ambiguous shortcut"), std::string::npos) << w;

  // Zoom in, then out, by the keys; Ctrl+W closes the window (minimises it).
  Frame->showMaximized();
  Form->Drawing()->setFocus();
  // Read only now, since the keys pressed in the loop may have zoomed.
  const int32_t zoom = Window->Zoom;
  QTest::keyClick(Form->Drawing(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Window->Zoom, zoom + 5);
  QTest::keyClick(Form->Drawing(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(Window->Zoom, zoom);
  QTest::keyClick(Form->Drawing(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(Frame->isMinimized());
  EXPECT_EQ(Window->Zoom, zoom);
}

TEST_F(TreeWindowInMainWindow, TheWheelZoomsWhereverThePointerIsOverTheWindow) {
  auto* scroll = Form->findChild<QScrollArea*>(QStringLiteral("TreeScroll"));
  ASSERT_NE(scroll, nullptr);
  const int32_t zoom = Window->Zoom;
  const int across = scroll->horizontalScrollBar()->value(), down = scroll->verticalScrollBar()->value();
  int notches = 0;
  // The wheel must zoom even over the scroll bars and the menu bar, which would otherwise take the
  // event themselves or ignore it.
  const std::vector<QWidget*> places = {Form->Drawing(), scroll->viewport(), scroll->verticalScrollBar(),
                                        scroll->horizontalScrollBar(), Form->findChild<QMenuBar*>()};
  for (QWidget* over : places) {
    ASSERT_NE(over, nullptr);
    SCOPED_TRACE(over->metaObject()->className());
    Wheel(over, 1);
    // Each place adds one step of 5: from 100 the zoom goes to 105, 110 and so on up to 125 after
    // the fifth.
    EXPECT_EQ(Window->Zoom, zoom + 5 * ++notches);
  }
  // Unchanged positions show that the wheel did not scroll as well as zoom.
  EXPECT_EQ(scroll->horizontalScrollBar()->value(), across);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), down);
  Wheel(scroll->viewport(), -1);
  EXPECT_EQ(Window->Zoom, zoom + 5 * (notches - 1));
}

TEST_F(TreeWindowInMainWindow, OpensMaximisedAndTheNodeInformationOpensInsideTheMdiArea) {
  EXPECT_TRUE(Frame->isMaximized());
  EXPECT_EQ(Frame->geometry(), Main->MdiArea()->viewport()->rect());
  Window->Select(Window->Nodes->Root());
  Window->ShowNodeInformation();
  auto* info = Form->NodeInformationForm();
  ASSERT_TRUE(info->isVisible());
  const QWidget* area = Main->MdiArea()->viewport();
  // The information window is a top-level window, whose geometry is in screen coordinates, so the
  // area is mapped there before the two are compared.
  const QRect inside(area->mapToGlobal(QPoint(0, 0)), area->size());
  EXPECT_TRUE(inside.contains(info->frameGeometry()))
      << info->frameGeometry().x() << "," << info->frameGeometry().y() << " " << info->width() << "x"
      << info->height();
}

TEST(DecimalPlacesForm, ShowsAndStoresTheSetting) {
  TDlgDecimalPlaces request;
  request.Decimals = 3;
  methods::TDlgDecimalPlacesForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Decimal places for tree representation"));
  EXPECT_EQ(form.Spin->value(), 3);
  EXPECT_EQ(form.Spin->minimum(), 1);
  EXPECT_EQ(form.Spin->maximum(), 100);
  form.Spin->setValue(5);
  form.accept();
  EXPECT_EQ(request.Decimals, 5);
}

namespace {

// Starts the program for real, offscreen, and keeps what it wrote.
struct LaunchingPort : platform::ScriptedPort {
  bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override {
    // The base port sees the call too, but its result is ignored: the real start below decides
    // what is returned.
    ScriptedPort::StartProcess(program, args, workingDir);
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    Run = platform::qt::RunProgramBriefly(QString::fromStdString(program), list, 1500, 30000,
                                          QString::fromStdString(workingDir));
    // True as soon as the program started; how it ended is left in Run for the test to look at.
    return Run.Started;
  }
  platform::qt::ProgramRun Run;
};

}  // namespace

TEST_F(TreeWindowForm, ASecondWorkbenchOpensTheNodesExamples) {
  TNode& child = *Window->Nodes->Root()->GetChild(0);
  LaunchingPort launching;
  // The port is shared by the process, and launching is a local: the old one is put back right
  // after the call, before a fatal check can leave the test.
  platform::UiPort* previous = platform::SetPort(&launching);
  const std::string path = child.ExportAndLaunch("Varnel_Research", Grid, VARNEL_BIN_DIR);
  platform::SetPort(previous);
  ASSERT_FALSE(path.empty()) << launching.MessageTexts().size();
  EXPECT_EQ(path, (Folder / "vote_Node_2_1.fvm").string());
  ASSERT_TRUE(launching.Run.Started);
  // Checked in this order, because an exit code means something only for a program that started
  // and finished.
  ASSERT_TRUE(launching.Run.Finished) << launching.Run.Output.toStdString();
  EXPECT_EQ(launching.Run.ExitCode, 0) << launching.Run.Output.toStdString();
  const QString output = launching.Run.Output;
  // The evidence comes from the status lines the second program printed: it opened the exported
  // file and found the node's number of examples in it.
  EXPECT_TRUE(output.contains(QStringLiteral("status: ") + QString::fromStdString(path))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("status: Examples : %1").arg(int(child.Total()))))
      << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("status: Attributes : 17"))) << output.toStdString();
}
