// The "Attribute selection" dialog's fields: the dataset's columns, the class
// chosen among them and the predictive attributes, in the order chosen. The
// grid's attribute definition fills it and reads it back on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TDataVar;
class TListeVariable;

struct TFrmSelectVar : platform::DialogRequest {
  static constexpr const char* Caption = "Attribute selection";
  std::string ClassName() const override { return "TFrmSelectVar"; }

  // The kinds of attribute the " Attributes " list accepts: 0 "Only
  // discrete", 1 "Only continuous", 2 "Both".
  int32_t RgType = 0;
  const TListeVariable* Dataset = nullptr;
  // " Variables ": every column's name, each entry carrying its column, in
  // dataset order.
  std::vector<std::string> LstBoxVar;
  std::vector<TDataVar*> LstBoxVarColumns;
  // " Class ": the class attribute's name ("" for none).
  std::string EdClass;
  // " Attributes ": the predictive attributes' names, in the order chosen.
  std::vector<std::string> LstBoxAttributes;

  // ---- the dialog's rules (the form's drag and drop calls them) ----
  // A column of this kind may join " Attributes " under RgType: 0 discrete
  // (kind 1 or 2), 1 continuous (kind 0), 2 any.
  bool KindAccepted(uint8_t kind) const;
  // Dropping the selected items of " Variables " (their positions) onto
  // " Attributes ": each one not there yet, not the class and of an accepted
  // kind is appended, in the order given.
  void DropOnAttributes(const std::vector<int32_t>& selected);
  // Dragging item `index` of " Variables " over " Class ": accepted when it is
  // not among the attributes and its kind is 1.
  bool ClassDragOver(int32_t index) const;
  // Dropping it there: the class becomes its name (a refused item changes
  // nothing).
  void DropOnClass(int32_t index);
  // OK: a class and at least one attribute.
  bool OkEnabled() const { return !EdClass.empty() && !LstBoxAttributes.empty(); }

 private:
  const TDataVar* ColumnAt(int32_t index) const;
  bool IsAttribute(const std::string& name) const;
};

}  // namespace varnel
