// The matrix class and the linear and quadratic discriminant analyses on small
// cases worked out by hand: matrix operations and their errors, score
// functions, ties, priors, missing values, classes left out or failing, large
// scores, the model windows and the dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "core/methods/discriminant/UFrmDiscriminant.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/methods/discriminant/UMatrice.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UCalcSingleLearning.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// Fills the matrix row by row from the list, so cells must hold r x c values. Indices start at 1;
// row 0 and column 0 are margins that the list does not reach.
std::unique_ptr<TMatrice> Matrix(int32_t r, int32_t c, std::initializer_list<float> cells) {
  auto m = std::make_unique<TMatrice>(r, c);
  auto it = cells.begin();
  for (int32_t i = 1; i <= r; ++i)
    for (int32_t j = 1; j <= c; ++j) m->SetValue(i, j, *it++);
  return m;
}

// Passes when f throws E, or a class derived from it, with exactly this message. An exception of
// another type is not caught here and ends the test as a failure. Since message is a std::string,
// the texts are compared by content and not by pointer.
template <class E>
void ExpectError(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const E& e) {
    EXPECT_EQ(e.what(), message);
  }
}

// What a learner answers for one example: the label predicted ("-" for
// none), the distribution and the confidence.
struct Classified {
  std::string Predicted;
  // Two cells for the two classes of the cases here. The class probabilities are read from
  // position 1 on, and position 0 holds their total.
  TVecteur Distribution{2};
  double Confidence = -1;
};

// The prediction starts as nullptr, so "-" in the answer means that the learner set none. The
// attributes are passed apart from the learner, so an example that was not learned can be
// classified as well.
Classified Classify(TLearning& learner, const TObjectList& attributes, int32_t example) {
  Classified answer;
  TModalite* prediction = nullptr;
  learner.Classify(attributes, example, prediction, answer.Distribution, answer.Confidence);
  answer.Predicted = prediction ? prediction->Label : "-";
  return answer;
}

const std::string& Label(const Classified& r) { return r.Predicted; }

// One attribute: yes at 1, 2, 3, no at 5, 6, 7; class variances 2/3, pooled
// (3 x 2/3 + 3 x 2/3) / (6 - 2) = 1. Examples 7.. are not learned: x = 4
// (equal scores), 5, and a missing x.
std::unique_ptr<TreeCase> OneAttributeCase() {
  // The letters are the classes of examples 1 to 9 in order. Examples 7 to 9 are labelled yes,
  // which matters only where a test puts one of them in its learning list.
  auto c = std::make_unique<TreeCase>("yyynnnyyy");
  c->Add(Continuous("x", {1, 2, 3, 5, 6, 7, 4, 5, M}));
  return c;
}

}  // namespace

// ------------------------------------------------------------------- TMatrice

TEST(Matrice, InverseAndDeterminantByGaussJordan) {
  // By hand, the determinant is 4 x 6 - 7 x 2 = 10 and the inverse is (6, -7; -2, 4) / 10.
  const auto owned = Matrix(2, 2, {4, 7, 2, 6});
  const TMatrice& a = *owned;
  EXPECT_DOUBLE_EQ(a.Determinant(), 10);
  const auto inverse = a.Inverse();
  const float expected[2][2] = {{0.6f, -0.7f}, {-0.2f, 0.4f}};
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t j = 1; j <= 2; ++j) EXPECT_FLOAT_EQ(inverse->GetValue(i, j), expected[i - 1][j - 1]);

  // No pivot in place: the next row with one is added (no swap), so the
  // determinant keeps its sign.
  const auto swapped = Matrix(2, 2, {0, 1, 1, 0});
  // Adding row 2 to row 1 gives (1, 1; 1, 0), whose determinant 1 x 0 - 1 x 1 = -1 is that of the
  // matrix itself. An exchange of rows would have to flip the sign separately. This matrix is its
  // own inverse, so the cells can be compared exactly.
  const TMatrice& swap = *swapped;
  EXPECT_DOUBLE_EQ(swap.Determinant(), -1);
  const auto back = swap.Inverse();
  EXPECT_EQ(back->Cells, swap.Cells);

  // The second row is twice the first: 1 x 4 - 2 x 2 = 0. The determinant is then an ordinary
  // answer, 0, while the inverse has none to give and throws.
  const auto singularMatrix = Matrix(2, 2, {1, 2, 2, 4});
  const TMatrice& singular = *singularMatrix;
  EXPECT_EQ(singular.Determinant(), 0);
  ExpectError<EInvalidOperation>([&] { singular.Inverse(); }, SSingularMatrix);
}

