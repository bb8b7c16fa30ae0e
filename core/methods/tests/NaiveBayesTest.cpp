// Naive Bayes on small hand-made cases: priors, smoothing, classification
// against sums worked out by hand, the premises of continuous attributes, the
// model window and the dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/methods/bayes/UFrmNaiveBayes.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

struct Classified {
  TModalite* Prediction = nullptr;
  TVecteur Distribution{2};
  double Confidence = -1;
};

Classified Classify(TNaiveBayes& bayes, const TObjectList& attributes, int32_t example) {
  Classified r;
  bayes.Classify(attributes, example, r.Prediction, r.Distribution, r.Confidence);
  return r;
}

// Eight examples, 5 yes and 3 no; a in {p, q}, b in {r, s, t}. Example 9 has
// a = p, b = t; example 10 a missing, b = t. Neither is learned.
std::unique_ptr<TreeCase> WorkedCase() {
  auto c = std::make_unique<TreeCase>("yyyyynnnnn");
  c->Add(Discrete("a", {"p", "q"}, {1, 1, 1, 2, 2, 2, 2, 1, 1, M}));
  c->Add(Discrete("b", {"r", "s", "t"}, {1, 1, 2, 2, 1, 3, 2, 3, 3, 3}));
  return c;
}

}  // namespace

TEST(NaiveBayes, PriorsFollowTheChosenMode) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyn");
  c.Add(Discrete("a", {"p"}, {1, 1, 1, 1}));
  struct Row {
    const char* Mode;
    float Yes, No;
  } rows[] = {
      {"2", 4.0f / 6, 2.0f / 6},  // (n_k + 1) / (N + K)
      {"1", 0.5f, 0.5f},
      {"7", 4.0f / 6, 2.0f / 6},  // an unknown mode is the class distribution
  };
  for (const Row& r : rows) {
    c.Set("Priors", r.Mode);
    auto bayes = c.Learned<TNaiveBayes>();
    EXPECT_FLOAT_EQ(bayes->Priors.GetValue(1), r.Yes) << r.Mode;
    EXPECT_FLOAT_EQ(bayes->Priors.GetValue(2), r.No) << r.Mode;
    EXPECT_EQ(bayes->Priors.GetValue(0), 1.0f);
  }
}

TEST(NaiveBayes, UserDefinedPriorsComeFromTheAnalysisObjectNormalised) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 2, 2}));
  c.Set(KeyMethodClassName, "TNaiveBayes");
  c.Set("Priors", "0");
  RegisterLearningFramework();
  RegisterAllMethods();
  TVecteur priors(2);
  TComiteLearningArgs args;
  args.Store = &c.Store;
  args.Priors = &priors;
  args.Attributes = &c.Attributes;
  args.ClassAttribute = c.Class;

  struct Row {
    float Yes, No;
    float ExpectedYes, ExpectedNo;
  } rows[] = {{0.2f, 0.6f, 0.25f, 0.75f}, {0.3f, 0.7f, 0.3f, 0.7f}};
  for (const Row& r : rows) {
    priors.SetValue(0, 100);  // the population size the priors dialog keeps there
    priors.SetValue(1, r.Yes);
    priors.SetValue(2, r.No);
    TSingleLearning analysis(args);
    analysis.Learn(c.All(), nullptr);
    auto& bayes = dynamic_cast<TNaiveBayes&>(*analysis.GetMember(0));
    EXPECT_FLOAT_EQ(bayes.Priors.GetValue(1), r.ExpectedYes);
    EXPECT_FLOAT_EQ(bayes.Priors.GetValue(2), r.ExpectedNo);
    EXPECT_EQ(bayes.Priors.GetValue(0), 1.0f);
  }

  // A class of prior 0 is never predicted, and classifying does not fail.
  priors.SetValue(1, 0);
  priors.SetValue(2, 1);
  {
    TSingleLearning analysis(args);
    analysis.Learn(c.All(), nullptr);
    const Classified r = Classify(dynamic_cast<TNaiveBayes&>(*analysis.GetMember(0)), c.Attributes, 1);
    ASSERT_NE(r.Prediction, nullptr);
    EXPECT_EQ(r.Prediction->Label, "no");
    EXPECT_EQ(r.Distribution.GetValue(1), 0);
    EXPECT_FLOAT_EQ(r.Distribution.GetValue(2), 1);
  }

  // Priors never set (all 0) or negative: the learning fails with a clear
  // message, and no premise list stays on the columns.
  for (float yes : {0.0f, -0.5f}) {
    priors.SetValue(1, yes);
    priors.SetValue(2, yes == 0 ? 0.0f : 1.5f);
    TSingleLearning analysis(args);
    EXPECT_THROW(analysis.Learn(c.All(), nullptr), ELearningError);
    EXPECT_EQ(port.ReportLines.back(), std::string(SLearningErrorLine) + SUserPriorsUnusable);
    for (TObject* a : c.Attributes) EXPECT_EQ(static_cast<TDataVar*>(a)->Premisses, nullptr);
  }
}

