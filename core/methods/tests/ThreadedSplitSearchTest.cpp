// The threaded split search: the same split and the same tree as the
// sequential search whatever the thread count, at most the thread count of
// workers at once, the sequential search where threads cannot be used, and
// a failing candidate raised as the sequential search raises it. The rest of
// a threaded growth: the partition of a split node's examples and the rebuilding of the leaves' examples in chunks,
// the same lists as on the calling thread; the growth of the multithreaded
// ChAID on sorted columns, the same tree as its search node by node.
//
// These tests also make the ThreadSanitizer build (VARNEL_TSAN, README).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/data/model/UBufferedDataVar.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UThreadExogenous.h"
#include "platform/Random.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// Restores the process-wide thread count at the end of a test.
struct ThreadCountGuard {
  int32_t Saved = platform::RunThreadCount();
  ~ThreadCountGuard() { platform::SetRunThreadCount(Saved); }
};

// ------------------------------------------------------------------ probe candidates

// What the probe candidates saw, shared by every worker.
struct ProbeRecord {
  std::atomic<int32_t> Running{0}, MostRunning{0}, Evaluations{0};
  std::mutex Lock;
  std::set<std::thread::id> Threads;
  std::chrono::milliseconds Pause{0};

  void Reset(std::chrono::milliseconds pause) {
    Running = 0;
    MostRunning = 0;
    Evaluations = 0;
    Threads.clear();
    Pause = pause;
  }
};
ProbeRecord Probe;

// The base candidate (information gain) that notes the thread it runs on and
// how many run at once, and fails on an attribute whose name starts with
// "fail".
class TProbeCandidate : public TAttributeChildNode {
 public:
  using TAttributeChildNode::TAttributeChildNode;
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override {
    const int32_t now = ++Probe.Running;
    for (int32_t most = Probe.MostRunning; now > most && !Probe.MostRunning.compare_exchange_weak(most, now);) {
    }
    {
      std::lock_guard<std::mutex> lock(Probe.Lock);
      Probe.Threads.insert(std::this_thread::get_id());
    }
    if (Probe.Pause.count() > 0) std::this_thread::sleep_for(Probe.Pause);
    ++Probe.Evaluations;
    --Probe.Running;
    if (Attribute->Name.rfind("fail", 0) == 0) throw EVarnelError("cannot evaluate " + Attribute->Name);
    return TAttributeChildNode::Evaluate(parameters, nodeList);
  }
};

class TProbeNode : public TNode {
 public:
  explicit TProbeNode(TNodeArgs& args) : TNode(args) { CandidateClass = CandidateClassOf<TProbeCandidate>(); }
};

// 24 examples, the class alternating in blocks; discrete attributes named
// as given (every one splits the examples differently) and one continuous.
struct ProbeCase {
  explicit ProbeCase(const std::vector<std::string>& names, bool paged = false)
      : Case("yyyynnnnyyyynnnnyynnyynn") {
    for (size_t a = 0; a < names.size(); ++a) {
      std::vector<float> values;
      for (int32_t e = 0; e < Case.Count(); ++e) values.push_back(float(1 + (e / int32_t(a + 1)) % 3));
      auto column = Discrete(names[a], {"p", "q", "r"}, values);
      if (paged) {
        auto buffered = std::make_unique<TBufferedDataVar>(names[a], nullptr, Case.Count(), 1);
        for (int32_t c = 1; c <= 3; ++c) buffered->Categories->AddCategory(c, column->Categories->GetModalite(c - 1)->Label);
        for (int32_t e = 1; e <= Case.Count(); ++e) buffered->SetValue(e, column->GetValue(e));
        Case.Add(std::move(buffered));
      } else {
        Case.Add(std::move(column));
      }
    }
    Nodes = std::make_unique<TListeNode>(*Case.Class, Parameters, NodeClassOf<TProbeNode>(), &Case.Attributes);
    Nodes->CreateRoot(Case.All());
  }
  TNode& Root() { return *Nodes->Root(); }

  TreeCase Case;
  TTreeParameters Parameters;
  std::unique_ptr<TListeNode> Nodes;
};

