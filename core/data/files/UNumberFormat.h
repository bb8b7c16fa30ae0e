// Number texts written with "." whatever the user's locale.
//
// The two forms the system prints floating-point numbers in:
// - fixed with a given number of decimals (the "0.00" picture and "%.*f"), the
//   value's 15-significant-digit decimal form rounded half away from zero, so
//   12.125 prints as 12.13 and a value that rounds to zero never prints "-0.00";
// - scientific with 15 significant digits and a signed three-digit exponent,
//   "1.50000000000000E+000" (the form of the PMML model's numbers); a 32-bit
//   value stored in a column or a threshold is written with the digits of the
//   shortest decimal that reads back as that value, zeros after them
//   (2.65f as "2.65000000000000E+000", not its double "2.65000009536743E+000"),
//   so that a reader of the data's text compares with the value the program
//   compares with.
// Not-a-number and the infinities print as "NAN", "INF" and "-INF".
//
// And the forms it reads and writes cell texts in:
// - general with a number of significant digits (the "%.*g" picture), the
//   shortest of fixed and scientific ("1.2e+02");
// - a number typed or read from text: "." as decimal separator, an optional
//   sign and exponent, blanks around it ignored; "inf", "nan", hexadecimal and
//   a value beyond the range of a 32-bit float are not numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

std::string FormatFloatFixed(double value, int decimals);
std::string FormatFloatScientific(double value);
std::string FormatSingleScientific(float value);
// "%.*g": significantDigits below 1 count as 1.
std::string FormatFloatGeneral(double value, int significantDigits);

// True, with the value, when text is a number that a 32-bit float can hold.
bool TryReadNumber(std::string_view text, double& value);
// True, with the value, when text is a whole number within 32 bits (sign and
// digits only, blanks around it ignored).
bool TryReadInteger(std::string_view text, int32_t& value);

}  // namespace varnel
