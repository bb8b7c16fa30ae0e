// Variants of the matrix operations that write into result matrices the caller
// created beforehand with the right shape, so that loops refitting many
// regressions allocate nothing per pass (except the working copy of an inverse).
#pragma once

#include "apps/regression/MATRIXMM.h"

namespace varnel {

// R = A B; R must be A.Rows x B.Cols and B.Rows = A.Cols.
void ProductInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r);
// R = A - B; A, B and R of equal shape.
void DifferenceInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r);
// R(j, i) = A(i, j); R must be A.Cols x A.Rows.
void TransposeInto(const PManipMatMM& a, PManipMatMM& r);
// Copies A into R over R's rows and columns (R no larger than A).
void CopyInto(const PManipMatMM& a, PManipMatMM& r);
// R = A^-1 (square A, R of the same shape); raises MsgSingularMatrixInto.
void InverseInto(const PManipMatMM& a, PManipMatMM& r);
// R(i, j) = A(i + 1, j) - rho A(i, j); R must be (A.Rows - 1) x A.Cols.
void QuasiDifferenceInto(const PManipMatMM& a, PManipMatMM& r, Extended rho);

// The work matrices of ComputeOLSInto, made once for p coefficients.
struct TOLSWorkspace {
  explicit TOLSWorkspace(int p) : XtX(p, p), XtY(p, 1) {}
  PManipMatMM XtX;  // X'X
  PManipMatMM XtY;  // X'Y
};

// X'X (p x p) and X'Y (p x 1) accumulated in one pass over the rows of X and Y.
// When every value is a 32-bit float (the dataset's values widened) each sum is
// made as accurately as with 106 bits (exactly when the products' bits span
// fewer than about 100) before its one rounding to an extended real;
// otherwise each is an extended-real sum over the examples in order.
void CrossProductsInto(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx,
                       PManipMatMM& xty);
// The vector instructions the exact sums may use: the processor's best (the
// default), at most AVX2, or SSE2 alone. Each gives the same sums, bit for bit.
enum class TCrossProductsSimd { Best, Avx2, Sse2 };
void LimitCrossProductsSimd(TCrossProductsSimd limit);
// e'e for e = Y - X b, in one pass over the rows, without forming X b or e.
Extended ResidualSumOfSquares(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b);

// A column of X that keeps less than 1e-7 of its length outside the columns
// before it (the ratio of the squares below), the constant taken first, makes
// X'X nearly singular: what is left of it is within the rounding of the
// dataset's 32-bit values, and the fit would only amplify that rounding. (The
// same bound and order as the usual least-squares programs' pivoting, which
// drops such a column.)
inline constexpr Extended SingularRatio = 1e-14L;

// The ten stages of an ordinary-least-squares fit shared by ComputeOLS and
// ComputeOLSInto: X'X and X'Y; b and (X'X)^-1 by a symmetric elimination in
// binary128 (raising singularMessage for a singular or nearly singular matrix,
// see SingularRatio, tested with X's last column first when it is a constant,
// or when n < p), with no absolute bound on a pivot: the decision and the
// solution do not depend on the columns' scales; e'e (of 32-bit values
// Y'Y - 2 b'X'Y + b'X'X b from those sums, unless the fit is so close
// that only the residuals tell; otherwise from the residuals); sigma2 = e'e / (n - p);
// var(b) = sigma2 (X'X)^-1. onStage, when given, is called after stage k with k
// (1 to 10). Floating-point faults are tested after every stage and raise
// their error before the caller keeps anything.
// When endogenous is given and the cross products' pass could make them
// (32-bit values, X's last column a constant), it receives SCT and the
// largest |Y|, Known set; Known is false otherwise.
struct TEndogenousSums {
  bool Known = false;
  Extended Total = 0;    // the sum of squares of Y about its mean
  Extended Largest = 0;  // the largest |Y|
};
Extended FitOLS(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                 PManipMatMM& covariance, PManipMatMM& inverseXtX, TOLSWorkspace& work,
                 const char* singularMessage, void (*onStage)(int stage),
                 TEndogenousSums* endogenous = nullptr);

// The ordinary-least-squares fit of Y (n x 1) on X (n x p) into the caller's
// matrices: b (p x 1), var(b) and (X'X)^-1 (p x p); returns sigma2 = e'e / (n - p).
// Raises MsgSingularMatrixInto for a singular X'X and the floating-point error
// of the first fault met (see UToolFloatFaults.h). Changes no cursor.
Extended ComputeOLSInto(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                         PManipMatMM& covariance, PManipMatMM& inverseXtX,
                         TOLSWorkspace& work);

}  // namespace varnel
