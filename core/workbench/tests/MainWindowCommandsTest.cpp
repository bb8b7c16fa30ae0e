// The main window's commands and menu rules, without any window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/model/UObjectList.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/tests/PluginRegistry.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ULearningSetAccess.h"
#include "core/workbench/UResamplingFolds.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

using I = TMainItem;

// Keeps what the commands ask of the window layer so that tests can read it back. Released gets
// one entry per call, so its size counts the stops, while ExplorerLines holds only the lines of
// the latest call.
class FakeHost : public TMainWindowHost {
 public:
  void ReleaseChildWindows(const std::vector<std::string>& keptClasses) override {
    Released.push_back(keptClasses);
  }
  void ShowExplorerParameters(const std::vector<std::string>& lines) override { ExplorerLines = lines; }
  void EnableEditorDataMenu() override { ++DataMenuEnabled; }

  std::vector<std::vector<std::string>> Released;
  std::vector<std::string> ExplorerLines;
  int DataMenuEnabled = 0;
};

// An in-memory learning set with two separate selections: Class and Predictive, which Choose fills
// and the access methods return, and the one inside Analysis, which works on Data. Setting one
// does not set the other; MainLearning sets the class attribute in both because the menus read the
// first and learning works on the second.
class FakeGrid : public TLearningSetAccess {
 public:
  // The columns belong to Columns, and Predictive only points at them. Without this flag, emptying
  // the list would free columns that Columns frees again, and that tests choose a second time
  // after a refusal.
  FakeGrid() { Predictive.OwnsItems = false; }
  ~FakeGrid() override { Predictive.DeleteAll(); }

  // Adds a column of three examples; kind 0 is continuous, 1 and 2 are discrete. The reference
  // returned stays valid when further columns are added, because the vector holds pointers and not
  // the columns themselves.
  TDataVar& AddColumn(const std::string& name, uint8_t kind) {
    Columns.push_back(std::make_unique<TDataVar>(name, nullptr, 3, kind));
    return *Columns.back();
  }
  // Replaces the class attribute but appends to the predictive list, so a second call starts from
  // an empty list only if ClearAttributeSelection ran in between.
  void Choose(TDataVar* classAttribute, std::initializer_list<TDataVar*> predictive) {
    Class = classAttribute;
    for (TDataVar* c : predictive) Predictive.Add(c);
  }

  TDataVar* ClassAttribute() const override { return Class; }
  const TObjectList& PredictiveAttributes() const override { return Predictive; }
  // Forgets the choice but leaves the columns alive. TreeRedrawn counts the calls, which lets a
  // test tell one clearing from several.
  void ClearAttributeSelection() override {
    Class = nullptr;
    Predictive.DeleteAll();
    ++TreeRedrawn;
  }
  void SetEditing(bool on) override { Editing = on; }
  TAnalysisGrid& AnalysisGrid() override { return Analysis; }
  const TListeIndividus& LearningExamples() const override { return Learning; }
  const TListeIndividus& IdleExamples() const override { return Idle; }
  // The size comes from the analysis grid, that is from Data and its ExampleCount, not from the
  // columns made by AddColumn. The list is sized first because FillAll fills the places it already
  // has: with 4 examples it becomes 1, 2, 3, 4.
  void SelectAllExamples() override {
    Learning.SetSize(Analysis.GetExampleCount());
    Learning.FillAll();
    ++AllSelected;
  }
  void SelectActiveExamples() override {}

  TListeVariable Data;
  // Declared after Data, since it is constructed on Data and members are built in the order of
  // declaration.
  TDatasetAnalysisGrid Analysis{Data, "weather.fvm"};
  TListeIndividus Learning;
  TListeIndividus Idle;
  int AllSelected = 0;
  std::vector<std::unique_ptr<TDataVar>> Columns;
  TDataVar* Class = nullptr;
  TObjectList Predictive;
  bool Editing = false;
  int TreeRedrawn = 0;
};

// A method dialog that accepts discrete attributes only, as the learners'
// dialogs do: erases its section, writes its keys and sets the flags.
class TDiscreteOnlyDialog : public TFormParameters {
 public:
  using TFormParameters::TFormParameters;
  std::string ClassName() const override { return "TFrmDlgNaiveBayes"; }
  // The section is erased first so that no key of the method chosen before survives; the explorer
  // then shows exactly the three keys written here. KindMode 1 makes the check that follows the
  // dialog refuse continuous attributes.
  void Confirm() override {
    Parameters->Store.EraseSection(Section);
    Parameters->Store.WriteString(Section, KeyMethodName, "Naive Bayes");
    Parameters->Store.WriteString(Section, KeyMethodClassName, "TNaiveBayes");
    Parameters->Store.WriteInteger(Section, KeyHdl, 61);
    Parameters->KindMode = 1;
    Parameters->PositiveValueNeeded = 1;
  }
};

// Gives each test its own settings directory, a scripted port and a main window command object on
// recording doubles. Methods, parameters, dialog classes and the column class are global to the
// process, so SetUp and TearDown must bracket their use.
class MainCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllMethods();
    InitCalcParameters();
    // The test's name is part of the path, so two tests of one run do not read each other's
    // settings files.
    Dir = fs::temp_directory_path() / ("varnel_main_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override {
    // A test may leave buffered columns in force through its settings file; without this line the
    // columns created by later tests would be of that class too.
    SetColumnClass(DataVarClass);
    ParameterDialogClasses().Clear();
    FinalizeCalcParameters();
    fs::remove_all(Dir);
  }
  // FormCreate looks for the settings file in this directory; the path ends with a slash.
  std::string ProgramDir() const { return Dir.string() + "/"; }
  // Binary mode writes the line ends as given, so the cases with "\r\n" and with "\n" reach the
  // reader unchanged on any platform.
  void WriteSettings(const std::string& fileName, const std::string& text) {
    std::ofstream(Dir / fileName, std::ios::binary) << text;
  }

  fs::path Dir;
  ScopedScriptedPort Port;
  FakeHost Host;
  FakeGrid Grid;
  // Declared last: it is built on Host, and members are destroyed in reverse order, so it goes
  // before the host, the grid and the port that it works with.
  TMainCommands Commands{Host};
};

}  // namespace

