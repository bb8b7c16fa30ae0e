/*
 * Prints doubles as text through std::to_chars, which takes no notice of the locale. Both
 * formatters first hand not-a-number and the infinities to NonFinite, then work on the decimal
 * digits and exponent from SignificantDigits. The fixed form rounds those digits as text, so the
 * rounding adds no binary error of its own.
 */
#include "UNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace varnel {

namespace {

constexpr int kSignificantDigits = 15;

bool NonFinite(double value, std::string& text) {
  if (std::isnan(value)) {
    text = "NAN";
    return true;
  }
  if (std::isinf(value)) {
    text = value < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

// The 15 significant digits of |value| and its decimal exponent (value =
// d.dddd x 10^exponent).
void SignificantDigits(double value, std::string& digits, int& exponent) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                           kSignificantDigits - 1);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  exponent = std::atoi(text.c_str() + e + 1);
}

}  // namespace

std::string FormatFloatFixed(double value, int decimals) {
  std::string text;
  if (NonFinite(value, text)) return text;
  if (decimals < 0) decimals = 0;
  // From 1e15 on, the whole part has at least 16 digits, more than SignificantDigits keeps, so
  // to_chars prints the value directly.
  if (std::fabs(value) >= 1e15) {
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
  }

  std::string digits;
  int exponent = 0;
  SignificantDigits(value, digits, exponent);
  if (value == 0) exponent = 0;

  // Digits of the whole value scaled by 10^decimals, as an integer text.
  const int kept = exponent + 1 + decimals;  // digits of `digits` before the rounding point
  std::string scaled;
  if (kept >= static_cast<int>(digits.size())) {
    scaled = digits + std::string(kept - digits.size(), '0');
  } else if (kept >= 0) {
    // For 12.125 with 2 decimals, the digits 12125... and exponent 1 give kept = 4: "1212" stays,
    // the next digit 5 rounds it up to "1213", and the point goes in two places from the end.
    scaled = digits.substr(0, kept);
    if (digits[kept] >= '5') {
      int i = static_cast<int>(scaled.size()) - 1;
      while (i >= 0 && scaled[i] == '9') scaled[i--] = '0';
      // No digit is left to raise when all were nines or kept is 0: 0.006 with 2 decimals becomes
      // "1", is padded to "001" and prints "0.01".
      if (i >= 0)
        ++scaled[i];
      else
        scaled.insert(scaled.begin(), '1');
    }
  }
  if (static_cast<int>(scaled.size()) < decimals + 1)
    scaled.insert(0, decimals + 1 - scaled.size(), '0');

  bool zero = scaled.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !zero) text = "-";
  text += scaled.substr(0, scaled.size() - decimals);
  if (decimals > 0) {
    text += '.';
    text += scaled.substr(scaled.size() - decimals);
  }
  return text;
}

std::string FormatFloatScientific(double value) {
  std::string text;
  if (NonFinite(value, text)) return text;
  std::string digits;
  int exponent = 0;
  SignificantDigits(value, digits, exponent);
  if (value == 0) exponent = 0;
  if (value < 0) text = "-";
  text += digits[0];
  text += '.';
  text += digits.substr(1);
  text += exponent < 0 ? "E-" : "E+";
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 3) e.insert(0, 3 - e.size(), '0');
  text += e;
  return text;
}

}  // namespace varnel
