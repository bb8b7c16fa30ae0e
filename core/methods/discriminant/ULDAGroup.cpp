/*
 * Reads attribute columns as rows and accumulates one class's sums and cross-products, which
 * Finalize turns into means and covariances. A complete row is centred on the origin and waits in
 * the group's block; a full block goes through CrossProducts into Covariances. A row with a gap
 * feeds only ValueSums and ValueCounts. Rows and other groups must be added before Finalize,
 * because afterwards the same fields hold means instead of sums.
 */
#include "core/methods/discriminant/ULDAGroup.h"

#include <algorithm>
#include <cmath>

#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"

// The learners' inner loops are also built for processors with AVX2 and FMA,
// chosen at run time.
#if defined(__GNUC__) && defined(__x86_64__)
#define VARNEL_AVX2_FMA __attribute__((target("avx2,fma")))
#define VARNEL_HAS_AVX2_FMA (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
#else
#define VARNEL_AVX2_FMA
#define VARNEL_HAS_AVX2_FMA false
#endif

namespace varnel {

namespace {

using v4d = double __attribute__((vector_size(32)));

// cross(j, k) += sum over the n rows r of r[j] r[k], for k >= j: tiles of 4
// rows by 8 columns whose sums stay in registers over the rows (rows of
// `stride` values, those from p on 0).
inline __attribute__((always_inline)) void CrossProducts(double* __restrict cross, const double* __restrict rows,
                                                         int32_t n, int32_t p, int32_t stride) {
  // The first column tile is rounded down to a multiple of 8: for jb = 4 it starts at column 0, so
  // that tile also covers cells left of the diagonal.
  for (int32_t jb = 0; jb < p; jb += 4)
    for (int32_t kb = jb / 8 * 8; kb < p; kb += 8) {
      v4d a0 = {}, a1 = {}, a2 = {}, a3 = {}, b0 = {}, b1 = {}, b2 = {}, b3 = {};
      const double* r = rows;
      for (int32_t e = 0; e < n; ++e, r += stride) {
        v4d lo, hi;
        // A tile may reach past column p, so each row needs readable padding up to a whole tile.
        // memcpy loads the vectors without requiring 32-byte alignment.
        __builtin_memcpy(&lo, r + kb, sizeof lo);
        __builtin_memcpy(&hi, r + kb + 4, sizeof hi);
        const double x0 = r[jb], x1 = r[jb + 1], x2 = r[jb + 2], x3 = r[jb + 3];
        a0 += x0 * lo;
        b0 += x0 * hi;
        a1 += x1 * lo;
        b1 += x1 * hi;
        a2 += x2 * lo;
        b2 += x2 * hi;
        a3 += x3 * lo;
        b3 += x3 * hi;
      }
      double sums[4][8];
      const v4d* tiles[4][2] = {{&a0, &b0}, {&a1, &b1}, {&a2, &b2}, {&a3, &b3}};
      for (int a = 0; a < 4; ++a) {
        __builtin_memcpy(&sums[a][0], tiles[a][0], sizeof(v4d));
        __builtin_memcpy(&sums[a][4], tiles[a][1], sizeof(v4d));
      }
      // Only real cells on or right of the diagonal are kept. With p = 5, the tile at jb = 4, kb =
      // 0 computes 32 sums and keeps one, cell (4, 4).
      for (int a = 0; a < 4 && jb + a < p; ++a) {
        const int32_t j = jb + a;
        for (int b = 0; b < 8 && kb + b < p; ++b)
          if (kb + b >= j) cross[size_t(j) * size_t(p) + size_t(kb + b)] += sums[a][b];
      }
    }
}

// converted[i] := values[i] (rounded to 7 decimals when asked), missing[i]
// |= whether it is missing; a missing value is converted as it is.
inline __attribute__((always_inline)) void Convert(const float* __restrict values, int32_t n, bool round,
                                                   double* __restrict converted, uint8_t* __restrict missing) {
  for (int32_t i = 0; i < n; ++i) {
    const float v = values[i];
    // The second test is true only for NaN. The flags are combined with the bitwise operator,
    // without a branch, and add to those of the attributes converted before.
    missing[i] |= uint8_t((v == MissingValue) | (v != v));
    converted[i] = double(v);
  }
  if (!round) return;
  // Round7 without branches; a missing value (-99999) is a whole number
  // that rounding keeps.
  constexpr double Shift = 6755399441055744.0, Limit = 2251799813685248.0;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    v4d x;
    __builtin_memcpy(&x, converted + i, sizeof x);
    // For 0.12345678 the product is 1234567.8, which rounds to 1234568 and scales back to
    // 0.1234568.
    const v4d y = x * 1e7;
    const v4d rounded = ((y + Shift) - Shift) * 1e-7;
    // The comparisons yield a mask per lane: a value whose product reaches the limit, or a NaN,
    // stays unrounded, as in Round7.
    const v4d kept = (y < Limit) & (y > -Limit) ? rounded : x;
    __builtin_memcpy(converted + i, &kept, sizeof kept);
  }
  // Takes the values left over from the groups of four: with n = 10, the last two.
  for (; i < n; ++i) converted[i] = TRowReader::Round7(converted[i]);
}

// The shared body is forced inline, so it is compiled here with AVX2 and FMA instructions and in
// the plain twin without them.
VARNEL_AVX2_FMA void CrossProductsAvx2(double* cross, const double* rows, int32_t n, int32_t p, int32_t stride) {
  CrossProducts(cross, rows, n, p, stride);
}
void CrossProductsPlain(double* cross, const double* rows, int32_t n, int32_t p, int32_t stride) {
  CrossProducts(cross, rows, n, p, stride);
}
VARNEL_AVX2_FMA void ConvertAvx2(const float* values, int32_t n, bool round, double* converted, uint8_t* missing) {
  Convert(values, n, round, converted, missing);
}
void ConvertPlain(const float* values, int32_t n, bool round, double* converted, uint8_t* missing) {
  Convert(values, n, round, converted, missing);
}

const bool HasAvx2Fma = VARNEL_HAS_AVX2_FMA;

void AddCrossProducts(double* cross, const double* rows, int32_t n, int32_t p, int32_t stride) {
  (HasAvx2Fma ? CrossProductsAvx2 : CrossProductsPlain)(cross, rows, n, p, stride);
}

void ConvertValues(const float* values, int32_t n, bool round, double* converted, uint8_t* missing) {
  (HasAvx2Fma ? ConvertAvx2 : ConvertPlain)(values, n, round, converted, missing);
}

}  // namespace

