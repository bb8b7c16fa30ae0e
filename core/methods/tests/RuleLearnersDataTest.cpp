// The rule learners and decision lists on public datasets, learned and tested
// through the analysis object as the workbench does: C4.5 rules against the
// pruned tree they come from, the decision list's text read back, and each
// learner against the majority rule.
#include <gtest/gtest.h>

#include <sstream>

#include "core/methods/rules/UCalcDecisionListIREP.h"
#include "core/methods/rules/UCalcImprovedCN2.h"
#include "core/methods/rules/UCalcRuleCoverage.h"
#include "core/methods/rules/UCalcRuleInductionC45.h"
#include "core/methods/tests/RuleFixtures.h"
#include "core/methods/trees/UCalcC45.h"

using namespace varnel;
using namespace varnel::ruletest;

namespace {

class RuleLearnersOnData : public RulesOnData {};

int32_t TotalConditions(const TBaseRegle& rules) {
  int32_t n = 0;
  for (TObject* item : rules) n += static_cast<TRegle*>(item)->Count();
  return n;
}

TEST_F(RuleLearnersOnData, EveryLearnerLearnsVoteBetterThanTheMajority) {
  RuleDataset d("vote.arff");
  const TListeIndividus all = d.All();
  const char* dialogs[] = {"TFrmDlgPrmCN2", "TFrmDlgPrmCN2Improved", "TFrmDlgC45Rules", "TFrmDlgDLCn2",
                           "TFrmDlgDLIREP"};
  for (const char* dialog : dialogs) {
    SCOPED_TRACE(dialog);
    ChooseMethod(dialog);
    ASSERT_NE(Learn<TLearning>(d, all), nullptr);
    // The majority makes 168 errors in 435.
    EXPECT_LT(Error(d, all), 0.1);
  }
}

// The rules have fewer conditions than the pruned tree's paths to its leaves
// and classify the learning examples nearly as well. Not better: the
// description-length selection keeps 5 rules of 9 on vote (13 errors where
// the tree makes 11, the rules covering no example by a missing value that
// the tree routes) and 2 of 44 on breast-cancer (69 errors against 56).
TEST_F(RuleLearnersOnData, C45RulesHaveFewerConditionsThanThePrunedTree) {
  for (const char* file : {"vote.arff", "breast-cancer.arff"}) {
    SCOPED_TRACE(file);
    RuleDataset d(file);
    const TListeIndividus all = d.All();
    ChooseMethod("TFrmDlgC45");
    auto* tree = Learn<TArbreDecisionC45>(d, all);
    ASSERT_NE(tree, nullptr);
    const double treeError = Error(d, all);
    int32_t treeConditions = 0;
    for (TObject* item : *tree->Nodes) {
      const auto* node = static_cast<const TNode*>(item);
      if (node->IsLeaf()) treeConditions += TotalConditions(*node->BuildRules());
    }
    ChooseMethod("TFrmDlgC45Rules");
    auto* rules = Learn<TC45Rules>(d, all);
    ASSERT_NE(rules, nullptr);
    EXPECT_LE(Error(d, all), treeError + 0.05);
    EXPECT_LT(TotalConditions(*rules->RuleBase), treeConditions);
    EXPECT_GT(rules->RuleBase->Count(), 0);
    // Listed class by class in category order.
    int32_t last = 0;
    for (TObject* item : *rules->RuleBase) {
      const int32_t position =
          d.Class().Categories->PositionOfCode(static_cast<TRegle*>(item)->ConcludedCategory()->Code);
      EXPECT_GE(position, last);
      last = position;
    }
  }
}

// The counts over bit sets are those of the rule base's own evaluation,
// missing values included (vote has many).
TEST_F(RuleLearnersOnData, CoverageBitsCountAsTheRuleBaseEvaluates) {
  RuleDataset d("vote.arff");
  const TListeIndividus all = d.All();
  ChooseMethod("TFrmDlgC45");
  auto* tree = Learn<TArbreDecisionC45>(d, all);
  ASSERT_NE(tree, nullptr);
  // The leaves' rules (covering no example by a missing value on their path,
  // so that the default rule has some), then some of them without their
  // first condition, so that they overlap.
  for (const bool overlap : {false, true}) {
    SCOPED_TRACE(overlap);
    std::unique_ptr<TBaseRegle> slow = tree->Nodes->BuildRuleBase(), fast = tree->Nodes->BuildRuleBase();
    ASSERT_GT(slow->Count(), 3);
    for (int32_t r = 0; overlap && r < slow->Count(); r += 2) {
      slow->GetRegle(r)->FreeAt(0);
      fast->GetRegle(r)->FreeAt(0);
    }
    slow->Evaluate(d.Class(), d.Grid.GetPredictiveAttributes(), nullptr, false, all);
    TCoverageBits coverage(all, d.Class());
    coverage.Evaluate(*fast, nullptr, false);
    for (int32_t r = 0; r < slow->Count(); ++r)
      EXPECT_EQ(fast->GetRegle(r)->Distribution.Data, slow->GetRegle(r)->Distribution.Data) << r;
    EXPECT_EQ(fast->DefaultRule->Distribution.Data, slow->DefaultRule->Distribution.Data);
    if (!overlap) {
      EXPECT_GT(slow->DefaultRule->Distribution.GetValue(0), 0);
    }
  }
}

// A rule of the exported text: its conditions "attribute in [label]" and the
// concluded label.
struct TextRule {
  std::vector<std::pair<std::string, std::string>> Conditions;
  std::string Label;
};

std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  const size_t b = text.find(open, from);
  if (b == std::string::npos) return {};
  const size_t e = text.find(close, b + open.size());
  return text.substr(b + open.size(), e - b - open.size());
}

