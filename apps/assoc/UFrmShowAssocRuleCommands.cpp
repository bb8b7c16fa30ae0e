/*
 * Presents an engine's rules in a display order that can be sorted and pruned, and exports them.
 * Order holds rule numbers from 1 and is the one link between a row and a rule: cells read through
 * it, ColumnClick rearranges it, and Prune uses it to pick the rules to free and then rebuilds it.
 * SaveTo and DatasetFromRules ignore it and follow the engine's own order. Rules added or removed
 * elsewhere leave Order out of step with the engine.
 */
#include "apps/assoc/UFrmShowAssocRuleCommands.h"

#include <algorithm>
#include <stdexcept>

#include "apps/assoc/files/UMSRuleFile.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"

namespace varnel {

// Entry i heads the text CellText returns for column i, and ColumnClick counts columns the same
// way, so a column that moves must move in all three.
const std::array<TAssocRuleColumn, AssocRuleColumnCount>& AssocRuleColumns() {
  static const std::array<TAssocRuleColumn, AssocRuleColumnCount> columns{{
      {"N°", 30}, {"Rule", 700}, {"Length", 0}, {"Support", 0}, {"Confidence", 0}, {"Lift", 0}}};
  return columns;
}

// A size already outside the limits comes back unchanged: 20 stays 20 here.
int ZoomIn(int points) { return points < 15 ? points + 1 : points; }
int ZoomOut(int points) { return points > 6 ? points - 1 : points; }

TAssocRuleList::TAssocRuleList(TAssocBase& engine) : Engine(engine) { ResetOrder(); }

// Directions is left alone, so after a prune the next click on a column still flips from its last
// direction.
void TAssocRuleList::ResetOrder() {
  Order.resize(static_cast<size_t>(Engine.Rules.Count()));
  for (size_t i = 0; i < Order.size(); ++i) Order[i] = static_cast<int32_t>(i) + 1;
}

// The row must lie in 0..RowCount()-1; it is not checked here. Order counts rules from 1 and the
// engine from 0, hence the - 1.
const TAssociationRule& TAssocRuleList::RuleAt(int32_t row) const {
  return *Engine.Rules.Rule(Order[static_cast<size_t>(row)] - 1);
}

std::string TAssocRuleList::CellText(int32_t row, int column) const {
  const TAssociationRule& rule = RuleAt(row);
  switch (column) {
    // The rule's number, not the row's: once sorted, row 0 may show 7.
    case 0: return std::to_string(Order[static_cast<size_t>(row)]);
    case 1: return rule.RuleText();
    case 2: return std::to_string(rule.Length);
    case 3: return FormatFloatFixed(rule.Support, 3);
    case 4: return FormatFloatFixed(rule.Confidence, 3);
    case 5: return FormatFloatFixed(rule.Lift, 3);
    default: return {};
  }
}

std::string TAssocRuleList::CountText() const { return std::to_string(Engine.Rules.Count()) + " rules"; }

bool TAssocRuleList::ColumnClick(int column) {
  if (column < 2 || column > 5) return false;
  int8_t& direction = Directions[static_cast<size_t>(column - 2)];
  // Directions start at 1, so the first click on a column gives 0, descending, with the highest
  // values on top.
  direction = direction == 1 ? 0 : 1;
  auto measure = [&](int32_t number) {
    const TAssociationRule& r = *Engine.Rules.Rule(number - 1);
    return column == 2 ? r.Length : column == 3 ? r.Support : column == 4 ? r.Confidence : r.Lift;
  };
  const bool ascending = direction == 1;
  // Being stable, the sort keeps the previous order among equal values: a click on Lift, then one
  // on Confidence, leaves rules of equal confidence ordered by lift. Descending swaps the operands
  // instead of negating the result, which would call equal rules "less" both ways.
  std::stable_sort(Order.begin(), Order.end(), [&](int32_t a, int32_t b) {
    return ascending ? measure(a) < measure(b) : measure(b) < measure(a);
  });
  return true;
}

bool TAssocRuleList::Prune(int32_t row) {
  if (row < 0 || row >= RowCount()) {
    platform::ShowWarning(SSelectItemBefore);
    return false;
  }
  // The rows to drop follow the display order, so their rule numbers may be scattered through the
  // engine's list.
  std::vector<int32_t> gone(Order.begin() + row, Order.end());
  std::sort(gone.begin(), gone.end());
  // Freed from the highest number down, so that no removal shifts a rule still to be freed. With
  // Order {3, 1, 2} and row 1, indices 1 and 0 go, and the former rule 3 becomes number 1.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) Engine.Rules.FreeAt(*it - 1);
  // The engine keeps its own count beside the list; the two must agree after the removal.
  Engine.RuleCount = Engine.Rules.Count();
  ResetOrder();
  return true;
}

void TAssocRuleList::SaveTo(const std::string& path) const {
  if (path.empty()) throw std::runtime_error(CannotCreateFileMessage(path) + ". No file name");
  platform::AtomicWriter file(path);
  for (int32_t i = 0; i < Engine.Rules.Count(); ++i) file.Line(Engine.Rules.Rule(i)->GetText());
  file.Commit();
}

bool TAssocRuleList::Save() {
  platform::FileRequest request;
  request.Filter = SRuleBaseFilter;
  request.DefaultExt = "TXT";
  const std::optional<std::string> path = platform::Port().SaveFile(request);
  if (!path || path->empty()) return false;
  try {
    // The cursor lives inside the try block, so it is gone before the handler opens the error box.
    platform::BusyCursor busy;
    SaveTo(*path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  return true;
}

std::unique_ptr<TListeVariable> DatasetFromRules(const TAssocBase& engine) {
  const int32_t n = engine.Rules.Count();
  auto dataset = std::make_unique<TListeVariable>();
  dataset->Init(n, 0);
  // columns[j] belongs to engine.Items[j]. Plain pointers are kept because each column is handed
  // over to the dataset below and still has to be filled afterwards.
  std::vector<TDataVar*> columns;
  for (const TBitStructure& item : engine.Items) {
    std::string name = item.Attribute->Name + "_" + item.Category->Label;
    // Two long names may become equal once cut; columnOf compares the full attribute name and
    // label, so their columns stay distinct.
    if (name.size() > 25) name.resize(25);
    auto column = dataset->NewColumn(name, n, 1);
    column->Categories->AddCategory(0, "0");
    column->Categories->AddCategory(1, "antecedent");
    column->Categories->AddCategory(2, "consequent");
    for (int32_t r = 1; r <= n; ++r) column->SetValue(r, 0.0f);
    columns.push_back(column.get());
    dataset->AddVariable(std::move(column));
  }
  // The cast is unchecked: each condition must be a TDiscreteProposition. Its first value alone
  // picks the column, and a condition without values is looked up with an empty label.
  auto columnOf = [&](const TProposition& condition) -> TDataVar* {
    const auto& discrete = static_cast<const TDiscreteProposition&>(condition);
    const std::string label = discrete.Values->Count() > 0 ? discrete.Values->GetModalite(0)->Label : std::string();
    for (size_t j = 0; j < engine.Items.size(); ++j)
      if (engine.Items[j].Attribute->Name == condition.GetAttributeName() && engine.Items[j].Category->Label == label)
        return columns[j];
    throw EInvalidArgument(SUnknownItemColumn);
  };
  for (int32_t r = 0; r < n; ++r) {
    const TAssociationRule& rule = *engine.Rules.Rule(r);
    // Rule r fills row r + 1, as dataset rows count from 1. The consequent is written second, so
    // an item standing on both sides ends as 2.
    for (int32_t c = 0; c < rule.Count(); ++c) columnOf(*rule.GetProposition(c))->SetValue(r + 1, 1.0f);
    for (int32_t c = 0; c < rule.Consequent->Count(); ++c)
      columnOf(*rule.Consequent->GetProposition(c))->SetValue(r + 1, 2.0f);
  }
  return dataset;
}

TDataFromRulesResult::TDataFromRulesResult(std::unique_ptr<TListeVariable> dataset) : Dataset(std::move(dataset)) {}
// Defined here, where TListeVariable is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TDataFromRulesResult::~TDataFromRulesResult() = default;

}  // namespace varnel