TEST(Matrice, OperationsRefuseMatricesOfTheWrongSizes) {
  // The error types differ by operation: a matrix that is not square raises EInvalidOperation from
  // Inverse but ERangeError from Determinant. Code that catches one does not catch the other.
  TMatrice wide(2, 3), square(2, 2), other(3, 3);
  ExpectError<EInvalidOperation>([&] { wide.Inverse(); }, SMatrixWrongParameters);
  ExpectError<ERangeError>([&] { wide.Determinant(); }, SDeterminantSizes);
  ExpectError<ERangeError>([&] { square.CopyMatrix(other); }, SMatrixCopySizes);
  TreeCase c("yn");
  c.Add(Continuous("x", {1, 2}));
  // The matrix needs one row and one column per attribute: 2 x 2 does not fit the single attribute
  // x.
  ExpectError<ERangeError>([&] { square.Covariance(c.All(), c.Attributes); }, SCovarianceSizes);

  // A copy takes the margins too.
  const auto source = Matrix(2, 2, {1, 2, 3, 4});
  // Cell (0, 1) lies in the margin, so comparing Cells below fails if the copy takes just the
  // positions from 1 on.
  source->SetValue(0, 1, 9);
  square.CopyMatrix(*source);
  EXPECT_EQ(square.Cells, source->Cells);
}

TEST(Matrice, CovarianceLeavesOutTheExamplesWithAMissingValue) {
  // Example 5 lacks x, so its y of 100 must not count either. The means over the four others are
  // 10/4 and 21/4. The sums are divided by n = 4, not n - 1: the variance of x is 5/4, and the
  // covariance is 64/4 - 2.5 x 5.25 = 2.875.
  TreeCase c("yyyyy");
  c.Add(Continuous("x", {1, 2, 3, 4, M}));
  c.Add(Continuous("y", {2, 4, 6, 9, 100}));
  TMatrice cov(2, 2);
  const auto means = cov.Covariance(c.All(), c.Attributes);
  EXPECT_FLOAT_EQ(means->GetValue(1), 2.5f);
  EXPECT_FLOAT_EQ(means->GetValue(2), 5.25f);
  EXPECT_FLOAT_EQ(cov.GetValue(1, 1), 1.25f);
  EXPECT_FLOAT_EQ(cov.GetValue(1, 2), 2.875f);
  EXPECT_FLOAT_EQ(cov.GetValue(2, 1), 2.875f);
  EXPECT_FLOAT_EQ(cov.GetValue(2, 2), 6.6875f);

  // With no complete example there is nothing to divide by, so Covariance throws instead of
  // returning a matrix.
  TreeCase none("yy");
  none.Add(Continuous("x", {M, M}));
  TMatrice one(1, 1);
  ExpectError<EInvalidOperation>([&] { one.Covariance(none.All(), none.Attributes); }, SNoCompleteExample);
}

TEST(Matrice, PooledCovarianceCorrelationAndQuadraticForm) {
  auto c = OneAttributeCase();
  TMatrice pooled(1, 1);
  pooled.SetValue(1, 1, 0.5f);  // added to
  // The pooled variance of examples 1 to 6 is 1, and 0.5 + 1 = 1.5. A caller who wants the
  // covariance alone must therefore start from a matrix of zeros.
  pooled.PooledCovariance(Range(1, 6), c->Attributes, *c->Class);
  EXPECT_FLOAT_EQ(pooled.GetValue(1, 1), 1.5f);

  // A zero-variance attribute correlates 0 with everything, itself included.
  TMatrice correlation(2, 2);
  correlation.Correlation(*Matrix(2, 2, {0, 0, 0, 2}));
  EXPECT_EQ(correlation.GetValue(1, 1), 0);
  EXPECT_EQ(correlation.GetValue(1, 2), 0);
  EXPECT_EQ(correlation.GetValue(2, 2), 1);
  // The result matrix is used again, so the earlier values must be overwritten and not added to.
  // The expected cell is 3 / sqrt(4 x 9) = 0.5.
  correlation.Correlation(*Matrix(2, 2, {4, 3, 3, 9}));
  EXPECT_FLOAT_EQ(correlation.GetValue(1, 2), 0.5f);

  TVecteur v(2);
  v.SetValue(1, 1);
  v.SetValue(2, 2);
  // With v = (1, 2) the form v'Av is 2 x 1 + 2 x (1 x 1 x 2) + 3 x 4 = 18.
  EXPECT_DOUBLE_EQ(Matrix(2, 2, {2, 1, 1, 3})->QuadraticForm(v), 18);
}

