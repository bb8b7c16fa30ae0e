/*
 * Asks for the two counts of a bias-variance decomposition and shows the table of its result. The
 * dialog starts from the request's values and writes them back when it is accepted, so cancelling
 * leaves the request as it was. Registration ties both windows to class names: the dialog to its
 * request type, the result window to a factory that checks the result's type first.
 */
#include "core/workbench/ui/UFrmBVDecomposition.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/data/ui/U_SaveCopyGridView.h"
#include "core/workbench/evaluation/UCalcBVDecomposition.h"
#include "platform/qt/QtPort.h"

namespace varnel::workbench {

using platform::qt::ToQ;

TfrmDlgBVDecompositionForm::TfrmDlgBVDecompositionForm(TfrmDlgBVDecomposition& request, QWidget* parent)
    : QDialog(parent), Request(request) {
  setWindowTitle(QString::fromUtf8(TfrmDlgBVDecomposition::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto spin = [&](const char* name, int low, int value) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromUtf8(name));
    // The range goes before the value, since a QSpinBox clamps what it is given and starts with 0
    // to 99: a value of 200 set first would be cut to 99.
    box->setRange(low, TfrmDlgBVDecomposition::MaxCount);
    box->setValue(value);
    return box;
  };
  spinTPoolSize = spin("spinTPoolSize", TfrmDlgBVDecomposition::MinPoolSize, Request.spinTPoolSize);
  spinIterations = spin("spinIterations", TfrmDlgBVDecomposition::MinIterations, Request.spinIterations);
  form->addRow(QStringLiteral("Instances of training pool :"), spinTPoolSize);
  form->addRow(QStringLiteral("Numbuer of train iterations :"), spinIterations);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Copies the counts into the request before the dialog closes, so they are in place when the modal
// run returns.
void TfrmDlgBVDecompositionForm::accept() {
  Request.spinTPoolSize = spinTPoolSize->value();
  Request.spinIterations = spinIterations->value();
  QDialog::accept();
}

TfrmBVDecomposeResult::TfrmBVDecomposeResult(std::shared_ptr<TBVDecomposeResult> result, QWidget* parent)
    : QWidget(parent), Result(std::move(result)) {
  setObjectName(QStringLiteral("frmBVDecomposeResult"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQ(Result->Caption()));
  resize(320, 240);
  auto* layout = new QVBoxLayout(this);
  Table = new data::TSaveCopyGridView(this, std::shared_ptr<TSaveCopyGrid>(Result->Table()));
  layout->addWidget(Table);
}

void RegisterBVDecompositionWindows() {
  platform::qt::RegisterForm<TfrmDlgBVDecompositionForm, TfrmDlgBVDecomposition>("TfrmDlgBVDecomposition");
  platform::qt::RegisterResultWindow(
      "TfrmBVDecomposeResult", [](QWidget* parent, std::shared_ptr<platform::ResultObject> result) -> QWidget* {
        // A result of another type makes the cast null, and the factory then returns no window.
        auto bv = std::dynamic_pointer_cast<TBVDecomposeResult>(result);
        return bv ? new TfrmBVDecomposeResult(std::move(bv), parent) : nullptr;
      });
}

}  // namespace varnel::workbench
