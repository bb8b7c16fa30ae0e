/*
 * Counts examples into a contingency table with margins and derives split scores from its cells.
 * The counting fills tally into 32-bit counters of the current thread, where row 0 and column 0
 * collect unknown values, and StoreCounts then copies the interior and rebuilds the margins; the
 * fills from vectors and from expected counts write the cells directly. The measures are const and
 * trust the margins to match the interior, so a table must be filled before it is scored. They
 * share a few helpers that walk a row, a column or a margin of Cells through a start pointer and a
 * stride.
 */
#include "core/data/counting/UTableauCroise.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UPremiseCodes.h"
#include "core/data/counting/UProposition.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/LOISTAT.h"

namespace varnel {

namespace {

constexpr const char* kWrongRange = "Wrong range of dynamic table";
constexpr const char* kVectorsMismatch = "Paramètres de tableaux-vecteurs incompatibles";
constexpr const char* kEmptyTable = "Tableau vide...";
constexpr const char* kPremisesRange = "Wrong matrix range for premisse calculation";
constexpr const char* kChi2Range = "Erreur paramètres tableaux";
constexpr const char* kContributionsRange = "Wrong matrix range for contributions calculations";
constexpr const char* kBadCosts = "Bad cost matrix in PRC evaluation";

[[noreturn]] void RangeError(const char* message) { throw ERangeError(message); }

// Per-thread storage of the fills, kept between calls so that a fill
// allocates nothing once it has grown to the table's size.
struct FillScratch {
  // CountPairs returns a reference to this vector, so its result holds until the next counting
  // fill on the same thread.
  std::vector<uint32_t> Counts;
  // Also serves the class lookup in ClassPositionsOf and FillFromPremisses; lookups used side by
  // side are given different members.
  std::vector<int32_t> RowTable;
  std::vector<int32_t> ColumnTable;
  std::vector<int32_t> PremiseTable;
  std::vector<int32_t> ClassTable;
};
FillScratch& Scratch() {
  static thread_local FillScratch scratch;
  return scratch;
}

// Counts `n` examples into scratch counters laid out like the table's cells,
// row := rowPosition(example), column := columnPosition(example); position 0
// (an unknown value) lands in row or column 0, which StoreCounts does not read.
// exampleAt(i) gives the i-th example (0-based); an example outside
// 1..exampleCount raises `rangeMessage` before anything is stored.
// prefetch(example) is told the example that comes a few steps ahead, so that
// lists in any order (samples, shuffled folds) read the columns at random
// without waiting on each read.
template <class ExampleAt, class RowPosition, class ColumnPosition, class Prefetch>
std::vector<uint32_t>& CountPairs(int32_t r, int32_t c, int64_t n, int32_t exampleCount,
                                  const char* rangeMessage, ExampleAt exampleAt,
                                  RowPosition rowPosition, ColumnPosition columnPosition,
                                  Prefetch prefetch) {
  std::vector<uint32_t>& counts = Scratch().Counts;
  const size_t stride = size_t(c) + 1;
  // assign zeroes the counters but keeps the capacity, which is why repeated fills of similar size
  // do not allocate.
  counts.assign((size_t(r) + 1) * stride, 0);
  uint32_t* cells = counts.data();
  // A negative count becomes 0, which makes the test below reject any example number.
  const auto limit = uint32_t(std::max(exampleCount, 0));
  constexpr int64_t kAhead = 16;
  // The number of steps that still have an entry 16 places ahead: with n = 20 it is 4, and steps 0
  // to 3 announce entries 16 to 19.
  const int64_t direct = std::max<int64_t>(n - kAhead, 0);
  for (int64_t i = 0; i < n; ++i) {
    if (i < direct) {
      const int32_t ahead = exampleAt(i + kAhead);
      // The example ahead has not been validated yet, so a bad number is passed over here and
      // raises its error when its own turn comes.
      if (uint32_t(ahead) - 1 < limit) prefetch(ahead);
    }
    const int32_t e = exampleAt(i);
    // One unsigned comparison covers both ends. With limit 100, example 100 gives 99 and passes,
    // 101 gives 100 and fails, and 0 wraps to 4294967295 and fails, as negative numbers do.
    if (uint32_t(e) - 1 >= limit) RangeError(rangeMessage);
    // With c = 3 the stride is 4, so row 2, column 1 is counter 9. Nothing checks the positions
    // here: they must lie in 0..r and 0..c.
    ++cells[size_t(rowPosition(e)) * stride + size_t(columnPosition(e))];
  }
  return counts;
}

constexpr auto kNoPrefetch = [](int32_t) {};

// CountPairs over the category positions of two discrete columns.
template <class ExampleAt>
std::vector<uint32_t>& CountColumns(int32_t r, int32_t c, const TDataVar& rowColumn,
                                    const TDataVar& colColumn, int64_t n, ExampleAt exampleAt,
                                    bool inOrder) {
  // This also protects memory: the counters are sized from r and c, while the positions come from
  // the category lists.
  if (rowColumn.Categories->Count() != r || colColumn.Categories->Count() != c)
    RangeError(kWrongRange);
  FillScratch& scratch = Scratch();
  const TCategoryPositions rowOf(*rowColumn.Categories, scratch.RowTable);
  const TCategoryPositions columnOf(*colColumn.Categories, scratch.ColumnTable);
  // The smaller count bounds both columns, since one example number indexes the two of them.
  const int32_t exampleCount = std::min(rowColumn.Count(), colColumn.Count());
  const float* rowValues = rowColumn.Values();
  const float* colValues = colColumn.Values();
  const auto rowDirect = [&](int32_t e) { return rowOf(rowValues[e]); };
  const auto columnDirect = [&](int32_t e) { return columnOf(colValues[e]); };
  // Direct access needs both value arrays; if either column has none, both are read through
  // GetValue below. A walk in example order is sequential, so it needs no prefetching.
  if (rowValues && colValues && inOrder)
    return CountPairs(r, c, n, exampleCount, kWrongRange, exampleAt, rowDirect, columnDirect,
                      kNoPrefetch);
  if (rowValues && colValues)
    return CountPairs(r, c, n, exampleCount, kWrongRange, exampleAt, rowDirect, columnDirect,
                      [&](int32_t e) {
                        __builtin_prefetch(rowValues + e);
                        __builtin_prefetch(colValues + e);
                      });
  return CountPairs(
      r, c, n, exampleCount, kWrongRange, exampleAt,
      [&](int32_t e) { return rowOf(rowColumn.GetValue(e)); },
      [&](int32_t e) { return columnOf(colColumn.GetValue(e)); }, kNoPrefetch);
}

// Generalised entropy of order Beta of m counts read at `stride` from `counts`,
// whose total is `total`, each probability smoothed with Lambda.
double GeneralisedEntropy(const float* counts, std::ptrdiff_t stride, int32_t m, double total,
                          const TEntropyParameters& parameters) {
  const double lambda = parameters.Lambda;
  const double denominator = total + m * lambda;
  // Reached with no counts and no smoothing; dividing would give NaN.
  if (denominator <= 0) return 0;
  const bool shannon = parameters.Beta == 1;
  const double exponent = parameters.Beta - 1;
  double sum = 0;
  for (int32_t k = 0; k < m; ++k) {
    const double p = (counts[k * stride] + lambda) / denominator;
    // An empty category contributes nothing, and skipping it keeps 0 x log2(0), which is NaN, out
    // of the sum.
    if (p <= 0) continue;
    // Counts 3 and 1 give p = 0.75 and 0.25. With Beta = 2 the sum is 0.75 x 0.25 + 0.25 x 0.75 =
    // 0.375, which the scale of 2 below turns into 0.75; with Beta = 1 it is 0.811 bits.
    sum += shannon ? -p * std::log2(p) : p * (1 - std::pow(p, exponent));
  }
  if (shannon) return sum;
  const double scale = std::pow(2.0, exponent);
  // For Beta = 1 the divisor would be 0, hence the earlier return for Shannon's case.
  return scale / (scale - 1) * sum;
}

// The value of an entropy-like measure over an empty table of m categories.
double EmptyEntropy(int32_t m, const TEntropyParameters& parameters) {
  if (parameters.Beta != 1) return EmptyTableEntropy;
  // The Shannon value is the maximum for m categories, that of a uniform distribution: 4
  // categories give 2 bits.
  return m > 0 ? std::log2(double(m)) : 0.0;
}

// Shannon entropy in bits of m counts read at `stride`, over `total`.
double ShannonEntropy(const float* counts, std::ptrdiff_t stride, int32_t m, double total) {
  // The counts need not add up to `total`: SymmetricalUncertainty passes one row with the whole
  // table's total to get that row's part of the joint entropy.
  return GeneralisedEntropy(counts, stride, m, total, TEntropyParameters{});
}

// The positions 0..m-1 of m counts read at `stride`, from the smallest count
// to the largest, the earlier position first among equals. Ranks follow: the
// position at order[t] has rank m - t (repeatedly the unranked count that is
// smallest, the earliest among equals, takes the largest rank still free).
void RankOrder(const float* counts, std::ptrdiff_t stride, int32_t m, std::vector<int32_t>& order) {
  order.resize(size_t(m));
  std::iota(order.begin(), order.end(), 0);
  // The sort must be stable for the tie rule to hold. Counts 5, 2, 2 give the order 1, 2, 0, so
  // position 1 has rank 3, position 2 rank 2 and position 0 rank 1.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return counts[a * stride] < counts[b * stride];
  });
}

