// What a node builds only when asked (its rules, its characterisation, the
// candidates its exploration gave back) against what was built at once while
// the tree grew: a node class records, as each node is created and explored,
// the rules, characterisation and candidates built then; after the growth and
// the pruning every node left must give the same ones on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/trees/UCalcC45.h"
#include "core/methods/trees/UFrmDecisionGraphNodeInformation.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

std::string Exact(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// The candidates as the node information window reads them.
std::string CandidatesText(const TCandidateAttribute& candidates) {
  std::string text = "best " + std::to_string(candidates.BestIndex) + " added " +
                     std::to_string(candidates.AddedCount) + " order";
  for (const int32_t a : candidates.Order) text += " " + std::to_string(a);
  for (int32_t j = 0; j < candidates.Count(); ++j) {
    const TAttributeChildNode& c = *candidates.GetCandidate(j);
    text += "\n" + c.Attribute->Name + " " + Exact(c.Goodness) + " " + Exact(c.SecondValue) + " " +
            std::to_string(c.Accepted) + " [";
    for (int32_t k = 0; k < c.Count(); ++k) {
      text += c.GetChild(k)->Premise->GetText() + ":";
      for (int32_t y = 0; y <= c.GetChild(k)->Distribution.K; ++y)
        text += " " + Exact(c.GetChild(k)->Distribution.GetValue(y));
      text += ";";
    }
    text += "]";
  }
  return text;
}

std::string RulesText(const TBaseRegle& rules) {
  std::string text;
  for (int32_t i = 0; i < rules.Count(); ++i) text += rules.GetRegle(i)->GetText() + "\n";
  return text;
}

// What a node had when it was built at once, by (level, position).
struct Eager {
  std::unique_ptr<TBaseRegle> Rules;
  std::unique_ptr<TLstStatDesComp> Characterisation;
  std::string ContinuousHTML, DiscreteHTML, Candidates;
};
using TEagerRecord = std::map<std::pair<int32_t, int32_t>, Eager>;
TEagerRecord* GRecord = nullptr;

// A C4.5 node that builds, as nodes were built before, its rules (copies of
// its parent's with its split premise appended) and the characterisation of
// the examples it is created with (compared with the root's), and records
// its candidates when its exploration ends.
class TRecordingNode : public TNodeC45 {
 public:
  explicit TRecordingNode(TNodeArgs& args) : TNodeC45(args) {
    Eager& eager = (*GRecord)[{Level, Position}];
    eager.Rules = std::make_unique<TBaseRegle>(*ClassAttribute);
    const TNode* parent = GetParent();
    if (parent)
      eager.Rules->AddCopies(*(*GRecord)[{parent->Level, parent->Position}].Rules);
    else
      eager.Rules->AddRegle(NewRegle(*ClassAttribute));
    for (int32_t i = 0; i < eager.Rules->Count(); ++i) eager.Rules->GetRegle(i)->AddCopies(*SplitPremise);
    const TNode* root = parent ? NodeList->Root() : nullptr;
    eager.Characterisation = BuildNodeCharacterisation(
        *ClassAttribute, *Attributes, Examples,
        root ? (*GRecord)[{root->Level, root->Position}].Characterisation.get() : nullptr);
    eager.ContinuousHTML = eager.Characterisation->ContinuousHTML();
    eager.DiscreteHTML = eager.Characterisation->DiscreteHTML();
  }
  int32_t FindBestSplit() override {
    const bool before = Explored();
    const int32_t best = TNodeC45::FindBestSplit();
    if (!before && Explored()) (*GRecord)[{Level, Position}].Candidates = CandidatesText(Candidates);
    return best;
  }
};

class NodesOnDemand : public TreeLearnersOnData {
 protected:
  void SetUp() override {
    TreeLearnersOnData::SetUp();
    GRecord = &Record;
  }
  void TearDown() override {
    GRecord = nullptr;
    TreeLearnersOnData::TearDown();
  }
  TEagerRecord Record;
};

}  // namespace

