// The current regression, which the main window holds from an estimation
// until "R&éinitialiser" and every result window reads, and the result window
// "Résultats de la régression" computed from it: the analysis of variance,
// the coefficients with their bounds at the chosen confidence level, tests
// and p-values, (X'X)^-1, and the regression's text report. The Qt window
// (ui/resultParamForm) shows this object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "core/data/grid/U_SaveCopyGrid.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SRsltParamCaption = "Résultats de la régression";
inline constexpr const char* SReportSaveTitle = "Enregistrer le rapport";
inline constexpr const char* SReportFilter = "Fichier texte (*.txt)|*.txt";

// Y, X, the examples of their rows, how many were left out, and the fit.
struct TCurrentRegression {
  TRegressionData Data;
  TOLSResult Fit;
  // The data grid's label of each row's example (the diagnostics' row labels).
  std::vector<std::string> Labels;
  int N() const { return Data.Y.Rows(); }
  int P() const { return Data.X.Cols(); }
};

// The fit of the description's variables over the dataset's examples that
// have no missing value in them. The exception flags are cleared first and
// tested after the fit: a singular X'X, a floating-point fault or a name that
// no column bears raises its error and nothing is returned.
std::unique_ptr<TCurrentRegression> EstimateRegression(const TRegressionDescription& description,
                                                       const TListeVariable& data);

class TFrmRsltParam : public platform::ResultObject {
 public:
  static constexpr int32_t HelpContext = 108;

  // Fills the tables and the report; a floating-point fault or a confidence
  // level that is not a number raises its error before anything is kept.
  TFrmRsltParam(const TRegressionDescription& description, const TCurrentRegression& regression);

  std::string WindowClass() const override { return "TFrmRsltParam"; }
  std::string Caption() const override { return SRsltParamCaption; }

  // " Variable endogène : " and the name.
  std::string PnlEndo;
  // " Coefficient de détermination : " and R2, " Coefficient de
  // détermination corrigé : " and the adjusted R2, six decimals each.
  std::string PnlR2;
  std::string PnlR2C;
  // Rows "Expliqués", "Résiduels", "Total"; columns "Somme des carrés",
  // "ddl", "Carrés moyens", "F", "p-value". A mean square whose degrees of
  // freedom are 0 stays empty, and so do F and its p-value then.
  std::shared_ptr<TSaveCopyGrid> Anova;
  // One row per coefficient (the exogenous names, then "Constante"); columns
  // "Coefficients", "B.Basse", "B.Haute", "STD", "T de Student", "p-value".
  std::shared_ptr<TSaveCopyGrid> Prm;
  // (X'X)^-1, rows and columns labelled as the coefficients.
  std::shared_ptr<TSaveCopyGrid> ZPZM1;
  // The five sections of the regression report.
  std::string Report;

  // Asks for a text file and writes the report there (CR LF lines, UTF-8);
  // an error is shown. True when a file was written.
  bool SaveReport() const;
};

}  // namespace varnel
