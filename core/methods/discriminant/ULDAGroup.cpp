#include "core/methods/discriminant/ULDAGroup.h"

#include <algorithm>
#include <cmath>

#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"

// The cross-product update, the learners' inner loop, is also built for
// processors with AVX2 and FMA (an ifunc resolved by the loader), unless the
// build says otherwise (ThreadSanitizer's runtime is not started when the
// loader resolves it).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(VARNEL_NO_TARGET_CLONES)
#define VARNEL_CROSS_PRODUCT_CLONES __attribute__((target_clones("arch=haswell", "default")))
#else
#define VARNEL_CROSS_PRODUCT_CLONES
#endif

namespace varnel {

namespace {

// cross(j, k) += row[j] row[k] for every k >= j.
VARNEL_CROSS_PRODUCT_CLONES
void AddCrossProducts(double* __restrict cross, const double* __restrict row, int32_t p) {
  for (int32_t j = 0; j < p; ++j) {
    const double xj = row[j];
    double* __restrict line = cross + size_t(j) * size_t(p);
    for (int32_t k = j; k < p; ++k) line[k] += xj * row[k];
  }
}

}  // namespace

// -------------------------------------------------------------------- TRowReader

TRowReader::TRowReader(const TObjectList& attributes, bool round) : Rounded(round) {
  for (int32_t j = 0; j < attributes.Count(); ++j) {
    const auto* column = attributes.GetAs<TDataVar>(j);
    Columns.push_back(column);
    Values.push_back(column->Paged() ? nullptr : column->Values());
  }
}

int32_t TRowReader::ExampleCount() const {
  if (Columns.empty()) return 0;
  int32_t n = Columns.front()->Count();
  for (const TDataVar* c : Columns) n = std::min(n, c->Count());
  return n;
}

double TRowReader::Round7(double x) {
  // Adding and taking away 1.5 x 2^52 rounds to a whole number, halves to even
  // (the default rounding; the build never reassociates floating-point sums);
  // beyond 2^51 a double has no fraction left.
  constexpr double Shift = 6755399441055744.0;
  const double y = x * 1e7;
  if (!(std::fabs(y) < 2251799813685248.0)) return x;
  return ((y + Shift) - Shift) / 1e7;
}

bool TRowReader::Read(int32_t example, double* row) const {
  bool complete = true;
  const size_t p = Columns.size();
  for (size_t j = 0; j < p; ++j) {
    const float v = Values[j] ? Values[j][example] : Columns[j]->GetValue(example);
    if (IsUnknownValue(v)) {
      complete = false;
      row[j] = v;
      continue;
    }
    row[j] = Rounded ? Round7(v) : double(v);
  }
  return complete;
}

// --------------------------------------------------------------------- TLDAGroup

TLDAGroup::TLDAGroup(int32_t classIndex, const TObjectList& attributes, bool round)
    : ClassIndex(classIndex), AttributeCount(attributes.Count()), Reader(attributes, round) {
  const auto p = size_t(AttributeCount);
  Origin.assign(p, 0.0);
  Means.assign(p, 0.0);
  Covariances.assign(p * p, 0.0);
  Row.assign(p, 0.0);
  ValueSums.assign(p, 0.0);
  ValueCounts.assign(p, 0.0);
}

bool TLDAGroup::AddExample(int32_t example) {
  if (Reader.Read(example, Row.data())) {
    AddRow(Row.data());
    return true;
  }
  for (int32_t j = 0; j < AttributeCount; ++j)
    if (!IsUnknownValue(float(Row[size_t(j)]))) {
      ValueSums[size_t(j)] += Row[size_t(j)];
      ValueCounts[size_t(j)] += 1;
    }
  ++MissingCount;
  return false;
}

std::vector<double> TLDAGroup::OriginOf(int32_t example) const {
  std::vector<double> origin(size_t(AttributeCount), 0.0);
  Reader.Read(example, origin.data());
  for (double& x : origin)
    if (IsUnknownValue(float(x))) x = 0;
  return origin;
}

void TLDAGroup::AddRow(const double* row) {
  Count += 1;
  const auto p = size_t(AttributeCount);
  Centred.resize(p);
  for (size_t j = 0; j < p; ++j) {
    const double centred = row[j] - Origin[j];
    Centred[j] = centred;
    Means[j] += centred;
    ValueSums[j] += row[j];
    ValueCounts[j] += 1;
  }
  AddCrossProducts(Covariances.data(), Centred.data(), AttributeCount);
}

void TLDAGroup::Add(const TLDAGroup& other) {
  Count += other.Count;
  MissingCount += other.MissingCount;
  const auto p = size_t(AttributeCount);
  for (size_t j = 0; j < p; ++j) {
    Means[j] += other.Means[j];
    ValueSums[j] += other.ValueSums[j];
    ValueCounts[j] += other.ValueCounts[j];
    for (size_t k = j; k < p; ++k) Covariances[j * p + k] += other.Covariances[j * p + k];
  }
}

void TLDAGroup::Finalize() {
  Finalized = true;
  if (Count <= 0) return;
  const auto p = size_t(AttributeCount);
  for (size_t j = 0; j < p; ++j) Means[j] /= Count;
  for (size_t j = 0; j < p; ++j)
    for (size_t k = j; k < p; ++k) Covariances[j * p + k] = Covariances[j * p + k] / Count - Means[j] * Means[k];
  for (size_t j = 0; j < p; ++j) Means[j] += Origin[j];
}

double TLDAGroup::ValueMean(int32_t j) const {
  return ValueCounts[size_t(j)] > 0 ? ValueSums[size_t(j)] / ValueCounts[size_t(j)] : 0.0;
}

std::vector<double> PresentValueMeans(const std::vector<const TLDAGroup*>& groups) {
  if (groups.empty()) return {};
  const auto p = size_t(groups.front()->AttributeCount);
  std::vector<double> sums(p, 0.0), counts(p, 0.0), means(p, 0.0);
  for (const TLDAGroup* g : groups)
    for (size_t j = 0; j < p; ++j) {
      sums[j] += g->ValueSums[j];
      counts[j] += g->ValueCounts[j];
    }
  for (size_t j = 0; j < p; ++j) means[j] = counts[j] > 0 ? sums[j] / counts[j] : 0.0;
  return means;
}

}  // namespace varnel