// The halves show the rule: 2.5 units of the seventh decimal go down to 2 and 3.5 go up to 4, both
// to the even neighbour. Rounding halves upwards would give 3 for the first. The value 3e9, beyond
// the range of a 32-bit integer, must come back unchanged.
TEST(LDAGroup, ValuesAreRoundedToSevenDecimalsHalvesToEven) {
  EXPECT_DOUBLE_EQ(TRowReader::Round7(1.23456789), 1.2345679);
  EXPECT_DOUBLE_EQ(TRowReader::Round7(-1.23456789), -1.2345679);
  EXPECT_DOUBLE_EQ(TRowReader::Round7(2.5e-7), 2e-7);
  EXPECT_DOUBLE_EQ(TRowReader::Round7(3.5e-7), 4e-7);
  EXPECT_DOUBLE_EQ(TRowReader::Round7(3e9), 3e9);

  // The linear analysis's groups round, the matrix's covariance does not.
  TreeCase c("yy");
  c.Add(Continuous("x", {0.123456789f, 0.0f}));
  TLDAGroup rounded(1, c.Attributes), exact(1, c.Attributes, false);
  for (TLDAGroup* g : {&rounded, &exact}) {
    // Both groups get the same two examples, 0.123456789 and 0, and their means are read after
    // Finalize. The rounded group has taken in 0.1234568, so the two means differ from the eighth
    // decimal on.
    g->AddExample(1);
    g->AddExample(2);
    g->Finalize();
  }
  EXPECT_DOUBLE_EQ(rounded.Means[0], 0.1234568 / 2);
  EXPECT_DOUBLE_EQ(exact.Means[0], double(0.123456789f) / 2);
}

// ---------------------------------------------------------- linear analysis

TEST(LinearDA, OneAttributeTwoClassesWorkedByHand) {
  // The scripted port stands in for the platform while the test runs; what a learner reports can
  // be read from its ReportLines.
  platform::ScopedScriptedPort port;
  auto c = OneAttributeCase();
  auto lda = c->Learner<TLinearDA>();
  lda->Learning(Range(1, 6), nullptr);

  // Coefficients mu_k / 1, constants -mu_k^2 / 2 + ln 1/2.
  ASSERT_EQ(lda->Coefficients->R, 1);
  ASSERT_EQ(lda->Coefficients->C, 2);
  // Coefficients has a row per attribute and a column per class, and its row 0 holds the
  // constants. With the pooled variance 1 the coefficients are the class means 2 and 6, and the
  // constants are -4/2 + ln 0.5 and -36/2 + ln 0.5.
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(1, 1), 2);
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(1, 2), 6);
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(0, 1), float(-2 + std::log(0.5)));
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(0, 2), float(-18 + std::log(0.5)));
  EXPECT_FLOAT_EQ(lda->PooledInverse->GetValue(1, 1), 1);
  EXPECT_FLOAT_EQ(lda->Priors.GetValue(1), 0.5f);
  // Position 0 holds the total of the priors, 0.5 + 0.5.
  EXPECT_EQ(lda->Priors.GetValue(0), 1.0f);

  // x = 4: equal scores, the first class wins; x = 5: 8 against 12.
  Classified tie = Classify(*lda, c->Attributes, 7);
  // Without the common ln 0.5, the scores at x = 4 are 2 x 4 - 2 = 6 and 6 x 4 - 18 = 6.
  EXPECT_EQ(Label(tie), "yes");
  EXPECT_FLOAT_EQ(tie.Distribution.GetValue(1), 0.5f);
  EXPECT_EQ(tie.Confidence, 1.0);
  Classified five = Classify(*lda, c->Attributes, 8);
  EXPECT_EQ(Label(five), "no");
  // The scores 8 and 12 differ by 4, so the posterior of no is 1 / (1 + e^-4), about 0.982.
  EXPECT_FLOAT_EQ(five.Distribution.GetValue(2), float(1 / (1 + std::exp(-4.0))));
  EXPECT_FLOAT_EQ(five.Distribution.GetValue(0), 1);
}