// A new vector of K = m holding the rank of each count; element 0 -99999.
std::unique_ptr<TVecteur> RankVector(const float* counts, std::ptrdiff_t stride, int32_t m) {
  auto v = std::make_unique<TVecteur>(m);
  std::vector<int32_t> order;
  RankOrder(counts, stride, m, order);
  v->SetValue(0, MissingValue);
  // Positions are 0-based and vector elements start at 1: counts 5, 2, 2 fill elements 1 to 3 with
  // 1, 3, 2.
  for (int32_t t = 0; t < m; ++t) v->SetValue(order[size_t(t)] + 1, float(m - t));
  return v;
}

// f(r) of the rank concentration of order Rho.
double RankWeight(int32_t r, double rho) {
  if (rho == 0) return r > 1 ? 1.0 : 0.0;
  // The general formula would be 0 / 0 here; r - 1 is its limit.
  if (rho == 1) return r - 1;
  // Rank 1 weighs 0, so the largest count adds nothing to a concentration. With Rho = 0.5, rank 3
  // weighs (1 - 0.25) / 0.5 = 1.5.
  return (1 - std::pow(rho, r - 1)) / (1 - rho);
}

}  // namespace

// Negative sizes become 0, and a 0 x 0 table still has its total cell. Cells is sized from the
// members R and C, which works because the class declares them before it.
TTableauCroise::TTableauCroise(int32_t r, int32_t c)
    : R(std::max(r, 0)), C(std::max(c, 0)), Cells((size_t(R) + 1) * (size_t(C) + 1), 0.0f) {}

