// Every writer of the programs on a full disk and in a folder that cannot be
// written: the previous file stays byte for byte, no temporary file is left,
// and the user is told which file and why (platform/testing/WriteFaults.h). The
// writers run through their commands, the scripted port answering the save
// dialog with the target, wherever the command is within reach of a test
// without windows. This table holds the association program's writers, the
// dataset files and the text commands' files; the writers of the layers this
// program does not link are rows of the same check beside their other tests:
// the grid's exports and samples (core/data/tests/IOGridTest.cpp), the rule
// base (core/workbench/tests/KBSManagementTest.cpp), PMML and the decision
// list (core/methods/tests/TreeWindowTest.cpp, RuleWindowsTest.cpp), the
// regression report and result tables
// (apps/regression/tests/DrovaskCommandsTest.cpp), and the pictures of the
// charts in the Qt tests (core/data/ui/tests, apps/regression/ui/tests).
//
// A new writer is a new row of Writers() below: its name, the target's file
// name, and a function that writes the target through the writer's road and
// returns what the user was told of a failure ("" when nothing). A writer
// that runs on a worker thread (the memory-safe extractors' rule files) is
// run to its end within the row, and on the row's own thread: the read-only
// folder binds the super-user on the calling thread only (the full disk
// binds every thread).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/assoc/UDlgSelectAttributes.h"
#include "apps/assoc/UFrmPalvornCommands.h"
#include "apps/assoc/UFrmShowAssocRuleCommands.h"
#include "apps/assoc/UFrmZSAssocRuleCommands.h"
#include "apps/assoc/UPalvornGrid.h"
#include "apps/assoc/miners/UAssocAPriori.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "core/data/files/UArffFile.h"
#include "core/data/files/UHtmlTable.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UAnalysisReport.h"
#include "core/data/testing/DataFiles.h"
#include "core/text/categorisation/UTextCommands.h"
#include "core/text/categorisation/UmainSelector.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

struct TQuietHost : TPalvornHost {
  void ShowSelectedAttributes(const std::vector<std::string>&) override {}
  void ShowSelectedExamples(const std::vector<std::string>&) override {}
  void ShowParameters(const std::vector<std::string>&) override {}
  void ArrangeChildWindows(bool) override {}
  void RunStateChanged() override {}
  void ShowAnalysisReport() override {}
  void SetReportStatus(int, const std::string&) override {}
  void ShowRuleFile(const std::string&) override {}
};

struct WriteFaults : ::testing::Test {
  WriteFaults() {
    InitDataModule();
    fs::remove_all(Root);
    fs::create_directories(Root / "program");
    fs::create_directories(Root / "sources");
    Grid.ReplaceDataset(test_support::ReadArffFile(std::string(VARNEL_TEST_DATA) + "/weather.nominal.arff"));
    for (int32_t k = 0; k < Grid.GetDataset().Count(); ++k)
      Grid.PredictiveAttributes.Add(Grid.GetDataset().GetVariable(k));
    Grid.SelectAll();
    Commands.SetGrid(&Grid);
    // the settings file of the text commands, and a description file to load
    Selector0 = text::Selector().Folder;
    std::ofstream(Root / "program" / "TextParameters.ini", std::ios::binary)
        << "[parameters]\r\nnumber of terms=2\r\n[terms]\r\nleague=1\r\ngoal=2\r\n";
    std::ofstream(Root / "sources" / "terms.TGM", std::ios::binary)
        << "[parameters]\r\nnumber of terms=3\r\n[terms]\r\nrecipe=1\r\noven=2\r\nflour=3\r\n";
  }
  ~WriteFaults() override {
    text::Selector().Folder = Selector0;
    fs::remove_all(Root);
  }

  // What the port showed since the last call, one message a line; the text
  // of an exception that reached the window counts too.
  std::string Told(const std::function<void()>& command) {
    Port.Messages.clear();
    std::string told;
    try {
      command();
    } catch (const std::exception& e) {
      told = e.what();
    }
    for (const std::string& m : Port.MessageTexts()) told += (told.empty() ? "" : "\n") + m;
    return told;
  }

