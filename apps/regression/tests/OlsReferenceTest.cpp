// Least-squares fits of public datasets against R's lm (testdata/regression:
// ols_models.csv lists the models, make_ols.R wrote ols_reference.csv).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "core/data/testing/DataFiles.h"

namespace varnel {
namespace {

const std::string Dir = std::string(VARNEL_TEST_DATA) + "/regression/";

using test_support::SplitAt;

struct Expected {
  double Value, Se;
};

TEST(OlsReferenceTest, CoefficientsAndErrorsAgreeWithR) {
  InitDataModule();
  std::map<std::string, std::map<std::string, Expected>> reference;
  {
    std::ifstream in(Dir + "ols_reference.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto f = SplitAt(line, ',');
      reference[f[0]][f[1]] = {std::stod(f[2]), std::stod(f[3])};
    }
  }
  std::ifstream models(Dir + "ols_models.csv");
  std::string line;
  std::getline(models, line);
  int checked = 0;
  while (std::getline(models, line)) {
    const auto f = SplitAt(line, ',');
    const std::string id = f[0];
    SCOPED_TRACE(id);
    const auto dataset = test_support::ReadArffFile(Dir + f[1]);
    ASSERT_GT(dataset->ExampleCount, 100);
    TRegressionDescription desc;
    desc.Endogenous = f[2];
    desc.Exogenous = SplitAt(f[3], ';');
    desc.HasConstant = f[4] == "1";
    const TRegressionData data =
        BuildRegressionMatrices(*dataset, desc.Endogenous, desc.Exogenous, desc.HasConstant);
    EXPECT_EQ(data.Omitted, 0);
    const auto& ref = reference.at(id);
    ASSERT_EQ(data.Y.Rows(), int(ref.at("n").Value));
    const TOLSResult r = ComputeOLS(data.Y, data.X);
    // The coefficients to 1e-9 of their size (or of their standard error when
    // they are smaller than it), the standard errors and sigma2 to 1e-9.
    for (int i = 1; i <= data.X.Cols(); ++i) {
      const std::string term = i <= desc.ExogenousCount() ? desc.Exogenous[std::size_t(i - 1)]
                                                          : ReportConstantLabel;
      const Expected e = ref.at(term);
      const double b = double(r.Coefficients.Get(i, 1));
      const double se = std::sqrt(double(r.CoefficientCovariance.Get(i, i)));
      EXPECT_NEAR(b, e.Value, 1e-9 * std::max(std::fabs(e.Value), e.Se)) << term;
      EXPECT_NEAR(se, e.Se, 1e-9 * e.Se) << term;
      ++checked;
    }
    const double sigma2 = ref.at("sigma2").Value;
    EXPECT_NEAR(double(r.ResidualVariance), sigma2, 1e-9 * sigma2);
    // R2 as section 2 of the report computes it, on the centred total.
    const Extended sct = SumOfSquares(data.Y, 1);
    const Extended n = data.Y.Rows(), p = data.X.Cols();
    const double r2 = double((sct - (n - p) * r.ResidualVariance) / sct);
    EXPECT_NEAR(r2, ref.at("r2").Value, 1e-9 * std::max(1.0, std::fabs(ref.at("r2").Value)));
  }
  EXPECT_EQ(checked, 7 + 8 + 9 + 4);
}

}  // namespace
}  // namespace varnel
