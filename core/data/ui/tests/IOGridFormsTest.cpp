// The windows and dialogs of the grid's file level on the offscreen platform:
// the progress window's timer and Abort, the export dialogs' rules, the
// sampling dialogs' OK rule and file mask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/data/grid/IOGrid.h"
#include "core/data/ui/IOGridForms.h"
#include "core/data/ui/UAttributeTreeView.h"
#include "core/data/ui/UFrmPeakSomeRowsForm.h"
#include "core/data/ui/UFrmSuiviChargementTexteForm.h"
#include "platform/qt/QtPort.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

TEST(FrmAbortImportText, TimerShowsTheCountsAndAbortStopsTheLoop) {
  auto progress = std::make_shared<TFrmAbortImportText>();
  // The progress object is started before the window is built on it. Both the test and the window
  // work on this one object, the test by writing counts and the window by reading them.
  progress->Begin(nullptr);
  // The guarded pointer turns null when the window is deleted, which is how its end is detected
  // further down.
  QPointer<TFrmAbortImportTextForm> window = new TFrmAbortImportTextForm(progress);
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Data importation..."));
  EXPECT_EQ(window->AbortButton()->text(), QStringLiteral("Abort"));
  EXPECT_EQ(window->Timer()->interval(), 400);
  EXPECT_TRUE(window->Timer()->isActive());
  EXPECT_EQ(window->parentWidget(), nullptr);
  // The bar and its text come from separate pairs: 50 of 200 gives the value 25, while "120 of
  // 4000" is built from the done and total counts.
  progress->ProgressSize = 200;
  progress->ProgressPosition = 50;
  progress->ProgressDone = 120;
  progress->ProgressTotal = 4000;
  // At an interval of 400 milliseconds the ticks fall near 400 and 800, so 900 leaves room for
  // both.
  QTest::qWait(900);  // two ticks
  EXPECT_EQ(window->Bar()->value(), 25);
  EXPECT_EQ(window->Bar()->text(), QStringLiteral("120 of 4000"));
  QTest::mouseClick(window->AbortButton(), Qt::LeftButton);
  EXPECT_TRUE(progress->AbortRequested);
  progress->End();  // closes and frees the window
  QTest::qWait(10);
  // Deferred deletions are not carried out by ordinary waiting inside a test, so they are sent
  // explicitly before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  // The tick callback has to be cleared as well, or the progress object would keep a call into a
  // deleted window.
  EXPECT_FALSE(progress->OnTick);
}

TEST(FrmAbortImportText, TheGridShowsItThroughThePortOutsideTheMdiArea) {
  // The grid reaches the form through the port, so the forms have to be registered before progress
  // begins.
  RegisterIOGridForms();
  platform::qt::QtPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  {
    TIOGrid grid;
    grid.BeginProgress();
    // Searches the application's top-level widgets for a visible progress window. Being found
    // there shows that it was not placed inside an MDI area; null means that none was shown.
    auto* window = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmAbortImportTextForm*>(w); f && f->isVisible()) return f;
      return static_cast<TFrmAbortImportTextForm*>(nullptr);
    }();
    ASSERT_NE(window, nullptr);
    // Set while the window is alive, so that after EndProgress the test can tell deletion from
    // mere hiding.
    QPointer<TFrmAbortImportTextForm> guard(window);
    grid.EndProgress();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
  }
  platform::SetPort(previous);
}

