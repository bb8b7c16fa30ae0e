/*
 * Applies the rules of the attribute dialog: a dropped position is turned into its column, checked
 * by kind and against the names already chosen, and stored by name, so that a drop cannot make one
 * name both class and attribute.
 */
#include "core/data/grid/Apprentissage_SelectVar.h"

#include <algorithm>

#include "core/data/model/UListeVariable.h"

namespace varnel {

bool TFrmSelectVar::KindAccepted(uint8_t kind) const {
  switch (RgType) {
    case 0: return kind == 1 || kind == 2;
    case 1: return kind == 0;
    default: return true;
  }
}

// Checks both lists, as they run in parallel and are read with the same index; null for a position
// outside either.
const TDataVar* TFrmSelectVar::ColumnAt(int32_t index) const {
  if (index < 0 || index >= int32_t(LstBoxVar.size()) || index >= int32_t(LstBoxVarColumns.size())) return nullptr;
  return LstBoxVarColumns[index];
}

bool TFrmSelectVar::IsAttribute(const std::string& name) const {
  return std::find(LstBoxAttributes.begin(), LstBoxAttributes.end(), name) != LstBoxAttributes.end();
}

void TFrmSelectVar::DropOnAttributes(const std::vector<int32_t>& selected) {
  for (int32_t index : selected) {
    const TDataVar* column = ColumnAt(index);
    if (!column) continue;
    const std::string& name = LstBoxVar[index];
    // LstBoxAttributes grows within the loop, so a position given twice is added once.
    if (IsAttribute(name) || name == EdClass || !KindAccepted(column->Kind)) continue;
    LstBoxAttributes.push_back(name);
  }
}

bool TFrmSelectVar::ClassDragOver(int32_t index) const {
  const TDataVar* column = ColumnAt(index);
  return column && column->Kind == 1 && !IsAttribute(LstBoxVar[index]);
}

void TFrmSelectVar::DropOnClass(int32_t index) {
  if (ClassDragOver(index)) EdClass = LstBoxVar[index];
}

}  // namespace varnel
