/*
 * Builds the window that sets a one-row table of cut-offs above the table of measures and frames
 * the cells that the result object marks. The texts, the grid and the framing rule come from that
 * shared object; the form only displays them and passes the save command back to it. The measures
 * table is made before the cut-off columns get their widths, because these are copied from it.
 */
#include "apps/regression/ui/DonneesInfluentesForm.h"

#include <QFrame>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "core/data/ui/U_SaveCopyGridView.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmAberrantsForm::TFrmAberrantsForm(std::shared_ptr<TFrmAberrants> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)) {
  setObjectName(QStringLiteral("FrmAberrants"));
  setWindowTitle(ToQ(FResult->Caption()));

  FStgValCoupure = new QTableWidget(1, 8, this);
  FStgValCoupure->setObjectName(QStringLiteral("StgValCoupure"));
  FStgValCoupure->horizontalHeader()->hide();
  FStgValCoupure->verticalHeader()->hide();
  FStgValCoupure->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FStgValCoupure->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FStgValCoupure->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Bounded by both the eight columns and the texts supplied; with fewer texts the remaining cells
  // stay empty.
  for (int c = 0; c < 8 && std::size_t(c) < FResult->CutoffTexts.size(); ++c)
    FStgValCoupure->setItem(0, c, new QTableWidgetItem(ToQ(FResult->CutoffTexts[std::size_t(c)])));
  // Exactly one row plus the frame above and below, since both scroll bars are off.
  FStgValCoupure->setFixedHeight(FStgValCoupure->rowHeight(0) + 2 * FStgValCoupure->frameWidth());

  PnlLstPoints = new QFrame(this);
  PnlLstPoints->setObjectName(QStringLiteral("PnlLstPoints"));
  FMeasures = ResultTable("stgPoints", FResult->Measures, PnlLstPoints, {1, 2, 3, 4, 5, 6, 7});
  auto* pointsLayout = new QVBoxLayout(PnlLstPoints);
  pointsLayout->setContentsMargins(0, 0, 0, 0);
  pointsLayout->addWidget(FMeasures);
  // The measures' columns line up under their cut-offs.
  FStgValCoupure->setColumnWidth(0, FMeasures->verticalHeader()->width());
  // The columns are shifted by one because column 0 of the cut-offs lies over the measures'
  // vertical header: cut-off column 3 takes the width of measures column 2. The widths are copied
  // once, here.
  for (int c = 1; c < 8; ++c) FStgValCoupure->setColumnWidth(c, FMeasures->columnWidth(c - 1));

  // The drawing callback holds its own share of the result, so it does not depend on the form
  // while the view still paints.
  const std::shared_ptr<TFrmAberrants> owner = FResult;
  FMeasures->SetOnDrawCell([owner](QPainter* painter, int col, int row, const QRect& rect, const QStyleOptionViewItem&) {
    if (!owner->Framed(col, row)) return;
    painter->save();
    painter->setPen(QPen(Qt::red));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past the rectangle's width and height, so without the
    // adjustment the right and bottom edges would fall outside the cell.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
  });
  QMenu* menu = FMeasures->TableMenu();
  // Removes the entries already in the table's menu, leaving just the two added below.
  menu->clear();
  FSauver = menu->addAction(QStringLiteral("&Sauver"));
  FFermer = menu->addAction(QStringLiteral("&Fermer"));
  connect(FSauver, &QAction::triggered, this, [this] { FResult->SaveMeasures(); });
  connect(FFermer, &QAction::triggered, this, [this] {
    // Inside an MDI area the surrounding subwindow is closed, as closing only the form would leave
    // its frame behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FStgValCoupure);
  layout->addWidget(PnlLstPoints, 1);
  AddHelpKey(this, TFrmAberrants::HelpContext);
  resize(900, 460);
}

void RegisterAberrantsWindow() { RegisterResultForm<TFrmAberrantsForm, TFrmAberrants>("TFrmAberrants"); }

}  // namespace varnel::regression