TEST(FrmPickRows, OkOnlyWithANewNameAndTheRightClickSetsTheMask) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Two names match the starting mask "*.txt" and one does not. The subfolder belongs in the
  // folder list and must not be counted among the files.
  for (const char* name : {"a.txt", "b.csv", "c.txt"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  platform::ScopedScriptedPort port;
  TFrmPickRows request;
  request.Folder = dir.path().toStdString();
  TFrmPickRowsForm form(request);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Sampling parameters"));
  EXPECT_EQ(form.Ratio()->text(), QStringLiteral("0.1"));
  EXPECT_EQ(form.MaxExamples()->value(), 10000);
  EXPECT_EQ(form.MaxExamples()->minimum(), 1);
  EXPECT_EQ(form.MaxExamples()->maximum(), 32767);
  ASSERT_EQ(form.Files()->count(), 2);  // "*.txt"
  EXPECT_TRUE(!form.Folders()->findItems(QStringLiteral("sub"), Qt::MatchExactly).isEmpty());
  EXPECT_FALSE(form.OkButton()->isEnabled());
  // A single character in the name is enough for OK, and clearing it disables the button again.
  QTest::keyClicks(form.NewName(), QStringLiteral("s"));
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.NewName()->clear();
  EXPECT_FALSE(form.OkButton()->isEnabled());

  // Queued before AskMask, which takes it as the user's answer. The list then grows from two files
  // to three, and the mask is stored in the request at once, without waiting for OK.
  port.Texts.push_back(std::string("*.*"));
  form.AskMask();
  EXPECT_EQ(form.Files()->count(), 3);
  EXPECT_EQ(request.Mask, "*.*");

  // With the new mask the list reads a.txt, b.csv, c.txt, so row 1 is b.csv.
  form.Files()->setCurrentRow(1);
  form.NewName()->setText(QStringLiteral("sample.txt"));
  form.Ratio()->setText(QStringLiteral("0.5"));
  form.MaxExamples()->setValue(20);
  form.FirstRowNames()->setChecked(true);
  form.accept();
  EXPECT_EQ(request.SourceFile, "b.csv");
  EXPECT_EQ(request.NewFileName, "sample.txt");
  // The ratio is handed over as the typed text, whereas the number of examples comes from a spin
  // box and is an integer.
  EXPECT_EQ(request.Ratio, "0.5");
  EXPECT_EQ(request.MaxExamples, 20);
  EXPECT_TRUE(request.FirstRowNames);
  // Compared as directories and not as strings, so a difference in spelling such as a trailing
  // separator does not matter.
  EXPECT_EQ(QDir(QString::fromStdString(request.Folder)), QDir(dir.path()));
}

TEST(FrmPrmPickSample, ExamplesBoxStartsAtTenThousand) {
  platform::ScopedScriptedPort port;
  TFrmPrmPickSample request;
  TFrmPrmPickSampleForm form(request);
  EXPECT_EQ(form.Examples()->text(), QStringLiteral("10000"));
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.NewName()->setText(QStringLiteral("n.txt"));
  // This box holds text, unlike the spin box of the other sampling dialog; the request converts
  // "25" to a number in ExampleCount.
  form.Examples()->setText(QStringLiteral("25"));
  form.accept();
  EXPECT_EQ(request.ExampleCount(), 25);
}

TEST(GridPopupMenu, FileMenuRunsTheGridsCommands) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  TIOGrid grid;
  // Enlarges the grid to three attributes and four examples first, so that the reset to one by one
  // made by "&New" can be noticed.
  grid.PutCell(3, 4, "1");
  QWidget host;
  QMenu* popup = NewGridPopupMenu(grid, &host);
  ASSERT_EQ(popup->actions().size(), 1);
  QMenu* file = popup->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(popup->actions()[0]->text(), QStringLiteral("&File"));
  QStringList captions;
  for (QAction* a : file->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions, (QStringList{"&New", "&Open...", "&Save", "S&ave As...", "-", "&Import...", "&Export..."}));
  // The index counts the separator at position 4, so 5 is "&Import...".
  EXPECT_EQ(file->actions()[5]->data().toInt(), 106);
  file->actions()[0]->trigger();  // "&New"
  EXPECT_EQ(grid.GetVariableCount(), 1);
  EXPECT_EQ(grid.GetExampleCount(), 1);
  // No file name was queued, so the request counts as cancelled, but the port still records it and
  // its filter can be checked.
  file->actions()[1]->trigger();  // "&Open..." cancelled by the scripted port
  ASSERT_EQ(port.FileRequests.size(), 1u);
  EXPECT_EQ(port.FileRequests[0].Filter, SOpenFilter);
}

TEST(AttributeTreeView, ShowsTheClassAndPredictiveAttributesExpanded) {
  InitDataModule();
  TIOGrid grid;
  grid.SetVariableCount(2);
  TAttributeTree tree;
  TAttributeTreeView view(tree);
  grid.AttributeTree = &tree;
  TListeVariable& d = grid.GetDataset();
  // Kind 1 makes the second attribute discrete. It serves as the class, and the first one is the
  // predictive attribute.
  d.GetVariable(1)->Kind = 1;
  grid.PredictiveAttributes.Add(d.GetVariable(0));
  grid.ShowAttributeTree(d.GetVariable(1), grid.PredictiveAttributes);
  ASSERT_EQ(view.topLevelItemCount(), 2);
  EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("Class attribute"));
  EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Predictive attributes"));
  ASSERT_EQ(view.topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(view.topLevelItem(0)->child(0)->text(0), QStringLiteral("Var_2"));
  // The item carries the attribute's number counted from one: Var_2 is index 1 in the dataset but
  // 2 here.
  EXPECT_EQ(view.topLevelItem(0)->child(0)->data(0, Qt::UserRole).toInt(), 2);
  EXPECT_EQ(view.topLevelItem(1)->child(0)->data(0, Qt::UserRole).toInt(), 1);
  EXPECT_TRUE(view.topLevelItem(0)->isExpanded());
  EXPECT_TRUE(view.topLevelItem(1)->isExpanded());
  // Clearing the tree object empties the view too, the two root captions included.
  tree.Clear();
  EXPECT_EQ(view.topLevelItemCount(), 0);
}
