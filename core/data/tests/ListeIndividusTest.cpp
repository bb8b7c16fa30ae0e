/*
 * Exercises a list of example numbers, addressed from position 1, through filling, deleting,
 * copying, sorting, splitting by category and random sampling. Sorting and editing are
 * deterministic, so those tests compare exact entries, or compare against a standard library sort
 * where the order of ties is free. The samplers are checked first for size, distinctness and list
 * order, then by counting many draws and holding the chi-square statistic under a critical value.
 * They draw from one shared generator, so RandomSeed has to come before the draws, and adding or
 * moving a draw changes the results that follow it in that test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"
#include "platform/Random.h"

using namespace varnel;
using varnel::platform::RandomSeed;
using varnel::test_support::ErrorText;

namespace {

// An ordinary float that equals itself, unlike NaN, so the tests find it with == and std::count
// but need std::isnan for the other kind of unknown value.
constexpr float kMissing = MissingValue;

// The list is created at its full size and written by position, so no EndAdd is needed. Put counts
// from 1, hence the shift from the vector's index.
TListeIndividus ListOf(const std::vector<int32_t>& entries) {
  TListeIndividus list(static_cast<int32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) list.Put(static_cast<int32_t>(i) + 1, entries[i]);
  return list;
}

std::vector<int32_t> Entries(const TListeIndividus& list) { return {list.begin(), list.end()}; }

// A list of n distinct example numbers in a scrambled order, so that "list
// order" and "ascending example number" differ.
TListeIndividus Scrambled(int32_t n) {
  // 7919 is prime, so i * 7919 mod n visits each of 0..n-1 once unless n is a multiple of 7919.
  // For n = 10 the entries are 1, 10, 9, 8 and so on down to 2.
  std::vector<int32_t> e(n);
  for (int32_t i = 0; i < n; ++i) e[i] = static_cast<int32_t>((i * 7919L) % n) + 1;
  return ListOf(e);
}

// True when every entry of `sample` is an entry of `list`, no entry repeats and
// the sample keeps the list's order.
bool InListOrder(const TListeIndividus& sample, const TListeIndividus& list) {
  // Maps an entry to its position, which assumes the list's entries are distinct: a repeated entry
  // would keep only its last position.
  std::map<int32_t, int32_t> position;
  for (int32_t i = 1; i <= list.Size(); ++i) position[list.Get(i)] = i;
  int32_t last = 0;
  for (int32_t e : sample) {
    auto it = position.find(e);
    // Positions start at 1, so last = 0 accepts any first entry. Testing <= rather than < rejects
    // a repeated entry as well as a step backwards.
    if (it == position.end() || it->second <= last) return false;
    last = it->second;
  }
  return true;
}

// The upper 0.0001 quantile of the chi-square law with df degrees of freedom
// (Wilson-Hilferty).
double Chi2Critical(int df) {
  // z is the standard normal quantile for that tail. For df = 3, a is about 0.074 and the result
  // about 21.8.
  const double z = 3.719;
  const double a = 2.0 / (9.0 * df);
  return df * std::pow(1.0 - a + z * std::sqrt(a), 3);
}

// The map holds only the cells that were drawn. A cell with count 0 adds (0 - expected)^2 /
// expected = expected, which is what the correction after the loop supplies.
double Chi2(const std::map<std::vector<int32_t>, int>& counts, int cells, double expected) {
  double x = 0;
  int seen = 0;
  for (const auto& [key, c] : counts) {
    x += (c - expected) * (c - expected) / expected;
    ++seen;
  }
  x += (cells - seen) * expected;  // cells never drawn
  return x;
}

double Binomial(int n, int k) {
  double r = 1;
  // Multiplying before dividing keeps r a whole number after each step. Binomial(6, 2) goes 1 * 5
  // / 1 = 5, then 5 * 6 / 2 = 15.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Draws `trials` samples and checks by a chi-square test that every subset of
// the list's entries comes out equally often.
template <class Draw>
void ExpectUniformSubsets(int32_t n, int32_t k, int trials, Draw draw) {
  std::map<std::vector<int32_t>, int> counts;
  for (int t = 0; t < trials; ++t) {
    std::vector<int32_t> s = draw();
    ASSERT_EQ(static_cast<int32_t>(s.size()), k);
    // The same subset drawn in another order must fall in the same cell, so the key is the sorted
    // sample.
    std::sort(s.begin(), s.end());
    ++counts[s];
  }
  const int cells = static_cast<int>(Binomial(n, k));
  // More distinct subsets than cells would mean an entry from outside the list or a repeated one,
  // and would also make the undrawn-cell term of Chi2 negative.
  EXPECT_LE(static_cast<int>(counts.size()), cells);
  // With 15,000 trials over 15 cells, 1,000 draws are expected in each. The total is fixed, which
  // leaves cells - 1 degrees of freedom.
  EXPECT_LT(Chi2(counts, cells, static_cast<double>(trials) / cells), Chi2Critical(cells - 1));
}

}  // namespace

TEST(ListeIndividus, AddGrowsBySteps_EndAddTrimsToTheEntriesAdded) {
  TListeIndividus a(10);
  a.Add(4);
  a.Add(8);
  a.Add(2);
  EXPECT_EQ(a.Size(), 10);  // until EndAdd, Size is the created size
  a.EndAdd();
  EXPECT_EQ(Entries(a), (std::vector<int32_t>{4, 8, 2}));
  // EndAdd resets the count of added entries, which is what lets a later Add begin a new filling
  // at position 1.
  EXPECT_EQ(a.AddCount(), 0);

  TListeIndividus b(0);
  for (int32_t i = 1; i <= 51; ++i) b.Add(i * 2);
  // Until EndAdd, Size gives the room the list has grown to, 100, and not the 51 entries added.
  EXPECT_EQ(b.Size(), 100);
  b.EndAdd();
  EXPECT_EQ(b.Size(), 51);
  EXPECT_EQ(b.Get(1), 2);
  EXPECT_EQ(b.Get(51), 102);

  // A second filling starts again at position 1.
  b.Add(7);
  b.EndAdd();
  EXPECT_EQ(Entries(b), (std::vector<int32_t>{7}));
}

TEST(ListeIndividus, DeleteChecksItsIndex_OtherBasicsCopyAndFill) {
  TListeIndividus list = ListOf({5, 6, 7, 8});
  // Valid positions run from 1 to 4 here, so the cases are the two sides of the lower bound's
  // outside and the first position past the end.
  for (int32_t bad : {0, -1, 5})
    EXPECT_EQ(ErrorText([&] { list.Delete(bad); }), "Accès hors index") << bad;
  EXPECT_THROW(list.Delete(0), ERangeError);
  list.Delete(2);
  EXPECT_EQ(Entries(list), (std::vector<int32_t>{5, 7, 8}));
  // Position 3 is the last one now that the first deletion has shortened the list, so this covers
  // removal with nothing to shift down.
  list.Delete(3);
  EXPECT_EQ(Entries(list), (std::vector<int32_t>{5, 7}));

  TListeIndividus all(4);
  all.FillAll();
  EXPECT_EQ(Entries(all), (std::vector<int32_t>{1, 2, 3, 4}));
  all.SetSize(6);
  EXPECT_EQ(all.Size(), 6);
  // The target takes the source's size as well as its entries: it goes from 6 to 2.
  all.CopyFrom(list);
  EXPECT_EQ(Entries(all), (std::vector<int32_t>{5, 7}));
}

// Both bounds are inclusive positions, so 4 to 4 is a range of one entry. A reversed range, or one
// reaching outside 1..Size, gives a null pointer rather than a clipped copy.
TEST(ListeIndividus, CopyRangeGivesNothingForAnEmptyOrOutsideRange) {
  TListeIndividus list = ListOf({10, 20, 30, 40});
  auto mid = TListeIndividus::CopyRange(list, 2, 3);
  ASSERT_TRUE(mid);
  EXPECT_EQ(Entries(*mid), (std::vector<int32_t>{20, 30}));
  EXPECT_EQ(Entries(*TListeIndividus::CopyRange(list, 4, 4)), (std::vector<int32_t>{40}));
  EXPECT_FALSE(TListeIndividus::CopyRange(list, 3, 2));
  EXPECT_FALSE(TListeIndividus::CopyRange(list, 1, 5));
  EXPECT_FALSE(TListeIndividus::CopyRange(list, 0, 2));
}

TEST(ListeIndividus, SortIndicesSortsTheRangeOnly) {
  TListeIndividus list = ListOf({9, 4, 7, 1, 3, 2});
  // Positions 2 to 5 hold 4, 7, 1, 3 and become 1, 3, 4, 7, while the 9 and the 2 outside the
  // range stay in place.
  list.SortIndices(2, 5);
  EXPECT_EQ(Entries(list), (std::vector<int32_t>{9, 1, 3, 4, 7, 2}));
  list.SortIndices(1, list.Size());
  EXPECT_EQ(Entries(list), (std::vector<int32_t>{1, 2, 3, 4, 7, 9}));
  list.SortIndices(4, 3);  // empty range: nothing
  // One position too low and one too high: both ends are checked against 1..Size.
  EXPECT_THROW(list.SortIndices(0, 3), ERangeError);
  EXPECT_THROW(list.SortIndices(2, 7), ERangeError);
}

TEST(ListeIndividus, SortOnVariableOrdersByValueAndDropsMissingValues) {
  // Shapes that defeat naive quicksorts: random, ascending, descending, all
  // equal, few distinct values; each with some missing values mixed in.
  const int32_t n = 20000;
  std::vector<std::vector<float>> shapes(5, std::vector<float>(n));
  RandomSeed(11);
  for (int32_t i = 0; i < n; ++i) {
    shapes[0][i] = static_cast<float>(platform::RandomUniform() * 1000 - 500);
    shapes[1][i] = static_cast<float>(i);
    shapes[2][i] = static_cast<float>(n - i);
    shapes[3][i] = 2.5f;
    shapes[4][i] = static_cast<float>(i % 3);
  }
  for (auto& values : shapes) {
    // Indices 0, 97, ..., 19982 give 207 missing values. Index 5 is not among them, so the NaN
    // makes 208 examples to drop from each shape.
    for (int32_t i = 0; i < n; i += 97) values[i] = kMissing;
    values[5] = std::nanf("");
    auto column = test::ContinuousColumn("x", values);
    TListeIndividus list(n);
    list.FillAll();
    const int32_t removed = list.SortOnVariable(*column);

    // A multiset keeps the ties. NaN has to stay out, as it has no place in the ordering the
    // container relies on.
    std::multiset<float> expected;
    for (float v : values)
      if (v != kMissing && !std::isnan(v)) expected.insert(v);
    EXPECT_EQ(removed, n - static_cast<int32_t>(expected.size()));
    ASSERT_EQ(list.Size(), static_cast<int32_t>(expected.size()));
    std::multiset<float> got;
    // Equal values hide an example that was lost and replaced by a duplicate of a tied one, so the
    // example numbers are checked for distinctness separately.
    std::set<int32_t> distinct;
    for (int32_t i = 1; i <= list.Size(); ++i) {
      got.insert(column->GetValue(list.Get(i)));
      distinct.insert(list.Get(i));
      if (i > 1) {
        ASSERT_LE(column->GetValue(list.Get(i - 1)), column->GetValue(list.Get(i)));
      }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(static_cast<int32_t>(distinct.size()), list.Size());
  }
}

TEST(ListeIndividus, SortOnVariableOfFewOrNoExamples) {
  auto column = test::ContinuousColumn("x", {3, 1, 2});
  TListeIndividus empty;
  EXPECT_EQ(empty.SortOnVariable(*column), 0);
  EXPECT_EQ(empty.Size(), 0);
  TListeIndividus list = ListOf({1, 2, 3});
  list.SortOnVariable(*column);
  // The values 1, 2, 3 belong to examples 2, 3 and 1, so the list holds example numbers in value
  // order, not ranks.
  EXPECT_EQ(Entries(list), (std::vector<int32_t>{2, 3, 1}));
}

TEST(ListeIndividus, QuicksortStackOverflowRaisesItsMessage) {
  std::vector<detail::KeyedExample> keyed(1000);
  // 37 has no common factor with 1000, so the keys are a permutation of 0..999 with no ties.
  for (int32_t i = 0; i < 1000; ++i) keyed[i] = {static_cast<float>((i * 37) % 1000), i};
  // The last argument limits the stack of pending ranges. Two are too few for 1,000 pairs, and the
  // sort raises an error instead of writing past its stack.
  EXPECT_EQ(ErrorText([&] { detail::QuickSortKeyed(keyed.data(), 1000, 2); }),
            "pile trop petite dans quicksort...");
  // The full stack is never short: each pending range is at most half the
  // last one.
  detail::QuickSortKeyed(keyed.data(), 1000);
  EXPECT_TRUE(std::is_sorted(keyed.begin(), keyed.end(),
                             [](auto a, auto b) { return a.Key < b.Key; }));
}

// Long lists are sorted by radix on the keys' bits: negative keys, both zeros,
// huge and tiny magnitudes and many ties must come out in the order of the
// comparison sort, each example once; a missing value is dropped.
TEST(ListeIndividus, SortOnVariableOfALongListOrdersAsTheComparisonSort) {
  const std::vector<float> specials = {-3.5e38f, -1.0f, -1e-30f, -0.0f, 0.0f, 1e-30f, 0.5f, 7.0f, 3.4e38f};
  std::vector<float> values;
  // The test for 7 comes first, so an index such as 77 gets a special value and not a missing one.
  // The remaining keys have at most 613 distinct values, which forces ties.
  for (int32_t i = 0; i < 5000; ++i)
    values.push_back(i % 7 == 0 ? specials[size_t(i / 7) % specials.size()]
                     : i % 11 == 0 ? kMissing
                                   : float((i * 7919) % 613) / 8.0f - 30.0f);
  auto column = test::ContinuousColumn("x", values);
  TListeIndividus list(int32_t(values.size()));
  list.FillAll();
  const int32_t missing = int32_t(std::count(values.begin(), values.end(), kMissing));
  EXPECT_EQ(list.SortOnVariable(*column), missing);
  std::vector<std::pair<float, int32_t>> expected;
  for (int32_t e = 1; e <= int32_t(values.size()); ++e)
    if (values[size_t(e - 1)] != kMissing) expected.push_back({values[size_t(e - 1)], e});
  std::vector<std::pair<float, int32_t>> got;
  for (int32_t e : list) got.push_back({values[size_t(e - 1)], e});
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto a, auto b) { return a.first < b.first; }));
  // The order of keys is verified by now, so both sides can be compared in example order. This
  // leaves the order of tied examples free, including that of -0.0 and 0.0, which compare equal.
  std::sort(got.begin(), got.end(), [](auto a, auto b) { return a.second < b.second; });
  EXPECT_EQ(got, expected);
}

// Sorted into another array, by radix from 2,048 pairs on and by the
// quicksort below: ascending on the keys, the pairs of equal keys in the order
// given from 2,048 on (each radix pass is stable), every pair once.
TEST(ListeIndividus, SortKeyedIntoWritesThePairsSortedToItsTarget) {
  // 2047 and 2048 sit on either side of the switch from quicksort to radix, and 0 and 1 are the
  // lengths with nothing to reorder.
  for (const int32_t n : {0, 1, 300, 2047, 2048, 6000}) {
    SCOPED_TRACE(n);
    std::vector<detail::KeyedExample> pairs;
    for (int32_t i = 0; i < n; ++i) pairs.push_back({i % 5 == 0 ? -0.5f : float((i * 7919) % 97) - 40.0f, i});
    std::vector<detail::KeyedExample> expected = pairs;
    std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.Key < b.Key; });
    // One extra slot with a recognisable value shows any write beyond the n pairs.
    std::vector<detail::KeyedExample> out(size_t(n) + 1, {99.0f, -1});
    detail::SortKeyedInto(pairs.data(), size_t(n), out.data());
    EXPECT_EQ(out.back().Example, -1);  // nothing past the n pairs
    out.pop_back();
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end(), [](auto a, auto b) { return a.Key < b.Key; }));
    // Below 2,048 the quicksort may reorder equal keys, so pair-by-pair agreement with the stable
    // sort is asked only of the radix lengths.
    if (n >= 2048)
      for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[size_t(i)].Example, expected[size_t(i)].Example) << i;
    // Sorted, the example numbers must be exactly 0..n-1, which proves that no pair was lost or
    // doubled.
    std::vector<int32_t> examples;
    for (const auto& p : out) examples.push_back(p.Example);
    std::sort(examples.begin(), examples.end());
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(examples[size_t(i)], i);
  }
}

// Sorted straight from the values: the very pairs, in the very order, of the
// examples of known value gathered in the list's order and sorted by
// SortKeyedInto, whatever the spread of the values (signed zeros, ties, a
// narrow range whose leading bits all agree, a single value) and the list's
// order.
TEST(ListeIndividus, SortKnownIntoGivesWhatTheGatheredSortGives) {
  const std::vector<std::pair<const char*, float (*)(uint32_t, int32_t)>> spreads = {
      {"signed", [](uint32_t r, int32_t) { return float(int32_t(r % 20001) - 10000) / 64.0f; }},
      {"zeros", [](uint32_t r, int32_t) { return r % 3 == 0 ? -0.0f : r % 3 == 1 ? 0.0f : -1.0f; }},
      {"ties", [](uint32_t r, int32_t) { return float(r % 7); }},
      {"narrow", [](uint32_t r, int32_t) { return 1000.0f + float(r % 4096) / 1024.0f; }},
      {"wide", [](uint32_t r, int32_t) { return std::ldexp(float(r % 1000) + 1.0f, int(r % 61) - 30); }},
      {"single", [](uint32_t, int32_t) { return 2.5f; }},
      {"ascending", [](uint32_t, int32_t i) { return float(i); }},
  };
  std::mt19937 random(7);
  for (const auto& [name, spread] : spreads)
    for (const int32_t n : {300, 5000, 70000}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
      // Values and tags are indexed directly by example number, so slot 0 is unused and the arrays
      // need n + 1 places.
      std::vector<float> values(size_t(n) + 1, 0.0f);
      std::vector<uint8_t> tags(size_t(n) + 1, 0);
      for (int32_t e = 1; e <= n; ++e) {
        const uint32_t r = uint32_t(random());
        values[size_t(e)] = r % 50 == 0 ? kMissing : r % 61 == 0 ? std::nanf("") : spread(r >> 8, e);
        tags[size_t(e)] = uint8_t(r % 5);
      }
      // Every other example, in an order of their own.
      std::vector<int32_t> list;
      // The lists have 150, 2,500 and 35,000 entries. About 2,410 known values remain of the
      // middle one, so the gathered pairs fall on both sides of the 2,048 limit.
      for (int32_t e = 1; e <= n; e += 2) list.push_back(e);
      std::shuffle(list.begin(), list.end(), random);
      std::vector<detail::KeyedExample> gathered;
      // The tag occupies the bits from 24 up and the example number those below, which works
      // because 70,000 is under 2^24. Example 5 with tag 3 becomes 3 * 16,777,216 + 5 =
      // 50,331,653.
      for (const int32_t e : list)
        if (!IsUnknownValue(values[size_t(e)])) gathered.push_back({values[size_t(e)], e | int32_t(tags[size_t(e)]) << 24});
      std::vector<detail::KeyedExample> expected(gathered.size());
      detail::SortKeyedInto(gathered.data(), gathered.size(), expected.data());
      // Room is given for the whole list plus one, since the number of known values is learnt only
      // from the return value.
      std::vector<detail::KeyedExample> got(list.size() + 1, {99.0f, -1});
      ASSERT_EQ(detail::SortKnownInto(values.data(), list, tags.data(), got.data()), expected.size());
      EXPECT_EQ(got[expected.size()].Example, -1);  // nothing past the known ones
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(got[i].Example, expected[i].Example) << i;
        // Comparing the bits tells -0.0 from 0.0, which == would accept as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(got[i].Key), std::bit_cast<uint32_t>(expected[i].Key)) << i;
      }
    }
}

TEST(ListeIndividus, SortOnVariablesIsLexicographicBothWays) {
  //                                    1  2  3  4  5  6       7
  auto first = test::ContinuousColumn("a", {2, 1, 2, 1, 3, 1, kMissing});
  auto second = test::ContinuousColumn("b", {5, 9, 4, 9, 0, 2, 1});
  const TDataVar* both[] = {first.get(), second.get()};

  TListeIndividus list(7);
  list.FillAll();
  // Example 7 is dropped because its first variable is missing, although its second one is known.
  EXPECT_EQ(list.SortOnVariables(both, true), 1);
  // (1,2) 6, (1,9) 2 and 4 in either order, (2,4) 3, (2,5) 1, (3,0) 5
  std::vector<int32_t> got = Entries(list);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], 6);
  EXPECT_EQ(std::set<int32_t>(got.begin() + 1, got.begin() + 3), (std::set<int32_t>{2, 4}));
  EXPECT_EQ((std::vector<int32_t>(got.begin() + 3, got.end())), (std::vector<int32_t>{3, 1, 5}));

  // Works on the six entries left by the first call. Positions 4 and 5 hold the tied examples 2
  // and 4, so they are not compared.
  list.SortOnVariables(both, false);
  got = Entries(list);
  EXPECT_EQ((std::vector<int32_t>(got.begin(), got.begin() + 3)), (std::vector<int32_t>{5, 1, 3}));
  EXPECT_EQ(got[5], 6);

  // With no second variable, only the given one orders the list: its values 0, 2, 4, 5 belong to
  // examples 5, 6, 3, 1. Example 7 has a known value here but was removed earlier.
  list.SortOnPair(*second, nullptr, true);
  got = Entries(list);
  EXPECT_EQ((std::vector<int32_t>(got.begin(), got.begin() + 4)), (std::vector<int32_t>{5, 6, 3, 1}));
  EXPECT_EQ(std::set<int32_t>(got.begin() + 4, got.end()), (std::set<int32_t>{2, 4}));

  // Larger check against std::sort on random pairs with many ties.
  const int32_t n = 5000;
  std::vector<float> a(n), b(n);
  RandomSeed(3);
  for (int32_t i = 0; i < n; ++i) {
    // At most 20 * 50 = 1,000 different pairs for 5,000 examples, so many are full ties.
    a[i] = static_cast<float>(platform::RandomBelow(20));
    b[i] = static_cast<float>(platform::RandomBelow(50));
  }
  auto ca = test::ContinuousColumn("a", a);
  auto cb = test::ContinuousColumn("b", b);
  TListeIndividus big(n);
  big.FillAll();
  big.SortOnPair(*ca, cb.get(), false);
  ASSERT_EQ(big.Size(), n);
  for (int32_t i = 2; i <= n; ++i) {
    auto prev = std::make_pair(a[big.Get(i - 1) - 1], b[big.Get(i - 1) - 1]);
    auto cur = std::make_pair(a[big.Get(i) - 1], b[big.Get(i) - 1]);
    ASSERT_GE(prev, cur);
  }
  // The loop above checks order only. This checks that every example from 1 to n is still there
  // once.
  std::vector<int32_t> sorted = Entries(big);
  std::sort(sorted.begin(), sorted.end());
  std::vector<int32_t> all(n);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(sorted, all);
}

TEST(ListeIndividus, SplitByCategoryKeepsOrderAndSkipsExamplesWithoutCategory) {
  // Categories coded 3 and 1 (positions 1 = code 1, 2 = code 3); examples
  // 4 (missing), 6 (code 5, not a category) and 7 (not a number) have none.
  auto column = test::DiscreteColumn("c", {{3, "blue"}, {1, "red"}},
                                     {3, 1, 3.7f, kMissing, 1, 5, std::nanf("")});
  TListeIndividus list = ListOf({5, 4, 3, 2, 1, 6, 7});
  auto groups = list.SplitByCategory(*column);
  // Groups follow ascending codes, not the order in which the categories were declared, and are
  // numbered from 0. Example 3, with value 3.7, lands in code 3: the fraction is cut, where
  // rounding would give 4.
  ASSERT_EQ(groups->Count(), 2);
  EXPECT_EQ(Entries(*static_cast<TListeIndividus*>(groups->Get(0))),
            (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(Entries(*static_cast<TListeIndividus*>(groups->Get(1))),
            (std::vector<int32_t>{3, 1}));
}

TEST(ListeIndividus, SelectionSamplingTakesExactlyTheAskedNumberInListOrder) {
  RandomSeed(5);
  TListeIndividus list = Scrambled(10);
  for (int32_t n : {0, 1, 4, 9}) {
    auto s = list.SampleWithoutReplacement(n);
    EXPECT_EQ(s->Size(), n);
    EXPECT_TRUE(InListOrder(*s, list));
  }
  // Asking for the whole list or more returns all of it in its own order, without an error.
  for (int32_t n : {10, 15}) EXPECT_EQ(Entries(*list.SampleWithoutReplacement(n)), Entries(list));
  TListeIndividus small = ListOf({4, 2, 9, 1, 3});
  EXPECT_EQ(Entries(*small.SampleWithoutReplacement(5)), Entries(small));

  std::unique_ptr<TListeIndividus> first, second;
  // The first argument is a percentage: 30 of 10 entries puts 3 in the first part and the other 7
  // in the second.
  list.SplitRandom(30, first, second);
  EXPECT_EQ(first->Size(), 3);
  EXPECT_EQ(second->Size(), 7);
  EXPECT_TRUE(InListOrder(*first, list));
  EXPECT_TRUE(InListOrder(*second, list));
  // With sizes 3 and 7, a union of 10 distinct entries proves that the parts do not overlap and
  // nothing is lost.
  std::set<int32_t> joined(first->begin(), first->end());
  joined.insert(second->begin(), second->end());
  EXPECT_EQ(joined.size(), 10u);

  list.SplitRandom(100, first, second);
  EXPECT_EQ(Entries(*first), Entries(list));
  EXPECT_EQ(second->Size(), 0);
  list.SplitRandom(0, first, second);
  EXPECT_EQ(first->Size(), 0);
  EXPECT_EQ(Entries(*second), Entries(list));
  // A negative percentage acts as 0, so everything goes to the second part.
  list.SplitRandom(-5, first, second);
  EXPECT_EQ(second->Size(), 10);
}

TEST(ListeIndividus, RandomSampleTakesDistinctEntriesInListOrder) {
  RandomSeed(8);
  TListeIndividus list = Scrambled(1000);
  // n from the Method A range (13 n >= N) to the Method D range (13 n < N).
  for (int32_t n : {0, 1, 2, 5, 76, 77, 500, 999}) {
    auto s = list.RandomSample(n);
    EXPECT_EQ(s->Size(), n) << n;
    EXPECT_TRUE(InListOrder(*s, list)) << n;
  }
  EXPECT_EQ(Entries(*list.RandomSample(1000)), Entries(list));
  EXPECT_EQ(Entries(*list.RandomSample(2000)), Entries(list));
  EXPECT_EQ(TListeIndividus().RandomSample(3)->Size(), 0);

  // A few examples from a very large list.
  TListeIndividus huge(5000000);
  huge.FillAll();
  auto s = huge.RandomSample(4);
  EXPECT_EQ(s->Size(), 4);
  // The list is ascending, so list order means sorted. is_sorted lets equal neighbours pass, hence
  // the separate check for distinct entries.
  EXPECT_TRUE(std::is_sorted(s->begin(), s->end()));
  EXPECT_EQ(std::set<int32_t>(s->begin(), s->end()).size(), 4u);
}

TEST(ListeIndividus, SamplersRepeatUnderTheSameSeed) {
  TListeIndividus list = Scrambled(500);
  // Each sampler continues from the generator state left by the one before, so the sequence of
  // calls is part of what must repeat. Sizes 12 and 300 out of 500 take RandomSample through both
  // of its methods.
  auto draw = [&] {
    std::vector<std::vector<int32_t>> out;
    out.push_back(Entries(*list.SampleWithoutReplacement(40)));
    out.push_back(Entries(*list.RandomSample(12)));
    out.push_back(Entries(*list.RandomSample(300)));
    out.push_back(Entries(*list.BootstrapSample(50)));
    std::unique_ptr<TListeIndividus> a, b;
    list.SplitRandom(25, a, b);
    out.push_back(Entries(*a));
    return out;
  };
  RandomSeed(1234);
  auto one = draw();
  RandomSeed(1234);
  auto two = draw();
  EXPECT_EQ(one, two);
  RandomSeed(1235);
  EXPECT_NE(draw(), one);
}

TEST(ListeIndividus, SamplersDrawEverySubsetEquallyOften) {
  RandomSeed(20240601);
  TListeIndividus six = Scrambled(6);
  // Two of six gives 15 subsets, 1,000 draws expected for each.
  ExpectUniformSubsets(6, 2, 15000, [&] { return Entries(*six.SampleWithoutReplacement(2)); });
  ExpectUniformSubsets(6, 3, 20000, [&] {
    std::unique_ptr<TListeIndividus> a, b;
    six.SplitRandom(50, a, b);
    return Entries(*a);
  });
  // Method A only (13 x 3 >= 8).
  TListeIndividus eight = Scrambled(8);
  ExpectUniformSubsets(8, 3, 28000, [&] { return Entries(*eight.RandomSample(3)); });
  // Method D for the first choice, then the last one (13 x 2 < 40).
  TListeIndividus forty = Scrambled(40);
  // 40 * 39 / 2 = 780 subsets, so 39,000 trials expect 50 of each.
  ExpectUniformSubsets(40, 2, 39000, [&] { return Entries(*forty.RandomSample(2)); });
  // Method D, then Method D or Method A depending on the first skip.
  TListeIndividus fortyFive = Scrambled(45);
  // 45 * 44 * 43 / 6 = 14,190 subsets at 4 expected draws each. After the first choice, Method D
  // goes on only while more than 13 * 2 = 26 entries remain.
  ExpectUniformSubsets(45, 3, 14190 * 4, [&] { return Entries(*fortyFive.RandomSample(3)); });
}

TEST(ListeIndividus, MethodDOverManyStepsIncludesEveryEntryEquallyOften) {
  // Several Method D steps (13 x 6 < 300): every entry must come out with
  // probability 6/300, whatever its place in the list.
  RandomSeed(99);
  const int32_t n = 300, k = 6, trials = 50000;
  TListeIndividus list(n);
  list.FillAll();
  std::vector<int> hits(n + 1, 0);
  for (int t = 0; t < trials; ++t) {
    auto sample = list.RandomSample(k);
    for (int32_t e : *sample) ++hits[e];
  }
  // 50,000 * 6 / 300 = 1,000 hits for each entry. Counting single entries keeps the cells few,
  // where the subsets of 6 out of 300 would be far too many to count.
  const double expected = static_cast<double>(trials) * k / n;
  double x = 0;
  for (int32_t e = 1; e <= n; ++e) x += (hits[e] - expected) * (hits[e] - expected) / expected;
  EXPECT_LT(x, Chi2Critical(n - 1));
}

TEST(ListeIndividus, BootstrapDrawsPositionsUniformlyWithReplacement) {
  RandomSeed(17);
  TListeIndividus list = Scrambled(12);
  std::map<int32_t, int> counts;
  const int trials = 4000;
  for (int t = 0; t < trials; ++t) {
    auto s = list.BootstrapSample(12);
    ASSERT_EQ(s->Size(), 12);
    for (int32_t e : *s) ++counts[e];
  }
  // 4,000 samples of 12 make 48,000 draws over 12 entries, about 4,000 each, so an entry never
  // drawn points to a position the sampler cannot reach.
  ASSERT_EQ(counts.size(), 12u);
  const double expected = trials * 12.0 / 12;
  double x = 0;
  for (auto [e, c] : counts) x += (c - expected) * (c - expected) / expected;
  EXPECT_LT(x, Chi2Critical(11));

  TListeIndividus target(7);
  // The target's existing size says how many entries to draw.
  list.FillBootstrap(target);
  EXPECT_EQ(target.Size(), 7);
  for (int32_t e : target) EXPECT_TRUE(e >= 1 && e <= 12);

  // Nothing to draw from: an empty sample.
  TListeIndividus empty;
  EXPECT_EQ(empty.BootstrapSample(5)->Size(), 0);
  // The target is emptied as well, so it does not keep the 7 entries of the earlier draw.
  empty.FillBootstrap(target);
  EXPECT_EQ(target.Size(), 0);
}

TEST(ListeIndividus, WeightedSampleFollowsTheCumulativeProbabilities) {
  RandomSeed(23);
  TListeIndividus list = ListOf({40, 10, 30, 20});
  const double p[] = {0.1, 0.2, 0.3, 0.4};
  TVecteur cumulative(4);
  double c = 0;
  for (int i = 1; i <= 4; ++i) {
    c += p[i - 1];
    // The vector holds running totals, 0.1, 0.3, 0.6 and 1.0, matched to list positions and not to
    // example numbers: entry 40 is drawn with probability 0.1.
    cumulative.SetValue(i, static_cast<float>(c));
  }
  TListeIndividus target(20000);
  // The target's size sets the number of draws. Of 20,000, the expected counts by position are
  // 2,000, 4,000, 6,000 and 8,000.
  list.WeightedSample(cumulative, target);
  std::map<int32_t, int> counts;
  for (int32_t e : target) ++counts[e];
  double x = 0;
  for (int i = 0; i < 4; ++i) {
    const double expected = p[i] * target.Size();
    const double got = counts[list.Get(i + 1)];
    x += (got - expected) * (got - expected) / expected;
  }
  EXPECT_LT(x, Chi2Critical(3));

  // Three totals for a list of four entries: the sizes must agree, or the call raises an error.
  TVecteur wrong(3);
  EXPECT_EQ(ErrorText([&] { list.WeightedSample(wrong, target); }),
            "Error inequal probabilities sampling");
  EXPECT_THROW(list.WeightedSample(wrong, target), ERangeError);
}

TEST(ListeIndividus, StratifiedSampleKeepsTheCategoryShares) {
  // 60 examples of code 1, 30 of code 2, 10 of code 3, and 5 missing values.
  std::vector<float> values;
  for (int i = 0; i < 60; ++i) values.push_back(1);
  for (int i = 0; i < 30; ++i) values.push_back(2);
  for (int i = 0; i < 10; ++i) values.push_back(3);
  for (int i = 0; i < 5; ++i) values.push_back(kMissing);
  auto column = test::DiscreteColumn("c", {{1, "a"}, {2, "b"}, {3, "c"}}, values);
  TListeIndividus list(static_cast<int32_t>(values.size()));
  list.FillAll();
  RandomSeed(31);
  // Shares are taken of the 100 examples that have a category: 20 * 60 / 100 = 12, then 6 and 2.
  // Counting the 5 missing values too would give 20 * 60 / 105, about 11.4, for the first.
  auto s = list.StratifiedSample(*column, 20);
  EXPECT_EQ(s->Size(), 20);
  EXPECT_TRUE(std::is_sorted(s->begin(), s->end()));
  int per[4] = {0, 0, 0, 0};
  for (int32_t e : *s) ++per[static_cast<int>(values[e - 1])];
  EXPECT_EQ(per[1], 12);
  EXPECT_EQ(per[2], 6);
  EXPECT_EQ(per[3], 2);
}

TEST(ListeIndividus, ShortCategoriesPassTheirShortfallOn) {
  // Category 1 has one example, categories 2 and 3 have ten each.
  std::vector<float> values = {1};
  for (int i = 0; i < 10; ++i) values.push_back(2);
  for (int i = 0; i < 10; ++i) values.push_back(3);
  auto column = test::DiscreteColumn("c", {{1, "a"}, {2, "b"}, {3, "c"}}, values);
  TListeIndividus list(21);
  list.FillAll();
  RandomSeed(41);

  // 10 asked of 3 categories: 3 each; the first gives 1 and passes 2 div 2 = 1
  // on to each later category.
  auto s = list.BalancedSample(*column, 10);
  int per[4] = {0, 0, 0, 0};
  for (int32_t e : *s) ++per[static_cast<int>(values[e - 1])];
  // The result has 9 entries, not 10: the division 10 div 3 drops one, and the shortfall of 2 is
  // fully passed on as 1 + 1.
  EXPECT_EQ(per[1], 1);
  EXPECT_EQ(per[2], 4);
  EXPECT_EQ(per[3], 4);
  EXPECT_TRUE(std::is_sorted(s->begin(), s->end()));

  // Indexed by category from 1, with slot 0 unused. Category 1 has 1 example of the 5 asked, and
  // its shortfall of 4 adds 4 div 2 = 2 to each later size: 2 becomes 4 and 3 becomes 5. Its own
  // entry stays at 5, so the array does not show what was drawn.
  std::vector<int32_t> sizes = {0, 5, 2, 3};
  auto t = list.SampleByCategory(*column, sizes);
  EXPECT_EQ(sizes, (std::vector<int32_t>{0, 5, 4, 5}));  // the caller's array follows
  EXPECT_EQ(t->Size(), 1 + 4 + 5);

  // Three categories need four slots, counting the unused slot 0.
  std::vector<int32_t> tooShort = {0, 1};
  EXPECT_THROW(list.SampleByCategory(*column, tooShort), ERangeError);

  // With no categories there is nothing to divide the request by, and the result is an empty
  // sample, not an error.
  auto none = test::DiscreteColumn("d", {}, std::vector<float>(21, 1));
  EXPECT_EQ(list.BalancedSample(*none, 10)->Size(), 0);
}
