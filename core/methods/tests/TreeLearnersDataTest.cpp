// Every tree learner on public datasets, learned and tested through the
// analysis object as the workbench does; the root split of ID3 and ChAID
// checked against a computation of their criteria written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "core/data/stats/LOISTAT.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeGrowthFixtures.h"
#include "core/methods/trees/UCalcC45.h"

using namespace varnel;
using namespace varnel::datatest;

namespace {

// Information gain of the class over the attribute's categories, examples
// with a missing value left out.
double DiscreteGain(const TDataVar& a, const TDataVar& y, const TListeIndividus& examples) {
  std::map<int, std::map<int, double>> counts;
  std::map<int, double> classes;
  double n = 0;
  for (int32_t e : examples) {
    if (IsMissing(a.GetValue(e)) || IsMissing(y.GetValue(e))) continue;
    counts[int(a.GetValue(e))][int(y.GetValue(e))] += 1;
    classes[int(y.GetValue(e))] += 1;
    n += 1;
  }
  auto entropy = [](const std::map<int, double>& m) {
    double t = 0, h = 0;
    for (auto& [k, v] : m) t += v;
    for (auto& [k, v] : m)
      if (v > 0) h -= v / t * std::log2(v / t);
    return std::pair{h, t};
  };
  double conditional = 0;
  for (auto& [value, m] : counts) {
    auto [h, t] = entropy(m);
    conditional += t / n * h;
  }
  return entropy(classes).first - conditional;
}

// Pearson's chi-square of the attribute x class table.
double ChiSquare(const std::map<int, std::map<int, double>>& counts) {
  std::map<int, double> rows, columns;
  double n = 0;
  for (auto& [a, m] : counts)
    for (auto& [c, v] : m) {
      rows[a] += v;
      columns[c] += v;
      n += v;
    }
  double x = 0;
  for (auto& [a, ra] : rows)
    for (auto& [c, cc] : columns) {
      const double expected = ra * cc / n;
      const auto it = counts.at(a).find(c);
      const double observed = it == counts.at(a).end() ? 0 : it->second;
      if (expected > 0) x += (observed - expected) * (observed - expected) / expected;
    }
  return x;
}

// ChAID's merging, written out: empty categories go; while two categories
// have class distributions whose homogeneity test gives a p-value above the
// level, the pair of largest p-value is merged.
std::map<int, std::map<int, double>> MergeHomogeneous(std::map<int, std::map<int, double>> table, int k,
                                                      double level) {
  for (;;) {
    double best = -1;
    int r = 0, i = 0;
    for (auto a = table.begin(); a != table.end(); ++a)
      for (auto b = std::next(a); b != table.end(); ++b) {
        double na = 0, nb = 0, x = 0;
        for (int c = 1; c <= k; ++c) na += a->second[c], nb += b->second[c];
        for (int c = 1; c <= k; ++c) {
          const double ac = a->second[c], bc = b->second[c];
          if (ac + bc > 0) x += (ac / na - bc / nb) * (ac / na - bc / nb) / (ac + bc);
        }
        const double p = double(1.0L - Chi2Distribution(k - 1, na * nb * x));
        if (p > level && p > best) best = p, r = a->first, i = b->first;
      }
    if (best < 0) return table;
    for (int c = 1; c <= k; ++c) table[r][c] += table[i][c];
    table.erase(i);
  }
}

// The best binary cut of a continuous attribute by information gain (the
// midpoint between two distinct sorted values); the gain and the table.
double BestCutGain(const TDataVar& a, const TDataVar& y, const TListeIndividus& examples,
                   std::map<int, std::map<int, double>>* table = nullptr) {
  std::vector<std::pair<float, int>> v;
  for (int32_t e : examples) v.push_back({a.GetValue(e), int(y.GetValue(e))});
  std::sort(v.begin(), v.end());
  double bestGain = -1;
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i].first == v[i + 1].first) continue;
    const float cut = (v[i].first + v[i + 1].first) / 2;
    std::map<int, std::map<int, double>> counts;
    std::map<int, double> classes;
    for (auto& [value, c] : v) counts[value < cut ? 0 : 1][c] += 1;
    // gain from the counts
    double n = double(v.size()), cond = 0, hy = 0;
    for (auto& [side, m] : counts) {
      double t = 0, h = 0;
      for (auto& [c, k] : m) t += k, classes[c] += k;
      for (auto& [c, k] : m) h -= k / t * std::log2(k / t);
      cond += t / n * h;
    }
    for (auto& [c, k] : classes) hy -= k / n * std::log2(k / n);
    if (hy - cond > bestGain) {
      bestGain = hy - cond;
      if (table) *table = counts;
    }
  }
  return bestGain;
}

