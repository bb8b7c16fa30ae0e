// The data grid's file level: the file menu and its commands (new, open,
// save, save as, import, export) through the scripted port, the progress of
// long reads, the class attribute with its priors and costs, the attribute
// tree, the two row-sampling commands, the start-up argument and the
// clipboard hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <unistd.h>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/dialogs/askex.h"
#include "core/data/dialogs/askex2.h"
#include "core/data/dialogs/AskExVrn.h"
#include "core/data/dialogs/UFrmAskOptionsText.h"
#include "core/data/dialogs/UFrmPeakSomeRows.h"
#include "core/data/dialogs/UFrmPickRowsRandom.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/grid/IOGrid.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
namespace fs = std::filesystem;
using platform::Answer;

namespace {

// A grid that counts the calls of the slots the file commands must go through.
class SlotGrid : public TIOGrid {
 public:
  // The count goes up before the call is forwarded, so the grid behaves as usual while tests can
  // tell whether a command went through New.
  void New(int32_t n, int32_t p) override {
    ++NewCalls;
    TIOGrid::New(n, p);
  }
  // The path is noted before the read, so a load that throws is listed as well.
  void LoadFromFile(const std::string& path) override {
    Loaded.push_back(path);
    TIOGrid::LoadFromFile(path);
  }
  int NewCalls = 0;
  std::vector<std::string> Loaded;
};

// The whole sequence of positions is kept, so a test can check the first one as well as the last.
struct RecordingBar : TGridProgressBar {
  std::vector<int32_t> Positions;
  bool Shown = false;
  void SetPosition(int32_t p) override { Positions.push_back(p); }
  void SetVisible(bool v) override { Shown = v; }
};

// Four examples in two columns, the smallest set that covers a continuous and a discrete
// attribute. The discrete values are category codes counted from 1, so examples 3 and 4 are both
// "virginica". Each column must hold as many values as Init announces.
std::unique_ptr<TListeVariable> IrisLike() {
  auto d = std::make_unique<TListeVariable>();
  d->Init(4, 0);
  d->AddVariable(test::ContinuousColumn("petal length", {1.4f, 4.7f, 6.0f, 150.7f}));
  d->AddVariable(test::DiscreteColumn("class", {{1, "setosa"}, {2, "versicolor"}, {3, "virginica"}}, {1, 2, 3, 3}));
  return d;
}

// Answers the import options dialog with a delimiter and a names row.
std::function<bool(platform::DialogRequest&)> TextOptions(TFrmAskOptionsText::TDelimiter delimiter,
                                                          const std::string& other, bool names) {
  // The lambda runs later, inside the file command, so it captures by value; a reference to other
  // would dangle by then. The cast to a reference throws if a different dialog turns up, which
  // fails the test instead of answering the wrong one.
  return [=](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmAskOptionsText&>(r);
    d.ChooseDelimiter(delimiter);
    if (delimiter == TFrmAskOptionsText::TDelimiter::Other) d.SetOtherText(other);
    d.FirstRowNames = names;
    return true;
  };
}

// Each test gets an empty folder, a scripted port and a grid. Answers are queued in the port
// before a command runs, and a dialog with nothing queued counts as cancelled, which several tests
// use on purpose.
class IOGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the name, hence the removal before the folder is made.
    Dir = fs::path(platform::TempPath()) / ("iogrid-test-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    // Waits are recorded instead of slept, so the 2000 ms of the clipboard hand-over cost nothing
    // and can be checked.
    Grid.Wait = [this](int32_t ms) { Waits.push_back(ms); };
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
  // The temporary stream is closed at the end of the statement, so the file is complete on return.
  // Binary mode keeps "\r\n" and "\n" just as the test wrote them.
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The next open or save dialog answers path with the filter index.
  void ChooseFile(const std::string& path, int filter = 1) {
    // The path and its filter sit in two separate lists, so both are pushed together to keep them
    // paired.
    Port.Files.push_back(path);
    Port.FilterIndexes.push_back(filter);
  }
  void SaveIris(const std::string& name) const { IrisLike()->SaveToFile(PathOf(name)); }
  // The next sampling dialog answers a source and a new name in Dir, then
  // what more sets.
  template <class Dialog>
  void AnswerSampling(const std::string& source, const std::string& target,
                      std::function<void(Dialog&)> more = nullptr) {
    // The captures are copies because the answer outlives this call. more runs last, so it can
    // override the folder and names set here as well as fill in the fields of the particular
    // dialog.
    Port.Dialogs.push_back([this, source, target, more](platform::DialogRequest& r) {
      auto& d = dynamic_cast<Dialog&>(r);
      d.Folder = Dir.string();
      d.SourceFile = source;
      d.NewFileName = target;
      if (more) more(d);
      return true;
    });
  }

  // Members are built in this order and destroyed in reverse, so the scripted port is there before
  // the grid and outlasts it.
  platform::ScopedScriptedPort Port;
  SlotGrid Grid;
  fs::path Dir;
  std::vector<int32_t> Waits;
};

}  // namespace

// ---- the menu, the analysis definition, the tree ---------------------------------------

TEST_F(IOGridTest, FileMenuHoldsItsEightItemsAndRunsTheSlots) {
  const auto& items = Grid.FileMenuItems();
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"&File", 0}, {"&New", 102}, {"&Open...", 103}, {"&Save", 104}, {"S&ave As...", 105},
      {"-", 0},     {"&Import...", 106}, {"&Export...", 107}};
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Caption, expected[i].first);
    EXPECT_EQ(items[i].HelpContext, expected[i].second);
    // Items 0 and 5, the menu title and the separator, are the two without a command.
    EXPECT_EQ(items[i].Command == nullptr, i == 0 || i == 5) << items[i].Caption;
  }
  // Starting from 4 examples and 2 attributes makes the 1 by 1 result of "&New" a visible change.
  Grid.ReplaceDataset(IrisLike());
  const int before = Grid.NewCalls;
  items[1].Command(Grid);  // "&New" reaches New (1, 1) through its slot
  EXPECT_EQ(Grid.NewCalls, before + 1);
  EXPECT_EQ(Grid.GetExampleCount(), 1);
  EXPECT_EQ(Grid.GetVariableCount(), 1);
  items[2].Command(Grid);  // "&Open..." cancelled: nothing
  // The request is recorded even though the dialog was cancelled, so its filter can still be
  // checked.
  ASSERT_EQ(Port.FileRequests.size(), 1u);
  EXPECT_EQ(Port.FileRequests[0].Filter, SOpenFilter);
}

