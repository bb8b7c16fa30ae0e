// Dense matrices of 80-bit extended reals, indexed from 1, on which every
// computation of the regression program works, and the operations that make
// a new matrix from others (product, difference, transpose, copy, inverse,
// quasi-difference, row deletion) or read a column (mean, sum of squares,
// sort in place).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "core/data/model/UExceptions.h"
#include "core/data/stats/acrcy.h"

namespace varnel {

// The engine computes in x87 extended precision: long double must carry a
// 64-bit mantissa (x86-64 Linux); anything narrower would change the results.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the regression engine needs 80-bit extended reals (64-bit mantissa)");

// Raised by matrix operations on shapes that do not fit, or on a singular matrix.
class EInvalidOperation : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// The texts of the matrix errors.
extern const char* const MsgIncompatibleMatrices;  // "Paramètres de matrices incompatibles"
extern const char* const MsgSingularMatrix;        // raised by Inverse
extern const char* const MsgSingularMatrixInto;    // raised by InverseInto

// Pivots whose absolute value is below this are skipped by the inverse.
inline constexpr Extended SingularPivot = 1e-30L;
// Returned by ColumnMean and SumOfSquares for a column the matrix does not have.
inline constexpr Extended AbsentColumn = -1e38L;

// A rows x cols matrix, all elements 0.0 at creation, stored row after row in
// one block. Element access does not check its indices: rows run from 1 to
// Rows, columns from 1 to Cols, and callers keep inside them. The class can be
// moved but not copied implicitly: Copy makes a copy on purpose.
class PManipMatMM {
 public:
  PManipMatMM() = default;
  PManipMatMM(int rows, int cols);

  PManipMatMM(PManipMatMM&&) noexcept = default;
  PManipMatMM& operator=(PManipMatMM&&) noexcept = default;
  PManipMatMM(const PManipMatMM&) = delete;
  PManipMatMM& operator=(const PManipMatMM&) = delete;

  int Rows() const { return NRows; }
  int Cols() const { return NCols; }

  void Put(int row, int col, Extended value) { Data[Index(row, col)] = value; }
  Extended Get(int row, int col) const { return Data[Index(row, col)]; }
  Extended& At(int row, int col) { return Data[Index(row, col)]; }
  const Extended& At(int row, int col) const { return Data[Index(row, col)]; }

  // The Cols elements of a row (row from 1), element j - 1 being column j.
  Extended* Row(int row) { return Data.data() + std::size_t(row - 1) * std::size_t(NCols); }
  const Extended* Row(int row) const {
    return Data.data() + std::size_t(row - 1) * std::size_t(NCols);
  }

  // Sets every element to 0.0 and the diagonal to 1.0 (a square matrix).
  void SetIdentity();

 private:
  std::size_t Index(int row, int col) const {
    return std::size_t(row - 1) * std::size_t(NCols) + std::size_t(col - 1);
  }

  int NRows = 0;
  int NCols = 0;
  std::vector<Extended> Data;
};

// R = A B. Requires B.Rows = A.Cols.
PManipMatMM Product(const PManipMatMM& a, const PManipMatMM& b);
// R = A - B. Requires equal shapes.
PManipMatMM Difference(const PManipMatMM& a, const PManipMatMM& b);
// R(j, i) = A(i, j).
PManipMatMM Transpose(const PManipMatMM& a);
// An element-by-element copy.
PManipMatMM Copy(const PManipMatMM& a);
// A^-1 by Gauss-Jordan elimination. Requires a square matrix; raises
// MsgSingularMatrix when no usable pivot is left in a column.
PManipMatMM Inverse(const PManipMatMM& a);
// Mean of column j; AbsentColumn when the matrix has no column j.
Extended ColumnMean(const PManipMatMM& a, int col);
// Sum over the rows of (A(i, j) - mean)^2; AbsentColumn when there is no column j.
Extended SumOfSquares(const PManipMatMM& a, int col);
// Sorts the values of column j ascending in place; other columns do not move.
void SortColumn(PManipMatMM& a, int col);
// Sorts the whole rows of A (and the same rows of `companion`, when given)
// ascending by column j; ties keep no particular order.
void SortRowsByColumn(PManipMatMM& a, int col, PManipMatMM* companion = nullptr);

// Quicksort of the positions lo..hi on the middle position's key: key(i)
// reads the value at position i, swap(i, j) exchanges two positions. The
// smaller part is sorted by recursion and the larger one by the loop, so the
// depth stays logarithmic whatever the data.
template <class Key, class Swap>
void MiddlePivotSort(int lo, int hi, const Key& key, const Swap& swap) {
  while (lo < hi) {
    const Extended pivot = key((lo + hi) / 2);
    int i = lo;
    int j = hi;
    while (i <= j) {
      while (key(i) < pivot) ++i;
      while (key(j) > pivot) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) MiddlePivotSort(lo, j, key, swap);
      lo = i;
    } else {
      if (i < hi) MiddlePivotSort(i, hi, key, swap);
      hi = j;
    }
  }
}
// R(i, j) = A(i + 1, j) - rho A(i, j), with A.Rows - 1 rows.
PManipMatMM QuasiDifference(const PManipMatMM& a, Extended rho);
// The rows of A in order without row k.
PManipMatMM DeleteRow(const PManipMatMM& a, int row);

// The elimination shared by Inverse and InverseInto: w is a working copy of
// the square matrix (destroyed), r receives the inverse. Returns false when
// the matrix is singular (r is then meaningless).
bool GaussJordanInverse(PManipMatMM& w, PManipMatMM& r);

}  // namespace varnel
