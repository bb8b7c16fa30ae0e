#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <utility>

#include "apps/regression/MATMMSI.h"
#include "apps/regression/MATRIXMM.h"

namespace varnel {
namespace {

PManipMatMM Make(int rows, int cols, std::initializer_list<Extended> values) {
  PManipMatMM m(rows, cols);
  auto it = values.begin();
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) m.Put(i, j, *it++);
  return m;
}

void ExpectEqual(const PManipMatMM& a, const PManipMatMM& b, Extended tol = 0) {
  ASSERT_EQ(a.Rows(), b.Rows());
  ASSERT_EQ(a.Cols(), b.Cols());
  for (int i = 1; i <= a.Rows(); ++i)
    for (int j = 1; j <= a.Cols(); ++j)
      EXPECT_NEAR(double(a.Get(i, j)), double(b.Get(i, j)), double(tol)) << i << "," << j;
}

// A A^-1 and A^-1 A are the identity.
void ExpectInverse(const PManipMatMM& a, const PManipMatMM& inv) {
  PManipMatMM id(a.Rows(), a.Rows());
  id.SetIdentity();
  ExpectEqual(Product(a, inv), id, 1e-17L);
  ExpectEqual(Product(inv, a), id, 1e-17L);
}

void ExpectMessage(const std::function<void()>& f, const std::string& text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.what(), text);
  }
}

TEST(MatrixTest, CreationZeroFillsAndIndexesFromOne) {
  PManipMatMM m(2, 3);
  EXPECT_EQ(m.Rows(), 2);
  EXPECT_EQ(m.Cols(), 3);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.Get(i, j), 0.0L);
  m.Put(2, 3, 7.5L);
  EXPECT_EQ(m.Get(2, 3), 7.5L);
  EXPECT_EQ(m.Row(2)[2], 7.5L);
}

TEST(MatrixTest, ProductDifferenceTransposeCopy) {
  const PManipMatMM a = Make(2, 3, {1, 2, 3, 4, 5, 6});
  const PManipMatMM b = Make(3, 2, {7, 8, 9, 10, 11, 12});
  ExpectEqual(Product(a, b), Make(2, 2, {58, 64, 139, 154}));
  ExpectEqual(Transpose(a), Make(3, 2, {1, 4, 2, 5, 3, 6}));
  ExpectEqual(Difference(a, Make(2, 3, {1, 1, 1, 2, 2, 2})), Make(2, 3, {0, 1, 2, 2, 3, 4}));
  PManipMatMM c = Copy(a);
  c.Put(1, 1, 100);
  EXPECT_EQ(a.Get(1, 1), 1.0L);  // a copy, not a view
  ExpectEqual(Copy(b), b);
}

TEST(MatrixTest, ProductAccumulatesInExtendedPrecision) {
  // 1 + 1e-18 - 1 is 0 in double but not with a 64-bit mantissa.
  const PManipMatMM a = Make(1, 3, {1.0L, 1e-18L, -1.0L});
  const PManipMatMM ones = Make(3, 1, {1, 1, 1});
  EXPECT_NEAR(double(Product(a, ones).Get(1, 1)), 1e-18, 1e-19);  // half an ulp of 1
}

TEST(MatrixTest, ShapeMismatchesRaiseBeforeWriting) {
  const PManipMatMM a(2, 3), b(2, 3), sq(2, 2), col(3, 1);
  const std::string msg = "Paramètres de matrices incompatibles";
  ExpectMessage([&] { Product(a, b); }, msg);
  ExpectMessage([&] { Difference(a, sq); }, msg);
  ExpectMessage([&] { Inverse(a); }, msg);
  ExpectMessage([&] { DeleteRow(a, 3); }, msg);
  ExpectMessage([&] { DeleteRow(a, 0); }, msg);
  ExpectMessage([&] { QuasiDifference(PManipMatMM(0, 2), 0.5L); }, msg);
  PManipMatMM r = Make(2, 2, {9, 9, 9, 9});
  ExpectMessage([&] { ProductInto(a, b, r); }, msg);
  ExpectMessage([&] { ProductInto(a, col, r); }, msg);  // r must be 2 x 1
  ExpectMessage([&] { DifferenceInto(a, b, r); }, msg);
  ExpectMessage([&] { InverseInto(a, r); }, msg);
  ExpectMessage([&] { TransposeInto(a, r); }, msg);
  ExpectMessage([&] { QuasiDifferenceInto(a, r, 1); }, msg);
  EXPECT_EQ(r.Get(1, 1), 9.0L);
}

