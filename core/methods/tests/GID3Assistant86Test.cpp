// GID3 and ASSISTANT 86 on hand-made candidates and nodes: the regrouping of
// branches, the acceptance of a split, the stop test and the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcGID3Assistant86.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// p in (0, 0.5] whose binary entropy is h.
double BinaryEntropyInverse(double h) {
  // Entropy rises from 0 to 1 bit over (0, 0.5], so halving the interval finds a single answer.
  // The lower end stays just above 0 to keep log2 finite; h = 0 therefore gives about 1e-12, not
  // 0.
  double low = 1e-12, high = 0.5;
  for (int i = 0; i < 200; ++i) {
    const double p = (low + high) / 2;
    const double e = -p * std::log2(p) - (1 - p) * std::log2(1 - p);
    (e < h ? low : high) = p;
  }
  return (low + high) / 2;
}

// A case whose attribute a has `categories` categories, and a node list of
// class L over node class N with its root on every example.
template <class L, class N>
struct CandidateCase {
  // Every example gets category 1 of a, so the data offer no split of their own. The counts of a
  // candidate come from the test and need not add up to those of the root.
  CandidateCase(int categories, const std::string& classes = "yn") : Case(classes) {
    std::vector<std::string> labels;
    for (int i = 1; i <= categories; ++i) labels.push_back(std::to_string(i));
    Case.Add(Discrete("a", labels, std::vector<float>(classes.size(), 1)));
    Parameters.Clear();
    Nodes = std::make_unique<L>(*Case.Class, Parameters, NodeClassOf<N>(), &Case.Attributes);
    Nodes->CreateRoot(Case.All());
  }
  // A candidate of the root with one child per (yes, no) count pair, child i
  // on the category of code i + 1.
  template <class C>
  std::unique_ptr<C> Candidate(const std::vector<std::pair<double, double>>& counts) {
    TDataVar& a = *Case.Attributes.GetAs<TDataVar>(0);
    auto candidate = std::make_unique<C>(a, *Nodes->Root());
    for (size_t i = 0; i < counts.size(); ++i) {
      const float code[] = {float(i + 1)};
      auto premise = std::make_unique<TPremisse>();
      premise->AddProposition(std::make_unique<TDiscreteProposition>(a, code, TProposition::opIn));
      // Cells 1 and 2 take the class counts and cell 0 their sum, which has to be written by hand:
      // the pair (3, 7) gives 10, 3, 7.
      TVecteur v(2);
      v.SetValue(1, float(counts[i].first));
      v.SetValue(2, float(counts[i].second));
      v.SetValue(0, float(counts[i].first + counts[i].second));
      candidate->AddNew(std::make_unique<TChildNode>(std::move(premise), Nodes->Root(), v));
    }
    return candidate;
  }

  // Nodes is built on the class, the attributes and the parameters of the two members above it.
  // Members are destroyed in reverse order, so keep it last.
  TreeCase Case;
  TTreeParameters Parameters;
  std::unique_ptr<L> Nodes;
};

// 100 examples whose class entropy is h.
std::pair<double, double> WithEntropy(double h) {
  // "yes" is the minority class and the counts are fractional: h = 0.2 gives about 3.1 yes and
  // 96.9 no. Branches of equal size let a test work on their entropies alone.
  const double p = BinaryEntropyInverse(h);
  return {100 * p, 100 * (1 - p)};
}

// The texts keep the order of the children, so comparing them checks the order of the branches as
// well as their grouping.
std::vector<std::string> ChildTexts(const TAttributeChildNode& candidate) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < candidate.Count(); ++i) texts.push_back(candidate.GetChild(i)->Premise->GetText());
  return texts;
}

using GID3Case = CandidateCase<TListeNodeGID3, TNodeGID3>;
using Assistant86Case = CandidateCase<TListeNodeAssistant86, TNodeAssistant86>;

}  // namespace

// --------------------------------------------------------------------------- GID3

