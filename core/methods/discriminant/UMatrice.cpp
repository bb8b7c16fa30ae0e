/*
 * Computes inverses, determinants, covariances and correlations of small matrices. The elimination
 * works on double-precision copies (TSquare) and writes floats back only at the end, so rounding
 * to 32 bits does not build up from column to column. Inverse, Determinant and GaussJordan share
 * one routine, Eliminate, and differ in what they put in p and read from the diagonal left in q.
 * The covariance methods take their sums from a TLDAGroup and only scale and store them.
 */
#include "core/methods/discriminant/UMatrice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/discriminant/ULDAGroup.h"

namespace varnel {

namespace {

// n x n matrices in double precision, cell (i, j) at [(i - 1) n + j - 1].
struct TSquare {
  explicit TSquare(int32_t n) : N(n), Cells(size_t(n) * size_t(n), 0.0) {}
  TSquare(const TMatrice& m, int32_t n) : TSquare(n) {
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) At(i, j) = m.GetValue(i, j);
  }
  double& At(int32_t i, int32_t j) { return Cells[size_t(i - 1) * size_t(N) + size_t(j - 1)]; }
  // Writes cells 1..N x 1..N only; row 0 and column 0 of the target keep their values.
  void Store(TMatrice& m) {
    for (int32_t i = 1; i <= N; ++i)
      for (int32_t j = 1; j <= N; ++j) m.SetValue(i, j, float(At(i, j)));
  }
  // row i += row j
  void AddRow(int32_t i, int32_t j) {
    for (int32_t c = 1; c <= N; ++c) At(i, c) += At(j, c);
  }
  // row k -= factor x row i
  void SubtractRow(int32_t k, int32_t i, double factor) {
    for (int32_t c = 1; c <= N; ++c) At(k, c) -= factor * At(i, c);
  }
  int32_t N;
  std::vector<double> Cells;
};

// Applies the same row operations to p and q until q is diagonal. Columns before i are already
// zero in row i and in the rows below it, so working on column i cannot refill them; that is why
// the pivot search starts at i and not at 1.
bool Eliminate(TSquare& p, TSquare& q) {
  const int32_t n = q.N;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t j = i;
    while (j <= n && q.At(j, i) == 0) ++j;
    if (j > n) return false;
    // Adding the pivot row instead of swapping leaves the determinant and its sign unchanged, so
    // Determinant has no exchanges to count.
    if (j != i) {
      q.AddRow(i, j);
      p.AddRow(i, j);
    }
    for (int32_t k = 1; k <= n; ++k) {
      if (k == i) continue;
      // Taken before the subtraction, which clears cell (k, i).
      const double factor = q.At(k, i) / q.At(i, i);
      q.SubtractRow(k, i, factor);
      p.SubtractRow(k, i, factor);
    }
  }
  return true;
}

// The examples' statistics over the attributes, unrounded.
std::unique_ptr<TLDAGroup> Accumulate(const TListeIndividus& examples, const TObjectList& attributes) {
  auto group = std::make_unique<TLDAGroup>(0, attributes, false);
  SetCommonOrigin({group.get()}, examples);
  for (const int32_t e : examples) group->AddExample(e);
  group->Finalize();
  return group;
}

}  // namespace

// Both matrices are written back even when the result is false; they then hold the elimination as
// far as it went.
bool GaussJordan(TMatrice& p, TMatrice& q) {
  const int32_t n = q.R;
  TSquare pd(p, n), qd(q, n);
  const bool found = Eliminate(pd, qd);
  pd.Store(p);
  qd.Store(q);
  return found;
}

void TMatrice::CopyMatrix(const TMatrice& source) {
  if (source.R != R || source.C != C) throw ERangeError(SMatrixCopySizes);
  Cells = source.Cells;
}

std::unique_ptr<TMatrice> TMatrice::Inverse() const {
  if (R != C) throw EInvalidOperation(SMatrixWrongParameters);
  TSquare p(R), q(*this, R);
  for (int32_t i = 1; i <= R; ++i) p.At(i, i) = 1;
  if (!Eliminate(p, q)) throw EInvalidOperation(SSingularMatrix);
  auto inverse = std::make_unique<TMatrice>(R, R);
  // Elimination turned the identity in p into a matrix E with E x this = q, q diagonal. Dividing
  // row i by q(i, i) completes the inverse, still in double precision.
  for (int32_t i = 1; i <= R; ++i)
    for (int32_t j = 1; j <= R; ++j) p.At(i, j) /= q.At(i, i);
  p.Store(*inverse);
  return inverse;
}

