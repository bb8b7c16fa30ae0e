/*
 * Runs the matrix operations as row loops that write into a fresh result whose elements start at
 * 0.0. Shapes are checked first and a mismatch throws, while a column number outside the matrix
 * makes the column readers return AbsentColumn and the sorts do nothing. Inversion copies its
 * argument and gives the copy to the elimination, which destroys it and returns false for a
 * singular matrix, so that the caller picks the message. Pointers obtained from Row are indexed
 * from 0, although rows and columns count from 1 elsewhere.
 */
#include "apps/regression/MATRIXMM.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace varnel {

const char* const MsgIncompatibleMatrices = "Paramètres de matrices incompatibles";
const char* const MsgSingularMatrix = "Matrice singulière";
const char* const MsgSingularMatrixInto = "Matrice Singulière";

namespace {

[[noreturn]] void Incompatible() { throw EInvalidOperation(MsgIncompatibleMatrices); }

}  // namespace

PManipMatMM::PManipMatMM(int rows, int cols) {
  if (rows < 0 || cols < 0) Incompatible();
  NRows = rows;
  NCols = cols;
  // Both factors are widened before the multiplication: 50000 x 50000 elements would already
  // overflow an int.
  Data.assign(std::size_t(rows) * std::size_t(cols), 0.0L);
}

void PManipMatMM::SetIdentity() {
  std::fill(Data.begin(), Data.end(), 0.0L);
  // The double bound keeps the diagonal inside a matrix that is not square: 2 x 3 gets ones at (1,
  // 1) and (2, 2) only.
  for (int i = 1; i <= NRows && i <= NCols; ++i) At(i, i) = 1.0L;
}

PManipMatMM Product(const PManipMatMM& a, const PManipMatMM& b) {
  if (b.Rows() != a.Cols()) Incompatible();
  PManipMatMM r(a.Rows(), b.Cols());
  const int inner = a.Cols();
  const int cols = b.Cols();
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    Extended* ri = r.Row(i);
    // Row i of R accumulates A(i, m) times row m of B: the same sums, in the
    // same order of m, as the element-by-element definition.
    for (int m = 1; m <= inner; ++m) {
      const Extended aim = ai[m - 1];
      const Extended* bm = b.Row(m);
      for (int j = 0; j < cols; ++j) ri[j] += aim * bm[j];
    }
  }
  return r;
}

PManipMatMM Difference(const PManipMatMM& a, const PManipMatMM& b) {
  if (a.Rows() != b.Rows() || a.Cols() != b.Cols()) Incompatible();
  PManipMatMM r(a.Rows(), a.Cols());
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    const Extended* bi = b.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < a.Cols(); ++j) ri[j] = ai[j] - bi[j];
  }
  return r;
}

PManipMatMM Transpose(const PManipMatMM& a) {
  PManipMatMM r(a.Cols(), a.Rows());
  for (int i = 1; i <= a.Rows(); ++i)
    for (int j = 1; j <= a.Cols(); ++j) r.At(j, i) = a.At(i, j);
  return r;
}

PManipMatMM Copy(const PManipMatMM& a) {
  PManipMatMM r(a.Rows(), a.Cols());
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < a.Cols(); ++j) ri[j] = ai[j];
  }
  return r;
}

// Applies to r, which starts as the identity, every row operation that makes w diagonal, then
// divides by that diagonal. For w = [0 2; 1 1], row 2 is added to row 1, giving [1 3] and r's row
// [1 1]; clearing both columns leaves the diagonal 1, -2 and r = [-0.5 1; -1 0], and the final
// division gives [-0.5 1; 0.5 0].
bool GaussJordanInverse(PManipMatMM& w, PManipMatMM& r) {
  const int n = w.Rows();
  r.SetIdentity();
  for (int i = 1; i <= n; ++i) {
    // The first row from i down whose element in column i is usable; rows are
    // not exchanged: the pivot row is added to row i.
    int j = i;
    while (j <= n && std::fabs(w.At(j, i)) < SingularPivot) ++j;
    // Rows above i already serve as pivot rows of earlier columns, so they are not searched; w and
    // r stay half transformed on this exit.
    if (j > n) return false;
    if (j != i) {
      Extended* wi = w.Row(i);
      Extended* ri = r.Row(i);
      const Extended* wj = w.Row(j);
      const Extended* rj = r.Row(j);
      for (int l = 0; l < n; ++l) {
        wi[l] += wj[l];
        ri[l] += rj[l];
      }
    }
    const Extended* wi = w.Row(i);
    const Extended* ri = r.Row(i);
    for (int k = 1; k <= n; ++k) {
      if (k == i) continue;
      Extended* wk = w.Row(k);
      Extended* rk = r.Row(k);
      // Taken before the loop, which overwrites the numerator wk[i - 1]. Rows above i are reduced
      // as well as those below, so no back substitution is needed.
      const Extended f = wk[i - 1] / wi[i - 1];
      for (int l = 0; l < n; ++l) {
        wk[l] -= f * wi[l];
        rk[l] -= f * ri[l];
      }
    }
  }
  for (int d = 1; d <= n; ++d) {
    const Extended diag = w.At(d, d);
    Extended* rd = r.Row(d);
    for (int l = 0; l < n; ++l) rd[l] /= diag;
  }
  return true;
}

