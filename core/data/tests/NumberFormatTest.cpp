#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UNumberFormat.h"

using namespace varnel;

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

TEST(NumberFormat, FixedRoundsHalfAwayFromZero) {
  struct Case {
    double value;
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
