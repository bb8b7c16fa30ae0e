/*
 * Stores the lines the explorer shows, calling the matching change handler after each replacement,
 * and links a grid to the explorer or unlinks it.
 */
#include "core/workbench/UProjectExplorer.h"

#include "core/data/grid/IOGrid.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

TProjectExplorer::TProjectExplorer() {
  Tree.Clear();
  // The global store may not exist yet; the lines then stay empty.
  if (HasAlgoParameters()) ShowSection(SectionParameters);
}

void TProjectExplorer::ShowParameters(const std::vector<std::string>& lines) {
  Parameters = lines;
  if (OnParametersChange) OnParametersChange();
}

void TProjectExplorer::ShowSection(const std::string& section) {
  ShowParameters(AlgoParameters().Store.ReadSectionValues(section));
}

void TProjectExplorer::SetLines(const std::vector<std::string>& lines) {
  Examples = lines;
  if (OnExamplesChange) OnExamplesChange();
}

void AttachProjectExplorer(TIOGrid& grid, TProjectExplorer& explorer) {
  // The tree must be linked before the redraw below, which fills it with the current selection.
  grid.AttributeTree = &explorer.AttributeTree();
  grid.ShowAttributeTree(grid.ClassAttribute, grid.PredictiveAttributes);
  if (auto* stat = dynamic_cast<TStatGrid*>(&grid)) {
    stat->ExampleCountBox = &explorer;
    stat->ShowActiveCounts();
  }
}

void DetachProjectExplorer(TIOGrid& grid, const TProjectExplorer& explorer) {
  // Links are cleared only if they still point to this explorer, so a grid attached to another one
  // keeps it.
  if (grid.AttributeTree == &explorer.AttributeTree()) grid.AttributeTree = nullptr;
  if (auto* stat = dynamic_cast<TStatGrid*>(&grid); stat && stat->ExampleCountBox == &explorer)
    stat->ExampleCountBox = nullptr;
}

}  // namespace varnel