TEST(NaiveBayes, ConditionalProbabilitiesAreLaplaceSmoothed) {
  platform::ScopedScriptedPort port;
  auto c = WorkedCase();
  auto bayes = c->Learner<TNaiveBayes>();
  bayes->Learning(Range(1, 8), nullptr);
  ASSERT_EQ(bayes->Tables.Count(), 2);
  // The premise lists passed from the columns to the tables.
  for (TObject* a : c->Attributes) EXPECT_EQ(static_cast<TDataVar*>(a)->Premisses, nullptr);
  const TTableProba& a = *bayes->GetTable(0);
  const TTableProba& b = *bayes->GetTable(1);
  EXPECT_EQ(a.AttributeName, "a");
  EXPECT_EQ(b.Premisses->GetText(), "b in [r] - b in [s] - b in [t] - ");
  const TTableauCroise& pa = *a.Probabilities;
  const TTableauCroise& pb = *b.Probabilities;
  // yes: p 3, q 2; no: p 1, q 2; both classes: p 4, q 4.
  EXPECT_FLOAT_EQ(pa.GetValue(1, 1), 4.0f / 7);
  EXPECT_FLOAT_EQ(pa.GetValue(1, 2), 3.0f / 7);
  EXPECT_FLOAT_EQ(pa.GetValue(2, 1), 2.0f / 5);
  EXPECT_FLOAT_EQ(pa.GetValue(0, 1), 5.0f / 10);
  // Column 0 keeps the counts.
  EXPECT_EQ(pa.GetValue(1, 0), 5);
  EXPECT_EQ(pa.GetValue(0, 0), 8);
  // No learning example of yes has b = t: 1 / (n_yes + P).
  EXPECT_FLOAT_EQ(pb.GetValue(1, 3), 1.0f / 8);
  EXPECT_FLOAT_EQ(pb.GetValue(2, 1), 1.0f / 6);
  EXPECT_FLOAT_EQ(pb.GetValue(2, 3), 3.0f / 6);
}

TEST(NaiveBayes, ClassifiesByTheSumOfLogarithms) {
  platform::ScopedScriptedPort port;
  auto c = WorkedCase();
  auto bayes = c->Learner<TNaiveBayes>();
  bayes->Learning(Range(1, 8), nullptr);

  // Example 9 (a = p, b = t): yes 0.6 x 4/7 x 1/8, no 0.4 x 2/5 x 1/2.
  const double yes = 0.6 * 4 / 7 / 8, no = 0.4 * 2 / 5 / 2;
  Classified r = Classify(*bayes, c->Attributes, 9);
  ASSERT_NE(r.Prediction, nullptr);
  EXPECT_EQ(r.Prediction->Label, "no");
  // Each class's share is exp(sum / n), n = 2 attributes, then normalised.
  const double dy = std::sqrt(yes), dn = std::sqrt(no);
  EXPECT_NEAR(r.Distribution.GetValue(1), dy / (dy + dn), 1e-6);
  EXPECT_NEAR(r.Distribution.GetValue(2), dn / (dy + dn), 1e-6);
  EXPECT_EQ(r.Distribution.GetValue(0), 1.0f);
  EXPECT_FLOAT_EQ(float(r.Confidence), r.Distribution.GetValue(2));

  // Example 10 has no value of a: that attribute adds nothing, the others
  // still count (n stays 2).
  r = Classify(*bayes, c->Attributes, 10);
  const double my = std::sqrt(0.6 / 8), mn = std::sqrt(0.4 / 2);
  EXPECT_EQ(r.Prediction->Label, "no");
  EXPECT_NEAR(r.Distribution.GetValue(1), my / (my + mn), 1e-6);
}