TEST(LinearDA, AMissingValueEntersNoSumAndStandsForTheMean) {
  platform::ScopedScriptedPort port;
  auto c = OneAttributeCase();
  auto lda = c->Learner<TLinearDA>();
  // Example 9 (yes, x missing) is learned too: left out and reported.
  TListeIndividus learning = Range(1, 7);
  // Position 7 of the list now names example 9 instead of example 7. The list holds 1 to 6 and 9,
  // so x = 4 is not learned and the results must equal those of the complete examples alone.
  learning.Put(7, 9);
  lda->Learning(learning, nullptr);
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(1, 1), 2);
  EXPECT_FLOAT_EQ(lda->Priors.GetValue(1), 0.5f);
  ASSERT_FALSE(port.ReportLines.empty());
  // The report ends with the number of examples left out, here one.
  EXPECT_EQ(port.ReportLines.back(), std::string(SMissingLeftOut) + "1");
  // At classification it takes the mean 4 of the learning values: the tie.
  EXPECT_DOUBLE_EQ(lda->MissingStandIn(0), 4);
  Classified missing = Classify(*lda, c->Attributes, 9);
  EXPECT_EQ(Label(missing), "yes");
  EXPECT_FLOAT_EQ(missing.Distribution.GetValue(1), 0.5f);
}

TEST(LinearDA, PriorsFollowTheChosenMode) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyynn");
  c.Add(Continuous("x", {1, 2, 3, 4, 6, 8}));
  // Mode 1 gives equal priors and mode 2 the class shares, 4/6 and 2/6. Mode 7 stands for an
  // unknown setting and gets the same priors as mode 2.
  struct Row {
    const char* Mode;
    float Yes, No;
  } rows[] = {{"1", 0.5f, 0.5f}, {"2", 4.0f / 6, 2.0f / 6}, {"7", 4.0f / 6, 2.0f / 6}};
  for (const Row& r : rows) {
    c.Set("Priors", r.Mode);
    auto lda = c.Learned<TLinearDA>();
    EXPECT_FLOAT_EQ(lda->Priors.GetValue(1), r.Yes) << r.Mode;
    EXPECT_FLOAT_EQ(lda->Priors.GetValue(2), r.No) << r.Mode;
    // The constants differ by the log ratio of the priors beyond the means' terms.
    const double means = -0.5 * (lda->Coefficient(0, 1) * 2.5 - lda->Coefficient(0, 2) * 7);
    // Each constant is -0.5 x coefficient x class mean + ln prior, with the means 2.5 and 7. For
    // mode 2 the last terms differ by ln(4/2), about 0.693. Coefficient counts attributes from 0
    // and classes from 1.
    EXPECT_NEAR(lda->Constant(1) - lda->Constant(2), means + std::log(r.Yes / r.No), 1e-6) << r.Mode;
  }
}

