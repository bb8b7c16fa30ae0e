/*
 * Turns dataset columns into the matrices of a regression. Both builders resolve the column names
 * first, so an unknown name throws before any value is read, then hand over to Build. Build first
 * keeps the complete examples and counts the others, then sizes the matrices and fills them in the
 * order of the kept list, so a row number means the same example in X, in Examples and, when
 * built, in Y.
 */
#include "apps/regression/ManipDATA.h"

#include "core/data/model/UMissingValue.h"

namespace varnel {

EUnknownVariable::EUnknownVariable(std::string_view name)
    : EVarnelError("Variable introuvable : " + std::string(name)) {}

namespace {

const TDataVar& Column(const TListeVariable& data, std::string_view name) {
  const int32_t col = ColumnByName(data, name);
  // The lookup counts from 1 and GetVariable from 0: with 5 columns, 6 means not found and 3 reads
  // index 2.
  if (col > data.Count()) throw EUnknownVariable(name);
  return *data.GetVariable(col - 1);
}

std::vector<const TDataVar*> Columns(const TListeVariable& data,
                                     const std::vector<std::string>& names) {
  std::vector<const TDataVar*> cols;
  cols.reserve(names.size());
  for (const std::string& name : names) cols.push_back(&Column(data, name));
  return cols;
}

bool Complete(const std::vector<const TDataVar*>& cols, int32_t example) {
  for (const TDataVar* c : cols)
    if (IsMissing(c->GetValue(example))) return false;
  return true;
}

// Fills X (and Y when y is given) over the examples that are complete in
// every column used, each example read once.
TRegressionData Build(const TListeVariable& data, const TDataVar* y, const std::vector<const TDataVar*>& xs, bool constant,
                      const std::vector<int32_t>& examples) {
  // Y joins only this copy, so a missing Y drops the example without Y becoming a column of X.
  std::vector<const TDataVar*> used(xs);
  if (y) used.push_back(y);
  TRegressionData r;
  r.Examples.reserve(examples.size());
  for (int32_t e : examples) {
    // One number out of range abandons the whole build, before any column is read at it.
    if (e < 1 || e > data.ExampleCount) throw EInvalidOperation(MsgIncompatibleMatrices);
    if (Complete(used, e))
      r.Examples.push_back(e);
    else
      ++r.Omitted;
  }
  const int n = int(r.Examples.size());
  const int k = int(xs.size());
  // With 10 examples, 2 of them incomplete, 3 exogenous columns and a constant, X is 8 x 4.
  r.X = PManipMatMM(n, k + (constant ? 1 : 0));
  r.Y = PManipMatMM(y ? n : 0, 1);
  for (int i = 1; i <= n; ++i) {
    const int32_t e = r.Examples[std::size_t(i - 1)];
    Extended* row = r.X.Row(i);
    for (int j = 0; j < k; ++j) row[j] = xs[std::size_t(j)]->GetValue(e);
    if (constant) row[k] = 1.0L;
    if (y) r.Y.At(i, 1) = y->GetValue(e);
  }
  return r;
}

}  // namespace

int32_t ColumnByName(const TListeVariable& data, std::string_view name) {
  for (int32_t j = 0; j < data.Count(); ++j)
    if (data.GetVariable(j)->Name == name) return j + 1;
  return data.Count() + 1;
}

TRegressionData BuildRegressionMatrices(const TListeVariable& data, std::string_view endogenous,
                                        const std::vector<std::string>& exogenous, bool constant) {
  const TDataVar& y = Column(data, endogenous);
  const std::vector<const TDataVar*> xs = Columns(data, exogenous);
  // The clamp keeps a negative count from converting to a huge unsigned size.
  std::vector<int32_t> all(std::size_t(std::max(data.ExampleCount, 0)));
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i + 1);
  return Build(data, &y, xs, constant, all);
}

TRegressionData BuildExogenousMatrix(const TRegressionDescription& description,
                                     const TListeVariable& data,
                                     const std::vector<int32_t>& examples) {
  // Without Y, an example missing only its endogenous value is kept.
  return Build(data, nullptr, Columns(data, description.Exogenous), true, examples);
}

}  // namespace varnel
