#include "apps/regression/CalculsSUR.h"

#include <cmath>

#include "apps/regression/ManipDATA.h"
#include "apps/regression/MCO.h"
#include "apps/regression/UToolFloatFaults.h"
#include "apps/regression/xap_u.h"
#include "core/data/model/UMissingValue.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

const TDataVar& NamedColumn(const TListeVariable& data, const std::string& name) {
  const int32_t col = ColumnByName(data, name);
  if (col > data.Count()) throw EUnknownVariable(name);
  return *data.GetVariable(col - 1);
}

// One equation: Y and X of its T examples (X with the constant last).
struct TBlock {
  PManipMatMM Y;
  PManipMatMM X;
};

// sum over t of Xu(t, a) Xv(t, b), a q x q product of two blocks' regressors.
void CrossProduct(const PManipMatMM& xu, const PManipMatMM& xv, Extended* out) {
  const int q = xu.Cols();
  for (int i = 0; i < q * q; ++i) out[i] = 0;
  for (int t = 1; t <= xu.Rows(); ++t) {
    const Extended* a = xu.Row(t);
    const Extended* b = xv.Row(t);
    for (int i = 0; i < q; ++i) {
      const Extended ai = a[i];
      Extended* o = out + i * q;
      for (int j = 0; j < q; ++j) o[j] += ai * b[j];
    }
  }
}

// sum over t of Xu(t, a) y(t).
void CrossVector(const PManipMatMM& xu, const Extended* y, Extended* out) {
  const int q = xu.Cols();
  for (int i = 0; i < q; ++i) out[i] = 0;
  for (int t = 1; t <= xu.Rows(); ++t) {
    const Extended* a = xu.Row(t);
    const Extended yt = y[t - 1];
    for (int i = 0; i < q; ++i) out[i] += a[i] * yt;
  }
}

}  // namespace

void SURCoefficientRow(PManipMatMM& results, int row, Extended b, Extended variance, Extended df, int block,
                       const std::string& name) {
  if (!(variance > 0) || !std::isfinite(variance))
    throw EVarnelError("Bloc " + std::to_string(block) + " : l'écart-type du coefficient de " + name +
                       " ne peut pas être calculé");
  const Extended se = std::sqrt(variance);
  const Extended t = std::fabs(b / se);
  const Extended p = StudentProbability(t, df);
  if (p < 0)
    throw EVarnelError("Bloc " + std::to_string(block) + " : la probabilité critique du coefficient de " + name +
                       " ne peut pas être calculée");
  results.Put(row, 1, b);
  results.Put(row, 2, se);
  results.Put(row, 3, t);
  results.Put(row, 4, 2.0L * (1.0L - p));
}

