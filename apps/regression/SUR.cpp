/*
 * Lays the results of a regression system out as a table of Q rows by four columns. The
 * constructor writes the headings and row names once, names one tab per block and selects the
 * first; a later tab change rewrites only the values. The index stored by that change also picks
 * the R2 that is formatted.
 */
#include "apps/regression/SUR.h"

#include <cstdio>

namespace varnel {

namespace {
const char* const Headers[] = {"Coefficients", "STD", "T de Student", "R. Critique"};
}

TFrmResultSUR::TFrmResultSUR(const TRegressionDescription& description, TResultCalculSURList results)
    : StgResultSUR(std::make_shared<TSaveCopyGrid>()),
      FResults(std::move(results)),
      FEndogenous(" Variable endogène : " + description.Endogenous) {
  const int q = FResults.Q;
  StgResultSUR->Init(q, 4);
  StgResultSUR->SetPrecision(4);
  for (int c = 1; c <= 4; ++c) StgResultSUR->PutCell(c, 0, Headers[c - 1]);
  // Rows past the exogenous names belong to the constant: with 2 names and Q = 3, row 3 reads
  // "Constante".
  for (int i = 1; i <= q; ++i)
    StgResultSUR->PutCell(0, i, i <= description.ExogenousCount() ? description.Exogenous[std::size_t(i - 1)]
                                                                  : "Constante");
  for (std::size_t j = 1; j <= FResults.Blocks.size(); ++j) FTabs.push_back("Bloc " + std::to_string(j));
  TabSURChange(0);
}

void TFrmResultSUR::TabSURChange(int index) {
  // Without blocks even index 0 stops here, so the table keeps no values and FSelected stays 0.
  if (index < 0 || index >= int(FResults.Blocks.size())) return;
  FSelected = index;
  const PManipMatMM& r = FResults.Blocks[std::size_t(index)].Results;
  for (int i = 1; i <= r.Rows(); ++i)
    for (int a = 1; a <= 4; ++a) StgResultSUR->PutValue(a, i, float(r.Get(i, a)));
}

std::string TFrmResultSUR::R2Text() const {
  if (FResults.Blocks.empty()) return {};
  char text[64];
  std::snprintf(text, sizeof text, "R2 = %.4f", double(FResults.Blocks[std::size_t(FSelected)].RSquared));
  return text;
}

}  // namespace varnel