TEST_F(IOGridTest, ClassAttributeMakesZeroPriorsAndUnitCostsOffTheDiagonal) {
  Grid.ReplaceDataset(IrisLike());
  EXPECT_EQ(Grid.PositiveClass, 0);
  TDataVar* cls = Grid.GetDataset().GetVariable(1);
  Grid.SetClassAttribute(cls);
  EXPECT_EQ(Grid.ClassAttribute, cls);
  ASSERT_TRUE(Grid.Priors && Grid.Costs);
  // K is the number of categories, while the elements run from 0 to K: three categories give
  // indexes 0 to 3.
  ASSERT_EQ(Grid.Priors->K, 3);
  for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(Grid.Priors->GetValue(i), 0.0f);
  // Zero stands at (1,1), (2,2) and (3,3). Row 0 and column 0 hold 1 throughout, (0,0) included,
  // so the test for i > 0 is needed.
  for (int32_t i = 0; i <= 3; ++i)
    for (int32_t j = 0; j <= 3; ++j)
      EXPECT_EQ(Grid.Costs->GetValue(i, j), i == j && i > 0 ? 0.0f : 1.0f) << i << "," << j;
  // The address is compared, not the contents: clearing the class must leave the same object in
  // place, not build an equal one.
  TVecteur* priors = Grid.Priors.get();
  Grid.SetClassAttribute(nullptr);  // nil keeps them
  EXPECT_EQ(Grid.ClassAttribute, nullptr);
  EXPECT_EQ(Grid.Priors.get(), priors);
  // A class without categories: element 0 and cell (0, 0) only.
  Grid.SetClassAttribute(Grid.GetDataset().GetVariable(0));
  EXPECT_EQ(Grid.Priors->K, 0);
  EXPECT_EQ(Grid.Costs->GetValue(0, 0), 1.0f);
}

TEST_F(IOGridTest, AttributeTreeShowsTheClassAndThePredictiveAttributes) {
  Grid.ReplaceDataset(IrisLike());
  TAttributeTree tree;
  int changes = 0;
  tree.OnChange = [&] { ++changes; };
  Grid.ShowAttributeTree(nullptr, Grid.PredictiveAttributes);  // no tree yet: nothing
  Grid.AttributeTree = &tree;
  tree.AddRoot("old", 0);
  // Adding the old root may already have raised OnChange, so the count starts again here and
  // covers just the refresh.
  changes = 0;
  TListeVariable& d = Grid.GetDataset();
  Grid.PredictiveAttributes.Add(d.GetVariable(0));
  Grid.PredictiveAttributes.Add(d.GetVariable(1));
  Grid.ShowAttributeTree(d.GetVariable(1), Grid.PredictiveAttributes);
  EXPECT_EQ(changes, 1);  // one update
  // Two roots and not three: the "old" one was removed by the refresh.
  ASSERT_EQ(tree.Roots().size(), 2u);
  EXPECT_EQ(tree.Roots()[0].Text, "Class attribute");
  EXPECT_EQ(tree.Roots()[1].Text, "Predictive attributes");
  EXPECT_EQ(tree.Roots()[0].ImageIndex, 0);
  ASSERT_EQ(tree.Roots()[0].Children.size(), 1u);
  EXPECT_EQ(tree.Roots()[0].Children[0].Text, "class");
  // The image follows the kind of the attribute: 2 for the discrete "class", 1 for the continuous
  // "petal length".
  EXPECT_EQ(tree.Roots()[0].Children[0].ImageIndex, 2);
  ASSERT_EQ(tree.Roots()[1].Children.size(), 2u);
  EXPECT_EQ(tree.Roots()[1].Children[0].Text, "petal length");
  EXPECT_EQ(tree.Roots()[1].Children[0].ImageIndex, 1);
  EXPECT_EQ(tree.Roots()[1].Children[0].SelectedIndex, 1);
  EXPECT_EQ(tree.Roots()[1].Children[1].ImageIndex, 2);
  EXPECT_TRUE(tree.Expanded());
  // The grid refers to the columns: freeing the grid leaves them to the dataset.
}

// ---- progress --------------------------------------------------------------------------------

TEST_F(IOGridTest, ProgressWindowShowsPercentAndCountsEveryTick) {
  RecordingBar bar;
  Grid.ProgressBar = &bar;
  TFrmAbortImportText& p = Grid.Progress();
  // A size of 0 is set on purpose: the percentage divides by it, so the first tick checks that
  // case.
  p.ProgressSize = 0;
  Grid.BeginProgress();
  // Beginning a run opens one result window through the port, and a second run further down must
  // open another.
  ASSERT_EQ(Port.Results.size(), 1u);
  EXPECT_EQ(Port.Results[0]->WindowClass(), "TFrmAbortImportText");
  EXPECT_EQ(Port.Results[0]->Caption(), "Data importation...");
  EXPECT_TRUE(bar.Shown);
  EXPECT_EQ(bar.Positions, std::vector<int32_t>{0});
  EXPECT_TRUE(p.Running());
  EXPECT_EQ(p.Text(), "");
  p.Tick();
  EXPECT_EQ(p.Value(), 0);  // a ProgressSize of 0 leaves the bar at 0
  int ticks = 0, ends = 0;
  p.OnTick = [&] { ++ticks; };
  p.OnEnd = [&] { ++ends; };
  p.ProgressSize = 4000;
  // 1999 of 4000 is 49.975 percent, so rounding would give 50 where truncation gives 49. The bar
  // works from position and size, while the text is built from the done and total counts.
  p.ProgressPosition = 1999;
  p.ProgressDone = 120;
  p.ProgressTotal = 4000;
  p.Tick();
  EXPECT_EQ(p.Value(), 49);  // truncated
  EXPECT_EQ(p.Text(), "120 of 4000");
  EXPECT_EQ(bar.Positions.back(), 49);
  EXPECT_EQ(ticks, 1);
  // Aborting raises a flag that the reading loop has to look at; the run is ended by EndProgress
  // below.
  p.Abort();
  EXPECT_TRUE(p.AbortRequested);
  Grid.EndProgress();
  EXPECT_FALSE(bar.Shown);
  EXPECT_FALSE(p.Running());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);
  p.Tick();  // the timer is stopped
  EXPECT_EQ(ticks, 1);
  // A new run starts its counts again and a new window.
  Grid.BeginProgress();
  // The 120 and 4000 of the previous run must be gone, or the new window would open with old
  // counts.
  EXPECT_EQ(p.ProgressDone, 0);
  EXPECT_EQ(p.ProgressTotal, 0);
  EXPECT_EQ(Port.Results.size(), 2u);
  EXPECT_FALSE(p.OnEnd);  // the old window is no longer told
  Grid.EndProgress();
}

// ---- open, save, save as --------------------------------------------------------------------

TEST_F(IOGridTest, OpenReadsANativeFileByItsExtension) {
  // The upper-case extension checks that the choice of reader does not depend on letter case.
  IrisLike()->SaveToZlibFile(PathOf("iris.ZVM"));
  ChooseFile(PathOf("iris.ZVM"), 3);
  Grid.OpenFile();
  ASSERT_EQ(Port.FileRequests.size(), 1u);
  // The request preselects filter 1; the 3 queued above is what the user's answer changes it to.
  EXPECT_EQ(Port.FileRequests[0].FilterIndex, 1);
  EXPECT_EQ(Grid.NewCalls, 0);  // read into a dataset of its own, not into a new one
  EXPECT_EQ(Grid.Loaded, std::vector<std::string>{PathOf("iris.ZVM")});
  EXPECT_EQ(Grid.GetFileName(), PathOf("iris.ZVM"));
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_EQ(Grid.GetVariableCount(), 2);
  // Column and row are both counted from 1 here: column 2 is "class", and row 3 holds code 3,
  // whose label is "virginica".
  EXPECT_EQ(Grid.GetCellLabel(2, 3), "virginica");
  EXPECT_TRUE(Port.Messages.empty());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this prefix. The time after it varies and is left out.
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Exec.Time : ", 0), 0u);
  // Progress of a native file is measured in bytes, so its full size is the size of the file on
  // disk.
  EXPECT_EQ(Grid.Progress().ProgressSize, platform::FileSize(PathOf("iris.ZVM")));
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);
}

