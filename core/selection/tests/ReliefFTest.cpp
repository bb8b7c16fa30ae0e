// ReliefF: the weights of iris and glass against an independent
// implementation of the method's formulas (testdata/selection/
// make_relieff_reference.py, same sample and iteration draws), and the cases
// whose weights are known by reasoning.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/selection/UCalcRelief.h"
#include "core/selection/tests/SelectionFixtures.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::seltest;

namespace {

// The recorded draws and the weights they should lead to, with the weights in candidate order.
struct Reference {
  std::vector<int32_t> Sample, Positions;
  std::vector<std::pair<std::string, double>> Weights;
};

// Each line opens with a word that says where the rest goes: "weight" is followed by a name and a
// value, "sample" by example numbers, and any other word by iteration positions. A file that
// cannot be opened gives an empty result, which the caller catches by checking Sample.
Reference ReadReference(const std::string& path) {
  Reference r;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "weight") {
      std::string name;
      double w;
      words >> name >> w;
      r.Weights.emplace_back(name, w);
    } else {
      auto& into = head == "sample" ? r.Sample : r.Positions;
      // Reads until the line runs out; a second line with the same head would append to the first.
      for (int32_t v; words >> v;) into.push_back(v);
    }
  }
  return r;
}

}  // namespace

TEST(ReliefF, WeightsEqualThoseOfTheIndependentImplementation) {
  platform::ScopedScriptedPort port;
  for (const auto& [data, reference] : {std::pair{"intervals/iris.arff", "selection/relieff_iris.txt"},
                                        std::pair{"regression/glass.arff", "selection/relieff_glass.txt"}}) {
    SelectionSet set;
    set.ReadArffFile(TestData(data));
    const Reference expected = ReadReference(TestData(reference));
    ASSERT_FALSE(expected.Sample.empty()) << reference;
    TReliefF relief(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), int32_t(expected.Sample.size()), 0.1);
    // The recorded draws replace random ones, so the weights can be compared number by number.
    relief.RunOnSample(expected.Sample, expected.Positions);
    ASSERT_EQ(relief.Weights.size(), expected.Weights.size()) << data;
    for (size_t j = 0; j < expected.Weights.size(); ++j) {
      // Names are compared too, so a change in candidate order is not mistaken for a wrong weight.
      EXPECT_EQ(relief.Candidates[j]->Name, expected.Weights[j].first);
      EXPECT_NEAR(relief.Weights[j], expected.Weights[j].second, 1e-6) << data << " " << expected.Weights[j].first;
    }
    EXPECT_EQ(relief.EvaluationCount, int32_t(expected.Sample.size()));
  }
}

TEST(ReliefF, AnAttributeEqualToTheClassWeighsAboutOneAConstantOneNothing) {
  platform::ScopedScriptedPort port;
  platform::RandomSeed(5);
  SelectionSet set;
  std::vector<float> cls, noise, level;
  for (int32_t e = 0; e < 200; ++e) {
    cls.push_back(float(e % 2 + 1));
    noise.push_back(float(platform::RandomBelow(2) + 1));
  }
  TDataVar* copy = set.Discrete("copy", 2, cls);
  TDataVar* constant = set.Continuous("constant", std::vector<float>(200, 3.5f));
  set.Discrete("noise", 2, noise);
  set.SetClass(set.Discrete("class", 2, cls, false));
  auto relief = std::make_shared<TReliefF>(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 200, 0.5);
  relief->Run(nullptr, false, true);
  // The copy never differs between examples of one class and always differs between classes, so
  // each iteration adds about 1/m. The constant has no differences at all and stays at exactly 0.
  EXPECT_NEAR(relief->Weights[0], 1.0, 0.02);
  EXPECT_EQ(relief->Weights[1], 0.0f);
  EXPECT_LT(std::fabs(relief->Weights[2]), 0.5);
  EXPECT_EQ(relief->AboveThreshold(), (TAttributeList{copy}));
  EXPECT_EQ(relief->WeightOrder().front(), 0);
  // The constant must come last when the noise weighs more than 0; otherwise the noise may take
  // that place.
  EXPECT_EQ(relief->WeightOrder().back() == 1 || relief->Weights[2] <= 0, true);
  (void)constant;
  // The window was opened on the object and the messages ran between iterations.
  ASSERT_EQ(port.Results.size(), 1u);
  EXPECT_EQ(port.Results[0]->WindowClass(), "TFrmCalcRelief");
  EXPECT_GE(port.MessagePumps, 200);
  // The flag is also set after a run that nobody stopped.
  EXPECT_EQ(relief->StopRequested, 1);
}

TEST(ReliefF, ClassesThatTheSampleLacksTakeNoPart) {
  platform::ScopedScriptedPort port;
  // Every sampled example of class 1: no miss, no 0/0, only hits count.
  SelectionSet set;
  TDataVar* a = set.Continuous("a", {1, 2, 4, 8});
  set.SetClass(set.Discrete("class", 3, {1, 1, 1, 2}, false));
  // The sample leaves out example 4, the only one of class 2, and class 3 has no example at all.
  TReliefF relief(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 3, 0);
  relief.RunOnSample({1, 2, 3}, {1, 2, 3});
  // Range 3 over the sample; hits: 1->2 (1/3), 2->1 (1/3), 3->2 (2/3); m = 3.
  EXPECT_TRUE(std::isfinite(relief.Weights[0]));
  // The sum is -(4/3)/3, about -0.444. Taking the range over all four examples, 7 instead of 3,
  // would give about -0.190, so this also pins the range to the sample.
  EXPECT_NEAR(relief.Weights[0], -(1.0 / 3 + 1.0 / 3 + 2.0 / 3) / 3, 1e-6);
  (void)a;
}

TEST(ReliefF, StopEndsTheIterationsAndKeepsTheWeightsReached) {
  platform::ScopedScriptedPort port;
  SelectionSet set;
  set.Discrete("a", 2, {1, 1, 2, 2});
  set.SetClass(set.Discrete("class", 2, {1, 1, 2, 2}, false));
  TReliefF relief(&set.Grid, set.Candidates(), set.Grid.GetClassAttribute(), 4, 0);
  relief.OnChange = [&] {
    // The stop is posted rather than set directly, so it takes effect only if the run handles
    // messages between iterations.
    if (relief.EvaluationCount == 2) port.PostToGuiThread([&] { relief.StopRequested = 1; });
  };
  relief.RunOnSample({1, 2, 3, 4}, {1, 2, 3, 4});
  EXPECT_EQ(relief.EvaluationCount, 2);
  // The divisor stays at the full sample size of 4 after an early stop: two steps of 1/4 give 0.5,
  // where dividing by the iterations done would give 1.
  EXPECT_NEAR(relief.Weights[0], 2.0 / 4, 1e-6);  // two iterations of +1/m
}