// ---------------------------------------------------------------- menu rules

TEST(MainMenuRules, AnalysisMenuFollowsTheAnalysisTheClassAttributeAndTheMethodFlags) {
  // The order matters: the enabled items are collected by walking this list, so the expected lists
  // below have to name theirs in the same order.
  const std::vector<I> ruled = {I::StopAnalysis,      I::Classification,    I::Test,     I::LiftRocCurve,
                                I::Learning,          I::ErrorMeasurements, I::FeatureSelection,
                                I::SetPositiveClass,  I::SetCosts,          I::SetPriors};
  struct Case {
    // Filled in the order analysis, class attribute, priors flag, then the costs and positive
    // value flags. {false, true, 1, 0, 0} therefore means no analysis, a class attribute, and a
    // method that uses priors only.
    TAnalysisMenuInputs In;
    std::vector<I> Enabled;  // of the ruled items
  };
  const Case cases[] = {
      // No analysis, no class attribute: nothing needing a class is offered.
      {{false, false, 1, 1, 1}, {}},
      // No analysis, a class attribute: learning, evaluating, selecting and the
      // settings the method uses.
      {{false, true, 1, 0, 0}, {I::Learning, I::ErrorMeasurements, I::FeatureSelection, I::SetPriors}},
      {{false, true, 0, 1, 1},
       {I::Learning, I::ErrorMeasurements, I::FeatureSelection, I::SetPositiveClass, I::SetCosts}},
      // An analysis: stop, classify, test and the curves; no settings whatever
      // the flags.
      {{true, true, 1, 1, 1}, {I::StopAnalysis, I::Classification, I::Test, I::LiftRocCurve}},
      // An analysis whose class attribute went (a file opened meanwhile): only
      // stopping and the curves.
      {{true, false, 1, 1, 1}, {I::StopAnalysis, I::LiftRocCurve}},
  };
  // The starting state is chosen against the rules: without an analysis all ruled items start
  // enabled, so the rules must switch off stopping and testing; with one they all start disabled,
  // so the rules must switch stopping on. A rule that forgot such an item would show up.
  for (const Case& c : cases) {
    TMainMenuState menu;
    // Whatever an earlier opening left, the rules decide every ruled item.
    for (I item : ruled) menu.SetEnabled(item, !c.In.HasAnalysis);
    ApplyAnalysisMenuRules(menu, c.In);
    std::vector<I> enabled;
    for (I item : ruled)
      if (menu.Enabled(item)) enabled.push_back(item);
    EXPECT_EQ(enabled, c.Enabled) << "analysis " << c.In.HasAnalysis << " class " << c.In.HasClassAttribute
                                  << " flags " << c.In.PriorsUsable << c.In.CostsUsable << c.In.PositiveValueNeeded;
    // Items the rules do not touch keep their state.
    EXPECT_TRUE(menu.Enabled(I::DefineClassAttribute));
    // Checked together with the item above because one starts enabled and the other disabled, so a
    // rule that set all items alike would fail one of the two.
    EXPECT_FALSE(menu.Enabled(I::SetWeightField));
  }
}

// The return value tells whether the choice is refused: true with an analysis, false without. Both
// calls use the same menu, so the second also proves that the items come back on after the
// analysis is gone.
TEST(MainMenuRules, MethodChoiceIsRefusedWhileAnAnalysisExists) {
  TMainMenuState menu;
  EXPECT_TRUE(ApplyInductionMenuRules(menu, true));
  EXPECT_FALSE(menu.Enabled(I::StandardAlgorithm));
  EXPECT_FALSE(menu.Enabled(I::BoostingStrategies));
  EXPECT_FALSE(ApplyInductionMenuRules(menu, false));
  EXPECT_TRUE(menu.Enabled(I::StandardAlgorithm));
  EXPECT_TRUE(menu.Enabled(I::BoostingStrategies));
  // The hidden, disabled "Feature s&election..." stays so.
  EXPECT_FALSE(menu.Enabled(I::FeatureSelectionMethod));
  EXPECT_FALSE(menu[I::FeatureSelectionMethod].Visible);
}

// Each opening works the state out afresh from the learning set and the global parameters, so
// changes made between two openings show only after the next one.
TEST_F(MainCommands, OpeningTheMenusReadsTheGridAndTheStore) {
  Commands.OpenInductionMenu();
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(Commands.Menu.Enabled(I::StandardAlgorithm));

  Commands.OpenAnalysisMenu();  // no grid yet: no class attribute
  EXPECT_FALSE(Commands.Menu.Enabled(I::Learning));

  Commands.SetLearningSet(&Grid);
  TDataVar& c = Grid.AddColumn("class", 1);
  // A class attribute alone is enough for learning to be offered; the list of predictive
  // attributes is left empty here.
  Grid.Choose(&c, {});
  AlgoParameters().PriorsUsable = 0;
  AlgoParameters().CostsUsable = 1;
  Commands.OpenAnalysisMenu();
  EXPECT_TRUE(Commands.Menu.Enabled(I::Learning));
  EXPECT_FALSE(Commands.Menu.Enabled(I::SetPriors));
  EXPECT_TRUE(Commands.Menu.Enabled(I::SetCosts));
  // This item is enabled when the commands are created; opening the menu with no analysis object
  // turns it off.
  EXPECT_FALSE(Commands.Menu.Enabled(I::StopAnalysis));
}