TEST(GID3, BranchesInIncreasingEntropyThoseAboveTheToleranceTimesTheSmallestMerged) {
  GID3Case c(4);
  struct Row {
    std::vector<double> Entropies;
    std::vector<std::string> Children;
  } rows[] = {
      // 0.24 is exceeded by one branch only: a single branch is never merged.
      {{0.2, 0.23, 0.5}, {"a in [1]", "a in [2]", "a in [3]"}},
      {{0.2, 0.3, 0.5}, {"a in [1]", "a in [2,3]"}},
      // The branches left come in increasing entropy, the merged one last...
      {{0.5, 0.2, 0.3}, {"a in [2]", "a in [1,3]"}},
      {{0.23, 0.5, 0.2, 0.3}, {"a in [3]", "a in [1]", "a in [2,4]"}},
      // ... also when none merges.
      {{0.5, 0.23, 0.2}, {"a in [3]", "a in [2]", "a in [1]"}},
  };
  // In the last but one row the limit is 1.2 x 0.2 = 0.24: 3 (0.2) and 1 (0.23) stay alone, 4
  // (0.3) and 2 (0.5) merge. The merged premise lists its categories by code, hence [2,4] although
  // 4 has the lower entropy.
  for (const Row& r : rows) {
    std::vector<std::pair<double, double>> counts;
    for (double h : r.Entropies) counts.push_back(WithEntropy(h));
    auto candidate = c.Candidate<TAttributeChildNodeGID3>(counts);
    candidate->GroupByTolerance(1.2);
    EXPECT_EQ(ChildTexts(*candidate), r.Children) << r.Entropies[0] << " " << r.Entropies[1];
    // Merging k branches removes k - 1 children, so 4 entropies and 3 children mean 2 merged
    // branches and 200 examples in the last child. When none merges this gives 1, the 100 examples
    // of an ordinary branch.
    const auto merged = int32_t(r.Entropies.size()) - candidate->Count() + 1;
    EXPECT_FLOAT_EQ(candidate->GetChild(candidate->Count() - 1)->Distribution.GetValue(0), float(100 * merged));
  }
}

TEST(GID3, APureBranchMergesEveryImpureOneButABinarySplitStaysAsItIs) {
  GID3Case c(4);
  auto candidate = c.Candidate<TAttributeChildNodeGID3>({{10, 0}, {5, 5}, {3, 7}, {0, 10}});
  // The smallest entropy is 0, so the limit is 0 whatever the tolerance, and (5, 5) and (3, 7)
  // both exceed it. They add up to (8, 12), behind the two pure branches, which tie and keep their
  // order.
  candidate->GroupByTolerance(1.2);
  EXPECT_EQ(ChildTexts(*candidate), (std::vector<std::string>{"a in [1]", "a in [4]", "a in [2,3]"}));
  EXPECT_EQ(candidate->GetChild(2)->Distribution.GetValue(1), 8);
  EXPECT_EQ(candidate->GetChild(2)->Distribution.GetValue(2), 12);

  auto binary = c.Candidate<TAttributeChildNodeGID3>({{10, 0}, {5, 5}});
  binary->GroupByTolerance(1.2);
  EXPECT_EQ(binary->Count(), 2);
}

TEST(GID3, TheRegroupedSplitIsScoredByItsGainRatioAndTheID3Test) {
  GID3Case c(4);
  c.Parameters[1] = 0.05f;
  c.Parameters[ParamAttributeCount] = 1;
  c.Parameters[ParamTolerance] = 1.2f;
  auto candidate = c.Candidate<TAttributeChildNodeGID3>({{10, 0}, {5, 5}, {3, 7}, {0, 10}});
  // Evaluate regroups the children in place before it scores them: 4 become 3, and the table built
  // afterwards is that of the regrouped branches, (10, 0), (0, 10) and (8, 12).
  EXPECT_TRUE(candidate->Evaluate(c.Parameters, *c.Nodes));
  ASSERT_EQ(candidate->Count(), 3);
  const auto table = candidate->BuildTable();
  EXPECT_DOUBLE_EQ(candidate->Goodness, table->GainRatio());
  // Too few examples for the level: refused.
  c.Parameters[1] = 1e-9f;
  // Only (1, 1) is impure, so nothing merges. These six examples give a chi-square of 4 with 2
  // degrees of freedom, a p-value near 0.14, far above the level of 1e-9.
  auto small = c.Candidate<TAttributeChildNodeGID3>({{2, 0}, {1, 1}, {0, 2}});
  EXPECT_FALSE(small->Evaluate(c.Parameters, *c.Nodes));
  // A refused candidate still gets its goodness; the refusal shows in the returned value alone.
  EXPECT_GT(small->Goodness, 0);
}

