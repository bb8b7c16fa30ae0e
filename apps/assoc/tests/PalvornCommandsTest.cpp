// The association-rule program's main window commands without a window:
// the menu, the attribute picker, the example list and the ZS run on the
// learning-set grid, through the scripted port.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/assoc/files/UAssocExports.h"
#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/tests/AssocFixtures.h"
#include "apps/assoc/UDlgSelectAttributes.h"
#include "apps/assoc/UFrmPalvornCommands.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "core/data/testing/DataFiles.h"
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
  void ShowAnalysisReport() override { ++ReportShown; }
  void SetReportStatus(int panel, const std::string& text) override {
    ReportStatus.push_back(std::to_string(panel) + " " + text);
  }
  void ShowRuleFile(const std::string& path) override { RuleFiles.push_back(path); }
  std::vector<std::string> Attributes, Examples, Parameters, Arranged, ReportStatus, RuleFiles;
  int RunChanges = 0;
  int ReportShown = 0;
};

// The main window's commands on a grid holding a dataset, with the progress
// dialog's watch; the test plays the GUI thread.
struct PalvornCommands : ::testing::Test {
  void Load(std::unique_ptr<TListeVariable> dataset) {
    Grid.ReplaceDataset(std::move(dataset));
    Commands.SetGrid(&Grid);
    Commands.SetProgressDialog(&Watch);
  }
  void LoadWeather() { Load(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff")); }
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
  // The extractors' dialog answered OK after the check; the name it was
  // opened with is kept.
  void MSDialog(std::string fileName, int32_t support = 20, int32_t confidence = 60, int32_t depth = 3) {
    Port.Dialogs.push_back([=, this](platform::DialogRequest& r) {
      auto& d = static_cast<TfrmMSAssocRuleParameter&>(r);
      OfferedNames.push_back(d.FileName);
      if (!fileName.empty() || d.FileName.empty()) d.FileName = fileName;
      if (fileName == "<empty>") d.FileName.clear();
      d.Support = support;
      d.Confidence = confidence;
      d.Depth = depth;
      return true;
    });
  }
  std::vector<std::string> OfferedNames;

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
// Replacing the dataset clears the attribute and example selections that
// named it and shows them again, frees the A PRIORI engine made on it and
// lets the next rule file follow the new dataset; no miner then runs on the
// old selection. A selection that no longer fits the dataset (a column gone
// without the grid's notice) is made to fit when a miner starts.
TEST_F(PalvornCommands, ReplacingTheDatasetClearsItsSelectionsAndNoMinerRunsOnThem) {
  LoadWeather();
  Choose({0, 1, 2, 3, 4});
  Grid.SelectRange(2, 6);
  Commands.RefreshExamples();
  Commands.Execute(TPalvornItem::StartAPriori);
  ASSERT_NE(Commands.APrioriEngine, nullptr);
  MSDialog(TestFile("weather.rules"));
  Commands.Execute(TPalvornItem::MS1Extractor);
  EXPECT_EQ(Commands.MSParameterDialog.FileName, TestFile("weather.rules"));
  ASSERT_EQ(Host.Attributes.size(), 5u);
  ASSERT_EQ(Host.Examples, (std::vector<std::string>{"5 examples - learning set", "9 examples - idle"}));

  Grid.ReplaceDataset(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/contact-lenses.arff"));
  EXPECT_TRUE(Host.Attributes.empty());
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"0 examples - learning set", "0 examples - idle"}));
  EXPECT_EQ(Grid.PredictiveAttributes.Count(), 0);
  EXPECT_EQ(Commands.APrioriEngine, nullptr);
  EXPECT_TRUE(Commands.MSParameterDialog.FileName.empty());

  // Every miner refuses to start without attributes of this dataset.
  Port.Messages.clear();
  const size_t dialogs = Port.DialogClasses.size();
  for (TPalvornItem miner : {TPalvornItem::StartAnalysis, TPalvornItem::MS1Extractor, TPalvornItem::MS2Extractor,
                             TPalvornItem::StartAPriori})
    Commands.Execute(miner);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>(4, SSelectAttributesFirst));
  EXPECT_EQ(Port.DialogClasses.size(), dialogs);
  EXPECT_FALSE(Commands.Running());

