/*
 * Builds the menu tree once and answers every later question from it or from a flat copy of its
 * state flags. The tree stays constant after it is built; what changes at run time lives in
 * TMainMenuState, whose constructor copies the tree's flags into an array indexed by item. The two
 * rule functions write only the enabled flags of that array, so they must run again whenever the
 * analysis state they were given has changed.
 */
#include "UFrmMainMenu.h"

#include <stdexcept>

namespace varnel {

namespace {

using I = TMainItem;

// Takes its arguments by value and moves them into the entry. The flags keep the defaults of
// TMenuEntry: visible, enabled, not ticked.
TMenuEntry Item(I item, std::string caption, std::vector<TMenuEntry> items = {}) {
  TMenuEntry e;
  e.Item = item;
  e.Caption = std::move(caption);
  e.Items = std::move(items);
  return e;
}
// Takes and returns the entry by value, as the other wrappers do, so that they nest:
// Hidden(Disabled(Item(...))) clears both flags.
TMenuEntry Hidden(TMenuEntry e) {
  e.Visible = false;
  return e;
}
TMenuEntry Disabled(TMenuEntry e) {
  e.Enabled = false;
  return e;
}
TMenuEntry Ticked(TMenuEntry e) {
  e.Checkable = true;
  e.Checked = true;
  return e;
}
// Separators all share the item None, so none of them can be looked up or has a run-time state.
// Whether one is hidden is recorded only in the table.
TMenuEntry Separator() { return Item(I::None, "-"); }

// The order here is the display order. An item must appear only once: with a duplicate, Find would
// return the first entry while CopyStates would keep the flags of the last. An item left out would
// make MainMenuEntry throw, yet its state would read as visible and enabled.
std::vector<TMenuEntry> BuildTable() {
  return {
      Item(I::InductionMethodMenu, "&Induction method",
           {
               Hidden(Item(I::UserDefinedAlgorithm, "&User defined algorithm...")),
               Item(I::StandardAlgorithm, "&Standard algorithm..."),
               Hidden(Separator()),
               Hidden(Item(I::FeatureConstruction, "&Feature construction...")),
               Hidden(Disabled(Item(I::FeatureSelectionMethod, "Feature s&election..."))),
               Hidden(Separator()),
               Hidden(Item(I::BoostingStrategies, "&Boosting strategies...")),
           }),
      Item(I::AnalysisMenu, "&Analysis",
           {
               Item(I::DefineClassAttribute, "&Define class attribute..."),
               Item(I::SelectActiveExamples, "&Select active examples..."),
               Separator(),
               Disabled(Item(I::SetWeightField, "Set &weight field...")),
               Item(I::SetPriors, "Set pr&iors..."),
               Item(I::SetCosts, "Set c&osts..."),
               Item(I::SetPositiveClass, "Set positive class value..."),
               Separator(),
               Item(I::Learning, "&Learning..."),
               Item(I::StopAnalysis, "Sto&p analysis"),
               Separator(),
               Item(I::Classification, "&Classification",
                    {
                        Item(I::ClassifySameDataset, "on &same dataset"),
                        Item(I::ClassifyOtherDataset, "on &other dataset"),
                        Separator(),
                        Item(I::GenerateScores, "&generate scores",
                             {
                                 Item(I::ScoresSameDataset, "on same dataset"),
                                 Item(I::ScoresOtherDataset, "on other dataset"),
                             }),
                    }),
               Item(I::Test, "&Test..."),
               Separator(),
               Item(I::LiftRocCurve, "LIFT -- ROC curve..."),
               Separator(),
               Item(I::ErrorMeasurements, "&Error measurements",
                    {
                        Item(I::CrossValidation, "&Cross-Validation..."),
                        Item(I::Bootstrap632, ".632 &Bootstrap..."),
                        Separator(),
                        Item(I::MultipleCrossValidation, "&Multiple Cross-Validation..."),
                        Item(I::Bootstrap632Plus, ".632+ B&ootstrap..."),
                        Separator(),
                        Item(I::StratifiedCrossValidation, "&Stratified cross-validation"),
                        Item(I::ClusteredCrossValidation, "Clustered cross-validation"),
                        Separator(),
                        Item(I::BiasVarianceDecomposition, "Bias-Variance Decomposition..."),
                    }),
               Separator(),
               Item(I::FeatureSelection, "&Feature selection",
                    {
                        Item(I::FeatureSelectionFilter, "&Filter",
                             {
                                 Item(I::ReliefF, "&ReliefF (mixed attributes)..."),
                                 Item(I::PodbutMethod, "&PODBut Method (discrete attributes only)..."),
                                 Separator(),
                                 Item(I::PartialCorrelation, "Partial &Correlation (binary attributes only)..."),
                                 Item(I::BootstrapPartialCorrelation,
                                      "&Bootstrap partial correlation (binary attributes only)..."),
                                 Item(I::Mifs, "MIFS (discrete attributes only)..."),
                             }),
                        Item(I::Wrapper, "&Wrapper..."),
                    }),
               Hidden(Separator()),
               Item(I::PersonalTests, "Personnal tests",
                    {
                        Item(I::TreeSizeC45, "Taille arbre C4.5"),
                        Separator(),
                        Item(I::StratifiedCrossValidationBench, "Valid-Croisée stratifiée"),
                        Item(I::KMeansFilteringExamples, "K-Means Filtering Examples"),
                        Item(I::ClusterTestRealFiles, "Test grappes pour fichiers réels"),
                        Separator(),
                        Item(I::FeatureRanking, "Feature ranking"),
                    }),
           }),
      Hidden(Item(I::TextMenu, "&Text")),
      Item(I::ViewMenu, "&View",
           {
               Ticked(Item(I::ViewToolbars, "&Toolbars")),
               Ticked(Item(I::ViewStatusBar, "&Status bar")),
               Separator(),
               Ticked(Item(I::ViewProjectExplorer, "Project &explorer")),
           }),
      Item(I::WindowMenu, "&Window",
           {
               Item(I::WindowCascade, "&Cascade"),
               Item(I::WindowTile, "&Tile"),
               Item(I::WindowArrangeIcons, "&Arrange icons"),
               Item(I::WindowCloseAll, "Clos&e All"),
           }),
      Item(I::HelpMenu, "&Help",
           {
               Hidden(Item(I::HelpTopics, "&Topics")),
               Hidden(Separator()),
               Item(I::HelpAbout, "&About..."),
           }),
  };
}

// Depth-first search that tests an entry before its sub-menu. The result points into the given
// vector, so it is valid only as long as that vector is unchanged.
const TMenuEntry* Find(const std::vector<TMenuEntry>& entries, TMainItem item) {
  for (const auto& e : entries) {
    if (e.Item == item) return &e;
    if (const TMenuEntry* sub = Find(e.Items, item)) return sub;
  }
  return nullptr;
}

void CopyStates(const std::vector<TMenuEntry>& entries, std::array<TItemState, MainItemCount>& states) {
  for (const auto& e : entries) {
    // Separators are skipped because they would all write to the slot of None. The three values
    // follow the member order of TItemState; all are bool, so a swapped pair would still compile.
    if (e.Item != TMainItem::None) states[static_cast<std::size_t>(e.Item)] = {e.Visible, e.Enabled, e.Checked};
    CopyStates(e.Items, states);
  }
}

}  // namespace

const std::vector<TMenuEntry>& MainMenuTable() {
  // Built on the first call and kept until the program ends, which is what lets MainMenuEntry hand
  // out references into it.
  static const std::vector<TMenuEntry> table = BuildTable();
  return table;
}

const TMenuEntry& MainMenuEntry(TMainItem item) {
  // None is ruled out before the search, since Find would otherwise return the first separator of
  // the table.
  const TMenuEntry* e = item == TMainItem::None ? nullptr : Find(MainMenuTable(), item);
  if (!e) throw std::logic_error("No such main menu item");
  return *e;
}

TMainMenuState::TMainMenuState() { CopyStates(MainMenuTable(), States); }

// WindowCloseAll is left out although it sits in the same menu as the arrangement items: it also
// stops the analysis, so it has to go through the commands.
bool IsWindowItem(TMainItem item) {
  switch (item) {
    case I::ViewToolbars: case I::ViewStatusBar: case I::ViewProjectExplorer:
    case I::WindowCascade: case I::WindowTile: case I::WindowArrangeIcons:
      return true;
    default:
      return false;
  }
}

// The steps run from general to specific: the first two loops set each flag outright, and the
// later tests only switch flags off. With no analysis, a class attribute, PriorsUsable 1 and
// CostsUsable 0, SetPriors and SetCosts are both enabled first, then SetCosts is disabled again.
// For a sub-menu such as ErrorMeasurements only the parent's flag changes; CrossValidation below
// it still reads as enabled.
void ApplyAnalysisMenuRules(TMainMenuState& menu, const TAnalysisMenuInputs& in) {
  for (I item : {I::StopAnalysis, I::Classification, I::Test, I::LiftRocCurve}) menu.SetEnabled(item, in.HasAnalysis);
  for (I item : {I::Learning, I::ErrorMeasurements, I::FeatureSelection, I::SetPositiveClass, I::SetCosts,
                 I::SetPriors})
    menu.SetEnabled(item, !in.HasAnalysis);

  // StopAnalysis is not in this list, so an existing analysis can still be ended without a class
  // attribute.
  if (!in.HasClassAttribute)
    for (I item : {I::SetCosts, I::SetPriors, I::Learning, I::Classification, I::Test, I::ErrorMeasurements,
                   I::FeatureSelection, I::SetPositiveClass})
      menu.SetEnabled(item, false);

  // A flag other than 0 enables nothing by itself: while an analysis exists, SetPriors stays
  // disabled even with PriorsUsable 1.
  if (in.PriorsUsable == 0) menu.SetEnabled(I::SetPriors, false);
  if (in.CostsUsable == 0) menu.SetEnabled(I::SetCosts, false);
  if (in.PositiveValueNeeded == 0) menu.SetEnabled(I::SetPositiveClass, false);
}

// Only the enabled flags change, so BoostingStrategies, hidden in the table, stays hidden. The
// result is hasAnalysis itself; showing the message is left to the caller.
bool ApplyInductionMenuRules(TMainMenuState& menu, bool hasAnalysis) {
  menu.SetEnabled(I::StandardAlgorithm, !hasAnalysis);
  menu.SetEnabled(I::BoostingStrategies, !hasAnalysis);
  return hasAnalysis;
}

}  // namespace varnel