TEST(GID3, AChiSquareTestThatCannotBeMadeRefusesTheSplit) {
  // A class attribute of one category: the test needs two rows.
  TListeVariable data;
  TDataVar* y = data.AddVariable(Discrete("class", {"only"}, {1, 1, 1, 1}));
  TDataVar* a = data.AddVariable(Discrete("a", {"1", "2"}, {1, 1, 2, 2}));
  TObjectList attributes;
  // The variables already belong to data, so this list must not own the attribute as well.
  attributes.OwnsItems = false;
  attributes.Add(a);
  TTreeParameters parameters;
  parameters[1] = 0.5f;
  parameters[ParamAttributeCount] = 1;
  TListeNodeGID3 nodes(*y, parameters, NodeClassOf<TNodeGID3>(), &attributes);
  nodes.CreateRoot(Range(1, 4));
  TAttributeChildNodeGID3 candidate(*a, *nodes.Root());
  for (int code = 1; code <= 2; ++code) {
    const float codes[] = {float(code)};
    auto premise = std::make_unique<TPremisse>();
    premise->AddProposition(std::make_unique<TDiscreteProposition>(*a, codes, TProposition::opIn));
    // With one class category the vector has a single class cell besides the total, and the table
    // a single class row.
    TVecteur v(1);
    v.SetValue(1, 2);
    v.SetValue(0, 2);
    candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), nodes.Root(), v));
  }
  // The impossible test has to come back as a plain refusal: an exception would fail the outer
  // check, an acceptance the inner one.
  EXPECT_NO_THROW(EXPECT_FALSE(candidate.Evaluate(parameters, nodes)));
}

TEST(GID3, KeysFallBackTogetherWhenOneDoesNotParse) {
  platform::ScopedScriptedPort port;
  TreeCase c("yn");
  c.Add(Discrete("a", {"1"}, {1, 1}));
  struct Row {
    const char* PValue;
    const char* Tolerance;
    float Level, Expected;
  } rows[] = {{"0.01", "2", 0.01f, 2.0f}, {"x", "2", 0.001f, 1.2f}, {"0.01", "abc", 0.001f, 1.2f}};
  for (const Row& r : rows) {
    // Both keys are written on each turn because the case keeps its settings from one row to the
    // next. In the second row the readable tolerance "2" is dropped along with the bad p-value,
    // and 1.2 comes back.
    c.Set("p-value", r.PValue);
    c.Set("Tolerance", r.Tolerance);
    auto tree = c.Learner<TArbreDecisionGID3>();
    EXPECT_FLOAT_EQ(tree->Parameters[1], r.Level) << r.PValue << " " << r.Tolerance;
    EXPECT_FLOAT_EQ(tree->Parameters[ParamTolerance], r.Expected);
    EXPECT_EQ(tree->Parameters[ParamAttributeCount], 1);
  }
}

TEST(GID3, AContinuousAttributeKeepsItsTwoBranches) {
  platform::ScopedScriptedPort port;
  auto c = ThreeLevelCase(false);
  c->Set("p-value", "0.5");
  // With a factor of 1, an entropy above the smallest is already over the limit, yet the candidate
  // read below must keep both its branches.
  c->Set("Tolerance", "1");
  auto tree = c->Learned<TArbreDecisionGID3>();
  const TCandidateAttribute& candidates = tree->Nodes->Root()->Candidates;
  ASSERT_EQ(candidates.Count(), 2);
  EXPECT_EQ(candidates.GetCandidate(1)->Count(), 2);
  EXPECT_EQ(port.ReportLines.back(), "id3 : nombre de feuilles " + std::to_string(tree->Nodes->Leaves.Count()));
}

// -------------------------------------------------------------------- ASSISTANT 86