  // Attributes that are not the dataset's columns are dropped at a start.
  Choose({0, 4});
  Grid.SelectRange(1, 3);
  TDataVar stranger;
  Grid.PredictiveAttributes.Add(&stranger);
  Grid.GetIdleExamples().SetSize(0);  // the lists no longer split the examples
  Parameters("0.2", "0.5", 3, 1);
  Commands.Execute(TPalvornItem::StartAnalysis);
  WaitForTheViewer();
  EXPECT_EQ(Grid.PredictiveAttributes.Count(), 2);
  EXPECT_EQ(Host.Attributes, (std::vector<std::string>{"age", "contact-lenses"}));
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 24);
  ASSERT_FALSE(Port.Results.empty());
  const TZSRuleBase& rules = *Viewer(Port.Results.size() - 1).Rules;
  ASSERT_GT(rules.Count(), 0);
  for (int32_t i = 0; i < rules.Count(); ++i)
    EXPECT_TRUE(rules.Rule(i).Antecedent.starts_with("age=") || rules.Rule(i).Antecedent.starts_with("contact-lenses="))
        << rules.Rule(i).Antecedent;
}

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
// "AR Generation (DLL)" does nothing; "Cascade" and "Tile" arrange the child windows.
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

  const size_t dialogs = Port.DialogClasses.size();
  EXPECT_TRUE(Commands.Execute(TPalvornItem::ARGenerationDLL));
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Port.DialogClasses.size(), dialogs);
  Commands.Execute(TPalvornItem::WindowCascade);
  Commands.Execute(TPalvornItem::WindowTile);
  EXPECT_EQ(Host.Arranged, (std::vector<std::string>{"cascade", "tile"}));
  Commands.Execute(TPalvornItem::HelpAbout);
  EXPECT_EQ(Port.DialogClasses.back(), "TAboutBox");
  EXPECT_EQ(Commands.ListAPrioriParameters(),
            (std::vector<std::string>{"Min. Support = 33 %", "Min. confidence = 75 %"}));
}

