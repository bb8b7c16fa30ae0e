/*
 * Stacks two titled tables from one finished result in a single column. Everything is built in the
 * constructor and there is no update path; the window holds a share of the result for as long as
 * it exists.
 */
#include "apps/regression/ui/TstAutoForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

TFrmTstAutoForm::TFrmTstAutoForm(std::shared_ptr<TFrmTstAuto> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)) {
  setObjectName(QStringLiteral("FrmTstAuto"));
  setWindowTitle(platform::qt::ToQ(FResult->Caption()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TextPanel("PnlTstAuto", STstAutoPanel, this, false));
  FStgTstAuto = ResultTable("stgTstAuto", FResult->StgTstAuto, this, {1, 2});
  // Both tables have a stretch of 1 and the panels none, so extra height is split between the
  // tables.
  layout->addWidget(FStgTstAuto, 1);
  layout->addWidget(TextPanel("PnlRhoAuto", SRhoAutoPanel, this, false));
  FStgRhoAuto = ResultTable("StgRhoAuto", FResult->StgRhoAuto, this, {1});
  layout->addWidget(FStgRhoAuto, 1);
  // The same minimum for both row headers; a wider one can still put the two tables' columns out
  // of line.
  for (auto* view : {FStgTstAuto, FStgRhoAuto}) view->verticalHeader()->setMinimumWidth(120);
  AddHelpKey(this, TFrmTstAuto::HelpContext);
  resize(420, 320);
}

void RegisterTstAutoWindow() { RegisterResultForm<TFrmTstAutoForm, TFrmTstAuto>("TFrmTstAuto"); }

}  // namespace varnel::regression
