/*
 * Drives the report window through its real actions, mouse events and ports on top of a fixture
 * that shows one window and makes a temporary directory. Tests append lines, apply formatting by
 * triggering toolbar actions found by object name, and then read the result back through the
 * editor's document model, the report state or the status panels. File dialogs are answered in
 * advance by a scripted port, so an answer has to be queued before the action that asks for it.
 * The tests for docking, reopening and dropping build further windows of their own beside the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>
#include <filesystem>

#include "core/data/ui/REMain.h"
#include "platform/qt/MdiChildren.h"
#include "platform/qt/QtPort.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"

using namespace varnel;
using namespace varnel::data;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

// Looks the action up by its object name and returns null when there is none. Most callers
// dereference the result at once, while the first test compares a list of names with null and
// prints the missing one.
QAction* Action(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

// Selects the text of one paragraph, counted from zero, from its start to its end but without the
// paragraph break. Formatting actions triggered afterwards therefore apply to that paragraph and
// leave its neighbours as they were.
void SelectBlock(QTextEdit* edit, int block) {
  QTextCursor c(edit->document()->findBlockByNumber(block));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  edit->setTextCursor(c);
}

class ReportWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Window.resize(800, 500);
    Window.show();
    // The temporary name is first claimed as a file, so that file has to go before a directory can
    // be created under the same name.
    Dir = fs::path(CreateTempFile("vrnrepui"));
    fs::remove(Dir);
    fs::create_directory(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string PathOf(const char* name) const { return (Dir / name).string(); }

  TFrmAnalysisReport Window;
  fs::path Dir;
};

}  // namespace

TEST_F(ReportWindow, IsARichTextEditorWithItsToolBarMenuAndStatusBar) {
  EXPECT_EQ(Window.windowTitle(), QStringLiteral("Analysis Report"));
  EXPECT_EQ(FrmAnalysisReport(), &Window);
  QTextEdit* edit = Window.TextEditor();
  EXPECT_EQ(edit->document()->defaultFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(edit->document()->defaultFont().pointSizeF(), 8.0);
  EXPECT_EQ(Window.Report().FileName, "Untitled");
  EXPECT_FALSE(Window.Editor().Modified());
  EXPECT_FALSE(Action(Window, "UndoButton")->isEnabled());
  // The action exists but is hidden; a missing action would crash here instead of passing the
  // check.
  EXPECT_FALSE(Action(Window, "PrintButton")->isVisible());
  for (const char* name : {"OpenButton", "SaveButton", "UndoButton", "CutButton", "CopyButton", "PasteButton",
                           "BoldButton", "ItalicButton", "UnderlineButton", "LeftAlign", "CenterAlign",
                           "RightAlign", "BulletsButton"})
    EXPECT_NE(Action(Window, name), nullptr) << name;
  QStringList menus;
  for (QAction* a : Window.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit"}));

  const int widths[3] = {120, 60, 50};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->width(), widths[i]);
  // Both numbers count from one, so an empty report with the caret at its start shows 1 and 1.
  EXPECT_EQ(Window.StatusText(0), QStringLiteral("Line:   1   Col:   1"));
  EXPECT_FALSE(Action(Window, "CopyButton")->isEnabled());  // nothing selected
}

TEST_F(ReportWindow, LinesWrittenThroughThePortAreShownAsWritten) {
  // Here the Qt port is used instead of the scripted one, because the subject is the path from the
  // global port to a connected window. The previous port is put back at the end, since this one is
  // local and the global pointer would otherwise outlive it.
  qt::QtPort port;
  UiPort* previous = SetPort(&port);
  Window.ConnectToPort(port);
  Port().AppendReport("Data Management --> Not buffered, All features are available");
  // A line that looks like markup has to come back with its tags, which shows that it is inserted
  // as plain text and not parsed as HTML.
  Port().AppendReport("<b>not markup</b>");
  EXPECT_EQ(Window.Editor().Lines(),
            (std::vector<std::string>{"Data Management --> Not buffered, All features are available",
                                      "<b>not markup</b>"}));
  EXPECT_EQ(Window.StatusText(1), QStringLiteral("Modified"));
  EXPECT_TRUE(Action(Window, "UndoButton")->isEnabled());

  // A window that is gone no longer receives lines.
  {
    TFrmAnalysisReport other;
    other.ConnectToPort(port);
  }
  EXPECT_NO_THROW(Port().AppendReport("after"));
  SetPort(previous);
}

TEST_F(ReportWindow, FormattingAndThemesSurviveASavedReport) {
  // The four lines become paragraphs 0 to 3. Each then receives a different kind of formatting, so
  // a property lost in saving can be told from the others.
  for (const char* l : {"Title", "Centred result", "A bullet", "Indented"}) Window.AppendLine(l);
  QTextEdit* edit = Window.TextEditor();
  SelectBlock(edit, 0);
  Action(Window, "BoldButton")->trigger();
  SelectBlock(edit, 1);
  Action(Window, "CenterAlign")->trigger();
  SelectBlock(edit, 2);
  Action(Window, "BulletsButton")->trigger();
  SelectBlock(edit, 3);
  Window.ApplyRulerMarker(TReportRuler::FirstIndent, 42, 4);  // first indent 30 points
  Window.AddTheme("Descriptive stat", {"Mean\t| 2.5000|"});

  // Taken before saving and used twice: first to check that the formatting reached the model, then
  // as the value the reopened report must equal.
  const TRichDocument doc = Window.Editor().Document();
  // Asserted, not just expected, because the lines below index into the paragraphs. It also shows
  // that adding a theme left the text itself alone.
  ASSERT_EQ(doc.Paragraphs.size(), 4u);
  EXPECT_TRUE(doc.Paragraphs[0].Runs.at(0).Bold);
  EXPECT_EQ(doc.Paragraphs[1].Alignment, TParaAlignment::Center);
  EXPECT_TRUE(doc.Paragraphs[2].Bullet);
  EXPECT_EQ(doc.Paragraphs[3].FirstIndent, 30);

  // From here on the file dialogs are answered from the port's list, so Save receives this path
  // without showing a dialog.
  ScopedScriptedPort port;
  port.Files = {PathOf("report.rtf")};
  Action(Window, "SaveButton")->trigger();
  EXPECT_EQ(Window.Report().FileName, PathOf("report.rtf"));
  // Saving clears the "Modified" panel.
  EXPECT_EQ(Window.StatusText(1), QString());

  TFrmAnalysisReport reopened;
  // The Open action asks for a file of its own, so the answer is set again after the save.
  port.Files = {PathOf("report.rtf")};
  Action(reopened, "OpenButton")->trigger();
  // No message means that loading reported no error; the comparisons below then check the content.
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{});
  EXPECT_EQ(reopened.Editor().Document(), doc);
  ASSERT_EQ(reopened.ThemeList()->count(), 1);
  EXPECT_EQ(reopened.ThemeList()->item(0)->text(), QStringLiteral("Descriptive stat"));
  EXPECT_EQ(reopened.Report().Themes, Window.Report().Themes);
}

TEST_F(ReportWindow, ToolBarFollowsTheCaretAndTheSelection) {
  Window.AppendLine("plain");
  Window.AppendLine("second");
  QTextEdit* edit = Window.TextEditor();
  SelectBlock(edit, 1);
  EXPECT_TRUE(Action(Window, "CopyButton")->isEnabled());
  Action(Window, "ItalicButton")->trigger();
  Action(Window, "RightAlign")->trigger();
  QTextCursor c(edit->document()->findBlockByNumber(1));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  edit->setTextCursor(c);
  EXPECT_EQ(Window.StatusText(0), QStringLiteral("Line:   2   Col:   4"));
  EXPECT_TRUE(Action(Window, "ItalicButton")->isChecked());
  EXPECT_TRUE(Action(Window, "RightAlign")->isChecked());
  EXPECT_FALSE(Action(Window, "CopyButton")->isEnabled());
  // The first paragraph was not formatted, so moving there has to release Italic and switch the
  // alignment button back to left.
  edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(0)));
  EXPECT_FALSE(Action(Window, "ItalicButton")->isChecked());
  EXPECT_TRUE(Action(Window, "LeftAlign")->isChecked());
}

TEST_F(ReportWindow, RulerMarkersShowAndSetTheIndents) {
  Window.AppendLine("text");
  QTextEdit* edit = Window.TextEditor();
  QTextCursor c = edit->textCursor();
  // The margin is set in pixels behind the window's back, and 40 pixels at 96 per inch are 40 * 72
  // / 96 = 30 points. Both markers then stand at 42, because the left indent is measured from the
  // first indent and is still zero.
  QTextBlockFormat bf = c.blockFormat();
  bf.setLeftMargin(40);  // 30 points
  c.setBlockFormat(bf);
  edit->setTextCursor(c);
  // Called directly so that the markers match the changed paragraph before their positions are
  // read.
  Window.SelectionChange();
  TReportRuler* ruler = Window.Ruler();
  QWidget* first = ruler->MarkerWidget(TReportRuler::FirstIndent);
  EXPECT_EQ(first->x(), 42);
  EXPECT_EQ(ruler->MarkerWidget(TReportRuler::LeftIndent)->x(), 42);

  // Dragging the left-indent marker 40 pixels right sets the left indent.
  QWidget* left = ruler->MarkerWidget(TReportRuler::LeftIndent);
  // The mouse events go to the ruler in its own coordinates, at a point 6 pixels inside the
  // marker. Press and release use the same offset, so the marker moves by exactly 40 pixels, from
  // 42 to 82.
  const QPoint grab(left->x() + 6, left->y() + 6);
  QTest::mousePress(ruler, Qt::LeftButton, {}, grab);
  EXPECT_TRUE(ruler->Dragging());
  QTest::mouseMove(ruler, grab + QPoint(40, 0));
  QTest::mouseRelease(ruler, Qt::LeftButton, {}, grab + QPoint(40, 0));
  EXPECT_FALSE(ruler->Dragging());
  const TRichParagraph p = Window.Editor().Document().Paragraphs.at(0);
  // The first indent must stay at 30 points while the left indent changes, although the two
  // markers started at the same place.
  EXPECT_EQ(p.FirstIndent, 30);
  EXPECT_EQ(p.LeftIndent, LeftIndentFromMarker(82, 6, 30));  // 31
}

TEST_F(ReportWindow, ThemesAreShownByClickingThemAndBringTheWindowBack) {
  QMdiArea mdi;
  TFrmAnalysisReport* report = new TFrmAnalysisReport;
  QMdiSubWindow* sub = platform::qt::AddMdiChild(mdi, report);
  mdi.show();
  report->AppendLine("report text");
  // Minimised on purpose, so that the restoring done by AddTheme can be seen.
  sub->showMinimized();
  report->AddTheme("Descriptive stat", {"stat line"});
  EXPECT_FALSE(sub->isMinimized());
  ASSERT_EQ(report->ThemeList()->count(), 1);
  EXPECT_EQ(report->ThemeList()->item(0)->flags() & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);

  QListWidget* list = report->ThemeList();
  // Item views take mouse input on their viewport, and the item's rectangle is in viewport
  // coordinates. The click replaces "report text" by the theme's line and makes theme 0 the
  // current one.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(report->Editor().Lines(), std::vector<std::string>{"stat line"});
  EXPECT_EQ(report->Report().CurrentTheme, 0);

  // Closing asks nothing and keeps the window for the rest of the run.
  sub->close();
  EXPECT_EQ(mdi.subWindowList().size(), 1);
  EXPECT_TRUE(sub->isMinimized());
}

TEST_F(ReportWindow, DroppedFileIsOpened) {
  // The file is written directly, without the window or a dialog, so the test covers the drop
  // alone.
  SaveReportFile(PathOf("dropped.txt"), TRichDocument::FromLines({"from a dropped file"}), {});
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(PathOf("dropped.txt")))});
  // The event keeps a pointer to the mime data and does not own it, so the data has to live until
  // the drop has been handled.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // Makes the protected handler callable, which allows a drop to be delivered without a real drag
  // operation.
  struct TDropProbe : TFrmAnalysisReport {
    using TFrmAnalysisReport::dropEvent;
  } probe;
  probe.dropEvent(&drop);
  EXPECT_EQ(probe.Editor().Lines(), std::vector<std::string>{"from a dropped file"});
  EXPECT_EQ(probe.Report().FileName, PathOf("dropped.txt"));
}