// The user's priors through the analysis object, normalised; a class of
// prior 0 is left out of either model: never predicted, probability 0.
TEST(DiscriminantAnalyses, UserPriorsAreKeptAndAZeroPriorLeavesTheClassOut) {
  platform::ScopedScriptedPort port;
  // The learner is chosen by a class name in the store, so the classes are registered before an
  // analysis object is built.
  RegisterLearningFramework();
  RegisterAllMethods();
  auto c = OneAttributeCase();
  c->Set("Priors", "0");
  TVecteur priors(2);
  TComiteLearningArgs args;
  args.Store = &c->Store;
  // The arguments hold the address of priors, so the values set in the loop reach the analysis
  // objects built after them. The vector must outlive those objects.
  args.Priors = &priors;
  args.Attributes = &c->Attributes;
  args.ClassAttribute = c->Class;
  for (const char* learner : {"TLinearDA", "TQuadraticDA"}) {
    SCOPED_TRACE(learner);
    c->Set(KeyMethodClassName, learner);
    priors.SetValue(0, 100);  // the priors editor's population size
    priors.SetValue(1, 0.2f);
    // The expected priors are 0.2 / 0.8 = 0.25 and 0.6 / 0.8 = 0.75. The divisor is the sum of the
    // class values; the 100 in position 0 must not enter it.
    priors.SetValue(2, 0.6f);
    {
      TSingleLearning analysis(args);
      analysis.Learn(Range(1, 6), nullptr);
      TLearning& member = *analysis.GetMember(0);
      // The two learners have their own Priors fields, hence the casts. A cast to a reference
      // throws if the member is of another class, so this also shows that the name in the store
      // made the right learner.
      const TVecteur& kept = learner == std::string("TLinearDA") ? dynamic_cast<TLinearDA&>(member).Priors
                                                                 : dynamic_cast<TQuadraticDA&>(member).Priors;
      EXPECT_FLOAT_EQ(kept.GetValue(1), 0.25f);
      EXPECT_FLOAT_EQ(kept.GetValue(2), 0.75f);
    }
    priors.SetValue(1, 0);
    priors.SetValue(2, 1);
    TSingleLearning analysis(args);
    analysis.Learn(Range(1, 6), nullptr);
    // Example 1 is a learned yes, 7 is the tie at equal priors and 9 has no x. None of them may
    // bring back the class left out, and the probabilities are exactly 0 and 1.
    for (int32_t e : {1, 7, 9}) {
      const Classified r = Classify(*analysis.GetMember(0), c->Attributes, e);
      EXPECT_EQ(Label(r), "no");
      EXPECT_EQ(r.Distribution.GetValue(1), 0);
      EXPECT_EQ(r.Distribution.GetValue(2), 1);
    }
  }
}

TEST(DiscriminantAnalyses, AClassWithoutExamplesFailsClearlyOrIsLeftOut) {
  platform::ScopedScriptedPort port;
  auto c = OneAttributeCase();
  for (const bool quadratic : {false, true}) {
    SCOPED_TRACE(quadratic ? "quadratic" : "linear");
    // Each call makes a new learner, after the Priors key has been set, so no learning starts from
    // the state of an earlier one.
    auto learner = [&]() -> std::unique_ptr<TLearning> {
      if (quadratic) return c->Learner<TQuadraticDA>();
      return c->Learner<TLinearDA>();
    };
    // Equal priors give "no" a prior but it has no example.
    c->Set("Priors", "1");
    // Examples 1 to 3 are yes only. Under equal priors class no keeps the prior 0.5 but has no
    // mean or covariance, so learning must stop and name the class.
    ExpectError<ELearningError>([&] { learner()->Learning(Range(1, 3), nullptr); },
                                std::string(SClassWithoutExample) + "no" + SClassWithoutExampleEnd);
    // The class distribution gives it none: the model has one class.
    c->Set("Priors", "2");
    auto model = learner();
    model->Learning(Range(1, 3), nullptr);
    // Example 5 has x = 6, a value of class no, and is still given to yes with probability 1,
    // since the model knows no other class. Example 9 shows the same for a missing value.
    for (int32_t e : {5, 9}) {
      const Classified r = Classify(*model, c->Attributes, e);
      EXPECT_EQ(Label(r), "yes");
      EXPECT_EQ(r.Distribution.GetValue(1), 1);
      EXPECT_EQ(r.Distribution.GetValue(2), 0);
    }
    // No complete example at all.
    ExpectError<ELearningError>([&] { learner()->Learning(Range(9, 9), nullptr); }, SNoLearningExample);
  }
}