void TTableauCroise::Clear() { std::fill(Cells.begin(), Cells.end(), 0.0f); }

// Takes (R + 1) x (C + 1) counters and ignores those of row 0 and column 0, so an example with one
// unknown value is missing from both margins and from the total. Sums are kept in 64-bit integers
// and converted once, which avoids the rounding that repeated float additions suffer above
// 16777216.
void TTableauCroise::StoreCounts(const uint32_t* counts) {
  const size_t stride = size_t(C) + 1;
  Clear();
  uint64_t total = 0;
  for (int32_t j = 1; j <= C; ++j) {
    uint64_t column = 0;
    for (int32_t i = 1; i <= R; ++i) column += counts[i * stride + j];
    Cells[j] = float(column);
    total += column;
  }
  for (int32_t i = 1; i <= R; ++i) {
    uint64_t row = 0;
    for (int32_t j = 1; j <= C; ++j) {
      const uint32_t x = counts[i * stride + j];
      Cells[i * stride + j] = float(x);
      row += x;
    }
    Cells[i * stride] = float(row);
  }
  Cells[0] = float(total);
}

void TTableauCroise::FillFromVariables(int32_t n, const TDataVar& rowColumn,
                                       const TDataVar& colColumn) {
  // Tested before counting so that an oversized n fails at once; a negative n counts as 0 and
  // leaves an empty table.
  if (n > std::min(rowColumn.Count(), colColumn.Count())) RangeError(kWrongRange);
  // Counting finishes before StoreCounts touches the cells, so an error raised on the way leaves
  // the old table intact.
  StoreCounts(CountColumns(
                  R, C, rowColumn, colColumn, std::max(n, 0),
                  [](int64_t i) { return int32_t(i + 1); }, true)
                  .data());
}