// Reads "IF a in [x] and b in [y] THEN class in [z] with ..." lines back.
std::vector<TextRule> ReadDecisionList(const std::string& text) {
  std::vector<TextRule> rules;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    TextRule rule;
    const std::string defaultPrefix = "ELSE (DEFAULT RULE) ";
    if (line.rfind(defaultPrefix, 0) == 0) {
      rule.Label = Between(line, "[", "]", defaultPrefix.size());
    } else {
      if (line.rfind("ELSE ", 0) == 0) line = line.substr(5);
      EXPECT_EQ(line.rfind("IF ", 0), 0u) << line;
      const size_t then = line.find(" THEN ");
      std::string premise = line.substr(3, then - 3) + " and ";
      for (size_t at = 0, next; (next = premise.find(" and ", at)) != std::string::npos; at = next + 5) {
        const std::string condition = premise.substr(at, next - at);
        const size_t in = condition.find(" in [");
        rule.Conditions.emplace_back(condition.substr(0, in), Between(condition, "[", "]"));
      }
      rule.Label = Between(line, "[", "]", then);
    }
    rules.push_back(rule);
  }
  return rules;
}

TEST_F(RuleLearnersOnData, TheDecisionListTextReadBackClassifiesAsTheList) {
  RuleDataset d("contact-lenses.arff");
  const TListeIndividus all = d.All();
  ChooseMethod("TFrmDlgDLCn2", {{"Significance", "0.5"}});
  auto* list = Learn<TDecisionListCN2>(d, all);
  ASSERT_NE(list, nullptr);
  const std::string text = DecisionListText(*list->RuleList);
  const std::vector<TextRule> rules = ReadDecisionList(text);
  // One line a rule, the default rule last.
  ASSERT_EQ(int32_t(rules.size()), list->RuleList->Count() + 1);
  ASSERT_GE(rules.size(), 3u);
  EXPECT_TRUE(rules.back().Conditions.empty());
  for (int32_t e = 1; e <= d.Count(); ++e) {
    std::string label;
    for (const TextRule& rule : rules) {
      bool fires = true;
      for (const auto& [name, value] : rule.Conditions) {
        const TDataVar* column = d.Data->FindVariable(name);
        fires = fires && column && column->Categories->PositionOfCode(int32_t(column->GetValue(e))) >= 1 &&
                column->Categories->GetModalite(column->Categories->PositionOfCode(int32_t(column->GetValue(e))) - 1)
                        ->Label == value;
      }
      if (fires) {
        label = rule.Label;
        break;
      }
    }
    TModalite* prediction = nullptr;
    TVecteur distribution(3);
    double confidence = 0;
    list->Classify(d.Grid.GetPredictiveAttributes(), e, prediction, distribution, confidence);
    ASSERT_NE(prediction, nullptr);
    EXPECT_EQ(label, prediction->Label) << e;
  }
}

}  // namespace