std::vector<std::string> Names(int32_t n, const std::string& prefix = "a") {
  std::vector<std::string> names;
  for (int32_t i = 0; i < n; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

}  // namespace

TEST(ThreadedSplitSearch, RunsEveryJobOnAtMostTheThreadCountOfWorkers) {
  struct Row {
    int32_t Threads, Attributes, Workers;
  };
  for (const Row r : {Row{4, 2, 2}, Row{3, 8, 3}, Row{1, 5, 1}, Row{16, 3, 3}, Row{2, 7, 2}}) {
    ProbeCase c(Names(r.Attributes));
    Probe.Reset(std::chrono::milliseconds(5));
    TThreadManageExogenous manager(r.Threads);
    for (int32_t i = 0; i < r.Attributes; ++i) manager.AddJob(c.Root(), i, *c.Case.Attributes.GetAs<TDataVar>(i));
    manager.Run();
    SCOPED_TRACE(std::to_string(r.Threads) + " threads, " + std::to_string(r.Attributes) + " attributes");
    EXPECT_EQ(manager.StartedWorkers(), r.Workers);
    EXPECT_EQ(Probe.Evaluations, r.Attributes);
    EXPECT_LE(Probe.MostRunning, r.Threads);
    EXPECT_LE(int32_t(Probe.Threads.size()), r.Workers);
    EXPECT_EQ(Probe.Threads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(manager.FirstFailure(), nullptr);
    // The candidates are in attribute order, each with its goodness in its slot.
    ASSERT_EQ(c.Root().Candidates.Count(), r.Attributes);
    for (int32_t i = 0; i < r.Attributes; ++i) {
      const TAttributeChildNode& candidate = *c.Root().Candidates.GetCandidate(i);
      EXPECT_EQ(candidate.Attribute, c.Case.Attributes.GetAs<TDataVar>(i));
      EXPECT_EQ(candidate.Count(), 3);
      EXPECT_EQ(c.Root().Candidates.GoodnessColumn->GetValue(i + 1), float(candidate.Goodness));
    }
  }
}

TEST(ThreadedSplitSearch, ThreadsOnlyWithMoreThanOneThreadAndInMemoryColumns) {
  ThreadCountGuard guard;
  struct Row {
    int32_t Threads;
    bool Paged, Threaded;
  };
  for (const Row r : {Row{1, false, false}, Row{4, false, true}, Row{4, true, false}}) {
    platform::SetRunThreadCount(r.Threads);
    ProbeCase c(Names(6), r.Paged);
    Probe.Reset(std::chrono::milliseconds(0));
    EXPECT_EQ(c.Root().SearchesThreaded(), r.Threaded);
    const int32_t threaded = c.Root().FindBestSplit();
    EXPECT_EQ(Probe.Threads.count(std::this_thread::get_id()) == 1, !r.Threaded) << r.Threads << " " << r.Paged;
    EXPECT_EQ(Probe.Evaluations, 6);

    // The same choice as the sequential search.
    platform::SetRunThreadCount(1);
    ProbeCase sequential(Names(6), r.Paged);
    EXPECT_EQ(sequential.Root().FindBestSplit(), threaded);
    EXPECT_GE(threaded, 0);
  }
}

TEST(ThreadedSplitSearch, EqualCandidatesGoToTheEarlierAttribute) {
  // Every attribute the same column: equal goodness and second value, so
  // whichever worker ends first the first attribute is chosen.
  ThreadCountGuard guard;
  for (int32_t threads : {1, 2, 3, 8, 16}) {
    platform::SetRunThreadCount(threads);
    TreeCase c("yyyynnnnyynn");
    for (int32_t a = 0; a < 8; ++a)
      c.Add(Discrete("same" + std::to_string(a), {"p", "q"}, {1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 2, 2}));
    TTreeParameters parameters;
    TListeNode nodes(*c.Class, parameters, NodeClassOf<TNode>(), &c.Attributes);
    nodes.CreateRoot(c.All());
    EXPECT_EQ(nodes.Root()->FindBestSplit(), 0) << threads;
  }
}

TEST(ThreadedSplitSearch, AFailingCandidateIsRaisedAfterEveryWorkerEndedAsTheSequentialSearchRaisesIt) {
  ThreadCountGuard guard;
  // Two failing attributes: the first in attribute order is the one raised.
  const std::vector<std::string> names = {"a0", "a1", "fail2", "a3", "fail4", "a5", "a6"};
  for (int32_t threads : {1, 2, 3, 8, 16}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    platform::SetRunThreadCount(threads);
    ProbeCase c(names);
    Probe.Reset(std::chrono::milliseconds(threads > 1 ? 2 : 0));
    std::string message;
    try {
      c.Root().FindBestSplit();
    } catch (const EVarnelError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "cannot evaluate fail2");
    EXPECT_EQ(Probe.Running, 0);
    // The node is left as the sequential search leaves it: the candidates
    // before the failing one, none chosen.
    TNode& root = c.Root();
    EXPECT_EQ(root.Candidates.Count(), 2);
    EXPECT_EQ(root.Candidates.AddedCount, 2);
    EXPECT_EQ(root.Candidates.BestIndex, -1);
    EXPECT_EQ(root.BestCandidate(), nullptr);
    // The sequential search stops at the failure; the workers finish every job.
    EXPECT_EQ(Probe.Evaluations, threads > 1 ? 7 : 3);
    // A growth step raises it too and splits nothing.
    ProbeCase grown(names);
    EXPECT_THROW(grown.Nodes->SplitBestLeaf(), EVarnelError);
    EXPECT_EQ(grown.Nodes->Count(), 1);
  }
}

TEST(ThreadedSplitSearch, AFailingJobLeavesItsCandidateRejected) {
  ProbeCase c({"a0", "fail1", "a2"});
  Probe.Reset(std::chrono::milliseconds(0));
  TThreadManageExogenous manager(3);
  for (int32_t i = 0; i < 3; ++i) manager.AddJob(c.Root(), i, *c.Case.Attributes.GetAs<TDataVar>(i));
  manager.Run();
  ASSERT_NE(manager.FirstFailure(), nullptr);
  EXPECT_EQ(manager.FirstFailure()->AttributeIndex, 1);
  EXPECT_EQ(c.Root().Candidates.GetCandidate(1)->Accepted, 0);
  EXPECT_EQ(c.Root().Candidates.GetCandidate(0)->Accepted, 1);
  EXPECT_EQ(c.Root().Candidates.GetCandidate(2)->Accepted, 1);
}

TEST(ThreadedSplitSearch, TheProcessorCountGivesTheCoresButton) {
  const int32_t processors = platform::ProcessorCount();
  EXPECT_EQ(processors, std::max(1, int32_t(std::thread::hardware_concurrency())));
  EXPECT_EQ(TFrmDlgMultithreadChAID::CoresThreadCount(), std::clamp(processors - 1, 1, 16));
}

// ----------------------------------------------------------------- public datasets

namespace {

std::string Exact(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// Every node of the tree in list order, with its candidates as the search
// left them (attribute, goodness, second value, acceptance, children and
// their counts; built again, by the same search, where the node gave them
// back) and the order of the node information window.
std::vector<std::string> Fingerprint(const TListeNode& nodes) {
  std::vector<std::string> lines = TreeText(nodes);
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    nodes.GetNode(i)->RestoreCandidates();
    const TNode& node = *nodes.GetNode(i);
    const TCandidateAttribute& candidates = node.Candidates;
    std::string line = "node " + std::to_string(node.Level) + "." + std::to_string(node.Position) + " best " +
                       std::to_string(candidates.BestIndex) + " order";
    for (const int32_t a : candidates.Order) line += " " + std::to_string(a);
    lines.push_back(line);
    for (int32_t j = 0; j < candidates.Count(); ++j) {
      const TAttributeChildNode& c = *candidates.GetCandidate(j);
      std::string text = "  " + c.Attribute->Name + " " + Exact(c.Goodness) + " " + Exact(c.SecondValue) + " " +
                         std::to_string(c.Accepted) + " [";
      for (int32_t k = 0; k < c.Count(); ++k) {
        text += c.GetChild(k)->Premise->GetText() + ":";
        for (int32_t v = 0; v <= c.GetChild(k)->Distribution.K; ++v)
          text += " " + Exact(c.GetChild(k)->Distribution.GetValue(v));
        text += ";";
      }
      lines.push_back(text + "]");
    }
  }
  return lines;
}

struct Grown {
  std::vector<std::string> Tree, Report;
  bool RootThreaded = false;
  int32_t SortedSplits = 0;
};

// The multithreaded ChAID with its dialog's settings and the keys, learned
// on every example with the given thread count, on sorted columns or node by
// node.
Grown GrowChAID(datatest::Dataset& d, int32_t threads,
                const std::vector<std::pair<std::string, std::string>>& keys, bool sorted = true) {
  platform::ScopedScriptedPort port;
  TAlgoParameter parameters("threads.ini");
  TFrmDlgMultithreadChAID dialog("Parameters");
  dialog.Parameters = &parameters;
  dialog.Confirm();
  for (const auto& [key, value] : keys) parameters.Store.WriteString("Parameters", key, value);
  platform::SetRunThreadCount(threads);
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &parameters.Store;
  args.Attributes = &d.Grid.GetPredictiveAttributes();
  args.ClassAttribute = &d.Class();
  auto learner = NewLearning<TArbreDecisionMultithreadChAID>(args);
  auto& nodes = dynamic_cast<TListeNodeChAIDMT&>(*learner->Nodes);
  nodes.SortsColumns = sorted;
  platform::RandomSeed(7);  // ties of the conclusions are drawn at random
  learner->Learning(d.All(), nullptr);
  Grown grown;
  grown.Tree = Fingerprint(nodes);
  grown.Report = port.ReportLines;
  grown.RootThreaded = nodes.Root()->SearchesThreaded();
  grown.SortedSplits = nodes.SortedSplits;
  return grown;
}

}  // namespace

class ThreadedSplitSearchOnData : public datatest::LearnersOnData {};

TEST_F(ThreadedSplitSearchOnData, GrowsTheSequentialTreeWithAnyThreadCount) {
  ThreadCountGuard guard;
  struct Row {
    const char* File;
    std::vector<std::pair<std::string, std::string>> Keys;
  };
  const Row rows[] = {
      {"vote.arff", {{"EnablePostPruning", "0"}}},
      {"credit-g.arff", {{"EnablePostPruning", "0"}, {"Split", "0.05"}, {"MinSizeAS", "5"}}},
      {"diabetes.arff", {{"MaxDepth", "8"}, {"Split", "0.05"}}},
      {"soybean.arff", {{"EnablePostPruning", "0"}, {"Split", "0.05"}, {"MinSizeBS", "10"}, {"MinSizeAS", "3"}}},
      {"breast-cancer.arff", {{"Split", "0.1"}, {"MinSizeAS", "5"}}},
      // A simple random sample of each node, drawn on the calling thread.
      {"credit-g.arff", {{"EnablePostPruning", "0"}, {"Sampling", "1"}, {"SamplingPart", "300"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.File);
    datatest::Dataset d(r.File);
    const Grown sequential = GrowChAID(d, 1, r.Keys);
    ASSERT_FALSE(sequential.RootThreaded);
    // A tree worth comparing: the root was split.
    ASSERT_GT(sequential.Tree.size(), 2u);
    // The growth on sorted columns (not with a sample) grows the tree of the
    // search node by node.
    EXPECT_EQ(sequential.SortedSplits > 0, r.Keys.back().first != "SamplingPart");
    const Grown nodeByNode = GrowChAID(d, 1, r.Keys, false);
    EXPECT_EQ(nodeByNode.SortedSplits, 0);
    EXPECT_EQ(nodeByNode.Tree, sequential.Tree);
    for (int32_t threads : {2, 3, 8, 16}) {
      const Grown threaded = GrowChAID(d, threads, r.Keys);
      EXPECT_TRUE(threaded.RootThreaded);
      EXPECT_EQ(threaded.Tree, sequential.Tree) << threads << " threads";
      // The report differs by the thread count line only.
      ASSERT_EQ(threaded.Report.size(), sequential.Report.size());
      EXPECT_EQ(threaded.Report.front(), "Number of THREADS used = " + std::to_string(threads));
      EXPECT_TRUE(std::equal(threaded.Report.begin() + 1, threaded.Report.end(), sequential.Report.begin() + 1));
    }
  }
}

// ------------------------------------------------------------ the growth's chunks

namespace {

// Draws in [0, 1) from a fixed linear congruential sequence.
class TDraws {
 public:
  explicit TDraws(uint32_t seed) : State(seed) {}
  double operator()() {
    State = State * 1664525u + 1013904223u;
    return double(State >> 8) / double(1u << 24);
  }

 private:
  uint32_t State;
};

// n examples (several chunks of the threaded loops): a discrete attribute of
// four categories with missing values, two continuous ones (one with missing
// values) and a class that depends on them, with noise; drawn by a fixed
// linear congruential sequence.
std::unique_ptr<TreeCase> LargeCase(int32_t n) {
  TDraws draw(12345);
  std::string pattern;
  std::vector<float> a, x, y;
  for (int32_t e = 0; e < n; ++e) {
    const double u = draw(), v = draw(), w = draw(), noise = draw();
    a.push_back(w < 0.05 ? M : float(1 + int32_t(w * 4) % 4));
    x.push_back(float(int32_t(u * 1000)) / 1000);
    y.push_back(v < 0.03 ? M : float(int32_t(v * 500)));
    const bool yes = (u > 0.6 && a.back() != 2) || (u <= 0.6 && v < 0.25);
    pattern += (yes != (noise < 0.1)) ? 'y' : 'n';
  }
  auto c = std::make_unique<TreeCase>(pattern);
  c->Add(Discrete("a", {"p", "q", "r", "s"}, a));
  c->Add(Continuous("x", x));
  c->Add(Continuous("y", y));
  return c;
}

// The candidate split of `node` on the discrete attribute, one child per
// group of category codes.
std::unique_ptr<TAttributeChildNode> GroupSplit(TNode& node, TDataVar& attribute,
                                                const std::vector<std::vector<float>>& groups) {
  auto candidate = std::make_unique<TAttributeChildNode>(attribute, node);
  for (const auto& codes : groups) {
    auto premise = std::make_unique<TPremisse>();
    premise->AddProposition(std::make_unique<TDiscreteProposition>(attribute, codes, TProposition::opIn));
    candidate->AddNew(std::make_unique<TChildNode>(std::move(premise), &node, TVecteur(2)));
  }
  return candidate;
}

std::vector<int32_t> Entries(const TListeIndividus& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(ThreadedTreeGrowth, APartitionInChunksGivesTheListsOfOneSequentialPass) {
  auto c = LargeCase(200003);
  // 300 categories, a missing value now and then.
  std::vector<std::string> labels;
  for (int32_t v = 1; v <= 300; ++v) labels.push_back("v" + std::to_string(v));
  std::vector<float> b;
  for (int32_t e = 1; e <= c->Count(); ++e) b.push_back(e * 7919 % 301 == 0 ? M : float(1 + e * 7919 % 301 % 300));
  TDataVar& many = c->Add(Discrete("b", labels, b));
  TTreeParameters parameters;
  TListeNode nodes(*c->Class, parameters, NodeClassOf<TNode>(), &c->Attributes);
  // Every third example, so that the entries are not their positions.
  TListeIndividus examples;
  for (int32_t e = 1; e <= c->Count(); e += 3) examples.Add(e);
  examples.EndAdd();
  TNode& root = *nodes.CreateRoot(examples);
  // A split on groups of category codes, or (no groups) a cut in two.
  struct Row {
    TDataVar* Attribute;
    std::vector<std::vector<float>> Groups;
    float Cut = 0;
  };
  std::vector<std::vector<float>> single;
  for (int32_t v = 1; v < 300; ++v) single.push_back({float(v)});
  // q; then p and r; s and the missing values covered by none. Then one
  // child per category but the last: more children than a byte numbers.
  // Then y cut at 250, its missing values covered by neither side.
  TDataVar& y = *c->Attributes.GetAs<TDataVar>(2);
  for (const Row& r :
       {Row{c->Attributes.GetAs<TDataVar>(0), {{2}, {1, 3}}}, Row{&many, single}, Row{&y, {}, 250}}) {
    SCOPED_TRACE(r.Attribute->Name);
    std::unique_ptr<TAttributeChildNode> candidate;
    if (r.Groups.empty()) {
      candidate = std::make_unique<TAttributeChildNode>(*r.Attribute, root);
      for (const uint8_t op : {TProposition::opLess, TProposition::opGreaterOrEqual})
        root.AddCutChild(*r.Attribute, *candidate, r.Cut, op, TVecteur(2));
    } else {
      candidate = GroupSplit(root, *r.Attribute, r.Groups);
    }
    const auto groupOf = [&r](float value) {
      if (r.Groups.empty()) return IsUnknownValue(value) ? size_t(2) : value < r.Cut ? size_t(0) : size_t(1);
      size_t g = 0;
      while (g < r.Groups.size() && std::find(r.Groups[g].begin(), r.Groups[g].end(), value) == r.Groups[g].end())
        ++g;
      return g;
    };
    std::vector<std::vector<int32_t>> expected(size_t(candidate->Count()));
    std::vector<int32_t> uncovered;
    for (const int32_t e : examples) {
      const size_t g = groupOf(r.Attribute->GetValue(e));
      (g < expected.size() ? expected[g] : uncovered).push_back(e);
    }
    size_t fallback = 0;
    for (size_t g = 1; g < expected.size(); ++g)
      if (expected[g].size() > expected[fallback].size()) fallback = g;
    expected[fallback].insert(expected[fallback].end(), uncovered.begin(), uncovered.end());
    ASSERT_FALSE(uncovered.empty());

    // The same split as a route on the column: its conditions evaluated on
    // the values; a cut by its threshold; the categories of a byte column
    // by their positions, the position of no category evaluated.
    std::vector<TColumnRoute> routes(1);
    routes[0].Values = r.Attribute->Values();
    for (int32_t i = 0; i < candidate->Count(); ++i)
      routes[0].Conditions.push_back(candidate->GetChild(i)->Premise->GetProposition(0));
    std::vector<uint8_t> positions;
    if (r.Groups.empty()) {
      routes.push_back(routes[0]);
      routes.back().Cut = true;
      routes.back().Threshold = r.Cut;
    } else if (const TListeModalite& categories = *r.Attribute->Categories; categories.Count() < 255) {
      std::vector<int32_t> table;
      const TCategoryPositions positionOf(categories, table);
      positions.push_back(0);
      for (int32_t e = 1; e <= r.Attribute->Count(); ++e)
        positions.push_back(uint8_t(positionOf(r.Attribute->GetValue(e))));
      routes.push_back(routes[0]);
      routes.back().Positions = positions.data();
      routes.back().ByPosition.assign(size_t(categories.Count()) + 1, -1);
      for (int32_t p = 1; p <= categories.Count(); ++p)
        routes.back().ByPosition[size_t(p)] = int32_t(groupOf(float(categories.GetModalite(p - 1)->Code)));
    }

    for (const int32_t threads : {0, 1, 2, 3, 8}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      std::unique_ptr<platform::TWorkerPool> pool = threads > 0 ? std::make_unique<platform::TWorkerPool>(threads) : nullptr;
      ASSERT_EQ(platform::TChunks(examples.Size(), pool.get()).Count() > 1, threads > 1);
      std::vector<TExamplePartition> partitions;
      partitions.push_back(PartitionExamples(examples, *candidate, pool.get()));
      for (const TColumnRoute& route : routes) partitions.push_back(PartitionExamples(examples, route, pool.get()));
      for (size_t k = 0; k < partitions.size(); ++k) {
        SCOPED_TRACE(k == 0 ? "by the premises" : "by route " + std::to_string(k - 1));
        const TExamplePartition& partition = partitions[k];
        EXPECT_EQ(partition.Fallback, int32_t(fallback));
        EXPECT_EQ(partition.Uncovered, int32_t(uncovered.size()));
        ASSERT_EQ(partition.Children.size(), expected.size());
        for (size_t g = 0; g < expected.size(); ++g) EXPECT_EQ(Entries(partition.Children[g]), expected[g]) << g;
      }
    }
  }
}

namespace {

// For the candidates evaluated on attributes a, x and y (0, 1, 2): whether
// each attribute's first step has ended, how many were evaluated on each,
// and how many before their attribute's first step ended.
std::array<std::atomic<int32_t>, 3> GStepped, GEvaluated;
std::atomic<int32_t> GEarly{0};

class TRecordingCandidate : public TAttributeChildNode {
 public:
  using TAttributeChildNode::TAttributeChildNode;
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override {
    const size_t i = Attribute->Name == "a" ? 0 : Attribute->Name == "x" ? 1 : 2;
    if (GStepped[i].load() == 0) GEarly.fetch_add(1);
    GEvaluated[i].fetch_add(1);
    return TAttributeChildNode::Evaluate(parameters, nodeList);
  }
};

class TRecordingNode : public TNode {
 public:
  explicit TRecordingNode(TNodeArgs& args) : TNode(args) { CandidateClass = CandidateClassOf<TRecordingCandidate>(); }
};

}  // namespace

TEST(ThreadedSplitSearch, JobsByAttributeRunOnceTheirAttributesFirstStepHasEnded) {
  // Four jobs on each attribute, each first step slow; then a first step
  // that fails, whose attribute's jobs do not run, the failure raised after
  // the others.
  auto c = LargeCase(20011);
  TTreeParameters parameters{};
  TListeNode nodes(*c->Class, parameters, NodeClassOf<TRecordingNode>(), &c->Attributes);
  TNode& root = *nodes.CreateRoot(c->All());
  platform::TWorkerPool pool(4, true);
  for (const int32_t failing : {-1, 1}) {
    SCOPED_TRACE("failing " + std::to_string(failing));
    for (size_t i = 0; i < 3; ++i) GStepped[i] = GEvaluated[i] = 0;
    GEarly = 0;
    TThreadManageExogenous manager(pool);
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t k = 0; k < 4; ++k) manager.AddJob(root, i, *c->Attributes.GetAs<TDataVar>(i));
    const auto first = [failing](int32_t i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (i == failing) throw std::runtime_error("cannot prepare " + std::to_string(i));
      GStepped[size_t(i)] = 1;
    };
    try {
      manager.RunByAttribute(first);
      EXPECT_EQ(failing, -1);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot prepare 1");
    }
    EXPECT_EQ(GEarly.load(), 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(GEvaluated[size_t(i)].load(), i == failing ? 0 : 4) << i;
    root.Candidates.Reset();
  }
}

TEST(ThreadedTreeGrowth, TheRootCopiedAndCountedInChunksHasTheListAndCountsOfOnePass) {
  // Examples out of order, some twice, some of unknown class; then one out
  // of the dataset, which raises the error of the count in one pass and adds
  // no root.
  auto c = LargeCase(50021);
  for (int32_t e = 1; e <= c->Count(); ++e)
    if (e % 89 == 3) c->Class->SetValue(e, M);
  std::vector<int32_t> order;
  for (int32_t i = 0; i < c->Count(); ++i) order.push_back(1 + int32_t((int64_t(i) * 7919) % c->Count()));
  for (int32_t i = 0; i < 500; ++i) order.push_back(1 + i * 13);
  TListeIndividus examples = TListeIndividus::ToFill(int32_t(order.size()));
  std::copy(order.begin(), order.end(), examples.Data());
  const auto root = [&c](const TListeIndividus& list, int32_t threads, std::string& error) {
    TTreeParameters parameters{};
    TListeNode nodes(*c->Class, parameters, NodeClassOf<TNode>(), &c->Attributes);
    if (threads > 1) nodes.Workers = std::make_unique<platform::TWorkerPool>(threads, true);
    std::pair<std::vector<int32_t>, std::vector<float>> made;
    try {
      const TNode* node = nodes.CreateRoot(list);
      made = {Entries(node->Examples), node->Distribution.Data};
    } catch (const ERangeError& e) {
      error = e.what();
      EXPECT_EQ(nodes.Root(), nullptr);
    }
    return made;
  };
  std::string error;
  const auto onePass = root(examples, 1, error);
  ASSERT_EQ(onePass.first, order);
  ASSERT_EQ(onePass.second.size(), 3u);
  EXPECT_LT(onePass.second[0], float(order.size()));
  EXPECT_EQ(onePass.second[0], onePass.second[1] + onePass.second[2]);
  EXPECT_EQ(root(examples, 4, error), onePass);
  EXPECT_EQ(error, "");

  examples.Data()[40000] = c->Count() + 1;
  std::string oneError, chunkError;
  root(examples, 1, oneError);
  root(examples, 4, chunkError);
  EXPECT_NE(oneError, "");
  EXPECT_EQ(chunkError, oneError);
}

namespace {

// A case whose root splits best into twelve children: the class follows the
// discrete attribute "b" of twelve categories, each of its own rate.
std::unique_ptr<TreeCase> ManyWayCase(int32_t n) {
  TDraws draw(777);
  std::vector<std::string> labels;
  for (int32_t v = 1; v <= 12; ++v) labels.push_back("b" + std::to_string(v));
  std::string pattern;
  std::vector<float> b, x, y;
  for (int32_t e = 0; e < n; ++e) {
    const auto category = int32_t(draw() * 12);
    const double u = draw();
    b.push_back(float(1 + category));
    x.push_back(float(int32_t(u * 1000)) / 1000);
    y.push_back(draw() < 0.03 ? M : float(int32_t(draw() * 500)));
    pattern += draw() < (0.5 + category) / 12 + (u > 0.5 ? 0.02 : -0.02) ? 'y' : 'n';
  }
  auto c = std::make_unique<TreeCase>(pattern);
  c->Add(Discrete("b", labels, b));
  c->Add(Continuous("x", x));
  c->Add(Continuous("y", y));
  return c;
}

}  // namespace

TEST(ThreadedTreeGrowth, SortedColumnsGrowTheTreeOfTheSearchNodeByNode) {
  // Each continuous attribute sorted once (by radix: more than 2,048
  // examples) and handed down, the discrete ones counted from their
  // positions, the splits routed on the columns' values: the same tree, the
  // same candidates at the root (which keeps them) and the same examples in
  // each leaf as the search that sorts and counts at every node, whatever the
  // thread count. Missing values in a discrete and a continuous attribute,
  // missing classes and few distinct values (ties) included. The large cases
  // split roots of more than 2^17 examples, whose columns go to the other
  // copy: in two or four children (past the caches), then in twelve. With
  // every class known, the sweeps of a column without missing values take
  // their totals from the nodes' class counts. Then with the root's examples
  // in a shuffled order: equal values sorted in that order, the lists of the
  // leaves in it.
  ThreadCountGuard guard;
  const auto check = [](std::unique_ptr<TreeCase> c, size_t rootChildren, bool missingClasses = true,
                        bool shuffled = false) {
    for (int32_t e = 1; e <= c->Count() && missingClasses; ++e)
      if (e % 97 == 5) c->Class->SetValue(e, M);
    c->Set("MaxDepth", "5");
    c->Set("MinSizeAS", "3");
    c->Set("Split", "0.05");
    TListeIndividus order;
    for (int32_t k = 0; k < c->Count(); ++k)
      order.Add(shuffled ? 1 + int32_t(int64_t(k) * 7919 % c->Count()) : k + 1);
    order.EndAdd();
    const auto grow = [&c, &order, rootChildren](int32_t threads, bool sorted) {
      platform::SetRunThreadCount(threads);
      auto learner = c->Learner<TArbreDecisionMultithreadChAID>();
      auto& nodes = dynamic_cast<TListeNodeChAIDMT&>(*learner->Nodes);
      nodes.SortsColumns = sorted;
      learner->Learning(order, nullptr);
      EXPECT_EQ(nodes.SortedSplits > 0, sorted) << threads;
      if (rootChildren > 0) {
        EXPECT_EQ(size_t(nodes.Root()->Children.Count()), rootChildren);
      }
      std::vector<std::string> lines = Fingerprint(nodes);
      for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
        std::string line = "leaf";
        for (const int32_t e : nodes.GetLeaf(i)->Examples) line += " " + std::to_string(e);
        lines.push_back(line);
      }
      return lines;
    };
    const std::vector<std::string> nodeByNode = grow(1, false);
    ASSERT_GT(nodeByNode.size(), 40u);
    for (const int32_t threads : {1, 3}) EXPECT_EQ(grow(threads, true), nodeByNode) << threads;
  };
  check(LargeCase(30011), 0);
  check(LargeCase(30011), 0, false);
  check(LargeCase(300007), 0);
  check(LargeCase(300007), 0, true, true);
  check(ManyWayCase(300007), 12);
}

TEST(ThreadedTreeGrowth, SortedColumnsBuildEachLeafsCandidatesAsItsOwnSearch) {
  // Down a tree grown on sorted columns (the partitions on 3 workers), every
  // leaf's candidate on every attribute counted from the columns is the one
  // its own search builds from its examples: with some classes missing, and
  // with every class known, where the sweeps of the column without missing
  // values take their totals from the leaves' class counts.
  for (const bool missingClasses : {true, false}) {
    SCOPED_TRACE(missingClasses ? "some classes missing" : "every class known");
    auto c = LargeCase(30011);
    for (int32_t e = 1; e <= c->Count() && missingClasses; ++e)
      if (e % 97 == 5) c->Class->SetValue(e, M);
    c->Set("MinSizeAS", "3");
    auto learner = c->Learner<TArbreDecisionMultithreadChAID>();
    auto& nodes = dynamic_cast<TListeNodeChAIDMT&>(*learner->Nodes);
    nodes.Workers = std::make_unique<platform::TWorkerPool>(3);
    nodes.CreateRoot(c->All());
    nodes.StartSortedColumns();
    ASSERT_TRUE(nodes.Columns);
    for (int32_t step = 0; step < 12 && nodes.Expand() >= 0; ++step) {
    }
    ASSERT_GE(nodes.SortedSplits.load(), 6);
    const auto describe = [](TNode& node, TDataVar& attribute) {
      const auto candidate = node.CandidateClass(attribute, node);
      if (attribute.IsDiscrete())
        node.CreateChildDiscrete(attribute, *candidate);
      else
        node.CreateChildContinuous(attribute, *candidate, node.CutCriterion);
      std::string text = Exact(candidate->Goodness) + " " + std::to_string(candidate->Accepted);
      for (int32_t k = 0; k < candidate->Count(); ++k) {
        text += " | " + candidate->GetChild(k)->Premise->GetText();
        for (const float v : candidate->GetChild(k)->Distribution.Data) text += " " + Exact(v);
      }
      return text;
    };
    int32_t compared = 0;
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
      TNode& leaf = *nodes.GetLeaf(i);
      for (int32_t a = 0; a < c->Attributes.Count(); ++a) {
        TDataVar& attribute = *c->Attributes.GetAs<TDataVar>(a);
        const std::string sorted = describe(leaf, attribute);
        std::unique_ptr<TSortedColumns> columns = std::move(nodes.Columns);
        EXPECT_EQ(sorted, describe(leaf, attribute)) << "leaf " << i << " " << attribute.Name;
        nodes.Columns = std::move(columns);
        ++compared;
      }
    }
    EXPECT_GE(compared, 21);
    nodes.Columns.reset();
  }
}

namespace {

// The multithreaded ChAID's candidate that fails on the attribute "y" below
// the root.
class TFailingBelowRootCandidate : public TAttributeCNImprovedChAID {
 public:
  using TAttributeCNImprovedChAID::TAttributeCNImprovedChAID;
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override {
    if (Node && Node->GetParent() && Attribute->Name == "y") throw EVarnelError("cannot evaluate y");
    return TAttributeCNImprovedChAID::Evaluate(parameters, nodeList);
  }
};

class TFailingBelowRootNode : public TNodeChAIDMT {
 public:
  explicit TFailingBelowRootNode(TNodeArgs& args) : TNodeChAIDMT(args) {
    CandidateClass = CandidateClassOf<TFailingBelowRootCandidate>();
  }
};

}  // namespace

TEST(ThreadedTreeGrowth, ACandidateFailingInTheChildrenOfASplitIsRaisedAsTheSequentialGrowthRaisesIt) {
  // On workers the children are explored in the run that partitions the
  // columns; a failing candidate leaves them unexplored, and the growth's
  // next step raises it, the children left as the sequential growth leaves
  // them (the first one's candidates before the failing attribute, the other
  // one unexplored).
  ThreadCountGuard guard;
  auto c = LargeCase(30011);
  const auto grow = [&c](int32_t threads) {
    platform::SetRunThreadCount(threads);
    auto learner = c->Learner<TArbreDecisionMultithreadChAID>();
    auto& nodes = dynamic_cast<TListeNodeChAIDMT&>(*learner->Nodes);
    nodes.NodeClass = NodeClassOf<TFailingBelowRootNode>();
    if (threads > 1) nodes.Workers = std::make_unique<platform::TWorkerPool>(threads);
    nodes.CreateRoot(c->All());
    nodes.StartSortedColumns();
    std::vector<std::string> state(1);
    try {
      for (int32_t step = 0; step < 4 && nodes.Expand() >= 0; ++step) {
      }
    } catch (const EVarnelError& e) {
      state[0] = e.what();
    }
    EXPECT_EQ(nodes.SortedSplits, 1) << threads;
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
      const TCandidateAttribute& candidates = nodes.GetLeaf(i)->Candidates;
      state.push_back(std::to_string(candidates.Count()) + " " + std::to_string(candidates.AddedCount) + " " +
                      std::to_string(candidates.BestIndex));
    }
    nodes.Columns.reset();
    return state;
  };
  const std::vector<std::string> sequential = grow(1);
  ASSERT_EQ(sequential, (std::vector<std::string>{"cannot evaluate y", "2 2 -1", "0 0 -1"}));
  EXPECT_EQ(grow(3), sequential);
}

TEST(ThreadedTreeGrowth, GrowsTheSameTreeAndRebuildsTheSameLeavesWithAnyThreadCount) {
  ThreadCountGuard guard;
  auto c = LargeCase(150001);
  c->Set("MaxDepth", "3");
  c->Set("EnablePostPruning", "0");
  // The tree, each leaf's examples, and each leaf's examples rebuilt after
  // they were given back (RebuildExamples, leaf by leaf).
  struct Grown {
    std::vector<std::string> Tree;
    std::vector<std::vector<int32_t>> Leaves, Rebuilt;
  };
  const auto grow = [&c](int32_t threads) {
    platform::SetRunThreadCount(threads);
    auto learner = c->Learned<TArbreDecisionMultithreadChAID>();
    TListeNode& nodes = *learner->Nodes;
    Grown grown;
    grown.Tree = TreeText(nodes);
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
      grown.Leaves.push_back(Entries(nodes.GetLeaf(i)->Examples));
      nodes.GetLeaf(i)->Examples.SetSize(0);
      nodes.GetLeaf(i)->RebuildExamples();
      grown.Rebuilt.push_back(Entries(nodes.GetLeaf(i)->Examples));
    }
    return grown;
  };
  const Grown sequential = grow(1);
  ASSERT_GE(sequential.Leaves.size(), 4u);
  for (size_t i = 0; i < sequential.Leaves.size(); ++i) {
    // Rebuilt in the root's order: the missing values are no longer last.
    std::vector<int32_t> leaf = sequential.Leaves[i], rebuilt = sequential.Rebuilt[i];
    std::sort(leaf.begin(), leaf.end());
    std::sort(rebuilt.begin(), rebuilt.end());
    EXPECT_EQ(rebuilt, leaf) << i;
  }
  for (const int32_t threads : {2, 5}) {
    const Grown threaded = grow(threads);
    EXPECT_EQ(threaded.Tree, sequential.Tree) << threads;
    EXPECT_EQ(threaded.Leaves, sequential.Leaves) << threads;
  }

  // Every empty leaf at once, in chunks on a pool or on the calling thread.
  platform::SetRunThreadCount(3);
  auto learner = c->Learned<TArbreDecisionMultithreadChAID>();
  TListeNode& nodes = *learner->Nodes;
  for (const int32_t threads : {0, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    nodes.Workers = threads > 0 ? std::make_unique<platform::TWorkerPool>(threads) : nullptr;
    ASSERT_EQ(nodes.WorkersFor(*nodes.Root()) != nullptr, threads > 0);
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) nodes.GetLeaf(i)->Examples.SetSize(0);
    nodes.RebuildEmptyLeaves();
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i)
      EXPECT_EQ(Entries(nodes.GetLeaf(i)->Examples), sequential.Rebuilt[size_t(i)]) << i;
  }
}
