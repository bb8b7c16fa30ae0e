/*
 * Draws two charts in one window by refilling a single chart control rather than keeping one per
 * tab. The constructor builds the tab bar and the chart and fixes the X range, which both tabs
 * share. Each tab change then runs TabCtrlChange, which swaps the Y title, the Y range and the
 * contents of the two series. The numbers are read from the shared result and are not changed
 * here.
 */
#include "apps/regression/ui/GraphiquesForm.h"

#include <QFrame>
#include <QTabBar>
#include <QVBoxLayout>

#include "apps/regression/ui/UFrmDrovaskParts.h"
#include "apps/regression/ui/UxyGraph.h"

namespace varnel::regression {

using platform::qt::ToQ;

TFrmGraphiquesForm::TFrmGraphiquesForm(std::shared_ptr<TFrmGraphiques> result, QWidget* parent)
    : QWidget(parent), FResult(std::move(result)), FTabCtrl(new QTabBar(this)), FPnlGr(new QFrame(this)) {
  setObjectName(QStringLiteral("FrmGraphiques"));
  // The initialiser list has moved result into FResult, so the body must read the member: the
  // parameter is already empty.
  setWindowTitle(ToQ(FResult->Caption()));
  FTabCtrl->setObjectName(QStringLiteral("TabCtrl"));
  FTabCtrl->addTab(ToQ(STabResidus));
  FTabCtrl->addTab(ToQ(STabPrevision));
  FPnlGr->setObjectName(QStringLiteral("PnlGr"));
  FPnlGr->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FTabCtrl);
  layout->addWidget(FPnlGr, 1);

  FGraph = new TxyGraph(FPnlGr);
  FGraph->SetGraphTitle(QString());
  FGraph->SetPointsAndReferenceLine();
  FGraph->XAxis().SetMin(FResult->Common.Min);
  FGraph->XAxis().SetMax(FResult->Common.Max);

  FPopupMenu = FGraph->PictureMenu();
  connect(FTabCtrl, &QTabBar::currentChanged, this, &TFrmGraphiquesForm::TabCtrlChange);
  FTabCtrl->setCurrentIndex(0);
  // Tab 0 became current when it was added, before the connection, so setCurrentIndex(0) emits no
  // signal; this direct call draws the first chart.
  TabCtrlChange(0);
  AddHelpKey(this, TFrmGraphiques::HelpContext);
  resize(560, 480);
}

void TFrmGraphiquesForm::TabCtrlChange(int index) {
  const TFrmGraphiques& r = *FResult;
  const bool residuals = index == 0;
  FGraph->PlottingOff();
  FGraph->XAxis().SetTitle(ToQ(SChartsXTitle));
  FGraph->YAxis().SetTitle(ToQ(residuals ? SChartsResidusTitle : SChartsPrevisionTitle));
  const TChartRange& range = residuals ? r.Residuals : r.Common;
  FGraph->YAxis().SetMin(range.Min);
  FGraph->YAxis().SetMax(range.Max);
  TxyGraphSeries& points = FGraph->Series(1);
  points.Clear();
  const std::vector<double>& ys = residuals ? r.E : r.YHat;
  // The loop is bounded by Y alone, so E and YHat must each hold at least as many values as Y.
  for (std::size_t i = 0; i < r.Y.size(); ++i) points.AddPoint(r.Y[i], ys[i]);
  // The zero line, or the diagonal, across the X axis.
  const double lo = FGraph->XAxis().Min();
  const double hi = FGraph->XAxis().Max();
  TxyGraphSeries& line = FGraph->Series(2);
  line.Clear();
  // With an X range of 2 to 10, tab 0 gets (2, 0) to (10, 0) and tab 1 gets (2, 2) to (10, 10).
  line.AddPoint(lo, residuals ? 0.0 : lo);
  line.AddPoint(hi, residuals ? 0.0 : hi);
  FGraph->PlottingOn();
}

void TFrmGraphiquesForm::Copier1Click() { FGraph->CopyToClipboard(); }

bool TFrmGraphiquesForm::Sauver1Click() { return FGraph->SavePictureAs(); }

void RegisterGraphiquesWindow() { RegisterResultForm<TFrmGraphiquesForm, TFrmGraphiques>("TFrmGraphiques"); }

}  // namespace varnel::regression
