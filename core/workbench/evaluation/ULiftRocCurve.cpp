/*
 * Ranks examples by a score column and turns the ranking into lift, ROC and scoring curves plus
 * report lines. LiftRocCommand fills and runs the parameters dialog, then ShowLiftRoc maps the
 * chosen category to its code and calls ComputeLiftRoc for the learning examples and, if there are
 * some, the test examples. The curves are sampled every Step examples, while RocArea works on the
 * full ranking, so the area doesn't depend on the sampling. The result object then answers the
 * window's questions from the stored series alone.
 */
#include "core/workbench/evaluation/ULiftRocCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmMainCommands.h"

namespace varnel {

namespace {

// "%15s" and "%15.2f".
std::string RightAligned(const std::string& text, size_t width = 15) {
  // Text already as wide as the column is returned whole, never cut, so a long value pushes the
  // rest of its line to the right.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string Cell(double value) { return RightAligned(FormatFloatFixed(value, 2)); }

}  // namespace

// Sorts positions rather than scores, so that each score keeps its flag. Scores 3, 2, 2, 1 with
// flags +, +, -, - give three groups: the first adds no pair, the second 1 * (1 + 0.5) = 1.5, the
// third 1 * 2 = 2, so the area is 3.5 / (2 * 2) = 0.875.
double RocArea(const std::vector<double>& scores, const std::vector<bool>& positive) {
  std::vector<size_t> order(scores.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  // Walking down the ranking a group of tied scores at a time: each negative
  // of the group beats none of the positives ranked above it and ties with
  // the group's own positives.
  double positivesAbove = 0, pairs = 0, positives = 0, negatives = 0;
  for (size_t g = 0; g < order.size();) {
    size_t end = g;
    double groupPositives = 0, groupNegatives = 0;
    while (end < order.size() && scores[order[end]] == scores[order[g]]) {
      (positive[order[end]] ? groupPositives : groupNegatives) += 1;
      ++end;
    }
    // Must come before positivesAbove grows: the group's own positives count one half here, and
    // adding them first would count them as ranked above.
    pairs += groupNegatives * (positivesAbove + groupPositives / 2);
    positivesAbove += groupPositives;
    positives += groupPositives;
    negatives += groupNegatives;
    g = end;
  }
  // Also catches empty input, and keeps the division below from having a zero divisor.
  if (positives == 0 || negatives == 0) return std::numeric_limits<double>::quiet_NaN();
  return pairs / (positives * negatives);
}

TLiftRocList ComputeLiftRoc(const TDataVar& score, const TDataVar& classAttribute, const TListeIndividus& examples,
                            float positiveCode, bool drawPerfect) {
  TLiftRocList list;
  TListeIndividus ranked;
  // The sort reorders its list, so it works on a copy and the caller's examples keep their order.
  ranked.CopyFrom(examples);
  ranked.SortOnPair(score, nullptr, false);
  // Read after the sort, because examples without a score have no rank and n may be smaller than
  // the input's size.
  const int32_t n = ranked.Size();
  list.Count = n;
  // Indexed from 0 by rank, whereas the ranked list counts from 1, hence the l - 1 throughout.
  std::vector<uint8_t> isPositive(static_cast<size_t>(n));
  for (int32_t l = 1; l <= n; ++l)
    if (classAttribute.GetValue(ranked.Get(l)) == positiveCode) {
      isPositive[size_t(l - 1)] = 1;
      ++list.Positives;
    }
  list.Negatives = n - list.Positives;
  // Never 0, which the modulo in the loop below needs. For n = 105 the step is 5 and gives 21
  // sampled points; for n = 39 it is 1 and each example gets a point.
  list.Step = n > 20 ? n / 20 : 1;

  auto& report = list.ReportLines;
  report.push_back(SLiftRocBegin);
  report.push_back("Ciblage sur " + std::to_string(n) + " individus, infos tous les " + std::to_string(list.Step) +
                   " individus");
  // Without positives TP/P, without negatives FP/N, has no value: such a
  // list gets no curve.
  if (list.Positives == 0 || list.Negatives == 0) {
    // An empty list has neither kind of example and is reported as lacking positives, since that
    // test comes first.
    report.push_back(list.Positives == 0 ? SNoPositiveExample : SNoNegativeExample);
    report.push_back(SLiftRocEnd);
    return list;
  }
  list.Drawn = true;
  report.push_back(RightAligned("Target size") + RightAligned("Positive size") + RightAligned("Negative size"));

  // Held as doubles so that the shares below are not integer divisions.
  const double P = list.Positives, N = list.Negatives, total = n;
  if (drawPerfect) {
    list.Perfect.Add(0, 0);
    // A perfect ranking puts the positives first: with P = 20 and n = 100 the curve reaches 1 at x
    // = 0.2 and then stays flat.
    list.Perfect.Add(P / total, 1);
    list.Perfect.Add(1, 1);
  }
  for (TChartSeries* s : {&list.Lift, &list.Roc, &list.Positive, &list.Negative}) {
    s->Add(0, 0);
    s->PenWidth = 2;
  }
  double tp = 0, fp = 0;
  std::vector<double> scores(static_cast<size_t>(n));
  std::vector<bool> positive(static_cast<size_t>(n));
  for (int32_t l = 1; l <= n; ++l) {
    const int32_t example = ranked.Get(l);
    const double value = score.GetValue(example);
    // Score and flag are stored for each example before the sampling test skips any, because the
    // area needs the whole ranking.
    scores[size_t(l - 1)] = value;
    positive[size_t(l - 1)] = isPositive[size_t(l - 1)] != 0;
    (isPositive[size_t(l - 1)] ? tp : fp) += 1;
    if (l % list.Step != 0) continue;
    // With n = 100, P = 20 and N = 80, having 15 positives among the first 25 examples gives share
    // 0.25, tpr 0.75 and fpr 10 / 80 = 0.125.
    const double share = l / total, tpr = tp / P, fpr = fp / N;
    list.Lift.Add(share, tpr);
    list.Roc.Add(fpr, tpr,
                 FormatFloatFixed(value, 3) + " (" + FormatFloatFixed(fpr, 2) + "," + FormatFloatFixed(tpr, 2) + ")");
    list.Positive.Add(share, tpr);
    list.Negative.Add(share, fpr);
    report.push_back(Cell(share) + Cell(tpr) + Cell(fpr));
  }
  list.RocArea = RocArea(scores, positive);
  report.push_back(SRocAreaPrefix + FormatFloatFixed(list.RocArea, 4));
  report.push_back(SLiftRocEnd);
  // Closes curves whose last sample falls short of the end: n = 47 has step 2 and its last sample
  // at 46. This point goes to the chart only, not to the report.
  for (TChartSeries* s : {&list.Lift, &list.Roc, &list.Positive, &list.Negative}) s->Add(1, 1);
  return list;
}

// ---- the window's contents -------------------------------------------------------------------------

const std::vector<std::string>& TLiftRocCurveResult::ScoringSeriesNames() {
  static const std::vector<std::string> names = {"Positive training", "Positive test", "Negative training",
                                                 "Negative test"};
  return names;
}

// The series numbers follow the order of ScoringSeriesNames. Without a test list the two test
// series stay null, and a click on them gives no caption.
std::optional<std::string> TLiftRocCurveResult::ScoringClickCaption(int series, int i) const {
  const TChartSeries* clicked = nullptr;
  switch (series) {
    case 0: clicked = &Training.Positive; break;
    case 1: clicked = Test ? &Test->Positive : nullptr; break;
    case 2: clicked = &Training.Negative; break;
    case 3: clicked = Test ? &Test->Negative : nullptr; break;
    default: break;
  }
  // The sign of i is tested before the cast, which would turn a negative index into a huge one.
  const auto has = [i](const TChartSeries* s) { return s && i >= 0 && size_t(i) < s->Points.size(); };
  // The gap is always read on the training series, which a test series may outnumber.
  if (!has(clicked) || !has(&Training.Positive) || !has(&Training.Negative)) return std::nullopt;
  const double gap = Training.Positive.Points[size_t(i)].Y - Training.Negative.Points[size_t(i)].Y;
  return "(" + FormatFloatFixed(clicked->Points[size_t(i)].X, 4) + "," + FormatFloatFixed(gap, 4) + ")";
}

// A list without a curve shows which kind of example it lacks, so its RocArea of 0 is never
// printed as a real area.
std::string TLiftRocCurveResult::AreaText() const {
  auto text = [](const char* name, const TLiftRocList& list) {
    return std::string(name) + (list.Drawn ? FormatFloatFixed(list.RocArea, 4)
                                           : std::string(list.Positives == 0 ? SNoPositiveExample : SNoNegativeExample));
  };
  std::string s = text("AUC training : ", Training);
  if (Test) s += "    " + text("AUC test : ", *Test);
  return s;
}

// ---- the dialog --------------------------------------------------------------------------------------

void TFrmPrmLiftRocCurve::FormShow(const TDataVar* classAttribute, const TListeVariable& dataset) {
  LstValuesClass.clear();
  ClassValue = -1;
  if (classAttribute)
    for (int32_t c = 0; c < classAttribute->Categories->Count(); ++c)
      LstValuesClass.push_back(classAttribute->Categories->GetModalite(c)->Label);
  // The two lists are filled in step: the column at a position belongs to the name at that
  // position, and the command relies on this to turn the selection into a column.
  CmbRankingAtt.clear();
  RankingColumns.clear();
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (dataset.GetVariable(j)->IsContinuous()) {
      CmbRankingAtt.push_back(dataset.GetVariable(j)->Name);
      RankingColumns.push_back(dataset.GetVariable(j));
    }
  // Becomes -1 when the dataset has no continuous attribute, which keeps OK disabled whatever
  // class is chosen.
  RankingAttribute = static_cast<int32_t>(CmbRankingAtt.size()) - 1;
  BtnOkEnabled = false;
}

// Only ever switches OK on; FormShow is what switches it off again.
void TFrmPrmLiftRocCurve::LstValuesClassClick() {
  if (ClassValue >= 0 && ClassValue < static_cast<int32_t>(LstValuesClass.size()) && RankingAttribute >= 0 &&
      RankingAttribute < static_cast<int32_t>(CmbRankingAtt.size()))
    BtnOkEnabled = true;
}

// ---- the command ---------------------------------------------------------------------------------------

std::shared_ptr<TLiftRocCurveResult> ShowLiftRoc(TAnalysisGrid& grid, const TListeIndividus& learning,
                                                 const TListeIndividus& test, int32_t classValueIndex,
                                                 const TDataVar& scoreColumn) {
  const TDataVar* classAttribute = grid.GetClassAttribute();
  // Tested before anything is computed or reported, so a null result means that neither the report
  // nor the window has changed.
  if (!classAttribute || classValueIndex < 0 || classValueIndex >= classAttribute->Categories->Count())
    return nullptr;
  // The dialog gives a position in the category list, but examples hold category codes as floats.
  // The cast makes the exact comparison in ComputeLiftRoc one between equal types.
  const float code = static_cast<float>(classAttribute->Categories->GetModalite(classValueIndex)->Code);
  auto result = std::make_shared<TLiftRocCurveResult>();
  platform::UiPort& port = platform::Port();
  result->Training = ComputeLiftRoc(scoreColumn, *classAttribute, learning, code, true);
  for (const auto& line : result->Training.ReportLines) port.AppendReport(line);
  if (test.Size() > 0) {
    result->Test = ComputeLiftRoc(scoreColumn, *classAttribute, test, code, true);
    for (const auto& line : result->Test->ReportLines) port.AppendReport(line);
  }
  port.ShowResult(result);
  return result;
}

void LiftRocCommand(TLearningSetAccess& access) {
  TFrmPrmLiftRocCurve dialog;
  TAnalysisGrid& grid = access.AnalysisGrid();
  dialog.FormShow(access.ClassAttribute(), grid.GetDataset());
  if (!platform::Port().RunDialog(dialog)) return;
  // Applies the selection rule to what the dialog returned, since the fields may have been filled
  // without a click. OK left disabled ends the command before the column lookup below.
  dialog.LstValuesClassClick();
  if (!dialog.BtnOkEnabled) return;
  ShowLiftRoc(grid, access.LearningExamples(), access.IdleExamples(), dialog.ClassValue,
              *dialog.RankingColumns[size_t(dialog.RankingAttribute)]);
}

}  // namespace varnel
