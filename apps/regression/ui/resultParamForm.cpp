/*
 * Builds the tabbed window over an already computed regression result and registers the factory
 * that opens it. The constructor fills three pages from the shared result, and the save button
 * calls back into that same object. The window holds a share of the result, so the data live at
 * least as long as the window does.
 */
#include "apps/regression/ui/resultParamForm.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

using platform::qt::ToQ;

namespace {

// A table no taller than its rows.
void FitHeight(QTableView& view) {
  // Adds the header, all the rows, both frame edges and room for a horizontal scroll bar. The
  // height is fixed from the rows present at the call, so the view must already have its model.
  view.setFixedHeight(view.horizontalHeader()->sizeHint().height() + view.verticalHeader()->length() +
                      2 * view.frameWidth() + view.horizontalScrollBar()->sizeHint().height());
}

}  // namespace

TFrmRsltParamForm::TFrmRsltParamForm(std::shared_ptr<TFrmRsltParam> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)), Pages(new QTabWidget(this)) {
  setObjectName(QStringLiteral("FrmRsltParam"));
  // Reads FResult, because the constructor's parameter has been moved from and is empty by now.
  setWindowTitle(ToQ(FResult->Caption()));
  Pages->setObjectName(QStringLiteral("pgResults"));

  auto* results = new QWidget(Pages);
  FPnlEndo = TextPanel("PnlEndo", FResult->PnlEndo, results);
  FStgAnova = ResultTable("stgAnova", FResult->Anova, results, {1, 3, 4, 5});
  FitHeight(*FStgAnova);
  FPnlR2 = TextPanel("PnlR2", FResult->PnlR2, results);
  FPnlR2C = TextPanel("PnlR2C", FResult->PnlR2C, results);
  FStgPrm = ResultTable("stgPrm", FResult->Prm, results, {1, 2, 3, 4, 5, 6});
  auto* resultsLayout = new QVBoxLayout(results);
  resultsLayout->addWidget(FPnlEndo);
  resultsLayout->addWidget(FStgAnova);
  resultsLayout->addWidget(FPnlR2);
  resultsLayout->addWidget(FPnlR2C);
  // The stretch factor gives the coefficients' table all the spare height, while the variance
  // table above keeps its fixed one.
  resultsLayout->addWidget(FStgPrm, 1);
  Pages->addTab(results, QStringLiteral("Resultats"));

  FStgZPZM1 = ResultTable("stgZPZM1", FResult->ZPZM1, Pages);
  Pages->addTab(FStgZPZM1, QStringLiteral("(X'X)^(-1)"));

  auto* report = new QWidget(Pages);
  FReport = ReportMemo("MemoReport", report);
  FReport->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ShowReport(FReport, FResult->Report);
  FSaveReport = new QPushButton(QStringLiteral("Enregistrer le rapport..."), report);
  FSaveReport->setObjectName(QStringLiteral("BtnSaveReport"));
  // Capturing this is sound because the window is also the connection's context: the connection
  // goes when the window does.
  connect(FSaveReport, &QPushButton::clicked, this, [this] { FResult->SaveReport(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FSaveReport);
  auto* reportLayout = new QVBoxLayout(report);
  reportLayout->addWidget(FReport, 1);
  reportLayout->addLayout(buttons);
  Pages->addTab(report, QStringLiteral("Rapport"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Pages);
  // The help context comes from the result class, so the window and its data share one help page.
  AddHelpKey(this, TFrmRsltParam::HelpContext);
  resize(760, 460);
}

void RegisterRsltParamWindow() {
  platform::qt::RegisterResultWindow(
      "TFrmRsltParam", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another type makes the cast null, and the factory then returns no window
        // instead of one without data.
        auto window = std::dynamic_pointer_cast<TFrmRsltParam>(result);
        return window ? new TFrmRsltParamForm(std::move(window), parent) : nullptr;
      });
}

}  // namespace varnel::regression
