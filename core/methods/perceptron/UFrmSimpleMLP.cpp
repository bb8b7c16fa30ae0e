/*
 * Holds what the training window shows, apart from the widgets. ShowModel resolves the learner's
 * list into pointers, starts the curves and fixes the layout of the network drawing; TimerTimer
 * then copies the current figures through those pointers until the stop flag turns negative. The
 * drawing methods translate between cells and units with the sizes ShowModel stored, and a
 * selected unit's weights are read from the learner at that moment.
 */
#include "core/methods/perceptron/UFrmSimpleMLP.h"

#include <algorithm>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/perceptron/UCalcFastSimpleMLP.h"
#include "platform/UiPort.h"

namespace varnel {

TFrmSimpleMLP::TFrmSimpleMLP()
    : SvGridMC(std::make_shared<TSaveCopyGrid>()), SvGridCoef(std::make_shared<TSaveCopyGrid>()) {
  SvGridCoef->Init(1, 1);
  SvGridCoef->SetPrecision(4);
  SvGridCoef->PutCell(1, 0, SCoefHeader);
}

std::string TFrmSimpleMLP::Caption() const { return SMultilayerPerceptronCaption; }

void TFrmSimpleMLP::ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid,
                              TObjectList* attributes) {
  ClassAttribute = classAttribute;
  Attributes = attributes;
  Grid = grid;
  // Cleared before the list is examined, so a model of another shape leaves no pointer to an
  // earlier learner. The other methods test these pointers for null.
  Confusion = nullptr;
  ErrorRate = StopFlag = nullptr;
  Iterations = TestErrorRate = nullptr;
  Learner = nullptr;
  if (const auto* list = dynamic_cast<const TObjectList*>(model); list && list->Count() >= 5) {
    Confusion = dynamic_cast<const TTableauCroise*>(list->Get(0));
    ErrorRate = dynamic_cast<const TReelError*>(list->Get(1));
    StopFlag = dynamic_cast<TReelError*>(list->Get(2));
    Iterations = dynamic_cast<const TReelError*>(list->Get(3));
    // The learner is the last entry in both layouts. Only a list of six or more has the held-out
    // rate at index 4; with five, that index is the learner itself.
    if (list->Count() >= 6) TestErrorRate = dynamic_cast<const TReelError*>(list->Get(4));
    Learner = dynamic_cast<const TFastSimpleMLP*>(list->Get(list->Count() - 1));
  }

  FillConfusion();
  Series.clear();
  // The curves must exist before AddEpochPoints, which returns at once when there are none.
  for (const TColor color : CurveColors()) Series.push_back({color, {}});
  AddEpochPoints();
  TimerEnabled = true;
  LedOn = true;

  Sizes.clear();
  if (Learner)
    for (int32_t b = 1; b <= Learner->LayerCount(); ++b) Sizes.push_back(Learner->LayerSize(b));
  LargestLayer = Sizes.empty() ? 0 : *std::max_element(Sizes.begin(), Sizes.end());
  // Layers of 4, 3 and 2 units give 12 columns and 8 rows.
  NetworkColCount = 4 * int32_t(Sizes.size());
  NetworkRowCount = 2 * LargestLayer;
  Selected = {};
  CoefVisible = false;
  Changed();
}

std::vector<double> TFrmSimpleMLP::CurveValues(const TEpochErrors& epoch) const { return {epoch.Learning}; }

std::vector<double> TFrmMLP_TERC::CurveValues(const TEpochErrors& epoch) const {
  return {epoch.Learning, epoch.Test};
}

// Without categories the grid is still 1 x 1. Counts are copied only when the table is k x k,
// otherwise just the labels appear. The table is addressed by row then column, the grid by column
// then row.
void TFrmSimpleMLP::FillConfusion() {
  const int32_t k = ClassAttribute ? ClassAttribute->Categories->Count() : 0;
  SvGridMC->Init(std::max(k, 1), std::max(k, 1));
  SvGridMC->SetPrecision(0);
  for (int32_t c = 1; c <= k; ++c) {
    const std::string label = ClassAttribute->Categories->GetModalite(c - 1)->Label;
    SvGridMC->PutCell(0, c, label);
    SvGridMC->PutCell(c, 0, label);
  }
  if (Confusion && Confusion->R == k && Confusion->C == k)
    for (int32_t r = 1; r <= k; ++r)
      for (int32_t c = 1; c <= k; ++c) SvGridMC->PutValue(c, r, Confusion->GetValue(r, c));
}

void TFrmSimpleMLP::TimerTimer() {
  FillConfusion();
  const double rate = ErrorRate ? ErrorRate->Value : 0.0;
  PnlError = SErrorRatePrefix + FormatFloatFixed(rate, 3);
  CounterValue = FormatFloatFixed(Iterations ? Iterations->Value : 0.0, 0);
  AddEpochPoints();
  Changed();
  platform::Port().ProcessMessages();
  // Read after ProcessMessages, so a click on the stop button handled there ends the timer in this
  // same tick.
  if (StopFlag && StopFlag->Value < 0) {
    TimerEnabled = false;
    LedOn = false;
    Changed();
  }
}

