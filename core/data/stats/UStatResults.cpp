/*
 * Counts and describes data columns once, then copies the stored results into a caller's grid,
 * text lines or bar series on request. The counting steps take either an example list or, when
 * that pointer is null, the first n examples. Results with categories pair labels and numbers by
 * position, so element 0 or margin 0 holds totals and category i sits at index i. The fill methods
 * read what was stored and never recount, so AddTab must run before its tab is filled.
 */
#include "core/data/stats/UStatResults.h"

#include <cmath>
#include <exception>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/model/UTObjectListElaborate.h"

namespace varnel {

namespace {

// A contingency-shaped table (margins in row and column 0) into a result table.
void FillCrossTable(const TTableauCroise& cross, int32_t decimals, const std::vector<std::string>& rows,
                    const std::vector<std::string>& cols, TSaveCopyGrid& table) {
  table.SetPrecision(uint8_t(decimals));
  table.FillFromArray(cross.R, cross.C, cross.Cells, true, rows, cols);
}

}  // namespace

// ---- descriptive statistics ----------------------------------------------------

void PrepareStatisticsTable(TSaveCopyGrid& table, int32_t rows, bool withMedian) {
  const int32_t cols = withMedian ? 11 : 10;
  // At least one row is created, so an empty result still gives a table with its headings.
  table.Init(std::max(rows, 1), cols);
  table.SetPrecision(4);
  // This must follow SetPrecision, which would otherwise put 4 decimals back. Variable 0 is cell
  // column 1, "Examples", because cell column 0 holds the row labels.
  table.Table().GetVariable(0)->Decimals = 0;
  for (int32_t c = 1; c <= cols; ++c) table.PutCell(c, 0, StatisticColumns[c - 1]);
}

void PutStatisticsRow(TSaveCopyGrid& table, int32_t row, const std::string& label, const TDescription& values,
                      bool withMedian) {
  table.PutCell(0, row, label);
  const int32_t cols = withMedian ? 11 : 10;
  // Description entries 1 to 10 (or 11) line up with the cell columns, so the order of
  // StatisticColumns and that of the TDescription entries must change together.
  for (int32_t c = 1; c <= cols; ++c) table.PutValue(c, row, static_cast<float>(values[size_t(c)]));
}

std::vector<std::string> DescriptiveMemo(const std::string& fileName, bool onlySelected) {
  return {"Descriptive statistics on " + fileName, onlySelected ? "Only selected examples" : "Whole dataset"};
}

std::vector<std::string> TResultStatDes::ReportLines() const {
  std::vector<std::string> lines = Memo;
  Table->AppendToStrings(lines);
  return lines;
}

void TResultStatDesNominal::AddTab(const TDataVar& column, int32_t n, const TListeIndividus* examples) {
  TTab tab;
  tab.Name = column.Name;
  tab.Labels = CategoryLabels(column);
  // The vector is sized from the labels before counting, so element i counts the category of
  // Labels[i - 1].
  tab.Counts.SetSize(int32_t(tab.Labels.size()));
  if (examples) tab.Counts.CountExamples(*examples, column);
  else tab.Counts.CountAll(n, column);
  Tabs.push_back(std::move(tab));
}

void TResultStatDesNominal::FillTable(size_t index, TSaveCopyGrid& table) const {
  // An index past the last tab throws std::out_of_range before the grid is touched.
  const TTab& tab = Tabs.at(index);
  const int32_t k = int32_t(tab.Labels.size());
  table.Init(k + 1, 2);
  table.SetPrecision(4);
  table.Table().GetVariable(0)->Decimals = 0;
  table.PutCell(1, 0, "Count");
  table.PutCell(2, 0, "Frequency");
  const float total = tab.Counts.GetValue(0);
  for (int32_t i = 1; i <= k; ++i) {
    table.PutCell(0, i, tab.Labels[size_t(i - 1)]);
    const float count = tab.Counts.GetValue(i);
    table.PutValue(1, i, count);
    // With nothing counted the frequency cells are not written, which avoids 0 / 0. Counts of 3
    // and 1 give a total of 4 and frequencies 0.75 and 0.25.
    if (total > 0) table.PutValue(2, i, count / total);
  }
  table.PutCell(0, k + 1, "Sum");
  table.PutValue(1, k + 1, total);
}

// ---- cross tables --------------------------------------------------------------------

TResultCroisement::TResultCroisement(const TDataVar& row, const TDataVar& col, int32_t n,
                                     const TListeIndividus* examples)
    : Name(row.Name + " vs " + col.Name),
      RowName(row.Name),
      ColName(col.Name),
      RowLabels(CategoryLabels(row)),
      ColLabels(CategoryLabels(col)),
      Counts(std::make_unique<TTableauCroise>(int32_t(RowLabels.size()), int32_t(ColLabels.size()))) {
  // Counts was sized from RowLabels and ColLabels in the initialiser list. Members are built in
  // declaration order, so both label lists must stay declared before Counts.
  if (examples) Counts->FillFromExamples(*examples, row, col);
  else Counts->FillFromVariables(n, row, col);
  // The test needs two categories counted on each side; below that (a constant
  // attribute, an empty set) there is no statistic to show.
  int32_t rows = 0, cols = 0;
  // Each comparison adds 0 or 1, so these are numbers of non-empty categories, read from the
  // margins. Row totals 5, 0 and 2 give rows = 2, which is enough for the test although one
  // category is unused.
  for (int32_t i = 1; i <= Counts->R; ++i) rows += Counts->GetValue(i, 0) > 0;
  for (int32_t j = 1; j <= Counts->C; ++j) cols += Counts->GetValue(0, j) > 0;
  try {
    if (rows >= 2 && cols >= 2) {
      Contributions = Counts->Chi2Contributions(Statistic, Significance);
      Computable = std::isfinite(Statistic) && std::isfinite(Significance);
    }
  } catch (const std::exception&) {
    Computable = false;
  }
  // Too few categories, an exception and a non-finite result all end here. Clearing the partial
  // values lets FillContributions decide by the pointer alone.
  if (!Computable) {
    Contributions.reset();
    Statistic = Significance = 0;
  }
}

std::string TResultCroisement::StatusLine() const {
  if (!Computable) return std::string(" Chi-2 statistic = ") + NotComputable;
  return " Chi-2 statistic = " + FormatFloatFixed(Statistic, 2) + " with significance " +
         FormatFloatFixed(Significance, 4);
}

void TResultCroisement::FillCounts(TSaveCopyGrid& table) const {
  FillCrossTable(*Counts, 0, RowLabels, ColLabels, table);
}

void TResultCroisement::FillContributions(TSaveCopyGrid& table) const {
  if (Contributions) {
    FillCrossTable(*Contributions, 2, RowLabels, ColLabels, table);
    return;
  }
  // The placeholder has the dimensions of Counts, so the labels still fit, and its margins are set
  // to missing along with the inner cells.
  TTableauCroise empty(Counts->R, Counts->C);
  std::fill(empty.Cells.begin(), empty.Cells.end(), MissingValue);
  FillCrossTable(empty, 2, RowLabels, ColLabels, table);
}

// ---- conditional statistics ------------------------------------------------------------

int32_t HistogramBins(int32_t n) {
  // log2 of 0 is minus infinity, which cannot be converted to an integer.
  if (n < 1) return 0;
  // For 100 examples, log2 is about 6.64, so 7.64 is cut to 7 bins; 8 examples give exactly 4.
  return static_cast<int32_t>(std::trunc(std::log2(double(n)) + 1));
}

std::vector<std::unique_ptr<TResultCondDesc>> ConditionalViews(const TDataVar& categorical,
                                                               const std::vector<const TDataVar*>& continuous,
                                                               int32_t n, const TListeIndividus* examples,
                                                               bool withMedian) {
  // Declared at function level because `examples` may point to it until the views are finished.
  TListeIndividus all;
  if (!examples) {
    all.SetSize(n);
    all.FillAll();
    examples = &all;
  }
  // The groups, in category-list order; an example with no category joins none.
  TObjectListElaborate groups;
  {
    std::unique_ptr<TObjectList> split = examples->SplitByCategory(categorical);
    for (TObject* group : *split) groups.Add(group);
    split->Clear();  // the groups belong to `groups` now
  }
  // The bin number comes from the whole example set, including examples whose category is missing,
  // and is the same for every view.
  const int32_t bins = HistogramBins(examples->Size());
  const std::vector<std::string> labels = CategoryLabels(categorical);

  std::vector<std::unique_ptr<TResultCondDesc>> views;
  for (const TDataVar* x : continuous) {
    auto view = std::make_unique<TResultCondDesc>();
    view->Name = categorical.Name + " vs " + x->Name;
    view->CategoricalName = categorical.Name;
    view->ContinuousName = x->Name;
    view->Labels = labels;
    view->WithMedian = withMedian;
    for (int32_t g = 0; g < groups.Count(); ++g) {
      TDescription d{};
      DescribeColumn(0, groups.GetGroup(g), *x, d, withMedian);
      // The description starts zeroed, so a median that was not requested is marked missing rather
      // than risk being read as 0.
      if (!withMedian) d[DescMedian] = MissingValue;
      view->Statistics.push_back(d);
    }
    // The call also sets view->Bounds, which HistogramSeries needs together with the table.
    view->Histogram = groups.EqualWidthCrossTable(bins, *x, view->Bounds);
    views.push_back(std::move(view));
  }
  return views;
}

void TResultCondDesc::FillStatistics(TSaveCopyGrid& table) const {
  PrepareStatisticsTable(table, int32_t(Labels.size()), WithMedian);
  // Stops at the shorter of the two lists, so a label without statistics leaves its row unfilled.
  // Row 0 holds the headings, hence g + 1.
  for (size_t g = 0; g < Labels.size() && g < Statistics.size(); ++g)
    PutStatisticsRow(table, int32_t(g + 1), Labels[g], Statistics[g], WithMedian);
}

std::vector<TBarSeries> TResultCondDesc::HistogramSeries() const {
  std::vector<TBarSeries> series;
  // Without a histogram each category still gets a titled series, but with no bars, and Bounds is
  // not read.
  const int32_t bins = Histogram ? Histogram->R : 0;
  for (size_t k = 0; k < Labels.size(); ++k) {
    TBarSeries s;
    s.Title = Labels[k];
    for (int32_t i = 1; i <= bins; ++i) {
      // Only lower bounds are stored, so the last bin has no upper neighbour to average with.
      // Bounds 0, 10 and 20 put the bars at 5, 15 and 20. The sum is done in double to avoid
      // rounding in float.
      const double x = i < bins ? (Bounds->GetValue(i) + double(Bounds->GetValue(i + 1))) / 2
                                : Bounds->GetValue(i);
      s.Bars.emplace_back(x, Histogram->GetValue(i, int32_t(k) + 1));
    }
    series.push_back(std::move(s));
  }
  return series;
}

std::string TResultCondDesc::HistogramTitle() const {
  return "Conditional distribution of " + ContinuousName + " given " + CategoricalName;
}

// ---- scatterplot ---------------------------------------------------------------------------

TResultScatter::TResultScatter(const TDataVar& x, const TDataVar& y, const TDataVar* marker, int32_t n,
                               const TListeIndividus* examples)
    : XName(x.Name), YName(y.Name) {
  TitleLines.push_back(x.Name + " vs. " + y.Name);
  if (marker) {
    TitleLines.push_back("Control variable : " + marker->Name);
    const std::vector<std::string> labels = CategoryLabels(*marker);
    // Series follow the category-list order, which the point loop relies on when it turns a
    // position into an index. Styles repeat after PointerStyles, so the eleventh category has
    // style 0 again.
    for (size_t k = 0; k < labels.size(); ++k)
      Series.push_back({labels[k], int32_t(k % PointerStyles), {}});
    LegendVisible = true;
  } else {
    // One untitled series takes every plotted point, since s stays 0 below when there is no
    // marker.
    Series.push_back({"", 0, {}});
  }
  const int32_t count = examples ? examples->Size() : n;
  for (int32_t e = 1; e <= count; ++e) {
    const int32_t i = examples ? examples->Get(e) : e;
    const float vx = x.GetValue(i), vy = y.GetValue(i);
    if (IsUnknownValue(vx) || IsUnknownValue(vy)) continue;
    size_t s = 0;
    if (marker) {
      const float value = marker->GetValue(i);
      int32_t code = 0;
      // Comparing the code with the original value rejects a marker value that is not exactly a
      // whole code.
      if (!CategoryCodeOf(value, code) || value != static_cast<float>(code)) continue;
      // Codes need not be consecutive, so the series is found by the code's place in the list.
      // Positions start at 1; a lower result means the code is not listed and the point is
      // dropped.
      const int32_t position = marker->Categories->PositionOfCode(code);
      if (position < 1) continue;
      s = size_t(position - 1);
    }
    Series[s].Points.emplace_back(vx, vy);
  }
}

bool TResultScatter::SetMarkerSize(const std::string& text) {
  int32_t size = 0;
  // The text is read into a local, so a failed read or a size below 1 leaves MarkerSize as it was.
  if (!TryReadInteger(text, size) || size < 1) return false;
  MarkerSize = size;
  return true;
}

std::string TResultScatter::PositionText(double x, double y) {
  return "Real position : (" + FormatFloatFixed(x, 2) + "," + FormatFloatFixed(y, 2) + ")";
}

}  // namespace varnel