TEST(Assistant86, TheCategoriesSplitIntoTwoGroupsByGreedyGain) {
  Assistant86Case c(4);
  // Pass 1: every single move has the same gain, the first wins (1); pass 2:
  // 3 makes both groups pure (gain 1); pass 3: no move raises it.
  auto candidate = c.Candidate<TAttributeCNAss86>({{0, 10}, {10, 0}, {0, 10}, {10, 0}});
  // Categories move one at a time out of group B, which starts with all of them. After pass 1 the
  // groups are (0, 10) and (20, 10), a gain of about 0.31; after pass 2 they are (0, 20) and (20,
  // 0). Group A becomes child 0.
  candidate->GroupInTwo();
  EXPECT_EQ(ChildTexts(*candidate), (std::vector<std::string>{"a in [1,3]", "a in [2,4]"}));
  EXPECT_EQ(candidate->GetChild(0)->Distribution.GetValue(2), 20);
  EXPECT_EQ(candidate->GetChild(1)->Distribution.GetValue(1), 20);
  EXPECT_EQ(candidate->GetChild(0)->Parent, c.Nodes->Root());

  // A mixed category goes where it lowers the gain least, or stays in B.
  auto mixed = c.Candidate<TAttributeCNAss86>({{9, 1}, {1, 9}, {8, 2}, {5, 5}});
  mixed->GroupInTwo();
  ASSERT_EQ(mixed->Count(), 2);
  // Whichever group takes the mixed category, the 40 examples must all be there, none lost or
  // counted twice.
  EXPECT_EQ(mixed->GetChild(0)->Distribution.GetValue(0) + mixed->GetChild(1)->Distribution.GetValue(0), 40);
}

TEST(Assistant86, ASplitIsAcceptedWhenExamplesTimesGainReachTheSuitability) {
  Assistant86Case c(2);
  c.Parameters[ParamAttributeSuitability] = 3;
  // Two halves of a balanced node whose gain is 0.25 bits (a little above).
  const double p = BinaryEntropyInverse(0.7499995);
  for (const auto& [n, accepted] : {std::pair{10.0, false}, std::pair{12.0, true}}) {
    // The children mirror each other, so the node has n / 2 examples of each class and an entropy
    // of 1 bit; each child keeps about 0.75 of it.
    auto candidate = c.Candidate<TAttributeCNAss86>({{n / 2 * p, n / 2 * (1 - p)}, {n / 2 * (1 - p), n / 2 * p}});
    EXPECT_EQ(candidate->Evaluate(c.Parameters, *c.Nodes), accepted) << n;
    EXPECT_NEAR(candidate->Goodness, 0.25, 1e-5);
  }
}

TEST(Assistant86, ANodeStopsOnAFrequentMajorityOrASmallShareOfTheLearningSet) {
  platform::ScopedScriptedPort port;
  struct Row {
    int Yes, No;
    bool Terminal;
  } rows[] = {{90, 10, false}, {91, 9, true}, {100, 0, true}};
  for (const Row& r : rows) {
    TreeCase c(std::string(size_t(r.Yes), 'y') + std::string(size_t(r.No), 'n'));
    c.Add(Discrete("a", {"1"}, std::vector<float>(size_t(c.Count()), 1)));
    TTreeParameters parameters;
    parameters[ParamClassFrequency] = 90 / 100.0f;
    parameters[ParamNodeWeight] = 5 / 100.0f;
    TListeNodeAssistant86 nodes(*c.Class, parameters, NodeClassOf<TNodeAssistant86>(), &c.Attributes);
    // The frequency limit is strict: 90 of 100 equals it and the node goes on, 91 exceeds it. The
    // root is the whole learning set, so its weight cannot be what stops it.
    EXPECT_EQ(nodes.CreateRoot(c.All())->IsTerminal(), r.Terminal) << r.Yes;
  }

  // Below the root of 1000 examples: 49 examples (4.9 %) stop, 50 do not.
  TreeCase c(std::string(500, 'y') + std::string(500, 'n'));
  c.Add(Discrete("a", {"1"}, std::vector<float>(1000, 1)));
  TTreeParameters parameters;
  parameters[ParamClassFrequency] = 0.9f;
  parameters[ParamNodeWeight] = 0.05f;
  TListeNodeAssistant86 nodes(*c.Class, parameters, NodeClassOf<TNodeAssistant86>(), &c.Attributes);
  TNode* root = nodes.CreateRoot(c.All());
  for (const auto& [size, terminal] : {std::pair{49, true}, std::pair{50, false}}) {
    TVecteur counts(2);
    // The classes are nearly even, 24 and 25 for a size of 49, which keeps the majority far below
    // 0.9 and leaves the weight alone to decide.
    counts.SetValue(1, float(size / 2));
    counts.SetValue(2, float(size - size / 2));
    counts.SetValue(0, float(size));
    TNodeArgs args;
    args.ClassAttribute = c.Class;
    args.Parameters = &parameters;
    args.NodeList = &nodes;
    args.Parent = root;
    args.Distribution = &counts;
    // The first 500 examples are all "yes", unlike the counts passed above. The node of 50 goes on
    // only because the stop test reads those counts; by its examples it would be pure.
    args.Examples = Range(1, size);
    args.Attributes = &c.Attributes;
    EXPECT_EQ(nodes.NewNode(args)->IsTerminal(), terminal) << size;
  }
}

