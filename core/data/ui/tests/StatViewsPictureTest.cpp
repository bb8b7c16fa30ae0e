// Every statistics view opened on the iris data through the grid's commands,
// shown in its window at its opening size with nothing hidden, and saved as a
// picture (kept in the temporary folder, varnel-stat-views/, for a look).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <filesystem>

#include "core/data/dialogs/UStatDialogs.h"
#include "core/data/grid/statgrid.h"
#include "core/data/stats/UStatResults.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/ui/REMain.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UStatWindows.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtTestSupport.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::data;

namespace {

using TViewPort = platform::qt::ScriptedWindowsPort;

// Queues the answer to one later dialog, so it must be called before the command that opens it.
// The filler is copied into the queued function because it runs after Answer has returned. A
// dialog of another type makes the reference cast throw std::bad_cast, and returning true stands
// for OK.
template <class D, class F>
void Answer(platform::ScriptedPort& port, F fill) {
  port.Dialogs.push_back([fill](platform::DialogRequest& r) {
    fill(dynamic_cast<D&>(r));
    return true;
  });
}

// Compares just the eight signature bytes that open a PNG. A file that is absent or shorter gives
// false, and the image data itself is not decoded.
bool IsPng(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

}  // namespace

TEST(StatViewsPicture, EveryStatisticsViewOfIrisOpensAndSavesAPicture) {
  InitDataModule();
  const test::TIrisData iris = test::ReadIris(std::string(VARNEL_TEST_DATA) + "/intervals/iris.arff");
  ASSERT_EQ(iris.Classes.size(), 150u);
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Labels = dataset->LabelClass->Create(150);
  dataset->ExampleCount = 150;
  const char* names[4] = {"sepallength", "sepalwidth", "petallength", "petalwidth"};
  for (int k = 0; k < 4; ++k) dataset->AddVariable(test::ContinuousColumn(names[k], iris.Values[size_t(k)]));
  dataset->AddVariable(test::DiscreteColumn(
      "class", {{1, "Iris-setosa"}, {2, "Iris-versicolor"}, {3, "Iris-virginica"}}, iris.Classes));
  std::vector<float> size;
  // Petal length is cut at 2 and 5, each bound belonging to the class above it: 1.4 gives 1
  // (short), 4.5 gives 2 (medium) and 5.0 gives 3 (long).
  for (float petal : iris.Values[2]) size.push_back(petal < 2 ? 1 : petal < 5 ? 2 : 3);
  dataset->AddVariable(test::DiscreteColumn("petalsize", {{1, "short"}, {2, "medium"}, {3, "long"}}, size));
  TStatGrid grid;
  // The grid takes ownership, so the local pointer is empty from here on and the data is reached
  // through the grid.
  grid.ReplaceDataset(std::move(dataset));
  grid.SetFileName("iris.fvm");

  TFrmAnalysisReport report;
  QMdiArea mdi;
  // The editor's MDI area maximised on a 1600 x 1000 screen.
  mdi.resize(1380, 860);
  mdi.show();
  TViewPort port;
  // The main window and the statistics windows are registered before the first command, so that
  // the views open as subwindows of this area.
  port.Qt.SetMainWindow(&mdi, &mdi, nullptr);
  RegisterStatWindows();

  Answer<TFrmDescriptiveStatistic>(port, [](TFrmDescriptiveStatistic& d) {
    d.LstBoxCont.SelectAll();
    d.Median = true;
  });
  grid.UnivariateStatistics();
  Answer<TFrmDescriptiveStatistic>(port, [](TFrmDescriptiveStatistic& d) {
    d.ActivePage = TFrmDescriptiveStatistic::DiscretePage;
    d.LstBoxCat.SelectAll();
  });
  grid.UnivariateStatistics();
  Answer<TFrmSelectVarChi2>(port, [](TFrmSelectVarChi2& d) {
    // Selects class in one list and petalsize in the other, which makes a single table, "class vs
    // petalsize".
    d.LstBox1.Selected = {true, false};
    d.LstBox2.Selected = {false, true};
  });
  grid.ContingencyTables();
  Answer<TFrmStatCond>(port, [](TFrmStatCond& d) {
    d.LstBoxCont.SelectAll();
    d.CmbCategorical = 0;
  });
  grid.ConditionalStatistics();
  Answer<TFrmSelectScatter>(port, [](TFrmSelectScatter& d) {
    d.DropX("petallength");
    d.DropY("petalwidth");
  });
  grid.Scatterplot(nullptr, false);
  Answer<TFrmSelectScatter>(port, [](TFrmSelectScatter& d) {
    d.DropX("sepallength");
    d.DropY("petallength");
    // The first categorical attribute, class, splits the points, so this plot has three series of
    // markers.
    d.CmbMarkers = 0;
  });
  grid.Scatterplot(nullptr, true);

  // Returns the first subwindow whose content has the given object name, or null. That suits views
  // opened once; the two scatter plots need another way to be told apart.
  auto window = [&](const char* objectName) -> QWidget* {
    for (QMdiSubWindow* sub : mdi.subWindowList())
      if (sub->widget()->objectName() == QLatin1String(objectName)) return sub->widget();
    return nullptr;
  };
  auto* cond = qobject_cast<TFrmCondStatDes*>(window("FrmCondStatDes"));
  ASSERT_NE(cond, nullptr);
  // The tabs follow the continuous attributes, so index 2 is the third one, petallength. The
  // histogram opened next is a window of its own and belongs to this tab.
  cond->Tabs->setCurrentIndex(2);  // class vs petallength
  cond->ShowHistogram();
  // The windows follow their content: the queued fits run, and those they ask for.
  for (int i = 0; i < 5; ++i) {
    // A fit that runs can post another one, so a single pass could leave windows at a passing
    // size. Five rounds let the chain settle and still end.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
  // Six commands opened one window each, and the histogram is the seventh.
  ASSERT_EQ(mdi.subWindowList().size(), 7);

  // The windows show what the commands computed.
  auto* continuous = qobject_cast<TFrmresultStatDes*>(window("FrmresultStatDes"));
  ASSERT_NE(continuous, nullptr);
  // GetCell takes the column first. Row 0 holds the headings, so row 3 is the third attribute. The
  // median in column 11 is there because the dialog's answer asked for it.
  EXPECT_EQ(continuous->Table->Grid().GetCell(0, 3), "petallength");
  EXPECT_EQ(continuous->Table->Grid().GetCell(1, 3), "150");
  EXPECT_EQ(continuous->Table->Grid().GetCell(4, 3), "3.7587");  // mean petal length
  EXPECT_EQ(continuous->Table->Grid().GetCell(11, 3), "4.3500");  // its median
  // The report window is not passed in: the view finds the one built at the start of the test,
  // which therefore has to be alive here.
  continuous->AddToReport();
  ASSERT_EQ(report.ThemeList()->count(), 1);
  EXPECT_EQ(report.ThemeList()->item(0)->text(), QStringLiteral("Descriptive stat"));

  auto* chi2 = qobject_cast<TFrmResultVarChi2*>(window("FrmResultVarChi2"));
  ASSERT_NE(chi2, nullptr);
  EXPECT_EQ(chi2->Tabs->tabText(0), QStringLiteral("class vs petalsize"));
  EXPECT_TRUE(chi2->Status->text().startsWith(QStringLiteral(" Chi-2 statistic = ")));
  EXPECT_TRUE(chi2->Status->text().endsWith(QStringLiteral("with significance 0.0000")));
  // Three categories on each side put the totals in row 4 and column 4, so their crossing is the
  // grand total, 50 + 50 + 50 = 150.
  EXPECT_EQ(chi2->Counts->Grid().GetCell(4, 4), "150");
  EXPECT_EQ(cond->Table->Grid().GetCell(0, 1), "Iris-setosa");
  EXPECT_EQ(cond->Table->Grid().GetCell(1, 1), "50");

  // Windows are listed in the order they were created, so index 5 is the sixth, the scatter plot
  // with markers.
  auto* scatter = qobject_cast<TFrmScatterPlot*>(mdi.subWindowList().at(5)->widget());
  ASSERT_NE(scatter, nullptr);
  ASSERT_EQ(scatter->Series.size(), 3u);
  EXPECT_EQ(scatter->Series[0]->count(), 50);
  EXPECT_EQ(scatter->Series[0]->markerSize(), 3);
  // The size is read from the queued text and applied to the whole plot, which is why the last
  // series is checked although the earlier check was on the first.
  port.Texts.push_back("6");
  scatter->AskMarkerSize();
  EXPECT_EQ(scatter->Series[2]->markerSize(), 6);
  port.Texts.push_back("six");
  scatter->AskMarkerSize();
  EXPECT_EQ(scatter->Series[2]->markerSize(), 6);  // not an integer: nothing changes
  scatter->CopyToClipboard();
  EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
  // Only the start of the text is compared, because the coordinates after it depend on how the
  // chart was laid out.
  scatter->ShowPosition(QPointF(400, 300));
  EXPECT_TRUE(scatter->Position->text().startsWith(QStringLiteral("Real position : (")));

  // Each window saved as a picture.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnel-stat-views";
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "scatter-saved.png").string();
  // The path answers the file dialog that SaveToFile opens, so it is queued first.
  port.Files.push_back(saved);
  scatter->SaveToFile();
  EXPECT_EQ(port.FileRequests.back().Title, "Save Scatterplot");
  EXPECT_TRUE(IsPng(saved));
  int k = 0;
  for (QMdiSubWindow* sub : mdi.subWindowList()) {
    // k is raised while the path is built, and SaveShot below reuses the raised value, so both
    // pictures of one window carry the same number. The number also keeps the two scatter plots
    // from overwriting each other.
    const std::string path = (folder / (std::to_string(++k) + "-" + sub->widget()->objectName().toStdString() + ".png")).string();
    // Each shows its tables' columns titled and whole, its charts' axes titled.
    for (const std::string& fault : platform::qt::HiddenContent(*sub->widget()))
      ADD_FAILURE() << sub->widget()->objectName().toStdString() << ": " << fault;
    platform::qt::SaveShot(*sub->widget(), QString::fromStdString(std::to_string(k) + "-") + sub->widget()->objectName());
    // The subwindow is written with its frame, whereas SaveShot takes the content alone. A failed
    // write ends the test here, before the signature is checked.
    ASSERT_TRUE(WritePicture(sub, QString::fromStdString(path))) << path;
    EXPECT_TRUE(IsPng(path)) << path;
  }
}

TEST(StatViewsPicture, AViewOpenedOverAMaximisedWindowIsMaximisedWhole) {
  InitDataModule();
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Labels = dataset->LabelClass->Create(5);
  dataset->ExampleCount = 5;
  dataset->AddVariable(test::ContinuousColumn("length", {1, 2, 3, 4, 5}));
  TStatGrid grid;
  grid.ReplaceDataset(std::move(dataset));
  QMdiArea mdi;
  mdi.resize(1200, 800);
  mdi.show();
  TViewPort port;
  port.Qt.SetMainWindow(&mdi, &mdi, nullptr);
  RegisterStatWindows();
  // Opens one more view and returns its subwindow. Creation order puts the newest last whichever
  // window is active or on top, and the events are processed first so that the view's own sizing
  // has been done.
  auto univariate = [&] {
    Answer<TFrmDescriptiveStatistic>(port, [](TFrmDescriptiveStatistic& d) { d.LstBoxCont.SelectAll(); });
    grid.UnivariateStatistics();
    QApplication::processEvents();
    return mdi.subWindowList(QMdiArea::CreationOrder).back();
  };

  // Over a window in its normal state: at its own size, inside the area.
  QMdiSubWindow* normal = univariate();
  EXPECT_FALSE(normal->isMaximized());
  // 1000 x 360 fits in the 1200 x 800 area, so the view keeps its own size and does not have to be
  // cut.
  EXPECT_EQ(normal->widget()->size(), QSize(1000, 360));
  EXPECT_TRUE(mdi.viewport()->rect().contains(normal->geometry()));

  // Over a maximised one: maximised, over the whole area.
  normal->showMaximized();
  QMdiSubWindow* over = univariate();
  EXPECT_TRUE(over->isMaximized());
  EXPECT_EQ(over->geometry(), mdi.viewport()->rect());
  // The content must fill the frame's inside exactly; a view left at its opening size would fail
  // here.
  EXPECT_EQ(over->widget()->size(), over->contentsRect().size());

  // Closing it frees it.
  QPointer<QMdiSubWindow> closed(over);
  over->close();
  // close() only schedules the deletion, and deferred deletes are delivered here by asking for
  // that event type. The QPointer turns null once the subwindow is really destroyed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
}
