/*
 * Holds the main menu as one constant tree and answers lookups and state changes against it. The
 * tree is built on first use and handed out by reference, so pointers to its entries stay valid
 * between calls. A lookup walks the tree depth first and gathers the path from the top menu to the
 * item, from which both the entry and the caption path are read. A new state object copies the
 * tree's visibility flags; the mode rules afterwards change enabled flags only.
 */
#include "UFrmMainDrovaskMenu.h"

#include <stdexcept>

namespace varnel {

namespace {

using D = TDrovaskItem;

TDrovaskMenuEntry Entry(D item, const char* caption, std::vector<TDrovaskMenuEntry> items = {}) {
  return {item, caption, true, {}, std::move(items)};
}
TDrovaskMenuEntry Keyed(D item, const char* caption, const char* shortcut) {
  return {item, caption, true, shortcut, {}};
}
// Works on its own copy of the entry, so it can wrap an Entry() call inside the table's
// initializer. The entry stays in the tree and lookups still find it.
TDrovaskMenuEntry Hidden(TDrovaskMenuEntry e) {
  e.Visible = false;
  return e;
}

std::vector<TDrovaskMenuEntry> BuildTable() {
  return {
      Entry(D::FileMenu, "&Fichier",
            {Entry(D::New, "&Nouveau"), Entry(D::Open, "&Ouvrir..."), Entry(D::Import, "&Importer..."),
             Entry(D::Save, "&Enregistrer"), Entry(D::SaveAs, "Enregistrer &sous..."), Entry(D::Quit, "&Quitter")}),
      Entry(D::EditMenu, "&Edition",
            {Keyed(D::Cut, "&Couper", "Ctrl+X"), Keyed(D::Copy, "C&opier", "Ctrl+C"),
             Keyed(D::Paste, "Co&ller", "Ctrl+V"), Entry(D::Replace, "&Remplacer...")}),
      Entry(D::AnalysisMenu, "A&nalyse",
            {Entry(D::MultipleRegression, "&Regression multiple linéaire..."),
             Hidden(Entry(D::RegressionSUR, "Regression SUR...")),
             Entry(D::Reset, "R&éinitialiser"),
             Entry(D::Results, "&Résultats",
                   {Entry(D::NormalityMenu, "&Test de Nomalité des résidus",
                          {Entry(D::NormalityTest, "T&est"), Entry(D::HenryLine, "&Droite de Henry")}),
                    Entry(D::AutocorrelationMenu, "&Autocorrélation",
                          {Entry(D::AutocorrelationTest, "T&est"),
                           Entry(D::AutocorrelationTreatment, "Tr&aitement...")}),
                    Entry(D::HeteroscedasticityMenu, "&Hétéroscédasticité",
                          {Entry(D::HeteroscedasticityTest, "T&est..."),
                           Entry(D::HeteroscedasticityTreatment, "T&raitement...")}),
                    Entry(D::OutliersMenu, "&Points Aberrants",
                          {Entry(D::DFBetas, "&DFBeta et DFBetas"), Entry(D::InfluentialPoints, "&Autres...")}),
                    Entry(D::Charts, "&Graphiques")})}),
      Entry(D::WindowMenu, "&Fenêtre", {Entry(D::Tile, "&Mosaïque"), Entry(D::Cascade, "&Cascade")}),
      Entry(D::HelpMenu, "&Aide", {Entry(D::Index, "&Index"), Entry(D::About, "A &propos...")}),
  };
}

// The path of captions down to the item; false when it is not below entries.
bool FindPath(const std::vector<TDrovaskMenuEntry>& entries, D item, std::vector<const TDrovaskMenuEntry*>& path) {
  // The path doubles as the search stack: an entry is pushed before its children are tried and
  // popped when they fail. For HenryLine the file and edit menus are pushed and popped again, and
  // the path ends as AnalysisMenu, Results, NormalityMenu, HenryLine.
  for (const TDrovaskMenuEntry& e : entries) {
    path.push_back(&e);
    if (e.Item == item || FindPath(e.Items, item, path)) return true;
    path.pop_back();
  }
  return false;
}

std::vector<const TDrovaskMenuEntry*> PathOf(D item) {
  std::vector<const TDrovaskMenuEntry*> path;
  // None is the default Item of an entry, so it is refused before any search. Count_ is in no
  // entry and fails in the search itself.
  if (item == D::None || !FindPath(DrovaskMenuTable(), item, path))
    throw std::logic_error("No such main menu item");
  return path;
}

void CopyStates(const std::vector<TDrovaskMenuEntry>& entries, TDrovaskMenuState& state) {
  for (const TDrovaskMenuEntry& e : entries) {
    // Each item takes its own flag only: a hidden parent does not mark its children hidden. Items
    // without an entry, such as None, keep the defaults of TItemState.
    state[e.Item].Visible = e.Visible;
    CopyStates(e.Items, state);
  }
}

std::string WithoutAccelerator(const std::string& caption) {
  // Dropping single bytes is sound in UTF-8, where '&' cannot occur inside an accented letter.
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

}  // namespace

const std::vector<TDrovaskMenuEntry>& DrovaskMenuTable() {
  static const std::vector<TDrovaskMenuEntry> table = BuildTable();
  return table;
}

// back() needs a non-empty path, which PathOf guarantees by throwing when nothing is found.
const TDrovaskMenuEntry& DrovaskMenuEntry(TDrovaskItem item) { return *PathOf(item).back(); }

std::vector<std::string> DrovaskMenuPath(TDrovaskItem item) {
  std::vector<std::string> captions;
  for (const TDrovaskMenuEntry* e : PathOf(item)) captions.push_back(WithoutAccelerator(e->Caption));
  return captions;
}

TDrovaskMenuState::TDrovaskMenuState() { CopyStates(DrovaskMenuTable(), *this); }

void ApplyModeRules(TDrovaskMenuState& menu, TDrovaskMode mode, bool afterSUR) {
  const bool edition = mode == TDrovaskMode::Edition;
  menu.SetEnabled(D::MultipleRegression, edition);
  menu.SetEnabled(D::RegressionSUR, edition);
  // Only the sub-menu's own flag changes, not those of the items below it. In edition mode
  // afterSUR makes no difference.
  menu.SetEnabled(D::Results, !edition && !afterSUR);
}

}  // namespace varnel
