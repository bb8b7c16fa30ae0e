// The regression program's main menu as data: the table of items with their
// captions, shortcuts and visibility, the state of every item while the
// program runs, and the rules by which the program's mode enables items.
//
// The Qt main window (ui/UFrmMainDrovask) builds its menu bar from
// DrovaskMenuTable() and mirrors the state kept here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UFrmMainMenu.h"  // TItemState

namespace varnel {

// Every item of the main menu, menus and sub-menus included.
enum class TDrovaskItem : uint8_t {
  None,
  // "&Fichier"
  FileMenu,
  New,
  Open,
  Import,
  Save,
  SaveAs,
  Quit,
  // "&Edition"
  EditMenu,
  Cut,
  Copy,
  Paste,
  Replace,
  // "A&nalyse"
  AnalysisMenu,
  MultipleRegression,
  RegressionSUR,
  Reset,
  Results,
  NormalityMenu,
  NormalityTest,
  HenryLine,
  AutocorrelationMenu,
  AutocorrelationTest,
  AutocorrelationTreatment,
  HeteroscedasticityMenu,
  HeteroscedasticityTest,
  HeteroscedasticityTreatment,
  OutliersMenu,
  DFBetas,
  InfluentialPoints,
  Charts,
  // "&Fenêtre"
  WindowMenu,
  Tile,
  Cascade,
  // "&Aide"
  HelpMenu,
  Index,
  About,
  Count_
};
inline constexpr std::size_t DrovaskItemCount = static_cast<std::size_t>(TDrovaskItem::Count_);

// One entry of the menu; a sub-menu when Items is not empty.
struct TDrovaskMenuEntry {
  TDrovaskItem Item = TDrovaskItem::None;
  std::string Caption;
  bool Visible = true;
  std::string Shortcut;  // "Ctrl+X", or empty
  std::vector<TDrovaskMenuEntry> Items;
};

// The menu bar, menus in order.
const std::vector<TDrovaskMenuEntry>& DrovaskMenuTable();
// The entry of an item (throws std::logic_error for None or an unknown item).
const TDrovaskMenuEntry& DrovaskMenuEntry(TDrovaskItem item);
// The captions from the top menu down to the item, without their "&":
// {"Analyse", "Résultats", "Droite de Henry"} for the Henry line.
std::vector<std::string> DrovaskMenuPath(TDrovaskItem item);

class TDrovaskMenuState {
 public:
  TDrovaskMenuState();
  const TItemState& operator[](TDrovaskItem item) const { return States[static_cast<std::size_t>(item)]; }
  TItemState& operator[](TDrovaskItem item) { return States[static_cast<std::size_t>(item)]; }
  bool Enabled(TDrovaskItem item) const { return (*this)[item].Enabled; }
  void SetEnabled(TDrovaskItem item, bool enabled) { (*this)[item].Enabled = enabled; }

 private:
  std::array<TItemState, DrovaskItemCount> States;
};

// The program's mode: editing the data, or reading the results of the
// regression estimated last.
enum class TDrovaskMode { Edition, Analysis };

// Edition: the two estimations are offered and "&Résultats" is not; analysis:
// the reverse, except after a seemingly-unrelated estimation, which offers no
// result window either.
void ApplyModeRules(TDrovaskMenuState& menu, TDrovaskMode mode, bool afterSUR = false);

}  // namespace varnel