TEST(DiscriminantAnalyses, ASingularMatrixEndsLearning) {
  platform::ScopedScriptedPort port;
  // The same attribute twice: the pooled matrix and every class matrix are
  // singular.
  TreeCase twice("yyynnn");
  // For two equal columns the variances and the covariance are one number v, and the determinant v
  // x v - v x v is 0. Both analyses need the inverse, so the error of the matrix ends the
  // learning.
  twice.Add(Continuous("x", {1, 2, 4, 5, 6, 9}));
  twice.Add(Continuous("x2", {1, 2, 4, 5, 6, 9}));
  ExpectError<EInvalidOperation>([&] { twice.Learned<TLinearDA>(); }, SSingularMatrix);
  ExpectError<EInvalidOperation>([&] { twice.Learned<TQuadraticDA>(); }, SSingularMatrix);
  // One example of a class: its covariance is 0.
  TreeCase single("yyyn");
  single.Add(Continuous("x", {1, 2, 4, 5}));
  ExpectError<EInvalidOperation>([&] { single.Learned<TQuadraticDA>(); }, SSingularMatrix);
  // One example per class: N - K = 0.
  TreeCase pair("yn");
  pair.Add(Continuous("x", {1, 2}));
  ExpectError<EInvalidOperation>([&] { pair.Learned<TLinearDA>(); }, SSingularMatrix);
}

// The exponential of a double overflows beyond about 709, so the posteriors cannot come from the
// exponentials of the raw scores: e^502001 would be infinite. What counts is the difference of the
// scores. It is so large here that the smaller class gets exactly 0. In the quadratic analysis the
// score of yes lies near -751,500, as 1001 squared is divided by twice the variance 2/3.
TEST(DiscriminantAnalyses, LargeScoresGiveProbabilitiesNotOverflows) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyynnnn");
  c.Add(Continuous("x", {0, 1, 2, 1000, 1001, 1002, 1002}));
  for (const bool quadratic : {false, true}) {
    std::unique_ptr<TLearning> learner;
    if (quadratic)
      learner = c.Learner<TQuadraticDA>();
    else
      learner = c.Learner<TLinearDA>();
    learner->Learning(Range(1, 6), nullptr);
    // The linear scores are about 1001 and 502001.
    const Classified r = Classify(*learner, c.Attributes, 7);
    EXPECT_EQ(Label(r), "no");
    EXPECT_EQ(r.Distribution.GetValue(1), 0);
    EXPECT_EQ(r.Distribution.GetValue(2), 1);
  }
}

TEST(DiscriminantAnalyses, AnExampleWithoutClassIsSkipped) {
  platform::ScopedScriptedPort port;
  auto c = OneAttributeCase();
  c->Class->SetValue(7, M);  // x = 4 would move both means
  auto lda = c->Learner<TLinearDA>();
  // Counted with yes, example 7 would move that mean from 2 to 2.5; counted with no, from 6 to
  // 5.5. Unchanged coefficients show that it entered neither class.
  lda->Learning(Range(1, 7), nullptr);
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(1, 1), 2);
  EXPECT_FLOAT_EQ(lda->Coefficients->GetValue(1, 2), 6);
}

// ------------------------------------------------------- quadratic analysis

TEST(QuadraticDA, ScoresAreGaussianLogDensitiesAndTheDistributionTheirPosteriors) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyynnnyyyn");
  c.Add(Continuous("x", {1, 2, 3, 5, 7, 9, 4, 6, M, 3}));
  c.Set("Priors", "1");
  auto qda = c.Learner<TQuadraticDA>();
  qda->Learning(Range(1, 6), nullptr);
  // Variances 2/3 and 8/3 (divided by n).
  const double mu[2] = {2, 7}, var[2] = {2.0 / 3, 8.0 / 3};
  // Means has a row per attribute and a column per class, both from 1. Inverses is a list and
  // counts classes from 0, so item 1 belongs to no, while Norms counts from 1 and its position 1
  // belongs to yes.
  EXPECT_FLOAT_EQ(qda->Means->GetValue(1, 2), 7);
  EXPECT_FLOAT_EQ(qda->Inverses.GetAs<TMatrice>(1)->GetValue(1, 1), float(1 / var[1]));
  EXPECT_FLOAT_EQ(qda->Norms.GetValue(1), float(1 / std::sqrt(2 * std::numbers::pi * var[0])));
  // At x = 4 the example is nearer to the mean of yes (2 away, against 3) but goes to no, whose
  // variance is four times as large: without the common terms the scores are about -2.80 and
  // -2.18. Example 10, with x = 3, goes to yes although its label is no.
  for (int32_t e : {7, 8, 9, 10}) {
    const double x = e == 9 ? 4.5 : c.Attributes.GetAs<TDataVar>(0)->GetValue(e);  // 9: the mean of 1..9
    double score[2], total = 0;
    for (int k = 0; k < 2; ++k) {
      const double d = x - mu[k];
      score[k] = std::log(0.5) - 0.5 * std::log(2 * std::numbers::pi * var[k]) - 0.5 * d * d / var[k];
      total += std::exp(score[k]);
      // Score takes the class from 1 and a row of values, one per attribute. The missing value of
      // example 9 is already replaced by the mean 27/6 = 4.5 of the learned values.
      EXPECT_NEAR(qda->Score(k + 1, &x), score[k], 1e-12);
    }
    const Classified r = Classify(*qda, c.Attributes, e);
    EXPECT_NEAR(r.Distribution.GetValue(1), std::exp(score[0]) / total, 1e-6) << e;
    EXPECT_NEAR(r.Distribution.GetValue(2), std::exp(score[1]) / total, 1e-6) << e;
    EXPECT_EQ(Label(r), score[0] >= score[1] ? "yes" : "no");
  }
}

