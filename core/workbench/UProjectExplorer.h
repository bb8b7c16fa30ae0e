// The project explorer's contents: the attribute tree that the grid draws (the
// class attribute and the predictive attributes), the name=value lines of one
// section of the parameter store (the chosen method's settings) and the counts
// of the active-example selection. The Qt window
// ui/UFrmAfficheAnalysisParameters shows them and follows their changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/data/grid/statgrid.h"
#include "core/data/grid/UAttributeTree.h"

namespace varnel {

class TIOGrid;

inline constexpr const char* SExplorerCaption = "Project explorer";
inline constexpr const char* SExplorerAttributesHeading = " Attribute selection";
inline constexpr const char* SExplorerMethodHeading = " Learning method";
inline constexpr const char* SExplorerExamplesHeading = " Examples selection ";

class TProjectExplorer : public TExampleCountBox {
 public:
  // The explorer's creation: an empty tree, and the lines of the store's
  // section "Parameters" when the store exists.
  TProjectExplorer();
  TProjectExplorer(const TProjectExplorer&) = delete;
  TProjectExplorer& operator=(const TProjectExplorer&) = delete;

  // The tree the grid draws into; its view follows it through its change
  // handler.
  TAttributeTree& AttributeTree() { return Tree; }
  const TAttributeTree& AttributeTree() const { return Tree; }

  // LstBoxParameters: the lines shown, and the lines of a section of the
  // global store.
  const std::vector<std::string>& ParameterLines() const { return Parameters; }
  void ShowParameters(const std::vector<std::string>& lines);
  void ShowSection(const std::string& section);

  // LstBoxExamples: the counts of the selection.
  const std::vector<std::string>& ExampleLines() const { return Examples; }
  void SetLines(const std::vector<std::string>& lines) override;

  std::function<void()> OnParametersChange;
  std::function<void()> OnExamplesChange;

 private:
  TAttributeTree Tree;
  std::vector<std::string> Parameters;
  std::vector<std::string> Examples;
};

// The grid draws its attribute tree and, from the statistics level on, its
// example counts into the explorer, at once and after every change.
void AttachProjectExplorer(TIOGrid& grid, TProjectExplorer& explorer);
// The grid no longer draws into the explorer.
void DetachProjectExplorer(TIOGrid& grid, const TProjectExplorer& explorer);

}  // namespace varnel
