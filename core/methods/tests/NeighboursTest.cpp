// The neighbour classifiers on small cases worked out by hand: the distance
// with missing values, the nearest-neighbour classifier's kept neighbours,
// tie rules, votes and window note; the relative neighbourhood graph against
// its definition, its edge statistics, its window, its classification and
// its refusal above the 4 GB store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "core/methods/UAllMethods.h"
#include "core/methods/neighbours/U1nn.h"
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"
#include "core/methods/neighbours/UFrmCanvasNote.h"
#include "core/methods/neighbours/UFrmComputationalGraph.h"
#include "core/methods/tests/TreeFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

struct Classified {
  TModalite* Prediction = nullptr;
  TVecteur Distribution{2};
  double Confidence = -1;
};

Classified Classify(TLearning& learner, const TObjectList& attributes, int32_t example) {
  Classified r;
  r.Distribution.SetValue(1, 0.25f);  // stale values the classifier must replace
  learner.Classify(attributes, example, r.Prediction, r.Distribution, r.Confidence);
  return r;
}

std::string Label(const Classified& r) { return r.Prediction ? r.Prediction->Label : "-"; }

// Points of two continuous attributes; the class from a pattern such as "yyn".
std::unique_ptr<TreeCase> Points(const std::string& classes, const std::vector<float>& x, const std::vector<float>& y) {
  auto c = std::make_unique<TreeCase>(classes);
  c->Add(Continuous("x", x));
  c->Add(Continuous("y", y));
  return c;
}

// The graph built from the definition: p-q is an edge when no other r has
// max(d(p, r), d(q, r)) <= d(p, q) (a tie makes no edge).
std::vector<std::pair<int32_t, int32_t>> BruteForceEdges(const TNeighbourPoints& points) {
  const int32_t n = points.Count();
  auto d = [&](int32_t a, int32_t b) {
    return float(SquaredDistance(points.Row(a), false, points.Row(b), false, points.Dimension()));
  };
  std::vector<std::pair<int32_t, int32_t>> edges;
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < p; ++q) {
      bool edge = true;
      for (int32_t r = 0; r < n && edge; ++r)
        if (r != p && r != q && std::max(d(p, r), d(q, r)) <= d(p, q)) edge = false;
      if (edge) edges.emplace_back(p + 1, q + 1);
    }
  return edges;
}

std::vector<std::pair<int32_t, int32_t>> GraphEdges(const TStructRNG& graph) {
  std::vector<std::pair<int32_t, int32_t>> edges;
  const TStructureVoisinage& store = *graph.Neighbourhood;
  for (int32_t a = 1; a <= store.Count(); ++a)
    for (int32_t b = 1; b < a; ++b)
      if (store.IsEdge(a, b)) edges.emplace_back(a, b);
  return edges;
}

}  // namespace

// ---------------------------------------------------------------- distances

TEST(NeighbourDistance, AMissingValueLeavesItsAttributeOutAndTheSumIsScaledUp) {
  const float m = MissingValue, nan = std::nanf("");
  struct Row {
    std::vector<float> A, B;
    double Expected;
  } rows[] = {
      {{1, 2, 3}, {2, 4, 3}, 5},                          // complete: 1 + 4
      {{1, m, 3}, {2, 5, m}, 3},                          // one attribute known in both: 1 x 3 / 1
      {{1, 2, m}, {3, 4, 9}, 12},                         // (4 + 4) x 3 / 2
      {{nan, 2, 3}, {0, 2, 4}, 1.5},                      // not a number is missing too
      {{m, m, 1}, {0, 1, m}, NoCommonAttributeDistance},  // nothing known in both
  };
  for (const Row& r : rows) {
    const auto incomplete = [](const std::vector<float>& v) {
      return std::any_of(v.begin(), v.end(), [](float x) { return IsUnknownValue(x); });
    };
    EXPECT_EQ(SquaredDistance(r.A.data(), incomplete(r.A), r.B.data(), incomplete(r.B), 3), r.Expected);
  }
}

// ---------------------------------------------------------------- k-NN