// ------------------------------------------------------------ attribute kinds

TEST(AttributeKinds, MethodsAcceptTheirKindsOnly) {
  // The last argument is the kind: 0 is continuous, 1 and 2 are discrete. Mode 1 accepts the
  // discrete kinds, mode 2 the continuous one.
  TDataVar continuous("x", nullptr, 1, 0), discrete("d", nullptr, 1, 1), discrete2("e", nullptr, 1, 2);
  struct Case {
    std::vector<TDataVar*> Attributes;
    int KindMode;
    bool Accepted;
  };
  const Case cases[] = {
      {{}, 1, true},                              // nothing chosen: nothing to refuse
      {{}, 2, true},
      {{&discrete, &discrete2}, 1, true},         // kinds 1 and 2 are both discrete
      {{&discrete, &continuous}, 1, false},
      {{&continuous}, 2, true},
      {{&continuous, &discrete2}, 2, false},
      {{&continuous, &discrete}, 3, true},        // any other mode accepts all
      {{&continuous, &discrete}, 0, true},
      {{&continuous, &discrete}, -1, true},
  };
  for (const Case& c : cases) {
    TObjectList list;
    // The columns are local variables of the test, so the list must not free them.
    list.OwnsItems = false;
    for (TDataVar* a : c.Attributes) list.Add(a);
    EXPECT_EQ(AttributeKindsAccepted(list, c.KindMode), c.Accepted)
        << "mode " << c.KindMode << ", " << c.Attributes.size() << " attributes";
    list.DeleteAll();
  }
}

// Follows one confirmed dialog through its effects: the keys reach the store, the status text and
// the explorer are refreshed, and then the chosen attributes are checked against the new KindMode.
// One refused attribute, here the continuous x, clears the whole selection, the class attribute
// included.
TEST_F(MainCommands, ChosenMethodRefusingTheChosenAttributesClearsThem) {
  ParameterDialogClasses().RegisterClass<TDiscreteOnlyDialog>("TFrmDlgNaiveBayes");
  Commands.FormCreate(ProgramDir());
  Commands.SetLearningSet(&Grid);
  TDataVar& c = Grid.AddColumn("class", 1);
  TDataVar& x = Grid.AddColumn("x", 0);
  TDataVar& d = Grid.AddColumn("d", 1);
  Grid.Choose(&c, {&d, &x});
  AlgoParameters().PositiveValueNeeded = 1;

  // Returning true confirms the dialog, which leads to the writes of TDiscreteOnlyDialog::Confirm.
  Port.Dialogs.push_back([](DialogRequest&) { return true; });
  Commands.ApplyMethodDialog("Naive Bayes");
  EXPECT_EQ(Port.DialogClasses, std::vector<std::string>{"TFrmDlgNaiveBayes"});
  // FormCreate has already put the start-up method in this pane, so the last text is the one that
  // counts.
  EXPECT_EQ(Port.StatusTexts[0].back(), "Naive Bayes");
  EXPECT_EQ(Host.ExplorerLines,
            (std::vector<std::string>{"MethodName=Naive Bayes", "MethodClassName=TNaiveBayes", "Hdl=61"}));
  EXPECT_EQ(Port.MessageTexts(),
            std::vector<std::string>{"Active attribute selection is not compatible with this algorithm"});
  EXPECT_EQ(Port.Messages[0].Kind, MessageKind::Information);
  EXPECT_EQ(Grid.Class, nullptr);
  EXPECT_EQ(Grid.Predictive.Count(), 0);
  EXPECT_EQ(Grid.TreeRedrawn, 1);
  EXPECT_EQ(AlgoParameters().PositiveValueNeeded, 1);  // the dialog's own flag

  // Discrete attributes only now pass.
  Grid.Choose(&c, {&d});
  // A scripted answer serves one dialog. Without a second one this call would count as cancelled.
  Port.Dialogs.push_back([](DialogRequest&) { return true; });
  Commands.ApplyMethodDialog("Naive Bayes");
  // Still the one message of the first refusal, so the second choice was accepted silently.
  EXPECT_EQ(Port.Messages.size(), 1u);
  EXPECT_EQ(Grid.Class, &c);
}

