// The tree machinery: exploration, growth, cutting, rebuilding, conclusions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcArbreDecision.h"
#include "core/methods/trees/UCalcChAID.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "platform/Random.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// A node list of plain nodes over the case, with its root on all examples.
struct PlainTree {
  // Members are initialised in the order they are declared: List needs Parameters and the case's
  // class, and Root needs List. Nothing is searched or split here, so each test drives the root
  // itself.
  explicit PlainTree(TreeCase& c)
      : Case(c), List(*c.Class, Parameters, NodeClassOf<TNode>(), &c.Attributes), Root(List.CreateRoot(c.All())) {}
  TreeCase& Case;
  TTreeParameters Parameters;
  TListeNode List;
  TNode* Root;
};

}  // namespace

TEST(TreeMachinery, PureNodesAndNodesOfOneExampleAreNeverExplored) {
  platform::ScopedScriptedPort port;
  TreeCase pure("yyyy");
  pure.Add(Discrete("a", {"x", "z"}, {1, 2, 1, 2}));
  // TNodeID3::IsTerminal stops at a node where one class count equals the total, here 4 of 4. The
  // attribute would give two branches of two examples, so the empty candidate list comes from the
  // skipped search and not from a lack of anything to try.
  auto tree = pure.Learned<TArbreDecisionID3>();
  EXPECT_EQ(tree->Nodes->Count(), 1);
  EXPECT_TRUE(tree->Nodes->Root()->Candidates.IsEmpty());

  TreeCase one("n");
  one.Add(Discrete("a", {"x", "z"}, {1}));
  auto single = one.Learned<TArbreDecision>();
  EXPECT_EQ(single->Nodes->Count(), 1);
  EXPECT_TRUE(single->Nodes->Root()->Candidates.IsEmpty());
  // Learning assigns conclusions after the growth, inner nodes and root included, so a root that
  // was never explored still answers with the class of its one example.
  EXPECT_EQ(single->Nodes->Root()->Conclusion->Label, "no");
}

TEST(TreeMachinery, EqualGoodnessGoesToTheLargerTschuprowThenToTheEarlierAttribute) {
  platform::ScopedScriptedPort port;
  // b splits a's second branch in two halves of the same class mix: the same
  // gain, a smaller Tschuprow's t (more columns).
  TreeCase c("yyynnyny");
  // Attribute a gives 3 yes and 1 no against 2 and 2. b keeps the first group as category 3 and
  // cuts the second into 1 and 1 twice, which lowers no entropy. b is added first, so the order of
  // the attributes alone would pick it.
  c.Add(Discrete("b", {"1", "2", "3"}, {3, 3, 3, 3, 1, 1, 2, 2}));
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 1, 1, 2, 2, 2, 2}));
  c.Add(Discrete("a copy", {"1", "2"}, {1, 1, 1, 1, 2, 2, 2, 2}));
  PlainTree t(c);
  // The index counts from 0, so a is 1 and its copy 2. The copy equals a on both measures, and the
  // result 1 shows that a full tie stays with the earlier candidate.
  ASSERT_EQ(t.Root->FindBestSplit(), 1);
  const auto& candidates = t.Root->Candidates;
  EXPECT_DOUBLE_EQ(candidates.GetCandidate(0)->Goodness, candidates.GetCandidate(1)->Goodness);
  EXPECT_GT(candidates.GetCandidate(1)->SecondValue, candidates.GetCandidate(0)->SecondValue);
  EXPECT_EQ(candidates.GetCandidate(1)->SecondValue, candidates.GetCandidate(2)->SecondValue);
}