// The example list follows every change of the grid's example lists: a
// selection made by the grid itself, the lists emptied when examples are
// added, a run's start on all of them; a new dataset empties the parameter
// list of the previous one's run.
TEST_F(PalvornCommands, TheLeftPanelFollowsTheExamplesAndANewDatasetClearsTheParameters) {
  LoadWeather();
  Choose({0, 1, 2, 3, 4});
  Grid.SelectRandom(50);
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"7 examples - learning set", "7 examples - idle"}));
  Parameters("0.2", "0.5", 3, 1);
  Commands.Execute(TPalvornItem::StartAnalysis);
  WaitForTheViewer();
  EXPECT_EQ(Host.Parameters, (std::vector<std::string>{"Min support = 0.2000", "Min confidence = 0.5000",
                                                       "Max rule length = 3", "Max cons. length = 1"}));

  // "Add examples": two new rows; the selection no longer splits them.
  Grid.InsertExamples(14, 2, true);
  Grid.CheckAnalysisDefinition();
  ASSERT_EQ(Grid.GetExampleCount(), 16);
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"0 examples - learning set", "0 examples - idle"}));
  Parameters("0.2", "0.5", 3, 1);
  Commands.Execute(TPalvornItem::StartAnalysis);
  WaitForTheViewer();
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"16 examples - learning set", "0 examples - idle"}));
  Grid.SelectRange(1, 4);
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"4 examples - learning set", "12 examples - idle"}));
  EXPECT_EQ(Host.Parameters.size(), 4u);

  Grid.ReplaceDataset(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/contact-lenses.arff"));
  EXPECT_TRUE(Host.Parameters.empty());
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"0 examples - learning set", "0 examples - idle"}));
}

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// MS.1 and MS.2 share their flow: the rule file is named after the dataset's
// file until the user chooses a name, which then stays; the report gets its
// lines and the status bar the time; "Visualize rules" shows the file. An
// empty name is refused instead of writing a file named ".rules".
TEST_F(PalvornCommands, TheExtractorsFlowFromTheDialogToTheRuleFile) {
  LoadWeather();
  const std::string folder = ::testing::TempDir();
  const std::string datasetFile = folder + "palvorn-weather.arff";
  std::ofstream(datasetFile) << "@relation weather\n";
  Grid.SetFileName(datasetFile);
  Choose({0, 1, 2, 3, 4});

  MSDialog("");
  Commands.Execute(TPalvornItem::MS1Extractor);
  const std::string defaultName = folder + "palvorn-weather.rules";
  ASSERT_EQ(OfferedNames, std::vector<std::string>{defaultName});
  ASSERT_EQ(Port.ReportLines.size(), 3u);
  EXPECT_EQ(Port.ReportLines[0], "START...");
  EXPECT_TRUE(Port.ReportLines[1].starts_with("<<MS.1>> [")) << Port.ReportLines[1];
  EXPECT_EQ(Port.ReportLines[2], "...END");
  EXPECT_EQ(Host.ReportShown, 1);
  ASSERT_EQ(Host.ReportStatus.size(), 1u);
  EXPECT_TRUE(Host.ReportStatus[0].starts_with("2 Computation time = ")) << Host.ReportStatus[0];
  EXPECT_EQ(Host.RuleFiles, std::vector<std::string>{defaultName});
  const std::string written = ReadBytes(defaultName);
  EXPECT_TRUE(written.starts_with("RULES\tSupport\tConfidence\tLift\r\n"));
  EXPECT_NE(written.find("\r\nTRANSACTIONS = 14\r\n"), std::string::npos);
  // every example became a learning example first
  EXPECT_EQ(Host.Examples, (std::vector<std::string>{"14 examples - learning set", "0 examples - idle"}));
  EXPECT_FALSE(Commands.Running());
  EXPECT_TRUE(Grid.IsEditing());

  // A name the user chooses is offered again at the next run, not replaced.
  const std::string chosen = folder + "chosen-by-the-user.rules";
  std::filesystem::remove(chosen);
  MSDialog(chosen);
  Commands.Execute(TPalvornItem::MS2Extractor);
  EXPECT_TRUE(Port.ReportLines[4].starts_with("<<MS.2>> [")) << Port.ReportLines[4];
  EXPECT_TRUE(Port.MessageTexts().empty());
  const std::string ms2File = ReadBytes(chosen);
  const auto ruleLines = std::count(ms2File.begin(), ms2File.end(), '>');
  EXPECT_TRUE(EndsWith(ms2File, "\r\nRULES = " + std::to_string(ruleLines) + "\r\n")) << ms2File;
  // The file exists now: the next run asks before replacing it; "No" leaves
  // it and the report as they were, "Yes" writes it again.
  const size_t before = Port.ReportLines.size();
  MSDialog(chosen);
  Port.Answers.push_back(platform::Answer::No);
  Commands.Execute(TPalvornItem::MS1Extractor);
  EXPECT_EQ(OfferedNames.back(), chosen);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{ReplaceRuleFileQuestion(chosen)});
  EXPECT_EQ(Port.ReportLines.size(), before);
  EXPECT_EQ(ReadBytes(chosen), ms2File);
  Port.Messages.clear();
  MSDialog(chosen);
  Port.Answers.push_back(platform::Answer::Yes);
  Commands.Execute(TPalvornItem::MS1Extractor);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{ReplaceRuleFileQuestion(chosen)});
  EXPECT_TRUE(Port.ReportLines[before + 1].starts_with("<<MS.1>> [")) << Port.ReportLines[before + 1];
  EXPECT_NE(ReadBytes(chosen), ms2File);
  Port.Messages.clear();

  // An empty name is refused.
  const size_t lines = Port.ReportLines.size();
  MSDialog("<empty>");
  Commands.Execute(TPalvornItem::MS1Extractor);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SNoRuleFileName});
  EXPECT_EQ(Port.ReportLines.size(), lines);
  EXPECT_FALSE(std::filesystem::exists(".rules"));
  for (const std::string& f : {datasetFile, defaultName, chosen}) std::filesystem::remove(f);
}

// A rule file that cannot be created is told, and the report still gets its
// closing line; nothing is shown.
TEST_F(PalvornCommands, ARuleFileThatCannotBeCreatedIsToldAndTheReportCloses) {
  LoadWeather();
  Choose({0, 4});
  const std::string path = TestFile("no-such-folder/rules.rules");
  MSDialog(path);
  Commands.Execute(TPalvornItem::MS1Extractor);
  ASSERT_EQ(Port.MessageTexts().size(), 1u);
  // The system's reason follows the name.
  EXPECT_TRUE(Port.MessageTexts()[0].starts_with("Cannot create file \"" + path + "\". ")) << Port.MessageTexts()[0];
  EXPECT_TRUE(EndsWith(Port.MessageTexts()[0], std::strerror(ENOENT))) << Port.MessageTexts()[0];
  ASSERT_FALSE(Port.ReportLines.empty());
  EXPECT_EQ(Port.ReportLines.back(), "...END");
  EXPECT_EQ(Port.ReportLines.size(), 2u);
  EXPECT_TRUE(Host.RuleFiles.empty());
  EXPECT_FALSE(Commands.Running());
  EXPECT_TRUE(Grid.IsEditing());
}