TEST_F(NodesOnDemand, RulesCharacterisationAndCandidatesAreThoseBuiltWhileGrowing) {
  // Soybean and vote have missing values (examples that no branch covers),
  // diabetes continuous attributes. Grown by GrowAll and by the step-by-step
  // growth, then pruned: the nodes left include split nodes, leaves that were
  // never split and nodes made leaves again.
  for (const char* name : {"soybean.arff", "diabetes.arff", "vote.arff"}) {
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(std::string(name) + (whole ? " GrowAll" : " step by step"));
      Record.clear();
      Dataset d(name);
      TTreeParameters parameters;
      parameters.Clear();
      parameters[ParamLeafSize] = 2;
      parameters[ParamAttributeCount] = float(d.Grid.GetPredictiveAttributes().Count());
      TObjectList& attributes = d.Grid.GetPredictiveAttributes();
      TListeNodeC45 nodes(d.Class(), parameters, NodeClassOf<TRecordingNode>(), &attributes);
      nodes.CreateRoot(d.All());
      auto releasedCount = [&nodes] {
        int32_t n = 0;
        for (int32_t i = 0; i < nodes.Count(); ++i) n += nodes.GetNode(i)->Candidates.Released ? 1 : 0;
        return n;
      };
      if (whole) {
        nodes.GrowAll();
        // A growth step after the whole growth splits nothing, and reads the
        // released leaves' best goodness without building their candidates.
        const int32_t released = releasedCount();
        EXPECT_EQ(nodes.Expand(), -1);
        EXPECT_EQ(releasedCount(), released);
      } else {
        while (nodes.Expand() != -1) {
        }
      }
      nodes.AssignConclusions(true, nullptr, nullptr);
      const int32_t grown = nodes.Count();
      nodes.Pruning(0.25);
      ASSERT_LT(nodes.Count(), grown);

      int32_t released = 0, splitNodes = 0;
      for (int32_t i = 0; i < nodes.Count(); ++i) {
        TNode& node = *nodes.GetNode(i);
        const Eager& eager = Record.at({node.Level, node.Position});
        SCOPED_TRACE("node " + std::to_string(node.Level) + "." + std::to_string(node.Position));
        // Every node but the root gives its candidates back once explored.
        if (!node.IsRoot() && node.Explored()) {
          EXPECT_TRUE(node.Candidates.Released);
        }
        if (node.Candidates.Released) {
          ++released;
          EXPECT_EQ(node.Candidates.Count(), 0);
        }
        if (!node.IsLeaf()) ++splitNodes;
        node.RestoreCandidates();
        EXPECT_FALSE(node.Candidates.Released);
        // A pure node, or one of a single example, is never explored.
        if (eager.Candidates.empty())
          EXPECT_FALSE(node.Explored());
        else
          EXPECT_EQ(CandidatesText(node.Candidates), eager.Candidates);
        EXPECT_EQ(RulesText(*node.BuildRules()), RulesText(*eager.Rules));
        ASSERT_NE(node.Characterisation(), nullptr);
        EXPECT_EQ(node.Characterisation()->ContinuousHTML(), eager.ContinuousHTML);
        EXPECT_EQ(node.Characterisation()->DiscreteHTML(), eager.DiscreteHTML);
      }
      EXPECT_GT(released, 10);
      EXPECT_GT(splitNodes, 2);
      // The rule base from the rules built on demand, against the one from
      // the leaves' rules built at once, evaluated alike.
      auto rules = nodes.BuildRuleBase();
      TBaseRegle eagerRules(d.Class());
      for (int32_t i = 0; i < nodes.Leaves.Count(); ++i) {
        const TNode& leaf = *nodes.GetLeaf(i);
        eagerRules.AddCopies(*Record.at({leaf.Level, leaf.Position}).Rules);
      }
      eagerRules.Evaluate(d.Class(), attributes, nullptr, true, nodes.Root()->Examples);
      ASSERT_EQ(rules->Count(), nodes.Leaves.Count());
      // The conditions and the counts (a rule that covers no example
      // concludes a class drawn at random).
      auto covered = [](const TBaseRegle& base) {
        std::string text;
        for (int32_t i = 0; i < base.Count(); ++i) {
          const TRegle& rule = *base.GetRegle(i);
          text += rule.GetText().substr(0, rule.GetText().find("THEN")) + ":";
          for (int32_t y = 0; y <= rule.Distribution.K; ++y) text += " " + Exact(rule.Distribution.GetValue(y));
          text += "\n";
        }
        return text;
      };
      EXPECT_EQ(covered(*rules), covered(eagerRules));
      for (int32_t i = 0; i < rules->Count(); ++i)
        EXPECT_EQ(rules->GetRegle(i)->Count(), nodes.GetLeaf(i)->Level - 1);
    }
  }
}