void TFrmSimpleMLP::AddEpochPoints() {
  if (!Learner || Series.empty()) return;
  // The first curve's last epoch tells how far the chart has got; the curves grow together, so it
  // holds for the others too. An empty curve gives 0, which lets epoch 1 in.
  const double drawn = Series[0].Points.empty() ? 0.0 : Series[0].Points.back().X;
  for (const TEpochErrors& epoch : Learner->EpochHistory()) {
    if (epoch.Epoch <= drawn) continue;
    // Indexed by curve below, so an override must return at least as many values as CurveColors
    // returns colours.
    const std::vector<double> values = CurveValues(epoch);
    for (size_t s = 0; s < Series.size(); ++s) Series[s].Points.push_back({double(epoch.Epoch), values[s]});
  }
  // With 37 points the 7 oldest go. The newest point survives the cut, so the next call still
  // knows where to resume.
  const int32_t extra = int32_t(Series[0].Points.size()) - ErrorChartPoints;
  if (extra > 0)
    for (TSeries& series : Series) series.Points.erase(series.Points.begin(), series.Points.begin() + extra);
}

void TFrmSimpleMLP::BtnStopClick() {
  if (StopFlag) StopFlag->Value = -1.0;
}

// ---------------------------------------------------------------- drawing

void TFrmSimpleMLP::UnitCell(int32_t layer, int32_t unit, int32_t& col, int32_t& row) const {
  col = 4 * (layer - 1);
  // Centres a smaller layer beside the largest one. With a largest layer of 4, its units take rows
  // 1, 3, 5 and 7, and a layer of 2 takes rows 4 + 2 - 2 - 1 = 3 and 5.
  row = LargestLayer + 2 * unit - Sizes[size_t(layer - 1)] - 1;
}

TFrmSimpleMLP::TUnitRef TFrmSimpleMLP::UnitAt(int32_t col, int32_t row) const {
  // The sign is tested first because -4 % 4 is 0 and would pass as a layer's column.
  if (col < 0 || col % 4 != 0) return {};
  const int32_t layer = col / 4 + 1;
  if (layer > int32_t(Sizes.size())) return {};
  // row = M + 2v - n - 1, so 2v = row - M + n + 1.
  const int32_t twice = row - LargestLayer + Sizes[size_t(layer - 1)] + 1;
  // An odd value is a gap between units. In a layer of 2 beside a largest layer of 4, row 4 gives
  // 3, hence no unit, and row 3 gives 2, hence unit 1. Row 1 gives 0, which the range test below
  // rejects.
  if (twice % 2 != 0) return {};
  const int32_t unit = twice / 2;
  if (unit < 1 || unit > Sizes[size_t(layer - 1)]) return {};
  return {layer, unit};
}

bool TFrmSimpleMLP::DrawGridNNSelectCell(int32_t col, int32_t row) {
  const TUnitRef unit = UnitAt(col, row);
  if (!unit.Valid()) return false;
  Selected = unit;
  // The first layer has no layer before it and so no weights to list; the click still counts as a
  // selection.
  if (unit.Layer == 1 || !Learner) {
    CoefVisible = false;
    Changed();
    return true;
  }
  // Sizes is indexed from 0 and layers from 1, so Layer - 2 is the previous layer.
  const int32_t n = Sizes[size_t(unit.Layer - 2)];
  SvGridCoef->Init(n + 1, 1);
  SvGridCoef->SetPrecision(4);
  SvGridCoef->PutCell(1, 0, SCoefHeader);
  for (int32_t j = 1; j <= n; ++j) {
    SvGridCoef->PutCell(0, j, std::to_string(j));
    SvGridCoef->PutValue(1, j, float(Learner->Weight(unit.Layer, unit.Unit, j)));
  }
  SvGridCoef->PutCell(0, n + 1, "");
  // Index 0 of a unit's weights is the bias, which is why the loop above starts at 1.
  SvGridCoef->PutValue(1, n + 1, float(Learner->Weight(unit.Layer, unit.Unit, 0)));
  CoefVisible = true;
  Changed();
  return true;
}

void TFrmSimpleMLP::SpeedButton1Click() {
  // Multiplying before dividing keeps the integer arithmetic from dropping the factor: 64 becomes
  // 80 and 24 becomes 30.
  DefaultColWidth = DefaultColWidth * 125 / 100;
  DefaultRowHeight = DefaultRowHeight * 125 / 100;
  Changed();
}

// Brings 80 back to 64, but the division rounds down, so a width enlarged from 125 to 156 comes
// back as 124.
void TFrmSimpleMLP::SpeedButton2Click() {
  DefaultColWidth = DefaultColWidth * 100 / 125;
  DefaultRowHeight = DefaultRowHeight * 100 / 125;
  Changed();
}

}  // namespace varnel
