// The attribute picker "Select attributes for analysis" without its window:
// every attribute of the dataset on the left (several may be selected), the
// chosen ones on the right, the buttons ">>", "Clear selection", "Ok" and
// "Cancel", and a message line. On OK the grid's predictive attributes become
// the chosen ones, in order (the attributes stay in the dataset).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TApprentissageGrid;
class TDataVar;

inline constexpr const char* SSelectAttributesCaption = "Select attributes for analysis";
inline constexpr const char* SNumericAsBinary = "WARNING: Numeric attributes are treated as binary ones.";
inline constexpr const char* SEmptySelection = "Empty selection";

struct TDlgSelectAttributes : platform::DialogRequest {
  std::string ClassName() const override { return "TDlgSelectAttributes"; }

  struct TChoice {
    std::string Name;
    bool Continuous = false;
    TDataVar* Attribute = nullptr;
  };
  std::vector<TChoice> Source;  // LstSource: every attribute of the dataset, in order
  std::vector<int32_t> Dest;    // LstDest: positions in Source, in the order chosen
  std::string Message;          // stMsg

  // Run's start: the message cleared, Source filled with the dataset's
  // attributes and Dest with the grid's predictive attributes, both in order.
  void Fill(const TApprentissageGrid& grid);
  // ">>": the message cleared; each selected attribute (positions in Source,
  // in list order) whose name is not yet chosen is added at the end; adding a
  // continuous one sets the warning that it is treated as binary.
  void Add(const std::vector<int32_t>& selected);
  // "Clear selection".
  void Clear() { Dest.clear(); }
  // Closing with OK: refused with "Empty selection" in the message line when
  // nothing is chosen. Cancel always closes.
  bool CanClose(bool ok);
  // "Ok": the grid's predictive attributes become the chosen ones.
  void Apply(TApprentissageGrid& grid) const;
};

// The picker on the grid through the port; true when it ended with OK (the
// grid's predictive attributes have then been replaced).
bool SelectAttributes(TApprentissageGrid& grid);

}  // namespace varnel
