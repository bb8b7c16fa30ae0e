#include "apps/regression/CalculsSUR.h"

#include <algorithm>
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

// The data are single-precision values, so the product of two of them is
// exact in a double: the cross products add them in doubles over runs of
// rows (a run's sum is off by a few units of its 16th digit at most) and add
// each run's sums to the extended totals.
constexpr int RunLength = 256;

// out(a, b) = sum over t of xu(t, a) xv(t, b): two blocks' regressors, T x q
// each, row after row.
void CrossProduct(const double* xu, const double* xv, int rows, int q, double* run, Extended* out) {
  for (int i = 0; i < q * q; ++i) out[i] = 0;
  for (int first = 0; first < rows; first += RunLength) {
    const int last = std::min(rows, first + RunLength);
    for (int i = 0; i < q * q; ++i) run[i] = 0;
    for (int t = first; t < last; ++t) {
      const double* a = xu + std::ptrdiff_t(t) * q;
      const double* b = xv + std::ptrdiff_t(t) * q;
      for (int i = 0; i < q; ++i) {
        const double ai = a[i];
        double* r = run + i * q;
        for (int j = 0; j < q; ++j) r[j] += ai * b[j];
      }
    }
    for (int i = 0; i < q * q; ++i) out[i] += run[i];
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
  // The blocks' ordinary fits, one block at a time; e keeps the residuals and
  // rows the data, block after block: row t of block j is [x(t), y(t)] in
  // doubles (the stored values exactly), so X'Y comes with X'X below.
  const int w = q + 1;
  std::vector<Extended> e(std::size_t(B) * std::size_t(T));
  std::vector<double> rows(std::size_t(B) * std::size_t(T) * std::size_t(w));
  auto dataRow = [&rows, T, w](int j, int t) { return rows.data() + (std::ptrdiff_t(j) * T + t - 1) * w; };
  for (int j = 0; j < B; ++j) {
    TBlock b;
    b.Y = PManipMatMM(T, 1);
    b.X = PManipMatMM(T, q);
    for (int t = 1; t <= T; ++t) {
      const int32_t example = j * T + t;
      Extended* row = b.X.Row(t);
      for (int a = 0; a < k; ++a) row[a] = xColumns[std::size_t(a)]->GetValue(example);
      if (constant) row[k] = 1.0L;
      b.Y.At(t, 1) = yColumn.GetValue(example);
      double* copy = dataRow(j, t);
      for (int a = 0; a < q; ++a) copy[a] = double(row[a]);
      copy[q] = double(b.Y.Get(t, 1));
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
  // cross(a, c) for a, c <= q + 1: [Xu Yu]' [Xv Yv].
  std::vector<Extended> cross(std::size_t(w) * std::size_t(w));
  std::vector<double> run(std::size_t(w) * std::size_t(w));
  auto at = [&cross, w](int a, int c) { return cross[std::size_t((a - 1) * w + c - 1)]; };
  for (int u = 1; u <= B; ++u) {
    const double* xu = rows.data() + std::ptrdiff_t(u - 1) * T * w;
    for (int v = u; v <= B; ++v) {
      CrossProduct(xu, rows.data() + std::ptrdiff_t(v - 1) * T * w, T, w, run.data(), cross.data());
      const Extended s = sInv.Get(u, v);
      for (int a = 1; a <= q; ++a) {
        for (int c = 1; c <= q; ++c) {
          const Extended value = s * at(a, c);
          xwx.Put((u - 1) * q + a, (v - 1) * q + c, value);
          xwx.Put((v - 1) * q + c, (u - 1) * q + a, value);
        }
        // Xu' Yv and Xv' Yu.
        xwy.At((u - 1) * q + a, 1) += s * at(a, w);
        if (v != u) xwy.At((v - 1) * q + a, 1) += s * at(w, a);
      }
    }
  }
  const PManipMatMM c = Inverse(xwx);
  const PManipMatMM bGls = Product(c, xwy);
  faults.Check();

  const Extended df = Extended(T - q) * Extended(B);
  for (int j = 1; j <= B; ++j) {
    TResultCalculSUR& result = r.Blocks[std::size_t(j - 1)];
    const Extended* bj = &bGls.At((j - 1) * q + 1, 1);
    for (int i = 1; i <= q; ++i) {
      const int mi = (j - 1) * q + i;
      SURCoefficientRow(result.Results, i, bGls.Get(mi, 1), c.Get(mi, mi), df, j,
                        i <= k ? exogenous[std::size_t(i - 1)] : ReportConstantLabel);
    }
    // u = Y - X bGLS over the block's rows.
    Extended ssr = 0;
    for (int t = 1; t <= T; ++t) {
      const double* row = dataRow(j - 1, t);
      Extended u = row[q];
      for (int a = 0; a < q; ++a) u -= Extended(row[a]) * bj[a];
      ssr += u * u;
    }
    result.RSquared = 1.0L - ssr / result.TotalSquares;
    faults.Check(result.RSquared);
  }
  return r;
}

}  // namespace varnel
