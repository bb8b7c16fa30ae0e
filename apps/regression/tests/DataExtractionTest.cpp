#include <gtest/gtest.h>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "core/data/model/UMissingValue.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

// Columns y, a, b, c over 6 examples; example 2 misses a, example 5 misses y.
std::unique_ptr<TListeVariable> Sample() {
  InitDataModule();
  auto d = std::make_unique<TListeVariable>();
  d->Init(6, 4);
  const char* names[] = {"y", "a", "b", "c"};
  const float values[4][6] = {{1, 2, 3, 4, MissingValue, 6},
                              {10, MissingValue, 30, 40, 50, 60},
                              {0.5f, 1, 1.5f, 2, 2.5f, 3.25f},
                              {7, 7, 7, MissingValue, 7, 7}};
  for (int j = 0; j < 4; ++j) {
    TDataVar* v = d->GetVariable(j);
    v->Name = names[j];
    for (int i = 1; i <= 6; ++i) v->SetValue(i, values[j][i - 1]);
  }
  return d;
}

TEST(DataExtractionTest, ColumnByName) {
  const auto d = Sample();
  EXPECT_EQ(ColumnByName(*d, "y"), 1);
  EXPECT_EQ(ColumnByName(*d, "c"), 4);
  EXPECT_EQ(ColumnByName(*d, "C"), 5);   // case-sensitive: none, one past the last
  EXPECT_EQ(ColumnByName(*d, "yy"), 5);
  d->GetVariable(3)->Name = "a";        // a second "a": the first one wins
  EXPECT_EQ(ColumnByName(*d, "a"), 2);
}

TEST(DataExtractionTest, ExamplesWithAMissingValueAreLeftOut) {
  const auto d = Sample();
  const TRegressionData r = BuildRegressionMatrices(*d, "y", {"b", "a"}, true);
  EXPECT_EQ(r.Examples, (std::vector<int32_t>{1, 3, 4, 6}));
  EXPECT_EQ(r.Omitted, 2);
  ASSERT_EQ(r.Y.Rows(), 4);
  ASSERT_EQ(r.X.Cols(), 3);
  const Extended expectedX[4][3] = {{0.5L, 10, 1}, {1.5L, 30, 1}, {2, 40, 1}, {3.25L, 60, 1}};
  const Extended expectedY[4] = {1, 3, 4, 6};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(r.Y.Get(i, 1), expectedY[i - 1]);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.X.Get(i, j), expectedX[i - 1][j - 1]) << i << j;
  }
  // Without the constant X has k columns; a column the model does not use
  // leaves no example out.
  const TRegressionData noConst = BuildRegressionMatrices(*d, "b", {"y"}, false);
  EXPECT_EQ(noConst.X.Cols(), 1);
  EXPECT_EQ(noConst.Omitted, 1);
  EXPECT_EQ(noConst.Examples, (std::vector<int32_t>{1, 2, 3, 4, 6}));
}

TEST(DataExtractionTest, LeftOutExamplesDoNotEnterTheEstimate) {
  platform::ScopedScriptedPort port;
  const auto d = Sample();
  // With the missing examples dropped the fit is exact: y = b * 2 on 1, 3, 4.
  d->GetVariable(0)->SetValue(6, 6.5f);
  const TRegressionData r = BuildRegressionMatrices(*d, "y", {"b"}, false);
  const TOLSResult ols = ComputeOLS(r.Y, r.X);
  EXPECT_NEAR(double(ols.Coefficients.Get(1, 1)), 2.0, 1e-15);
  TTextBuffer buffer;
  TRegressionDescription desc;
  desc.Endogenous = "y";
  desc.Exogenous = {"b"};
  desc.HasConstant = false;
  WriteRegressionReport(2, desc, r.Y, r.X, ols, ols.CoefficientCovariance, buffer, r.Omitted);
  EXPECT_NE(buffer.find("Exemples écartés (valeur manquante) ::: 1 "), std::string::npos) << buffer;
}

TEST(DataExtractionTest, UnknownNamesRaise) {
  const auto d = Sample();
  try {
    BuildRegressionMatrices(*d, "y", {"a", "zz"}, true);
    ADD_FAILURE();
  } catch (const EUnknownVariable& e) {
    EXPECT_STREQ(e.what(), "Variable introuvable : zz");
  }
  EXPECT_THROW(BuildRegressionMatrices(*d, "Y", {"a"}, true), EUnknownVariable);
}

TEST(DataExtractionTest, ExogenousMatrixOverGivenExamples) {
  const auto d = Sample();
  TRegressionDescription desc;
  desc.Exogenous = {"c", "b"};
  desc.HasConstant = false;  // the column of ones comes all the same
  const TRegressionData r = BuildExogenousMatrix(desc, *d, {1, 3, 4, 6});
  EXPECT_EQ(r.Y.Rows(), 0);
  EXPECT_EQ(r.Examples, (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(r.Omitted, 1);
  ASSERT_EQ(r.X.Cols(), 3);
  EXPECT_EQ(r.X.Get(3, 1), 7.0L);
  EXPECT_EQ(r.X.Get(3, 2), 3.25L);
  EXPECT_EQ(r.X.Get(3, 3), 1.0L);
  EXPECT_THROW(BuildExogenousMatrix(desc, *d, {0}), EInvalidOperation);
  EXPECT_THROW(BuildExogenousMatrix(desc, *d, {7}), EInvalidOperation);
}

}  // namespace
}  // namespace varnel
