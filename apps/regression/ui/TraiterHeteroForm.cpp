/*
 * Runs a modal dialog that edits a borrowed request, launches its treatment and shows the report
 * with the transformed data. HeteroDialogTop makes the upper controls, the constructor adds the
 * two result boxes below, and the first Execute fills the data box with a table. During a run,
 * each button click goes through ReadForm, the request and ShowRequest, and a last ReadForm
 * follows the closing of the dialog.
 */
#include "apps/regression/ui/TraiterHeteroForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UFormParts.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmTraiterHeteroForm::TFrmTraiterHeteroForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmTraiterHetero"));
  setWindowTitle(ToQ(STraiterHeteroCaption));
  // Passed to HeteroDialogTop as an output: it must come back set, since the result boxes are
  // added to it below.
  QVBoxLayout* layout = nullptr;
  HeteroDialogTop(this, "RGTraiterHetero",
                  {"Variances constantes dans des sous-groupes", "Ecart-type, fonction linéaire d'exogènes",
                   "Variance, fonction linéaire d'exogènes", "Variance, prop. à une puissance de son espérance",
                   "Log de la variance, fonction linéaire d'exogènes"},
                  FRGTraiterHetero, FLstVar, FBitBtn1, FAbort, layout);
  auto* results = new QGroupBox(QStringLiteral(" Résultats du traitement"), this);
  FMemoReg = ReportMemo("MemoReg", results);
  (new QVBoxLayout(results))->addWidget(FMemoReg);
  auto* data = new QGroupBox(QStringLiteral(" Données transformées"), this);
  data->setObjectName(QStringLiteral("PnlStg"));
  // Kept as a member because the box has no table yet; Execute adds it here later.
  PnlStg = new QVBoxLayout(data);
  layout->addWidget(results, 1);
  layout->addWidget(data, 1);
  // Does nothing outside Execute, when there is no request to work on.
  connect(FBitBtn1, &QPushButton::clicked, this, [this] {
    if (!Request) return;
    ReadForm();
    Request->BitBtn1Click();
    ShowRequest();
  });
  AddHelpKey(this, TFrmTraiterHetero::HelpContext);
  resize(820, 680);
  Instance() = this;
}

QPointer<TFrmTraiterHeteroForm>& TFrmTraiterHeteroForm::Instance() {
  static QPointer<TFrmTraiterHeteroForm> instance;
  return instance;
}

bool TFrmTraiterHeteroForm::Execute(TFrmTraiterHetero& request) {
  Request = &request;
  // The constructor has no grid to build from, so the table is made here, once. ShowRequest
  // resizes its columns and would fail on a null FGrid.
  if (!FGrid) {
    FGrid = ResultTable("stgPonderees", request.Grid, this);
    PnlStg->addWidget(FGrid);
  }
  ShowRequest();
  data::ExecCentred(this, false);
  // Keeps the final method and variables in the request although the function returns false; the
  // order matters, as ReadForm ignores a null Request.
  ReadForm();
  Request = nullptr;
  return false;
}

void TFrmTraiterHeteroForm::ShowRequest() {
  // An id without a button leaves the current choice as it is.
  if (QAbstractButton* b = FRGTraiterHetero->button(Request->RGTraiterHetero)) b->setChecked(true);
  ShowVariables(FLstVar, Request->LstVar);
  ShowReport(FMemoReg, Request->MemoReg);
  FGrid->resizeColumnsToContents();
}

void TFrmTraiterHeteroForm::ReadForm() {
  if (!Request) return;
  // No checked button reads as -1, which is stored as 0.
  Request->RGTraiterHetero = FRGTraiterHetero->checkedId() < 0 ? 0 : FRGTraiterHetero->checkedId();
  ReadVariables(FLstVar, Request->LstVar);
}

void RegisterTraiterHeteroForm() {
  RegisterKeptDialog<TFrmTraiterHeteroForm, TFrmTraiterHetero>("TFrmTraiterHetero");
}

}  // namespace varnel::regression