// The errors that the class counts of a tree describe: at each leaf the
// examples not of its class; at an inner node those of the examples that
// stop there (its counts less its children's, when it is each child's only
// parent).
double ErrorsFromCounts(const TListeNode& nodes, const TDataVar& classAttribute) {
  double errors = 0;
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode& node = *nodes.GetNode(i);
    TVecteur stopping(node.Distribution);
    bool tree = true;
    for (int32_t j = 0; j < node.Children.Count(); ++j) {
      const TNode& child = *node.GetChild(j);
      tree = tree && child.Parents.Count() == 1;
      for (int32_t c = 0; c <= stopping.K; ++c)
        stopping.SetValue(c, stopping.GetValue(c) - child.Distribution.GetValue(c));
    }
    if (!tree || !node.Conclusion) continue;
    errors += stopping.GetValue(0) - stopping.GetValue(classAttribute.Categories->IndexOf(node.Conclusion) + 1);
  }
  return errors;
}

std::string RootAttribute(const TArbreDecision& tree) {
  const TNode* root = tree.Nodes->Root();
  if (!root || root->IsLeaf()) return "-";
  return root->GetChild(0)->SplitPremise->GetProposition(0)->Attribute->Name;
}

}  // namespace

TEST_F(TreeLearnersOnData, EveryLearnerTestsWellUnderTheMajorityError) {
  struct Method {
    const char* Dialog;
    bool Unlimited;  // grows without a size or depth limit
  };
  const Method methods[] = {
      {"TFrmSimpleAlgo", true},        {"TFrmDlgID3", true}, {"TFrmDlgChAID", false},
      {"TFrmDlgImprovedChAID", false}, {"TFrmDlgMultithreadChAID", false},
      {"TFrmDlgGID3", false},          {"TFrmDlgAssistant86", false},
      {"TFrmDlgC45", false},           {"TFrmDlgC45Improved", false},
  };
  for (const char* name : {"vote.arff", "iris.arff", "breast-cancer.arff"}) {
    Dataset d(name);
    const TListeIndividus learn = d.Half(1), test = d.Half(0);
    const double majority = d.MajorityError(test);
    for (const Method& m : methods) {
      ChooseMethod(m.Dialog);
      TArbreDecision* tree = nullptr;
      const double heldOut = LearnAndTest(d, learn, test, &tree);
      ASSERT_NE(tree, nullptr);
      // Every node has a conclusion; ASSISTANT 86 splits in two.
      for (int32_t i = 0; i < tree->Nodes->Count(); ++i) {
        const TNode& node = *tree->Nodes->GetNode(i);
        EXPECT_NE(node.Conclusion, nullptr);
        if (std::string(m.Dialog) == "TFrmDlgAssistant86" && !node.IsLeaf()) {
          EXPECT_EQ(node.Children.Count(), 2) << name;
        }
      }
      if (std::string(name) == "breast-cancer.arff") {
        // A hard set: the cross-validated error stays near the majority
        // error (one half alone is too small to tell); on the whole set the
        // error on the learning examples is never above it, and well under it
        // for the methods without size limits.
        const double validated = CrossValidated(d, 5);
        EXPECT_LT(validated, d.MajorityError(d.All()) + 0.04) << name << " " << m.Dialog;
        const double learning = LearnAndTest(d, d.All(), d.All());
        std::printf("%s %s: held-out %.4f (majority %.4f), 5-fold %.4f, learning %.4f (majority %.4f)\n", name,
                    m.Dialog, heldOut, majority, validated, learning, d.MajorityError(d.All()));
        EXPECT_LE(learning, d.MajorityError(d.All()) + 1e-9) << name << " " << m.Dialog;
        if (m.Unlimited) {
          EXPECT_LT(learning, 0.85 * d.MajorityError(d.All())) << name << " " << m.Dialog;
        }
      } else {
        std::printf("%s %s: held-out %.4f (majority %.4f)\n", name, m.Dialog, heldOut, majority);
        EXPECT_GT(tree->Nodes->Count(), 1) << name << " " << m.Dialog;
        EXPECT_LT(heldOut, 0.35 * majority) << name << " " << m.Dialog << " error " << heldOut;
      }
    }
  }
}

