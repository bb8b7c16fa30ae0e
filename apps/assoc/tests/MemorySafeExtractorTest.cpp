// The memory-safe extractors MS.1 and MS.2 and their rule file: the file
// byte for byte on a worked example (lift 1.25 written 125.00 and 125.0),
// the order in which MS.1 tries consequents, the depth, a run without items,
// a stopped run's trailer, the tree's memory bound and the file errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/tests/AssocFixtures.h"

using namespace varnel;
using namespace assoctest;

namespace {

SourceAttribute YesNo(std::string name, std::vector<int> yes) {
  SourceAttribute a{std::move(name), true, {{0, "n"}, {1, "y"}}, {}};
  for (int v : yes) a.Values.push_back(static_cast<float>(v));
  return a;
}

// Ten examples: A=y on the first four, C=y on the first eight, so that
// A=y -> C=y has support 0.4, confidence 1 and lift 1 / 0.8 = 1.25.
SourceTable LiftExample() {
  return {{YesNo("A", {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}), YesNo("C", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0})}};
}

struct Extracted {
  std::unique_ptr<TListeVariable> Dataset;
  std::string File;
  int32_t Itemsets = 0, Rules = 0;
};

Extracted RunMS(bool ms2, const SourceTable& table, int32_t depth, double confidence, double support,
                const std::function<void(TMSAssocLearning&)>& ms1Setup = {}) {
  Extracted out;
  out.Dataset = MakeDataset(table);
  TListeIndividus examples(out.Dataset->ExampleCount);
  examples.FillAll();
  const std::string path = TestFile(ms2 ? "ms2.rules" : "ms1.rules");
  if (ms2) {
    TWSAssocLearning miner(AllAttributes(*out.Dataset), path, examples.Size(), depth, confidence, support);
    miner.Run(examples);
    out.Itemsets = miner.FrequentItemsetCount;
    out.Rules = miner.RulesSoFar();
  } else {
    TMSAssocLearning miner(AllAttributes(*out.Dataset), path, depth, confidence, support);
    if (ms1Setup) ms1Setup(miner);
    miner.Run(examples);
    out.Itemsets = miner.FrequentItemsetCount();
    out.Rules = miner.RulesSoFar();
  }
  out.File = ReadBytes(path);
  std::filesystem::remove(path);
  return out;
}

std::vector<std::string> RuleLines(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("(")) lines.push_back(line.substr(0, line.find('\t')));
  return lines;
}

}  // namespace

TEST(MemorySafeExtractors, TheRuleFileOfAWorkedExample) {
  EXPECT_EQ(RunMS(false, LiftExample(), 2, 0.9, 0.3).File,
            "RULES\tSupport\tConfidence\tLift\r\n"
            "(A=y) --> (C=y)\t40.00\t100.00\t125.00\r\n"
            "[COUNT]\r\n"
            "TRANSACTIONS = 10\r\n"
            "FREQUENT ITEMSETS = 2\r\n"
            "RULES = 1\r\n");
  EXPECT_EQ(RunMS(true, LiftExample(), 2, 0.9, 0.3).File,
            "RULES\tSupport\tConfidence\tLift\r\n"
            "(A=y) --> (C=y)\t40.0\t100.0\t125.0\r\n"
            "[COUNT]\r\n"
            "TRANSACTIONS = 10\r\n"
            "FREQUENT ITEMSETS = 2\r\n"
            "RULES = 1\r\n");
  // No item reaches the support: the header and the trailer alone.
  for (bool ms2 : {false, true})
    EXPECT_EQ(RunMS(ms2, LiftExample(), 4, 0.5, 0.95).File,
              "RULES\tSupport\tConfidence\tLift\r\n[COUNT]\r\nTRANSACTIONS = 10\r\nFREQUENT ITEMSETS = 0\r\nRULES = 0\r\n");
}