TEST(MatrixTest, InverseOfAGeneralMatrix) {
  const PManipMatMM a = Make(3, 3, {4, 7, 2, 3, 6, 1, 2, 5, 3});
  const PManipMatMM inv = Inverse(a);
  ExpectInverse(a, inv);
  PManipMatMM into(3, 3);
  InverseInto(a, into);
  ExpectEqual(into, inv);
  // det = 9; inverse element (1,1) = (6*3 - 1*5) / 9
  EXPECT_NEAR(double(inv.Get(1, 1)), 13.0 / 9.0, 1e-17);
}

TEST(MatrixTest, ZeroLeadingPivotIsRepairedByAddingALowerRow) {
  const PManipMatMM a = Make(3, 3, {0, 2, 1, 1, 1, 0, 3, 0, 1});
  ExpectInverse(a, Inverse(a));
}

TEST(MatrixTest, PivotThresholdAndSingularMessages) {
  ExpectMessage([] { Inverse(Make(1, 1, {1e-31L})); }, "Matrice singulière");
  EXPECT_EQ(Inverse(Make(1, 1, {1e-30L})).Get(1, 1), 1.0L / 1e-30L);
  EXPECT_EQ(Inverse(Make(1, 1, {-1e-30L})).Get(1, 1), -1.0L / 1e-30L);
  const PManipMatMM rankOne = Make(2, 2, {1, 2, 2, 4});
  ExpectMessage([&] { Inverse(rankOne); }, "Matrice singulière");
  PManipMatMM r(2, 2);
  ExpectMessage([&] { InverseInto(rankOne, r); }, "Matrice Singulière");
}

TEST(MatrixTest, ColumnMeanAndSumOfSquares) {
  const PManipMatMM a = Make(4, 2, {1, 10, 2, 10, 3, 10, 6, 10});
  EXPECT_EQ(ColumnMean(a, 1), 3.0L);
  EXPECT_EQ(SumOfSquares(a, 1), 4.0L + 1.0L + 0.0L + 9.0L);
  EXPECT_EQ(SumOfSquares(a, 2), 0.0L);
  for (int col : {0, 3, -1}) {
    EXPECT_EQ(ColumnMean(a, col), -1e38L);
    EXPECT_EQ(SumOfSquares(a, col), -1e38L);
  }
}

TEST(MatrixTest, SortColumnSortsOneColumnOnly) {
  PManipMatMM a = Make(5, 2, {3, 1, 1, 2, 3, 3, 2, 4, 3, 5});
  SortColumn(a, 1);
  ExpectEqual(a, Make(5, 2, {1, 1, 2, 2, 3, 3, 3, 4, 3, 5}));
  PManipMatMM same = Make(4, 1, {7, 7, 7, 7});
  SortColumn(same, 1);
  ExpectEqual(same, Make(4, 1, {7, 7, 7, 7}));
}

TEST(MatrixTest, SortColumnOnLargeOrderedAndRandomColumns) {
  const int n = 200000;
  std::mt19937 rng(5);
  for (int pattern = 0; pattern < 4; ++pattern) {
    PManipMatMM a(n, 1);
    std::vector<Extended> expected(n);
    for (int i = 1; i <= n; ++i) {
      Extended v = pattern == 0   ? Extended(i)
                    : pattern == 1 ? Extended(n - i)
                    : pattern == 2 ? Extended(rng() % 3)
                                   : Extended(rng());
      a.Put(i, 1, v);
      expected[std::size_t(i - 1)] = v;
    }
    std::sort(expected.begin(), expected.end());
    SortColumn(a, 1);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(a.Get(i, 1), expected[std::size_t(i - 1)]) << pattern;
  }
}

TEST(MatrixTest, QuasiDifferenceAndDeleteRow) {
  const PManipMatMM a = Make(3, 2, {1, 2, 3, 5, 6, 11});
  ExpectEqual(QuasiDifference(a, 0.5L), Make(2, 2, {2.5L, 4, 4.5L, 8.5L}));
  PManipMatMM r(2, 2);
  QuasiDifferenceInto(a, r, 0.5L);
  ExpectEqual(r, Make(2, 2, {2.5L, 4, 4.5L, 8.5L}));
  ExpectEqual(DeleteRow(a, 3), Make(2, 2, {1, 2, 3, 5}));
  ExpectEqual(DeleteRow(a, 2), Make(2, 2, {1, 2, 6, 11}));
  EXPECT_EQ(DeleteRow(Make(1, 2, {1, 2}), 1).Rows(), 0);
}