// For rows (0, 2) and (3, 4), row 2 is added to row 1, giving (3, 6); elimination leaves the
// diagonal 3, -2, hence -6. p is only scratch here.
double TMatrice::Determinant() const {
  if (R != C) throw ERangeError(SDeterminantSizes);
  TSquare p(R), q(*this, R);
  if (!Eliminate(p, q)) return 0;
  double d = 1.0;
  for (int32_t i = 1; i <= R; ++i) d *= q.At(i, i);
  return d;
}

std::unique_ptr<TVecteur> TMatrice::Covariance(const TListeIndividus& examples, const TObjectList& attributes) {
  if (attributes.Count() != C) throw ERangeError(SCovarianceSizes);
  const auto accumulated = Accumulate(examples, attributes);
  const TLDAGroup& group = *accumulated;
  // Checked before Clear, so a failed call leaves the matrix as it was.
  if (group.Count <= 0) throw EInvalidOperation(SNoCompleteExample);
  Clear();
  auto means = std::make_unique<TVecteur>(R);
  for (int32_t j = 1; j <= C; ++j) means->SetValue(j, float(group.Means[size_t(j - 1)]));
  FillSymmetric(group.Covariances.data(), C);
  return means;
}

void TMatrice::PooledCovariance(const TListeIndividus& examples, const TObjectList& attributes,
                                const TDataVar& classAttribute) {
  if (attributes.Count() != C || R != C) throw ERangeError(SCovarianceSizes);
  const std::unique_ptr<TObjectList> classes = examples.SplitByCategory(classAttribute);
  const auto p = size_t(C);
  std::vector<double> pooled(p * p, 0.0);
  double n = 0;
  for (int32_t c = 0; c < classes->Count(); ++c) {
    const auto accumulated = Accumulate(*classes->GetAs<TListeIndividus>(c), attributes);
    const TLDAGroup& group = *accumulated;
    n += group.Count;
    // Multiplying by the group's count undoes its division by n, giving sums of products that can
    // be added across classes. With 5 and 7 complete examples in two classes, the total is divided
    // by 12 - 2 = 10.
    for (size_t i = 0; i < p * p; ++i) pooled[i] += group.Count * group.Covariances[i];
  }
  const double df = n - classes->Count();
  if (!(df > 0)) throw EInvalidOperation(SNoCompleteExample);
  for (int32_t i = 1; i <= C; ++i)
    for (int32_t j = 1; j <= C; ++j) {
      // Only the upper triangle is read: with p = 3, cell (3, 1) takes index 2, that of (1, 3).
      // The result is added to what the matrix holds, so a caller wanting the covariance alone
      // starts from zeros.
      const size_t cell = i <= j ? size_t(i - 1) * p + size_t(j - 1) : size_t(j - 1) * p + size_t(i - 1);
      SetValue(i, j, float(GetValue(i, j) + pooled[cell] / df));
    }
}

// The covariance must be another matrix than this one: its diagonal is read throughout, while cell
// (1, 1) is overwritten first. Variances 4 and 9 with covariance 3 give 3 / (2 x 3) = 0.5.
void TMatrice::Correlation(const TMatrice& covariance) {
  const int32_t n = std::min(R, covariance.R);
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      const double s = std::sqrt(double(covariance.GetValue(i, i))) * std::sqrt(double(covariance.GetValue(j, j)));
      SetValue(i, j, s > 0 ? float(covariance.GetValue(i, j) / s) : 0.0f);
    }
}

// Expects a square matrix, as v is indexed by both rows and columns. For rows (2, 1) and (1, 3)
// with v = (1, 2): 1 x 4 + 2 x 7 = 18.
double TMatrice::QuadraticForm(const TVecteur& v) const {
  double total = 0;
  for (int32_t i = 1; i <= C; ++i) {
    double inner = 0;
    for (int32_t j = 1; j <= R; ++j) inner += double(v.GetValue(j)) * GetValue(j, i);
    total += double(v.GetValue(i)) * inner;
  }
  return total;
}

void TMatrice::FillSymmetric(const double* upper, int32_t p) {
  for (int32_t i = 1; i <= p; ++i)
    for (int32_t j = i; j <= p; ++j) {
      const auto value = float(upper[size_t(i - 1) * size_t(p) + size_t(j - 1)]);
      SetValue(i, j, value);
      SetValue(j, i, value);
    }
}

}  // namespace varnel
