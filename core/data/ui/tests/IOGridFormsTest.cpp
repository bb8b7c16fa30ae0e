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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AskExVrnForm.h"
#include "IOGrid.h"
#include "IOGridForms.h"
#include "QtPort.h"
#include "ScriptedPort.h"
#include "UFrmPeakSomeRowsForm.h"
#include "UFrmSuiviChargementTexteForm.h"
#include "askex2.h"
#include "askexForm.h"

using namespace varnel;
using namespace varnel::data;

TEST(FrmAbortImportText, TimerShowsTheCountsAndAbortStopsTheLoop) {
  auto progress = std::make_shared<TFrmAbortImportText>();
  progress->Begin(nullptr);
  QPointer<TFrmAbortImportTextForm> window = new TFrmAbortImportTextForm(progress);
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Data importation..."));
  EXPECT_EQ(window->AbortButton()->text(), QStringLiteral("Abort"));
  EXPECT_EQ(window->Timer()->interval(), 400);
  EXPECT_TRUE(window->Timer()->isActive());
  EXPECT_EQ(window->parentWidget(), nullptr);
  progress->ProgressSize = 200;
  progress->ProgressPosition = 50;
  progress->ProgressDone = 120;
  progress->ProgressTotal = 4000;
  QTest::qWait(900);  // two ticks
  EXPECT_EQ(window->Bar()->value(), 25);
  EXPECT_EQ(window->Bar()->text(), QStringLiteral("120 of 4000"));
  QTest::mouseClick(window->AbortButton(), Qt::LeftButton);
  EXPECT_TRUE(progress->AbortRequested);
  progress->End();  // closes and frees the window
  QTest::qWait(10);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_FALSE(progress->OnTick);
}

TEST(FrmAbortImportText, TheGridShowsItThroughThePortOutsideTheMdiArea) {
  RegisterIOGridForms();
  platform::qt::QtPort port;
  platform::UiPort* previous = platform::SetPort(&port);
  {
    TIOGrid grid;
    grid.BeginProgress();
    auto* window = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmAbortImportTextForm*>(w); f && f->isVisible()) return f;
      return static_cast<TFrmAbortImportTextForm*>(nullptr);
    }();
    ASSERT_NE(window, nullptr);
    QPointer<TFrmAbortImportTextForm> guard(window);
    grid.EndProgress();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
  }
  platform::SetPort(previous);
}

TEST(FrmAskEx, ClickingTheOtherBoxChoosesOtherAndOkGivesTheAnswers) {
  TFrmAskEx request;
  request.Attributes.Items = {"All Variables", "a", "b"};
  request.Attributes.Selected = {0};
  TFrmAskExForm form(request);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Text file format options"));
  EXPECT_TRUE(form.Delimiter(TFrmAskEx::TDelimiter::Tabs)->isChecked());
  EXPECT_FALSE(form.Names()->isChecked());
  EXPECT_FALSE(form.Labels()->isChecked());
  EXPECT_EQ(form.Names()->text(), QStringLiteral("variables names"));
  EXPECT_TRUE(form.Attributes()->item(0)->isSelected());
  EXPECT_EQ(form.Attributes()->selectionMode(), QAbstractItemView::MultiSelection);
  QTest::mouseClick(form.OtherEdit(), Qt::LeftButton);
  EXPECT_TRUE(form.Delimiter(TFrmAskEx::TDelimiter::Other)->isChecked());
  QTest::keyClicks(form.OtherEdit(), QStringLiteral(";x"));
  EXPECT_EQ(form.OtherEdit()->text(), QStringLiteral(";"));  // one character
  form.Names()->setChecked(true);
  form.Attributes()->item(0)->setSelected(false);
  form.Attributes()->item(2)->setSelected(true);
  form.accept();
  EXPECT_EQ(request.Separator(), ';');
  EXPECT_TRUE(request.VariablesNames);
  EXPECT_FALSE(request.ExamplesLabels);
  EXPECT_EQ(request.Attributes.Chosen(), "01");
  EXPECT_EQ(request.Attributes.ChosenCount(), 1);
  // The answers stay: the next showing starts from them.
  TFrmAskExForm again(request);
  EXPECT_TRUE(again.Delimiter(TFrmAskEx::TDelimiter::Other)->isChecked());
  EXPECT_TRUE(again.Names()->isChecked());
}

