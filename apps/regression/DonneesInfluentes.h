// "Données Influentes et Points Aberrants": six influence measures of every
// observation of the current regression (h, |DFFITS|, RSTUDENT, |COVRATIO|,
// Wilks, Mahalanobis, Cook), their cut-offs, and which cells pass them (the
// window frames those in red). "&Sauver" writes the measures table as text.
// The number of parameters P of the cut-offs is the number of coefficients:
// k + 1 with a constant, k without (a model without constant has k
// parameters, and every measure is computed with them). The Qt window is
// ui/DonneesInfluentesForm.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/regression/resultParam.h"
#include "apps/regression/UCalcDiagnostics.h"

namespace varnel {

inline constexpr const char* SAberrantsCaption = "Données Influentes et Points Aberrants";
inline constexpr const char* SMeasuresSaveTitle = "Enregistrer les mesures d'influence";

class TFrmAberrants : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 121;

  // Refuses n <= P + 1, zero residuals and an observation of leverage 1.
  explicit TFrmAberrants(const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmAberrants"; }
  std::string Caption() const override { return SAberrantsCaption; }

  // StgValCoupure: "Coupure", then the seven cut-offs as shown (">0.0444",
  // "<>[0.90,1.10]", "<0.9617", ...; "non défini" for Mahalanobis's when
  // n <= 2P).
  std::vector<std::string> CutoffTexts;
  TInfluenceCutoffs Cutoffs;
  // n rows labelled with the examples' labels; columns " Hi", " |DFFITS|",
  // " RSTUDENT", " |COVRATIO|", " Wilks", " Mahalanobis", " Cook".
  std::shared_ptr<TSaveCopyGrid> Measures;

  // Whether the cell (column 1 to 7, row from 1) passes its cut-off, as the
  // table holds its value.
  bool Framed(int column, int row) const;
  // "&Sauver": asks for a text file and writes the measures table there (tab
  // separated, CR LF lines); an error is shown. True when a file was written.
  bool SaveMeasures() const;
};

}  // namespace varnel