TEST_F(IOGridTest, OpenOfAMissingFileSaysSoAndKeepsTheDataset) {
  Grid.ReplaceDataset(IrisLike());
  // The name is set by hand so that a failed open which replaced it would be noticed.
  Grid.SetFileName(PathOf("iris.fvm"));
  ChooseFile(PathOf("nothing.fvm"));
  Grid.OpenFile();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Fichier non trouv\xC3\xA9"});
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_EQ(Grid.GetFileName(), PathOf("iris.fvm"));
  EXPECT_EQ(Grid.NewCalls, 0);
}

TEST_F(IOGridTest, SaveAsksBeforeReplacingAFileAndWritesTheVariantOfTheName) {
  // "NEW.FVM" is a relative name, so the test moves into its own folder first and goes back once
  // the plain saves are done.
  const fs::path previous = fs::current_path();
  fs::current_path(Dir);
  Grid.ReplaceDataset(IrisLike());
  Grid.SaveFile();  // a new dataset goes to NEW.FVM in the current folder
  EXPECT_TRUE(fs::exists(Dir / "NEW.FVM"));
  EXPECT_TRUE(Port.Messages.empty());
  Port.Answers.push_back(Answer::No);
  const auto before = fs::last_write_time(Dir / "NEW.FVM");
  // Cutting the file to 3 bytes marks it: a save makes it longer, so the size tells whether the
  // answer No was respected, without relying on file times.
  fs::resize_file(Dir / "NEW.FVM", 3);
  Grid.SaveFile();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"File aleady exists. Overwrite ?"});
  EXPECT_EQ(fs::file_size(Dir / "NEW.FVM"), 3u);  // No: not written
  Port.Answers.push_back(Answer::Yes);
  Grid.SaveFile();
  EXPECT_GT(fs::file_size(Dir / "NEW.FVM"), 3u);
  (void)before;
  fs::current_path(previous);

  // Save as: the chosen name, its variant, and the file name follows.
  ChooseFile(PathOf("copy.fvz"), 2);
  Grid.SaveFileAs();
  const auto& request = Port.FileRequests.back();
  EXPECT_EQ(request.Filter, SSaveAsFilter);
  EXPECT_EQ(request.DefaultExt, "fvm");
  // The dialog proposes the current name, still "NEW.FVM" at this point; the name changes after a
  // choice is made.
  EXPECT_EQ(request.FileName, "NEW.FVM");
  EXPECT_EQ(Grid.GetFileName(), PathOf("copy.fvz"));
  TListeVariable back;
  // Reading back with the compressed reader shows that ".fvz" selected the compressed variant and
  // not the plain one.
  back.LoadFromCompressedFile(PathOf("copy.fvz"));
  EXPECT_EQ(back.ExampleCount, 4);
  EXPECT_FLOAT_EQ(back.GetVariable(0)->GetValue(4), 150.7f);
  // Cancelled: nothing changes.
  Grid.SaveFileAs();
  EXPECT_EQ(Grid.GetFileName(), PathOf("copy.fvz"));
}

// Names and labels outside Windows-1252 would become "?" in the native file:
// the save names them and asks first; a dataset the code page holds is saved
// without a question.
TEST_F(IOGridTest, SaveOfNamesOutsideTheCodePageAsksFirst) {
  auto d = IrisLike();
  // Two Greek letters in UTF-8, four bytes in all, neither of them in Windows-1252.
  d->GetVariable(0)->Name = "\xCE\xB1\xCE\xB2";
  Grid.ReplaceDataset(std::move(d));
  Port.Answers.push_back(Answer::No);
  Grid.SaveToFile(PathOf("greek.fvm"));
  EXPECT_FALSE(fs::exists(PathOf("greek.fvm")));
  ASSERT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Warning);
  EXPECT_EQ(Port.Messages[0].Text,
            CodePageWarning(PathOf("greek.fvm"), {"attribute name \"\xCE\xB1\xCE\xB2\""}) + "\n\nSave anyway?");
  Port.Answers.push_back(Answer::Yes);
  Grid.SaveToFile(PathOf("greek.fvm"));
  TListeVariable back;
  back.LoadFromFile(PathOf("greek.fvm"));
  EXPECT_EQ(back.GetVariable(0)->Name, "??");

  // Messages pile up in the port, so they are cleared before the check that a Latin dataset raises
  // none.
  Port.Messages.clear();
  Grid.ReplaceDataset(IrisLike());
  Grid.SaveToFile(PathOf("latin.fvm"));
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(fs::exists(PathOf("latin.fvm")));

  // an example label too: it stays whole in memory until the save (it used to
  // become "??" as soon as it was set, and the save said nothing)
  Grid.GetDataset().SetLabel(2, "\xCE\xB3\xCE\xB4");
  EXPECT_EQ(Grid.GetDataset().GetLabel(2), "\xCE\xB3\xCE\xB4");
  Port.Answers.push_back(Answer::No);
  Grid.SaveToFile(PathOf("labels.fvm"));
  EXPECT_FALSE(fs::exists(PathOf("labels.fvm")));
  EXPECT_EQ(Port.MessageTexts(),
            (std::vector<std::string>{CodePageWarning(PathOf("labels.fvm"), {"label \"\xCE\xB3\xCE\xB4\" of example 2"}) +
                                      "\n\nSave anyway?"}));
}

namespace {

// Columns whose values cannot be allocated beyond a few examples: memory runs
// out while a larger file is read.
class TStarvedColumn : public TDataVar {
 public:
  using TDataVar::TDataVar;
  // The limit of 1000 lies between the 4 examples of the small dataset and the 50000 of the large
  // file, so just the large read fails. The exception stands in for a real shortage, which a test
  // could not cause reliably.
  void LoadFromStream(TStream& stream, int32_t n) override {
    if (n > 1000) throw std::bad_alloc();
    TDataVar::LoadFromStream(stream, n);
  }
};
// The factory hands its arguments on to the constructor inherited from TDataVar, so the columns
// differ from ordinary ones in their reading alone.
const TDataVarClass StarvedColumnClass{
    "TStarvedColumn",
    [](std::string_view name, const TDataVar* source, int32_t count, uint8_t kind) -> std::unique_ptr<TDataVar> {
      return std::make_unique<TStarvedColumn>(name, source, count, kind);
    },
    &MemExLabelClass};

}  // namespace

