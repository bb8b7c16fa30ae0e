// The nearest-neighbour classifier's faster searches against its scan of
// every learning example one point at a time, on points with many equal
// distances (small integer coordinates) and on points without, at 3, 20, 50
// and 100 attributes: the kd-tree, the scan in blocks and the search chosen by
// cost, each with the search of a batch of examples done ahead on 1 and 8
// threads, find the same neighbours at the same distances in the same order
// and give the same predictions, shares and confidences under the same seeded
// vote tie-breaks. The search ahead runs on the run's thread count. Also in
// the ThreadSanitizer build.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "core/methods/neighbours/U1nn.h"
#include "core/methods/tests/TreeFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

constexpr int32_t kLearning = 1500, kTested = 300;

// `dimension` continuous attributes over kLearning + kTested examples;
// integer coordinates from 0 to 3 when tied. The examples after the learning
// ones are classified; two of them miss a value, which the scan measures.
std::unique_ptr<TreeCase> SearchCase(bool tied, int32_t dimension) {
  std::mt19937 random(tied ? 3 : 4);
  std::string classes;
  for (int32_t i = 0; i < kLearning + kTested; ++i) classes += random() % 2 ? 'y' : 'n';
  auto c = std::make_unique<TreeCase>(classes);
  for (int32_t j = 0; j < dimension; ++j) {
    std::vector<float> values;
    for (int32_t i = 0; i < kLearning + kTested; ++i)
      values.push_back(tied ? float(random() % 4) : std::uniform_real_distribution<float>(-5, 5)(random));
    c->Add(Continuous("a" + std::to_string(j), values));
  }
  c->Attributes.GetAs<TDataVar>(1)->SetValue(kLearning + 7, M);
  c->Attributes.GetAs<TDataVar>(0)->SetValue(kLearning + 8, M);
  return c;
}

std::unique_ptr<T1NN> Learned(TreeCase& c, int32_t k, TNeighbourSearch search) {
  c.Set("k", std::to_string(k));
  auto knn = c.Learner<T1NN>();
  knn->Search = search;
  knn->Learning(Range(1, kLearning), nullptr);
  return knn;
}

// The run's thread count for a scope.
struct RunThreads {
  explicit RunThreads(int32_t threads) { platform::SetRunThreadCount(threads); }
  ~RunThreads() { platform::SetRunThreadCount(Saved); }
  int32_t Saved = platform::RunThreadCount();
};

// What classifying an example leaves: its neighbours and their distances,
// the prediction, the first class's share and the confidence.
struct Classified {
  std::vector<std::pair<int32_t, double>> Neighbours;
  int32_t Prediction = 0;
  float Share = 0;
  double Confidence = 0;
  bool operator==(const Classified&) const = default;
};

std::vector<Classified> ClassifyAll(T1NN& knn, TreeCase& c, const TListeIndividus& tested) {
  platform::RandomSeed(9);
  std::vector<Classified> out;
  TVecteur distribution(2);
  for (const int32_t e : tested) {
    TModalite* prediction = nullptr;
    Classified one;
    knn.Classify(c.Attributes, e, prediction, distribution, one.Confidence);
    for (int32_t j = 0; j < knn.Decision.Count(); ++j)
      one.Neighbours.emplace_back(knn.Decision.Get(j).Example, knn.Decision.Get(j).Distance);
    one.Prediction = prediction ? prediction->Code : 0;
    one.Share = distribution.GetValue(1);
    out.push_back(std::move(one));
  }
  return out;
}

}  // namespace

TEST(NeighbourSearch, EverySearchFindsAndVotesWhatTheScanOneByOneDoesTiesIncluded) {
  platform::ScopedScriptedPort port;
  const TListeIndividus tested = Range(kLearning + 1, kLearning + kTested);
  const std::pair<TNeighbourSearch, const char*> searches[] = {
      {TNeighbourSearch::KdTree, "kd-tree"}, {TNeighbourSearch::Blocks, "blocks"}, {TNeighbourSearch::Automatic, "by cost"}};
  for (const int32_t dimension : {3, 20, 50, 100})
    for (const bool tied : {true, false}) {
      auto c = SearchCase(tied, dimension);
      // k = 4 over two classes: many votes tie, each tie drawing once.
      for (const int32_t k : {1, 4, 7}) {
        std::vector<Classified> expected;
        {
          const RunThreads one(1);
          auto scan = Learned(*c, k, TNeighbourSearch::BruteForce);
          ASSERT_FALSE(scan->HasTree() || scan->HasBlocks());
          scan->PrepareClassification(c->Attributes, tested);
          ASSERT_EQ(scan->SearchThreads(), 0);
          expected = ClassifyAll(*scan, *c, tested);
        }
        for (const auto& [search, name] : searches)
          for (const int32_t threads : {1, 8}) {
            const RunThreads run(threads);
            auto knn = Learned(*c, k, search);
            ASSERT_TRUE(knn->HasTree() || knn->HasBlocks());
            knn->PrepareClassification(c->Attributes, tested);
            const std::vector<Classified> got = ClassifyAll(*knn, *c, tested);
            knn->EndClassification();
            for (int32_t i = 0; i < kTested; ++i) {
              ASSERT_EQ(got[size_t(i)].Neighbours.size(), size_t(k));
              EXPECT_EQ(got[size_t(i)], expected[size_t(i)])
                  << name << ", " << dimension << " attributes, " << (tied ? "tied" : "untied") << ", k " << k
                  << ", " << threads << " threads, example " << tested.Get(i + 1);
            }
          }
      }
    }
}

TEST(NeighbourSearch, TheTreeServesLowDimensionsTheBlocksHighOnesAndTheSearchAheadTakesTheRunsThreads) {
  platform::ScopedScriptedPort port;
  const TListeIndividus tested = Range(kLearning + 1, kLearning + kTested);
  const struct {
    int32_t Dimension, Threads;
    bool Tree;
    int32_t Ahead;  // the threads the search ahead runs on, 0 for none
  } cases[] = {
      {3, 1, true, 0},  {3, 3, true, 3},  {3, 8, true, 8},
      {50, 1, false, 1}, {50, 3, false, 3}, {50, 8, false, 8},
  };
  for (const auto& r : cases) {
    auto c = SearchCase(false, r.Dimension);
    const RunThreads run(r.Threads);
    auto knn = Learned(*c, 4, TNeighbourSearch::Automatic);
    EXPECT_EQ(knn->HasTree(), r.Tree) << r.Dimension << " attributes";
    EXPECT_EQ(knn->HasBlocks(), !r.Tree) << r.Dimension << " attributes";
    knn->PrepareClassification(c->Attributes, tested);
    EXPECT_EQ(knn->SearchThreads(), r.Ahead) << r.Dimension << " attributes, " << r.Threads << " threads";
    knn->EndClassification();
  }
}