// Cancelling leaves the method in force, but the status text, the explorer and the attribute check
// run all the same.
TEST_F(MainCommands, CancelledDialogStillRefreshesAndChecksTheCurrentMethod) {
  ParameterDialogClasses().RegisterClass<TDiscreteOnlyDialog>("TFrmDlgNaiveBayes");
  Commands.FormCreate(ProgramDir());
  Commands.SetLearningSet(&Grid);
  TDataVar& c = Grid.AddColumn("class", 1);
  TDataVar& x = Grid.AddColumn("x", 0);
  Grid.Choose(&c, {&x});
  // The current method accepts continuous attributes only; the dialog of
  // another one is cancelled.
  AlgoParameters().KindMode = 2;
  // Set after FormCreate, which writes its own start-up values over both flags.
  AlgoParameters().PositiveValueNeeded = 1;
  // Drops the text FormCreate wrote, so the one found afterwards must come from the refresh after
  // the cancelled dialog.
  Port.StatusTexts[0].clear();
  Commands.ApplyMethodDialog("Naive Bayes");  // no scripted answer: Cancel
  EXPECT_EQ(Port.DialogClasses.size(), 1u);
  EXPECT_EQ(AlgoParameters().PositiveValueNeeded, 0);  // reset before the dialog
  EXPECT_EQ(Port.StatusTexts[0], std::vector<std::string>{"Improved ChAID (Tschuprow Goodness of Split)"});
  EXPECT_EQ(Host.ExplorerLines.front(), "MethodName=Improved ChAID (Tschuprow Goodness of Split)");
  // Had the dialog's Confirm run, KindMode would now be 1 and the continuous x refused. No message
  // means that mode 2, set above, is still in force.
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Grid.Class, &c);

  // A method whose dialog this version does not have shows no dialog and
  // changes nothing but says so; the check still runs against the method in
  // force (discrete only here).
  AlgoParameters().KindMode = 1;
  // Set back to 1 because the cancelled dialog reset it. That it is still 1 after the call shows
  // that the reset belongs to the path on which a dialog is opened.
  AlgoParameters().PositiveValueNeeded = 1;
  Commands.ApplyMethodDialog("Improved ChAID for Rule Extractor");
  EXPECT_EQ(Port.DialogClasses.size(), 1u);
  EXPECT_EQ(AlgoParameters().PositiveValueNeeded, 1);
  EXPECT_EQ(Port.MessageTexts(),
            (std::vector<std::string>{"\"Improved ChAID for Rule Extractor\" is not available in this version",
                                      "Active attribute selection is not compatible with this algorithm"}));
  // A caption that is no method at all: nothing to say.
  Port.Messages.clear();
  // The refusal just before has emptied the selection, and an empty list passes in any mode, so
  // the check has nothing to report even though KindMode is still 1.
  Commands.ApplyMethodDialog("No such method");
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{});
  EXPECT_EQ(Grid.Class, nullptr);
}

// -------------------------------------------------------------------- start-up

TEST_F(MainCommands, CreationWritesTheStartupMethodAndShowsIt) {
  // Whatever the store held, creation starts from the start-up values.
  TAlgoParameter& store = AlgoParameters();
  // Values that differ from the start-up ones are put in first; otherwise the checks below would
  // also pass if creation wrote nothing.
  store.Store.WriteString(SectionParameters, KeyMethodName, "something else");
  store.Store.WriteString(SectionGlobal, KeyAggregating, "TBaggingLearning");
  store.KindMode = 1;
  store.PriorsUsable = 0;
  store.CostsUsable = 1;

  Commands.FormCreate(ProgramDir());
  EXPECT_EQ(store.Store.ReadString(SectionParameters, KeyMethodName, ""),
            "Improved ChAID (Tschuprow Goodness of Split)");
  EXPECT_EQ(store.Store.ReadString(SectionParameters, KeyMethodClassName, ""), "TArbreDecisionImprovedChAID");
  EXPECT_EQ(store.Store.ReadInteger(SectionParameters, KeyHdl, 0), 8);
  EXPECT_EQ(store.Store.ReadString(SectionGlobal, KeyAggregating, ""), "TSingleLearning");
  EXPECT_EQ(store.Store.ReadInteger(SectionGlobal, KeyNbDemande, 0), 1);
  // Mode 3 accepts both kinds, so the start-up method refuses no selection.
  EXPECT_EQ(store.KindMode, 3);
  EXPECT_EQ(store.PriorsUsable, 1);
  EXPECT_EQ(store.CostsUsable, 0);
  EXPECT_EQ(store.PositiveValueNeeded, 0);
  EXPECT_EQ(Port.StatusTexts[0], std::vector<std::string>{"Improved ChAID (Tschuprow Goodness of Split)"});
  // The second pane is for the execution time and stays empty until something has been learned.
  EXPECT_TRUE(Port.StatusTexts[1].empty());
}

// Only the value 1 turns buffering on: 0, 2 and "yes" do not, nor does the key in another section
// or in a file of another name. Section, key and file name match in any letter case.
TEST_F(MainCommands, SettingsFileChoosesTheColumnClass) {
  struct Case {
    const char* FileName;  // nullptr: no settings file
    const char* Text;
    bool Buffered;
  };
  const Case cases[] = {
      {nullptr, "", false},
      {"Varnel.ini", "[DATA MANAGEMENT]\r\nbuffered=1\r\n", true},
      {"Varnel.ini", "[data management]\nBUFFERED = 1\n", true},
      {"VARNEL.INI", "[DATA MANAGEMENT]\nbuffered=1\n", true},  // the name in another letter case
      {"Varnel.ini", "[DATA MANAGEMENT]\nbuffered=0\n", false},
      {"Varnel.ini", "[DATA MANAGEMENT]\nbuffered=2\n", false},
      {"Varnel.ini", "[DATA MANAGEMENT]\nbuffered=yes\n", false},
      {"Varnel.ini", "[OTHER]\nbuffered=1\n", false},
      {"Varnel.ini", "", false},
      {"Varnel.ini.bak", "[DATA MANAGEMENT]\nbuffered=1\n", false},
  };
  for (const Case& c : cases) {
    // Removes the file of the case before. Otherwise "Varnel.ini" and "VARNEL.INI" could lie side
    // by side, or the case without a file would find one.
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove(entry.path());
    if (c.FileName) WriteSettings(c.FileName, c.Text);
    // Taken after the file is written and before the commands run, so any later writing by them
    // would show as a newer time.
    const auto before = c.FileName ? fs::last_write_time(Dir / c.FileName) : fs::file_time_type();
    // The port outlives the loop, while the expected report is that of a single start.
    Port.ReportLines.clear();

    TMainCommands commands(Host);
    commands.FormCreate(ProgramDir());
    commands.FormShow();
    const std::string what = std::string(c.FileName ? c.FileName : "(none)") + ": " + c.Text;
    EXPECT_EQ(commands.IsBuffered(), c.Buffered) << what;
    // The column class is global and outlives each command object, so creation has to set it in
    // both directions: the case buffered=0 comes right after one that left buffered columns in
    // force.
    EXPECT_EQ(GetColumnClass().Name, c.Buffered ? BufferedDataVarClass.Name : DataVarClass.Name) << what;
    EXPECT_EQ(Port.ReportLines,
              std::vector<std::string>{c.Buffered
                                           ? "Data Management --> Buffered, Caution : some features are not available"
                                           : "Data Management --> Not buffered, All features are available"})
        << what;
    // The settings file is read, never written.
    if (c.FileName) {
      EXPECT_EQ(fs::last_write_time(Dir / c.FileName), before) << what;
    }
  }
  // New datasets take the class in force.
  WriteSettings("Varnel.ini", "[DATA MANAGEMENT]\nbuffered=1\n");
  Commands.FormCreate(ProgramDir());
  TListeVariable dataset;
  EXPECT_EQ(dataset.NewColumn("x", 3, 0)->ClassName(), "TBufferedDataVar");
}

