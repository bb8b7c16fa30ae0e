// The "Attribute selection" dialog's fields: the dataset's columns, the class
// chosen among them and the predictive attributes, in the order chosen. The
// grid's attribute definition fills it and reads it back on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

class TDataVar;
class TListeVariable;

struct TFrmSelectVar : platform::DialogRequest {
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
};

}  // namespace varnel