// Every tree learner classifies its learning examples the way it counted
// them: the errors its class counts describe are the errors of its
// classification, on sets where a split's value is often missing (soybean
// misses whole attributes for some classes).
TEST_F(TreeLearnersOnData, EveryLearnerClassifiesMissingValuesTheWayItCountedThem) {
  const char* dialogs[] = {"TFrmSimpleAlgo",          "TFrmDlgID3",          "TFrmDlgChAID",
                           "TFrmDlgImprovedChAID",    "TFrmDlgMultithreadChAID", "TFrmDlgGID3",
                           "TFrmDlgAssistant86",      "TFrmDlgC45",          "TFrmDlgC45Improved",
                           "TFrmDlgFastC45",          "TFrmDlgCostTree",     "TFrmDlgCostSensitiveC45",
                           "TFrmDlgFTreeParameters",  "TFrmDlgVARNEL"};
  for (const char* name : {"vote.arff", "soybean.arff"}) {
    Dataset d(name);
    const TListeIndividus all = d.All();
    for (const char* dialog : dialogs) {
      SCOPED_TRACE(std::string(name) + " " + dialog);
      ChooseMethod(dialog);
      TArbreDecision* tree = nullptr;
      const double error = LearnAndTest(d, all, all, &tree);
      ASSERT_NE(tree, nullptr);
      const double counted = ErrorsFromCounts(*tree->Nodes, d.Class());
      std::printf("%s %s: %d nodes, learning error %.4f, from the counts %.4f\n", name, dialog,
                  tree->Nodes->Count(), error, counted / d.Count());
      EXPECT_NEAR(error * d.Count(), counted, 1e-6);
    }
  }
}

TEST_F(TreeLearnersOnData, ID3AndChAIDChooseTheRootThatTheirCriterionChooses) {
  for (const char* name : {"vote.arff", "iris.arff", "breast-cancer.arff"}) {
    Dataset d(name);
    const TListeIndividus all = d.All();
    std::string bestGain, bestChi;
    double gain = -1, chi = -1;
    for (TObject* item : d.Grid.GetPredictiveAttributes()) {
      auto& a = static_cast<TDataVar&>(*item);
      std::map<int, std::map<int, double>> table;
      double g;
      if (a.IsDiscrete()) {
        g = DiscreteGain(a, d.Class(), all);
        for (int32_t e : all)
          if (!IsMissing(a.GetValue(e)) && !IsMissing(d.Class().GetValue(e)))
            table[int(a.GetValue(e))][int(d.Class().GetValue(e))] += 1;
      } else {
        g = BestCutGain(a, d.Class(), all, &table);
      }
      if (g > gain) gain = g, bestGain = a.Name;
      if (a.IsDiscrete()) table = MergeHomogeneous(table, d.Class().Categories->Count(), 0.05);
      const double x = table.size() >= 2 ? ChiSquare(table) : 0;
      if (x > chi) chi = x, bestChi = a.Name;
    }
    TArbreDecision* tree = nullptr;
    ChooseMethod("TFrmDlgID3");
    LearnAndTest(d, all, all, &tree);
    EXPECT_EQ(RootAttribute(*tree), bestGain) << name;
    ChooseMethod("TFrmDlgChAID");
    LearnAndTest(d, all, all, &tree);
    EXPECT_EQ(RootAttribute(*tree), bestChi) << name;
  }
}