TEST(NearestNeighbour, KeepsTheKNearestTheLaterFirstAmongEqualDistances) {
  // Integer points give many equal distances; the bounded heap must keep
  // what a full sort by (distance, later first) keeps, in that order.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(0, 4);
  std::vector<float> x, y;
  for (int i = 0; i < 300; ++i) {
    x.push_back(float(coordinate(random)));
    y.push_back(float(coordinate(random)));
  }
  auto c = Points(std::string(300, 'y'), x, y);
  for (int32_t k : {1, 4, 10}) {
    c->Set("k", std::to_string(k));
    auto knn = c->Learned<T1NN>();
    for (float px : {0.0f, 2.0f, 3.5f}) {
      const float point[] = {px, 1.0f};
      knn->FindNeighbours(point, false, knn->Decision);
      std::vector<std::tuple<double, int32_t>> all;
      for (int32_t i = 1; i <= 300; ++i)
        all.emplace_back(
            (x[size_t(i - 1)] - px) * (x[size_t(i - 1)] - px) + (y[size_t(i - 1)] - 1) * (y[size_t(i - 1)] - 1), -i);
      std::sort(all.begin(), all.end());
      ASSERT_EQ(knn->Decision.Count(), k);
      for (int32_t j = 0; j < k; ++j) {
        EXPECT_EQ(knn->Decision.Neighbours.Get(j + 1), -std::get<1>(all[size_t(j)])) << "k " << k << " rank " << j;
        EXPECT_EQ(knn->Decision.Get(j).Distance, std::get<0>(all[size_t(j)]));
      }
    }
  }
}

TEST(NearestNeighbour, PredictsByTheVoteAndReturnsTheVotesShares) {
  platform::ScopedScriptedPort port;
  // x: yes at 0, 1, 2; no at 10, 11. Example 6 (x = 9) is not learned.
  auto c = std::make_unique<TreeCase>("yyynnn");
  c->Add(Continuous("x", {0, 1, 2, 10, 11, 9}));
  const TListeIndividus learn = Range(1, 5);
  struct Row {
    int K;
    const char* Label;
    float Yes, No;
  } rows[] = {
      {1, "no", 0, 1},
      {3, "no", 1.0f / 3, 2.0f / 3},
      {5, "yes", 0.6f, 0.4f},
      {10, "yes", 0.6f, 0.4f},  // k above the number of learning examples: all of them vote
  };
  for (const Row& r : rows) {
    c->Set("k", std::to_string(r.K));
    auto knn = c->Learner<T1NN>();
    knn->Learning(learn, nullptr);
    const Classified got = Classify(*knn, c->Attributes, 6);
    EXPECT_EQ(Label(got), r.Label) << "k " << r.K;
    EXPECT_FLOAT_EQ(got.Distribution.GetValue(1), r.Yes) << "k " << r.K;
    EXPECT_FLOAT_EQ(got.Distribution.GetValue(2), r.No) << "k " << r.K;
    EXPECT_EQ(got.Distribution.GetValue(0), 1.0f);
    EXPECT_FLOAT_EQ(float(got.Confidence), std::max(r.Yes, r.No)) << "k " << r.K;
  }
}

TEST(NearestNeighbour, WithOneNeighbourTheLastOfTheNearestInLearningOrderDecides) {
  platform::ScopedScriptedPort port;
  // Examples 1 (yes) and 2 (no) both at distance 1 from example 4; 3 farther.
  auto c = std::make_unique<TreeCase>("ynyy");
  c->Add(Continuous("x", {4, 6, 9, 5}));
  auto knn = c->Learner<T1NN>();
  knn->Learning(Range(1, 3), nullptr);
  EXPECT_EQ(Label(Classify(*knn, c->Attributes, 4)), "no");
  TListeIndividus reversed(3);
  for (int32_t i : {1, 2, 3}) reversed.Put(i, 4 - i);
  knn->Learning(reversed, nullptr);
  EXPECT_EQ(Label(Classify(*knn, c->Attributes, 4)), "yes");
}

