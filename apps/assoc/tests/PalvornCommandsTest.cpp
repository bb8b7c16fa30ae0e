// The association-rule program's main window commands without a window:
// the menu, the attribute picker, the example list and the ZS run on the
// learning-set grid, through the scripted port.
#include <gtest/gtest.h>

#include <thread>

#include "apps/assoc/tests/AssocFixtures.h"
#include "apps/assoc/tests/MiniArff.h"
#include "apps/assoc/UDlgSelectAttributes.h"
#include "apps/assoc/UFrmPalvornCommands.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace assoctest;

namespace {

struct TRecordingHost : TPalvornHost {
  void ShowSelectedAttributes(const std::vector<std::string>& lines) override { Attributes = lines; }
  void ShowSelectedExamples(const std::vector<std::string>& lines) override { Examples = lines; }
  void ShowParameters(const std::vector<std::string>& lines) override { Parameters = lines; }
  void ArrangeChildWindows(bool tile) override { Arranged.push_back(tile ? "tile" : "cascade"); }
  void RunStateChanged() override { ++RunChanges; }
  std::vector<std::string> Attributes, Examples, Parameters, Arranged;
  int RunChanges = 0;
};

// The main window's commands on a grid holding a dataset, with the progress
// dialog's watch; the test plays the GUI thread.
struct PalvornCommands : ::testing::Test {
  void Load(std::unique_ptr<TListeVariable> dataset) {
    Grid.ReplaceDataset(std::move(dataset));
    Commands.SetGrid(&Grid);
    Commands.SetProgressDialog(&Watch);
  }
  void LoadWeather() { Load(miniarff::ReadArff(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff")); }
  // The picker answered by choosing the attributes at these positions.
  void Choose(std::vector<int32_t> positions) {
    Port.Dialogs.push_back([positions](platform::DialogRequest& r) {
      auto& picker = static_cast<TDlgSelectAttributes&>(r);
      picker.Clear();
      picker.Add(positions);
      return true;
    });
    Commands.Execute(TPalvornItem::SelectAttributes);
  }
  // The parameter dialog answered OK with these fields.
  void Parameters(std::string support, std::string confidence, int32_t length, int32_t consequent) {
    Port.Dialogs.push_back([=](platform::DialogRequest& r) {
      auto& d = static_cast<TdlgPrmZSAssoc&>(r);
      d.Support = support;
      d.Confidence = confidence;
      d.RuleLength = length;
      d.ConsLength = consequent;
      return true;
    });
  }
  void WaitForTheViewer() {
    while (Commands.Running()) {
      Port.ProcessMessages();
      std::this_thread::yield();
    }
  }
  TZSAssocRuleResult& Viewer(size_t i) { return dynamic_cast<TZSAssocRuleResult&>(*Port.Results.at(i)); }

  platform::ScopedScriptedPort Port;
  TPalvornGrid Grid;
  TRecordingHost Host;
  TPalvornCommands Commands{Host};
  TZSAssocWatch Watch;
};

void Describe(const std::vector<TPalvornMenuEntry>& entries, int depth, std::vector<std::string>& lines) {
  for (const auto& e : entries) {
    lines.push_back(std::string(2 * depth, ' ') + e.Caption + (e.Visible ? "" : " [hidden]"));
    Describe(e.Items, depth + 1, lines);
  }
}

}  // namespace

TEST(PalvornMenu, TheMenuWithItsHiddenItemsAndTheFormsOfTheStartUp) {
  std::vector<std::string> lines;
  Describe(PalvornMenuTable(), 0, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Analysis",
                       "  Select attributes",
                       "  Select examples",
                       "  -",
                       "  Start analysis...",
                       "  - [hidden]",
                       "  A Priori Parameters... [hidden]",
                       "  Start analysis [hidden]",
                       "  Stop analysis [hidden]",
                       "  - [hidden]",
                       "  Advanced options [hidden]",
                       "    SAS Association Data Format",
                       "    SPAD Association File Format",
                       "  - [hidden]",
                       "  MS.1 Association Rule Extractor [hidden]",
                       "  MS.2 Association Rule Extractor [hidden]",
                       "  - [hidden]",
                       "  Tobrin Haskerin's A PRIORI [hidden]",
                       "  AR Generation (DLL) [hidden]",
                       "Window",
                       "  Cascade",
                       "  Tile",
                       "Help",
                       "  About",
                   }));
  const TPalvornMenuState state;
  EXPECT_FALSE(state[TPalvornItem::MS1Extractor].Visible);
  EXPECT_TRUE(state[TPalvornItem::SASFormat].Visible);  // under a hidden sub-menu