TEST_F(TreeLearnersOnData, C45ErrorsBy10FoldSplitsStayNearThoseUsuallyPublished) {
  // The 10-fold error usually published for C4.5 on each set (in percent),
  // and the ceiling this one is held under. An example whose value of a
  // node's attribute is missing goes to the node's largest branch, where
  // C4.5 shares it among all branches: soybean, where whole classes miss most
  // values, stays near the published figure all the same. A subtree that
  // survives pruning keeps every ancestor, which keeps breast-cancer above it.
  struct Row {
    const char* Name;
    double Published, Ceiling;
  } rows[] = {
      {"credit-g.arff", 29.5, 33},      {"diabetes.arff", 26.2, 29}, {"vote.arff", 3.7, 6},
      {"breast-cancer.arff", 24.5, 31}, {"soybean.arff", 8.5, 11},
  };
  for (const Row& r : rows) {
    Dataset d(r.Name);
    ChooseMethod("TFrmDlgC45");
    const double error = 100 * CrossValidated(d, 10);
    std::printf("C4.5 10-fold error on %s: %.1f %% (published %.1f %%, majority %.1f %%)\n", r.Name, error,
                r.Published, 100 * d.MajorityError(d.All()));
    EXPECT_LT(error, r.Ceiling) << r.Name;
  }
}

TEST_F(TreeLearnersOnData, C45PrunesWhatItGrows) {
  // Pruning at 25 % against no pruning at all (100 %: a deviate of 0 still
  // adds half an error per impure leaf, so a little is pruned there too).
  Dataset d("credit-g.arff");
  const TListeIndividus all = d.All();
  TArbreDecision* tree = nullptr;
  ChooseMethod("TFrmDlgC45", {{"Confidence level", "100"}});
  LearnAndTest(d, all, all, &tree);
  const int32_t loose = tree->Nodes->Leaves.Count();
  ChooseMethod("TFrmDlgC45");
  LearnAndTest(d, all, all, &tree);
  const int32_t pruned = tree->Nodes->Leaves.Count();
  ChooseMethod("TFrmDlgC45", {{"Confidence level", "1"}});
  LearnAndTest(d, all, all, &tree);
  const int32_t strict = tree->Nodes->Leaves.Count();
  std::printf("credit-g leaves: CF 100 %% %d, 25 %% %d, 1 %% %d\n", loose, pruned, strict);
  EXPECT_LT(pruned, loose);
  EXPECT_LT(strict, pruned);
  // Every leaf keeps its examples and every node its conclusion.
  for (int32_t i = 0; i < tree->Nodes->Count(); ++i) EXPECT_NE(tree->Nodes->GetNode(i)->Conclusion, nullptr);
  // The leaves made by the pruning got theirs back in one walk: the lists
  // that RebuildExamples gives each.
  int32_t examples = 0;
  for (int32_t i = 0; i < tree->Nodes->Leaves.Count(); ++i) {
    TNode& leaf = *tree->Nodes->GetLeaf(i);
    examples += leaf.Examples.Size();
    const std::vector<int32_t> kept(leaf.Examples.begin(), leaf.Examples.end());
    leaf.RebuildExamples();
    EXPECT_EQ(std::vector<int32_t>(leaf.Examples.begin(), leaf.Examples.end()), kept) << i;
  }
  EXPECT_EQ(examples, d.Count());
}

TEST_F(TreeLearnersOnData, C45GrowsTheTreeThatSplittingTheBestLeafStepByStepGrows) {
  // GrowAll against SplitBestLeaf called until -1: the same nodes in the same
  // order, at the same levels and positions, with the same conditions and
  // counts, and the same leaves in the same order. Soybean has many equal
  // goodnesses (pure splits), diabetes continuous attributes.
  auto describe = [](const TListeNode& nodes) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const TNode& n = *nodes.GetNode(i);
      std::string line = std::to_string(n.Level) + "/" + std::to_string(n.Position) + " " +
                         n.SplitPremise->GetText() + " " + std::to_string(n.Total()) + " " +
                         std::to_string(n.Children.Count());
      lines.push_back(line);
    }
    for (int32_t i = 0; i < nodes.Leaves.Count(); ++i)
      lines.push_back("leaf " + std::to_string(nodes.IndexOf(nodes.GetLeaf(i))));
    return lines;
  };
  for (const char* name : {"soybean.arff", "diabetes.arff", "vote.arff"}) {
    Dataset d(name);
    TTreeParameters parameters;
    parameters.Clear();
    parameters[ParamLeafSize] = 2;
    parameters[ParamAttributeCount] = float(d.Grid.GetPredictiveAttributes().Count());
    TObjectList& attributes = d.Grid.GetPredictiveAttributes();
    TListeNodeC45 stepwise(d.Class(), parameters, NodeClassOf<TNodeC45>(), &attributes);
    stepwise.CreateRoot(d.All());
    int32_t steps = 0;
    while (stepwise.Expand() != -1) ++steps;
    TListeNodeC45 whole(d.Class(), parameters, NodeClassOf<TNodeC45>(), &attributes);
    whole.CreateRoot(d.All());
    whole.GrowAll();
    EXPECT_GT(steps, 5) << name;
    EXPECT_EQ(whole.Count(), stepwise.Count()) << name;
    EXPECT_EQ(describe(whole), describe(stepwise)) << name;
  }
}

