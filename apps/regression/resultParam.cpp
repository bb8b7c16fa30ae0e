/*
 * Estimates a regression and prepares what the parameter result window shows. EstimateRegression
 * builds the matrices, fits them and attaches the observation labels; the TFrmRsltParam
 * constructor turns that fit into three grids, three summary lines and a text report, which
 * SaveReport writes to a file. Both computing steps open a floating-point fault scope first and
 * test it before handing out results, so a degenerate fit ends in an exception.
 */
#include "apps/regression/resultParam.h"

#include <cmath>
#include <vector>

#include "apps/regression/FPARAM.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xap_u.h"
#include "platform/System.h"

namespace varnel {

namespace {

// The order must match the values stored in TCoefficientRow, since both are addressed by the same
// column number.
const char* const PrmHeaders[] = {"Coefficients", "B.Basse", "B.Haute", "STD", "T de Student", "p-value"};
const char* const AnovaHeaders[] = {"Somme des carrés", "ddl", "Carrés moyens", "F", "p-value"};
const char* const AnovaRows[] = {"Expliqués", "Résiduels", "Total"};
const char* const ConstantLabel = "Constante";

// A table of rows x cols values with its column headers and row labels.
void Shape(TSaveCopyGrid& grid, int rows, int cols, uint8_t precision, const std::vector<std::string>& headers,
           const std::vector<std::string>& labels) {
  grid.Init(rows, cols);
  grid.SetPrecision(precision);
  // Cells are addressed column first. Row 0 and column 0 hold the texts and values start at 1, so
  // the vectors must supply at least cols headers and rows labels.
  for (int c = 1; c <= cols; ++c) grid.PutCell(c, 0, headers[std::size_t(c - 1)]);
  for (int r = 1; r <= rows; ++r) grid.PutCell(0, r, labels[std::size_t(r - 1)]);
}

// One coefficient's row: b, its bounds, its standard error, t and p-value.
struct TCoefficientRow {
  Extended Values[6];
};

}  // namespace

std::unique_ptr<TCurrentRegression> EstimateRegression(const TRegressionDescription& description,
                                                       const TListeVariable& data) {
  // Opened before the matrices are built, so that faults raised there are caught by the check
  // after the fit too.
  TFloatFaultScope faults;
  auto regression = std::make_unique<TCurrentRegression>();
  regression->Data =
      BuildRegressionMatrices(data, description.Endogenous, description.Exogenous, description.HasConstant);
  regression->Fit = EstimateOLS(regression->Data.Y, regression->Data.X);
  faults.Check(regression->Fit.ResidualVariance);
  regression->Labels.reserve(regression->Data.Examples.size());
  // Examples lists the observations used, so the labels follow its order and not that of the full
  // data.
  for (int32_t example : regression->Data.Examples) regression->Labels.push_back(data.GetLabel(example));
  return regression;
}

TFrmRsltParam::TFrmRsltParam(const TRegressionDescription& description, const TCurrentRegression& regression)
    : Anova(std::make_shared<TSaveCopyGrid>()),
      Prm(std::make_shared<TSaveCopyGrid>()),
      ZPZM1(std::make_shared<TSaveCopyGrid>()) {
  // Checked ahead of all computation, because the level is needed for the quantile.
  const std::optional<double> level = ConfidenceLevelValue(description.ConfidenceLevel);
  if (!level) throw EVarnelError(SBadConfidenceLevel);
  TFloatFaultScope faults;
  const TOLSResult& fit = regression.Fit;
  const PManipMatMM& b = fit.Coefficients;
  const PManipMatMM& covariance = fit.CoefficientCovariance;
  const int p = regression.P();
  const Extended df = Extended(fit.ResidualDf);

  // The labels of the coefficients: the exogenous names, then the constant.
  std::vector<std::string> labels;
  // This relies on the constant being the last column of X, after the exogenous variables in their
  // order.
  for (int i = 1; i <= p; ++i)
    labels.push_back(i <= description.ExogenousCount() ? description.Exogenous[std::size_t(i - 1)]
                                                       : ConstantLabel);

  // A level of 95 gives (1 - 0.95) / 2 = 0.025. That quantile lies in the lower tail and is
  // negative, hence the absolute value.
  const Extended q = std::fabs(StudentQuantile((1.0L - Extended(*level) / 100.0L) / 2.0L, df));
  std::vector<TCoefficientRow> rows(static_cast<std::size_t>(p));
  for (int i = 1; i <= p; ++i) {
    const Extended bi = b.Get(i, 1);
    const Extended s = std::sqrt(covariance.Get(i, i));
    // A zero standard error divides by zero here; the flag stays set until the check after the
    // loop.
    const Extended t = bi / s;
    rows[std::size_t(i - 1)] = {{bi, bi - q * s, bi + q * s, s, t,
                                 2.0L * (1.0L - StudentProbability(std::fabs(t), df))}};
  }
  // The estimation refuses a constant Y: R2 is defined here.
  if (!fit.R2Defined) throw EVarnelError(MsgConstantEndogenous);
  // Tested before any grid is filled. Passing q and the rows makes the compiler finish computing
  // them before the flags are read.
  faults.Check(q, rows);

  PnlEndo = " Variable endogène : " + description.Endogenous;
  PnlR2 = " Coefficient de détermination : " + FormatDecimals(0, 6, fit.R2);
  PnlR2C = " Coefficient de détermination corrigé : " + FormatDecimals(0, 6, fit.AdjustedR2);

  Shape(*Prm, p, 6, 4, {std::begin(PrmHeaders), std::end(PrmHeaders)}, labels);
  // The rows are computed in extended precision and narrowed to 32 bits only when stored.
  for (int i = 1; i <= p; ++i)
    for (int c = 1; c <= 6; ++c) Prm->PutValue(c, i, float(rows[std::size_t(i - 1)].Values[c - 1]));

  Shape(*ZPZM1, p, p, 6, labels, labels);
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) ZPZM1->PutValue(j, i, float(fit.InverseXtX.Get(i, j)));