// X'X and X'Y of the given Y and X summed in extended reals, example after
// example.
void ExtendedSums(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx, PManipMatMM& xty) {
  for (int a = 1; a <= x.Cols(); ++a) {
    for (int c = 1; c <= x.Cols(); ++c) {
      Extended s = 0;
      for (int i = 1; i <= x.Rows(); ++i) s += x.Get(i, a) * x.Get(i, c);
      xtx.Put(a, c, s);
    }
    Extended s = 0;
    for (int i = 1; i <= x.Rows(); ++i) s += x.Get(i, a) * y.Get(i, 1);
    xty.Put(a, 1, s);
  }
}

// Sums of products of 32-bit values are exact before their one rounding to
// an extended real: 2^40 + 2^-30 needs 71 bits, so an extended-real sum of
// 2^40, three 2^-30 and -2^40 ends at 0 instead of 3 2^-30. On random 32-bit
// values (66,539 examples: two chunks of blocks and a ragged end; 6
// columns and Y: sums by fours and alone; column 3 scaled by 2^-12 .. 2^8)
// every sum is the exact one rounded, which binary128 gives here (the
// products' bits span less than its 113).
TEST(MatrixTest, CrossProductsOf32BitValuesAreExactThenRounded) {
  const Extended big = 0x1p20L, small = 0x1p-15L;
  const PManipMatMM x = Make(5, 1, {big, small, small, small, big});
  const PManipMatMM y = Make(5, 1, {big, small, small, small, -big});
  PManipMatMM xtx(1, 1), xty(1, 1);
  CrossProductsInto(x, y, xtx, xty);
  EXPECT_EQ(xty.Get(1, 1), 3 * 0x1p-30L);
  EXPECT_EQ(xtx.Get(1, 1), 0x1p41L);

  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::uniform_int_distribution<int> scale(-12, 8);
  const int n = 2 * 32768 + 1003, p = 6;
  PManipMatMM rx(n, p), ry(n, 1);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= p; ++j) rx.Put(i, j, j == 3 ? std::ldexp(u(gen), scale(gen)) : u(gen));
    ry.Put(i, 1, u(gen));
  }
  PManipMatMM rxtx(p, p), rxty(p, 1);
  CrossProductsInto(rx, ry, rxtx, rxty);
  auto exact = [&](auto column) {
    __float128 s = 0;
    for (int i = 1; i <= n; ++i) s += __float128(column(i));
    return Extended(s);
  };
  int differsFromExtended = 0;
  PManipMatMM extx(p, p), exty(p, 1);
  ExtendedSums(rx, ry, extx, exty);
  for (int a = 1; a <= p; ++a) {
    for (int c = 1; c <= p; ++c) {
      EXPECT_EQ(rxtx.Get(a, c), exact([&](int i) { return rx.Get(i, a) * rx.Get(i, c); })) << a << "," << c;
      differsFromExtended += rxtx.Get(a, c) != extx.Get(a, c);
    }
    EXPECT_EQ(rxty.Get(a, 1), exact([&](int i) { return rx.Get(i, a) * ry.Get(i, 1); })) << a;
    differsFromExtended += rxty.Get(a, 1) != exty.Get(a, 1);
  }
  EXPECT_GT(differsFromExtended, 0);  // the fixture is one where it matters
}

// The sums are the same, bit for bit, whichever vector instructions make
// them: the lanes get the same operations. The fixture makes every lane's
// order show: its first example adds 2^120 to each sum, its last one takes it
// away again from half of them, and in between the small products build up
// in the lane's error, rounded as a double sum is (9 columns and Y: sums by
// fours, twos and alone).
TEST(MatrixTest, CrossProductsAreTheSameWhateverTheVectorInstructions) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::uniform_int_distribution<int> scale(-30, 0);
  const int n = 1003, p = 9;
  PManipMatMM x(n, p), y(n, 1);
  auto value = [&](int i, int j) -> Extended {
    if (i <= 8) return 0x1p60L;
    if (i > n - 8) return j % 2 ? 0x1p60L : -0x1p60L;
    return std::ldexp(u(gen), scale(gen));
  };
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= p; ++j) x.Put(i, j, value(i, j));
    y.Put(i, 1, value(i, 0));
  }
  PManipMatMM bestXtX(p, p), bestXtY(p, 1);
  CrossProductsInto(x, y, bestXtX, bestXtY);
  for (const TCrossProductsSimd limit : {TCrossProductsSimd::Avx2, TCrossProductsSimd::Sse2}) {
    LimitCrossProductsSimd(limit);
    PManipMatMM xtx(p, p), xty(p, 1);
    CrossProductsInto(x, y, xtx, xty);
    for (int a = 1; a <= p; ++a) {
      for (int c = 1; c <= p; ++c) EXPECT_EQ(xtx.Get(a, c), bestXtX.Get(a, c)) << int(limit) << " " << a << "," << c;
      EXPECT_EQ(xty.Get(a, 1), bestXtY.Get(a, 1)) << int(limit) << " " << a;
    }
  }
  LimitCrossProductsSimd(TCrossProductsSimd::Best);
}

