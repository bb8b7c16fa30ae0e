#include "apps/regression/MATMMSI.h"

#include <algorithm>

#include "apps/regression/UToolFloatFaults.h"

namespace varnel {

namespace {

[[noreturn]] void Incompatible() { throw EInvalidOperation(MsgIncompatibleMatrices); }

bool HasShape(const PManipMatMM& m, int rows, int cols) {
  return m.Rows() == rows && m.Cols() == cols;
}

}  // namespace

void ProductInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r) {
  if (b.Rows() != a.Cols() || !HasShape(r, a.Rows(), b.Cols())) Incompatible();
  const int cols = b.Cols();
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < cols; ++j) ri[j] = 0.0L;
    for (int m = 1; m <= a.Cols(); ++m) {
      const Extended aim = ai[m - 1];
      const Extended* bm = b.Row(m);
      for (int j = 0; j < cols; ++j) ri[j] += aim * bm[j];
    }
  }
}

void DifferenceInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r) {
  if (!HasShape(b, a.Rows(), a.Cols()) || !HasShape(r, a.Rows(), a.Cols())) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    const Extended* bi = b.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < r.Cols(); ++j) ri[j] = ai[j] - bi[j];
  }
}

void TransposeInto(const PManipMatMM& a, PManipMatMM& r) {
  if (!HasShape(r, a.Cols(), a.Rows())) Incompatible();
  for (int i = 1; i <= a.Rows(); ++i)
    for (int j = 1; j <= a.Cols(); ++j) r.At(j, i) = a.At(i, j);
}

void CopyInto(const PManipMatMM& a, PManipMatMM& r) {
  if (r.Rows() > a.Rows() || r.Cols() > a.Cols()) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i)
    for (int j = 1; j <= r.Cols(); ++j) r.At(i, j) = a.At(i, j);
}

void InverseInto(const PManipMatMM& a, PManipMatMM& r) {
  if (a.Rows() != a.Cols() || !HasShape(r, a.Rows(), a.Cols())) Incompatible();
  PManipMatMM w = Copy(a);
  if (!GaussJordanInverse(w, r)) throw EInvalidOperation(MsgSingularMatrixInto);
}

void QuasiDifferenceInto(const PManipMatMM& a, PManipMatMM& r, Extended rho) {
  if (a.Rows() < 1 || !HasShape(r, a.Rows() - 1, a.Cols())) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i) {
    const Extended* cur = a.Row(i);
    const Extended* next = a.Row(i + 1);
    Extended* ri = r.Row(i);
    for (int j = 0; j < r.Cols(); ++j) ri[j] = next[j] - rho * cur[j];
  }
}

void CrossProductsInto(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx,
                       PManipMatMM& xty) {
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(xtx, p, p) || !HasShape(xty, p, 1)) Incompatible();
  for (int a = 1; a <= p; ++a) {
    for (int c = 1; c <= p; ++c) xtx.At(a, c) = 0.0L;
    xty.At(a, 1) = 0.0L;
  }
  // One pass over the examples, a block of rows at a time: while the block is
  // in cache, each sum of X'X's upper triangle and of X'Y runs over its rows in
  // a register. Every sum still adds the examples in order, as X' X and X' Y do.
  constexpr int Block = 128;
  const int n = x.Rows();
  for (int first = 1; first <= n; first += Block) {
    const int last = std::min(n, first + Block - 1);
    for (int a = 0; a < p; ++a) {
      Extended* out = xtx.Row(a + 1);
      int c = a;
      for (; c + 3 < p; c += 4) {  // four sums share the load of X(i, a)
        Extended s0 = out[c], s1 = out[c + 1], s2 = out[c + 2], s3 = out[c + 3];
        for (int i = first; i <= last; ++i) {
          const Extended* xi = x.Row(i);
          const Extended xa = xi[a];
          s0 += xa * xi[c];
          s1 += xa * xi[c + 1];
          s2 += xa * xi[c + 2];
          s3 += xa * xi[c + 3];
        }
        out[c] = s0;
        out[c + 1] = s1;
        out[c + 2] = s2;
        out[c + 3] = s3;
      }
      for (; c < p; ++c) {
        Extended sum = out[c];
        for (int i = first; i <= last; ++i) {
          const Extended* xi = x.Row(i);
          sum += xi[a] * xi[c];
        }
        out[c] = sum;
      }
      Extended sum = xty.At(a + 1, 1);
      for (int i = first; i <= last; ++i) sum += x.Row(i)[a] * y.At(i, 1);
      xty.At(a + 1, 1) = sum;
    }
  }
  for (int a = 1; a <= p; ++a)
    for (int c = a + 1; c <= p; ++c) xtx.At(c, a) = xtx.At(a, c);
}

Extended ResidualSumOfSquares(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b) {
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(b, p, 1)) Incompatible();
  Extended sum = 0.0L;
  for (int i = 1; i <= x.Rows(); ++i) {
    const Extended* xi = x.Row(i);
    Extended fitted = 0.0L;
    for (int m = 0; m < p; ++m) fitted += xi[m] * b.At(m + 1, 1);
    const Extended e = y.At(i, 1) - fitted;
    sum += e * e;
  }
  return sum;
}

Extended FitOLS(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                 PManipMatMM& covariance, PManipMatMM& inverseXtX, TOLSWorkspace& work,
                 const char* singularMessage, void (*onStage)(int stage)) {
  const int n = y.Rows();
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(b, p, 1) || !HasShape(covariance, p, p) ||
      !HasShape(inverseXtX, p, p) || !HasShape(work.XtX, p, p) || !HasShape(work.XtY, p, 1))
    Incompatible();
  auto stage = [onStage](int k) {
    if (onStage) onStage(k);
  };
  TFloatFaultScope faults;

  CrossProductsInto(x, y, work.XtX, work.XtY);
  faults.Check();
  stage(1);

  // With fewer examples than coefficients X'X has rank n < p: it is singular
  // even when rounding leaves every pivot above the threshold.
  if (n < p) throw EInvalidOperation(singularMessage);
  {
    PManipMatMM w = Copy(work.XtX);
    if (!GaussJordanInverse(w, inverseXtX)) throw EInvalidOperation(singularMessage);
  }
  faults.Check();
  stage(2);

  ProductInto(inverseXtX, work.XtY, b);
  faults.Check();
  stage(3);

  const Extended sse = ResidualSumOfSquares(y, x, b);
  faults.Check(sse);
  stage(4);
  stage(5);

  const Extended sigma2 = sse / Extended(n - p);
  faults.Check(sigma2);
  stage(6);
  stage(7);

  CopyInto(inverseXtX, covariance);
  stage(8);
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) covariance.At(i, j) *= sigma2;
  faults.Check();
  stage(9);
  stage(10);
  return sigma2;
}

Extended ComputeOLSInto(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                         PManipMatMM& covariance, PManipMatMM& inverseXtX,
                         TOLSWorkspace& work) {
  return FitOLS(y, x, b, covariance, inverseXtX, work, MsgSingularMatrixInto, nullptr);
}

}  // namespace varnel