void TTableauCroise::FillFromExamples(const TListeIndividus& examples, const TDataVar& rowColumn,
                                      const TDataVar& colColumn) {
  const int32_t* items = examples.begin();
  // An example listed twice counts twice. The final `false` says that the list may be in any
  // order, which turns prefetching on.
  StoreCounts(CountColumns(
                  R, C, rowColumn, colColumn, examples.Size(),
                  [items](int64_t i) { return items[i]; }, false)
                  .data());
}

void TTableauCroise::FillFromVectors(std::span<const TVecteur* const> vectors) {
  if (std::ssize(vectors) != C) RangeError(kVectorsMismatch);
  // The whole set is checked before Clear, so a null or wrongly sized vector late in the list
  // cannot leave the table half filled.
  for (const TVecteur* v : vectors)
    if (!v || v->K != R) RangeError(kVectorsMismatch);
  Clear();
  const size_t stride = size_t(C) + 1;
  for (int32_t j = 1; j <= C; ++j) {
    const TVecteur& v = *vectors[size_t(j - 1)];
    for (int32_t i = 1; i <= R; ++i) {
      const float x = v.GetValue(i);
      Cells[i * stride + j] = x;
      // Margins build up in float along with the cells, because the vectors may hold values that
      // are not whole counts.
      Cells[i * stride] += x;
      Cells[j] += x;
      Cells[0] += x;
    }
  }
}

void TTableauCroise::FillExpected(const TTableauCroise& other) {
  if (other.R != R || other.C != C || other.Total() == 0) RangeError(kEmptyTable);
  // Copying everything brings the margins over; the loop then replaces the interior. Expected
  // reads margins alone, so the order of the writes does not matter and a table may be passed to
  // itself.
  Cells = other.Cells;
  for (int32_t i = 1; i <= R; ++i)
    for (int32_t j = 1; j <= C; ++j) SetValue(i, j, float(other.Expected(i, j)));
}

std::vector<uint8_t> ClassPositionsOf(const TListeIndividus& examples, const TDataVar& classColumn) {
  std::vector<uint8_t> positions;
  const float* values = classColumn.Values();
  // The limit of 254 categories makes each position fit in a byte. An empty result is no error:
  // FillFromPremisses then reads the class column itself, unless the list is empty too.
  if (!values || classColumn.Categories->Count() >= 255) return positions;
  FillScratch& scratch = Scratch();
  const TCategoryPositions classOf(*classColumn.Categories, scratch.RowTable);
  const auto limit = uint32_t(std::max(classColumn.Count(), 0));
  positions.resize(size_t(examples.Size()));
  int64_t i = 0;
  for (const int32_t e : examples) {
    if (uint32_t(e) - 1 >= limit) RangeError(kPremisesRange);
    // Entries follow the order of the list, not the example numbers, so the result fits just this
    // list in this order.
    positions[size_t(i++)] = uint8_t(classOf(values[e]));
  }
  return positions;
}

void TTableauCroise::FillFromPremisses(const TListeIndividus& examples,
                                       const TDataVar& classColumn,
                                       const TObjectList& attributes, TDataVar& premiseColumn,
                                       std::span<const uint8_t> classPositions) {
  // The cast gives null both when no list is attached and when the attached object is of another
  // type, so one test covers the two cases.
  auto* premises = dynamic_cast<TListePremisse*>(premiseColumn.Premisses.get());
  if (!premises) RangeError(kPremisesRange);
  FillFromPremisses(examples, classColumn, attributes, *premises, classPositions);
}