TEST(TreeMachinery, OfTwoLeavesWithTheSameBestGoodnessTheEarlierIsSplit) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyynnnnnnyy");
  // s leaves 4 yes and 2 no in its first branch, 2 and 4 in its second. t gains nothing at the
  // root (4 and 4, 2 and 2) but makes either branch of s pure, so both leaves offer the same gain.
  c.Add(Discrete("s", {"1", "2"}, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  c.Add(Discrete("t", {"1", "2"}, {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2}));
  // The growth takes this limit as a number of Expand steps, not of levels. The first step splits
  // the root, the second has to choose between the two tied leaves, and none is left for the
  // other.
  c.Set("Depth", "2");
  auto tree = c.Learned<TArbreDecision>();
  const TNode& root = *tree->Nodes->Root();
  ASSERT_EQ(root.Children.Count(), 2);
  EXPECT_EQ(root.GetChild(0)->Children.Count(), 2);  // the first leaf, split on t
  EXPECT_TRUE(root.GetChild(1)->IsLeaf());
  // Two splits in two branches give 1 + 2 + 2 nodes. The root and its first child are no longer
  // leaves, which leaves three.
  EXPECT_EQ(tree->Nodes->Count(), 5);
  EXPECT_EQ(tree->Nodes->Leaves.Count(), 3);
  // Positions count the nodes of each level from 1.
  EXPECT_EQ(root.GetChild(1)->Position, 2);
  EXPECT_EQ(root.GetChild(0)->GetChild(0)->Level, 3);
  EXPECT_EQ(root.GetChild(0)->GetChild(1)->Position, 2);
}

TEST(TreeMachinery, BelowAMergedBranchOnlyTheBranchCategoriesGetChildren) {
  TreeCase c("yynnyn");
  TDataVar& a = c.Add(Discrete("a", {"1", "2", "3"}, {1, 3, 1, 3, 2, 2}));
  PlainTree t(c);
  // Codes 1 and 3 are those of examples 1 to 4; category 2 belongs to examples 5 and 6, which stay
  // outside this branch.
  const float codes[] = {1, 3};
  auto premise = std::make_unique<TPremisse>();
  premise->AddProposition(std::make_unique<TDiscreteProposition>(a, codes, TProposition::opIn));
  TVecteur counts(2);
  counts.CountExamples(Range(1, 4), *c.Class);
  TChildNode child(std::move(premise), t.Root, counts);
  // The merged branch is put together by hand, with the arguments a split would otherwise supply.
  // Premise, counts and examples must describe the same four examples.
  TNodeArgs args;
  args.ClassAttribute = c.Class;
  args.Parameters = &t.Parameters;
  args.NodeList = &t.List;
  args.Child = &child;
  args.Parent = t.Root;
  args.Distribution = &counts;
  args.Examples = Range(1, 4);
  args.Attributes = &c.Attributes;
  TNode* node = t.List.AddNode(t.List.NewNode(args));
  EXPECT_EQ(node->Level, 2);
  node->TryAttribute(a);
  const TAttributeChildNode& candidate = *node->Candidates.GetCandidate(0);
  // Two children and not three: the premise above already excludes category 2, so a child for it
  // would be empty.
  ASSERT_EQ(candidate.Count(), 2);
  EXPECT_EQ(candidate.GetChild(0)->Premise->GetText(), "a in [1]");
  EXPECT_EQ(candidate.GetChild(1)->Premise->GetText(), "a in [3]");
  // Index 0 of a distribution is the total and the classes follow from 1, yes before no. Category
  // 1 holds examples 1 (yes) and 3 (no), category 3 holds 2 (yes) and 4 (no).
  EXPECT_EQ(candidate.GetChild(0)->Distribution.GetValue(1), 1);  // example 1
  EXPECT_EQ(candidate.GetChild(1)->Distribution.GetValue(2), 1);  // example 4
}

TEST(TreeMachinery, AContinuousAttributeWithoutACutGivesOneChildThatNeverWins) {
  platform::ScopedScriptedPort port;
  TreeCase c("yynn");
  // With four equal values there is no threshold that separates two examples, whatever their
  // classes.
  c.Add(Continuous("x", {3, 3, 3, 3}));
  auto tree = c.Learned<TArbreDecision>();
  EXPECT_EQ(tree->Nodes->Count(), 1);
  const TAttributeChildNode& candidate = *tree->Nodes->Root()->Candidates.GetCandidate(0);
  ASSERT_EQ(candidate.Count(), 1);
  EXPECT_EQ(candidate.GetChild(0)->Premise->GetText().substr(0, 4), "x >=");
  // The single child holds the same class mix as the node, so nothing is gained. The candidate
  // stays in the list for display, but the growth must not take it.
  EXPECT_LE(candidate.Goodness, 0);
}

TEST(TreeMachinery, TiedClassCountsGiveARandomConclusionAmongTheTiedClasses) {
  TreeCase c("yynn");
  c.Add(Discrete("a", {"1"}, {1, 1, 1, 1}));
  PlainTree t(c);
  // The fixed seed makes the run repeatable. With two classes tied at 2, a hundred draws that all
  // gave the same label would be next to impossible, so both must turn up.
  platform::RandomSeed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    t.Root->SetConclusion(*c.Class, nullptr, nullptr);
    seen.insert(t.Root->Conclusion->Label);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"yes", "no"}));
  // Three no against two yes breaks the tie. From here the larger count decides, and one call is
  // enough to check it.
  t.Root->Distribution.SetValue(2, 3);
  t.Root->SetConclusion(*c.Class, nullptr, nullptr);
  EXPECT_EQ(t.Root->Conclusion->Label, "no");
}

