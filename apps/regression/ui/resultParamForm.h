// The result window "Résultats de la régression": a page control with the
// page "Resultats" (the endogenous variable, the analysis of variance, the two
// coefficients of determination and the coefficients' table), the page
// "(X'X)^(-1)", and the page "Rapport" holding the regression's text report,
// which "Enregistrer le rapport..." saves as a text file. The window shows a
// TFrmRsltParam (resultParam.h) computed by the estimation; closing it only
// minimises it, and "R&éinitialiser" releases it.
#pragma once

#include <QWidget>
#include <memory>

#include "resultParam.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace varnel::data {
class TSaveCopyGridView;
}

namespace varnel::regression {

class TFrmRsltParamForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmRsltParamForm(std::shared_ptr<TFrmRsltParam> result, QWidget* parent = nullptr);

  const TFrmRsltParam& Result() const { return *FResult; }
  QTabWidget* PgResults() const { return Pages; }
  QLabel* PnlEndo() const { return FPnlEndo; }
  QLabel* PnlR2() const { return FPnlR2; }
  QLabel* PnlR2C() const { return FPnlR2C; }
  data::TSaveCopyGridView* StgAnova() const { return FStgAnova; }
  data::TSaveCopyGridView* StgPrm() const { return FStgPrm; }
  data::TSaveCopyGridView* StgZPZM1() const { return FStgZPZM1; }
  QPlainTextEdit* ReportText() const { return FReport; }
  QPushButton* SaveReportButton() const { return FSaveReport; }

 private:
  std::shared_ptr<TFrmRsltParam> FResult;
  QTabWidget* Pages;
  QLabel* FPnlEndo;
  QLabel* FPnlR2;
  QLabel* FPnlR2C;
  data::TSaveCopyGridView* FStgAnova;
  data::TSaveCopyGridView* FStgPrm;
  data::TSaveCopyGridView* FStgZPZM1;
  QPlainTextEdit* FReport;
  QPushButton* FSaveReport;
};

// Registers the window with the Qt port under "TFrmRsltParam".
void RegisterRsltParamWindow();

}  // namespace varnel::regression
