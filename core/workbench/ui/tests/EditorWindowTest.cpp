// The learning-set editor window: the data file of the command line.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTemporaryDir>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/ui/UCleanForms.h"
#include "core/data/ui/UGridView.h"
#include "core/workbench/tests/EditorMenuCaptions.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::workbench;

TEST(EditorWindow, LoadsTheDataFileGivenAfterTheProgramsName) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TCellsGrid source;
  // The column comes first and row 0 is the caption row, so a value in row 3 makes three examples.
  // Column 0 holds the examples' labels, so column 2 is the second attribute.
  source.PutCell(2, 3, "4.5");
  source.PutCell(0, 1, "first");

  // The three names show that the match ignores case and that .fvm may stand anywhere in the path,
  // not just at its end.
  for (const char* name : {"a.fvm", "b.FVM", "c.fvm.zvm"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    source.SaveToFile(path.toStdString());
    // Only the argument right after the program's name is read; the third one has no effect.
    TFrmLSEditor editor({QStringLiteral("Varnel_Research"), path, QStringLiteral("ignored")});
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Learning set editor"));
    EXPECT_EQ(editor.Grid().GetFileName(), path.toStdString()) << name;
    EXPECT_EQ(editor.Grid().GetExampleCount(), 3) << name;
    EXPECT_EQ(editor.Grid().GetCell(0, 1), "first") << name;
    // The view's model leaves out the caption row and the label column: grid cell (2, 3) is its
    // row 2, column 1. It shows 4.5 with two decimals.
    EXPECT_EQ(editor.GridView().GridModel()->index(2, 1).data().toString(), QStringLiteral("4.50")) << name;
    EXPECT_EQ(editor.StatusBar().PanelText(2), QStringLiteral("Attributes : 2")) << name;
  }
  EXPECT_TRUE(port.MessageTexts().empty());

  // No argument: the new dataset; a missing file: the new dataset and a message.
  TFrmLSEditor plain({QStringLiteral("Varnel_Research")});
  EXPECT_EQ(plain.Grid().GetFileName(), "NEW.FVM");
  TFrmLSEditor missing({QStringLiteral("Varnel_Research"), dir.filePath(QStringLiteral("none.fvm"))});
  EXPECT_EQ(missing.Grid().GetFileName(), "NEW.FVM");
  // The editor started without an argument added nothing here; the one message comes from the
  // missing file.
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"File not found"});
  EXPECT_EQ(plain.StatusBar().PanelText(1), QStringLiteral("NEW.FVM"));
  // A path without ".FVM" in it is not a dataset to open (a block-compressed
  // file among them).
  const QString compressed = dir.filePath(QStringLiteral("d.FVZ"));
  // The file really is written, so its absence cannot be why the editor ignores it.
  source.SaveToFile(compressed.toStdString());
  TFrmLSEditor ignored({QStringLiteral("Varnel_Research"), compressed});
  EXPECT_EQ(ignored.Grid().GetFileName(), "NEW.FVM");
  // The count is still the 1 left by the missing file: a path that is not a dataset is passed over
  // without a message.
  EXPECT_EQ(port.MessageTexts().size(), 1u);
  // The grid drives the window's progress bar while it reads.
  ignored.Grid().BeginProgress();
  // isHidden is asked because this window is never shown, and isVisible would be false for its
  // children in either state.
  EXPECT_FALSE(ignored.ProgressBar().isHidden());
  ignored.Grid().EndProgress();
  EXPECT_TRUE(ignored.ProgressBar().isHidden());
}

TEST(EditorWindow, TheAssociationProgramsEditorTakesTheClipboardAtOnce) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  // Tabs separate the columns and the first line gives the names, which leaves one example. Its
  // 1,5 has a decimal comma.
  port.SetClipboardText("x\ty\r\n1,5\t2\r\n");
  // With this argument and the immediate hand-over the grid is filled inside the constructor, so
  // the checks can follow without running an event loop.
  TFrmLSEditor editor({QStringLiteral("Palvorn"), QStringLiteral("spreadsheet_speaking")}, nullptr,
                      TClipboardHandOver::Immediate);
  EXPECT_EQ(editor.Grid().GetVariableCount(), 2);
  EXPECT_EQ(editor.Grid().GetExampleCount(), 1);
  // The decimal comma has become a point on the way in.
  EXPECT_EQ(editor.Grid().GetCell(1, 1), "1.5");
  EXPECT_EQ(editor.Grid().GetFileName(), "NEW.FVM");
  EXPECT_EQ(port.Clipboard, "x\ty\r\n1,5\t2\r\n");  // left as it was
  EXPECT_TRUE(port.Messages.empty());
}