TEST(TreeMachinery, SplittingCuttingAndRebuildingGivesBackTheSameExamples) {
  platform::ScopedScriptedPort port;
  // a's missing values (examples 3 and 11) reach no premise: they follow the
  // larger branch, and the rebuild finds them there again.
  auto owned = ThreeLevelCase(true);
  TreeCase& c = *owned;
  auto tree = c.Learned<TArbreDecision>();
  TListeNode& nodes = *tree->Nodes;
  TNode* root = nodes.Root();
  ASSERT_FALSE(root->IsLeaf());
  // Every example of the root reaches exactly one leaf.
  std::vector<int32_t> atLeaves;
  for (int32_t i = 0; i < nodes.Leaves.Count(); ++i)
    for (int32_t e : nodes.GetLeaf(i)->Examples) atLeaves.push_back(e);
  // The leaves list their examples branch by branch, so both sides are sorted before they are
  // compared. An example lost or held by two leaves would change the vector.
  std::sort(atLeaves.begin(), atLeaves.end());
  EXPECT_EQ(atLeaves, Sorted(c.All()));

  // An inner node below the root: its examples before the split are those of
  // its leaves.
  TNode* inner = nullptr;
  // The search starts at 1 to pass over the root, and stops at the first node that has children.
  for (int32_t i = 1; i < nodes.Count() && !inner; ++i)
    if (!nodes.GetNode(i)->IsLeaf()) inner = nodes.GetNode(i);
  ASSERT_NE(inner, nullptr);
  // This has to be collected before the cut, which takes these leaves out of the list.
  const std::vector<int32_t> before = ExamplesOfLeavesBelow(nodes, *inner);
  // A split hands the examples down to the children and the inner node keeps none, which is why a
  // cut node needs its examples rebuilt.
  EXPECT_EQ(inner->Examples.Size(), 0);

  nodes.CutBelow(*inner);
  EXPECT_TRUE(inner->IsLeaf());
  // The cut node must be back among the leaves, since the growth and the rule base work from that
  // list.
  EXPECT_GE(nodes.Leaves.IndexOf(inner), 0);
  ASSERT_TRUE(inner->RebuildExamples());
  EXPECT_EQ(Sorted(inner->Examples), before);
}

TEST(TreeMachinery, EachNodeListKeepsItsOwnRootWhenAnotherTreeIsLearnedAndFreed) {
  platform::ScopedScriptedPort port;
  auto owned = ThreeLevelCase(false);
  TreeCase& c = *owned;
  auto first = c.Learned<TArbreDecision>();
  {
    // A tree of a resampling run, learned on other examples and freed.
    auto other = c.Learner<TArbreDecision>();
    // This tree sees the second half of the 16 examples and is freed at the end of the block. If
    // the lists shared a root, the rebuild below would start from the wrong examples or from a
    // freed node.
    other->Learning(Range(9, 16), nullptr);
  }
  TListeNode& nodes = *first->Nodes;
  TNode* child = nodes.Root()->GetChild(0);
  const std::vector<int32_t> before = ExamplesOfLeavesBelow(nodes, *child);
  nodes.CutBelow(*child);
  // Emptied so that the comparison rests on the rebuild alone, whatever the cut may have left in
  // the node.
  child->Examples.SetSize(0);
  ASSERT_TRUE(child->RebuildExamples());
  EXPECT_EQ(Sorted(child->Examples), before);
  EXPECT_EQ(nodes.Root()->Examples.Size(), 16);
}

TEST(TreeMachinery, TheTreeTextIndentsChildrenUnderTheirParent) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyynnny");
  // Branch p takes examples 1 to 4, all yes, and q takes 5 to 8 with 1 yes and 3 no. That adds up
  // to the root's 5 and 3.
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 2, 2, 2, 2}));
  auto tree = c.Learned<TArbreDecision>(true);
  EXPECT_EQ(TreeText(*tree->Nodes),
            (std::vector<std::string>{"root => yes (5, 3)", "  a in [p] => yes (4, 0)", "  a in [q] => no (1, 3)"}));
  ASSERT_EQ(port.Results.size(), 1u);
  EXPECT_EQ(port.Results[0]->WindowClass(), "TFrmShowDecisionGraph");
  EXPECT_EQ(port.Results[0]->Caption(), "Decision tree...");
  // The window points at the tree's own node list, not at a copy. This is why the tree's
  // destructor releases the window first.
  EXPECT_EQ(dynamic_cast<TFrmShowDecisionGraph&>(*port.Results[0]).Nodes, tree->Nodes.get());
}