// Memory running out while a file is opened is said as such, with the file
// and about how much it needs, and leaves the dataset in place (as every
// open that fails does).
TEST_F(IOGridTest, OpenOfAFileThatDoesNotFitInMemorySaysWhatRanOut) {
  TListeVariable big;
  // 50000 examples by 40 columns at 4 bytes a value give the 8,000,000 bytes.
  big.Init(50000, 40);  // 8,000,000 bytes of values
  big.SaveToZlibFile(PathOf("big.zvm"));
  // The column class is shared by the whole program. Restoring it in a destructor also covers the
  // early return of a failed ASSERT; otherwise the tests that follow would read starved columns.
  struct Restore {
    ~Restore() { SetColumnClass(DataVarClass); }
  } restore;
  // The switch comes after the large file is written, so it was made with ordinary columns and the
  // starved ones meet it on reading.
  SetColumnClass(StarvedColumnClass);
  Grid.ReplaceDataset(IrisLike());
  const int examples = Grid.GetExampleCount(), attributes = Grid.GetVariableCount();
  ChooseFile(PathOf("big.zvm"));
  Grid.OpenFile();
  ASSERT_EQ(Port.Messages.size(), 1u);
  const std::string& text = Port.Messages[0].Text;
  const std::string head = "Cannot read the data file " + PathOf("big.zvm") + "\nNot enough memory to load " +
                           PathOf("big.zvm") + " (about ";
  // The head has to match before the number is read, because the next line starts reading at the
  // character right after it.
  ASSERT_EQ(text.substr(0, head.size()), head) << text;
  // atoi stops at the blank before "MB", so it yields the number alone.
  const int megabytes = std::atoi(text.c_str() + head.size());
  // The estimate may include overhead, so a range is accepted: at least the 8 MB of values, at
  // most twice that.
  EXPECT_GE(megabytes, 8) << text;  // the values alone
  EXPECT_LE(megabytes, 16) << text;
  EXPECT_EQ(text.substr(text.find(" MB")), " MB needed)");
  // the user's dataset stays
  EXPECT_EQ(Grid.GetExampleCount(), examples);
  EXPECT_EQ(Grid.GetVariableCount(), attributes);
}

// ---- import, export ----------------------------------------------------------------------------

// A bad file of every format, opened or imported, and a clipboard that holds
// no dataset: the user's dataset stays as it was, with its name, and the
// message says why.
TEST_F(IOGridTest, AFileThatFailsToReadLeavesTheDatasetInPlaceAndSaysWhy) {
  using Kind = platform::MessageKind;
  // The three ways a dataset enters the grid. They must all keep the old dataset on failure, so
  // one table and one set of checks serve them.
  enum Command { Open, Import, HandOver };
  // One row holds the bad content, the command that reads it and the start of the expected
  // message. Native files and the clipboard give an Error, the other formats a Warning that begins
  // with the cancelled-import text.
  struct Case {
    const char* File;  // written with Text into Dir ("" for the clipboard)
    const char* Text;
    Command Run;
    int Filter;
    Kind Message;
    std::string Starts;  // the message's beginning
  };
  const std::string cancelled = std::string(SImportCancelled) + "\n";
  const Case cases[] = {
      {"bad.fvm", "this is not a data file", Open, 1, Kind::Error, "Cannot read the data file "},
      {"bad.FVZ", "this is not a data file", Open, 2, Kind::Error, "Cannot read the data file "},
      {"bad.zvm", "this is not a data file", Open, 3, Kind::Error, "Cannot read the data file "},
      {"empty.txt", "", Open, 4, Kind::Warning, cancelled},
      {"broken.arff", "@relation r\n@attribute a REAL\n@data\n1,2,3\n", Open, 5, Kind::Warning, cancelled},
      {"bad.data", "x 1:2\n", Open, kOpenSparseFilter, Kind::Warning, cancelled},
      {"empty.txt", "", Import, 1, Kind::Warning, cancelled},
      {"empty.dat", "", Import, 2, Kind::Warning, cancelled},
      {"broken.arff", "@relation r\n@attribute a REAL\n@data\n1,2,3\n", Import, 3, Kind::Warning, cancelled},
      {"bad.txt", "x 1:2\n", Import, 4, Kind::Warning, cancelled},
      {"", "names\tonly\r\n", HandOver, 0, Kind::Error, "Not valid dataset from the clipboard"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.File) + " by " + std::to_string(c.Run) + "/" + std::to_string(c.Filter);
    // Each case starts from a fresh dataset and name, so damage done by one case cannot hide in
    // the next.
    Grid.ReplaceDataset(IrisLike());
    Grid.SetFileName(PathOf("iris.fvm"));
    // The address shows that the very same dataset object stays, not an equal copy put back
    // afterwards.
    const TListeVariable* before = &Grid.GetDataset();
    Port.Messages.clear();
    // An empty file name marks the clipboard case, which has nothing to write and no path to look
    // for in the message.
    if (*c.File) WriteFile(c.File, c.Text);
    switch (c.Run) {
      case Open:
        ChooseFile(PathOf(c.File), c.Filter);
        // Options are queued whatever the format, although formats other than text do not ask for
        // them. What is left over is cleared after the command, or it would answer a dialog of the
        // next case.
        Port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Tabs, "", true));
        Grid.OpenFile();
        break;
      case Import:
        ChooseFile(PathOf(c.File), c.Filter);
        Port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Tabs, "", true));
        Grid.Import();
        break;
      case HandOver:
        Port.SetClipboardText(c.Text);
        Grid.ProcessCommandLine({"spreadsheet_speaking"});
        break;
    }
    Port.Dialogs.clear();
    EXPECT_EQ(&Grid.GetDataset(), before) << what;
    EXPECT_EQ(Grid.GetExampleCount(), 4) << what;
    EXPECT_EQ(Grid.GetVariableCount(), 2) << what;
    EXPECT_EQ(Grid.GetCellLabel(2, 3), "virginica") << what;
    EXPECT_EQ(Grid.GetFileName(), PathOf("iris.fvm")) << what;
    EXPECT_TRUE(Grid.Visible()) << what;
    EXPECT_FALSE(Grid.Progress().Running()) << what;
    // Exactly one message: the failure is told once, and the clipboard case, which does have text,
    // is not preceded by a question.
    ASSERT_EQ(Port.Messages.size(), 1u) << what;
    EXPECT_EQ(Port.Messages[0].Kind, c.Message) << what;
    EXPECT_TRUE(Port.Messages[0].Text.starts_with(c.Starts)) << what << ": " << Port.Messages[0].Text;
    // A read that failed names the file.
    if (*c.File) EXPECT_NE(Port.Messages[0].Text.find(PathOf(c.File)), std::string::npos) << what;
  }
  // No case went through New, so the old dataset was not emptied before the file proved readable.
  EXPECT_EQ(Grid.NewCalls, 0);
}

