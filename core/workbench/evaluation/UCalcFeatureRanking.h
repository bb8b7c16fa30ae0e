// "Feature ranking" (menu "Personnal tests"): the grid's predictive
// attributes ranked twice, by their own association with the class ("Std
// FR") and by the correlation-based merit of the subset selected so far
// ("MERIT FR"); then, for the first 1, 2, ... (at most 100) attributes of each
// ranking, the 10-fold cross-validation error of the current method. The
// association of two discrete attributes is the symmetrical uncertainty of
// their contingency table over the learning examples; a continuous attribute
// has no association (0).
//
// The rankings write their steps to the analysis report and their names and
// errors to the window "frmFeatureRanking" (a table and a chart), which is
// refreshed after each evaluation while window messages run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TAnalysisGrid;
class TDataVar;
class TLearningSetAccess;
class TListeIndividus;

// At most this many attributes are ranked and evaluated.
inline constexpr int32_t MaxRankedFeatures = 100;

// The window "frmFeatureRanking": the table of 101 rows (titles in row 0) and
// columns 1 to 4 "Std FR", "Err rate", "MERIT FR", "Err rate", and the chart
// "Error rate" with one series per ranking (red: standard, green: merit).
struct TFeatureRankingResult : platform::ResultObject {
  static constexpr int32_t Rows = MaxRankedFeatures + 1;
  static constexpr int32_t Columns = 5;  // column 0 is the fixed one
  TFeatureRankingResult();
  std::string WindowClass() const override { return "TfrmFeatureRanking"; }
  std::string Caption() const override { return "frmFeatureRanking"; }

  std::string& Cell(int32_t col, int32_t row) { return Cells[size_t(row) * Columns + size_t(col)]; }
  const std::string& Cell(int32_t col, int32_t row) const { return Cells[size_t(row) * Columns + size_t(col)]; }
  // Every row, cells of columns 1 onwards joined by tabs, each row ended by
  // CR LF (the window's copy button).
  std::string ClipboardText() const;
  // Called after each change (the window redraws); may be empty.
  std::function<void()> Changed;

  std::vector<std::string> Cells;
  std::array<std::vector<double>, 2> Series;  // the errors of each ranking, in rank order
};

class TAbstractFeatureRanking {
 public:
  // column: 0 the standard ranking, 1 the merit ranking. The features are the
  // grid's predictive attributes, each column's tag set to its position; the
  // grid's predictive list is emptied until the ranking is freed.
  TAbstractFeatureRanking(int32_t column, TAnalysisGrid& grid, const TListeIndividus& learning,
                          std::shared_ptr<TFeatureRankingResult> window);
  // The grid's predictive list gets the features back, in order.
  virtual ~TAbstractFeatureRanking();
  TAbstractFeatureRanking(const TAbstractFeatureRanking&) = delete;
  TAbstractFeatureRanking& operator=(const TAbstractFeatureRanking&) = delete;

  void Execute() {
    Rank();
    Evaluate();
  }
  virtual void Rank() = 0;
  // The error of the first 1, 2, ... ranked features.
  void Evaluate();
  // The association of two attributes over the learning examples.
  double Association(const TDataVar& a, const TDataVar& b) const;

  int32_t Column;
  TAnalysisGrid& Grid;
  TDataVar* ClassAttribute;
  std::vector<TDataVar*> Features;
  std::vector<TDataVar*> Ranked;
  std::shared_ptr<TFeatureRankingResult> Window;

 protected:
  const TListeIndividus& Learning;
  int32_t RankedCount() const;
};

class TStdFeatureRanking : public TAbstractFeatureRanking {
 public:
  TStdFeatureRanking(TAnalysisGrid& grid, const TListeIndividus& learning,
                     std::shared_ptr<TFeatureRankingResult> window)
      : TAbstractFeatureRanking(0, grid, learning, std::move(window)) {}
  void Rank() override;
};

// The greedy forward selection by merit.
struct TCFSComputing {
  std::vector<TDataVar*> Selected;
  TDataVar* ClassAttribute = nullptr;
  double SumClassCorrelation = 0, SumFeatureCorrelation = 0, SelectedCount = 0;
  std::vector<double> ClassCorrelation;  // by tag
  std::vector<bool> IsSelected;          // by tag
};

class TCFSFeatureRanking : public TAbstractFeatureRanking {
 public:
  TCFSFeatureRanking(TAnalysisGrid& grid, const TListeIndividus& learning,
                     std::shared_ptr<TFeatureRankingResult> window)
      : TAbstractFeatureRanking(1, grid, learning, std::move(window)) {}
  void Rank() override;
};

// The command: the window, then both rankings on the learning examples.
void FeatureRankingCommand(TLearningSetAccess& access);

}  // namespace varnel