// Counts along one of two routes with the same meaning of rows and columns. When the premises can
// be looked up by the code of a single column and the values are directly readable, two table
// lookups per example suffice; otherwise each example is tested against the premise list.
void TTableauCroise::FillFromPremisses(const TListeIndividus& examples, const TDataVar& classColumn,
                                       const TObjectList& attributes, TListePremisse& premiseList,
                                       std::span<const uint8_t> classPositions) {
  TListePremisse* const premises = &premiseList;
  if (classColumn.Categories->Count() != R || premises->Count() != C)
    RangeError(kPremisesRange);
  FillScratch& scratch = Scratch();
  const TCategoryPositions classOf(*classColumn.Categories, scratch.RowTable);
  const int32_t* items = examples.begin();
  TCodeTable premiseOf, classCodes;
  const TDataVar* column = PremisesByCode(*premises, attributes, premiseOf, scratch.PremiseTable);
  // Any condition that fails selects the general route at the end, which needs neither code tables
  // nor direct value arrays.
  if (column && column->Values() && classColumn.Values() &&
      classCodes.Span(*classColumn.Categories, scratch.ClassTable)) {
    // Entries first receive the class position and are then multiplied by C + 1, so that a cell
    // index is a plain sum. With C = 3, class position 2 becomes 8, and premise 1 leads to cell 9.
    for (int64_t offset = 0; offset < classCodes.Count; ++offset)
      classCodes.Entries[offset] = classOf(float(classCodes.Code(offset)));
    const float* classValues = classColumn.Values();
    const float* values = column->Values();
    // The cell of every pair of codes, the class's row and the premise's column.
    for (int64_t k = 0; k < classCodes.Count; ++k) classCodes.Entries[k] *= C + 1;
    // Consecutive examples count into four copies of the cells, summed at the
    // end, so that increments of one cell do not wait on each other.
    const size_t size = size_t(R + 1) * size_t(C + 1);
    std::vector<uint32_t>& counts = scratch.Counts;
    counts.assign(4 * size, 0);
    uint32_t* cells = counts.data();
    const auto limit = uint32_t(std::max(classColumn.Count(), 0));
    const int64_t n = examples.Size();
    const TCodeTable rowOf = classCodes, columnOf = premiseOf;  // kept in registers
    // Settles what the code tables answer with a negative entry: the class through the full
    // lookup, the premise by testing the list. An uncovered example ends in column 0, which
    // StoreCounts ignores. Kept out of line so that the counting loop stays small.
    const auto unusual = [&](int32_t e, int32_t& row, int32_t& j) __attribute__((noinline)) {
      if (row < 0) row = classOf(classValues[e]) * (C + 1);
      if (j < 0) j = std::max(premises->FirstCovering(attributes, e), 0);
    };
    const auto count = [&](int64_t i, uint32_t* into) {
      const int32_t e = items[i];
      if (uint32_t(e) - 1 >= limit) RangeError(kPremisesRange);
      int32_t row = rowOf(classValues[e]);
      int32_t j = columnOf(values[e]);
      // The OR is negative as soon as one of the two is, so the usual case costs a single branch.
      if ((row | j) < 0) unusual(e, row, j);
      ++into[row + j];
    };
    // With the class positions of the list counted once for every attribute,
    // the class column is not read again.
    const uint8_t* known = classPositions.size() == size_t(n) ? classPositions.data() : nullptr;
    // The positions are used only if there is one for each list entry; any other size, such as the
    // empty default, falls back to reading the class. Equal size is the sole check, so the caller
    // must pass those of this very list and class column.
    const int32_t stride = C + 1;
    const auto countKnown = [&](int64_t i, uint32_t* into) {
      const int32_t e = items[i];
      // Still needed although the class is already known, because the example number indexes the
      // attribute's values.
      if (uint32_t(e) - 1 >= limit) RangeError(kPremisesRange);
      // Indexed by place in the list, not by example; the product is the row's offset, as the
      // prepared class table gives it on the other route.
      int32_t row = int32_t(known[i]) * stride;
      int32_t j = columnOf(values[e]);
      // The row is non-negative here, so the call resolves just the premise.
      if (j < 0) unusual(e, row, j);
      ++into[row + j];
    };
    const auto run = [&](const auto& one) {
      int64_t i = 0;
      // With n = 10, two rounds handle entries 0 to 7 across the four copies, and the loop below
      // puts entries 8 and 9 into the first.
      for (; i + 3 < n; i += 4) {
        one(i, cells);
        one(i + 1, cells + size);
        one(i + 2, cells + 2 * size);
        one(i + 3, cells + 3 * size);
      }
      for (; i < n; ++i) one(i, cells);
    };
    if (known)
      run(countKnown);
    else
      run(count);
    // The sums go into the first copy, the one StoreCounts reads.
    for (size_t k = 0; k < size; ++k) cells[k] += cells[size + k] + cells[2 * size + k] + cells[3 * size + k];
    StoreCounts(counts.data());
    return;
  }
  const std::vector<uint32_t>& counts = CountPairs(
      R, C, examples.Size(), classColumn.Count(), kPremisesRange,
      [items](int64_t i) { return items[i]; },
      [&](int32_t e) { return classOf(classColumn.GetValue(e)); },
      [&](int32_t e) { return std::max(premises->FirstCovering(attributes, e), 0); },
      kNoPrefetch);
  StoreCounts(counts.data());
}

// ---- entropies and gains -------------------------------------------------------

