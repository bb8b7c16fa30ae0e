// The main window's menu as data: the table of items with their captions and
// their visibility, enabling and tick at start, the state of every item while
// the program runs, and the rules that enable items when a menu opens.
//
// The window builds its menu bar from MainMenuTable() and mirrors the state
// kept here, so that the rules are plain functions of the analysis state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// Every item of the main menu that is more than a separator, top-level menus
// and sub-menus included.
enum class TMainItem : uint8_t {
  None,  // a separator
  // "&Induction method"
  InductionMethodMenu,
  UserDefinedAlgorithm,
  StandardAlgorithm,
  FeatureConstruction,
  FeatureSelectionMethod,
  BoostingStrategies,
  // "&Analysis"
  AnalysisMenu,
  DefineClassAttribute,
  SelectActiveExamples,
  SetWeightField,
  SetPriors,
  SetCosts,
  SetPositiveClass,
  Learning,
  StopAnalysis,
  Classification,
  ClassifySameDataset,
  ClassifyOtherDataset,
  GenerateScores,
  ScoresSameDataset,
  ScoresOtherDataset,
  Test,
  LiftRocCurve,
  ErrorMeasurements,
  CrossValidation,
  Bootstrap632,
  MultipleCrossValidation,
  Bootstrap632Plus,
  StratifiedCrossValidation,
  ClusteredCrossValidation,
  BiasVarianceDecomposition,
  FeatureSelection,
  FeatureSelectionFilter,
  ReliefF,
  PodbutMethod,
  PartialCorrelation,
  BootstrapPartialCorrelation,
  Mifs,
  Wrapper,
  PersonalTests,
  TreeSizeC45,
  StratifiedCrossValidationBench,
  KMeansFilteringExamples,
  ClusterTestRealFiles,
  FeatureRanking,
  // "&Text"
  TextMenu,
  // "&View"
  ViewMenu,
  ViewToolbars,
  ViewStatusBar,
  ViewProjectExplorer,
  // "&Window"
  WindowMenu,
  WindowCascade,
  WindowTile,
  WindowArrangeIcons,
  WindowCloseAll,
  // "&Help"
  HelpMenu,
  HelpTopics,
  HelpAbout,
  Count_
};
inline constexpr std::size_t MainItemCount = static_cast<std::size_t>(TMainItem::Count_);

// One entry of the menu: a separator when Caption is "-".
struct TMenuEntry {
  TMainItem Item = TMainItem::None;
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool Checkable = false;
  std::vector<TMenuEntry> Items;  // a sub-menu when not empty (or for a top-level menu)
};

// The menu bar, menus in order.
const std::vector<TMenuEntry>& MainMenuTable();
// The entry of an item (throws std::logic_error for None or an unknown item).
const TMenuEntry& MainMenuEntry(TMainItem item);

struct TItemState {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
};

// The state of every item, starting from the table.
class TMainMenuState {
 public:
  TMainMenuState();
  const TItemState& operator[](TMainItem item) const { return States[static_cast<std::size_t>(item)]; }
  TItemState& operator[](TMainItem item) { return States[static_cast<std::size_t>(item)]; }
  bool Enabled(TMainItem item) const { return (*this)[item].Enabled; }
  void SetEnabled(TMainItem item, bool enabled) { (*this)[item].Enabled = enabled; }

 private:
  std::array<TItemState, MainItemCount> States;
};

// The items that the main window carries out itself: the tool bar, status bar
// and project explorer toggles and the arrangement of the child windows.
bool IsWindowItem(TMainItem item);

// What the "&Analysis" menu's rules look at when it opens.
struct TAnalysisMenuInputs {
  bool HasAnalysis = false;        // an analysis object exists
  bool HasClassAttribute = false;  // the grid has a class attribute
  int32_t PriorsUsable = 1;        // the parameter store's flags
  int32_t CostsUsable = 0;
  int32_t PositiveValueNeeded = 0;
};

// Opening "&Analysis": with an analysis object, stopping, classifying, testing
// and the curves are offered and learning, evaluating, selecting and the
// settings are not (and the reverse without one); without a class attribute
// nothing that needs one is offered; priors, costs and the positive class only
// where the chosen method uses them.
void ApplyAnalysisMenuRules(TMainMenuState& menu, const TAnalysisMenuInputs& in);

// Opening "&Induction method": a method or an aggregation can be chosen only
// while no analysis object exists. True when the user must be told to stop the
// analysis first.
bool ApplyInductionMenuRules(TMainMenuState& menu, bool hasAnalysis);

}  // namespace varnel