TEST_F(IOGridTest, ExportStopsOnCancelAndOnNoToReplacing) {
  Grid.ReplaceDataset(IrisLike());
  // Cancel in "Text file format options" writes nothing.
  ChooseFile(PathOf("out"), 1);
  // No answer is queued for the options dialog, which therefore counts as cancelled.
  Grid.Export();
  EXPECT_EQ(Port.FileRequests.back().Filter, SExportFilter);
  // The file dialog is told not to ask about replacing, because the grid asks the question itself,
  // as the last part of this test shows.
  EXPECT_FALSE(Port.FileRequests.back().OverwritePrompt);
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmAskEx"});
  // Both names are checked, since the extension may or may not have been added by the time the
  // dialog is cancelled.
  EXPECT_FALSE(fs::exists(PathOf("out.txt")));
  EXPECT_FALSE(fs::exists(PathOf("out")));
  // Cancel in "Variables to export" writes nothing either.
  ChooseFile(PathOf("out.dat"), 2);
  Grid.Export();
  EXPECT_EQ(Port.DialogClasses.back(), "TFrmAskEx2");
  EXPECT_FALSE(fs::exists(PathOf("out.dat")));
  // An existing file and No: no dialog, the file untouched.
  WriteFile("keep.txt", "keep");
  ChooseFile(PathOf("keep.txt"), 1);
  Port.Answers.push_back(Answer::No);
  Grid.Export();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"File already exists - Do you want overwrite"});
  // Still the two dialogs from before: the question about replacing comes first, and No ends the
  // export before any options are shown.
  EXPECT_EQ(Port.DialogClasses.size(), 2u);
  EXPECT_EQ(ReadFile("keep.txt"), "keep");
}

// ---- row sampling ------------------------------------------------------------------------------

namespace {

// Numbered lines let a test tell which rows were picked and in what order. The range includes both
// ends, lines end in "\r\n", and last below first gives an empty text.
std::string Lines(int first, int last, const char* prefix = "row") {
  std::string text;
  for (int i = first; i <= last; ++i) text += prefix + std::to_string(i) + "\r\n";
  return text;
}

}  // namespace

TEST_F(IOGridTest, RatioSamplingCopiesTheHeaderAndStopsAtTheMaximum) {
  WriteFile("big.txt", "a\tb\r\n" + Lines(1, 10));
  Port.Dialogs.push_back([this](platform::DialogRequest& r) {
    // The expectations describe the dialog as it opens, so they come before the fields are filled
    // in. OK is still disabled at that point because no files have been named.
    auto& d = dynamic_cast<TFrmPickRows&>(r);
    EXPECT_EQ(d.Ratio, "0.1");
    EXPECT_EQ(d.MaxExamples, 10000);
    EXPECT_EQ(d.Mask, "*.txt");
    EXPECT_FALSE(d.OkEnabled());
    d.Folder = Dir.string();
    d.SourceFile = "big.txt";
    d.NewFileName = "small.txt";
    // A ratio of 1 takes each row, so chance plays no part and the maximum alone decides where the
    // sample ends.
    d.Ratio = "1";
    d.MaxExamples = 3;
    d.FirstRowNames = true;
    return true;
  });
  Grid.PickRowsFromText();
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmPickRows"});
  // The names line is copied but does not count towards the maximum: three rows follow it.
  EXPECT_EQ(ReadFile("small.txt"), "a\tb\r\nrow1\r\nrow2\r\nrow3\r\n");
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"3 picked from 3"});
  EXPECT_EQ(Grid.Progress().ProgressTotal, 3);
  EXPECT_FALSE(Grid.Progress().Running());
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);
}

TEST_F(IOGridTest, RatioSamplingDrawsAboutTheRatio) {
  WriteFile("big.txt", Lines(1, 4000));
  // The fixed seed makes the draw the same on each run, so the margin below cannot fail now and
  // then.
  platform::RandomSeed(7);
  AnswerSampling<TFrmPickRows>("big.txt", "small.txt", [](TFrmPickRows& d) { d.Ratio = "0.25"; });
  Grid.PickRowsFromText();
  const std::string sample = ReadFile("small.txt");
  const auto picked = std::count(sample.begin(), sample.end(), '\n');
  // 4000 lines at 0.25 give 1000 on average with a standard deviation of about 27, so 120 allows
  // more than four deviations.
  EXPECT_NEAR(picked, 1000, 120);
  // The second number is the maximum of the dialog, 10000 by default, and not the 4000 lines of
  // the file.
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{std::to_string(picked) + " picked from 10000"});
  // Lines keep their order.
  std::istringstream in(sample);
  std::string line;
  int last = 0;
  while (std::getline(in, line)) {
    // The first three characters are "row". getline leaves the "\r" at the end, where stoi stops.
    const int k = std::stoi(line.substr(3));
    // A strict increase also rules out a line written twice.
    EXPECT_GT(k, last);
    last = k;
  }
  TFrmPickRows d;
  // A ratio that is not a number falls back to 0.001 instead of failing.
  d.Ratio = "abc";
  EXPECT_DOUBLE_EQ(d.RatioValue(), 0.001);
}

TEST_F(IOGridTest, SamplingRefusesToWriteOverItsSource) {
  const std::string text = Lines(1, 5);
  WriteFile("data.txt", text);
  for (int reservoir = 0; reservoir <= 1; ++reservoir) {
    // "./data.txt" and "data.txt" are spelled differently but name one file, so comparing the two
    // names as text would miss it and the source would be overwritten. The answer is cast to the
    // type that both sampling dialogs share, so one call serves both commands.
    AnswerSampling<TRowSamplingFiles>("data.txt", "./data.txt");
    Port.Messages.clear();
    if (reservoir) Grid.PickRowsReservoir(); else Grid.PickRowsFromText();
    EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SSampleIsSource});
    // The refusal has to come before the target is opened, since opening it for writing would
    // already empty the source.
    EXPECT_EQ(ReadFile("data.txt"), text);
  }
  // No source chosen: "File not found".
  AnswerSampling<TRowSamplingFiles>("", "x.txt");
  Port.Messages.clear();
  Grid.PickRowsReservoir();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"File not found"});
  EXPECT_FALSE(fs::exists(PathOf("x.txt")));
}

TEST_F(IOGridTest, ReservoirKeepsAShortFileWholeWithItsHeaderFirst) {
  // The names line ends in "\n" and the rows in "\r\n"; the sample is expected with "\r\n"
  // throughout, so line ends are made uniform on writing.
  WriteFile("five.txt", "name\n" + Lines(1, 5));
  for (bool header : {false, true}) {
    AnswerSampling<TFrmPrmPickSample>("five.txt", "sample.txt", [header](TFrmPrmPickSample& d) {
      EXPECT_EQ(d.Examples, "10000");
      // Room for 10 lines exceeds the six in the file, so nothing is drawn out, with or without
      // the names line being counted as a row.
      d.Examples = "10";
      d.FirstRowNames = header;
    });
    Grid.PickRowsReservoir();
    EXPECT_EQ(Port.DialogClasses.back(), "TFrmPrmPickSample");
    // Without the box the names line is an ordinary line of the sample.
    EXPECT_EQ(ReadFile("sample.txt"), "name\r\n" + Lines(1, 5)) << header;
  }
  EXPECT_TRUE(Port.Messages.empty());
  TFrmPrmPickSample d;
  // Text that is no number, zero, a negative number and an empty field all fall back to 10000.
  for (const char* bad : {"x", "0", "-3", ""}) {
    d.Examples = bad;
    EXPECT_EQ(d.ExampleCount(), 10000) << bad;
  }
}

