// The rule list window "Association Rules" of the in-memory A PRIORI run,
// without its window: the display order of the engine's rules (rule
// numbers, 1..number of rules at first), the cells of its six columns, the
// sort on a measure column (each click flips that column's direction), the
// prune from a row down, the save of the rules' texts and the dataset made
// from the rules ("Dataset from rules": one column per item, one row per
// rule, 1 where the item stands in the antecedent, 2 in the consequent).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/miners/UAssocAPriori.h"
#include "platform/UiPort.h"

namespace varnel {

class TListeVariable;

inline constexpr const char* SAssocRulesCaption = "Association Rules";
inline constexpr const char* SSelectItemBefore = "You must select an item before";
inline constexpr const char* SRuleBaseFilter = "Text rulebase|*.txt";
inline constexpr const char* SDataFromRulesClass = "TFrmDataFromRules";
inline constexpr const char* SDataFromRulesCaption = "Dataset from rules";

struct TAssocRuleColumn {
  const char* Header;
  int Width;  // 0: the view's default
};
inline constexpr int AssocRuleColumnCount = 6;
const std::array<TAssocRuleColumn, AssocRuleColumnCount>& AssocRuleColumns();

// The list's font: one point more while below 15, one less while above 6.
int ZoomIn(int points);
int ZoomOut(int points);

class TAssocRuleList {
 public:
  explicit TAssocRuleList(TAssocBase& engine);

  int32_t RowCount() const { return static_cast<int32_t>(Order.size()); }
  // "N°" (the rule number), "Rule" (IF ... THEN ...), "Length", then the
  // measures with three decimals.
  std::string CellText(int32_t row, int column) const;
  // "<number of rules> rules".
  std::string CountText() const;
  // A click on "Length", "Support", "Confidence" or "Lift": that column's
  // direction flips and the order follows it; false for the other columns.
  bool ColumnClick(int column);
  // Deletes from the engine the rules of the row and of every row below it;
  // the order becomes 1..number of rules left. With no row (-1), the warning
  // and false.
  bool Prune(int32_t row);
  // The save dialog, then one line per rule in the engine's order (its full
  // text); false when no file was chosen or it could not be written (told by
  // an error box with the system's reason).
  bool Save();
  // Writes the file through the safe save: a failure leaves the previous file
  // as it was and throws std::runtime_error naming the file and the reason.
  void SaveTo(const std::string& path) const;
  // The rule at a row.
  const TAssociationRule& RuleAt(int32_t row) const;

  TAssocBase& Engine;
  std::vector<int32_t> Order;                        // rule numbers from 1
  std::array<int8_t, 4> Directions{{1, 1, 1, 1}};   // columns 2..5: 1 ascending, 0 descending

 private:
  void ResetOrder();
};

// One discrete column per item (attribute name, "_", category label, cut to
// 25 characters; categories 0 "0", 1 "antecedent", 2 "consequent") and one
// row per rule. A condition that matches no item raises EInvalidArgument
// "erreur incompréhensible, recherche de variables bitstructure".
std::unique_ptr<TListeVariable> DatasetFromRules(const TAssocBase& engine);

struct TDataFromRulesResult : platform::ResultObject {
  explicit TDataFromRulesResult(std::unique_ptr<TListeVariable> dataset);
  ~TDataFromRulesResult() override;
  std::string WindowClass() const override { return SDataFromRulesClass; }
  std::string Caption() const override { return SDataFromRulesCaption; }
  std::unique_ptr<TListeVariable> Dataset;
};

}  // namespace varnel
