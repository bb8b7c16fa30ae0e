// "Priors class distribution": the prior class distribution of the class
// attribute edited as a two-column string grid (the category labels, then
// their "Frequencies"), and the size of the population the priors describe.
// Element 0 of the priors vector holds that size, not a total.
//
// The dialog works on its own texts: the grid's priors, element 0 included,
// change only when the dialog closes with OK, the priors are numbers between
// 0 and 1 summing to 1 within 0.01 and the size is a positive number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/UiPort.h"

namespace varnel {

class TDataVar;
class TVecteur;

inline constexpr const char* SPriorsWrong = "One (or several) priors values are wrong";
inline constexpr const char* SPopulationSizeWrong = "The size of population must be a positive number";

struct TFrmFixerPriors : platform::DialogRequest {
  static constexpr const char* Caption = "Priors class distribution";
  static constexpr const char* FrequenciesHeader = "Frequencies";
  static constexpr const char* SizePanel = " Size of population : ";
  static constexpr const char* DefaultSize = "100";
  // The largest distance between the priors' sum and 1.
  static constexpr double SumTolerance = 0.01;
  std::string ClassName() const override { return "TFrmFixerPriors"; }

  std::string ClassAttribute;  // the class attribute's name
  int32_t K = 0;               // number of classes
  // StgPriors: 2 x (K + 1) texts, cell (col, row) at [row * 2 + col]; row 0
  // is the header, column 0 the labels, column 1 the priors.
  std::vector<std::string> StgPriors;
  std::string EdSize = DefaultSize;
  bool Valid = true;
  bool Confirmed = false;
  // Of the last OK: the size of population parsed and was positive.
  bool SizeValid = true;

  std::string& Cell(int32_t col, int32_t row) { return StgPriors[size_t(row) * 2 + col]; }
  const std::string& Cell(int32_t col, int32_t row) const { return StgPriors[size_t(row) * 2 + col]; }

  // Showing: "Frequencies" over column 1, row i the label of category i and
  // priors[i]; the size of population is the one stored by an earlier OK, or
  // "100".
  void FormShow(const TDataVar& classAttribute, const TVecteur& priors);
  // OK: Confirmed, and Valid when every prior is a number between 0 and 1,
  // their sum is 1 within 0.01 and the size of population a positive number.
  void BtnOkClick();
  // Cancel: not Confirmed, Valid.
  void BtnCancelClick();
  // Closing is allowed only when Valid; refused after OK with the error box.
  bool FormCloseQuery();
  // The priors of a confirmed, valid dialog into the vector: element 0 the
  // size of population, element i the number of row i. Nothing is written
  // otherwise; false then.
  bool StorePriors(TVecteur& priors) const;

 private:
  bool ReadPriors(std::vector<double>& values) const;
  bool ReadSize(double& size) const;
};

// "Set pr&iors...": the dialog on the class attribute's priors; the vector
// takes the new priors and size only when the dialog closes with OK and they
// are valid. True when the priors changed.
bool SetPriors(const TDataVar& classAttribute, TVecteur& priors);

}  // namespace varnel
