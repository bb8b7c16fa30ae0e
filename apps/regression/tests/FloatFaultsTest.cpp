/*
 * Each case does its arithmetic inside a TFloatFaultScope and hands the result to Check, which
 * turns the faults met since the scope opened into exceptions.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "apps/regression/UToolFloatFaults.h"

namespace varnel {
namespace {

// Values the compiler cannot fold.
volatile long double Zero = 0.0L;
volatile long double One = 1.0L;
// Finite in an 80-bit extended real (largest about 1.19e4932), but its square, 1e8000, is not, so
// Huge * Huge overflows.
volatile long double Huge = 1e4000L;

TEST(FloatFaultsTest, EachFaultRaisesItsError) {
  {
    TFloatFaultScope faults;
    const long double q = Zero / Zero;
    EXPECT_THROW(faults.Check(q), EInvalidOp);
  }
  {
    TFloatFaultScope faults;
    const long double q = One / Zero;
    EXPECT_THROW(faults.Check(q), EZeroDivide);
  }
  {
    TFloatFaultScope faults;
    const long double q = Huge * Huge;
    EXPECT_THROW(faults.Check(q), EOverflow);
  }
  {
    TFloatFaultScope faults;
    const long double s = std::sqrt(-One);
    try {
      faults.Check(s);
      ADD_FAILURE();
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
  }
}

TEST(FloatFaultsTest, InexactAndUnderflowAreNotFaults) {
  TFloatFaultScope faults;
  const long double third = One / 3.0L;
  // Huge / Huge is 1 computed at run time; 1e-4940 is already subnormal, and 1e-4950 is only about
  // three of the smallest steps, so it underflows without reaching zero.
  const long double tiny = (Huge / Huge) * 1e-4940L * 1e-10L;
  EXPECT_NO_THROW(faults.Check(third, tiny));
}

TEST(FloatFaultsTest, AScopeStartsCleanAndRestoresTheFlagsBefore) {
  feclearexcept(FE_ALL_EXCEPT);
  volatile long double q = One / Zero;  // a fault left by earlier work
  (void)q;
  {
    TFloatFaultScope faults;
    EXPECT_NO_THROW(faults.Check());
  }
  // The flag is back only once the inner scope has ended.
  EXPECT_TRUE(fetestexcept(FE_DIVBYZERO));
  feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace varnel