TEST(NaiveBayes, EqualSumsPredictTheFirstClass) {
  platform::ScopedScriptedPort port;
  TreeCase c("ynyn");
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 2, 2}));
  auto bayes = c.Learned<TNaiveBayes>();
  for (int32_t e = 1; e <= 4; ++e) {
    const Classified r = Classify(*bayes, c.Attributes, e);
    EXPECT_EQ(r.Prediction->Label, "yes");
    EXPECT_FLOAT_EQ(r.Distribution.GetValue(1), 0.5f);
  }
}

TEST(NaiveBayes, WithoutAttributesTheLargestPriorWinsAndTheDistributionIsEmpty) {
  platform::ScopedScriptedPort port;
  TreeCase c("nnny");
  auto bayes = c.Learned<TNaiveBayes>();
  EXPECT_EQ(bayes->Tables.Count(), 0);
  const Classified r = Classify(*bayes, c.Attributes, 1);
  EXPECT_EQ(r.Prediction->Label, "no");
  EXPECT_EQ(r.Distribution.GetValue(1), 0);
  EXPECT_EQ(r.Distribution.GetValue(2), 0);
  EXPECT_EQ(r.Distribution.GetValue(0), 1);
  EXPECT_EQ(r.Confidence, 0);
}

TEST(NaiveBayes, AContinuousAttributeEntersAsSupervisedIntervals) {
  platform::ScopedScriptedPort port;
  // yes below 6, no above: one cut, two intervals. Example 11 lies below
  // every interval, example 12 above the last.
  TreeCase c("yyyyyynnnnyy");
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 5.5f, 10, 11, 12, 13, 0, 40}));
  auto bayes = c.Learner<TNaiveBayes>();
  bayes->Learning(Range(1, 10), nullptr);
  const TListePremisse& premises = *bayes->GetTable(0)->Premisses;
  ASSERT_EQ(premises.Count(), 2);
  const auto* low = static_cast<const TContinuousProposition*>(premises.GetPremisse(0)->GetProposition(0));
  const auto* cut = static_cast<const TContinuousProposition*>(premises.GetPremisse(0)->GetProposition(1));
  EXPECT_EQ(low->Threshold, 1);
  EXPECT_GT(cut->Threshold, 5.5f);
  EXPECT_LE(cut->Threshold, 10);
  EXPECT_EQ(premises.GetPremisse(1)->Count(), 1);
  // P(first interval | yes) = (6 + 1) / (6 + 2).
  EXPECT_FLOAT_EQ(bayes->GetTable(0)->Probabilities->GetValue(1, 1), 7.0f / 8);

  EXPECT_EQ(Classify(*bayes, c.Attributes, 3).Prediction->Label, "yes");
  EXPECT_EQ(Classify(*bayes, c.Attributes, 12).Prediction->Label, "no");
  // Outside every interval: the priors alone, (6 + 1) / 12 against 5 / 12.
  const Classified r = Classify(*bayes, c.Attributes, 11);
  EXPECT_EQ(r.Prediction->Label, "yes");
  EXPECT_NEAR(r.Distribution.GetValue(1), 7.0 / 12, 1e-6);
}