  std::vector<std::string> forms;
  for (const std::string& c : PalvornStartupFormClasses()) forms.push_back(c + " " + PalvornFormCaption(c));
  EXPECT_EQ(forms, (std::vector<std::string>{
                       "TFrmMainForm Palvorn",
                       "TFrmAfficheAnalysisParameters Project explorer",
                       "TFrmAnalysisReport Analysis Report",
                       "TFrmLSEditor Learning set editor",
                       "TFrmPreviewReport Preview report",
                       "TDlgSelectAttributes Select attributes for analysis",
                       "TdlgPrmAPriori A Priori Parameters",
                       "TAboutBox A propos",
                       "TfrmMSAssocRuleParameter Paramétrage assoc. memory safe",
                       "TdlgControlExecution Contrôle exécution",
                       "TdlgZSAssoc Process association rules mining...",
                       "TdlgPrmZSAssoc Association Rule Parameters",
                   }));
}

// The picker: an attribute chosen twice is added once, a continuous one
// brings the warning, the message clears at each ">>"; OK with nothing
// chosen is refused with "Empty selection"; Cancel changes nothing; OK makes
// the chosen attributes the grid's predictive attributes, in order, and the
// main window lists their names.
TEST_F(PalvornCommands, ThePickerAndItsMessages) {
  Load(MakeDataset(RandomTable(2, 20, 4)));  // A (discrete), b, C, d: kinds drawn at random
  TDlgSelectAttributes picker;
  picker.Fill(Grid);
  ASSERT_EQ(picker.Source.size(), 4u);
  int32_t continuous = -1, discrete = -1;
  for (int32_t i = 0; i < 4; ++i) (picker.Source[static_cast<size_t>(i)].Continuous ? continuous : discrete) = i;
  ASSERT_GE(continuous, 0);
  ASSERT_GE(discrete, 0);
  EXPECT_TRUE(picker.Dest.empty());
  picker.Add({discrete, discrete});
  picker.Add({discrete});
  EXPECT_EQ(picker.Dest, std::vector<int32_t>{discrete});
  EXPECT_EQ(picker.Message, "");
  picker.Add({continuous});
  EXPECT_EQ(picker.Message, "WARNING: Numeric attributes are treated as binary ones.");
  picker.Add({discrete});
  EXPECT_EQ(picker.Message, "");
  picker.Clear();
  EXPECT_FALSE(picker.CanClose(true));
  EXPECT_EQ(picker.Message, "Empty selection");
  EXPECT_TRUE(picker.CanClose(false));

  Choose({3, 0});
  EXPECT_EQ(Host.Attributes, (std::vector<std::string>{"d", "A"}));
  ASSERT_EQ(Grid.PredictiveAttributes.Count(), 2);
  EXPECT_EQ(Grid.PredictiveAttributes.GetAs<TDataVar>(0)->Name, "d");
  // The picker opens on the current choice; Cancel leaves it.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& p = static_cast<TDlgSelectAttributes&>(r);
    EXPECT_EQ(p.Dest, (std::vector<int32_t>{3, 0}));
    p.Clear();
    p.Add({1});
    return false;
  });
  Commands.Execute(TPalvornItem::SelectAttributes);
  EXPECT_EQ(Grid.PredictiveAttributes.Count(), 2);
  EXPECT_EQ(Host.Attributes, (std::vector<std::string>{"d", "A"}));
  EXPECT_EQ(Grid.GetDataset().Count(), 4);  // the attributes stay in the dataset
  EXPECT_TRUE(Port.Messages.empty());
}

