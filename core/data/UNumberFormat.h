// Number texts written with "." whatever the user's locale.
//
// The two forms the system prints floating-point numbers in:
// - fixed with a given number of decimals (the "0.00" picture and "%.*f"), the
//   value's 15-significant-digit decimal form rounded half away from zero, so
//   12.125 prints as 12.13 and a value that rounds to zero never prints "-0.00";
// - scientific with 15 significant digits and a signed three-digit exponent,
//   "1.50000000000000E+000" (the form of the PMML model's thresholds).
// Not-a-number and the infinities print as "NAN", "INF" and "-INF".
#pragma once

#include <string>

namespace varnel {

std::string FormatFloatFixed(double value, int decimals);
std::string FormatFloatScientific(double value);

}  // namespace varnel