// ---------------------------------------------------------------- windows

TEST(DiscriminantWindows, TheLinearWindowShowsTheFunctionsWithConstantsLast) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyynnnn");
  c.Add(Continuous("x", {1, 2, 3, 5, 6, 7, 1}));
  c.Add(Continuous("z", {1, 0, 1, 2, 0, 1, 3}));
  // The argument true asks for the result window, which can be read from ResultForm after
  // Learning.
  auto lda = c.Learner<TLinearDA>(true);
  lda->Learning(c.All(), nullptr);
  auto* window = dynamic_cast<TFrmLinearDA*>(lda->ResultForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), SLinearDACaption);
  const TSaveCopyGrid& table = *window->SvGridScore;
  // The counts leave out the heading row and column: two attributes and the constants make three
  // rows, two classes make two columns. Cells are addressed by column and then row, the reverse of
  // the matrix, so the constant of yes is cell (1, 3) here and (0, 1) in Coefficients.
  ASSERT_EQ(table.Lignes(), 3);
  ASSERT_EQ(table.Colonnes(), 2);
  EXPECT_EQ(table.GetCell(0, 1), "x");
  EXPECT_EQ(table.GetCell(0, 2), "z");
  EXPECT_EQ(table.GetCell(0, 3), SConstantRow);
  EXPECT_EQ(table.GetCell(1, 0), "yes");
  EXPECT_EQ(table.GetCell(2, 0), "no");
  EXPECT_FLOAT_EQ(table.GetCellValue(2, 2), lda->Coefficients->GetValue(2, 2));
  EXPECT_FLOAT_EQ(table.GetCellValue(1, 3), lda->Coefficients->GetValue(0, 1));
}

TEST(DiscriminantWindows, TheQuadraticWindowShowsCorrelationsMeansAndTheChosenClass) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyynnnn");
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 7, 6, 9}));
  c.Add(Continuous("z", {1, 3, 2, 5, 1, 1, 2, 3}));
  auto qda = c.Learner<TQuadraticDA>(true);
  qda->Learning(c.All(), nullptr);
  auto* window = dynamic_cast<TFrmQuadraticDA*>(qda->ResultForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Maximised);
  EXPECT_EQ(window->Tabs, (std::vector<std::string>{"yes", "no"}));
  EXPECT_EQ(window->TabIndex, 0);
  EXPECT_EQ(window->SvGridCorrelation->GetCell(0, 2), "z");
  EXPECT_EQ(window->SvGridCorrelation->GetCell(2, 0), "z");
  EXPECT_EQ(window->SvGridCorrelation->GetCell(1, 1), "1.0000");
  EXPECT_EQ(window->SvGridAverage->GetCell(2, 0), "no");
  // The averages have a column per class: 2.5 is the mean of x in yes, (1 + 2 + 3 + 4) / 4, and
  // 1.75 the mean of z in no, (1 + 1 + 2 + 3) / 4.
  EXPECT_EQ(window->SvGridAverage->GetCell(1, 1), "2.5000");
  EXPECT_EQ(window->SvGridAverage->GetCell(2, 2), "1.7500");
  const auto correlation = [&](int32_t k) { return qda->ClassCorrelations.GetAs<TMatrice>(k)->GetValue(1, 2); };
  EXPECT_FLOAT_EQ(window->SvGridCorrPerClass->GetCellValue(2, 1), correlation(0));
  // The tabs and ClassCorrelations both count classes from 0, so changing to tab 1 must refill the
  // grid with the correlations of no.
  window->TabControlChange(1);
  EXPECT_EQ(window->TabIndex, 1);
  EXPECT_FLOAT_EQ(window->SvGridCorrPerClass->GetCellValue(2, 1), correlation(1));
  // The classes correlate differently, about 0.83 and 0.76, so the check after the tab change
  // would notice a grid that was not refilled.
  EXPECT_NE(correlation(0), correlation(1));
}

