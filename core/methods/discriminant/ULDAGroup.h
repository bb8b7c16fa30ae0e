// The running statistics of one class of the discriminant analyses: the
// count, the sums and the cross-products of the input attributes over the
// examples added, turned into means and covariances (divided by the count)
// by Finalize.
//
// Values are read from the attributes' columns by example number (in-memory
// columns through their arrays). An example with a missing input value
// (-99999, or not a number) enters neither the count nor the sums: it is
// left out, and only its present values go to the per-attribute sums from
// which the learners take the mean that stands in for a missing value at
// classification. Only the cells with column >= row of the cross-products
// are accumulated: the rows wait in a block and go to them 128 at a time, in
// register tiles. AddExamplesByClass (UCalcLinearDA.h) reads many examples
// at once, column by column.
//
// The sums are taken about an origin (Origin, 0 by default; the learners
// give every group of a learning the values of one example): data far from 0
// then keep their precision when the products of the means are taken away.
// A group is written by one thread at a time; groups of the same attributes
// and origin merge (Add) before they are finalised, whatever thread filled
// them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data/model/UObject.h"

namespace varnel {

class TDataVar;
class TObjectList;

// The input columns read row by row.
class TRowReader {
 public:
  // round: each value is rounded to 7 decimal places (the nearest multiple of
  // 10^-7, halves to even) as the linear analysis takes it.
  TRowReader(const TObjectList& attributes, bool round);
  int32_t Count() const { return int32_t(Columns.size()); }
  int32_t ExampleCount() const;
  // The values of the example into row[0..p-1]; false when one is missing
  // (row then holds every value, the missing ones as read).
  bool Read(int32_t example, double* row) const;
  // The values of n examples into columns (n values of each attribute, one
  // attribute after the other); missing[i] := whether example i lacks a value.
  void ReadBlock(const int32_t* examples, int32_t n, double* columns, uint8_t* missing) const;
  // The value rounded to 7 decimal places.
  static double Round7(double x) {
    // Adding and taking away 1.5 x 2^52 rounds to a whole number, halves to
    // even (the default rounding; the build never reassociates floating-point
    // sums); beyond 2^51 a double has no fraction left.
    constexpr double Shift = 6755399441055744.0;
    const double y = x * 1e7;
    if (!(y < 2251799813685248.0 && y > -2251799813685248.0)) return x;
    return ((y + Shift) - Shift) * 1e-7;
  }

 private:
  std::vector<const TDataVar*> Columns;
  std::vector<const float*> Values;  // null for a paged column
  bool Rounded;
  // ReadBlock's scratch: a column's values.
  mutable std::vector<float> Gathered;
};

class TLDAGroup : public TObject {
 public:
  // classIndex: the 1-based position of the class; statistics all 0.
  TLDAGroup(int32_t classIndex, const TObjectList& attributes, bool round = true);
  std::string_view ClassName() const override { return "TLDAGroup"; }

  // Adds the example's values; false (nothing but the present values' sums
  // changed) when one of them is missing.
  bool AddExample(int32_t example);
  // Adds a row of p values known to be present.
  void AddRow(const double* row);
  // The place of the next row about the origin (p values), which CommitRow
  // adds: the callers that centre the values themselves write it directly.
  double* NextRow() { return Block.data() + size_t(Pending) * size_t(Stride); }
  // Counts the row written there and adds it to the sums, unless the caller
  // already added it to Means (summed).
  void CommitRow(bool summed = false);
  // Adds the present values of a row that lacks some (an example left out).
  void AddIncomplete(const double* row);
  const TRowReader& RowReader() const { return Reader; }
  // The origin of the sums (p values), before any example is added.
  void SetOrigin(const std::vector<double>& origin) { Origin = origin; }
  // The values of an example read as the group reads them, a missing one as
  // 0: an origin for the groups of a learning.
  std::vector<double> OriginOf(int32_t example) const;
  // The number of examples of the columns (the smallest; 0 without columns).
  int32_t ExampleCount() const { return Reader.ExampleCount(); }
  // Adds another group's count, sums and cross-products (before Finalize).
  void Add(TLDAGroup& other);
  // Adds the rows waiting in the block to the cross-products (Add and
  // Finalize do it).
  void Flush();
  // Means and covariances from the sums, when Count > 0.
  void Finalize();

  // Covariances(j, k) for any j, k (0-based), read from the upper triangle.
  double Covariance(int32_t j, int32_t k) const {
    return j <= k ? Covariances[size_t(j) * size_t(AttributeCount) + size_t(k)]
                  : Covariances[size_t(k) * size_t(AttributeCount) + size_t(j)];
  }
  // The mean of attribute j over every example added with a value for it
  // (complete or not); 0 when none had one.
  double ValueMean(int32_t j) const;

  int32_t ClassIndex = 0;
  double Count = 0;
  int32_t AttributeCount = 0;
  std::vector<double> Origin;       // p
  std::vector<double> Means;        // p; sums about the origin until Finalize
  // p x p row by row, the cells with column >= row: cross-products about the
  // origin until Finalize.
  std::vector<double> Covariances;
  std::vector<double> Row;          // the values of the example being added
  // Per attribute, over the examples left out: the sum and number of its
  // present values.
  std::vector<double> ValueSums;
  std::vector<double> ValueCounts;
  // The sum of attribute j's present values over every example added.
  double PresentSum(int32_t j) const;
  // Examples left out for a missing value.
  int32_t MissingCount = 0;
  bool Finalized = false;

 private:
  // Rows about the origin wait in a block of BlockRows and go to the
  // cross-products a block at a time.
  static constexpr int32_t BlockRows = 128;
  TRowReader Reader;
  int32_t Stride = 8;
  int32_t Pending = 0;
  std::vector<double> Block;
};

// The means of the attributes over the groups' present values (ValueMean of
// their merged sums), for the missing values at classification.
std::vector<double> PresentValueMeans(const std::vector<const TLDAGroup*>& groups);

}  // namespace varnel