// ------------------------------------------------------------------- stopping

TEST_F(MainCommands, StopKeepsTheEditorTheReportAndTheExplorerAndUnlocksTheGrid) {
  // Stopping does three things that are checked here: it releases the child windows except the
  // classes named, disables its own menu item, and makes the grid and the editor's data menu
  // usable again.
  Commands.SetLearningSet(&Grid);
  EXPECT_TRUE(Commands.Execute(I::StopAnalysis));
  ASSERT_EQ(Host.Released.size(), 1u);
  EXPECT_EQ(Host.Released[0],
            (std::vector<std::string>{"TFrmLSEditor", "TFrmAnalysisReport", "TFrmAfficheAnalysisParameters"}));
  EXPECT_FALSE(Commands.Menu.Enabled(I::StopAnalysis));
  EXPECT_TRUE(Grid.Editing);
  EXPECT_EQ(Host.DataMenuEnabled, 1);

  // "Clos&e All" is the same command, whatever the state of "Sto&p analysis".
  Grid.Editing = false;
  EXPECT_TRUE(Commands.Execute(I::WindowCloseAll));
  EXPECT_EQ(Host.Released.size(), 2u);
  EXPECT_TRUE(Grid.Editing);
}

// CloseQuery returns true when the window may close. The first call runs the stop, which disables
// the menu item, and that is why the second call finds nothing to release.
TEST_F(MainCommands, ClosingStopsTheAnalysisOnlyWhenStoppingIsOffered) {
  // "Sto&p analysis" is offered at start: closing runs it and asks nothing.
  EXPECT_TRUE(Commands.CloseQuery());
  EXPECT_EQ(Host.Released.size(), 1u);
  EXPECT_TRUE(Port.Messages.empty());
  // Now it is not: closing releases nothing.
  EXPECT_TRUE(Commands.CloseQuery());
  EXPECT_EQ(Host.Released.size(), 1u);
}

// The host throws while releasing windows, a step of stopping that must not prevent the others:
// the exception stays inside StopAnalysis, and the unlocking and the menu change still happen.
TEST_F(MainCommands, StopFailureGoesToTheTraceLogAndTheGridIsUnlockedAnyway) {
  class FailingHost : public FakeHost {
   public:
    void ReleaseChildWindows(const std::vector<std::string>&) override { throw std::runtime_error("gone"); }
  } host;
  TMainCommands commands(host);
  commands.SetLearningSet(&Grid);
  EXPECT_NO_THROW(commands.StopAnalysis());
  EXPECT_TRUE(Grid.Editing);
  EXPECT_EQ(host.DataMenuEnabled, 1);
  EXPECT_FALSE(commands.Menu.Enabled(I::StopAnalysis));
}

// ------------------------------------------------------------------- learning

namespace {

// Global because the learner is created by its registered name and the test never holds it. It
// keeps the examples in the order in which they were passed, and SetUp empties it.
std::vector<int32_t> gLearnedExamples;

// Learns nothing; the store's "StubFail" 1 makes learning fail and
// "StubRefuse" 1 makes the learner's own construction fail.
class TStubLearner : public TLearning {
 public:
  // Both switches come from the section the learner is given; an absent key reads as 0, so the
  // stub succeeds by default. StubRefuse throws before an object exists, StubFail only once
  // learning has begun.
  explicit TStubLearner(const TLearningArgs& args) : TLearning(args) {
    if (args.Store->ReadInteger(args.Section, "StubRefuse", 0) == 1) throw EVarnelError("no depth given");
    Fail = args.Store->ReadInteger(args.Section, "StubFail", 0) == 1;
  }
  void Learning(const TListeIndividus& examples, TAnalysisGrid*) override {
    // Recorded before the failure is raised, so a failed learning still shows which examples it
    // was given.
    gLearnedExamples.assign(examples.begin(), examples.end());
    if (Fail) throw EVarnelError("boom");
  }
  void Classify(const TObjectList&, int32_t, TModalite*& prediction, TVecteur&, double& confidence) override {
    prediction = nullptr;
    confidence = 0;
  }