TEST_F(IOGridTest, ReservoirDrawsEveryLineWithTheSameChance) {
  WriteFile("ten.txt", Lines(1, 10));
  // The generator is seeded once, before the loop. Seeding inside it would repeat the same draw
  // 600 times.
  platform::RandomSeed(11);
  std::map<std::string, int> counts;
  const int runs = 600;
  for (int run = 0; run < runs; ++run) {
    AnswerSampling<TFrmPrmPickSample>("ten.txt", "sample.txt", [](TFrmPrmPickSample& d) { d.Examples = "3"; });
    Grid.PickRowsReservoir();
    std::istringstream in(ReadFile("sample.txt"));
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) seen.insert(line);
    // The set drops repeats, so a size of 3 shows that the reservoir did not keep one line twice.
    ASSERT_EQ(seen.size(), 3u);  // three different lines
    for (const auto& l : seen) ++counts[l];
  }
  // All ten lines turned up at least once; one that was never drawn would have no entry and would
  // escape the check below.
  ASSERT_EQ(counts.size(), 10u);
  // Three places for ten lines give each a chance of 0.3, or about 180 of the 600 runs. The
  // standard deviation of the share is near 0.019, so 0.07 is more than three and a half
  // deviations.
  for (const auto& [line, n] : counts) EXPECT_NEAR(n / double(runs), 0.3, 0.07) << line;
}

// ---- start-up argument and clipboard -------------------------------------------------------------

TEST_F(IOGridTest, StartUpArgumentOpensANativeFileWhoseNameHoldsFvm) {
  SaveIris("iris.fvm");
  IrisLike()->SaveToCompressedFile(PathOf("iris.FVZ"));
  // A folder with ".fvm" in its name checks that the whole path is searched, not just the
  // extension.
  fs::create_directories(Dir / "sets.fvm");
  Grid.ProcessCommandLine({});
  Grid.ProcessCommandLine({PathOf("iris.FVZ")});  // no ".FVM": ignored
  Grid.ProcessCommandLine({"SPREADSHEET_SPEAKING"});  // letter case counts
  EXPECT_TRUE(Grid.Loaded.empty());
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(Waits.empty());
  // The path passes the test because of its folder, although the file itself is a missing ".txt".
  // The second argument plays no part.
  Grid.ProcessCommandLine({PathOf("sets.fvm/missing.txt"), "ignored"});
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"File not found"});
  Port.Messages.clear();
  Grid.ProcessCommandLine({PathOf("iris.fvm")});
  // The missing file is not in the list, so its absence was noticed before LoadFromFile was
  // called.
  EXPECT_EQ(Grid.Loaded, std::vector<std::string>{PathOf("iris.fvm")});
  EXPECT_EQ(Grid.GetFileName(), PathOf("iris.fvm"));
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Grid.NewCalls, 0);  // loaded as it is, no new dataset first
}

TEST_F(IOGridTest, StartUpArgumentNamingADamagedFileSaysSo) {
  WriteFile("bad.fvm", "garbage");
  Grid.ProcessCommandLine({PathOf("bad.fvm")});
  ASSERT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Port.Messages[0].Text.rfind("Cannot read the data file ", 0), 0u);
  // The grid keeps the name and the single example it started with, so the damaged file leaves no
  // trace.
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
  EXPECT_EQ(Grid.GetExampleCount(), 1);
}

TEST_F(IOGridTest, ClipboardWithoutTextIsNotAValidDataset) {
  // Workbench and regression program: wait, ask for text, clear the clipboard.
  Port.Clipboard = "stale";
  // The stale text alone must not count: the port says the clipboard holds no text, and that
  // decides.
  Port.ClipboardHasText = false;
  // This spelling of the argument gives the Calc title in the message below.
  Grid.ProcessCommandLine({"calc_speaking"});
  EXPECT_EQ(Waits, std::vector<int32_t>{2000});
  EXPECT_EQ(Port.MessageTexts(),
            (std::vector<std::string>{"Varnel for OpenOffice / LibreOffice Calc\nReading the dataset from the clipboard",
                                      "Not valid dataset from the clipboard"}));
  EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Information);
  EXPECT_EQ(Port.Messages[1].Kind, platform::MessageKind::Error);
  EXPECT_EQ(Port.Clipboard, "");
  // Association-rule program: no wait, no clearing, no question first.
  Grid.ClipboardHandOver = TClipboardHandOver::Immediate;
  Port.Messages.clear();
  // The clipboard claims to hold text but the text is empty, so the hand-over goes on to read it
  // and finds no dataset.
  Port.Clipboard.clear();
  Port.ClipboardHasText = true;
  Grid.ProcessCommandLine({"spreadsheet_speaking"});
  // The one wait is left from the first half; the immediate mode added none.
  EXPECT_EQ(Waits.size(), 1u);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Not valid dataset from the clipboard"});
  // The flag is still set, so this mode did not clear the clipboard even though the read failed.
  EXPECT_TRUE(Port.ClipboardHasText);
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
}

// ---- the formats through the file commands -------------------------------------------------------

namespace {

// A scripted port whose window messages press Abort after some pumps.
class AbortingPort : public platform::ScopedScriptedPort {
 public:
  // Grid and AbortAfter are set after construction; while Grid is null the port behaves as an
  // ordinary scripted one.
  TIOGrid* Grid = nullptr;
  int AbortAfter = 0;
  void ProcessMessages() override {
    ScopedScriptedPort::ProcessMessages();
    // The count goes down only while a read is running, so messages handled before it do not use
    // it up. Abort is called once, when it reaches 0; a start of 0 passes straight to -1 and does
    // not abort.
    if (Grid && Grid->Progress().Running() && --AbortAfter == 0) Grid->Progress().Abort();
  }
};

}  // namespace

TEST_F(IOGridTest, OpenChoosesTheReaderByFilterAndExtension) {
  WriteFile("data.txt", "a;b\r\n1;x\r\n2;y\r\n");
  // Filter 4 (text): the options dialog, then the typed reader.
  Port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Other, ";", true));
  ChooseFile(PathOf("data.txt"), 4);
  Grid.OpenFile();
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmAskOptionsText"});
  ASSERT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  // Row 0 and column 0 are headings: cell (0, 0) holds "Label" and the attribute names follow from
  // column 1.
  EXPECT_EQ(Grid.GetCell(0, 0), "Label");
  EXPECT_EQ(Grid.GetCell(1, 0), "a");
  // Without a declared type, a column holding 1 and 2 becomes continuous, while x and y become
  // categories.
  EXPECT_TRUE(Grid.GetDataset().GetVariable(0)->IsContinuous());
  EXPECT_EQ(Grid.GetCellLabel(2, 2), "y");
  EXPECT_TRUE(Grid.Visible());
  EXPECT_EQ(Port.Results.back()->WindowClass(), "TFrmAbortImportText");
  EXPECT_FALSE(Grid.Progress().Running());
  // The extension is replaced, so a later save goes to a native file beside the text and not over
  // it.
  EXPECT_EQ(Grid.GetFileName(), PathOf("data.FVM"));
  // The options dialog cancelled: the dataset read before stays.
  ChooseFile(PathOf("data.txt"), 4);
  // The options queued for the first open are used up, so this dialog is cancelled.
  Grid.OpenFile();
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.GetFileName(), PathOf("data.FVM"));
  // ".arff" whatever the filter.
  ChooseFile(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff", 1);
  Grid.OpenFile();
  EXPECT_EQ(Grid.GetVariableCount(), 5);
  EXPECT_EQ(Grid.GetExampleCount(), 14);
  EXPECT_EQ(Grid.GetCell(5, 0), "play");
}