// -------------------------------------------------------------------- TRowReader

TRowReader::TRowReader(const TObjectList& attributes, bool round) : Rounded(round) {
  for (int32_t j = 0; j < attributes.Count(); ++j) {
    const auto* column = attributes.GetAs<TDataVar>(j);
    Columns.push_back(column);
    // The array pointer is taken once, so the columns must outlive the reader and keep their
    // values in place. A paged column gets null and is read value by value.
    Values.push_back(column->Paged() ? nullptr : column->Values());
  }
}

int32_t TRowReader::ExampleCount() const {
  if (Columns.empty()) return 0;
  int32_t n = Columns.front()->Count();
  for (const TDataVar* c : Columns) n = std::min(n, c->Count());
  return n;
}

void TRowReader::ReadBlock(const int32_t* examples, int32_t n, double* columns, uint8_t* missing) const {
  const size_t p = Columns.size();
  // Cleared once for all columns, since ConvertValues only ever sets flags.
  std::fill(missing, missing + n, uint8_t(0));
  Gathered.resize(size_t(n));
  float* gathered = Gathered.data();
  // Examples that follow each other are read in place.
  bool consecutive = true;
  // Examples 12, 13, 14 qualify; 12, 14, 13 do not and are gathered one by one.
  for (int32_t i = 1; i < n && consecutive; ++i) consecutive = examples[i] == examples[0] + i;
  for (size_t j = 0; j < p; ++j) {
    const float* values = Values[j];
    const float* source = gathered;
    if (values && consecutive)
      source = values + examples[0];
    else if (values)
      for (int32_t i = 0; i < n; ++i) gathered[i] = values[examples[i]];
    else
      for (int32_t i = 0; i < n; ++i) gathered[i] = Columns[j]->GetValue(examples[i]);
    // The value of attribute j for the i-th example lands at j * n + i.
    ConvertValues(source, n, Rounded, columns + j * size_t(n), missing);
  }
}