TEST(FrmAskEx2, TheLabelBoxIsHiddenForTheOlderFormat) {
  TFrmAskEx2 request;
  request.Attributes.Items = {"All Variables", "a"};
  request.Attributes.Selected = {0};
  request.LabelBoxVisible = false;
  TFrmAskEx2Form hidden(request);
  hidden.show();
  EXPECT_FALSE(hidden.LabelBox()->isVisible());
  request.LabelBoxVisible = true;
  TFrmAskEx2Form shown(request);
  shown.show();
  EXPECT_TRUE(shown.LabelBox()->isVisible());
  EXPECT_EQ(shown.LabelBox()->text(), QStringLiteral("Label is the first column"));
  shown.LabelBox()->setChecked(true);
  shown.accept();
  EXPECT_TRUE(request.LabelIsFirstColumn());
  EXPECT_EQ(request.Attributes.Chosen(), "1");
}

TEST(FrmPickRows, OkOnlyWithANewNameAndTheRightClickSetsTheMask) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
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
  QTest::keyClicks(form.NewName(), QStringLiteral("s"));
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.NewName()->clear();
  EXPECT_FALSE(form.OkButton()->isEnabled());

  port.Texts.push_back(std::string("*.*"));
  form.AskMask();
  EXPECT_EQ(form.Files()->count(), 3);
  EXPECT_EQ(request.Mask, "*.*");

  form.Files()->setCurrentRow(1);
  form.NewName()->setText(QStringLiteral("sample.txt"));
  form.Ratio()->setText(QStringLiteral("0.5"));
  form.MaxExamples()->setValue(20);
  form.FirstRowNames()->setChecked(true);
  form.accept();
  EXPECT_EQ(request.SourceFile, "b.csv");
  EXPECT_EQ(request.NewFileName, "sample.txt");
  EXPECT_EQ(request.Ratio, "0.5");
  EXPECT_EQ(request.MaxExamples, 20);
  EXPECT_TRUE(request.FirstRowNames);
  EXPECT_EQ(QDir(QString::fromStdString(request.Folder)), QDir(dir.path()));
}

TEST(FrmPrmPickSample, ExamplesBoxStartsAtTenThousand) {
  platform::ScopedScriptedPort port;
  TFrmPrmPickSample request;
  TFrmPrmPickSampleForm form(request);
  EXPECT_EQ(form.Examples()->text(), QStringLiteral("10000"));
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.NewName()->setText(QStringLiteral("n.txt"));
  form.Examples()->setText(QStringLiteral("25"));
  form.accept();
  EXPECT_EQ(request.ExampleCount(), 25);
}

TEST(FrmAskExVrn, GivesTheTitleAndTheChosenClass) {
  TFrmAskExVrn request;
  request.ClassChoices = {"vote", "party"};
  request.ClassIndex = 0;
  TFrmAskExVrnForm form(request);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Varnel file format options"));
  EXPECT_EQ(form.Title()->text(), QString());
  EXPECT_EQ(form.Title()->maxLength(), 255);
  EXPECT_FALSE(form.ClassBox()->isEditable());
  EXPECT_EQ(form.ClassBox()->currentText(), QStringLiteral("vote"));
  form.Title()->setText(QStringLiteral("Elections"));
  form.ClassBox()->setCurrentIndex(1);
  form.accept();
  EXPECT_EQ(request.Title, "Elections");
  EXPECT_EQ(request.ChosenClass(), "party");
}