// "Start analysis..." without attributes says so and does nothing else; with
// an empty learning list every example becomes a learning example, and the
// example list shows the counts before the parameter dialog opens; Cancel
// ends there; OK lists the parameters as typed and runs the miner, whose
// rules reach one viewer with the run's counts. The menu offers the command
// only with attributes and no run going.
TEST_F(PalvornCommands, StartAnalysisFromTheEmptyChoiceToTheViewer) {
  LoadWeather();
  Commands.OpenAnalysisMenu();
  EXPECT_FALSE(Commands.Menu.Enabled(TPalvornItem::StartAnalysis));
  Commands.Execute(TPalvornItem::StartAnalysis);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Select attributes before mining"});
  EXPECT_EQ(Port.Messages[0].Kind, platform::MessageKind::Error);
  EXPECT_TRUE(Port.DialogClasses.empty());
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 0);

  Choose({0, 1, 2, 3, 4});
  Commands.OpenAnalysisMenu();
  EXPECT_TRUE(Commands.Menu.Enabled(TPalvornItem::StartAnalysis));
  std::vector<std::string> examplesWhenAsked;
  Port.Dialogs.push_back([&](platform::DialogRequest& r) {
    EXPECT_EQ(r.ClassName(), "TdlgPrmZSAssoc");
    examplesWhenAsked = Host.Examples;
    return false;
  });
  Commands.Execute(TPalvornItem::StartAnalysis);
  EXPECT_EQ(examplesWhenAsked,
            (std::vector<std::string>{"14 examples - learning set", "0 examples - idle"}));
  EXPECT_FALSE(Commands.Running());
  EXPECT_TRUE(Port.Results.empty());

  Parameters("0.1", "0.8", 4, 3);
  Commands.Execute(TPalvornItem::StartAnalysis);
  EXPECT_EQ(Host.Parameters, (std::vector<std::string>{"Min support = 0.1000", "Min confidence = 0.8000",
                                                       "Max rule length = 4", "Max cons. length = 3"}));
  WaitForTheViewer();
  ASSERT_EQ(Port.Results.size(), 1u);
  const TZSAssocRuleResult& viewer = Viewer(0);
  const MinedRun direct = Mine(Grid.GetDataset(), *Commands.ParameterDialog.BuildParameters());
  EXPECT_EQ(viewer.Rules->Count(), direct.Rules->Count());
  EXPECT_EQ(viewer.Information.rfind("Frequent itemsets = " + std::to_string(direct.FrequentItemsets) +
                                         ", Rules = " + std::to_string(direct.Rules->Count()) + ", Calculation time = ",
                                     0),
            0u)
      << viewer.Information;
  EXPECT_TRUE(Grid.IsEditing());
  EXPECT_TRUE(Commands.Menu.Enabled(TPalvornItem::StartAnalysis));
  EXPECT_EQ(Host.RunChanges, 2);  // started, ended
  EXPECT_EQ(Port.MessageTexts().size(), 1u);

  // The dialog keeps what was typed for the next run; a run with no rule
  // still opens a viewer, with no row.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = static_cast<TdlgPrmZSAssoc&>(r);
    EXPECT_EQ(d.ConsLength, 3);
    d.Confidence = "1.5";
    return true;
  });
  Commands.Execute(TPalvornItem::StartAnalysis);
  WaitForTheViewer();
  ASSERT_EQ(Port.Results.size(), 2u);
  EXPECT_EQ(Viewer(1).Rules->Count(), 0);
  EXPECT_NE(Viewer(1).Information.find(", Rules = 0, "), std::string::npos);
}