TEST_F(IOGridTest, OpenAndImportReadSparseText) {
  // The first number is the class, the rest are index:value pairs in any order. The highest index
  // is 3, so the columns are the class and V1 to V3, four in all. The second example has a class
  // and no pairs.
  WriteFile("data.txt", "2 3:1.5 1:4\n1\n");
  ChooseFile(PathOf("data.txt"), kOpenSparseFilter);
  Grid.OpenFile();
  EXPECT_TRUE(Port.DialogClasses.empty());  // no text options: sparse text
  ASSERT_EQ(Grid.GetVariableCount(), 4);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(Grid.GetCell(1, 0), "classe");
  EXPECT_EQ(Grid.GetCell(4, 0), "V3");
  // Columns are counted from 0 here and from 1 in GetCell, so index 3 is V3, the column headed in
  // cell (4, 0).
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(3)->GetValue(1), 1.5f);
  // V2 is not listed for the first example, and a missing pair reads as 0.
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(2)->GetValue(1), 0.0f);
  // The import's fourth choice reads the file too.
  Grid.NewFile();
  ChooseFile(PathOf("data.txt"), 4);
  Grid.Import();
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Grid.GetVariableCount(), 4);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_EQ(Grid.GetFileName(), PathOf("data.FVM"));
}

TEST_F(IOGridTest, OpenAndImportNameTheDatasetAfterItsFileAndListTheNamesAndLabelsCut) {
  const std::string vote = std::string(VARNEL_TEST_DATA) + "/vote.arff";
  // The path serves only as the expected dataset name; nothing is written beside the test data.
  const std::string voteNative = (fs::path(VARNEL_TEST_DATA) / "vote.FVM").string();
  WriteFile("long.txt", "a name longer than twenty-five 1;a name longer than twenty-five 2\r\n"
                        "a label longer than twenty-five 1;1\r\na label longer than twenty-five 2;2\r\n");
  WriteFile("short.arff", "@attribute x numeric\n@data\n1\n");
  // The older format keeps values and descriptions apart: the ".dat" rows hold a label and codes,
  // and the ".par" file beside it names the attributes and their categories.
  WriteFile("long.dat", "e1 1 2\r\ne2 2 1\r\n");
  WriteFile("long.par", "TITRE : t;\r\n\r\nVARIABLE\r\na-name-longer-than-twenty-five-1 : MINI=0,MAXI=2\r\n"
                        "a-name-longer-than-twenty-five-2 : a-label-longer-than-twenty-five-1=1,"
                        "a-label-longer-than-twenty-five-2=2;\r\n");
  struct Case {
    std::string Path;
    int Filter;
    bool Import;
    std::string FileName;
    // The number of names and labels expected to be shortened: two names and two labels give 4 for
    // the long files, and 0 means no message at all.
    size_t Cut;
  } cases[] = {
      {vote, 1, false, voteNative, 5},
      {vote, 3, true, voteNative, 5},
      {PathOf("long.txt"), 4, false, PathOf("long.FVM"), 4},
      {PathOf("long.txt"), 1, true, PathOf("long.FVM"), 4},
      {PathOf("long.dat"), 2, true, PathOf("long.FVM"), 4},
      {PathOf("short.arff"), 5, false, PathOf("short.FVM"), 0},
  };
  for (const Case& c : cases) {
    Port.Messages.clear();
    Grid.New(1, 1);
    // Of these formats only the text one asks for options, so an answer is queued for it alone and
    // none is left for the next case.
    if (fs::path(c.Path).extension() == ".txt")
      Port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Other, ";", true));
    ChooseFile(c.Path, c.Filter);
    if (c.Import)
      Grid.Import();
    else
      Grid.OpenFile();
    // The file's name, with the native extension: a save never writes over
    // the file read.
    EXPECT_EQ(Grid.GetFileName(), c.FileName) << c.Path;
    if (c.Cut == 0) {
      EXPECT_TRUE(Port.Messages.empty()) << c.Path;
      continue;
    }
    ASSERT_EQ(Port.Messages.size(), 1u) << c.Path;
    EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Warning);
    const std::string& text = Port.Messages[0].Text;
    EXPECT_EQ(text.rfind("Some names or labels of \"" + c.Path + "\" are longer than 25 characters", 0), 0u)
        << text;
    // Each shortened entry stands on its own line after the heading, so the line breaks count the
    // entries.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<std::ptrdiff_t>(c.Cut)) << text;
  }
  // The text file's two names and two labels are cut apart.
  EXPECT_EQ(Grid.GetCell(1, 0), "x");
  Port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Other, ";", true));
  ChooseFile(PathOf("long.txt"), 4);
  Grid.OpenFile();
  // The limit is 25 characters. Both names would be cut to the same text, so they keep 23
  // characters and end in "~1" and "~2".
  EXPECT_EQ(Grid.GetCell(1, 0), "a name longer than twen~1");
  EXPECT_EQ(Grid.GetCell(2, 0), "a name longer than twen~2");
  EXPECT_EQ(Grid.GetCellLabel(1, 2), "a label longer than twe~2");
  EXPECT_NE(Port.Messages.back().Text.find(
                "  category \"a label longer than twenty-five 1\" kept as \"a label longer than twe~1\" in attribute "
                "\"a name longer than twen~1\""),
            std::string::npos);
  // From the clipboard likewise.
  Port.Messages.clear();
  Port.SetClipboardText("a name longer than twenty-five characters\tb\r\n1\t2\r\n");
  Grid.ProcessCommandLine({"spreadsheet_speaking"});
  // This name clashes with no other, so it is simply cut at 25 characters and gets no number.
  EXPECT_EQ(Grid.GetCell(1, 0), "a name longer than twenty");
  ASSERT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Port.Messages[0].Text.rfind("Some names or labels of the clipboard are longer", 0), 0u);
}

TEST_F(IOGridTest, ImportNamesTheDatasetAfterTheFileAndAbortKeepsWhatWasRead) {
  std::string text = "v\n";
  for (int i = 1; i <= 100; ++i) text += std::to_string(i) + "\n";
  WriteFile("hundred.txt", text);
  // This second port takes the place of the fixture's while it lives, so the answers below are
  // queued in it and not through ChooseFile.
  AbortingPort port;
  port.Grid = &Grid;
  // Each pump of window messages counts one down, so the tenth during the read presses Abort.
  port.AbortAfter = 10;
  Grid.PumpInterval = 0;  // messages run at every line
  port.Dialogs.push_back(TextOptions(TFrmAskOptionsText::TDelimiter::Tabs, "", true));
  port.Files.push_back(PathOf("hundred.txt"));
  port.FilterIndexes.push_back(1);
  Grid.Import();
  EXPECT_EQ(port.FileRequests.back().Filter, SImportFilter);
  EXPECT_EQ(Grid.GetFileName(), PathOf("hundred.FVM"));
  // The range leaves room for a few pumps that do not belong to a row, such as one for the names
  // line.
  EXPECT_GE(Grid.GetExampleCount(), 8);
  EXPECT_LE(Grid.GetExampleCount(), 10);  // the loop stopped at its next line
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(0)->GetValue(1), 1.0f);
  EXPECT_FALSE(Grid.Progress().Running());
  // Stopping early is the user's choice, so the rows already read become the dataset without a
  // warning.
  EXPECT_TRUE(port.Messages.empty());
}

