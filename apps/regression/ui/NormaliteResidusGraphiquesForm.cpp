/*
 * Plots one fixed chart of observed against theoretical values, with a reference line, inside a
 * tab page. All the work is done in the constructor: it nests the page, frame and chart, then
 * fills the points, sets the axes and draws the line from the axis bounds. Nothing is redrawn from
 * here later, so a change to the result would not show.
 */
#include "apps/regression/ui/NormaliteResidusGraphiquesForm.h"

#include <QFrame>
#include <QTabWidget>
#include <QVBoxLayout>

#include "apps/regression/ui/UxyGraph.h"
#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmGrNormaliteForm::TFrmGrNormaliteForm(std::shared_ptr<TFrmGrNormalite> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)), FPgCntrl(new QTabWidget(this)) {
  setObjectName(QStringLiteral("FrmGrNormalite"));
  setWindowTitle(ToQ(FResult->Caption()));
  FPgCntrl->setObjectName(QStringLiteral("PgCntrl"));
  auto* tabHenry = new QWidget(FPgCntrl);
  tabHenry->setObjectName(QStringLiteral("TabHenry"));
  auto* pnlGr = new QFrame(tabHenry);
  pnlGr->setObjectName(QStringLiteral("pnlGr"));
  auto* tabLayout = new QVBoxLayout(tabHenry);
  tabLayout->addWidget(pnlGr);
  FPgCntrl->addTab(tabHenry, ToQ(SHenryTitle));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPgCntrl);

  FGraph = new TxyGraph(pnlGr);
  FGraph->SetGraphTitle(ToQ(SHenryTitle));
  FGraph->XAxis().SetTitle(ToQ(SHenryXTitle));
  FGraph->YAxis().SetTitle(ToQ(SHenryYTitle));
  FGraph->SetPointsAndReferenceLine(Qt::blue);
  TxyGraphSeries& points = FGraph->Series(1);
  TxyGraphSeries& line = FGraph->Series(2);

  FGraph->PlottingOff();
  points.Clear();
  const THenryPoints& h = FResult->Points;
  // Observed values go on X and theoretical ones on Y. The count comes from Observed, so
  // Theoretical must be at least as long.
  for (std::size_t i = 0; i < h.Observed.size(); ++i) points.AddPoint(double(h.Observed[i]), double(h.Theoretical[i]));
  // Both axes take the same bounds, so the line from corner to corner is y = x: bounds of -3 and 3
  // give (-3, -3) to (3, 3). They must be set before the line reads them back.
  for (TxyGraphAxis* axis : {&FGraph->XAxis(), &FGraph->YAxis()}) {
    axis->SetMin(FResult->AxisMin);
    axis->SetMax(FResult->AxisMax);
  }
  line.Clear();
  line.AddPoint(FGraph->XAxis().Min(), FGraph->YAxis().Min());
  line.AddPoint(FGraph->XAxis().Max(), FGraph->YAxis().Max());
  FGraph->PlottingOn();
  FGraph->PictureMenu();
  resize(560, 480);
}

void RegisterGrNormaliteWindow() { RegisterResultForm<TFrmGrNormaliteForm, TFrmGrNormalite>("TFrmGrNormalite"); }

}  // namespace varnel::regression