TEST(Assistant86, KeysFallBackTogetherWhenOneDoesNotParse) {
  platform::ScopedScriptedPort port;
  TreeCase c("yn");
  c.Add(Discrete("a", {"1"}, {1, 1}));
  // This learner is built before any key is set, so it shows the defaults that the fallback below
  // must return to.
  auto defaults = c.Learner<TArbreDecisionAssistant86>();
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamAttributeSuitability], 3);
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamClassFrequency], 0.9f);
  EXPECT_FLOAT_EQ(defaults->Parameters[ParamNodeWeight], 0.05f);
  c.Set("Attribute suitability", "5.5");
  // Class frequency and node weight are given in percent and stored as fractions, 80 as 0.8 and 2
  // as 0.02; the suitability is stored as it is.
  c.Set("Class frequency", "80");
  c.Set("Node weight", "2");
  auto set = c.Learner<TArbreDecisionAssistant86>();
  EXPECT_FLOAT_EQ(set->Parameters[ParamAttributeSuitability], 5.5f);
  EXPECT_FLOAT_EQ(set->Parameters[ParamClassFrequency], 0.8f);
  EXPECT_FLOAT_EQ(set->Parameters[ParamNodeWeight], 0.02f);
  // The other two keys still hold 5.5 and 80, both readable, but one bad value sends all three
  // back to their defaults.
  c.Set("Node weight", "two");
  auto fallback = c.Learner<TArbreDecisionAssistant86>();
  EXPECT_FLOAT_EQ(fallback->Parameters[ParamAttributeSuitability], 3);
  EXPECT_FLOAT_EQ(fallback->Parameters[ParamClassFrequency], 0.9f);
  EXPECT_FLOAT_EQ(fallback->Parameters[ParamNodeWeight], 0.05f);
}

TEST(Assistant86, LearnsBinarySplitsOfManyValuedAttributes) {
  platform::ScopedScriptedPort port;
  // a has four categories: 1 and 3 hold yes, 2 and 4 no; 40 examples.
  std::string classes;
  std::vector<float> a;
  for (int i = 0; i < 40; ++i) {
    // The codes run 1, 2, 3, 4 in turn, ten examples each, and the odd ones are "yes".
    const int code = i % 4 + 1;
    a.push_back(float(code));
    classes += code % 2 ? 'y' : 'n';
  }
  TreeCase c(classes);
  c.Add(Discrete("a", {"1", "2", "3", "4"}, a));
  auto tree = c.Learned<TArbreDecisionAssistant86>();
  const TNode& root = *tree->Nodes->Root();
  ASSERT_EQ(root.Children.Count(), 2);
  // The first single move ties between the four categories and 1 wins, so its group is child 0; 3
  // then joins it.
  EXPECT_EQ(PremiseLabels(*root.GetChild(0)), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(PremiseLabels(*root.GetChild(1)), (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(root.GetChild(0)->Conclusion->Label, "yes");
  // Both groups are pure, a majority share of 1 against the default limit of 0.9, so growth stops
  // at the root and two leaves.
  EXPECT_EQ(tree->Nodes->Count(), 3);
}