  // The fit's analysis of variance; F is the ratio of the two mean squares as
  // the table holds them (32-bit values), as the window always showed it.
  Shape(*Anova, 3, 5, 4, {std::begin(AnovaHeaders), std::end(AnovaHeaders)},
        {std::begin(AnovaRows), std::end(AnovaRows)});
  const Extended sums[3] = {fit.ExplainedSum, fit.ResidualSum, fit.TotalSum};
  const int dfs[3] = {fit.ExplainedDf, fit.ResidualDf, fit.TotalDf};
  for (int r = 1; r <= 3; ++r) {
    Anova->PutValue(1, r, float(sums[r - 1]));
    Anova->PutValue(2, r, float(dfs[r - 1]));
    // The total row gets no mean square, and a row with zero degrees of freedom leaves the cell
    // unset instead of dividing by zero.
    if (r < 3 && dfs[r - 1] > 0) Anova->PutValue(3, r, float(sums[r - 1] / dfs[r - 1]));
  }
  // Without explained degrees of freedom there is no first mean square, so F and its p-value stay
  // unset.
  if (dfs[0] > 0) {
    // Reads back cells (3, 1) and (3, 2), so the loop above must have filled them first. For
    // stored mean squares of 12 and 3, F is 4.
    const Extended f = Extended(Anova->GetCellValue(3, 1)) / Extended(Anova->GetCellValue(3, 2));
    const Extended pValue =
        1.0L - FisherProbability(f, Anova->GetCellValue(2, 1), Anova->GetCellValue(2, 2));
    // A fault in the ratio or the probability throws before either cell is written.
    faults.Check(f, pValue);
    Anova->PutValue(4, 1, float(f));
    Anova->PutValue(5, 1, float(pValue));
  }

  Report = RegressionReport(description, regression.Data.Y, regression.Data.X, fit, regression.Data.Omitted);
}

bool TFrmRsltParam::SaveReport() const {
  platform::FileRequest request;
  request.Title = SReportSaveTitle;
  request.Filter = SReportFilter;
  request.DefaultExt = "txt";
  const std::optional<std::string> path = platform::Port().SaveFile(request);
  // Cancelling the dialog is not an error: the result is false, as for a failed write, but no
  // message appears.
  if (!path) return false;
  try {
    // A write error is shown to the user here and does not reach the caller, who sees only false.
    platform::WriteFileAtomic(*path, Report);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  return true;
}

}  // namespace varnel