TEST_F(IOGridTest, ExportWritesTheChosenFormatAndReadsBackTheSame) {
  Grid.ReplaceDataset(IrisLike());
  // Text: "All Variables" and two attributes selected export every attribute.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmAskEx&>(r);
    d.Attributes.Selected = {0, 1, 2};
    d.VariablesNames = true;
    d.Delimiter = TFrmAskEx::TDelimiter::Other;
    d.OtherText = ";";
    return true;
  });
  ChooseFile(PathOf("out"), 1);  // no extension: the filter's
  Grid.Export();
  // The last row has no line end, and 6.0 is written as "6".
  EXPECT_EQ(ReadFile("out.txt"), "petal length;class\r\n1.4;setosa\r\n4.7;versicolor\r\n6;virginica\r\n150.7;virginica");
  EXPECT_EQ(Port.StatusTexts[1].back().rfind("Exec.Time : ", 0), 0u);
  // The older format: the attribute choice with its label box hidden, the
  // title and class, then imported again.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmAskEx2&>(r);
    EXPECT_FALSE(d.LabelBoxVisible);
    return true;
  });
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = dynamic_cast<TFrmAskExVrn&>(r);
    // The continuous attribute is not offered, since a class needs categories.
    EXPECT_EQ(d.ClassChoices, std::vector<std::string>{"class"});
    d.Title = "iris";
    return true;
  });
  ChooseFile(PathOf("old"), 2);
  Grid.Export();
  // The class is written by its position counted from 1, and "class" is the second attribute. The
  // name "old" has gained its extensions, giving the pair "old.dat" and "old.par".
  EXPECT_NE(ReadFile("old.par").find("ENDOGENE = 2 ;"), std::string::npos);
  ChooseFile(PathOf("old.dat"), 2);
  Grid.Import();
  ASSERT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(0)->GetValue(4), 150.7f);
  EXPECT_EQ(Grid.GetCellLabel(2, 3), "virginica");
  EXPECT_EQ(Grid.GetFileName(), PathOf("old.FVM"));
  // ARFF, then imported again.
  ChooseFile(PathOf("out.arff"), 4);
  Grid.Export();
  // The dataset is emptied before the import; otherwise the checks could pass on the data that was
  // just exported.
  Grid.NewFile();
  ChooseFile(PathOf("out.arff"), 3);
  Grid.Import();
  ASSERT_EQ(Grid.GetExampleCount(), 4);
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(0)->GetValue(4), 150.7f);
  EXPECT_EQ(Grid.GetCellLabel(2, 2), "versicolor");
  EXPECT_EQ(Grid.GetFileName(), PathOf("out.FVM"));
  // HTML.
  ChooseFile(PathOf("out.html"), 3);
  Grid.Export();
  EXPECT_NE(ReadFile("out.html").find("<TH>petal_length</TH>"), std::string::npos);  // as ARFF wrote it
  EXPECT_TRUE(Port.Messages.empty());
}

TEST_F(IOGridTest, ClipboardHandOverReadsTabSeparatedTextWithCommas) {
  // The comma in "1,5" is a decimal sign, since tabs alone separate the columns: the row holds two
  // values, 1.5 and 2.
  Port.SetClipboardText("x\ty\r\n1,5\t2\r\n");
  Grid.ProcessCommandLine({"spreadsheet_speaking"});
  EXPECT_EQ(Waits, std::vector<int32_t>{2000});
  EXPECT_TRUE(Port.Messages.empty());
  ASSERT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.GetExampleCount(), 1);
  EXPECT_EQ(Grid.GetCell(1, 0), "x");
  EXPECT_EQ(Grid.GetCell(2, 0), "y");
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(0)->GetValue(1), 1.5f);
  EXPECT_FLOAT_EQ(Grid.GetDataset().GetVariable(1)->GetValue(1), 2.0f);
  // The clipboard has no file name to pass on, so the dataset is called "NEW.FVM".
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
  EXPECT_FALSE(Port.ClipboardHasText);  // the workbench empties the clipboard
  // The association-rule program leaves it as it was.
  Grid.ClipboardHandOver = TClipboardHandOver::Immediate;
  Port.SetClipboardText("a\tb\r\n3\t4\r\n5\t6\r\n");
  Grid.ProcessCommandLine({"spreadsheet_speaking"});
  // The count stays at the one wait of the workbench run.
  EXPECT_EQ(Waits.size(), 1u);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
  EXPECT_TRUE(Port.ClipboardHasText);
  EXPECT_EQ(Port.Clipboard, "a\tb\r\n3\t4\r\n5\t6\r\n");
}

// The grid's exports and samples among the writers on a full disk and in a
// read-only folder (platform/testing/WriteFaults.h): the previous file
// stays, the user is told which file and why.
TEST_F(IOGridTest, ExportsAndSamplesKeepThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  Grid.ReplaceDataset(IrisLike());
  WriteFile("source.txt", "name\n" + Lines(1, 50));
  // Gathers what the user would learn from a command, whether it throws or shows a message. The
  // question about replacing and the "picked from" summary are dropped because they appear on
  // success too, so an empty result means that no fault was told.
  const auto told = [this](const std::function<void()>& command) {
    Port.Messages.clear();
    std::string text;
    try {
      command();
    } catch (const std::exception& e) {
      text = e.what();
    }
    for (const std::string& m : Port.MessageTexts())
      if (m != SOverwriteOnExport && m.find(" picked from ") == std::string::npos) text += m;
    return text;
  };
  const auto exported = [&](int filter) {
    // filter is copied because this inner function is called after exported has returned, when its
    // parameter is gone. told and the fixture live to the end of the test, so a reference is
    // enough for them.
    return [&, filter](const fs::path& target) {
      ChooseFile(target.string(), filter);
      Port.Answers.push_back(Answer::Yes);  // replace the previous file
      return told([&] { Grid.Export(); });
    };
  };
  const std::vector<writefaults::WriterCase> writers = {
      {"grid export, HTML", "export.html", exported(3)},
      {"grid export, ARFF", "export.arff", exported(4)},
      {"sample by ratio", "ratio.txt",
       [&](const fs::path& target) {
         // A ratio of 1 keeps all 50 rows, so the amount written does not depend on the draw.
         AnswerSampling<TFrmPickRows>("source.txt", target.string(), [](TFrmPickRows& d) { d.Ratio = "1"; });
         return told([&] { Grid.PickRowsFromText(); });
       }},
      {"sample of a size", "reservoir.txt",
       [&](const fs::path& target) {
         // The default of 10000 exceeds the source, so the whole file is written here too.
         AnswerSampling<TFrmPrmPickSample>("source.txt", target.string());
         return told([&] { Grid.PickRowsReservoir(); });
       }},
  };
  // The checks work in a folder below Dir, so TearDown removes whatever they leave behind.
  for (const writefaults::WriterCase& c : writers) writefaults::CheckWriteFaults(c, Dir / "faults");
}
