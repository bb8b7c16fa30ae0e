// Intervals of a continuous attribute and the searches for the cut points that
// turn it into categories or into candidate conditions: cut points typed by
// the user, equal-width and equal-frequency intervals, and a supervised
// top-down search that splits on the class with one of three acceptance
// criteria (minimum description length, best positive gain, gain above a
// log threshold).
//
// Every search gives the lower bounds of its intervals in ascending order,
// bounds[0] being the first interval's lower bound (normally the smallest
// value), and returns their number. Values are mapped to intervals by these
// lower bounds. Examples whose attribute value is missing (-99999) take no
// part in any search.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObject.h"

namespace varnel {

class TDataVar;

// The examples of one interval [Low, High) of a continuous attribute, in
// ascending order of value, with their class counts.
class TIntervalle : public TObject {
 public:
  // Copies the example list (or starts an empty one when examples is null).
  // With a class column: ClassCounts of K = its number of categories, counting
  // the examples (missing classes left out). Note the order: high, then low.
  TIntervalle(const TListeIndividus* examples, const TDataVar* classColumn, float high, float low);
  std::string_view ClassName() const override { return "TIntervalle"; }

  float Low = 0;
  float High = 0;
  TListeIndividus Examples;
  std::unique_ptr<TVecteur> ClassCounts;  // null without a class column
};

// Whether some class count equals the interval's total (an empty interval,
// and one without class counts, is pure).
bool IsPureInterval(const TIntervalle& interval);

// The cut point between two successive distinct values lower < upper of an
// attribute, in the values' stored 32-bit precision: their midpoint, or the
// next float above the lower value where the midpoint rounds back onto it
// (neighbouring floats, such as 20000000 and 20000002). Always lower < cut <=
// upper, so that "< cut" keeps the lower value and ">= cut" the upper one.
// Every search that cuts between two values takes its cut from here.
float CutPointBetween(float lower, float upper);

// Moves the examples whose value of `column` is at or above `cut` (those of
// [cut, High)) to `upper`, in order; the others stay in the interval.
void SplitExamplesAt(TIntervalle& interval, TListeIndividus& upper, const TDataVar& column,
                     float cut);

// A split criterion of the supervised search: on an interval whose examples
// are in ascending order of the attribute, finds the best cut by the class
// entropy gain and tests it. When the cut is accepted, `interval` keeps the
// examples below the cut with their counts and High := cut, `upper` receives
// [cut, old High) with the other examples and their counts, and the result is
// true. The cut lies between two successive distinct values
// (CutPointBetween). Examples whose value or class is unknown are not counted.
using TCutCriterion = bool (*)(const TDataVar& attribute, const TDataVar& classColumn,
                               TIntervalle& interval, float& cut,
                               std::unique_ptr<TIntervalle>& upper);

// Fayyad and Irani's minimum-description-length test: gain > (log2(n - 1) +
// log2(3^k - 2) - k E(S) + k1 E(left) + k2 E(right)) / n, k, k1, k2 the numbers
// of classes present. Not tried below 2 examples or on a pure interval.
bool CutMdlpc(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
              float& cut, std::unique_ptr<TIntervalle>& upper);
// The cut of largest positive gain. Not tried on a pure interval.
bool CutBestGain(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
                 float& cut, std::unique_ptr<TIntervalle>& upper);
// The cut of largest gain above log2(n - 1) / n. Not tried on a pure interval.
bool CutGainLog(const TDataVar& attribute, const TDataVar& classColumn, TIntervalle& interval,
                float& cut, std::unique_ptr<TIntervalle>& upper);

// A known example of a sweep over sorted values: its value and the position
// (1..K) of its class.
struct TSweepExample {
  float Value;
  int32_t Class;
};

// Whether the criterion is one of the three above, whose sweep SweepCut runs.
bool IsSweepCriterion(TCutCriterion criterion);

// The cut that the criterion (one of the three above) finds over the known
// examples of an interval, in ascending order of value, with k classes; true
// when it cuts, with `lower` and `upper` (K = k) the class counts of the
// examples below and at or above the cut, their totals in element 0. When
// xlog2x holds x log2 x for every x from 0 to at least the number of
// examples, the best-gain and log-threshold sweeps read it instead of taking
// logarithms at every boundary: the same cut, faster.
bool SweepCut(TCutCriterion criterion, std::span<const TSweepExample> known, int32_t k,
              std::span<const double> xlog2x, float& cut, TVecteur& lower, TVecteur& upper);

// The same over the entries of a sorted column, in ascending order of value,
// each example number carrying its class position (1..k, none unknown) in
// its high byte. `totals`, when the caller knows them, holds the entries'
// counts by class position (k + 1 values, the first 0), which are then not
// counted again.
bool SweepCutClassed(TCutCriterion criterion, std::span<const detail::KeyedExample> sorted, int32_t k,
                     std::span<const double> xlog2x, float& cut, TVecteur& lower, TVecteur& upper,
                     std::span<const int64_t> totals = {});

// Top-down supervised search: the examples sorted by attribute then class,
// one interval [smallest, largest + 1), each interval split by `criterion`
// until none splits. `text` is "[" + the bounds with one decimal separated by
// "," + "]". No example with known values: no bound, text "[]".
int32_t SupervisedCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                            const TDataVar& classColumn, TCutCriterion criterion,
                            std::vector<float>& bounds, std::string& text);

// The smallest value over the examples, then the numbers of `text` cut at
// every ";", in the order typed. A piece that is not a number clears the
// bounds and raises "Wrong cut point definition". With no known value the
// smallest value is left out.
int32_t ManualCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                        std::vector<float>& bounds, std::string_view text);

// trunc(k) bounds min, min + w, min + 2w, ... (w = (max - min) / k, accumulated
// by repeated addition) over the values of the examples; none when there is
// no known value.
int32_t EqualWidthCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                            std::vector<float>& bounds, double k);

// With the known values sorted and step = their number div k, bound j (j =
// 1..k) is the value at sorted position 1 + (j - 1) x step; none when there is
// no known value or k < 1.
int32_t EqualFrequencyCutPoints(const TListeIndividus& examples, const TDataVar& attribute,
                                std::vector<float>& bounds, int32_t k);

}  // namespace varnel
