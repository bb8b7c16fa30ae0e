/*
 * Builds the window that shows two result tables side by side, each in a sunken panel. The tables
 * display grids that belong to the shared result object, which the window holds for its whole
 * life. The resize handler pins the left panel to half the width and the layout gives the
 * remainder to the right one. The window is created by name through the registration at the end.
 */
#include "apps/regression/ui/DfBetasForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

namespace {

QFrame* LoweredPanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  return panel;
}

data::TSaveCopyGridView* CornerTable(const char* name, std::shared_ptr<TSaveCopyGrid> grid, const char* corner,
                                     QFrame* panel) {
  // The view becomes a child of the panel, and the layout installed here is the one sizeHint later
  // asks for its size.
  data::TSaveCopyGridView* view = ResultTable(name, std::move(grid), panel);
  SetCornerText(view, QString::fromLatin1(corner));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(view);
  return view;
}

}  // namespace

TFrmDfBetasForm::TFrmDfBetasForm(std::shared_ptr<TFrmDfBetas> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)) {
  setObjectName(QStringLiteral("FrmDfBetas"));
  setWindowTitle(platform::qt::ToQ(FResult->Caption()));
  FPnlDfBeta = LoweredPanel("PnlDfBeta", this);
  FPnlDfBetas = LoweredPanel("PnlDfBetas", this);
  FDfBeta = CornerTable("stgDfBeta", FResult->DfBeta, TFrmDfBetas::DfBetaCorner, FPnlDfBeta);
  FDfBetas = CornerTable("stgDfBetas", FResult->DfBetas, TFrmDfBetas::DfBetasCorner, FPnlDfBetas);
  auto* layout = new QHBoxLayout(this);
  // Margins and spacing are zero so that half of the window's width is exactly the boundary
  // between the panels.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPnlDfBeta);
  layout->addWidget(FPnlDfBetas, 1);
  AddHelpKey(this, TFrmDfBetas::HelpContext);
  resize(900, 420);
}

void TFrmDfBetasForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Integer division leaves the odd pixel to the right: a width of 901 gives 450 and 451.
  FPnlDfBeta->setFixedWidth(event->size().width() / 2);
}

QSize TFrmDfBetasForm::sizeHint() const {
  // Asks the layouts inside the panels, so the width last fixed by resizeEvent does not enter the
  // result. Tables needing 300 and 420 give a width of 840.
  const QSize left = FPnlDfBeta->layout()->totalSizeHint(), right = FPnlDfBetas->layout()->totalSizeHint();
  return QSize(2 * std::max(left.width(), right.width()), std::max(left.height(), right.height()));
}

void RegisterDfBetasWindow() { RegisterResultForm<TFrmDfBetasForm, TFrmDfBetas>("TFrmDfBetas"); }

}  // namespace varnel::regression