// Every kind of value is read the same whichever vector instructions read it:
// zeros of either sign, the 32-bit extremes, and values that are not 32-bit
// floats (a 32-bit subnormal, a wider mantissa, values beyond 32 bits' range)
// at a position of a group of eight values, in Y, or in the rows after the
// last group of a block.
TEST(MatrixTest, EveryKindOfValueIsReadAlikeByEveryVectorWidth) {
  const Extended values[] = {0.0L, -0.0L, 1.0L, -0.375L, 0x1p-126L, -0x1p-126L, 0x1.fffffep127L,
                             -0x1.fffffep127L, 0x1p-149L, 1.0L + 0x1p-30L, 3.0L + 0x1p-61L, 1e300L, 0x1p128L, -0x1p2000L, 0x1p-140L};
  const int n = 300, p = 5;  // a block of 256 rows, 37 groups of eight and four rows left
  for (const Extended v : values) {
    for (const int row : {1, 8, 13, 259, 300}) {
      for (const int column : {1, 5, 0}) {  // 0: Y
        PManipMatMM x(n, p), y(n, 1);
        for (int i = 1; i <= n; ++i) {
          for (int j = 1; j <= p; ++j) x.Put(i, j, Extended(float(i % 7 - 3) / float(j + 1)));
          y.Put(i, 1, Extended(i % 5) - 2.5L);
        }
        (column == 0 ? y.At(row, 1) : x.At(row, column)) = v;
        PManipMatMM bestXtX(p, p), bestXtY(p, 1), sseXtX(p, p), sseXtY(p, 1);
        LimitCrossProductsSimd(TCrossProductsSimd::Best);
        CrossProductsInto(x, y, bestXtX, bestXtY);
        LimitCrossProductsSimd(TCrossProductsSimd::Sse2);
        CrossProductsInto(x, y, sseXtX, sseXtY);
        LimitCrossProductsSimd(TCrossProductsSimd::Best);
        for (int a = 1; a <= p; ++a) {
          for (int c = 1; c <= p; ++c)
            EXPECT_EQ(sseXtX.Get(a, c), bestXtX.Get(a, c)) << double(v) << " " << row << " " << column;
          EXPECT_EQ(sseXtY.Get(a, 1), bestXtY.Get(a, 1)) << double(v) << " " << row << " " << column;
        }
      }
    }
  }
}

// A value that is not a 32-bit float, in the first example or the last (of
// the last chunk), leaves the sums to extended reals over every example, in
// order.
TEST(MatrixTest, CrossProductsOfOtherValuesAreExtendedSums) {
  const int n = 70001, p = 3;
  PManipMatMM x(n, p), y(n, 1);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= p; ++j) x.Put(i, j, Extended(float(i * j % 17) / 3.0f));
    y.Put(i, 1, Extended(float(i % 5)));
  }
  for (const auto& [row, odd] : {std::pair{n, 0.1L}, {n, 1e-40L}, {n, 1e300L}, {1, 0.1L}}) {
    const Extended kept = y.Get(row, 1);
    y.Put(row, 1, odd);
    PManipMatMM xtx(p, p), xty(p, 1), extx(p, p), exty(p, 1);
    CrossProductsInto(x, y, xtx, xty);
    ExtendedSums(x, y, extx, exty);
    for (int a = 1; a <= p; ++a) {
      for (int c = 1; c <= p; ++c) EXPECT_EQ(xtx.Get(a, c), extx.Get(a, c)) << a << "," << c;
      EXPECT_EQ(xty.Get(a, 1), exty.Get(a, 1)) << double(odd) << " " << a;
    }
    y.Put(row, 1, kept);
  }
}

TEST(MatrixTest, IntoVariantsOverwriteTheCallersMatrices) {
  const PManipMatMM a = Make(2, 2, {1, 2, 3, 4});
  const PManipMatMM b = Make(2, 2, {5, 6, 7, 8});
  PManipMatMM r = Make(2, 2, {100, 100, 100, 100});
  ProductInto(a, b, r);
  ExpectEqual(r, Product(a, b));
  DifferenceInto(a, b, r);
  ExpectEqual(r, Make(2, 2, {-4, -4, -4, -4}));
  TransposeInto(a, r);
  ExpectEqual(r, Make(2, 2, {1, 3, 2, 4}));
  PManipMatMM part(1, 2);
  CopyInto(a, part);
  ExpectEqual(part, Make(1, 2, {1, 2}));
}

}  // namespace
}  // namespace varnel