PManipMatMM Inverse(const PManipMatMM& a) {
  if (a.Rows() != a.Cols()) Incompatible();
  PManipMatMM r(a.Rows(), a.Rows());
  PManipMatMM w = Copy(a);
  if (!GaussJordanInverse(w, r)) throw EInvalidOperation(MsgSingularMatrix);
  return r;
}

Extended ColumnMean(const PManipMatMM& a, int col) {
  if (col < 1 || col > a.Cols()) return AbsentColumn;
  Extended sum = 0.0L;
  for (int i = 1; i <= a.Rows(); ++i) sum += a.At(i, col);
  return sum / a.Rows();
}

Extended SumOfSquares(const PManipMatMM& a, int col) {
  if (col < 1 || col > a.Cols()) return AbsentColumn;
  const Extended mean = ColumnMean(a, col);
  Extended sum = 0.0L;
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended d = a.At(i, col) - mean;
    sum += d * d;
  }
  return sum;
}

void SortColumn(PManipMatMM& a, int col) {
  if (col < 1 || col > a.Cols()) return;
  MiddlePivotSort(
      1, a.Rows(), [&a, col](int i) { return a.At(i, col); },
      [&a, col](int i, int j) { std::swap(a.At(i, col), a.At(j, col)); });
}

void SortRowsByColumn(PManipMatMM& a, int col, PManipMatMM* companion) {
  if (col < 1 || col > a.Cols()) return;
  // Tested before the first exchange, so that a mismatch leaves both matrices in their initial
  // order.
  if (companion && companion->Rows() != a.Rows()) Incompatible();
  auto swapRows = [](PManipMatMM& m, int i, int j) {
    std::swap_ranges(m.Row(i), m.Row(i) + m.Cols(), m.Row(j));
  };
  MiddlePivotSort(
      1, a.Rows(), [&a, col](int i) { return a.At(i, col); },
      [&](int i, int j) {
        swapRows(a, i, j);
        if (companion) swapRows(*companion, i, j);
      });
}

PManipMatMM QuasiDifference(const PManipMatMM& a, Extended rho) {
  if (a.Rows() < 1) Incompatible();
  PManipMatMM r(a.Rows() - 1, a.Cols());
  for (int i = 1; i < a.Rows(); ++i) {
    const Extended* cur = a.Row(i);
    const Extended* next = a.Row(i + 1);
    Extended* ri = r.Row(i);
    // With rho = 0.5, successive values 10 and 14 give 14 - 5 = 9.
    for (int j = 0; j < a.Cols(); ++j) ri[j] = next[j] - rho * cur[j];
  }
  return r;
}

PManipMatMM DeleteRow(const PManipMatMM& a, int row) {
  if (row < 1 || row > a.Rows()) Incompatible();
  PManipMatMM r(a.Rows() - 1, a.Cols());
  // Falls one behind i once the deleted row is passed: without row 2, rows 1, 3, 4 land in 1, 2,
  // 3.
  int target = 1;
  for (int i = 1; i <= a.Rows(); ++i) {
    if (i == row) continue;
    const Extended* ai = a.Row(i);
    Extended* ri = r.Row(target++);
    for (int j = 0; j < a.Cols(); ++j) ri[j] = ai[j];
  }
  return r;
}

}  // namespace varnel
