// From the dataset's columns to the matrices of a regression: Y (n x 1) from
// the endogenous column and X (n x p) from the exogenous columns, in list
// order, then a column of 1.0 for the constant. Values are the stored 32-bit
// floats widened to extended reals.
//
// An example with a missing value (-99999) in Y or in any column of X is left
// out: a missing value is not data. The result tells how many were left out
// and which examples the rows are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/regression/MATRIXMM.h"
#include "apps/regression/MCO.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

// A column name that no column of the dataset bears.
class EUnknownVariable : public EVarnelError {
 public:
  explicit EUnknownVariable(std::string_view name);
};

// The matrices of one regression, and where their rows come from.
struct TRegressionData {
  PManipMatMM Y;                  // n x 1 (0 x 1 where only X is built)
  PManipMatMM X;                  // n x p
  std::vector<int32_t> Examples;  // example number of each row, from 1
  int Omitted = 0;                // examples left out for a missing value
};

// The grid column (1 .. column count) of the first dataset column whose name
// equals name exactly (case-sensitive); the column count + 1 when none does.
int32_t ColumnByName(const TListeVariable& data, std::string_view name);

// Y and X of the examples 1 .. ExampleCount that have no missing value among
// the columns used; X gets the constant column last when constant is true.
// Raises EUnknownVariable for a name no column bears.
TRegressionData BuildRegressionMatrices(const TListeVariable& data, std::string_view endogenous,
                                        const std::vector<std::string>& exogenous, bool constant);

// X of the description's exogenous columns in slot order then a column of 1.0,
// whatever HasConstant says, over the given examples (for instance the rows of
// the main regression) that have no missing value in those columns; Y is empty.
TRegressionData BuildExogenousMatrix(const TRegressionDescription& description,
                                     const TListeVariable& data,
                                     const std::vector<int32_t>& examples);

}  // namespace varnel