TEST(NearestNeighbour, AVoteTieGoesToEachLaterTiedClassWithProbabilityOneHalf) {
  platform::ScopedScriptedPort port;
  // Three classes with one vote each among k = 3: the first is kept with
  // probability 1/4, the second 1/4, the third 1/2.
  TreeCase c("yyy");
  c.Class->Categories->AddCategory(3, "maybe");
  c.Class->SetValue(2, 2);
  c.Class->SetValue(3, 3);
  c.Add(Continuous("x", {1, 2, 3}));
  c.Set("k", "3");
  auto knn = c.Learned<T1NN>();
  platform::RandomSeed(11);
  std::map<std::string, int> counts;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    TModalite* prediction = nullptr;
    TVecteur distribution(3);
    double confidence = 0;
    knn->Classify(c.Attributes, 1, prediction, distribution, confidence);
    ASSERT_NE(prediction, nullptr);
    ++counts[prediction->Label];
    EXPECT_FLOAT_EQ(float(confidence), 1.0f / 3);
  }
  EXPECT_NEAR(counts["yes"], draws / 4, 150);
  EXPECT_NEAR(counts["no"], draws / 4, 150);
  EXPECT_NEAR(counts["maybe"], draws / 2, 150);
}

TEST(NearestNeighbour, AMissingValueDoesNotEnterTheDistanceAsANumber) {
  platform::ScopedScriptedPort port;
  // Taken as the number -99999, the missing x of example 3 would make
  // example 1 (x = -5) the nearer; over y alone example 2 is.
  auto c = Points("yny", {-5, 5, M}, {0, 1, 0.9f});
  auto knn = c->Learner<T1NN>();
  knn->Learning(Range(1, 2), nullptr);
  EXPECT_EQ(Label(Classify(*knn, c->Attributes, 3)), "no");
  // A missing value among the learning examples likewise.
  auto d = Points("ynn", {M, 5, -4}, {0, 1, 0.1f});
  auto learned = d->Learner<T1NN>();
  learned->Learning(Range(1, 2), nullptr);
  EXPECT_EQ(Label(Classify(*learned, d->Attributes, 3)), "yes");
}

TEST(NearestNeighbour, DiscreteAttributesEnterThroughTheirCodes) {
  platform::ScopedScriptedPort port;
  TreeCase c("ynyy");
  c.Add(Discrete("colour", {"red", "green", "blue"}, {1, 3, 2, 3}));
  auto knn = c.Learner<T1NN>();
  knn->Learning(Range(1, 2), nullptr);
  EXPECT_EQ(Label(Classify(*knn, c.Attributes, 4)), "no");
  EXPECT_EQ(Label(Classify(*knn, c.Attributes, 3)), "no");  // code 2 is as near to 1 as to 3: the later wins
}

TEST(NearestNeighbour, BuiltByClassNameFromAStoreWithoutItsKeysItTakesOneNeighbour) {
  // As the ensembles' consensus filter builds it: only "MethodClassName".
  platform::ScopedScriptedPort port;
  RegisterAllMethods();
  auto c = Points("yyn", {0, 1, 2}, {0, 0, 0});
  c->Set("MethodClassName", "T1NN");
  TLearningArgs args;
  args.Section = "Parameters";
  args.Store = &c->Store;
  args.Attributes = &c->Attributes;
  args.ClassAttribute = c->Class;
  auto learner = CreateLearning("t1nn", args);
  ASSERT_NE(learner, nullptr);
  auto* knn = dynamic_cast<T1NN*>(learner.get());
  ASSERT_NE(knn, nullptr);
  EXPECT_EQ(knn->K, 1);
  knn->Learning(Range(1, 2), nullptr);
  EXPECT_EQ(Label(Classify(*knn, c->Attributes, 3)), "yes");
}

TEST(NearestNeighbour, TheWindowSaysHowManyExamplesItKeeps) {
  platform::ScopedScriptedPort port;
  auto c = Points("yyyn", {1, 2, 3, 4}, {1, 2, 3, 4});
  auto knn = c->Learned<T1NN>(true);
  auto* note = dynamic_cast<TFrmCanvasNote*>(knn->ResultForm.get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Text, "4 examples to learn");
  EXPECT_EQ(note->X, 50);
  EXPECT_EQ(note->Y, 50);
  // Before learning nothing is predicted.
  auto fresh = c->Learner<T1NN>();
  EXPECT_EQ(Classify(*fresh, c->Attributes, 1).Prediction, nullptr);
}