 private:
  bool Fail = false;
};

// Adds to the base fixture a small dataset of four examples and a learner that only records its
// examples, so the tests can follow the Learning command from the menu to the learner and back.
class MainLearning : public MainCommands {
 protected:
  void SetUp() override {
    MainCommands::SetUp();
    RegisterLearningFramework();
    RegisterLearningClass<TStubLearner>("TStubLearner");
    gLearnedExamples.clear();
    auto outlook = std::make_unique<TDataVar>("outlook", nullptr, 4, 1);
    outlook->Categories->AddCategory(1, "sunny");
    outlook->Categories->AddCategory(2, "rain");
    auto play = std::make_unique<TDataVar>("play", nullptr, 4, 1);
    play->Categories->AddCategory(1, "yes");
    play->Categories->AddCategory(2, "no");
    // Examples count from 1. outlook gets 1 + i % 2, that is 2, 1, 2, 1 (rain, sunny, rain,
    // sunny); play gets 1 + i / 3 in whole numbers, that is 1, 1, 2, 2 (yes, yes, no, no).
    for (int32_t i = 1; i <= 4; ++i) {
      outlook->SetValue(i, static_cast<float>(1 + i % 2));
      play->SetValue(i, static_cast<float>(1 + i / 3));
    }
    Grid.Data.AddVariable(std::move(outlook));
    Grid.Data.AddVariable(std::move(play));
    // SelectAllExamples takes its size from this count, so it has to be set for learning on all
    // examples to cover the four rows.
    Grid.Data.ExampleCount = 4;
    Grid.Analysis.SetClassAttribute(Grid.Data.FindVariable("play"));
    Grid.Analysis.SetPredictiveAttributes({"outlook"});
    // The menus ask the access object for the class attribute, not the analysis grid, so it is
    // copied there too; without it learning would not be offered.
    Grid.Class = Grid.Analysis.GetClassAttribute();
    // Starts unlocked, as FakeGrid does not by itself, so that a lock set by learning can be seen.
    Grid.Editing = true;
    Commands.SetLearningSet(&Grid);
    Commands.FormCreate(ProgramDir());
    // Must come after FormCreate, which writes the start-up method into the same section and would
    // replace the stub.
    Store().WriteString(SectionParameters, KeyMethodClassName, "TStubLearner");
    Store().WriteInteger(SectionParameters, KeyHdl, 0);
  }
  void TearDown() override {
    // The analysis object is global too. It is freed while the learner classes and the parameters
    // it was built from still exist.
    FreeAnalysisObject();
    LearningClasses().Clear();
    MainCommands::TearDown();
  }
  static TMemIniFile& Store() { return AlgoParameters().Store; }

  // The "&Analysis" menu as it opens now: which of the model's commands it offers.
  std::vector<bool> Offered() {
    Commands.OpenAnalysisMenu();
    // Order: learning, stop, test, classification. With a model the answer is {false, true, true,
    // true}, without one {true, false, false, false}.
    return {Commands.Menu.Enabled(I::Learning), Commands.Menu.Enabled(I::StopAnalysis),
            Commands.Menu.Enabled(I::Test), Commands.Menu.Enabled(I::Classification)};
  }
};

}  // namespace