double TTableauCroise::ClassEntropy(const TEntropyParameters& parameters) const {
  if (Total() == 0) return EmptyEntropy(R, parameters);
  // Starts at cell [1][0] and steps one full row at a time, which walks down the row margin.
  return GeneralisedEntropy(&Cells[size_t(C) + 1], C + 1, R, Total(), parameters);
}

double TTableauCroise::AttributeEntropy(const TEntropyParameters& parameters) const {
  if (Total() == 0) return EmptyEntropy(C, parameters);
  return GeneralisedEntropy(&Cells[1], 1, C, Total(), parameters);
}

double TTableauCroise::ConditionalEntropy(const TEntropyParameters& parameters) const {
  const double n = Total();
  if (n == 0) return EmptyEntropy(R, parameters);
  double h = 0;
  for (int32_t j = 1; j <= C; ++j) {
    const double nj = GetValue(0, j);
    // An empty column has weight 0, and skipping it avoids a smoothed entropy over no examples.
    if (nj <= 0) continue;
    // Smoothing applies within each column, with the column's own total in the denominator.
    h += nj / n * GeneralisedEntropy(&Cells[size_t(C) + 1 + j], C + 1, R, nj, parameters);
  }
  return h;
}

double TTableauCroise::Gain(const TEntropyParameters& parameters) const {
  // For rows (4, 2) and (0, 2) the class entropy is 0.811 and the conditional one 0.5, a gain of
  // 0.311. On an empty table both terms are the same value, so the gain is 0.
  return ClassEntropy(parameters) - ConditionalEntropy(parameters);
}

double TTableauCroise::NegativeGain(const TEntropyParameters& parameters) const {
  return ConditionalEntropy(parameters) - ClassEntropy(parameters);
}

double TTableauCroise::GainRatio() const {
  const double gain = Gain();
  const double split = AttributeEntropy();
  // The split entropy is 0 when all examples fall in one column. Testing the gain as well turns a
  // slightly negative rounding result into 0.
  return gain > 0 && split != 0 ? gain / split : 0.0;
}

// ---- chi-square ----------------------------------------------------------------

double TTableauCroise::Expected(int32_t i, int32_t j) const {
  const double n = Total();
  // The product is formed in double, since two large float margins would lose digits. Margins 30
  // and 40 of 100 examples give 12.
  return n != 0 ? double(GetValue(i, 0)) * GetValue(0, j) / n : 0.0;
}

int32_t TTableauCroise::DegreesOfFreedom(const TTableauCroise& margins) {
  // Each empty row or column takes one degree away: a 3 x 4 table with one empty column has 2 x (3
  // - 1) = 4.
  int32_t rows = margins.R - 1, columns = margins.C - 1;
  for (int32_t i = 1; i <= margins.R; ++i)
    if (margins.GetValue(i, 0) == 0) --rows;
  for (int32_t j = 1; j <= margins.C; ++j)
    if (margins.GetValue(0, j) == 0) --columns;
  return rows * columns;
}

double TTableauCroise::Chi2Statistic() const {
  if (R < 2 || C < 2) RangeError(kChi2Range);
  if (Total() == 0) RangeError(kEmptyTable);
  double x = 0;
  for (int32_t i = 1; i <= R; ++i)
    for (int32_t j = 1; j <= C; ++j) {
      const double e = Expected(i, j);
      // An expected count of 0 means an empty row or column; the cell holds nothing and would
      // divide by zero.
      if (e == 0) continue;
      const double d = GetValue(i, j) - e;
      // Rows (30, 10) and (10, 30) expect 20 in each cell, so each adds 100 / 20 = 5 and the
      // statistic is 20.
      x += d * d / e;
    }
  return x;
}

void TTableauCroise::Chi2(double& statistic, double& pValue) const {
  statistic = Chi2Statistic();
  pValue = double(1 - Chi2Distribution(DegreesOfFreedom(*this), statistic));
}

void TTableauCroise::Tschuprow(double& value, double& pValue) const {
  // Returns before Chi2, which raises an error for these sizes; an empty table of sufficient size
  // still raises one.
  if (R < 2 || C < 2) {
    value = pValue = 0;
    return;
  }
  double x;
  Chi2(x, pValue);
  // A statistic of 20 over 80 examples in a 2 x 2 table gives 20 / (80 x 1) = 0.25.
  value = x / (Total() * std::sqrt(double(R - 1) * double(C - 1)));
}

