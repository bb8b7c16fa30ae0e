// "LIFT -- ROC curve...": the LIFT curve, the ROC curve with the area under
// it and the scoring plot of the examples ranked by a continuous attribute
// (a score column), for one category of the class attribute taken as the
// positive class. No model is needed: the examples are ranked by the column.
//
// The learning examples are drawn with the training series and, when there
// are test examples, the test examples with the test series; the points go
// to the analysis report as well. The window (ui/UFrmLiftAndRocCurve) shows
// the result object; one window serves every run of the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TLearningSetAccess;
class TListeIndividus;
class TListeVariable;

// Report lines and messages of the command.
inline constexpr const char* SLiftRocBegin = "begin >>> ******** LIFT and ROC Curve ********";
inline constexpr const char* SLiftRocEnd = "end <<< LIFT and ROC Curve";
inline constexpr const char* SNoPositiveExample = "No positive example";
inline constexpr const char* SNoNegativeExample = "No negative example";
inline constexpr const char* SRocAreaPrefix = "Area under the ROC curve : ";

struct TChartPoint {
  double X = 0, Y = 0;
  std::string Label;  // shown beside the point when not empty
};

// One line series of a chart, its points in insertion order.
struct TChartSeries {
  std::vector<TChartPoint> Points;
  int PenWidth = 1;
  void Add(double x, double y, std::string label = std::string()) { Points.push_back({x, y, std::move(label)}); }
};

// The curves of one ranked list of examples.
struct TLiftRocList {
  int32_t Count = 0;      // n: the examples ranked (a missing score has no rank)
  int32_t Positives = 0;  // P
  int32_t Negatives = 0;  // N = n - P
  int32_t Step = 1;       // a point every Step examples
  // False when the list has no positive or no negative example: no curve,
  // no area, and the report says which is missing.
  bool Drawn = false;
  // The area under the ROC curve of every example (tied scores count one
  // half, as the curve's diagonal segment over a tie does).
  double RocArea = 0;
  TChartSeries Perfect, Lift, Roc, Positive, Negative;
  std::vector<std::string> ReportLines;
};

// The curves of the examples ranked by decreasing score: the example is
// positive when its class value is positiveCode exactly (a missing class
// counts as negative). With drawPerfect the perfect series gets (0, 0),
// (P/n, 1), (1, 1).
TLiftRocList ComputeLiftRoc(const TDataVar& score, const TDataVar& classAttribute, const TListeIndividus& examples,
                            float positiveCode, bool drawPerfect);

// The area under the ROC curve of scores against positive flags: the share of
// (positive, negative) pairs in which the positive scores higher, a tie
// counting one half. NaN without positives or without negatives.
double RocArea(const std::vector<double>& scores, const std::vector<bool>& positive);

// What the curve window "LIFT and ROC Curve" shows.
struct TLiftRocCurveResult : platform::ResultObject {
  static constexpr const char* WindowCaption = "LIFT and ROC Curve";
  std::string WindowClass() const override { return "TFrmLiftRocCurve"; }
  std::string Caption() const override { return WindowCaption; }

  TLiftRocList Training;
  std::optional<TLiftRocList> Test;  // none without test examples

  // The scoring chart's series in the window's order: "Positive training",
  // "Positive test", "Negative training", "Negative test".
  static const std::vector<std::string>& ScoringSeriesNames();
  // Clicking point i of scoring series s: "(%.4f,%.4f)" with that series' x
  // at i and the gap between "Positive training" and "Negative training" at
  // i; nothing when a series lacks point i.
  std::optional<std::string> ScoringClickCaption(int series, int i) const;
  // The ROC tab's text: the area of each list drawn.
  std::string AreaText() const;
};

// "LIFT and ROC parameters".
struct TFrmPrmLiftRocCurve : platform::DialogRequest {
  static constexpr const char* Caption = "LIFT and ROC parameters";
  std::string ClassName() const override { return "TFrmPrmLiftRocCurve"; }

  // FormShow: the class attribute's category labels, in order (none without
  // a class attribute), and the dataset's continuous attributes, the last
  // one selected.
  void FormShow(const TDataVar* classAttribute, const TListeVariable& dataset);
  // A click in the class list or a change of the combo: OK is enabled once
  // both have a selection, and stays enabled.
  void LstValuesClassClick();

  std::vector<std::string> LstValuesClass;
  int32_t ClassValue = -1;  // selected 0-based position, -1 none
  std::vector<std::string> CmbRankingAtt;
  std::vector<TDataVar*> RankingColumns;  // the column of each combo item
  int32_t RankingAttribute = -1;
  bool BtnOkEnabled = false;
};

// The curves of the learning examples and, when there are some, of the test
// examples, for the category at 0-based position classValueIndex of the
// class attribute, shown in the curve window.
std::shared_ptr<TLiftRocCurveResult> ShowLiftRoc(TAnalysisGrid& grid, const TListeIndividus& learning,
                                                 const TListeIndividus& test, int32_t classValueIndex,
                                                 const TDataVar& scoreColumn);

// The command: the parameters dialog, then ShowLiftRoc on the learning set.
void LiftRocCommand(TLearningSetAccess& access);

}  // namespace varnel