// ---------------------------------------------------------------- dialogs

TEST(DiscriminantDialogs, AcceptContinuousAttributesWithPriorsAndTheThreadedOnesFallBackOnPagedColumns) {
  struct Row {
    const char* Dialog;
    const char* Learner;
    const char* PagedLearner;
    const char* Name;
  } rows[] = {{"TFrmDlgLinearDA", "TLinearDA", "TLinearDA", SLinearDAName},
              {"TFrmDlgLinearDAThreads", "TLinearDAThread", "TLinearDA", SLinearDAName},
              {"TFrmDlgLinearDAThreadsBis", "TLinearDAThreadBis", "TLinearDA", SLinearDAName},
              {"TFrmDlgQuadraticDA", "TQuadraticDA", "TQuadraticDA", SQuadraticDAName}};
  RegisterAllMethods();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Dialog);
    for (const bool paged : {false, true}) {
      // The column class is a global setting that Confirm depends on: with paged columns the
      // threaded dialogs store the plain TLinearDA. It is set back after the loop, or later tests
      // would work with paged columns.
      SetColumnClass(paged ? BufferedDataVarClass : DataVarClass);
      TAlgoParameter parameters("test.ini");
      // KindMode and CostsUsable start at values other than the expected 2 and 0, so the checks
      // show that Confirm itself sets them.
      parameters.KindMode = 3;
      parameters.CostsUsable = 1;
      auto dialog = ParameterDialogClasses().Create(r.Dialog, SectionParameters);
      ASSERT_NE(dialog, nullptr);
      dialog->Parameters = &parameters;
      dialog->Confirm();
      EXPECT_EQ(parameters.Store.ReadString(SectionParameters, KeyMethodClassName, ""),
                paged ? r.PagedLearner : r.Learner);
      EXPECT_EQ(parameters.Store.ReadString(SectionParameters, KeyMethodName, ""), r.Name);
      EXPECT_EQ(parameters.KindMode, 2);
      EXPECT_EQ(parameters.PriorsUsable, 1);
      EXPECT_EQ(parameters.CostsUsable, 0);
    }
  }
  SetColumnClass(DataVarClass);
  const int cores = TFrmDlgLinearDAThreadsBis::CoresThreadCount();
  // One processor is left free, within the limits 1 and 16: 8 processors give 7 threads, 1 gives 1
  // and 32 give 16.
  EXPECT_EQ(cores, std::max(1, std::min(16, platform::ProcessorCount() - 1)));
}

TEST(DiscriminantAnalyses, BeforeLearningNothingIsPredicted) {
  auto c = OneAttributeCase();
  for (const bool quadratic : {false, true}) {
    std::unique_ptr<TLearning> learner;
    if (quadratic)
      learner = c->Learner<TQuadraticDA>();
    else
      learner = c->Learner<TLinearDA>();
    // Classify must cope with a learner that has no model yet: it names no class, and the
    // distribution keeps its two classes with probability 0 for each.
    const Classified r = Classify(*learner, c->Attributes, 1);
    EXPECT_EQ(Label(r), "-");
    EXPECT_EQ(r.Distribution.K, 2);
    EXPECT_EQ(r.Distribution.GetValue(1), 0);
    EXPECT_EQ(r.Distribution.GetValue(2), 0);
  }
}
