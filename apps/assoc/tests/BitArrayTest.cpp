/*
 * Checks the bit vector's counting and intersection, first with every bit set or cleared, then
 * with random contents against std::vector<bool>. An intersection is reached by two routes that
 * must agree: AssignAnd, which also returns the count, and CopyFrom followed by AndWith and
 * CountSet.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "apps/assoc/UBitArray.h"

using namespace varnel;

// Sizes around word boundaries: the bits past the size must never be counted.
TEST(TBitArray, SetAllAndCountKeepTheTailOfTheLastWordClear) {
  for (int32_t n : {0, 1, 63, 64, 65, 127, 128, 200}) {
    TBitArray bits(n);
    EXPECT_EQ(bits.CountSet(), 0) << n;
    bits.SetAll();
    EXPECT_EQ(bits.CountSet(), n) << n;
    TBitArray other(n);
    other.SetAll();
    TBitArray out(n);
    EXPECT_EQ(out.AssignAnd(bits, other), n) << n;
    bits.ClearAll();
    EXPECT_EQ(bits.CountSet(), 0) << n;
  }
}

TEST(TBitArray, AndAndCountAgreeWithAPlainBooleanModel) {
  std::mt19937 gen(7);
  for (int32_t n : {5, 64, 130, 1000}) {
    std::vector<bool> a(n), b(n);
    TBitArray ba(n), bb(n);
    for (int32_t i = 0; i < n; ++i) {
      a[i] = gen() % 3 == 0;
      b[i] = gen() % 2 == 0;
      if (a[i]) ba.SetBit(i);
      if (b[i]) bb.SetBit(i);
    }
    int32_t expected = 0;
    for (int32_t i = 0; i < n; ++i) expected += a[i] && b[i];

    TBitArray fused(n);
    EXPECT_EQ(fused.AssignAnd(ba, bb), expected);
    // Starting from size 0 makes CopyFrom bring the size along with the bits, or the reads up to n
    // below would have nothing behind them.
    TBitArray copy(0);
    copy.CopyFrom(ba);
    copy.AndWith(bb);
    EXPECT_EQ(copy.CountSet(), expected);
    for (int32_t i = 0; i < n; ++i) {
      ASSERT_EQ(fused.Bit(i), a[i] && b[i]) << i;
      ASSERT_EQ(copy.Bit(i), a[i] && b[i]) << i;
    }
  }
}
