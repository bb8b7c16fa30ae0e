// What the statistics views show, computed without a display: descriptive
// statistics of continuous and discrete attributes, cross tables with their
// chi-square, conditional statistics with their histogram, and scatterplot
// series. Each result is handed to the port, which shows it in the window
// class it names; the windows show what was computed when they opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/data/stats/UCalcDescriptive.h"
#include "platform/UiPort.h"

namespace varnel {

class TDataVar;
class TListeIndividus;

// The statistics columns, in order ("Median" only when asked for).
inline constexpr const char* StatisticColumns[11] = {"Examples", "Min", "Max", "Mean", "Std",
                                                     "Mean/Std", "Skewness", "Sig. Skw",
                                                     "Kurtosis", "Sig. Krt", "Median"};
// Names the columns of a statistics table (10, or 11 with the median), 4
// decimals, none for "Examples".
void PrepareStatisticsTable(TSaveCopyGrid& table, int32_t rows, bool withMedian);
// Row `row` of a statistics table: its label and the description's values.
void PutStatisticsRow(TSaveCopyGrid& table, int32_t row, const std::string& label,
                      const TDescription& values, bool withMedian);

// The memo lines of the descriptive views.
std::vector<std::string> DescriptiveMemo(const std::string& fileName, bool onlySelected);

// "Descriptive statistics results on continuous variables". The grid fills
// the table row by row once the window shows it.
struct TResultStatDes : platform::ResultObject {
  static constexpr const char* ReportTheme = "Descriptive stat";
  std::string WindowClass() const override { return "TFrmresultStatDes"; }
  std::string Caption() const override { return "Descriptive statistics results on continuous variables"; }

  std::shared_ptr<TSaveCopyGrid> Table = std::make_shared<TSaveCopyGrid>();
  std::vector<std::string> Memo;
  // The memo's lines followed by the table as text: the report theme's lines.
  std::vector<std::string> ReportLines() const;
};

// "Descriptive statistics results on categorical variables": one tab per
// attribute with its category counts.
struct TResultStatDesNominal : platform::ResultObject {
  std::string WindowClass() const override { return "TFrmResultStatDesNominal"; }
  std::string Caption() const override { return "Descriptive statistics results on categorical variables"; }

  struct TTab {
    std::string Name;
    std::vector<std::string> Labels;  // category-list order
    TVecteur Counts;                  // elements 1..K, the total in 0
  };
  std::vector<TTab> Tabs;
  std::vector<std::string> Memo;

  // Counts the column's categories over the examples (1..n when null).
  void AddTab(const TDataVar& column, int32_t n, const TListeIndividus* examples);
  // The tab's table: a row per category with "Count" and "Frequency" (4
  // decimals), then "Sum" with the total count.
  void FillTable(size_t tab, TSaveCopyGrid& table) const;
};

// One cross table: counts of two discrete attributes over an example set, and
// Pearson's chi-square with each cell's contribution. When the statistic
// cannot be computed (fewer than two categories counted on either side: a
// constant attribute, an empty example set) Computable is false and there is
// no contributions table.
struct TResultCroisement {
  std::string Name;  // row attribute " vs " column attribute
  std::string RowName, ColName;
  std::vector<std::string> RowLabels, ColLabels;
  std::unique_ptr<TTableauCroise> Counts;
  std::unique_ptr<TTableauCroise> Contributions;
  double Statistic = 0;
  double Significance = 0;
  bool Computable = false;

