/*
 * Gives the parameter dialogs their common modal frame, named after the request's class.
 */
#include "core/workbench/ui/UFicheParametreBaseForm.h"

#include <QLayout>

namespace varnel::workbench {

TFormParametersForm::TFormParametersForm(TFormParameters& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Parameters(request) {
  setObjectName(QString::fromStdString(request.ClassName()));
  setModal(true);
  setSizeGripEnabled(false);
}

void TFormParametersForm::showEvent(QShowEvent* event) {
  // A derived form creates its layout after the base constructor has returned, so the size is
  // fixed here instead.
  if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
  QDialog::showEvent(event);
}

}  // namespace varnel::workbench
