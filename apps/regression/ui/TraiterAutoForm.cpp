/*
 * Runs a modal dialog that edits a borrowed request and triggers its two computations. The
 * constructor builds everything except the table, which waits for the first Execute because it
 * needs a request's grid. Execute sets Request, shows it, runs the dialog, reads the controls back
 * and clears the pointer. Both computing buttons follow the same path: ReadForm, the request's own
 * click method, then ShowRequest to display what it left.
 */
#include "apps/regression/ui/TraiterAutoForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/data/ui/UFormParts.h"

namespace varnel::regression {

using platform::qt::FromQ;
using platform::qt::ToQ;

TFrmTraiterAutoForm::TFrmTraiterAutoForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmTraiterAuto"));
  setWindowTitle(ToQ(STraiterAutoCaption));

  FRGAuto = new QButtonGroup(this);
  QGroupBox* method = RadioGroup("RGAuto", " Méthode ", {"Cochrane-Orcutt", "Hildreth-Lu", "Durbin"}, FRGAuto, this);

  auto* rho = new QGroupBox(QStringLiteral(" Rhô "), this);
  auto* rhoLayout = new QFormLayout(rho);
  // The name arrives as a run-time pointer, so fromLatin1 is used: QStringLiteral accepts only
  // literals.
  auto edit = [rho](const char* name) {
    auto* e = new QLineEdit(rho);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  FRhoPas = edit("RhoPas");
  FRhoDep = edit("RhoDep");
  FRhoFin = edit("RhoFin");
  rhoLayout->addRow(QStringLiteral("Pas :"), FRhoPas);
  rhoLayout->addRow(QStringLiteral("Début :"), FRhoDep);
  rhoLayout->addRow(QStringLiteral("Fin :"), FRhoFin);

  auto* list = new QGroupBox(QStringLiteral(" Rhô - SCR "), this);
  FListeRho = new QListWidget(list);
  FListeRho->setObjectName(QStringLiteral("ListeRho"));
  (new QVBoxLayout(list))->addWidget(FListeRho);

  FBitBtn3 = new QPushButton(QStringLiteral("Optimise SCR"), this);
  FBitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  FBitBtn2 = new QPushButton(QStringLiteral("Zoo..."), this);
  FBitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  FBitBtn1 = new QPushButton(QStringLiteral("Abandon"), this);
  FBitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  FCheckTObsv = new QCheckBox(QStringLiteral("( T ) Observations"), this);
  FCheckTObsv->setObjectName(QStringLiteral("CheckTObsv"));
  auto* buttons = new QVBoxLayout;
  // The casts give the braced list a single element type, without which the loop's range cannot be
  // deduced.
  for (QWidget* w : {static_cast<QWidget*>(FBitBtn3), static_cast<QWidget*>(FBitBtn2),
                     static_cast<QWidget*>(FBitBtn1), static_cast<QWidget*>(FCheckTObsv)})
    buttons->addWidget(w);
  buttons->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(method);
  top->addWidget(rho);
  top->addWidget(list, 1);
  top->addLayout(buttons);

  FMemoReg = ReportMemo("MemoReg", this);
  // Left empty here. Execute finds this widget by its object name and adds the table to its
  // layout, so both the name and the layout must stay.
  auto* pnlGrid = new QWidget(this);
  pnlGrid->setObjectName(QStringLiteral("PnlGrid"));
  auto* gridLayout = new QVBoxLayout(pnlGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(FMemoReg, 1);
  layout->addWidget(pnlGrid, 1);

  // Reading the form first makes the computation use what is typed now; without it, ShowRequest
  // would also overwrite the user's edits with the old values.
  connect(FBitBtn3, &QPushButton::clicked, this, [this] {
    if (!Request) return;
    ReadForm();
    Request->BitBtn3Click();
    ShowRequest();
  });
  connect(FBitBtn2, &QPushButton::clicked, this, [this] {
    if (!Request) return;
    ReadForm();
    Request->BitBtn2Click();
    ShowRequest();
  });
  // Rejecting only closes the dialog: Execute still reads the form afterwards, so the edits reach
  // the request here too.
  connect(FBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  AddHelpKey(this, TFrmTraiterAuto::HelpContext);
  resize(860, 620);
  Instance() = this;
}

// The QPointer turns null by itself when the form is destroyed, so a caller can test it instead of
// holding a dangling pointer.
QPointer<TFrmTraiterAutoForm>& TFrmTraiterAutoForm::Instance() {
  static QPointer<TFrmTraiterAutoForm> instance;
  return instance;
}

bool TFrmTraiterAutoForm::Execute(TFrmTraiterAuto& request) {
  Request = &request;
  // Done once, and before ShowRequest, which uses FGrid without a null test.
  if (!FGrid) {
    FGrid = ResultTable("stgTransformees", request.Grid, findChild<QWidget*>(QStringLiteral("PnlGrid")));
    findChild<QWidget*>(QStringLiteral("PnlGrid"))->layout()->addWidget(FGrid);
  }
  ShowRequest();
  data::ExecCentred(this, false);
  // Has to run while Request is still set; the pointer is then cleared so that the form keeps no
  // link to an object it does not own.
  ReadForm();
  Request = nullptr;
  return false;
}

void TFrmTraiterAutoForm::ShowRequest() {
  if (QAbstractButton* b = FRGAuto->button(Request->RGAuto)) b->setChecked(true);
  FRhoPas->setText(ToQ(Request->RhoPas));
  FRhoDep->setText(ToQ(Request->RhoDep));
  FRhoFin->setText(ToQ(Request->RhoFin));
  FCheckTObsv->setChecked(Request->CheckTObsv);
  // Emptied first, or each computation would append the whole list again below the old one.
  FListeRho->clear();
  for (const std::string& line : Request->ListeRho) FListeRho->addItem(ToQ(line));
  ShowReport(FMemoReg, Request->MemoReg);
  FGrid->resizeColumnsToContents();
}

// Copies back only what the user can set; the list and the report are output and are not read. The
// three rho fields travel as plain text, so a badly typed number is not caught here.
void TFrmTraiterAutoForm::ReadForm() {
  if (!Request) return;
  // With no button checked, checkedId() is -1 and 0 is stored instead.
  Request->RGAuto = FRGAuto->checkedId() < 0 ? 0 : FRGAuto->checkedId();
  Request->RhoPas = FromQ(FRhoPas->text());
  Request->RhoDep = FromQ(FRhoDep->text());
  Request->RhoFin = FromQ(FRhoFin->text());
  Request->CheckTObsv = FCheckTObsv->isChecked();
}

void RegisterTraiterAutoForm() { RegisterKeptDialog<TFrmTraiterAutoForm, TFrmTraiterAuto>("TFrmTraiterAuto"); }

}  // namespace varnel::regression