bool TRowReader::Read(int32_t example, double* row) const {
  bool complete = true;
  const size_t p = Columns.size();
  for (size_t j = 0; j < p; ++j) {
    const float v = Values[j] ? Values[j][example] : Columns[j]->GetValue(example);
    // Reading goes on after a gap, because AddIncomplete needs the values that are present.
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
  // The rows of a block padded to whole tiles (4 rows, 8 columns) with zeros.
  Stride = (AttributeCount + 7) / 8 * 8 + 8;
  // The stride is 16 for 5 attributes and 24 for 9. Rows fill only their first p places, so the
  // padding stays 0.
  Block.assign(size_t(BlockRows) * size_t(Stride), 0.0);
  ValueSums.assign(p, 0.0);
  ValueCounts.assign(p, 0.0);
}

bool TLDAGroup::AddExample(int32_t example) {
  if (Reader.Read(example, Row.data())) {
    AddRow(Row.data());
    return true;
  }
  AddIncomplete(Row.data());
  return false;
}

void TLDAGroup::AddIncomplete(const double* row) {
  for (int32_t j = 0; j < AttributeCount; ++j)
    if (!IsUnknownValue(float(row[j]))) {
      ValueSums[size_t(j)] += row[j];
      ValueCounts[size_t(j)] += 1;
    }
  ++MissingCount;
}

std::vector<double> TLDAGroup::OriginOf(int32_t example) const {
  std::vector<double> origin(size_t(AttributeCount), 0.0);
  // The result is ignored because missing values are replaced by 0 just below.
  Reader.Read(example, origin.data());
  for (double& x : origin)
    if (IsUnknownValue(float(x))) x = 0;
  return origin;
}

void TLDAGroup::AddRow(const double* row) {
  double* centred = NextRow();
  for (int32_t j = 0; j < AttributeCount; ++j) centred[j] = row[j] - Origin[size_t(j)];
  CommitRow();
}

void TLDAGroup::CommitRow(bool summed) {
  Count += 1;
  // This is still the row just written, because Pending moves on only at the end.
  const double* centred = NextRow();
  if (!summed)
    for (int32_t j = 0; j < AttributeCount; ++j) Means[size_t(j)] += centred[j];
  // A full block must be emptied at once, or the next row would fall outside it.
  if (++Pending == BlockRows) Flush();
}

void TLDAGroup::Flush() {
  if (Pending > 0) AddCrossProducts(Covariances.data(), Block.data(), Pending, AttributeCount, Stride);
  Pending = 0;
}

void TLDAGroup::Add(TLDAGroup& other) {
  // Waiting rows already count in Count and Means, so both blocks must reach the cross-products
  // before these are summed. The sums are added as they stand, which is right only when both
  // groups share one origin.
  Flush();
  other.Flush();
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
  Flush();
  Finalized = true;
  // A group without complete examples keeps means of 0, not the origin, and avoids a division by
  // zero.
  if (Count <= 0) return;
  const auto p = size_t(AttributeCount);
  // The order matters: the covariances need the means about the origin, which is added back last.
  // For values 101 and 103 about 100, the sums are 4 and 10, the mean 2, the covariance 10 / 2 - 2
  // * 2 = 1, and the final mean 102.
  for (size_t j = 0; j < p; ++j) Means[j] /= Count;
  for (size_t j = 0; j < p; ++j)
    for (size_t k = j; k < p; ++k) Covariances[j * p + k] = Covariances[j * p + k] / Count - Means[j] * Means[k];
  for (size_t j = 0; j < p; ++j) Means[j] += Origin[j];
}

double TLDAGroup::PresentSum(int32_t j) const {
  // The complete examples' sum about the origin, or their mean once finalised.
  const double complete = Finalized ? Means[size_t(j)] * Count : Means[size_t(j)] + Count * Origin[size_t(j)];
  // The values 101 and 103 give 204 either way: 4 + 2 * 100 before Finalize, 102 * 2 after it.
  return complete + ValueSums[size_t(j)];
}

double TLDAGroup::ValueMean(int32_t j) const {
  const double n = Count + ValueCounts[size_t(j)];
  return n > 0 ? PresentSum(j) / n : 0.0;
}

std::vector<double> PresentValueMeans(const std::vector<const TLDAGroup*>& groups) {
  if (groups.empty()) return {};
  const auto p = size_t(groups.front()->AttributeCount);
  std::vector<double> sums(p, 0.0), counts(p, 0.0), means(p, 0.0);
  for (const TLDAGroup* g : groups)
    for (size_t j = 0; j < p; ++j) {
      // Sums are pooled before dividing, so a group weighs by its number of present values: one
      // value of 10 and three averaging 2 give 16 / 4 = 4, not 6.
      sums[j] += g->PresentSum(int32_t(j));
      counts[j] += g->Count + g->ValueCounts[j];
    }
  // An attribute without a single present value gets 0.
  for (size_t j = 0; j < p; ++j) means[j] = counts[j] > 0 ? sums[j] / counts[j] : 0.0;
  return means;
}

}  // namespace varnel