// Three items held by every example: for {X, Y, Z} (positions 0, 1, 2 from
// the last item up: Z, Y, X) the consequents come as {0}, {0, 1}, {0, 2},
// ... each once, {0, 1, 2} giving no rule; the itemset's rules come before
// those of its own subsets, whose visit ends later.
TEST(MemorySafeExtractors, MS1TriesEachConsequentOnceInItsOrder) {
  SourceTable table{{YesNo("X", {1, 1, 1, 1}), YesNo("Y", {1, 1, 1, 1}), YesNo("Z", {1, 1, 1, 1})}};
  const Extracted run = RunMS(false, table, 3, 0.0, 0.5);
  EXPECT_EQ(RuleLines(run.File), (std::vector<std::string>{
                                     "(Y=y & X=y) --> (Z=y)",
                                     "(X=y) --> (Z=y & Y=y)",
                                     "(Y=y) --> (Z=y & X=y)",
                                     "(Z=y & X=y) --> (Y=y)",
                                     "(Z=y) --> (Y=y & X=y)",
                                     "(Z=y & Y=y) --> (X=y)",
                                     "(X=y) --> (Y=y)",
                                     "(Y=y) --> (X=y)",
                                     "(X=y) --> (Z=y)",
                                     "(Z=y) --> (X=y)",
                                     "(Y=y) --> (Z=y)",
                                     "(Z=y) --> (Y=y)",
                                 }));
  EXPECT_EQ(run.Itemsets, 4);
  // With depth 2 only pairs: one item on each side.
  for (bool ms2 : {false, true}) {
    const Extracted pairs = RunMS(ms2, table, 2, 0.0, 0.5);
    EXPECT_EQ(pairs.Rules, 6);
    for (const std::string& line : RuleLines(pairs.File)) EXPECT_EQ(line.find('&'), std::string::npos) << line;
  }
}

// Stopped before its first step, or from its progress hook, a run still
// closes its file, whose trailer says it was stopped.
TEST(MemorySafeExtractors, AStoppedRunSaysSoInItsTrailer) {
  const Extracted before = RunMS(false, LiftExample(), 2, 0.9, 0.3, [](TMSAssocLearning& m) { m.RequestStop(); });
  EXPECT_EQ(before.File,
            "RULES\tSupport\tConfidence\tLift\r\n[COUNT]\r\nTRANSACTIONS = 10\r\nFREQUENT ITEMSETS = 0\r\nRULES = 0\r\n"
            "[STOPPED]\r\n");
  const SourceTable big = RandomTable(3, 300, 14);
  int32_t calls = 0;
  const Extracted during = RunMS(false, big, 5, 0.0, 0.01, [&](TMSAssocLearning& m) {
    m.Progress = [&m, &calls] {
      ++calls;
      m.RequestStop();
    };
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(during.File.ends_with("\r\n[STOPPED]\r\n"));
  const Extracted whole = RunMS(false, big, 5, 0.0, 0.01);
  EXPECT_FALSE(whole.File.ends_with("[STOPPED]\r\n"));
  EXPECT_LT(during.Rules, whole.Rules);
}

// The tree keeps the nodes of the current path and their visited siblings,
// never a whole level below them: at most the items times the depth, and
// nothing once the run is over.
TEST(MemorySafeExtractors, MS1FreesTheChildrenOfAVisitedNode) {
  const auto dataset = MakeDataset(RandomTable(5, 300, 12));
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::string path = TestFile("tree.rules");
  TMSAssocLearning miner(AllAttributes(*dataset), path, 6, 0.5, 0.01);
  miner.Run(examples);
  int32_t nodes = 0;
  for (int32_t c : miner.LevelNodeCounts) nodes += c;
  EXPECT_GT(nodes, 10 * miner.PeakNodes);
  EXPECT_LE(miner.PeakNodes, miner.Items.Count() * 6);
  EXPECT_EQ(miner.LiveNodes, 0);
  std::filesystem::remove(path);
}

TEST(MemorySafeExtractors, AFileThatCannotBeCreatedOrWrittenIsAnError) {
  const auto dataset = MakeDataset(LiftExample());
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::string missing = TestFile("no-such-folder/x.rules");
  for (const std::string& path : {missing, std::string()}) {
    TMSAssocLearning ms1(AllAttributes(*dataset), path, 2, 0.5, 0.1);
    EXPECT_THROW(
        try { ms1.Run(examples); } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\"");
          throw;
        },
        std::runtime_error);
  }
  if (std::filesystem::exists("/dev/full")) {
    TWSAssocLearning ms2(AllAttributes(*dataset), "/dev/full", examples.Size(), 2, 0.5, 0.1);
    EXPECT_THROW(
        try { ms2.Run(examples); } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot write file \"/dev/full\"");
          throw;
        },
        std::runtime_error);
  }
}

TEST(MemorySafeExtractors, TheDefaultRuleFileName) {
  const std::string folder = ::testing::TempDir();
  EXPECT_EQ(DefaultRuleFileName("/somewhere/mine.rules", folder + "data.arff"), "/somewhere/mine.rules");
  const std::string data = folder + "rule-name-data.arff";
  std::ofstream(data) << "x";
  EXPECT_EQ(DefaultRuleFileName("", data), folder + "rule-name-data.rules");
  std::filesystem::remove(data);
  const std::string temporary = DefaultRuleFileName("", data);
  EXPECT_TRUE(temporary.ends_with(".rules"));
  EXPECT_NE(temporary, DefaultRuleFileName("", data));
  EXPECT_EQ(WithExtension(folder + "C.rules", ".dat"), folder + "C.dat");
}
