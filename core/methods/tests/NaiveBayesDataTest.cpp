// Naive Bayes on public datasets, learned and tested through the analysis
// object; on a dataset of discrete attributes with missing values its
// predictions checked against Bayes' rule written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "core/methods/tests/LearnerDataFixtures.h"

using namespace varnel;
using namespace varnel::datatest;

// Checks naive Bayes on real datasets in two ways. The first test learns on one half, measures the
// error on the other and compares it with that of always predicting the majority class. The second
// counts the learning half again with plain containers, recomputes the log sums for the whole
// dataset and compares label, shares and confidence with Classify.
class NaiveBayesOnData : public LearnersOnData {};

TEST_F(NaiveBayesOnData, TestsWellUnderTheMajorityError) {
  for (const char* name : {"vote.arff", "iris.arff", "breast-cancer.arff"}) {
    Dataset d(name);
    const TListeIndividus learn = d.Half(1), test = d.Half(0);
    const double majority = d.MajorityError(test);
    // "1" gives the classes equal priors, "2" the smoothed class distribution.
    for (const char* priors : {"1", "2"}) {
      ChooseMethod("TFrmDlgNaiveBayes", {{"Priors", priors}});
      TNaiveBayes* bayes = nullptr;
      const double error = LearnAndTest(d, learn, test, &bayes);
      ASSERT_NE(bayes, nullptr);
      EXPECT_EQ(bayes->Tables.Count(), d.Grid.GetPredictiveAttributes().Count());
      std::printf("%s naive Bayes, priors %s: held-out %.4f (majority %.4f)\n", name, priors, error, majority);
      if (std::string(name) == "breast-cancer.arff") {
        // A hard set, whose halves are too small to tell: 5 folds.
        const double validated = CrossValidated(d, 5);
        std::printf("%s naive Bayes, priors %s: 5-fold %.4f\n", name, priors, validated);
        EXPECT_LT(validated, d.MajorityError(d.All()) + 0.02) << name;
      } else {
        // With a majority error of 0.40, for example, the held-out error has to be below 0.14.
        EXPECT_LT(error, 0.35 * majority) << name;
      }
    }
  }
}

TEST_F(NaiveBayesOnData, PredictsWhatBayesRuleWithLaplaceSmoothingPredicts) {
  Dataset d("vote.arff");
  const TListeIndividus learn = d.Half(1);
  ChooseMethod("TFrmDlgNaiveBayes");
  TNaiveBayes* bayes = nullptr;
  LearnAndTest(d, learn, d.All(), &bayes);
  ASSERT_NE(bayes, nullptr);

  // Counts of the learning examples: per class, and per attribute, class and
  // category among the examples whose value is known.
  const TDataVar& y = d.Class();
  const int32_t k = y.Categories->Count();
  const TObjectList& attributes = d.Grid.GetPredictiveAttributes();
  // Classes are numbered from 1, so slot 0 stays unused here and in the tables below.
  std::vector<double> classCount(size_t(k) + 1, 0);
  std::vector<std::map<std::pair<int, int>, double>> cell(size_t(attributes.Count()));
  std::vector<std::vector<double>> known(size_t(attributes.Count()), std::vector<double>(size_t(k) + 1, 0));
  double n = 0;
  for (int32_t e : learn) {
    const int c = y.Categories->PositionOfCode(int32_t(y.GetValue(e)));
    if (c < 1) continue;
    classCount[size_t(c)] += 1;
    n += 1;
    for (int32_t a = 0; a < attributes.Count(); ++a) {
      const float v = attributes.GetAs<TDataVar>(a)->GetValue(e);
      // A missing value leaves both counts alone, so the denominator later covers known values
      // only.
      if (IsMissing(v)) continue;
      cell[size_t(a)][{int(v), c}] += 1;
      known[size_t(a)][size_t(c)] += 1;
    }
  }

  int32_t checked = 0;
  for (int32_t e = 1; e <= d.Count(); ++e) {
    std::vector<double> s(size_t(k) + 1);
    int best = 0;
    for (int c = 1; c <= k; ++c) {
      s[size_t(c)] = std::log((classCount[size_t(c)] + 1) / (n + k));
      for (int32_t a = 0; a < attributes.Count(); ++a) {
        const TDataVar& column = *attributes.GetAs<TDataVar>(a);
        const float v = column.GetValue(e);
        if (IsMissing(v)) continue;
        // Looked up with find so that an unseen pair adds no entry. It counts as 0: with 5 known
        // values and 3 categories the factor is 1/8, never 0, and the logarithm stays finite.
        const auto it = cell[size_t(a)].find({int(v), c});
        const double count = it == cell[size_t(a)].end() ? 0 : it->second;
        s[size_t(c)] += std::log((count + 1) / (known[size_t(a)][size_t(c)] + column.Categories->Count()));
      }
      // The comparison is strict, so the first of several equal classes wins.
      if (best == 0 || s[size_t(c)] > s[size_t(best)]) best = c;
    }
    double total = 0;
    // The sum is divided by the number of all attributes, even when some are missing for this
    // example.
    for (int c = 1; c <= k; ++c) total += std::exp(s[size_t(c)] / attributes.Count());

    TModalite* prediction = nullptr;
    TVecteur distribution(k);
    double confidence = 0;
    bayes->Classify(attributes, e, prediction, distribution, confidence);
    ASSERT_NE(prediction, nullptr);
    // Class positions start at 1 but GetModalite counts from 0.
    EXPECT_EQ(prediction->Label, y.Categories->GetModalite(best - 1)->Label) << "example " << e;
    for (int c = 1; c <= k; ++c)
      EXPECT_NEAR(distribution.GetValue(c), std::exp(s[size_t(c)] / attributes.Count()) / total, 2e-5);
    EXPECT_FLOAT_EQ(float(confidence), distribution.GetValue(best));
    ++checked;
  }
  // Makes sure the loop really covered the full dataset; with a short or empty one the checks
  // above would pass unnoticed.
  EXPECT_EQ(checked, 435);
}