TResultCalculSURList ComputeSUR(int blocks, const TListeVariable& data, bool constant,
                                const std::vector<std::string>& exogenous, const std::string& endogenous) {
  const int n = std::max(data.ExampleCount, 0);
  if (blocks < 1) throw EVarnelError(SBlockCountBelowOne);
  if (blocks > n) throw EVarnelError(SBlockCountAboveN + std::to_string(n));
  const int k = int(exogenous.size());
  const int q = k + (constant ? 1 : 0);
  const int T = n / blocks;
  const int B = blocks;
  if (T <= q) throw EVarnelError(SBlocksTooShort);
  if (B > T - (constant ? 1 : 0)) throw EVarnelError(SBlocksTooShortForCovariance);

  const TDataVar& yColumn = NamedColumn(data, endogenous);
  std::vector<const TDataVar*> xColumns;
  for (const std::string& name : exogenous) xColumns.push_back(&NamedColumn(data, name));
  // The examples used must all hold values: a missing one would shift the blocks.
  for (const TDataVar* c : xColumns)
    for (int32_t e = 1; e <= B * T; ++e)
      if (IsMissing(c->GetValue(e))) throw EVarnelError(SSURMissingValue + c->Name);
  for (int32_t e = 1; e <= B * T; ++e)
    if (IsMissing(yColumn.GetValue(e))) throw EVarnelError(SSURMissingValue + yColumn.Name);

  TResultCalculSURList r;
  r.T = T;
  r.Q = q;
  r.Ignored = n - B * T;
  if (r.Ignored > 0) platform::ShowWarning(SIncompleteSubdivision);

  TFloatFaultScope faults;
  // The blocks and their ordinary fits; e holds the residuals block after block.
  std::vector<TBlock> eq(static_cast<std::size_t>(B));
  std::vector<Extended> e(std::size_t(B) * std::size_t(T));
  for (int j = 0; j < B; ++j) {
    TBlock& b = eq[std::size_t(j)];
    b.Y = PManipMatMM(T, 1);
    b.X = PManipMatMM(T, q);
    for (int t = 1; t <= T; ++t) {
      const int32_t example = j * T + t;
      Extended* row = b.X.Row(t);
      for (int a = 0; a < k; ++a) row[a] = xColumns[std::size_t(a)]->GetValue(example);
      if (constant) row[k] = 1.0L;
      b.Y.At(t, 1) = yColumn.GetValue(example);
    }
    const TOLSResult ols = ComputeOLS(b.Y, b.X);
    const std::vector<Extended> ej = RegressionResiduals(b.Y, b.X, ols.Coefficients);
    std::copy(ej.begin(), ej.end(), e.begin() + std::ptrdiff_t(j) * T);
    r.Blocks.emplace_back(q, 4);
    r.Blocks.back().TotalSquares = SumOfSquares(b.Y, 1);
  }
  faults.Check();

  // S = E' E / T and its inverse.
  r.Sigma = PManipMatMM(B, B);
  for (int u = 1; u <= B; ++u)
    for (int v = u; v <= B; ++v) {
      const Extended* eu = e.data() + std::ptrdiff_t(u - 1) * T;
      const Extended* ev = e.data() + std::ptrdiff_t(v - 1) * T;
      Extended s = 0;
      for (int t = 0; t < T; ++t) s += eu[t] * ev[t];
      r.Sigma.Put(u, v, s / T);
      r.Sigma.Put(v, u, s / T);
    }
  const PManipMatMM sInv = Inverse(r.Sigma);

  // X' W X and X' W Y from the blocks' cross products.
  const int m = B * q;
  PManipMatMM xwx(m, m);
  PManipMatMM xwy(m, 1);
  std::vector<Extended> cross(std::size_t(q) * std::size_t(q));
  std::vector<Extended> crossY(static_cast<std::size_t>(q));
  for (int u = 1; u <= B; ++u) {
    const PManipMatMM& xu = eq[std::size_t(u - 1)].X;
    for (int v = u; v <= B; ++v) {
      CrossProduct(xu, eq[std::size_t(v - 1)].X, cross.data());
      const Extended w = sInv.Get(u, v);
      for (int a = 1; a <= q; ++a)
        for (int c = 1; c <= q; ++c) {
          const Extended value = w * cross[std::size_t((a - 1) * q + c - 1)];
          xwx.Put((u - 1) * q + a, (v - 1) * q + c, value);
          xwx.Put((v - 1) * q + c, (u - 1) * q + a, value);
        }
    }
    for (int v = 1; v <= B; ++v) {
      CrossVector(xu, eq[std::size_t(v - 1)].Y.Row(1), crossY.data());
      const Extended w = sInv.Get(u, v);
      for (int a = 1; a <= q; ++a) xwy.At((u - 1) * q + a, 1) += w * crossY[std::size_t(a - 1)];
    }
  }
  const PManipMatMM c = Inverse(xwx);
  const PManipMatMM bGls = Product(c, xwy);
  faults.Check();

  const Extended df = Extended(T - q) * Extended(B);
  for (int j = 1; j <= B; ++j) {
    TResultCalculSUR& result = r.Blocks[std::size_t(j - 1)];
    const TBlock& b = eq[std::size_t(j - 1)];
    PManipMatMM bj(q, 1);
    for (int i = 1; i <= q; ++i) {
      const int mi = (j - 1) * q + i;
      bj.Put(i, 1, bGls.Get(mi, 1));
      SURCoefficientRow(result.Results, i, bGls.Get(mi, 1), c.Get(mi, mi), df, j,
                        i <= k ? exogenous[std::size_t(i - 1)] : ReportConstantLabel);
    }
    Extended ssr = 0;
    for (const Extended u : RegressionResiduals(b.Y, b.X, bj)) ssr += u * u;
    result.RSquared = 1.0L - ssr / result.TotalSquares;
    faults.Check(result.RSquared);
  }
  return r;
}

}  // namespace varnel