TEST_F(TreeLearnersOnData, C45GrowsFromSortedColumnsTheTreeThatTheSearchNodeByNodeGrows) {
  // GrowAll sorts each continuous attribute once and hands the columns down
  // the tree, counts discrete candidates through category positions and
  // routes examples on the split column's values; SplitBestLeaf step by step
  // sorts and counts at each node. The same nodes with the same counts, the
  // same candidates at the root, and after the pruning the same leaves with
  // the same examples, those RebuildExamples gives each. The synthetic set has 3,000
  // examples (columns sorted by radix); here some continuous values and
  // classes are knocked out and one attribute rounded to few values.
  Dataset d(std::string(VARNEL_TEST_DATA) + "/golden/synthetic.arff", "synthetic");
  HardenSynthetic(d);
  TObjectList& attributes = d.Grid.GetPredictiveAttributes();
  const auto describe = DescribeNodes;
  const auto candidates = DescribeCandidates;
  // The pruned nodes of a shuffled root gather their children's examples in
  // the root's order; the emptied leaves of a root with examples listed twice
  // are walked to again.
  for (const auto& [order, rootExamples] : RootOrders(d.Count()))
  for (const TNodeClass nodeClass : {NodeClassOf<TNodeC45>(), NodeClassOf<TNodeC45Improved>()}) {
    SCOPED_TRACE(order);
    TTreeParameters parameters = C45GrowthParameters(attributes.Count());
    TListeNodeC45 stepwise(d.Class(), parameters, nodeClass, &attributes);
    stepwise.CreateRoot(rootExamples);
    while (stepwise.Expand() != -1) {
    }
    TListeNodeC45 whole(d.Class(), parameters, nodeClass, &attributes);
    whole.CreateRoot(rootExamples);
    whole.GrowAll();
    EXPECT_GT(whole.Count(), 50);
    // Every split handed its ranges down; the step by step growth keeps no columns.
    EXPECT_EQ(whole.SortedSplits.load(), whole.Count() - whole.Leaves.Count());
    EXPECT_EQ(stepwise.SortedSplits.load(), 0);
    EXPECT_EQ(describe(whole), describe(stepwise));
    EXPECT_EQ(candidates(*whole.Root()), candidates(*stepwise.Root()));

    const int32_t grown = whole.Count();
    whole.AssignConclusions(true, nullptr, nullptr);
    stepwise.AssignConclusions(true, nullptr, nullptr);
    whole.Pruning(0.25);
    stepwise.Pruning(0.25);
    EXPECT_LT(whole.Count(), grown);
    EXPECT_EQ(describe(whole), describe(stepwise));
    ASSERT_EQ(whole.Leaves.Count(), stepwise.Leaves.Count());
    for (int32_t i = 0; i < whole.Leaves.Count(); ++i) {
      TNode& leaf = *whole.GetLeaf(i);
      const std::vector<int32_t> kept(leaf.Examples.begin(), leaf.Examples.end());
      EXPECT_EQ(kept, std::vector<int32_t>(stepwise.GetLeaf(i)->Examples.begin(), stepwise.GetLeaf(i)->Examples.end()));
      // A leaf of the growth lists the examples of a missing value last,
      // RebuildExamples in the root's order: the same examples.
      leaf.RebuildExamples();
      std::vector<int32_t> rebuilt(leaf.Examples.begin(), leaf.Examples.end()), sorted = kept;
      std::sort(rebuilt.begin(), rebuilt.end());
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(rebuilt, sorted) << i;
    }
  }
}