// An MS.2 run that passes its memory budget stops as "Abort" would: its rule
// file is finished and marked stopped, the report closes, and a box says why.
TEST_F(PalvornCommands, AnMS2RunOutOfMemoryStopsAndSaysWhy) {
  Load(MakeDataset(RandomTable(7, 400, 16)));
  Choose({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  const std::string path = TestFile("memory.rules");
  Commands.MemoryBudget = size_t{256} << 10;
  MSDialog(path, 1, 100, 8);
  Commands.Execute(TPalvornItem::MS2Extractor);
  const std::string written = ReadBytes(path);
  const auto rules = std::count(written.begin(), written.end(), '>');
  EXPECT_TRUE(EndsWith(written, "\r\nRULES = " + std::to_string(rules) + "\r\n[STOPPED]\r\n"));
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Not enough memory: the run stopped after " +
                                                          std::to_string(rules) + " rules"});
  EXPECT_EQ(Port.ReportLines.back(), "...END");
  EXPECT_FALSE(Commands.Running());
  std::filesystem::remove(path);
}

// "Abort" of "Contrôle exécution" stops an extractor; its rule file then says
// it was stopped. While the run goes, the commands that change the dataset
// are refused.
TEST_F(PalvornCommands, AbortStopsAnExtractorAndItsRuleFileSaysSo) {
  Load(MakeDataset(RandomTable(7, 400, 16)));
  Choose({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  int started = 0, finished = 0;
  bool refused = false;
  // Once the run has started, the first window messages it lets run try a
  // command and press "Abort".
  Commands.Execution.OnStart = [&] {
    ++started;
    Port.PostToGuiThread([&] {
      EXPECT_TRUE(Commands.Running());
      EXPECT_FALSE(Grid.IsEditing());
      Commands.Execute(TPalvornItem::StartAPriori);
      refused = Port.MessageTexts() == std::vector<std::string>{SMiningInProgress};
      Port.Messages.clear();
      Commands.Execution.Abort();
    });
  };
  Commands.Execution.OnFinish = [&] { ++finished; };
  for (bool ms2 : {false, true}) {
    SCOPED_TRACE(ms2 ? "MS.2" : "MS.1");
    const std::string path = TestFile("stopped.rules");
    MSDialog(path, 1, 1, 8);
    refused = false;
    Commands.Execute(ms2 ? TPalvornItem::MS2Extractor : TPalvornItem::MS1Extractor);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(EndsWith(ReadBytes(path), "\r\n[STOPPED]\r\n"));
    EXPECT_FALSE(Commands.Running());
    EXPECT_TRUE(Grid.IsEditing());
    std::filesystem::remove(path);
  }
  EXPECT_EQ(started, 2);
  EXPECT_EQ(finished, 2);
}

// The A PRIORI commands: its dialog keeps or restores the two percentages and
// the list shows them; each start frees the previous engine with its rule
// list first; "Stop analysis" frees it; a support of 0 % is refused.
TEST_F(PalvornCommands, APrioriParametersStartAndStop) {
  LoadWeather();
  Choose({0, 1, 2, 3, 4});
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = static_cast<TdlgPrmAPriori&>(r);
    EXPECT_EQ(d.Support, 33);
    d.Support = 20;
    d.Confidence = 90;
    return true;
  });
  Commands.Execute(TPalvornItem::APrioriParameters);
  EXPECT_EQ(Host.Parameters, (std::vector<std::string>{"Min. Support = 20 %", "Min. confidence = 90 %"}));
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    static_cast<TdlgPrmAPriori&>(r).Support = 50;
    return false;
  });
  Commands.Execute(TPalvornItem::APrioriParameters);
  EXPECT_EQ(Commands.APrioriSupport, 20);

  Commands.Execute(TPalvornItem::StartAPriori);
  ASSERT_EQ(Port.Results.size(), 1u);
  auto& shown = dynamic_cast<TAssocRuleListResult&>(*Port.Results[0]);
  EXPECT_EQ(&shown.Engine, Commands.APrioriEngine.get());
  EXPECT_GT(shown.Engine.RuleCount, 0);
  // The report's figures and units agree.
  ASSERT_EQ(Port.ReportLines.size(), 3u);
  EXPECT_TRUE(Port.ReportLines[0].starts_with("12 structure items, créées en ")) << Port.ReportLines[0];
  EXPECT_TRUE(EndsWith(Port.ReportLines[0], " ms.")) << Port.ReportLines[0];
  EXPECT_TRUE(Port.ReportLines[1].starts_with("12 items initialisés, en ")) << Port.ReportLines[1];
  EXPECT_TRUE(EndsWith(Port.ReportLines[1], " ms.")) << Port.ReportLines[1];
  EXPECT_TRUE(Port.ReportLines[2].starts_with("generate frequent itemset and rules : ")) << Port.ReportLines[2];

  int closed = 0;
  Commands.APrioriEngine->CloseViewer = [&] { ++closed; };
  Commands.Execute(TPalvornItem::StartAPriori);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Port.Results.size(), 2u);
  Commands.APrioriEngine->CloseViewer = [&] { ++closed; };
  Commands.Execute(TPalvornItem::StopAPriori);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(Commands.APrioriEngine, nullptr);

  TdlgPrmAPriori zero;
  zero.Support = 0;
  EXPECT_EQ(zero.Refusal(), SAPrioriSupportZero);
  Commands.APrioriSupport = 0;
  Commands.Execute(TPalvornItem::StartAPriori);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SAPrioriSupportZero});
  EXPECT_EQ(Commands.APrioriEngine, nullptr);
}

