// The covered-examples window of a tree node, without any widget: the
// node's examples as the learning grid shows them (one row per example, one
// column per attribute), which columns are shown, the node's rules, the
// saving of the examples as a subset file, the statistics views and the
// hand-over on them. The Qt window (ui/UFrmGridCoveredExamplesForm) shows it
// modally and lets it go when closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TListeIndividus;
class TNode;
class TStatGrid;
enum class TNodeStatistic;

inline constexpr const char* SSaveSubsetCaption = "Extension file name";
inline constexpr const char* SSaveSubsetPrompt = "Type node identification";

// Runs one statistics view of the grid on the examples.
void RunNodeStatistic(TStatGrid& grid, const TListeIndividus& examples, TNodeStatistic statistic);

class TFrmCoveredExamples : public platform::ResultObject {
 public:
  // The grid and the node must outlive the window.
  TFrmCoveredExamples(TStatGrid& grid, TNode& node);
  std::string WindowClass() const override { return "TFrmCoveredExamples"; }
  // "Subsample on Level " level ", Node " position.
  std::string Caption() const override;

  int32_t ExampleCount() const;
  int32_t AttributeCount() const;
  // Row 0: the attribute names (column 0 empty); column 0: the example's
  // number; the other cells the grid's texts (labels for discrete attributes).
  std::string Cell(int32_t col, int32_t row) const;
  // Column c (from 1) of the check list: shown or hidden.
  std::vector<bool> Shown;
  // The node's rules, each up to "THEN".
  std::vector<std::string> RuleLines() const;
  std::string AttributesStatus() const { return "Attributes : " + std::to_string(AttributeCount()); }
  std::string ExamplesStatus() const { return "Examples : " + std::to_string(ExampleCount()); }

  // "Save covered examples" / "Save subset": asks for the file's suffix
  // ("Node_" level "_" position proposed) and writes the examples; the path
  // written, "" on Cancel.
  std::string SaveSubset();
  void Statistics(TNodeStatistic statistic);
  void HandOver(const std::string& programFile);

  TStatGrid& Grid;
  TNode& Node;
};

}  // namespace varnel