TEST(TreeMachinery, TheRuleBaseHasOneRuleOfTheWholePathPerLeaf) {
  platform::ScopedScriptedPort port;
  // The case is built without missing values. An example with one could sit in a leaf whose
  // premises do not cover it, and the check of Covers below would fail.
  auto owned = ThreeLevelCase(false);
  TreeCase& c = *owned;
  auto tree = c.Learned<TArbreDecision>();
  TListeNode& nodes = *tree->Nodes;
  // With more than two levels, at least one rule must join several conditions, so a rule made of
  // the last split alone would be noticed.
  ASSERT_GT(nodes.MaxLevel(), 2);
  std::unique_ptr<TBaseRegle> rules = nodes.BuildRuleBase();
  ASSERT_EQ(rules->Count(), nodes.Leaves.Count());
  for (int32_t i = 0; i < rules->Count(); ++i) {
    const TNode& leaf = *nodes.GetLeaf(i);
    TRegle& rule = *rules->GetRegle(i);
    // One condition per level below the root, and the leaf's examples covered.
    EXPECT_EQ(rule.Count(), leaf.Level - 1);
    // The rule's count comes from evaluating it on the examples, the leaf's from the growth. Index
    // 0 is the total of each, so the two ways must agree.
    EXPECT_EQ(rule.Distribution.GetValue(0), leaf.Total()) << rule.GetText();
    ASSERT_NE(rule.ConcludedCategory(), nullptr);
    EXPECT_EQ(rule.ConcludedCategory()->Code, leaf.Conclusion->Code) << rule.GetText();
    for (int32_t e : leaf.Examples) EXPECT_TRUE(rule.Covers(c.Attributes, e));
  }
  EXPECT_EQ(rules->GetRegle(0)->GetText().substr(0, 3), "IF ");
  EXPECT_EQ(port.StatusTexts[1].front(), "0 generated rules");
  EXPECT_EQ(port.StatusTexts[1].back(), "evaluate rules end");
  // The nodes' characterisations: the class and the two attributes.
  EXPECT_EQ(nodes.Root()->Characterisation()->Count(), 3);
  EXPECT_EQ(nodes.GetLeaf(0)->Characterisation()->Count(), 3);
}

TEST(TreeMachinery, ANodeOfSeveralParentsHasOneRulePerPathAndKeepsItsOwnExamples) {
  // As an induction graph joins two branches: the node's rules are those of
  // each parent in order with its own condition appended.
  platform::ScopedScriptedPort port;
  TreeCase c("yynnyn");
  // a separates the classes completely: 1, 2 and 5 are yes, 3, 4 and 6 are no. It is therefore the
  // best split, at index 0.
  c.Add(Discrete("a", {"1", "2"}, {1, 1, 2, 2, 1, 2}));
  TDataVar& b = c.Add(Discrete("b", {"1", "2"}, {1, 2, 1, 2, 2, 1}));
  PlainTree t(c);
  ASSERT_EQ(t.Root->FindBestSplit(), 0);
  t.List.ActivateSplit(0);
  ASSERT_EQ(t.Root->Children.Count(), 2);
  TNode& left = *t.Root->GetChild(0);
  TNode& right = *t.Root->GetChild(1);
  const float code[] = {1};
  auto premise = std::make_unique<TPremisse>();
  premise->AddProposition(std::make_unique<TDiscreteProposition>(b, code, TProposition::opIn));
  TVecteur counts(2);
  counts.CountExamples(Range(1, 3), *c.Class);
  TChildNode child(std::move(premise), &left, counts);
  TNodeArgs args;
  args.ClassAttribute = c.Class;
  args.Parameters = &t.Parameters;
  args.NodeList = &t.List;
  args.Child = &child;
  args.Parent = &left;
  args.Distribution = &counts;
  // Examples 1 and 2 have a = 1 and example 3 has a = 2, so the joined node draws on both
  // branches.
  args.Examples = Range(1, 3);
  args.Attributes = &c.Attributes;
  TNode* joined = t.List.AddNode(t.List.NewNode(args));
  // The second parent is linked in both directions by hand, because the arguments name a single
  // parent.
  joined->Parents.Add(&right);
  right.Children.Add(joined);

  const auto rules = joined->BuildRules();
  ASSERT_EQ(rules->Count(), 2);
  EXPECT_EQ(rules->GetRegle(0)->Count(), 2);
  EXPECT_EQ(rules->GetRegle(0)->GetProposition(0)->GetText(), left.SplitPremise->GetProposition(0)->GetText());
  EXPECT_EQ(rules->GetRegle(0)->GetProposition(1)->GetText(), "b in [1]");
  EXPECT_EQ(rules->GetRegle(1)->GetProposition(0)->GetText(), right.SplitPremise->GetProposition(0)->GetText());
  EXPECT_EQ(rules->GetRegle(1)->GetProposition(1)->GetText(), "b in [1]");
  // No single path routes the examples to it: it keeps its own.
  const TListeIndividus examples = joined->ExamplesAsCreated();
  // Example 2 has b = 2 and fails the node's own condition, while example 6 meets it and is not
  // here. The list can therefore only be the stored one, not one worked out from the premises.
  EXPECT_EQ(std::vector<int32_t>(examples.begin(), examples.end()), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_NE(joined->Characterisation(), nullptr);
  EXPECT_EQ(joined->Characterisation()->Count(), 3);
}