double TTableauCroise::TschuprowValue() const {
  // Tschuprow's value without the p-value, which takes most of its time.
  if (R < 2 || C < 2) return 0;
  try {
    return Chi2Statistic() / (Total() * std::sqrt(double(R - 1) * double(C - 1)));
  } catch (const EVarnelError&) {
    return 0;
  }
}

std::unique_ptr<TTableauCroise> TTableauCroise::Chi2Contributions(double& statistic,
                                                                  double& pValue) const {
  if (R < 2 || C < 2) RangeError(kContributionsRange);
  if (Total() == 0) RangeError(kEmptyTable);
  auto t = std::make_unique<TTableauCroise>(R, C);
  double x = 0;
  for (int32_t i = 1; i <= R; ++i)
    for (int32_t j = 1; j <= C; ++j) {
      const double e = Expected(i, j);
      if (e == 0) continue;
      const double n = GetValue(i, j);
      const double c = (n - e) * (n - e) / e;
      x += c;
      // The sign goes into the cell alone, while the margins below add the unsigned amount; a
      // margin is therefore not the sum of its signed cells.
      t->SetValue(i, j, float(n >= e ? c : -c));
      t->SetValue(i, 0, float(t->GetValue(i, 0) + c));
      t->SetValue(0, j, float(t->GetValue(0, j) + c));
    }
  t->SetValue(0, 0, float(x));
  // Rows (30, 10) and (10, 30) give cells of +5 and -5, margins of 10 and a total of 20, which
  // become 0.25, -0.25, 0.5 and 1. A statistic of 0 leaves the zeros undivided.
  if (x > 0)
    for (float& cell : t->Cells) cell = float(cell / x);
  statistic = x;
  pValue = double(1 - Chi2Distribution(DegreesOfFreedom(*t), x));
  return t;
}

// ---- mutual information ----------------------------------------------------------

double TTableauCroise::MutualInformation() const {
  if (R <= 1 && C <= 1) return 0;
  const double n = Total();
  if (n <= 0) return 0;
  double mi = 0;
  for (int32_t i = 1; i <= R; ++i) {
    const double pi = GetValue(i, 0) / n;
    if (pi <= 0) continue;
    for (int32_t j = 1; j <= C; ++j) {
      const double pij = GetValue(i, j) / n;
      const double pj = GetValue(0, j) / n;
      // The guards keep log2 away from 0. Rows (50, 0) and (0, 50) add 0.5 x log2(0.5 / 0.25)
      // twice, which makes 1 bit.
      if (pij > 0 && pj > 0) mi += pij * std::log2(pij / (pi * pj));
    }
  }
  return mi;
}

double TTableauCroise::SymmetricalUncertainty() const {
  const double n = Total();
  if (n == 0) return 0;
  const double hx = ShannonEntropy(&Cells[size_t(C) + 1], C + 1, R, n);
  const double hy = ShannonEntropy(&Cells[1], 1, C, n);
  double hxy = 0;
  // Dividing each row by the whole total n, not by its own margin, makes the row sums add up to
  // the joint entropy.
  for (int32_t i = 1; i <= R; ++i) hxy += ShannonEntropy(&Cells[size_t(i) * (C + 1) + 1], 1, C, n);
  const double sum = hx + hy;
  // Rows (50, 0) and (0, 50) give hx = hy = hxy = 1 and so 2 x (2 - 1) / 2 = 1; independent
  // attributes have hxy = hx + hy and give 0.
  return sum > 0 ? 2 * (sum - hxy) / sum : 0.0;
}

double TTableauCroise::NormalizedMutualInformation() const {
  if (R < 2 && C < 2) return 0;
  const double n = Total();
  if (n == 0) return 0;
  const double product = ShannonEntropy(&Cells[size_t(C) + 1], C + 1, R, n) *
                         ShannonEntropy(&Cells[1], 1, C, n);
  // The product is 0 when either attribute has all its examples in one category, which would
  // otherwise divide by zero.
  return product > 0 ? MutualInformation() / std::sqrt(product) : 0.0;
}

// ---- ranks -------------------------------------------------------------------------

std::unique_ptr<TVecteur> TTableauCroise::RowRanks(int32_t j) const {
  return RankVector(&Cells[size_t(C) + 1 + j], C + 1, R);
}

std::unique_ptr<TVecteur> TTableauCroise::ColumnRanks() const { return RankVector(&Cells[1], 1, C); }

