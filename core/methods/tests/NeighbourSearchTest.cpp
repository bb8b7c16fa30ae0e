// The nearest-neighbour classifier's kd-tree search against its scan of every
// learning example, on points with many equal distances (small integer
// coordinates) and on points without: the same neighbours at the same
// distances in the same order, and, with the search of a batch of examples
// done ahead on 1 and 8 threads, the same predictions, shares and confidences
// under the same seeded vote tie-breaks. Also in the ThreadSanitizer build.
#include <gtest/gtest.h>

#include <random>

#include "core/methods/neighbours/U1nn.h"
#include "core/methods/tests/TreeFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

constexpr int32_t kLearning = 1500, kTested = 300;

// Three continuous attributes over kLearning + kTested examples; integer
// coordinates from 0 to 3 when tied. The examples after the learning ones
// are classified; two of them miss a value, which the scan measures.
std::unique_ptr<TreeCase> SearchCase(bool tied) {
  std::mt19937 random(tied ? 3 : 4);
  std::string classes;
  for (int32_t i = 0; i < kLearning + kTested; ++i) classes += random() % 2 ? 'y' : 'n';
  auto c = std::make_unique<TreeCase>(classes);
  for (const char* name : {"u", "v", "w"}) {
    std::vector<float> values;
    for (int32_t i = 0; i < kLearning + kTested; ++i)
      values.push_back(tied ? float(random() % 4) : std::uniform_real_distribution<float>(-5, 5)(random));
    c->Add(Continuous(name, values));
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

}  // namespace

TEST(NeighbourSearch, TheTreeFindsWhatTheScanFindsTiesIncluded) {
  platform::ScopedScriptedPort port;
  for (const bool tied : {true, false}) {
    auto c = SearchCase(tied);
    for (const int32_t k : {1, 4, 7}) {
      auto tree = Learned(*c, k, TNeighbourSearch::Automatic);
      auto scan = Learned(*c, k, TNeighbourSearch::BruteForce);
      ASSERT_TRUE(tree->HasTree());
      float point[3];
      for (int32_t e = kLearning + 1; e <= kLearning + kTested; ++e) {
        const bool incomplete = TNeighbourPoints::ReadRow(c->Attributes, e, point);
        tree->FindNeighbours(point, incomplete, tree->Decision);
        scan->FindNeighbours(point, incomplete, scan->Decision);
        ASSERT_EQ(tree->Decision.Count(), k);
        ASSERT_EQ(scan->Decision.Count(), k);
        for (int32_t j = 0; j < k; ++j) {
          EXPECT_EQ(tree->Decision.Get(j).Example, scan->Decision.Get(j).Example)
              << (tied ? "tied" : "untied") << ", k " << k << ", example " << e << ", rank " << j;
          EXPECT_EQ(tree->Decision.Get(j).Distance, scan->Decision.Get(j).Distance);
        }
      }
    }
  }
}

TEST(NeighbourSearch, ABatchSearchedAheadOnThreadsVotesAsTheScanOneByOne) {
  platform::ScopedScriptedPort port;
  const TListeIndividus tested = Range(kLearning + 1, kLearning + kTested);
  for (const bool tied : {true, false}) {
    auto c = SearchCase(tied);
    // k = 4 over two classes: many votes tie, each tie drawing once.
    auto scan = Learned(*c, 4, TNeighbourSearch::BruteForce);
    scan->SearchThreads = 1;
    platform::RandomSeed(9);
    std::vector<std::tuple<int32_t, float, double>> expected;
    TVecteur distribution(2);
    for (const int32_t e : tested) {
      TModalite* prediction = nullptr;
      double confidence = 0;
      scan->Classify(c->Attributes, e, prediction, distribution, confidence);
      ASSERT_NE(prediction, nullptr);
      expected.emplace_back(prediction->Code, distribution.GetValue(1), confidence);
    }
    for (const int32_t threads : {1, 8}) {
      auto tree = Learned(*c, 4, TNeighbourSearch::Automatic);
      tree->SearchThreads = threads;
      tree->PrepareClassification(c->Attributes, tested);
      platform::RandomSeed(9);
      for (int32_t i = 0; i < kTested; ++i) {
        TModalite* prediction = nullptr;
        double confidence = 0;
        tree->Classify(c->Attributes, tested.Get(i + 1), prediction, distribution, confidence);
        ASSERT_NE(prediction, nullptr);
        EXPECT_EQ(std::tuple(prediction->Code, distribution.GetValue(1), confidence), expected[size_t(i)])
            << (tied ? "tied" : "untied") << ", " << threads << " threads, example " << tested.Get(i + 1);
      }
      tree->EndClassification();
    }
  }
}
