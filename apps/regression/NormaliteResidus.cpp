/*
 * Fills a 5-row table of normality tests from the statistics NormalityTests computes for the
 * current fit. The estimates and standard errors go in first, because the skewness and kurtosis
 * p-values are then read back from those cells.
 */
#include "apps/regression/NormaliteResidus.h"

#include <cmath>

#include "apps/regression/loirep.h"
#include "apps/regression/UCalcDiagnostics.h"
#include "apps/regression/UToolFloatFaults.h"

namespace varnel {

TFrmNormaliteResidus::TFrmNormaliteResidus(const TCurrentRegression& regression)
    : Tests(std::make_shared<TSaveCopyGrid>()) {
  const TNormalityTests t = NormalityTests(regression.Data.Y, regression.Data.X, regression.Fit);
  TFloatFaultScope faults;
  TSaveCopyGrid& g = *Tests;
  g.Init(5, 3);
  g.SetPrecision(4);
  const char* headers[] = {"Valeur", "Std.Err", "p-value"};
  for (int c = 1; c <= 3; ++c) g.PutCell(c, 0, headers[c - 1]);
  const char* rows[] = {"Moyenne", "Sigma^(epsilon)", "Skewness", "Kurtosis", "Lambda de Jarque-Bera"};
  for (int r = 1; r <= 5; ++r) g.PutCell(0, r, rows[r - 1]);
  g.PutValue(1, 1, float(t.Mean));
  g.PutValue(1, 2, float(t.Sigma));
  g.PutValue(1, 3, float(t.Skewness));
  g.PutValue(2, 3, float(t.SkewnessError));
  g.PutValue(1, 4, float(t.Kurtosis));
  g.PutValue(2, 4, float(t.KurtosisError));
  for (int r = 3; r <= 4; ++r) {
    // Two-sided normal p-value: a value of 0.98 with error 0.5 gives z = 1.96 and p of about 0.05;
    // fabs makes -0.98 give the same.
    const Extended z = Extended(g.GetCellValue(1, r)) / Extended(g.GetCellValue(2, r));
    g.PutValue(3, r, float(2.0L * (1.0L - QuickNormalDistribution(std::fabs(z)))));
  }
  g.PutValue(1, 5, float(t.JarqueBera));
  const Extended jb = Chi2UpperProbability(2, t.JarqueBera);
  // A NaN probability is not written, so the statistic stands without a p-value.
  if (!std::isnan(jb)) g.PutValue(3, 5, float(jb));
  faults.Check();
}

}  // namespace varnel