  TResultCroisement(const TDataVar& row, const TDataVar& col, int32_t n, const TListeIndividus* examples);
  // " Chi-2 statistic = 12.34 with significance 0.0012"; "not computable" in
  // place of what could not be computed.
  std::string StatusLine() const;
  // The tables with the category labels and "Sum" margins: counts with no
  // decimals, contributions with 2 (empty cells when not computable).
  void FillCounts(TSaveCopyGrid& table) const;
  void FillContributions(TSaveCopyGrid& table) const;
};

inline constexpr const char* NotComputable = "not computable";

// "Contingency table results": one tab per pair.
struct TResultVarChi2 : platform::ResultObject {
  static constexpr const char* ContributionsMenu[2] = {"Graphical contributions", "Graphical count"};
  std::string WindowClass() const override { return "TFrmResultVarChi2"; }
  std::string Caption() const override { return "Contingency table results"; }
  std::vector<std::unique_ptr<TResultCroisement>> Tables;
};

// A bar series of a chart: its title and (x, height) bars.
struct TBarSeries {
  std::string Title;
  std::vector<std::pair<double, double>> Bars;
};

// One conditional view: the statistics of a continuous attribute over the
// groups of a discrete attribute's categories, and its histogram by group.
struct TResultCondDesc {
  std::string Name;  // categorical " vs " continuous
  std::string CategoricalName, ContinuousName;
  std::vector<std::string> Labels;         // the categories, one row each
  std::vector<TDescription> Statistics;    // one per category
  bool WithMedian = false;
  std::unique_ptr<TTableauCroise> Histogram;  // B rows (bins) x K columns (categories)
  std::unique_ptr<TVecteur> Bounds;           // lower bounds of the bins, 1..B

  void FillStatistics(TSaveCopyGrid& table) const;
  // One series per category: bin i at the middle of bounds i and i + 1 (the
  // last bin at its bound), the group's count as height.
  std::vector<TBarSeries> HistogramSeries() const;
  std::string HistogramTitle() const;  // "Conditional distribution of X given C"
};

// The number of histogram bins for n examples: Trunc(log2(n) + 1), 0 for none.
int32_t HistogramBins(int32_t n);

// Splits the examples (1..n when null) by the categories of `categorical`
// (examples with a missing value are left out) and describes each continuous
// attribute over each group.
std::vector<std::unique_ptr<TResultCondDesc>> ConditionalViews(
    const TDataVar& categorical, const std::vector<const TDataVar*>& continuous, int32_t n,
    const TListeIndividus* examples, bool withMedian);

// "Conditional statistic descriptive result": one tab per continuous attribute.
struct TResultCondStatDes : platform::ResultObject {
  static constexpr const char* HistogramMenu = "Conditional Histogram";
  std::string WindowClass() const override { return "TFrmCondStatDes"; }
  std::string Caption() const override { return "Conditional statistic descriptive result"; }
  std::vector<std::unique_ptr<TResultCondDesc>> Views;
};

// "Conditional distribution of X given C": the bar chart of one view.
struct TResultCondHistogram : platform::ResultObject {
  std::string WindowClass() const override { return "TFrmGraphCondHistogram"; }
  std::string Caption() const override { return Title; }
  explicit TResultCondHistogram(const TResultCondDesc& view)
      : Title(view.HistogramTitle()), Variable(view.ContinuousName), Series(view.HistogramSeries()) {}
  std::string Title;
  std::string Variable;  // the continuous attribute, whose bins the bars are
  std::vector<TBarSeries> Series;
};

// "Scatterplot": one point series without markers, one per category of the
// marker attribute with them. Examples with a missing X or Y, or a marker
// value that is no category, are left out.
struct TResultScatter : platform::ResultObject {
  static constexpr int32_t PointerStyles = 10;
  std::string WindowClass() const override { return "TFrmScatterPlot"; }
  std::string Caption() const override { return "Scatterplot"; }

  struct TPointSeries {
    std::string Title;
    int32_t PointerStyle = 0;  // category index mod PointerStyles
    std::vector<std::pair<float, float>> Points;
  };
  std::vector<std::string> TitleLines;  // "X vs. Y", "Control variable : M"
  std::vector<TPointSeries> Series;
  bool LegendVisible = false;
  int32_t MarkerSize = 3;
  std::string XName, YName;

  TResultScatter(const TDataVar& x, const TDataVar& y, const TDataVar* marker, int32_t n,
                 const TListeIndividus* examples);
  // "Size of markers": the integer typed; false (nothing changes) otherwise.
  bool SetMarkerSize(const std::string& text);
  // "Real position : (x,y)".
  static std::string PositionText(double x, double y);
};

// The file filter and extension of the views' pictures.
inline constexpr const char* PictureFilter = "PNG picture|*.png";
inline constexpr const char* PictureExtension = "png";

}  // namespace varnel