TEST_F(NodesOnDemand, TheNodeWindowShowsAndSplitsOnCandidatesBuiltAgain) {
  Dataset d("vote.arff");
  TTreeParameters parameters;
  parameters.Clear();
  parameters[ParamLeafSize] = 2;
  parameters[ParamAttributeCount] = float(d.Grid.GetPredictiveAttributes().Count());
  TListeNodeC45 nodes(d.Class(), parameters, NodeClassOf<TRecordingNode>(), &d.Grid.GetPredictiveAttributes());
  nodes.CreateRoot(d.All());
  nodes.GrowAll();
  nodes.AssignConclusions(true, nullptr, nullptr);
  nodes.Pruning(0.25);
  nodes.Layout();

  // An inner node below the root: its candidates were given back.
  TNode* inner = nullptr;
  for (int32_t i = 1; i < nodes.Count() && !inner; ++i)
    if (!nodes.GetNode(i)->IsLeaf()) inner = nodes.GetNode(i);
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->Candidates.Released);
  TFrmNodeInformation window;
  window.SetNodes(&nodes, nullptr);
  window.Fill(inner);
  EXPECT_EQ(CandidatesText(inner->Candidates), Record.at({inner->Level, inner->Position}).Candidates);
  const TAttributeChildNode* first = window.CandidateOfRow(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(window.CandidateCell(0, 1), first->Attribute->Name);
  EXPECT_EQ(window.SplitCell(1, 0), first->GetChild(0)->Premise->GetText());
  EXPECT_FALSE(window.ContinuousHTML.empty());
  EXPECT_EQ(window.DiscreteHTML, Record.at({inner->Level, inner->Position}).DiscreteHTML);
  ASSERT_FALSE(window.RuleLines.empty());

  // A leaf whose candidates were given back is split by hand on its second
  // candidate: the children are those that candidate describes.
  TNode* leaf = nullptr;
  for (int32_t i = 0; i < nodes.Leaves.Count() && !leaf; ++i) {
    TNode* l = nodes.GetLeaf(i);
    if (l->Candidates.Released && l->Candidates.AddedCount > 1 && l->Total() > 10) leaf = l;
  }
  ASSERT_NE(leaf, nullptr);
  window.Fill(leaf);
  ASSERT_FALSE(leaf->Candidates.Released);
  window.SelectCandidateRow(2);
  const TAttributeChildNode* chosen = window.SelectedCandidate;
  ASSERT_NE(chosen, nullptr);
  std::vector<std::string> premises;
  std::vector<double> totals;
  for (int32_t k = 0; k < chosen->Count(); ++k) {
    premises.push_back(chosen->GetChild(k)->Premise->GetText());
    totals.push_back(chosen->GetChild(k)->Distribution.GetValue(0));
  }
  ASSERT_TRUE(window.ManualSplit());
  ASSERT_EQ(leaf->Children.Count(), int32_t(premises.size()));
  double sum = 0;
  for (int32_t k = 0; k < leaf->Children.Count(); ++k) {
    EXPECT_EQ(leaf->GetChild(k)->SplitPremise->GetText(), premises[size_t(k)]);
    sum += leaf->GetChild(k)->Total();
  }
  EXPECT_EQ(sum, leaf->Total());
  // The window still shows the node: its candidates were built again after
  // the split gave them back, the row it had selected still selected.
  // The best index is now the candidate split on.
  EXPECT_FALSE(leaf->Candidates.Released);
  EXPECT_EQ(leaf->Candidates.BestIndex, leaf->Candidates.Order.Get(2) - 1);
  const std::string now = CandidatesText(leaf->Candidates);
  const std::string& then = Record.at({leaf->Level, leaf->Position}).Candidates;
  EXPECT_EQ(now.substr(now.find(" added")), then.substr(then.find(" added")));
  ASSERT_NE(window.SelectedCandidate, nullptr);
  EXPECT_EQ(window.SelectedCandidate, window.CandidateOfRow(2));
  EXPECT_EQ(window.SelectedCandidate->GetChild(0)->Premise->GetText(), premises[0]);
}