// Covers both ways of choosing examples: an empty learning list makes the command select all of
// them, a list already filled is used as it is, in its own order.
TEST_F(MainLearning, LearnsOnEveryExampleWhenNoneIsChosenAndLocksTheGrid) {
  ASSERT_TRUE(Commands.Execute(I::Learning));
  EXPECT_EQ(Grid.AllSelected, 1);
  EXPECT_EQ(gLearnedExamples, (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_TRUE(Commands.HasAnalysis());
  EXPECT_EQ(AnalysisObject()->ClassName(), "TSingleLearning");
  EXPECT_FALSE(Grid.Editing);
  ASSERT_EQ(Port.StatusTexts[1].size(), 1u);
  EXPECT_TRUE(Port.StatusTexts[1][0].starts_with("Exec.Time : ")) << Port.StatusTexts[1][0];
  EXPECT_TRUE(Port.StatusTexts[1][0].ends_with(" ms")) << Port.StatusTexts[1][0];
  EXPECT_TRUE(Port.MessageTexts().empty());
  EXPECT_EQ(Offered(), (std::vector<bool>{false, true, true, true}));

  // Learning again keeps the examples chosen and replaces the object; closing
  // stops the analysis even though the menu has not opened since.
  Grid.Learning = TListeIndividus(2);
  // Put takes the place and then the example, so the list is 3, 1. The unsorted order shows that
  // the list is passed on untouched.
  Grid.Learning.Put(1, 3);
  Grid.Learning.Put(2, 1);
  // Offered() above has left this item enabled, so it is put off by hand; closing must then notice
  // the model itself and not rely on the menu.
  Commands.Menu.SetEnabled(I::StopAnalysis, false);
  Commands.Learning();
  EXPECT_EQ(Grid.AllSelected, 1);
  EXPECT_EQ(gLearnedExamples, (std::vector<int32_t>{3, 1}));
  EXPECT_TRUE(Commands.CloseQuery());
  EXPECT_FALSE(Commands.HasAnalysis());
  EXPECT_TRUE(Grid.Editing);
  EXPECT_EQ(Host.Released.size(), 1u);
}

// Three names are broken in turn: the learner, the strategy and the feature construction. Each
// gives the same message box, and neither the grid's lock nor the time pane is touched.
TEST_F(MainLearning, AnObjectThatCannotBeBuiltLearnsNothingAndLeavesTheGridEditable) {
  const std::function<void()> breakages[] = {
      [] { Store().WriteString(SectionParameters, KeyMethodClassName, "TCHAID"); },  // no such learner
      [] { Store().WriteString(SectionGlobal, KeyAggregating, "TNoSuchStrategy"); },
      [] { Store().WriteString(SectionFeatureConstruction, KeyMethodName, "TNoSuchConstruction"); },
  };
  for (size_t i = 0; i < std::size(breakages); ++i) {
    // The three settings are put right before each breakage, so that exactly one of them is wrong
    // at a time.
    Store().WriteString(SectionParameters, KeyMethodClassName, "TStubLearner");
    Store().WriteString(SectionGlobal, KeyAggregating, "TSingleLearning");
    Store().EraseSection(SectionFeatureConstruction);
    breakages[i]();
    Port.Messages.clear();
    Grid.Editing = true;
    Commands.Learning();
    EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Error on building learning object"}) << i;
    EXPECT_TRUE(gLearnedExamples.empty()) << i;
    EXPECT_FALSE(Commands.HasAnalysis()) << i;
    EXPECT_TRUE(Grid.Editing) << i;
    EXPECT_TRUE(Port.StatusTexts[1].empty()) << i;
    EXPECT_EQ(Offered(), (std::vector<bool>{true, false, false, false})) << i;
  }
}

// Unlike an object that cannot be built, a failure raised by the learner goes to the report and
// shows no message box. This holds for its constructor as well as for Learning.
TEST_F(MainLearning, AFailedLearningIsReportedAndLeavesNoModel) {
  struct Case {
    const char* Key;
    std::vector<std::string> Report;
  };
  const Case cases[] = {
      {"StubFail", {"erreur apprentissage :: boom"}},              // the learner fails
      {"StubRefuse", {"erreur apprentissage :: no depth given"}},  // the learner cannot be made
  };
  for (const Case& c : cases) {
    // Both switches are cleared before one is set; StubFail left over from the first case would
    // otherwise still be on in the second.
    Store().WriteInteger(SectionParameters, "StubFail", 0);
    Store().WriteInteger(SectionParameters, "StubRefuse", 0);
    Store().WriteInteger(SectionParameters, c.Key, 1);
    Port.ReportLines.clear();
    Port.StatusTexts[1].clear();
    Grid.Editing = true;
    // Counted from zero for each case, so 1 means that the failure made the data menu usable again
    // exactly once.
    Host.DataMenuEnabled = 0;

    EXPECT_NO_THROW(Commands.Learning()) << c.Key;
    EXPECT_EQ(Port.ReportLines, c.Report) << c.Key;
    EXPECT_TRUE(Port.MessageTexts().empty()) << c.Key;
    EXPECT_FALSE(Commands.HasAnalysis()) << c.Key;
    EXPECT_TRUE(Grid.Editing) << c.Key;
    EXPECT_EQ(Host.DataMenuEnabled, 1) << c.Key;
    EXPECT_TRUE(Port.StatusTexts[1].empty()) << c.Key;
    // Read before Offered() opens the menu, so this is the state the failed command itself left
    // behind.
    EXPECT_FALSE(Commands.Menu.Enabled(I::StopAnalysis)) << c.Key;
    EXPECT_EQ(Offered(), (std::vector<bool>{true, false, false, false})) << c.Key;
  }
}

// A plug-in may throw what is no standard exception: building its learner or
// learning, it is a learning error like any other and the program goes on; in
// classifying one example, that example stays missing.
TEST_F(MainLearning, APlugInThatThrowsAnIntIsALearningError) {
  // Scoped to this test, so the plug-in entry written below does not outlast it.
  test_support::ScopedPluginRegistry registry;
  registry.Write(test_support::ScopedPluginRegistry::Header(1) +
                 test_support::ScopedPluginRegistry::Entry(1, "Majority rule", VARNEL_TEST_PLUGIN, 1));
  std::string name;
  ASSERT_TRUE(AlgoParameters().LoadDllMethod(1, name));
  for (const char* where : {"build", "learn"}) {
    Store().WriteString(SectionParameters, "PluginThrows", where);
    Port.ReportLines.clear();
    Grid.Editing = true;
    EXPECT_NO_THROW(Commands.Learning()) << where;
    EXPECT_EQ(Port.ReportLines,
              std::vector<std::string>{"erreur apprentissage :: an exception that is not a standard one"})
        << where;
    EXPECT_FALSE(Commands.HasAnalysis()) << where;
    EXPECT_TRUE(Grid.Editing) << where;
  }

  // Learning now succeeds, because the plug-in throws only when asked to classify; the exception
  // is met later, inside Predict.
  Store().WriteString(SectionParameters, "PluginThrows", "classify");
  Port.ReportLines.clear();
  Commands.Learning();
  ASSERT_TRUE(Commands.HasAnalysis());
  EXPECT_TRUE(Port.ReportLines.empty());
  // Predict returns a column even though classifying throws for all four examples; each of them is
  // left missing and the loop over the others goes on.
  const auto predicted = AnalysisObject()->Predict(Grid.LearningExamples(), Grid.Analysis.GetPredictiveAttributes(), nullptr, 4);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(IsMissing(predicted->GetValue(i))) << i;
}

// The learning-set editor's grid itself, as the program hands it to the main
// window: defining the attributes, learning, the lock and stopping.
TEST_F(MainLearning, TheLearningSetGridIsTheAnalysisGridOfTheMainWindow) {
  // Uses the real grid instead of FakeGrid. ReplaceDataset takes the dataset over, so the
  // fixture's columns are copied into a new one, with their category codes, because the values
  // refer to those codes.
  TApprentissageGrid grid;
  auto data = std::make_unique<TListeVariable>();
  data->Labels = data->LabelClass->Create(4);
  data->ExampleCount = 4;
  for (int32_t j = 0; j < Grid.Data.Count(); ++j) {
    const TDataVar& source = *Grid.Data.GetVariable(j);
    auto column = std::make_unique<TDataVar>(source.Name, nullptr, 4, source.Kind);
    for (int32_t m = 0; m < source.Categories->Count(); ++m)
      column->Categories->AddCategory(source.Categories->GetModalite(m)->Code, source.Categories->GetModalite(m)->Label);
    for (int32_t i = 1; i <= 4; ++i) column->SetValue(i, source.GetValue(i));
    data->AddVariable(std::move(column));
  }
  grid.ReplaceDataset(std::move(data));
  grid.SetFileName("weather.fvm");
  TLearningSetGrid access(grid);
  Commands.SetLearningSet(&access);

  // "&Define class attribute..." runs the grid's attribute definition with the
  // method's accepted kinds.
  AlgoParameters().KindMode = 1;
  // Starts at -1, a value the dialog is not expected to give, so the 0 found later proves that the
  // answer ran. KindMode 1 reaches the dialog as RgType 0.
  int rgType = -1;
  Port.Dialogs.push_back([&](DialogRequest& r) {
    auto& d = dynamic_cast<TFrmSelectVar&>(r);
    rgType = d.RgType;
    d.EdClass = "play";
    d.LstBoxAttributes = {"outlook"};
    return true;
  });
  ASSERT_TRUE(Commands.Execute(I::DefineClassAttribute));
  EXPECT_EQ(rgType, 0);
  EXPECT_EQ(access.GetClassAttribute(), grid.GetDataset().FindVariable("play"));
  EXPECT_EQ(access.GetPredictiveAttributes().Count(), 1);
  EXPECT_EQ(access.GetCosts(), grid.Costs.get());
  EXPECT_EQ(access.GetDatasetName(), "weather.fvm");

  // "&Learning...": every example learns, the grid is locked.
  ASSERT_TRUE(Commands.Execute(I::Learning));
  EXPECT_EQ(gLearnedExamples, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(grid.Editing);
  char32_t key = U'1';
  grid.KeyPress(key);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"You cannot edit dataset during analysis process"});

  // A column the analysis adds widens the grid.
  TDataVar& added = access.AppendAttribute();
  EXPECT_EQ(grid.GetVariableCount(), 3);
  EXPECT_EQ(&added, grid.GetDataset().GetVariable(2));
  // A column built by a command (the classification's prediction column, a
  // node's examples) keeps its values, gets a name of its own and is shown;
  // the node commands reach the grid itself.
  auto prediction = grid.GetDataset().NewColumn("play", grid.GetExampleCount(), 0);
  prediction->SetValue(1, 7);
  // The name "play" is already taken by the class attribute, so the added column becomes "play_2";
  // its value 7 is kept. The grid now has four variables and one grid column more than that.
  TDataVar& shown = access.AddColumn(std::move(prediction));
  EXPECT_EQ(shown.Name, "play_2");
  EXPECT_EQ(shown.GetValue(1), 7);
  EXPECT_EQ(grid.GetVariableCount(), 4);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(access.GetStatGrid(), &grid);

  // Stopping unlocks it; clearing the selection keeps the columns.
  Commands.StopAnalysis();
  EXPECT_TRUE(grid.Editing);
  access.ClearAttributeSelection();
  EXPECT_EQ(grid.ClassAttribute, nullptr);
  EXPECT_EQ(grid.PredictiveAttributes.Count(), 0);
  EXPECT_EQ(grid.GetVariableCount(), 4);
  // access and grid are local and are destroyed when the test returns, while Commands lives until
  // the fixture is gone, so it is pointed back at the fixture's grid.
  Commands.SetLearningSet(&Grid);
}

TEST_F(MainCommands, AMethodDialogIsGivenTheGridsPositiveClass) {
  // The dialog class is looked up by the registered name, which the caption of the method leads
  // to; the name that ClassName() returns plays no part in finding it here.
  ParameterDialogClasses().RegisterClass<TDiscreteOnlyDialog>("TFrmDlgFTreeParameters");
  Commands.FormCreate(ProgramDir());
  // Neither -1 nor 2, so a dialog that did not open could not pass for one that was told
  // something.
  int32_t given = -5;
  const auto answer = [&](DialogRequest& r) {
    given = static_cast<TFormParameters&>(r).PositiveClass;
    return false;
  };
  // Without a learning set the dialog is told there is none.
  Port.Dialogs.push_back(answer);
  Commands.ApplyMethodDialog("One-Vs-All Decision Tree");
  EXPECT_EQ(given, -1);
  Commands.SetLearningSet(&Grid);
  Grid.PositiveClass() = 2;
  Port.Dialogs.push_back(answer);
  Commands.ApplyMethodDialog("One-Vs-All Decision Tree");
  EXPECT_EQ(given, 2);
}

// A positive number is used as it stands; zero, a negative number, a word, another section or no
// file at all give the default count, read below by setting 0 first.
TEST_F(MainCommands, SettingsFileSetsTheThreadsOfTheCrossValidationFolds) {
  SetResamplingThreadCount(0);
  const int32_t processors = ResamplingThreadCount();
  const std::pair<const char*, int32_t> cases[] = {
      {"[COMPUTATION]\nthreads=3\n", 3},
      {"[computation]\nTHREADS = 12\n", 12},
      {"[COMPUTATION]\nthreads=0\n", processors},
      {"[COMPUTATION]\nthreads=-2\n", processors},
      {"[COMPUTATION]\nthreads=many\n", processors},
      {"[DATA MANAGEMENT]\nthreads=3\n", processors},
      {nullptr, processors},
  };
  for (const auto& [text, threads] : cases) {
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove(entry.path());
    if (text) WriteSettings("Varnel.ini", text);
    // Another count is put in force before each case, so the cases without a usable number show
    // that creation restores the default instead of leaving the count as it was.
    SetResamplingThreadCount(5);
    TMainCommands commands(Host);
    commands.FormCreate(ProgramDir());
    EXPECT_EQ(ResamplingThreadCount(), threads) << (text ? text : "(no file)");
  }
  // The thread count is global, so the default is put back for the tests that follow.
  SetResamplingThreadCount(0);
}
