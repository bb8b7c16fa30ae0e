/*
 * Turns the influence measures of the current regression into a grid, with the cut-offs and their
 * texts, all in the constructor. Framed later tests a cell of that grid against the kept cut-offs,
 * and SaveMeasures writes the grid to a file chosen through the port. Headers, cut-off texts and
 * values share one column order, so a change to one must be made in all.
 */
#include "apps/regression/DonneesInfluentes.h"

#include <cmath>

namespace varnel {

namespace {

const char* const MeasureHeaders[] = {" Hi", " |DFFITS|", " RSTUDENT", " |COVRATIO|", " Wilks", " Mahalanobis", " Cook"};

std::string Above(Extended v) { return ">" + FormatDecimals(0, 4, v); }

}  // namespace

TFrmAberrants::TFrmAberrants(const TCurrentRegression& regression) : Measures(std::make_shared<TSaveCopyGrid>()) {
  platform::BusyCursor busy;
  const TInfluenceMeasures m = InfluenceMeasures(regression.Data.Y, regression.Data.X, regression.Fit);
  Cutoffs = InfluenceCutoffs(m.N, m.P);
  const TInfluenceCutoffs& c = Cutoffs;
  // Entry 0 is the row's label, so entry i belongs to grid column i: entry 4 is the COVRATIO
  // interval.
  CutoffTexts = {"Coupure",
                 Above(c.Hat),
                 Above(c.Dffits),
                 Above(c.RStudent),
                 "<>[" + FormatDecimals(0, 2, c.CovRatioLow) + "," + FormatDecimals(0, 2, c.CovRatioHigh) + "]",
                 "<" + FormatDecimals(0, 4, c.Wilks),
                 c.MahalanobisDefined ? Above(c.Mahalanobis) : std::string("non défini"),
                 Above(c.Cook)};
  TSaveCopyGrid& g = *Measures;
  g.Init(m.N, 7);
  g.SetPrecision(4);
  for (int col = 1; col <= 7; ++col) g.PutCell(col, 0, MeasureHeaders[col - 1]);
  for (int i = 1; i <= m.N; ++i) {
    const std::size_t k = std::size_t(i - 1);
    g.PutCell(0, i, regression.Labels[k]);
    const Extended values[7] = {m.Hat[k],  std::fabs(m.Dffits[k]), m.RStudent[k], std::fabs(m.CovRatio[k]),
                                m.Wilks[k], m.Mahalanobis[k],      m.Cook[k]};
    for (int col = 1; col <= 7; ++col) g.PutValue(col, i, float(values[col - 1]));
  }
}

bool TFrmAberrants::Framed(int column, int row) const {
  // The header row and the label column, both numbered 0, answer false here before the grid is
  // read.
  if (column < 1 || column > 7 || row < 1 || row > Measures->Lignes()) return false;
  return PassesCutoff(Cutoffs, column, Measures->GetCellValue(column, row));
}

bool TFrmAberrants::SaveMeasures() const {
  platform::FileRequest request;
  request.Title = SMeasuresSaveTitle;
  request.Filter = SReportFilter;
  request.DefaultExt = "txt";
  const std::optional<std::string> path = platform::Port().SaveFile(request);
  // A cancelled dialog returns false silently, unlike a failed write, which shows its error first.
  if (!path) return false;
  try {
    Measures->SaveAsText(*path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  return true;
}

}  // namespace varnel
