/*
 * Turns floating-point values into text and text into numbers with std::to_chars and
 * std::from_chars, which ignore the locale. The scientific writers, and the fixed one below 1e15,
 * take a value apart into a run of digits and a decimal exponent and build the output from these
 * two by text operations. The readers trim blanks, look at the first characters and hand the rest
 * to from_chars, accepting the text only when it is used up to its end. No state is kept between
 * calls.
 */
#include "core/data/files/UNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace varnel {

namespace {

constexpr int kSignificantDigits = 15;

// The sign of a not-a-number is dropped. For a finite value text stays untouched and the caller
// goes on.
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

// The digits and the decimal exponent of a scientific text "d.ddde+xx".
void DigitsOfScientific(std::string_view text, std::string& digits, int& exponent) {
  // The text must hold an 'e', as the scientific form of to_chars does: "1.25e-03" gives the
  // digits "125" and the exponent -3.
  const size_t e = text.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
}

// The 15 significant digits of |value| and its decimal exponent (value =
// d.dddd x 10^exponent).
void SignificantDigits(double value, std::string& digits, int& exponent) {
  char buf[64];
  // The precision counts the digits after the point, so 14 gives 15 in all. The sign is dropped
  // here and put back by the callers.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                           kSignificantDigits - 1);
  DigitsOfScientific(std::string_view(buf, size_t(res.ptr - buf)), digits, exponent);
}

// "d.dddddddddddddd" then "E", the sign and at least three exponent digits;
// the digits padded with zeros to 15.
std::string ScientificText(bool negative, std::string digits, int exponent) {
  // FormatSingleScientific can pass fewer digits: 0.5f comes as "5" with exponent -1 and ends as
  // "5.00000000000000E-001".
  if (digits.size() < size_t(kSignificantDigits)) digits.append(size_t(kSignificantDigits) - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits[0];
  text += '.';
  text += digits.substr(1);
  text += exponent < 0 ? "E-" : "E+";
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 3) e.insert(0, 3 - e.size(), '0');
  return text + e;
}

std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

// Strips one leading '+' (from_chars takes none) and tells whether what follows
// starts like a decimal number: a digit, or a '.' (after an optional '-').
bool StartsLikeNumber(std::string_view& text) {
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  // After a '+' no '-' is taken, otherwise "+-5" would read as -5. The test on the first character
  // also keeps out "inf" and "nan", which from_chars accepts.
  std::string_view rest = !plus && !text.empty() && text[0] == '-' ? text.substr(1) : text;
  return !rest.empty() && (rest[0] == '.' || (rest[0] >= '0' && rest[0] <= '9'));
}

}  // namespace

std::string FormatFloatGeneral(double value, int significantDigits) {
  std::string text;
  if (NonFinite(value, text)) return text;
  char buf[512];
  // The cap of 400 digits keeps the longest text within the buffer.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                           std::clamp(significantDigits, 1, 400));
  return std::string(buf, res.ptr);
}

bool TryReadNumber(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!StartsLikeNumber(text)) return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops without an error at the first character it cannot use: "12abc" reads as 12
  // and "0x10" as 0, so only the end test refuses them.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  // Tested before value is assigned, so a refused text such as "1e39" leaves the caller's value as
  // it was.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
  value = v;
  return true;
}

bool TryReadInteger(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  if (!StartsLikeNumber(text)) return false;
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "3.0" and "1e3" stop after the first digit and are refused by the end test; 2147483648 gives a
  // range error.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

std::string FormatFloatFixed(double value, int decimals) {
  std::string text;
  if (NonFinite(value, text)) return text;
  if (decimals < 0) decimals = 0;
  // From 1e15 on the whole part has more than the 15 digits that SignificantDigits delivers, so
  // to_chars writes the value directly.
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
  // 12.125 with 2 decimals has exponent 1, so kept is 4: "1212" remains and the following 5 raises
  // it to "1213".
  std::string scaled;
  if (kept >= static_cast<int>(digits.size())) {
    // All digits are kept and there is nothing to round; 1e14 with 2 decimals has kept 17 and gets
    // two zeros.
    scaled = digits + std::string(kept - digits.size(), '0');
  } else if (kept >= 0) {
    scaled = digits.substr(0, kept);
    if (digits[kept] >= '5') {
      // The carry runs left over nines: 0.996 with 2 decimals keeps "99", which becomes "00" and
      // then "100", printed as 1.00. With kept 0 the text is empty and a round-up makes it "1".
      int i = static_cast<int>(scaled.size()) - 1;
      while (i >= 0 && scaled[i] == '9') scaled[i--] = '0';
      if (i >= 0)
        ++scaled[i];
      else
        scaled.insert(scaled.begin(), '1');
    }
  }
  // Leaves at least one digit before the point, which the cuts below rely on: 0.05 with 2 decimals
  // goes from "5" to "005". A negative kept arrives here as an empty text and becomes all zeros.
  if (static_cast<int>(scaled.size()) < decimals + 1)
    scaled.insert(0, decimals + 1 - scaled.size(), '0');

  // The sign depends on the rounded digits, not on the value: -0.001 with 2 decimals gives "0.00".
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
  return ScientificText(value < 0, digits, value == 0 ? 0 : exponent);
}

std::string FormatSingleScientific(float value) {
  std::string text;
  if (NonFinite(value, text)) return text;
  // Without a precision, to_chars writes the shortest digits that read back
  // as the same float.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string digits;
  int exponent = 0;
  DigitsOfScientific(std::string_view(buf, size_t(res.ptr - buf)), digits, exponent);
  return ScientificText(value < 0, digits, value == 0 ? 0 : exponent);
}

}  // namespace varnel
