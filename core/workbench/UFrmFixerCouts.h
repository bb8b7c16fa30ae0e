// "Misclassification costs": the cost matrix of the class attribute edited as
// a string grid. Row 0 and column 0 hold the category labels; cell (column c,
// row r) holds the cost of predicting class c for an example of class r.
//
// The dialog works on its own texts: the grid's cost matrix changes only when
// the dialog closes with OK and every cost is a whole number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TDataVar;
class TTableauCroise;

inline constexpr const char* SCostsWrong = "One (or several) costs values are wrong";

struct TFrmFixerCouts : platform::DialogRequest {
  static constexpr const char* Caption = "Misclassification costs";
  static constexpr const char* AxesLabel = "Real class (Row) vs. Classification conclusion (Column)";
  static constexpr const char* HintLine1 = "Set misclassification costs";
  static constexpr const char* HintLine2 = "Values have to integer and diagonal zero";
  std::string ClassName() const override { return "TFrmFixerCouts"; }

  std::string ClassAttribute;  // the class attribute's name
  int32_t K = 0;               // number of classes
  // StgCouts: (K + 1) x (K + 1) texts, cell (col, row) at [row * (K + 1) + col].
  std::vector<std::string> StgCouts;
  bool Valid = true;
  bool Confirmed = false;

  std::string& Cell(int32_t col, int32_t row) { return StgCouts[size_t(row) * size_t(K + 1) + col]; }
  const std::string& Cell(int32_t col, int32_t row) const { return StgCouts[size_t(row) * size_t(K + 1) + col]; }

  // Showing: the labels in row 0 and column 0, each cost formatted "0".
  void FormShow(const TDataVar& classAttribute, const TTableauCroise& costs);
  // OK: Confirmed, and Valid when every cost cell is a whole number.
  void BtnOkClick();
  // Cancel: not Confirmed, Valid.
  void BtnCancelClick();
  // Closing is allowed only when Valid; refused after OK with the error box.
  bool FormCloseQuery();
  // The costs of a confirmed, valid dialog into the matrix: Costs(r, c) := the
  // whole number of cell (c, r). Nothing is written otherwise; false then.
  bool StoreCosts(TTableauCroise& costs) const;
};

// "Set c&osts...": the dialog on the class attribute's cost matrix; the matrix
// takes the new costs only when the dialog closes with OK and they are valid.
// True when the costs changed.
bool SetCosts(const TDataVar& classAttribute, TTableauCroise& costs);

}  // namespace varnel
