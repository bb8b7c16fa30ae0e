// The data grid's statistics level: the split of the examples into learning
// (active) and idle ones, made by the "Filter active examples" dialog or by
// the selection operations; the statistics commands.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UProposition.h"
#include "core/data/grid/TransformGrid.h"

namespace varnel {

// Where the counts of learning and idle examples are shown (the project
// explorer's list of examples).
class TExampleCountBox {
 public:
  virtual ~TExampleCountBox() = default;
  virtual void SetLines(const std::vector<std::string>& lines) = 0;
};

// The grid's pop-up menu entries of this level, under its statistics submenu
// (StatisticsSubmenu), visible.
inline constexpr const char* StatisticsSubmenu = "Statistiques";
extern const TTransformMenuItem StatPopupItems[3];

class TStatGrid : public TTransformGrid {
 public:
  TStatGrid();
  ~TStatGrid() override;

  // ---- virtual operations of this level, in slot order; each ends with ShowActiveCounts
  // The counts in ExampleCountBox: "<n> examples selected", "<m> examples idle".
  virtual void ShowActiveCounts();
  // Every example is a learning example; the idle list is empty.
  virtual void SelectAll();
  // Examples first..last are learning examples, the others idle.
  virtual void SelectRange(int32_t first, int32_t last);
  // A sequential random selection of percent x N div 100 examples.
  virtual void SelectRandom(int32_t percent);
  // The examples that some active premise covers.
  virtual void SelectByPremisses(TListePremisse& premises);
  // sizes[i] examples of category i of attribute (sizes[0] not read).
  virtual void SelectStratified(const TDataVar& attribute, std::span<int32_t> sizes);

  // "Filter active examples": the dialog, then the method chosen on OK.
  void SelectActiveExamples();

  TListeIndividus& GetLearningExamples() { return *LearningExamples; }
  TListeIndividus& GetIdleExamples() { return *IdleExamples; }
  TListePremisse& GetSelectionPremises() { return *SelectionPremises; }
  // Empties both lists (a new or loaded dataset).
  void ResetSelection();

  TExampleCountBox* ExampleCountBox = nullptr;  // not owned

  // ---- statistics views -------------------------------------------------------------
  // Each runs on the example set chosen in its dialog (the whole dataset, the
  // active or the idle examples); a covered list (a node's examples) adds the
  // choice "Covered examples" and is the only one offered. Cancel ends the
  // command with no result.
  // "Descriptive statistics options", then the continuous or discrete view;
  // the milliseconds spent.
  int64_t UnivariateStatistics(const TListeIndividus* covered = nullptr);
  // "Select variables", then one cross table per pair of row and column attributes.
  void ContingencyTables(const TListeIndividus* covered = nullptr);
  // "Conditionnal descriptive statistics", then ConditionalView; the milliseconds spent.
  int64_t ConditionalStatistics(const TListeIndividus* covered = nullptr);
  // "Select attributes for scatterplot", then ScatterView.
  void Scatterplot(const TListeIndividus* covered, bool withMarkers);
  // "Consulter les statistiques..." on the attribute of the selected column.
  void QuickStatistics();

 protected:
  std::unique_ptr<TListeIndividus> LearningExamples;
  std::unique_ptr<TListeIndividus> IdleExamples;
  std::unique_ptr<TListePremisse> SelectionPremises;

 private:
  // The learning list given; the idle list every other example 1..N.
  void SetLearning(std::unique_ptr<TListeIndividus> learning);
};

}  // namespace varnel
