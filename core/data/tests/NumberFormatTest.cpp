/*
 * Table-driven tests pin down the exact text that the number formatters give for doubles and
 * floats, and which strings the two readers accept. A formatter's result is compared character by
 * character, so sign, zero padding and exponent width all count. A reader returns whether the text
 * was a number and hands the value back through its second argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/data/files/UNumberFormat.h"

using namespace varnel;

// One digit stands before the point and fourteen after it. For 123456789012345678 the digits after
// those fifteen are 678, so the last one kept goes up from 5 to 6. A negative zero loses its sign.
TEST(NumberFormat, ScientificHasFifteenDigitsAndAThreeDigitExponent) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1.50000000000000E+000"},
      {-1.5, "-1.50000000000000E+000"},
      {12.5, "1.25000000000000E+001"},
      {0.000015, "1.50000000000000E-005"},
      {0.0, "0.00000000000000E+000"},
      {-0.0, "0.00000000000000E+000"},
      {123456789012345678.0, "1.23456789012346E+017"},
      {1e-300, "1.00000000000000E-300"},
      {static_cast<double>(0.1f), "1.00000001490116E-001"},  // a float threshold as it is stored
      {9.999999999999999, "1.00000000000000E+001"},          // rounding carries into the exponent
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloatScientific(c.value), c.text) << c.value;
}

// A float is first reduced to the fewest digits that still read back as the same float, then
// padded with zeros to fourteen decimals. 123456.789f needs only 123456.79, hence
// 1.23456790000000E+005.
TEST(NumberFormat, ASingleIsWrittenWithTheDigitsOfItsShortestDecimal) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {2.65f, "2.65000000000000E+000"},  // not 2.65000009536743E+000, the float widened
      {0.1f, "1.00000000000000E-001"},
      {-1.5f, "-1.50000000000000E+000"},
      {0.0f, "0.00000000000000E+000"},
      {-0.0f, "0.00000000000000E+000"},
      {123456.789f, "1.23456790000000E+005"},  // 123456.7890625, the float nearest 123456.789
      {16777216.0f, "1.67772160000000E+007"},
      {-99999.0f, "-9.99990000000000E+004"},
      {1e-45f, "1.00000000000000E-045"},  // the smallest subnormal
      {3.4028235e38f, "3.40282350000000E+038"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSingleScientific(c.value), c.text) << c.value;
  // Each text reads back as its float.
  for (const auto& c : cases) {
    // NaN equals nothing, itself included, so only finite values can be compared. The case -0.0f
    // passes because its text gives +0 and the two zeros compare equal.
    if (std::isfinite(c.value)) EXPECT_EQ(std::strtof(FormatSingleScientific(c.value).c_str(), nullptr), c.value);
  }
}

TEST(NumberFormat, FixedRoundsHalfAwayFromZero) {
  struct Case {
    double value;
    // Digits after the point; -1 drops the fraction, as 0 does.
    int decimals;
    const char* text;
  } cases[] = {
      {12.5, 2, "12.50"},
      {12.125, 2, "12.13"},   // an exact tie goes away from zero
      {-12.125, 2, "-12.13"},
      {2.675f, 2, "2.67"},    // the float is just below the tie
      {0.004, 2, "0.00"},
      {-0.004, 2, "0.00"},    // no "-0.00"
      {9.999, 2, "10.00"},
      {12.5, 3, "12.500"},
      {12.5, 0, "13"},
      {0.5, 0, "1"},
      {123456.789, 1, "123456.8"},
      {1e20, 2, "100000000000000000000.00"},
      {0.000001234, 8, "0.00000123"},
      {7, -1, "7"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloatFixed(c.value, c.decimals), c.text) << c.value;
}

// The second argument counts significant digits, not decimals. Scientific form starts when the
// decimal exponent is below -4 or not below the digit count: 123.456 has exponent 2, so two digits
// give 1.2e+02 but three give 123. Trailing zeros are dropped.
TEST(NumberFormat, GeneralKeepsSignificantDigitsAndSwitchesToScientific) {
  struct Case {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {5.1f, 2, "5.1"},
      {123.456, 2, "1.2e+02"},
      {123.456, 3, "123"},
      {0.0001234, 2, "0.00012"},
      {0.00001234, 2, "1.2e-05"},
      {-99999, 2, "-1e+05"},
      {-99999, 5, "-99999"},
      {2.5, 0, "2"},  // no digit counts as one (ties to even, like printf)
      {3, 2, "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloatGeneral(c.value, c.digits), c.text) << c.value;
}

// Spaces around the number and one leading sign are allowed, and a digit is needed on at least one
// side of the point. 1e39 is refused although a double could hold it, as it is beyond the range of
// a float.
TEST(NumberFormat, ReadsNumbersWithAPointWhateverTheLocale) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"2.5", true, 2.5},    {" -2.5 ", true, -2.5}, {"+3", true, 3},     {"1e3", true, 1000},
      {".5", true, 0.5},     {"5.", true, 5},        {"-.5", true, -0.5}, {"1.2e+02", true, 120},
      {"", false, 0},        {"-", false, 0},        {".", false, 0},     {"2,5", false, 0},
      {"abc", false, 0},     {"1e", false, 0},       {"+-1", false, 0},   {"inf", false, 0},
      {"nan", false, 0},     {"0x1A", false, 0},     {"1e39", false, 0},  {"12a", false, 0},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(TryReadNumber(c.text, v), c.number) << c.text;
    // For refused text only the return value is checked, so nothing here fixes what v holds then.
    if (c.number) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

// Forms that TryReadNumber takes, such as a trailing point or an exponent, are refused even if the
// value is whole. 2147483648 is one more than an int32_t can hold.
TEST(NumberFormat, ReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    bool integer;
    int32_t value;
  } cases[] = {
      {"12", true, 12},  {" -3 ", true, -3}, {"+4", true, 4},       {"1.5", false, 0},
      {"1.", false, 0},  {"-", false, 0},    {"", false, 0},        {"1e2", false, 0},
      {"x", false, 0},   {"+-2", false, 0},  {"2147483648", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = -1;
    EXPECT_EQ(TryReadInteger(c.text, v), c.integer) << c.text;
    if (c.integer) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}
