/*
 * Pins down the text helpers that lay out numbers and columns in reports: rounding to fixed
 * decimals, padding, repeated characters and the growing text buffer. The tests are independent of
 * one another and compare exact strings.
 */
#include <gtest/gtest.h>

#include "apps/regression/mon_str.h"

namespace varnel {
namespace {

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3". A negative that rounds to
// nothing loses its sign, so -0.00001 prints as "0.0000".
TEST(TextHelpersTest, FormatDecimals) {
  struct Case {
    int Decimals;
    Extended Value;
    const char* Text;
  };
  const Case cases[] = {
      {4, 2, "2.0000"},          {4, -2, "-2.0000"},       {4, 0.03125L, "0.0313"},
      {4, -0.03125L, "-0.0313"}, {0, 2.5L, "3"},           {0, -2.5L, "-3"},
      {0, 36, "36"},             {4, -0.00001L, "0.0000"}, {4, 0.00005L, "0.0001"},
      {4, 9.99995L, "10.0000"},  {2, 1234567.891L, "1234567.89"},
      {4, 1e25L, "10000000000000000000000000.0000"},       {4, 0, "0.0000"},
      {6, 1.0L / 3, "0.333333"}, {1, 0.049L, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDecimals(15, c.Decimals, c.Value), c.Text) << c.Text;
  EXPECT_EQ(FormatDecimals(0, 4, 2), FormatDecimals(40, 4, 2));  // the width changes nothing
}

TEST(TextHelpersTest, PadRightCountsCharacters) {
  EXPECT_EQ(PadRight("abc", 2), "abc");
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("Résiduels", 12), "Résiduels   ");  // 9 characters, 10 bytes
  EXPECT_EQ(PadRight("", 0), "");
  EXPECT_EQ(RepeatChar(0, '-'), "");
  EXPECT_EQ(RepeatChar(-2, '-'), "");
  EXPECT_EQ(RepeatChar(3, '-'), "---");
}

TEST(TextHelpersTest, TheTextBufferGrowsPastAnySection) {
  TTextBuffer buffer = "old";
  ClearTextBuffer(buffer);
  EXPECT_EQ(buffer, "");
  const std::string line = RepeatChar(79, 'x') + "\n";
  for (int i = 0; i < 20; ++i) AppendToBuffer(line, buffer);
  // Twenty lines of 79 characters plus a newline make 1600, and the last one starts at 19 * 80 =
  // 1520.
  EXPECT_EQ(buffer.size(), 1600u);
  EXPECT_EQ(buffer.substr(1520), line);
}

}  // namespace
}  // namespace varnel
