// The memory-safe extractors MS.1 and MS.2 and their rule file: the file
// byte for byte on a worked example (lift 1.25 written 125.00 and 125.0),
// the order in which MS.1 tries consequents, the depth, a run without items,
// a stopped run's trailer, the tree's memory bound and the file errors: a
// run that cannot write its file leaves the previous one as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/miners/UMSCalcAssocObject.h"
#include "apps/assoc/miners/UWSCalcAssocRule.h"
#include "apps/assoc/tests/AssocFixtures.h"
#include "platform/testing/WriteFaults.h"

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

// MS.2 writes its rules as it finds them, but its support memo grows with
// every frequent itemset: on wide independent yes/no columns at a low support
// no rule reaches a confidence of 1, the memo alone passes the memory budget
// and the run stops as a Stop would, its file finished and marked stopped.
TEST(MemorySafeExtractors, MS2StopsWhenItsMemoOutgrowsTheMemoryBudget) {
  std::mt19937 gen(5);
  SourceTable wide;
  for (int k = 0; k < 16; ++k) {
    std::vector<int> yes(1000);
    for (int& v : yes) v = static_cast<int>(gen() % 2);
    wide.Attributes.push_back(YesNo("a" + std::to_string(k), yes));
  }
  const auto dataset = MakeDataset(wide);
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::string path = TestFile("ms2-budget.rules");
  struct Ran {
    size_t Peak = 0;
    int32_t Rules = 0, Itemsets = 0;
    bool Exhausted = false;
    std::string File;
  };
  auto run = [&](size_t budget) {
    Ran out;
    TWSAssocLearning miner(AllAttributes(*dataset), path, examples.Size(), 4, 1.0, 0.01);
    miner.MemoryBudget = budget;
    miner.Progress = [&] { out.Peak = std::max(out.Peak, miner.MemoryBytes()); };
    miner.Run(examples);
    out.Rules = miner.RulesSoFar();
    out.Itemsets = miner.FrequentItemsetCount;
    out.Exhausted = miner.MemoryExhausted();
    out.File = ReadBytes(path);
    std::filesystem::remove(path);
    return out;
  };
  const Ran whole = run(0);
  ASSERT_FALSE(whole.Exhausted);
  ASSERT_EQ(whole.Rules, 0);
  ASSERT_TRUE(whole.File.ends_with("\r\nRULES = 0\r\n"));
  ASSERT_GT(whole.Peak, size_t{1} << 20);

  const size_t budget = whole.Peak / 2;
  const Ran bounded = run(budget);
  EXPECT_TRUE(bounded.Exhausted);
  EXPECT_GT(bounded.Peak, 0u);
  EXPECT_LE(bounded.Peak, budget);
  EXPECT_LT(bounded.Itemsets, whole.Itemsets);
  EXPECT_TRUE(bounded.File.starts_with("RULES\tSupport\tConfidence\tLift\r\n[COUNT]\r\nTRANSACTIONS = 1000\r\n"))
      << bounded.File;
  EXPECT_TRUE(bounded.File.ends_with("\r\nRULES = 0\r\n[STOPPED]\r\n")) << bounded.File;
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

TEST(MemorySafeExtractors, AFileThatCannotBeCreatedIsAnError) {
  const auto dataset = MakeDataset(LiftExample());
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::string missing = TestFile("no-such-folder/x.rules");
  for (const std::string& path : {missing, std::string()}) {
    TMSAssocLearning ms1(AllAttributes(*dataset), path, 2, 0.5, 0.1);
    EXPECT_THROW(
        try { ms1.Run(examples); } catch (const std::runtime_error& e) {
          // The system's reason follows the file's name.
          EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file \"" + path + "\". ")) << e.what();
          throw;
        },
        std::runtime_error);
  }
}

