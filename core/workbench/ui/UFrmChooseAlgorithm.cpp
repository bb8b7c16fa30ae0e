/*
 * Lists the request's methods and hands the chosen row back in the request. ItemIndex serves both
 * ways: it preselects a row when the dialog is built, and accept stores the current row in it,
 * while a cancelled dialog leaves it unchanged.
 */
#include "core/workbench/ui/UFrmChooseAlgorithm.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/workbench/UCalcParameters.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

TFrmChooseAlgorithmForm::TFrmChooseAlgorithmForm(TFrmChooseAlgorithm& request, QWidget* parent)
    : QDialog(parent), Request(request), List(new QListWidget(this)) {
  setObjectName(QStringLiteral("FrmChooseAlgorithm"));
  setWindowTitle(QStringLiteral("Choose an induction method"));
  List->setObjectName(QStringLiteral("LstBoxMethod"));
  for (const auto& m : Request.Methods) List->addItem(ToQ(m));
  // An index outside the list, such as -1, or 5 with 5 methods, presets no row.
  if (Request.ItemIndex >= 0 && Request.ItemIndex < List->count()) List->setCurrentRow(Request.ItemIndex);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List);
  layout->addWidget(buttons);
}

void TFrmChooseAlgorithmForm::accept() {
  // currentRow is -1 when no row is current, so callers can meet that value even after OK.
  Request.ItemIndex = List->currentRow();
  QDialog::accept();
}

void RegisterChooseAlgorithmForm() {
  platform::qt::RegisterDialog("TFrmChooseAlgorithm", [](QWidget* parent, platform::DialogRequest& r) {
    TFrmChooseAlgorithmForm form(static_cast<TFrmChooseAlgorithm&>(r), parent);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace varnel::workbench