// While a run is going the worker reads the dataset, the attributes and the
// examples: every command that would change them is refused with a message,
// and so is a second run (its menu item is disabled until the first run's
// viewer has opened). Afterwards everything is allowed again.
TEST_F(PalvornCommands, ARunRefusesEveryChangeOfWhatTheWorkerReadsAndASecondRun) {
  Load(MakeDataset(RandomTable(9, 300, 12)));
  Choose({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  Parameters("0.02", "0", 5, 2);
  Commands.Execute(TPalvornItem::StartAnalysis);
  ASSERT_TRUE(Commands.Running());
  EXPECT_FALSE(Commands.Menu.Enabled(TPalvornItem::StartAnalysis));
  Commands.OpenAnalysisMenu();
  EXPECT_FALSE(Commands.Menu.Enabled(TPalvornItem::StartAnalysis));
  const int32_t learning = Grid.GetLearningExamples().Size();
  const size_t dialogs = Port.DialogClasses.size();

  Port.Messages.clear();
  Commands.Execute(TPalvornItem::StartAnalysis);
  Commands.Execute(TPalvornItem::SelectAttributes);
  Commands.Execute(TPalvornItem::SelectExamples);
  Grid.NewFile();
  Grid.OpenFile();
  Grid.Import();
  Grid.LoadFromFile(std::string(VARNEL_TEST_DATA) + "/native/sample.FVM");
  Grid.SelectAll();
  Grid.SelectRange(1, 3);
  Grid.SelectRandom(50);
  Grid.AddVariables();
  char32_t key = U'7';
  Grid.KeyPress(key);
  std::vector<std::string> refusals(10, SMiningInProgress);
  refusals.resize(12, "You cannot edit dataset during analysis process");
  EXPECT_EQ(Port.MessageTexts(), refusals);
  EXPECT_EQ(Port.DialogClasses.size(), dialogs);  // no dialog, no file asked
  EXPECT_TRUE(Port.FileRequests.empty());
  EXPECT_EQ(Grid.GetLearningExamples().Size(), learning);
  EXPECT_EQ(Grid.PredictiveAttributes.Count(), 12);
  EXPECT_EQ(Grid.GetDataset().Count(), 12);

  Watch.Stop();
  WaitForTheViewer();
  EXPECT_EQ(Port.Results.size(), 1u);
  Grid.SelectRange(1, 3);
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 3);
  EXPECT_EQ(Port.MessageTexts().size(), 12u);
}

// Closing the main window during a run stops the miner and joins its worker
// before anything it reads goes; no viewer opens and the grid is free again.
TEST_F(PalvornCommands, ClosingDuringARunStopsAndJoinsTheWorker) {
  Load(MakeDataset(RandomTable(9, 300, 12)));
  Choose({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  Parameters("0.02", "0", 5, 2);
  Commands.Execute(TPalvornItem::StartAnalysis);
  ASSERT_TRUE(Commands.Running());
  while (Watch.RulesSoFar() == 0) std::this_thread::yield();
  EXPECT_TRUE(Commands.CloseQuery());
  EXPECT_FALSE(Commands.Running());
  EXPECT_TRUE(Grid.IsEditing());
  // The dataset may go now: the worker is over.
  Grid.NewFile();
  Port.ProcessMessages();
  EXPECT_TRUE(Port.Results.empty());
  EXPECT_TRUE(Port.Messages.empty());
}

// "Select examples" runs the grid's selection dialog and lists the counts;
// the hidden miners and exports are not in this version; "AR Generation
// (DLL)" does nothing; "Cascade" and "Tile" arrange the child windows.
TEST_F(PalvornCommands, ExamplesHiddenItemsAndWindowArrangement) {
  LoadWeather();
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = static_cast<TFrmSelectActiveSample&>(r);
    d.RgFMethod = TFrmSelectActiveSample::List;
    d.SpinDebut = 3;
    d.SpinFin = 5;
    return true;
  });
  Commands.Execute(TPalvornItem::SelectExamples);
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"3 examples - learning set", "11 examples - idle"}));

  for (TPalvornItem item : {TPalvornItem::APrioriParameters, TPalvornItem::StartAPriori, TPalvornItem::StopAPriori,
                            TPalvornItem::SASFormat, TPalvornItem::SPADFormat, TPalvornItem::MS1Extractor,
                            TPalvornItem::MS2Extractor, TPalvornItem::ItemTransactionFile,
                            TPalvornItem::ARGenerationDLL})
    EXPECT_TRUE(Commands.Execute(item));
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{
                                     "\"A Priori Parameters...\" is not available in this version",
                                     "\"Start analysis\" is not available in this version",
                                     "\"Stop analysis\" is not available in this version",
                                     "\"SAS Association Data Format\" is not available in this version",
                                     "\"SPAD Association File Format\" is not available in this version",
                                     "\"MS.1 Association Rule Extractor\" is not available in this version",
                                     "\"MS.2 Association Rule Extractor\" is not available in this version",
                                     "\"Tobrin Haskerin's A PRIORI\" is not available in this version",
                                 }));
  Commands.Execute(TPalvornItem::WindowCascade);
  Commands.Execute(TPalvornItem::WindowTile);
  EXPECT_EQ(Host.Arranged, (std::vector<std::string>{"cascade", "tile"}));
  Commands.Execute(TPalvornItem::HelpAbout);
  EXPECT_EQ(Port.DialogClasses.back(), "TAboutBox");
  EXPECT_EQ(Commands.ListAPrioriParameters(),
            (std::vector<std::string>{"Min. Support = 33 %", "Min. confidence = 75 %"}));
}