double TTableauCroise::RankSum(const float* counts, std::ptrdiff_t stride, int32_t m,
                               double total, double rho, std::vector<int32_t>& order,
                               bool skipFailedTerms) {
  RankOrder(counts, stride, m, order);
  double sum = 0;
  for (int32_t t = 0; t < m; ++t) {
    // Counts 6, 3, 1 with Rho = 1 have ranks 1, 2, 3 and give 0.6 x 0 + 0.3 x 1 + 0.1 x 2 = 0.5.
    const double term = counts[order[size_t(t)] * stride] / total * RankWeight(m - t, rho);
    // With a large Rho and many categories the power can overflow; one infinite term would swamp
    // the whole sum.
    if (skipFailedTerms && !std::isfinite(term)) continue;
    sum += term;
  }
  return sum;
}

double TTableauCroise::RankConcentration(double rho) const {
  const double n = Total();
  if (n == 0) return EmptyTableRankConcentration;
  std::vector<int32_t> ranks;
  return RankSum(&Cells[size_t(C) + 1], C + 1, R, n, rho, ranks, false);
}

double TTableauCroise::ConditionalRankConcentration(double rho) const {
  const double n = Total();
  if (n == 0) return EmptyTableEntropy;
  std::vector<int32_t> ranks;
  double sum = 0;
  for (int32_t j = 1; j <= C; ++j) {
    const double nj = GetValue(0, j);
    if (nj <= 0) continue;
    // Rows are ranked afresh inside each column, so the majority row may differ from one column to
    // the next. The working vector is shared by the columns to avoid an allocation for each.
    sum += nj / n * RankSum(&Cells[size_t(C) + 1 + j], C + 1, R, nj, rho, ranks, false);
  }
  return sum;
}

double TTableauCroise::AttributeRankConcentration(double rho) const {
  const double n = Total();
  if (n == 0) return EmptyTableEntropy;
  std::vector<int32_t> ranks;
  return RankSum(&Cells[1], 1, C, n, rho, ranks, true);
}

double TTableauCroise::RankReduction(double rho) const {
  const double rc = RankConcentration(rho);
  if (rc == 0) return 0;
  // Columns (4, 1) and (1, 4) have 0.5 on the row margin and 0.2 within each column, a reduction
  // of (0.5 - 0.2) / 0.5 = 0.6.
  return (rc - ConditionalRankConcentration(rho)) / rc;
}

double TTableauCroise::RankReductionRatio() const {
  const double attribute = AttributeRankConcentration(1);
  // The divisor is 0 when one column holds all the examples, as the largest column weighs 0.
  return attribute != 0 ? RankReduction(1) / attribute : 0.0;
}

// ---- costs -------------------------------------------------------------------------

double TTableauCroise::ColumnCost(int32_t j, const TTableauCroise& costs) const {
  if (costs.R != R || costs.C != R) throw EVarnelError(kBadCosts);
  const double total = GetValue(0, j);
  // For j = 0 this is the grand total and the cells read below are the row margin, so the same
  // code serves the whole table.
  if (total <= 0) return 0;
  double cost = 0;
  for (int32_t k = 1; k <= R; ++k) {
    const double qk = GetValue(k, j) / total;
    if (qk == 0) continue;
    double row = 0;
    for (int32_t i = 1; i <= R; ++i) row += GetValue(i, j) / total * costs.GetValue(i, k);
    // Counts 3 and 1 with cost 0 on the diagonal and 1 elsewhere give 0.75 x 0.25 + 0.25 x 0.75 =
    // 0.375.
    cost += qk * row;
  }
  return cost;
}

double TTableauCroise::CostGain(const TTableauCroise& costs) const {
  // Checked here as well as in ColumnCost, so that a badly shaped matrix is reported even for an
  // empty table, which returns before any column is costed.
  if (costs.R != R || costs.C != R) throw EVarnelError(kBadCosts);
  const double n = Total();
  if (n == 0) return 0;
  double children = 0;
  for (int32_t j = 1; j <= C; ++j) {
    const double nj = GetValue(0, j);
    if (nj > 0) children += nj / n * ColumnCost(j, costs);
  }
  // Columns (4, 1) and (1, 4) with unit costs off the diagonal cost 0.5 together and 0.32 each, a
  // gain of 0.18.
  return ColumnCost(0, costs) - children;
}

}  // namespace varnel