// ---------------------------------------------------------------- RNG

TEST(RelativeNeighbourhoodGraph, ThreeCollinearEquidistantPointsJoinOnlyTheAdjacentPairs) {
  auto c = Points("yyn", {0, 1, 2}, {0, 0, 0});
  TNeighbourPoints points;
  points.Load(c->Attributes, c->All());
  TStructRNG graph(3);
  graph.BuildEdges(points, 1);
  EXPECT_TRUE(graph.Neighbourhood->IsEdge(1, 2));
  EXPECT_TRUE(graph.Neighbourhood->IsEdge(3, 2));
  EXPECT_FALSE(graph.Neighbourhood->IsEdge(1, 3));
  EXPECT_EQ(graph.Neighbourhood->GetDistance(3, 1), 4.0f);
  int32_t cut = 0, edges = 0;
  EXPECT_DOUBLE_EQ(graph.EdgeStatistics(c->All(), *c->Class, cut, edges), 0.5);
  EXPECT_EQ(edges, 2);
  EXPECT_EQ(cut, 1);
}

TEST(RelativeNeighbourhoodGraph, TwoHundredRandomPointsGiveTheGraphOfTheDefinition) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> uniform(0, 100);
  std::vector<float> x, y, z;
  for (int i = 0; i < 200; ++i) {
    x.push_back(uniform(random));
    y.push_back(uniform(random));
    z.push_back(uniform(random));
  }
  auto c = Points(std::string(200, 'y'), x, y);
  c->Add(Continuous("z", z));
  TNeighbourPoints points;
  points.Load(c->Attributes, c->All());
  const auto expected = BruteForceEdges(points);
  for (int32_t threads : {1, 4}) {
    TStructRNG graph(200);
    graph.BuildEdges(points, threads);
    EXPECT_EQ(GraphEdges(graph), expected) << threads << " threads";
  }
  EXPECT_GE(expected.size(), 199u);  // the graph holds a spanning tree
}

