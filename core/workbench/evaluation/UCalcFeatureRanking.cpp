/*
 * Ranks the grid's predictive attributes in two ways and measures the cross-validated error as
 * they are added one by one in ranked order. A ranking object takes over the grid's predictive
 * list when constructed and restores it when destroyed, so two of them must not be alive on one
 * grid together. Rank fills Ranked, which Evaluate then reads, so it has to come first. Both
 * rankings write to one shared window, each in its own pair of columns.
 */
#include "core/workbench/evaluation/UCalcFeatureRanking.h"

#include <algorithm>
#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/research/UResearchTools.h"

namespace varnel {

namespace {

std::string General(double value) { return FormatFloatGeneral(value, 15); }

}  // namespace

// ---- the window's contents ---------------------------------------------------------------------

TFeatureRankingResult::TFeatureRankingResult() : Cells(size_t(Rows) * Columns) {
  // Column 0 gets no title; the pairs 1-2 and 3-4 are those Evaluate fills for Column 0 and Column
  // 1.
  Cell(1, 0) = "Std FR";
  Cell(2, 0) = "Err rate";
  Cell(3, 0) = "MERIT FR";
  Cell(4, 0) = "Err rate";
}

std::string TFeatureRankingResult::ClipboardText() const {
  std::string text;
  for (int32_t row = 0; row < Rows; ++row) {
    // Starts at 1, so column 0 is left out of the copy. Empty cells still give their tab, which
    // keeps the columns aligned.
    for (int32_t col = 1; col < Columns; ++col) text += (col > 1 ? "\t" : "") + Cell(col, row);
    text += "\r\n";
  }
  return text;
}

// ---- rankings -------------------------------------------------------------------------------------

TAbstractFeatureRanking::TAbstractFeatureRanking(int32_t column, TAnalysisGrid& grid, const TListeIndividus& learning,
                                                 std::shared_ptr<TFeatureRankingResult> window)
    : Column(column), Grid(grid), ClassAttribute(grid.GetClassAttribute()), Window(std::move(window)),
      Learning(learning) {
  TObjectList& predictive = Grid.GetPredictiveAttributes();
  for (int32_t i = 0; i < predictive.Count(); ++i) {
    TDataVar* feature = predictive.GetAs<TDataVar>(i);
    // Tag becomes the feature's index in Features; TCFSFeatureRanking::Rank uses it to address its
    // arrays.
    feature->Tag = i;
    Features.push_back(feature);
  }
  // The validation learns on whatever this list holds, so it is emptied here and refilled step by
  // step in Evaluate. Features keeps the pointers and their order.
  predictive.Clear();
}

// Puts back the original attributes in their original order, also when an exception from Evaluate
// unwinds the object.
TAbstractFeatureRanking::~TAbstractFeatureRanking() {
  TObjectList& predictive = Grid.GetPredictiveAttributes();
  predictive.Clear();
  for (TDataVar* feature : Features) predictive.Add(feature);
}

int32_t TAbstractFeatureRanking::RankedCount() const {
  return std::min(MaxRankedFeatures, static_cast<int32_t>(Features.size()));
}

double TAbstractFeatureRanking::Association(const TDataVar& a, const TDataVar& b) const {
  // Categories are needed on both sides for the cross table, so a pair with a continuous column
  // scores 0. The measure is symmetrical, so the order of the arguments does not matter.
  if (!a.IsDiscrete() || !b.IsDiscrete()) return 0;
  TTableauCroise table(a.Categories->Count(), b.Categories->Count());
  table.FillFromExamples(Learning, a, b);
  return table.SymmetricalUncertainty();
}

void TAbstractFeatureRanking::Evaluate() {
  TObjectList& predictive = Grid.GetPredictiveAttributes();
  predictive.Clear();
  platform::UiPort& port = platform::Port();
  const int32_t last = std::min(MaxRankedFeatures, static_cast<int32_t>(Ranked.size()));
  for (int32_t i = 0; i < last; ++i) {
    // The list grows and is not reset between steps: the error in row i + 1 belongs to the first i
    // + 1 ranked features together.
    predictive.Add(Ranked[size_t(i)]);
    TResamplingOptions options;
    options.FoldCount = 10;
    options.Sampling = 0;
    options.StratificationAttribute1 = ClassAttribute;
    TCrossValidation validation(nullptr, options, Grid);
    TObjectList records;
    const double error = validation.Run(Learning, Grid.GetExampleCount(), Grid, records);
    if (Window) {
      // For Column 1 and i = 2 the name goes to cell (3, 3) and the error to cell (4, 3); row 0
      // holds the titles.
      Window->Cell(2 * Column + 1, i + 1) = Ranked[size_t(i)]->Name;
      Window->Cell(2 * Column + 2, i + 1) = General(error);
      Window->Series[size_t(Column)].push_back(error);
      // Called after the cells and the series are filled, so a listener sees the complete step.
      if (Window->Changed) Window->Changed();
    }
    port.ProcessMessages();
  }
}

void TStdFeatureRanking::Rank() {
  std::vector<std::pair<double, TDataVar*>> scored;
  // Without a class attribute every score is 0, and the stable sort below then leaves the features
  // in grid order.
  for (TDataVar* feature : Features) scored.emplace_back(ClassAttribute ? Association(*feature, *ClassAttribute) : 0,
                                                         feature);
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  Ranked.clear();
  for (int32_t i = 0; i < RankedCount(); ++i) {
    Ranked.push_back(scored[size_t(i)].second);
    platform::Port().AppendReport(scored[size_t(i)].second->Name + " --> " + General(scored[size_t(i)].first));
  }
}

// Greedy forward selection: each step adds the feature with the best merit, the summed class
// association divided by the root of count + 2 * summed pair associations. Suppose A, B and C
// score 0.6, 0.5 and 0.4 with the class, and A scores 0.8 with B and 0.1 with C. A comes first
// with 0.6; then B gives 1.1/sqrt(3.6) = 0.58 and C gives 1.0/sqrt(2.2) = 0.67, so C goes ahead of
// B.
void TCFSFeatureRanking::Rank() {
  TCFSComputing cfs;
  cfs.ClassAttribute = ClassAttribute;
  const size_t count = Features.size();
  cfs.ClassCorrelation.assign(count, 0.0);
  cfs.IsSelected.assign(count, false);
  for (TDataVar* feature : Features)
    cfs.ClassCorrelation[size_t(feature->Tag)] = ClassAttribute ? Association(*ClassAttribute, *feature) : 0;
  // The association of each feature with the selected ones, summed as they
  // are selected.
  std::vector<double> withSelected(count, 0.0);
  for (int32_t step = 0; step < RankedCount(); ++step) {
    double best = -1e308, bestClass = 0, bestFeature = 0;
    TDataVar* chosen = nullptr;
    for (TDataVar* feature : Features) {
      const size_t f = size_t(feature->Tag);
      const double classSum = cfs.SumClassCorrelation + cfs.ClassCorrelation[f];
      const double featureSum = cfs.SumFeatureCorrelation + withSelected[f];
      const double merit = cfs.IsSelected[f] ? -1e308 : classSum / std::sqrt(cfs.SelectedCount + 1 + 2 * featureSum);
      // Selected features carry the starting value of best and the comparison is strict, so they
      // cannot be chosen again. On a tie the earlier feature wins.
      if (merit > best) {
        best = merit;
        bestClass = classSum;
        bestFeature = featureSum;
        chosen = feature;
      }
    }
    if (!chosen) break;
    platform::Port().AppendReport("MERIT :: " + chosen->Name + " --> " + General(best));
    // The sums of the winning trial become the running sums, so the next step adds one feature's
    // share instead of summing anew.
    cfs.SumClassCorrelation = bestClass;
    cfs.SumFeatureCorrelation = bestFeature;
    cfs.SelectedCount += 1;
    cfs.Selected.push_back(chosen);
    cfs.IsSelected[size_t(chosen->Tag)] = true;
    // Pairs with the new feature are the ones still unknown, so a cross table is built at most
    // once for each pair.
    for (TDataVar* feature : Features)
      if (!cfs.IsSelected[size_t(feature->Tag)]) withSelected[size_t(feature->Tag)] += Association(*chosen, *feature);
  }
  // This is the order of selection; the merit itself may fall from one step to the next.
  Ranked = cfs.Selected;
}

// ---- the command ----------------------------------------------------------------------------------

void FeatureRankingCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute()) return;
  if (access.LearningExamples().Size() == 0) access.SelectAllExamples();
  auto window = std::make_shared<TFeatureRankingResult>();
  // Shown before the rankings run, so that it can fill while they work.
  platform::Port().ShowResult(window);
  TAnalysisGrid& grid = access.AnalysisGrid();
  RunShowingFailure([&] {
    // The temporary is destroyed at the end of its statement, which restores the grid's predictive
    // list before the next ranking takes it over.
    TStdFeatureRanking(grid, access.LearningExamples(), window).Execute();
    TCFSFeatureRanking(grid, access.LearningExamples(), window).Execute();
  });
}

}  // namespace varnel