TEST(NaiveBayes, ClassifiesAsThePremisesThemselvesSayBitForBit) {
  // The sums of the definition, the premises evaluated for every example
  // and the logarithms taken anew, against Classify's code tables and
  // logarithms taken once: the same prediction, shares and confidence to
  // the last bit. Three classes; a discrete attribute with missing values,
  // one whose codes leave a gap (3 is no category), a continuous one; the
  // examples after the eighteenth hold what learning never saw: codes
  // outside, a fraction, a negative value, values beyond the intervals.
  platform::ScopedScriptedPort port;
  TreeCase c("yynnyynnyynnyynnyyynnyyn");
  c.Class->Categories->AddCategory(3, "maybe");
  for (int32_t e : {3, 7, 11, 15, 19, 22}) c.Class->SetValue(e, 3);
  c.Add(Discrete("a", {"p", "q", "r"},
                 {1, 2, 3, 1, 2, 3, 1, M, 3, 1, 2, 3, 1, 1, 2, 2, 3, 3, 4, 1.5f, -0.5f, M, 2, 0}));
  TDataVar& b = c.Add(Discrete("b", {"s"}, {1, 1, 4, 4, 1, 4, 1, 4, 4, 1, 1, 4, 4, 1, M, 4, 1, 4, 3, 4, 5, 3, 1, 2}));
  b.Categories->AddCategory(4, "t");  // codes 1 and 4
  c.Add(Continuous("x", {1, 2, 8, 9, 1.5f, 2.5f, 8.5f, 9.5f, 1, 3, 7, 10, 2, 2, 9, 9, 1, 8, 0, 50, M, 5, 8, 2}));
  for (const char* priors : {"2", "1"}) {
    c.Set("Priors", priors);
    auto bayes = c.Learner<TNaiveBayes>();
    bayes->Learning(Range(1, 18), nullptr);
    ASSERT_EQ(bayes->Tables.Count(), 3);
    for (int32_t e = 1; e <= 24; ++e) {
      // The definition.
      double sums[3];
      for (int32_t k = 1; k <= 3; ++k) {
        double s = std::log(double(bayes->Priors.GetValue(k)));
        for (int32_t t = 0; t < 3; ++t) {
          const int32_t j = bayes->GetTable(t)->Premisses->FirstCovering(c.Attributes, e);
          if (j > 0) s += std::log(double(bayes->GetTable(t)->Probabilities->GetValue(k, j)));
        }
        sums[k - 1] = s;
      }
      int32_t best = 1;
      for (int32_t k = 2; k <= 3; ++k)
        if (sums[k - 1] > sums[best - 1]) best = k;
      float shares[3], total = 0;
      for (int32_t k = 0; k < 3; ++k) {
        shares[k] = float(std::exp(sums[k] / 3));
        total += shares[k];
      }
      TModalite* prediction = nullptr;
      TVecteur distribution(3);
      double confidence = 0;
      bayes->Classify(c.Attributes, e, prediction, distribution, confidence);
      ASSERT_NE(prediction, nullptr);
      EXPECT_EQ(prediction->Code, best) << "example " << e << ", priors " << priors;
      for (int32_t k = 1; k <= 3; ++k)
        EXPECT_EQ(distribution.GetValue(k), shares[k - 1] / total) << "example " << e << ", class " << k;
      EXPECT_EQ(confidence, double(distribution.GetValue(best)));
    }
  }
}

TEST(NaiveBayes, LearningAgainReplacesTheTables) {
  platform::ScopedScriptedPort port;
  auto c = WorkedCase();
  auto bayes = c->Learner<TNaiveBayes>();
  bayes->Learning(Range(1, 8), nullptr);
  bayes->Learning(Range(1, 4), nullptr);
  ASSERT_EQ(bayes->Tables.Count(), 2);
  EXPECT_EQ(bayes->GetTable(0)->Probabilities->GetValue(0, 0), 4);
  EXPECT_FLOAT_EQ(bayes->Priors.GetValue(1), 5.0f / 6);
}

// ------------------------------------------------------------------ model window

