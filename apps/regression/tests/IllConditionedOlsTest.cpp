// Degenerate and ill-conditioned least squares against R's lm
// (testdata/regression/illconditioned: make_illconditioned.R wrote the data,
// models.csv and reference.csv): exact and near dependencies on the constant
// and on other columns, near dependencies on both sides of lm's 1e-7 ratio,
// columns scaled from 1e8 to 1e-35, Longley's data and powers of x up to x^6.
// A model whose QR drops a column is refused as singular; every other model
// is fitted with R's coefficients, sigma2 and R2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "core/data/testing/DataFiles.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

const std::string Dir = std::string(VARNEL_TEST_DATA) + "/regression/illconditioned/";

using test_support::SplitAt;

struct Expected {
  double Value, Se;
};

double Relative(double got, double want, double scale) { return std::fabs(got - want) / scale; }

TEST(IllConditionedOlsTest, RefusedWhereRDropsAColumnAndFittedAsRElsewhere) {
  InitDataModule();
  platform::ScopedScriptedPort port;
  std::map<std::string, std::map<std::string, Expected>> reference;
  {
    std::ifstream in(Dir + "reference.csv");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    while (std::getline(in, line)) {
      const auto f = SplitAt(line, ',');
      reference[f[0]][f[1]] = {std::stod(f[2]), std::stod(f[3])};
    }
  }
  std::ifstream models(Dir + "models.csv");
  std::string line;
  ASSERT_TRUE(std::getline(models, line));
  int refused = 0, fitted = 0;
  double worstCoefficient = 0, worstSigma2 = 0, worstR2 = 0;
  while (std::getline(models, line)) {
    const auto f = SplitAt(line, ',');
    const std::string id = f[0];
    SCOPED_TRACE(id);
    const auto dataset = test_support::ReadArffFile(Dir + f[1]);
    TRegressionDescription desc;
    desc.Endogenous = f[2];
    desc.Exogenous = SplitAt(f[3], ';');
    desc.HasConstant = f[4] == "1";
    const TRegressionData data =
        BuildRegressionMatrices(*dataset, desc.Endogenous, desc.Exogenous, desc.HasConstant);
    const auto& ref = reference.at(id);
    if (ref.count("dropped")) {
      ++refused;
      try {
        EstimateOLS(data.Y, data.X);
        ADD_FAILURE() << "fitted where R drops a column";
      } catch (const EVarnelError& e) {
        EXPECT_STREQ(e.what(), "Matrice singulière");
      }
      continue;
    }
    ++fitted;
    TOLSResult r;
    try {
      r = EstimateOLS(data.Y, data.X);
    } catch (const EVarnelError& e) {
      ADD_FAILURE() << "refused where R fits: " << e.what();
      continue;
    }
    // The coefficients to 1e-4 of their size (of their standard error when
    // they are smaller than it), sigma2 and R2 to 1e-6.
    for (int i = 1; i <= data.X.Cols(); ++i) {
      const std::string term = i <= desc.ExogenousCount() ? desc.Exogenous[std::size_t(i - 1)]
                                                          : ReportConstantLabel;
      const Expected e = ref.at(term);
      const double b = double(r.Coefficients.Get(i, 1));
      const double deviation = Relative(b, e.Value, std::max(std::fabs(e.Value), e.Se));
      EXPECT_LE(deviation, 1e-4) << term << " " << b << " against " << e.Value;
      worstCoefficient = std::max(worstCoefficient, deviation);
    }
    const double sigma2 = ref.at("sigma2").Value, r2 = ref.at("r2").Value;
    const double dSigma2 = Relative(double(r.ResidualVariance), sigma2, sigma2);
    const double dR2 = Relative(double(r.R2), r2, std::fabs(r2));
    EXPECT_LE(dSigma2, 1e-6) << double(r.ResidualVariance) << " against " << sigma2;
    EXPECT_LE(dR2, 1e-6) << double(r.R2) << " against " << r2;
    worstSigma2 = std::max(worstSigma2, dSigma2);
    worstR2 = std::max(worstR2, dR2);
  }
  EXPECT_EQ(refused + fitted, int(reference.size()));
  std::printf("%d refused, %d fitted; largest relative deviation from R: coefficients %.3g, "
              "sigma2 %.3g, R2 %.3g\n",
              refused, fitted, worstCoefficient, worstSigma2, worstR2);
}

}  // namespace
}  // namespace varnel
