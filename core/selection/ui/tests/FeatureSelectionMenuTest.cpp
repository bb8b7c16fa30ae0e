// The "&Feature selection" menu in the started workbench: its commands,
// installed as the program installs them, open their dialogs and their
// windows among the main window's children, and the windows write their
// choice into the learning-set editor's grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/methods/UAllMethods.h"
#include "core/selection/USelectionCommands.h"
#include "core/selection/ui/USelectionWindows.h"
#include "core/workbench/ui/ALed.h"
#include "core/workbench/ui/UFrmEditor.h"
#include "core/workbench/ui/UFrmMain.h"
#include "core/workbench/ui/UWorkbenchStartup.h"

using namespace varnel;
using namespace varnel::selection;
using namespace varnel::workbench;

namespace {

template <class W>
W* Child(QMdiArea& mdi) {
  for (QMdiSubWindow* sub : mdi.subWindowList())
    if (auto* w = qobject_cast<W*>(sub->widget())) return w;
  return nullptr;
}

std::vector<std::string> Names(const TObjectList& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.GetAs<TDataVar>(i)->Name);
  return names;
}

}  // namespace

TEST(FeatureSelectionMenu, TheCommandsOpenTheirDialogsAndWindowsInTheWorkbench) {
  RegisterAllMethods();
  TWorkbenchStartup startup(*qApp, {QStringLiteral("Varnel_Research"),
                                    QStringLiteral(VARNEL_TEST_DATA "/native/sample.FVM")});
  RegisterSelectionCommands();
  RegisterSelectionForms();
  TFrmMain& main = startup.Main();
  auto* editor = qobject_cast<TFrmLSEditor*>(startup.Form("TFrmLSEditor"));
  ASSERT_NE(editor, nullptr);
  TApprentissageGrid& grid = editor->Grid();
  grid.SetClassAttribute(grid.GetDataset().FindVariable("Size"));
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Colour"));
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Temp"));
  main.show();
  QApplication::processEvents();

  // Every dialog and box is answered with OK, as a user who takes the defaults.
  QStringList shown;
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown << dialog->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown << box->text();
      dialog->accept();
    }
  });
  answer.start();
  QMdiArea& mdi = *main.MdiArea();

  // ReliefF: its window lists the weights once the run is over.
  main.Action(TMainItem::ReliefF)->trigger();
  auto* relief = Child<TFrmCalcRelief>(mdi);
  ASSERT_NE(relief, nullptr);
  EXPECT_EQ(relief->parentWidget()->windowTitle(), QStringLiteral("ReliefF running..."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return relief->BtnMajLstVar->isEnabled(); }, 5000));
  EXPECT_EQ(relief->LstChkVar->count(), 2);
  for (int i = 0; i < 2; ++i) relief->LstChkVar->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
  relief->BtnMajLstVar->click();
  EXPECT_EQ(Names(grid.PredictiveAttributes), (std::vector<std::string>{
                                                  relief->LstChkVar->item(0)->text().toStdString()}));

  // PODBUT: its report and its choice.
  main.Action(TMainItem::PodbutMethod)->trigger();
  auto* podbut = Child<TFrmPDBut>(mdi);
  ASSERT_NE(podbut, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return podbut->BtnListe->isEnabled(); }, 5000));
  EXPECT_GE(podbut->LstOkVar->count(), 1);

  // MIFS refuses the continuous attribute and says which.
  grid.PredictiveAttributes.DeleteAll();
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Temp"));
  main.Action(TMainItem::Mifs)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(shown.contains(QStringLiteral("Discrete attributes only !!!\n\"Temp\" is continuous"))) << shown.join('|').toStdString();

  // The wrapper: its dialog, the estimator's, and its window opened maximised.
  grid.PredictiveAttributes.DeleteAll();
  grid.PredictiveAttributes.Add(grid.GetDataset().FindVariable("Colour"));
  main.Action(TMainItem::Wrapper)->trigger();
  auto* wrapper = Child<TFrmShowWrapperProgress>(mdi);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(shown.contains(QStringLiteral("Wrapper parameters")));
  EXPECT_TRUE(shown.contains(QStringLiteral("Multiple Cross-validation parameters")));
  EXPECT_TRUE(wrapper->parentWidget()->isMaximized());
  EXPECT_TRUE(wrapper->Panel->LedStop->Value());  // the search has ended
  answer.stop();
  EXPECT_TRUE(main.close());
}
