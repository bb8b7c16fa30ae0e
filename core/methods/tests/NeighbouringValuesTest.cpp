// Learners that cut a continuous attribute, on two stored values with no float
// half-way between them: six "yes" at 20000000 and six "no" at 20000002. A cut
// rounded back onto the lower value would send all twelve to one side while
// the counts claim a clean split.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UCalcCostSensitive.h"
#include "core/methods/trees/UCalcFastC45.h"
#include "core/methods/trees/UCalcFTree.h"
#include "core/methods/trees/UCalcGID3Assistant86.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

std::unique_ptr<TreeCase> NeighbouringValuesCase(float lower, float upper) {
  auto c = std::make_unique<TreeCase>("yyyyyynnnnnn");
  c->Add(Continuous("x", {lower, lower, lower, lower, lower, lower, upper, upper, upper, upper, upper, upper}));
  // The one-versus-all tree splits nodes of more than 5 examples into
  // children of 5 or more.
  c->Set("MinSizeBS", "5");
  c->Set("MinSizeAS", "5");
  return c;
}

struct Learner {
  const char* Name;
  std::function<std::unique_ptr<TLearning>(TreeCase&)> Learn;
};

template <class L>
Learner Make(const char* name) {
  return {name, [](TreeCase& c) -> std::unique_ptr<TLearning> { return c.Learned<L>(); }};
}

// No training error; a tree's leaves are pure and hold the examples that
// classification sends them.
void ExpectTruthfulLeaves(TLearning& learner, TreeCase& c) {
  int32_t errors = 0;
  std::map<std::vector<float>, int32_t> reached;  // examples per node, by its counts
  for (int32_t e = 1; e <= c.Count(); ++e) {
    TModalite* prediction = nullptr;
    TVecteur distribution(2);
    double confidence = 0;
    learner.Classify(c.Attributes, e, prediction, distribution, confidence);
    ASSERT_NE(prediction, nullptr);
    errors += float(prediction->Code) != c.Class->GetValue(e);
    ++reached[distribution.Data];
  }
  EXPECT_EQ(errors, 0) << "training errors out of 12";
  auto* tree = dynamic_cast<TArbreDecision*>(&learner);
  if (!tree) return;
  ASSERT_GT(tree->Nodes->Leaves.Count(), 1);
  for (int32_t i = 0; i < tree->Nodes->Leaves.Count(); ++i) {
    const TVecteur& counts = tree->Nodes->GetLeaf(i)->Distribution;
    EXPECT_EQ(std::max(counts.GetValue(1), counts.GetValue(2)), counts.GetValue(0)) << "leaf " << i;
    EXPECT_EQ(reached[counts.Data], int32_t(counts.GetValue(0))) << "leaf " << i;
  }
}

}  // namespace

TEST(NeighbouringValues, EveryLearnerThatCutsSeparatesThemAndItsLeavesTellTheTruth) {
  platform::ScopedScriptedPort port;
  const Learner learners[] = {
      Make<TArbreDecision>("limited search"),
      Make<TArbreDecisionID3>("ID3"),
      Make<TArbreDecisionC45>("C4.5"),
      Make<TArbreDecisionC45Improved>("improved C4.5"),
      Make<TArbreDecisionFastC45>("very fast C4.5"),
      Make<TArbreDecisionChAID>("ChAID"),
      Make<TArbreDecisionImprovedChAID>("improved ChAID"),
      Make<TArbreDecisionGID3>("GID3"),
      Make<TArbreDecisionAssistant86>("ASSISTANT 86"),
      Make<TArbreDecisionFTree>("one-versus-all tree"),
      Make<TArbreDecisionCostSensitive>("cost-sensitive tree"),
      Make<TArbreCostSensitiveC45>("cost-sensitive C4.5"),
      Make<TGrapheVARNEL>("induction graph"),
      Make<TNaiveBayes>("naive Bayes"),
  };
  // Neighbouring floats whose midpoint rounds down, and up, onto one of them.
  for (const auto& [lower, upper] : {std::pair{20000000.0f, 20000002.0f}, std::pair{20000002.0f, 20000004.0f}}) {
    auto c = NeighbouringValuesCase(lower, upper);
    for (const Learner& l : learners) {
      SCOPED_TRACE(std::string(l.Name) + " at " + std::to_string(int64_t(lower)));
      ExpectTruthfulLeaves(*l.Learn(*c), *c);
    }
  }
}