TEST(NaiveBayesWindow, ShowsThePriorsTheAttributeTreeAndTheChosenTable) {
  platform::ScopedScriptedPort port;
  auto c = WorkedCase();
  auto bayes = c->Learner<TNaiveBayes>(true);
  ASSERT_EQ(port.Results.size(), 1u);
  auto& window = dynamic_cast<TFrmNaiveBayes&>(*port.Results[0]);
  EXPECT_EQ(window.WindowClass(), "TFrmNaiveBayes");
  EXPECT_EQ(window.Caption(), "Naive Bayes");
  EXPECT_EQ(window.CurrentTable, nullptr);
  bayes->Learning(Range(1, 8), nullptr);

  const TSaveCopyGrid& priors = *window.SvPriors;
  EXPECT_EQ(priors.Lignes(), 2);
  EXPECT_EQ(priors.Colonnes(), 1);
  EXPECT_EQ(priors.GetCell(1, 0), "class");
  EXPECT_EQ(priors.GetCell(0, 1), "yes");
  EXPECT_EQ(priors.GetCell(1, 1), "0.6000");
  EXPECT_EQ(priors.GetCell(0, 2), "no");
  EXPECT_EQ(priors.GetCell(1, 2), "0.4000");

  std::vector<std::string> tree;
  for (const auto& item : window.TreeNaive) tree.push_back(item.Text);
  EXPECT_EQ(tree, (std::vector<std::string>{"Predictive attributes", "a", "a in [p]", "a in [q]", "b", "b in [r]",
                                            "b in [s]", "b in [t]"}));
  EXPECT_EQ(window.TreeNaive[2].Parent, 1);
  EXPECT_EQ(window.ProbasRowCount, 3);
  EXPECT_FALSE(window.ProbasVisible);

  // Only the root and the attribute nodes may be chosen.
  EXPECT_TRUE(window.CanSelect(0));
  EXPECT_TRUE(window.CanSelect(4));
  EXPECT_FALSE(window.CanSelect(5));
  window.SelectItem(4);
  EXPECT_EQ(window.CurrentTable, bayes->GetTable(1));
  EXPECT_TRUE(window.ProbasVisible);
  EXPECT_EQ(window.ProbasColCount, 4);
  // Row 0 titles the columns: the class attribute, then each premise.
  EXPECT_EQ(window.ProbasCellText(0, 0), "class");
  EXPECT_EQ(window.ProbasCellText(2, 0), "b in [s]");
  EXPECT_EQ(window.ProbasCellText(0, 2), "no");
  EXPECT_EQ(window.ProbasCellText(3, 1), "0.1250");
  EXPECT_EQ(window.ProbasCellText(1, 2), "0.1667");
  window.SelectItem(0);
  EXPECT_EQ(window.CurrentTable, nullptr);
  EXPECT_EQ(window.ProbasCellText(1, 1), "");
  EXPECT_EQ(window.ProbasCellText(1, 0), "");

  // A new learning forgets the table shown, whose tables are gone.
  window.SelectItem(1);
  bayes->Learning(Range(1, 8), nullptr);
  EXPECT_EQ(window.CurrentTable, nullptr);
  bayes.reset();
  EXPECT_TRUE(window.IsReleased());
}

// ------------------------------------------------------------------------ dialog

TEST(NaiveBayesDialog, WritesTheMethodAndThePriorsChoiceIntoAnErasedSection) {
  RegisterAllMethods();
  TAlgoParameter parameters("test.ini");
  for (int choice : {0, 1, 2}) {
    parameters.Store.WriteString("Parameters", "Stale", "1");
    parameters.KindMode = 1;
    parameters.PriorsUsable = 0;
    parameters.CostsUsable = 1;
    auto dialog = ParameterDialogClasses().Create("TFrmDlgNaiveBayes", "Parameters");
    ASSERT_NE(dialog, nullptr);
    auto& bayes = static_cast<TFrmDlgNaiveBayes&>(*dialog);
    EXPECT_EQ(bayes.Priors, 2);
    bayes.Priors = choice;
    dialog->Parameters = &parameters;
    dialog->Confirm();
    EXPECT_EQ(parameters.Store.ReadSectionValues("Parameters"),
              (std::vector<std::string>{"MethodName=Naive Bayes", "MethodClassName=TNaiveBayes", "Hdl=61",
                                        "Priors=" + std::to_string(choice)}));
    EXPECT_EQ(parameters.KindMode, 3);
    EXPECT_EQ(parameters.PriorsUsable, 1);
    EXPECT_EQ(parameters.CostsUsable, 0);
  }
}