namespace {

// The window's menu bar, captions in menu order, sub-menus indented, hidden
// items marked.
void FlattenMenu(const QList<QAction*>& actions, const QString& indent, QStringList& out) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    out << indent + a->text() + (a->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    // The sub-menu of a hidden item is walked too, and its entries are marked by their own
    // visibility, not by their parent's.
    if (a->menu()) FlattenMenu(a->menu()->actions(), indent + QStringLiteral("  "), out);
  }
}

}  // namespace

TEST(EditorWindow, TheMenuBarCarriesEveryCaptionWithItsHiddenItemsHidden) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  TFrmLSEditor editor({QStringLiteral("Varnel_Research")});
  QStringList lines;
  FlattenMenu(editor.MenuBar().actions(), QString(), lines);
  QStringList expected;
  for (const std::string& caption : test::EditorMenuCaptions()) expected << QString::fromStdString(caption);
  // The lists are compared whole, so a changed order, nesting level or hidden mark fails just as a
  // changed caption does.
  EXPECT_EQ(lines, expected);

  // The status bar's panels and the hidden progress bar.
  EXPECT_EQ(editor.StatusBar().PanelText(0), QStringLiteral("Editing"));
  // isVisibleTo asks whether the bar would appear if the editor were shown, which it is not in
  // this test.
  EXPECT_FALSE(editor.ProgressBar().isVisibleTo(&editor));
  EXPECT_EQ(editor.ProgressBar().maximum(), 100);
}

TEST(EditorWindow, MenusFollowTheGridAndTheirActionsRunItsOperations) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  TFrmLSEditor editor({QStringLiteral("Varnel_Research")});
  editor.show();  // every example active
  TApprentissageGrid& grid = editor.Grid();
  // A new dataset starts with a single example, and showing the window made it active.
  EXPECT_EQ(grid.GetLearningExamples().Size(), 1);

  // "Subsample &management": no idle example, no saving of them.
  editor.ItemAction(TEditorItem::SubsampleManagement)->menu()->aboutToShow();
  EXPECT_TRUE(editor.ItemAction(TEditorItem::SaveActiveExamples)->isEnabled());
  EXPECT_FALSE(editor.ItemAction(TEditorItem::SaveInactiveExamples)->isEnabled());

  // An analysis: "&Data" goes as it opens, "&File" and "&Statistics" stay.
  grid.SetEditing(false);
  // SetEditing does not update the menu by itself here; the states are brought up to date when the
  // menu is about to show.
  editor.ItemAction(TEditorItem::DataMenu)->menu()->aboutToShow();
  EXPECT_FALSE(editor.ItemAction(TEditorItem::DataMenu)->isEnabled());
  EXPECT_FALSE(editor.ItemAction(TEditorItem::AddExamples)->isEnabled());
  EXPECT_TRUE(editor.ItemAction(TEditorItem::FileMenu)->isEnabled());
  EXPECT_TRUE(editor.ItemAction(TEditorItem::StatisticsMenu)->isEnabled());
  grid.SetEditing(true);
  // A disabled menu cannot be opened, so its own aboutToShow could not bring it back: the call has
  // to come from outside. It goes by name through the meta-object, so a misspelt name would fail
  // only at run time.
  QMetaObject::invokeMethod(&editor, "EnableDataMenu");  // as the main window does
  EXPECT_TRUE(editor.ItemAction(TEditorItem::DataMenu)->isEnabled());
  EXPECT_TRUE(editor.ItemAction(TEditorItem::AddExamples)->isEnabled());

  // Actions run the grid's operations.
  port.DialogClasses.clear();
  editor.ItemAction(TEditorItem::AddVariables)->trigger();
  editor.ItemAction(TEditorItem::Univariate)->trigger();
  // The scripted port records the class of each dialog requested, in order, so the list shows
  // which operation each action reached.
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TFrmAddVars", "TFrmDescriptiveStatistic"}));
  // The name is changed first; otherwise NEW.FVM in the status bar would prove nothing about the
  // action.
  grid.SetFileName("x.fvm");
  editor.ItemAction(TEditorItem::NewFile)->trigger();
  EXPECT_EQ(editor.StatusBar().PanelText(1), QStringLiteral("NEW.FVM"));

  // The grid's pop-up menu: the file menu first, the statistics items shown,
  // the recoding items hidden.
  QMenu* popup = editor.GridView().PopupMenu();
  ASSERT_NE(popup->actions().value(0)->menu(), nullptr);
  EXPECT_EQ(popup->actions().value(0)->text(), QStringLiteral("&File"));
  QStringList popupLines;
  FlattenMenu(popup->actions(), QString(), popupLines);
  EXPECT_TRUE(popupLines.contains(QStringLiteral("Statistiques")));
  // The two leading spaces come from FlattenMenu and show that the item sits inside a sub-menu.
  EXPECT_TRUE(popupLines.contains(QStringLiteral("  S&tatistiques simples...")));
  EXPECT_TRUE(popupLines.contains(QStringLiteral("Reco&dage (hidden)")));
  EXPECT_TRUE(popupLines.contains(QStringLiteral("  Variables qua&ntitatives... (hidden)")));
  port.DialogClasses.clear();
  popup->findChild<QAction*>(QStringLiteral("PopupTransformContinuous"))->trigger();  // hidden, but wired
  EXPECT_EQ(port.DialogClasses, std::vector<std::string>{"TFrmQuanti"});
}