  std::vector<writefaults::WriterCase> Writers() {
    return {
        {"SAS export", "weather-sas.txt",
         [this](const fs::path& target) {
           Port.Files.push_back(target.string());
           return Told([&] { Commands.Execute(TPalvornItem::SASFormat); });
         }},
        {"SPAD export", "weather-spad.txt",
         [this](const fs::path& target) {
           Port.Files.push_back(target.string());
           return Told([&] { Commands.Execute(TPalvornItem::SPADFormat); });
         }},
        {"item transaction file", "weather.dat",
         [this](const fs::path& target) {
           Port.Dialogs.push_back([target](platform::DialogRequest& r) {
             static_cast<TfrmMSAssocRuleParameter&>(r).FileName = fs::path(target).replace_extension(".rules").string();
             return true;
           });
           return Told([&] { Commands.Execute(TPalvornItem::ItemTransactionFile); });
         }},
        {"A PRIORI rule list", "rules.TXT",
         [this](const fs::path& target) {
           TAssocAPriori engine(AllAttributes(), 25, 50);
           engine.Run(Grid.GetLearningExamples());
           TAssocRuleList list(engine);
           Port.Files.push_back(target.string());
           return Told([&] { list.Save(); });
         }},
        {"Save current terms", "saved.TGM",
         [this](const fs::path& target) {
           text::Selector().Folder = (Root / "program").string();
           Port.Files.push_back(target.string());
           return Told([] { text::SaveCurrentTerms(); });
         }},
        {"Load terms", "TextParameters.ini",
         [this](const fs::path& target) {
           text::Selector().Folder = target.parent_path().string();
           Port.Files.push_back((Root / "sources" / "terms.TGM").string());
           return Told([] { text::LoadTerms(); });
         }},
        {"report text", "report.txt",
         [this](const fs::path& target) {
           const TRichDocument doc = TRichDocument::FromLines({"Analysis report", "weather: 14 examples"});
           return Told([&] { SaveReportFile(target.string(), doc, {}); });
         }},
        {"report RTF", "report.rtf",
         [this](const fs::path& target) {
           const TRichDocument doc = TRichDocument::FromLines({"Analysis report", "weather: 14 examples"});
           return Told([&] { SaveReportFile(target.string(), doc, {}); });
         }},
        {"dataset, plain native file", "weather.fvm",
         [this](const fs::path& target) { return Told([&] { SaveNativeFile(Grid.GetDataset(), target.string()); }); }},
        {"dataset, block-compressed native file", "weather.fvz",
         [this](const fs::path& target) { return Told([&] { SaveNativeFile(Grid.GetDataset(), target.string()); }); }},
        {"dataset, zlib native file", "weather.zvm",
         [this](const fs::path& target) { return Told([&] { SaveNativeFile(Grid.GetDataset(), target.string()); }); }},
        {"dataset, ARFF file", "weather.arff",
         [this](const fs::path& target) { return Told([&] { WriteArff(target.string(), Grid.GetDataset()); }); }},
        {"dataset, HTML table", "weather.html",
         [this](const fs::path& target) { return Told([&] { WriteHtml(target.string(), Grid.GetDataset()); }); }},
        {"ZS rule table (Save ruleset...)", "ruleset.txt",
         [this](const fs::path& target) {
           TZSRuleBase rules(1.0);
           TZSRule rule;
           rule.Id = 1;
           rule.AntecedentLength = rule.ConsequentLength = 1;
           rule.Length = 2;
           rule.Support = rule.Confidence = rule.Recall = rule.Lift = rule.Conviction = 0.5;
           rules.Add(rule, "outlook=sunny", "play=no");
           Port.Files.push_back(target.string());
           return Told([&] { SaveRuleset(rules); });
         }},
        {"MS.1 rule file", "weather-ms1.rules",
         [this](const fs::path& target) {
           TMSAssocLearning miner(ConstAttributes(), target.string(), 3, 0.5, 0.1);
           return Told([&] { miner.Run(Grid.GetLearningExamples()); });
         }},
        {"MS.2 rule file", "weather-ms2.rules",
         [this](const fs::path& target) {
           TWSAssocLearning miner(ConstAttributes(), target.string(), Grid.GetLearningExamples().Size(), 3, 0.5, 0.1);
           return Told([&] { miner.Run(Grid.GetLearningExamples()); });
         }},
    };
  }

  std::vector<const TDataVar*> ConstAttributes() {
    std::vector<const TDataVar*> all;
    for (TDataVar* v : AllAttributes()) all.push_back(v);
    return all;
  }

  std::vector<TDataVar*> AllAttributes() {
    std::vector<TDataVar*> all;
    for (int32_t k = 0; k < Grid.GetDataset().Count(); ++k) all.push_back(Grid.GetDataset().GetVariable(k));
    return all;
  }

  const fs::path Root = fs::path(::testing::TempDir()) / ("write-faults-" + std::to_string(::getpid()));
  platform::ScopedScriptedPort Port;
  TPalvornGrid Grid;
  TQuietHost Host;
  TPalvornCommands Commands{Host};
  std::string Selector0;
};

}  // namespace

TEST_F(WriteFaults, EveryWriterKeepsThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  for (const writefaults::WriterCase& c : Writers()) writefaults::CheckWriteFaults(c, Root);
}