TEST(RelativeNeighbourhoodGraph, LearningReportsTheEdgesAndTheWindowShowsThem) {
  platform::ScopedScriptedPort port;
  // Two pairs far apart: 1-2 (yes, yes), 3-4 (no, no), and 2-3 joining them.
  auto c = Points("yynn", {0, 1, 10, 11}, {0, 0, 0, 0});
  auto rng = c->Learned<TClassifGeoRNG>(true);
  EXPECT_EQ(rng->Edges, 3);
  EXPECT_EQ(rng->Cut, 1);
  auto* window = dynamic_cast<TFrmGeometricalGraph*>(rng->ResultForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->EdgesText(), "Edges : 3");
  EXPECT_EQ(window->CutText(), "Cutted : 1");
  EXPECT_EQ(window->RatioText(), "Ratio : 0.3333");
  EXPECT_EQ(window->AttributeNames, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(window->Abscissa, 0);

  // Every edge within a class: the ratio is 0; no edge at all: "-".
  auto same = Points("yyy", {0, 1, 2}, {0, 0, 0});
  EXPECT_EQ(dynamic_cast<TFrmGeometricalGraph*>(same->Learned<TClassifGeoRNG>(true)->ResultForm.get())->RatioText(),
            "Ratio : 0.0000");
  auto single = Points("y", {0}, {0});
  auto alone = single->Learned<TClassifGeoRNG>(true);
  EXPECT_EQ(alone->Edges, 0);
  EXPECT_EQ(dynamic_cast<TFrmGeometricalGraph*>(alone->ResultForm.get())->RatioText(), "Ratio : -");
}

TEST(RelativeNeighbourhoodGraph, RelativeNeighboursVoteWithTheInverseOfTheirDistance) {
  platform::ScopedScriptedPort port;
  // Learning: 1 (0, 0) yes, 2 (4, 0) no, 3 (20, 0) no. Example 4 at (1, 0):
  // 1 and 2 are its relative neighbours (3 is hidden behind 2), weights
  // 1/1 and 1/9.
  auto c = Points("ynnyyy", {0, 4, 20, 1, 4, 7}, {0, 0, 0, 0, 0, 0});
  auto rng = c->Learner<TClassifGeoRNG>();
  rng->Learning(Range(1, 3), nullptr);
  Classified r = Classify(*rng, c->Attributes, 4);
  EXPECT_EQ(Label(r), "yes");
  EXPECT_FLOAT_EQ(r.Distribution.GetValue(1), 0.9f);
  EXPECT_FLOAT_EQ(r.Distribution.GetValue(2), 0.1f);
  EXPECT_FLOAT_EQ(float(r.Confidence), 0.9f);
  // Example 5 is learning example 2: weight 100000 against 1/16 for example 1
  // and 1/256 for example 3.
  r = Classify(*rng, c->Attributes, 5);
  EXPECT_EQ(Label(r), "no");
  EXPECT_NEAR(r.Distribution.GetValue(2), (100000 + 1 / 256.0) / (100000 + 1 / 16.0 + 1 / 256.0), 1e-6);

  // One learning example is always a neighbour.
  auto one = c->Learner<TClassifGeoRNG>();
  one->Learning(Range(2, 2), nullptr);
  EXPECT_EQ(Label(Classify(*one, c->Attributes, 6)), "no");
}

TEST(RelativeNeighbourhoodGraph, WhenTiesLeaveNoNeighbourTheNearestExampleDecides) {
  platform::ScopedScriptedPort port;
  // Learning examples 1 (no) and 2 (yes) at the same point, example 3 at
  // distance 1 from both: each hides the other, none qualifies.
  auto c = Points("nyy", {0, 0, 1}, {0, 0, 0});
  auto rng = c->Learner<TClassifGeoRNG>();
  rng->Learning(Range(1, 2), nullptr);
  const Classified r = Classify(*rng, c->Attributes, 3);
  EXPECT_EQ(Label(r), "no");
  EXPECT_EQ(r.Distribution.GetValue(2), 1.0f);
  EXPECT_EQ(r.Distribution.GetValue(1), 0.0f);
  EXPECT_EQ(r.Confidence, 1.0);
}

TEST(RelativeNeighbourhoodGraph, AMissingValueDoesNotEnterTheDistanceAsANumber) {
  platform::ScopedScriptedPort port;
  // Over y alone (scaled to 2 attributes) learning example 1 is at 1.62 from
  // example 3 and hides example 2 (at 100.01, 2 from example 1): 1 alone
  // votes. Taken as -99999, its x would leave example 2 the heavier vote.
  auto c = Points("yny", {M, 5, -5}, {0, 1, 0.9f});
  auto rng = c->Learner<TClassifGeoRNG>();
  rng->Learning(Range(1, 2), nullptr);
  EXPECT_EQ(rng->Graph->Neighbourhood->GetDistance(2, 1), 2.0f);
  const Classified r = Classify(*rng, c->Attributes, 3);
  EXPECT_EQ(Label(r), "yes");
  EXPECT_EQ(r.Distribution.GetValue(1), 1.0f);
}

TEST(RelativeNeighbourhoodGraph, AStoreAbove4GBIsRefusedWithAClearMessage) {
  const int32_t most = TStructureVoisinage::MaxPoints();
  EXPECT_LE(TStructureVoisinage::StoreBytes(most), NeighbourhoodStoreLimit);
  EXPECT_GT(TStructureVoisinage::StoreBytes(most + 1), NeighbourhoodStoreLimit);
  EXPECT_EQ(most, 41448);

  platform::ScopedScriptedPort port;
  auto c = Points("y", {0}, {0});
  auto rng = c->Learner<TClassifGeoRNG>();
  TListeIndividus many(most + 1);
  for (int32_t i = 1; i <= most + 1; ++i) many.Put(i, 1);
  try {
    rng->Learning(many, nullptr);
    ADD_FAILURE() << "no refusal";
  } catch (const ELearningError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The relative neighbourhood graph of 41449 examples needs 4.0 GB for its distances, more than the 4 GB "
              "allowed (at most 41448 examples)");
  }
}
