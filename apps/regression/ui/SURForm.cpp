/*
 * Shows one block of a result at a time, with the tab bar choosing which. The selected block is
 * state of the shared result, not of the window: a tab change passes the index to the result, then
 * the panel text and the table are brought up to date from it.
 */
#include "apps/regression/ui/SURForm.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmResultSURForm::TFrmResultSURForm(std::shared_ptr<TFrmResultSUR> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)), FTabSUR(new QTabBar(this)) {
  setObjectName(QStringLiteral("FrmResultSUR"));
  setWindowTitle(ToQ(FResult->Caption()));
  FTabSUR->setObjectName(QStringLiteral("TabSUR"));
  for (const std::string& tab : FResult->Tabs()) FTabSUR->addTab(ToQ(tab));
  FPnlR2 = TextPanel("PnlR2", FResult->R2Text(), this);
  FTable = ResultTable("StgResultSUR", FResult->StgResultSUR, this, {1, 2, 3, 4});
  SetCornerText(FTable, ToQ(FResult->EndogenousText()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FTabSUR);
  layout->addWidget(FPnlR2);
  layout->addWidget(FTable, 1);
  FTabSUR->setCurrentIndex(0);
  // Connected only once the tabs are filled: adding the first tab makes it current and emits
  // currentChanged, when FPnlR2 and FTable are not yet set.
  connect(FTabSUR, &QTabBar::currentChanged, this, &TFrmResultSURForm::TabSURChange);
  AddHelpKey(this, TFrmResultSUR::HelpContext);
  resize(640, 320);
}

void TFrmResultSURForm::TabSURChange(int index) {
  // The result must switch block first, since R2Text() is read from it just after.
  FResult->TabSURChange(index);
  FPnlR2->setText(ToQ(FResult->R2Text()));
  // The cast is unchecked, so it relies on ResultTable giving the view a TSaveCopyGridModel.
  static_cast<data::TSaveCopyGridModel*>(FTable->model())->Refresh();
}

void RegisterResultSURWindow() { RegisterResultForm<TFrmResultSURForm, TFrmResultSUR>("TFrmResultSUR"); }

}  // namespace varnel::regression
