/*
 * Shows a finished set of tests as a panel above a table, all built in the constructor, with no
 * further update from here; the window shares ownership of the result, so the result lives at
 * least as long as the window.
 */
#include "apps/regression/ui/NormaliteResidusForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

TFrmNormaliteResidusForm::TFrmNormaliteResidusForm(std::shared_ptr<TFrmNormaliteResidus> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)) {
  setObjectName(QStringLiteral("FrmNormaliteResidus"));
  setWindowTitle(platform::qt::ToQ(FResult->Caption()));
  Panel1 = TextPanel("Panel1", "", this);
  FTable = ResultTable("stgTests", FResult->Tests, this, {1, 2, 3});
  FTable->verticalHeader()->setMinimumWidth(150);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);
  // The stretch of 1 gives the table the height gained when the window grows.
  layout->addWidget(FTable, 1);
  AddHelpKey(this, TFrmNormaliteResidus::HelpContext);
  resize(520, 220);
}

void RegisterNormaliteResidusWindow() { RegisterResultForm<TFrmNormaliteResidusForm, TFrmNormaliteResidus>("TFrmNormaliteResidus"); }

}  // namespace varnel::regression