TEST(EditorWindow, TheArffWindowsProcessEveryListedFile) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const char* text) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  // The two files differ on purpose: this one has a comment line and a nominal attribute, the next
  // a blank line, a numeric attribute and a missing value.
  write("b.arff", "% c\n@relation b\n@attribute v {x,y}\n@data\nx\ny\n");
  write("a.arff", "@relation a\n\n@attribute n numeric\n@data\n1\n?\n");
  // A file with another extension, which the list must leave out: the count below stays at 2.
  write("other.txt", "");

  data::TfrmCleanARFF cleaner;
  EXPECT_EQ(cleaner.windowTitle(), QStringLiteral("frmCleanARFF"));
  EXPECT_EQ(cleaner.Button().text(), QStringLiteral("Button1"));
  cleaner.SetFolder(dir.path());
  ASSERT_EQ(cleaner.FileList().count(), 2);
  cleaner.Button().click();
  EXPECT_TRUE(QFile::exists(dir.filePath("a.arb")));
  EXPECT_TRUE(QFile::exists(dir.filePath("b.arb")));
  EXPECT_TRUE(cleaner.Memo().toPlainText().isEmpty());

  data::TfrmCleanARB converter;
  EXPECT_EQ(converter.windowTitle(), QStringLiteral("frmCleanARB"));
  EXPECT_EQ(converter.Button().text(), QStringLiteral("Scan and export"));
  // The converter lists the .arb files that the first window has just written to this folder, so
  // the cleaning has to come first.
  converter.SetFolder(dir.path());
  ASSERT_EQ(converter.FileList().count(), 2);
  converter.Button().click();
  // Each .arb file gives two outputs beside it, a dataset and a text file.
  for (const char* name : {"a.FVM", "a.TXT", "b.FVM", "b.TXT"}) EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name;
  // Both sources have two data lines, so either one accounts for this count; the missing value in
  // a.arff does not drop its example.
  EXPECT_TRUE(converter.Memo().toPlainText().contains(QStringLiteral("Individus : 2")));
  // The work grid holds the last file converted.
  EXPECT_EQ(converter.apGrid().GetDataset().GetVariable(0)->Name, "v");
  EXPECT_TRUE(port.Messages.empty());
}
