/*
 * Presents the examples covered by one tree node as a table read on demand: no cell text is
 * stored, each is looked up through the node's example list and then in the grid. The constructor
 * makes sure that list is filled, since the counts, the cells, the statistics and the saving all
 * read it. The grid and the node are held by reference.
 */
#include "core/methods/trees/UFrmGridCoveredExamples.h"

#include "core/data/grid/statgrid.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UFrmDecisionGraph.h"

namespace varnel {

void RunNodeStatistic(TStatGrid& grid, const TListeIndividus& examples, TNodeStatistic statistic) {
  switch (statistic) {
    case TNodeStatistic::Univariate: grid.UnivariateStatistics(&examples); break;
    case TNodeStatistic::Scatterplot: grid.Scatterplot(&examples, false); break;
    case TNodeStatistic::ScatterplotWithMarkers: grid.Scatterplot(&examples, true); break;
    case TNodeStatistic::Conditional: grid.ConditionalStatistics(&examples); break;
    case TNodeStatistic::ContingencyTables: grid.ContingencyTables(&examples); break;
  }
}

TFrmCoveredExamples::TFrmCoveredExamples(TStatGrid& grid, TNode& node) : Grid(grid), Node(node) {
  // Must come before any count or cell is read: an empty list would show the header row alone.
  if (Node.Examples.Size() == 0) Node.RebuildExamples();
  // One flag more than the attributes, so that column c is Shown[c] directly: 3 attributes give
  // indices 0 to 3.
  Shown.assign(size_t(AttributeCount()) + 1, true);
}

std::string TFrmCoveredExamples::Caption() const {
  return "Subsample on Level " + std::to_string(Node.Level) + ", Node " + std::to_string(Node.Position);
}

int32_t TFrmCoveredExamples::ExampleCount() const { return Node.Examples.Size(); }

int32_t TFrmCoveredExamples::AttributeCount() const { return Grid.GetDataset().Count(); }

std::string TFrmCoveredExamples::Cell(int32_t col, int32_t row) const {
  if (row == 0) return col == 0 ? std::string() : Grid.GetCellLabel(col, 0);
  // Keeps Get within the list, whose positions start at 1 because row 0 is the header.
  if (row > ExampleCount()) return std::string();
  const int32_t example = Node.Examples.Get(row);
  // The grid is addressed by example number, not by window row: if the node's third example is 57,
  // Cell(2, 3) reads grid cell (2, 57).
  return col == 0 ? std::to_string(example) : Grid.GetCellLabel(col, example);
}

std::vector<std::string> TFrmCoveredExamples::RuleLines() const { return NodeRuleTexts(Node); }

std::string TFrmCoveredExamples::SaveSubset() {
  const std::string proposed = "Node_" + std::to_string(Node.Level) + "_" + std::to_string(Node.Position);
  const auto suffix = platform::Port().InputText(SSaveSubsetCaption, SSaveSubsetPrompt, proposed);
  if (!suffix) return std::string();
  try {
    return Grid.WriteSubset(Node.Examples, *suffix);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    // A failed write returns the same empty path as Cancel, after the error has been shown.
    return std::string();
  }
}

void TFrmCoveredExamples::Statistics(TNodeStatistic statistic) { RunNodeStatistic(Grid, Node.Examples, statistic); }

void TFrmCoveredExamples::HandOver(const std::string& programFile) {
  try {
    Node.ExportAndLaunch(programFile, Grid);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
}

}  // namespace varnel