// The exports from the menu: SAS asks for attributes and examples first; the
// item transaction file is named after the rule file with ".dat".
TEST_F(PalvornCommands, TheExportCommands) {
  LoadWeather();
  Commands.Execute(TPalvornItem::SASFormat);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SSetAttributesAndExamples});
  Port.Messages.clear();

  Choose({0, 4});
  Grid.SelectAll();
  const std::string folder = ::testing::TempDir();
  Port.Files.push_back(folder + "weather-sas.txt");
  Commands.Execute(TPalvornItem::SASFormat);
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(ReadBytes(folder + "weather-sas.txt").starts_with("id\ttarget\r\n1\toutlook_sunny\r\n1\tplay_no\r\n"));
  Port.Files.push_back(folder + "weather-spad.txt");
  Commands.Execute(TPalvornItem::SPADFormat);
  EXPECT_TRUE(ReadBytes(folder + "weather-spad.txt").starts_with("[DESCRIPTION]\r\nNOMBRE_ITEMS\t5\r\n"));
  // A file that cannot be written is told.
  Port.Files.push_back(folder + "no-such-folder/spad.txt");
  Commands.Execute(TPalvornItem::SPADFormat);
  EXPECT_EQ(Port.MessageTexts(),
            std::vector<std::string>{"Cannot create file \"" + folder + "no-such-folder/spad.txt\". No new file can be "
                                     "made in the folder \"" + folder + "no-such-folder\": No such file or directory"});

  MSDialog(folder + "C.rules");
  Commands.Execute(TPalvornItem::ItemTransactionFile);
  ASSERT_EQ(Port.ReportLines.size(), 2u);
  EXPECT_EQ(Port.ReportLines[0], "START");
  EXPECT_TRUE(Port.ReportLines[1].starts_with("Generate dataset [" + folder + "C.dat] in [")) << Port.ReportLines[1];
  EXPECT_TRUE(ReadBytes(folder + "C.dat").starts_with("outlook=sunny play=no\r\n"));
  for (const char* f : {"weather-sas.txt", "weather-spad.txt", "C.dat"}) std::filesystem::remove(folder + f);
}

namespace {

// A port whose report lines let "window messages" run, as the program's do.
struct PumpingPort : platform::ScopedScriptedPort {
  void AppendReport(const std::string& line) override {
    ScriptedPort::AppendReport(line);
    if (OnLine) OnLine();
  }
  std::function<void()> OnLine;
};

}  // namespace

// While the A PRIORI engine runs, the messages its report lines let run can
// neither start another run, free the engine nor change the dataset.
TEST(PalvornAPrioriRun, ItsReportLinesLetMessagesRunButNothingChangesTheRun) {
  PumpingPort port;
  TPalvornGrid grid;
  grid.ReplaceDataset(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff"));
  for (int32_t k = 0; k < grid.GetDataset().Count(); ++k) grid.PredictiveAttributes.Add(grid.GetDataset().GetVariable(k));
  TRecordingHost host;
  TPalvornCommands commands(host);
  commands.SetGrid(&grid);
  int lines = 0;
  port.OnLine = [&] {
    if (++lines > 1) return;
    EXPECT_TRUE(commands.Running());
    commands.Execute(TPalvornItem::StopAPriori);
    commands.Execute(TPalvornItem::StartAPriori);
    grid.NewFile();
  };
  commands.Execute(TPalvornItem::StartAPriori);
  EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{SMiningInProgress, SMiningInProgress}));
  ASSERT_NE(commands.APrioriEngine, nullptr);
  EXPECT_EQ(port.Results.size(), 1u);
  EXPECT_EQ(grid.GetDataset().ExampleCount, 14);
  EXPECT_FALSE(commands.Running());
  EXPECT_TRUE(grid.IsEditing());
}
