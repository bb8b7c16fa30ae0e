/*
 * Shows the title and class attribute held in a request object, lets the user edit them, and
 * writes them back when the dialog is accepted. The constructor copies the request into the
 * widgets; accept() copies the widgets back. The request is held by reference, so it must outlive
 * the dialog.
 */
#include "AskExVrnForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "QtPort.h"

namespace varnel::data {

using platform::qt::FromQ;
using platform::qt::ToQ;

TFrmAskExVrnForm::TFrmAskExVrnForm(TFrmAskExVrn& request, QWidget* parent)
    : QDialog(parent), Request(request), FTitle(new QLineEdit(this)), FClass(new QComboBox(this)) {
  setObjectName(QStringLiteral("FrmAskExVrn"));
  setWindowTitle(QStringLiteral("Varnel file format options"));
  FTitle->setObjectName(QStringLiteral("EdTitle"));
  FTitle->setMaxLength(static_cast<int>(TFrmAskExVrn::kMaxChars));
  FTitle->setText(ToQ(request.Title));
  FClass->setObjectName(QStringLiteral("CbClass"));
  FClass->setEditable(false);  // a drop-down list
  for (const auto& name : request.ClassChoices) FClass->addItem(ToQ(name));
  // An index at or past the end of the list becomes -1, which selects nothing: with three choices,
  // 2 selects the last and 3 leaves the box blank.
  FClass->setCurrentIndex(request.ClassIndex < FClass->count() ? request.ClassIndex : -1);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Title"), FTitle);
  form->addRow(QStringLiteral("Select class attribute"), FClass);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// The OK button reaches this override through the virtual QDialog::accept; Cancel goes to reject()
// and leaves the request as it was.
void TFrmAskExVrnForm::accept() {
  Request.Title = FromQ(FTitle->text());
  Request.ClassIndex = FClass->currentIndex();
  QDialog::accept();
}

}  // namespace varnel::data