namespace {

// The names in a folder.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A rule file is written beside its target and renamed when the run ends:
// on a full disk or in a folder that cannot be written, the previous rule
// file stays byte for byte, no temporary file is left, and the message
// gives the file and the system's reason. A stopped run still replaces it.
TEST(MemorySafeExtractors, AFailedRunLeavesThePreviousRuleFile) {
  const auto dataset = MakeDataset(RandomTable(3, 300, 10));
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::filesystem::path folder = TestFile("rule-file-faults");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "previous.rules").string();
  const std::string previous = "RULES\tSupport\tConfidence\tLift\r\n(old) --> (rule)\t1.00\t2.00\t3.00\r\n";
  auto run = [&](bool ms2, const std::function<void(TZSAssocLearning*, TMSAssocLearning*)>& setup = {}) {
    if (ms2) {
      TWSAssocLearning miner(AllAttributes(*dataset), path, examples.Size(), 4, 0.3, 0.02);
      if (setup) setup(&miner, nullptr);
      miner.Run(examples);
    } else {
      TMSAssocLearning miner(AllAttributes(*dataset), path, 4, 0.3, 0.02);
      if (setup) setup(nullptr, &miner);
      miner.Run(examples);
    }
  };
  struct Fault {
    const char* Name;
    std::function<std::function<void()>()> Make;  // sets the fault up, returns its undoing
    const char* Message;                            // how the message starts
    const char* Reason;                             // what it ends with
  };
  const std::vector<Fault> faults = {
      {"full disk",
       [] {
         auto limit = std::make_shared<writefaults::FullDisk>(4096);
         return [limit]() mutable { limit.reset(); };
       },
       "Cannot write file \"", std::strerror(EFBIG)},
      {"read-only folder",
       [&folder] {
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return [&folder] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); };
       },
       "Cannot create file \"", std::strerror(EACCES)},
  };
  for (const Fault& fault : faults) {
    // Whoever may write anywhere is not stopped by the folder's mode.
    if (std::string(fault.Name) == "read-only folder" && ::geteuid() == 0) continue;
    for (bool ms2 : {false, true}) {
      SCOPED_TRACE(std::string(fault.Name) + (ms2 ? ", MS.2" : ", MS.1"));
      std::ofstream(path, std::ios::binary) << previous;
      std::string message;
      {
        const std::function<void()> undo = fault.Make();
        try {
          run(ms2);
        } catch (const std::runtime_error& e) {
          message = e.what();
        }
        undo();
      }
      EXPECT_TRUE(message.starts_with(fault.Message + path + "\". ")) << message;
      EXPECT_TRUE(message.ends_with(fault.Reason)) << message;
      EXPECT_EQ(ReadBytes(path), previous);
      EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"previous.rules"});
    }
  }
  // Stopped from its progress hook, a run replaces the file with what it
  // found, marked stopped.
  for (bool ms2 : {false, true}) {
    std::ofstream(path, std::ios::binary) << previous;
    run(ms2, [](TZSAssocLearning* zs, TMSAssocLearning* ms) {
      if (zs) static_cast<TWSAssocLearning*>(zs)->OnRule = [zs](const TMSFoundRule&) { zs->RequestStop(); };
      if (ms) ms->OnRule = [ms](const TMSFoundRule&) { ms->RequestStop(); };
    });
    const std::string written = ReadBytes(path);
    EXPECT_TRUE(written.starts_with("RULES\tSupport\tConfidence\tLift\r\n(")) << ms2;
    EXPECT_TRUE(written.ends_with("\r\n[STOPPED]\r\n")) << ms2;
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"previous.rules"});
  }
  std::filesystem::remove_all(folder);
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

// "Visualize rules" shows a bounded head of a big rule file: its header, its
// first rules and a line with the count the trailer gives and the file's
// name; a file within the bound is shown whole.
TEST(MemorySafeExtractors, OnlyTheHeadOfABigRuleFileIsShown) {
  const auto dataset = MakeDataset(RandomTable(3, 300, 8));
  TListeIndividus examples(dataset->ExampleCount);
  examples.FillAll();
  const std::string path = TestFile("head.rules");
  TMSAssocLearning miner(AllAttributes(*dataset), path, 3, 0.2, 0.05);
  miner.OnRule = [&miner](const TMSFoundRule&) {
    if (miner.RulesSoFar() == 40) miner.RequestStop();
  };
  miner.Run(examples);
  const std::string file = ReadBytes(path);
  // The itemset under way gives its last rules.
  const int32_t count = miner.RulesSoFar();
  ASSERT_GE(count, 40);
  ASSERT_TRUE(file.ends_with("\r\nRULES = " + std::to_string(count) + "\r\n[STOPPED]\r\n"));

  const std::string head = RuleFileHead(path, 25);
  const std::vector<std::string> lines = RuleLines(head);
  ASSERT_EQ(lines.size(), 25u);
  const std::vector<std::string> all = RuleLines(file);
  EXPECT_EQ(lines, std::vector<std::string>(all.begin(), all.begin() + 25));
  EXPECT_TRUE(head.starts_with("RULES\tSupport\tConfidence\tLift\r\n"));
  EXPECT_TRUE(head.ends_with("\r\n" + RuleFileHeadLine(25, count, path) + "\r\n")) << head;
  EXPECT_EQ(RuleFileHeadLine(25, 40, path),
            "Only the first 25 of the 40 rules are shown; the whole rule base is in \"" + path + "\"");
  EXPECT_EQ(head.find("[COUNT]"), std::string::npos);
  // Within the bound, the whole file.
  EXPECT_EQ(RuleFileHead(path, count), file);
  EXPECT_EQ(RuleFileHead(path), file);
  std::filesystem::remove(path);
  EXPECT_THROW(RuleFileHead(path), std::runtime_error);
}
