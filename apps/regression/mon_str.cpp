/*
 * Formats numbers and pads text for the reports. FormatDecimals rounds on a string of decimal
 * digits rather than in binary, so ties are decided by the digits a reader would see. The other
 * functions are small helpers for columns and for the section buffer.
 */
#include "apps/regression/mon_str.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnel {

std::string FormatDecimals(int width, int decimals, Extended value) {
  if (decimals < 0) decimals = 0;
  char buf[64];
  // Infinities and NaN have no digits to round and are returned as to_chars spells them.
  if (!std::isfinite(value)) {
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
  }
  // The value is first written with 18 significant digits (the precision of
  // an extended real), then that decimal text is rounded half away from zero
  // to the decimals asked for.
  constexpr int Significant = 18;
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                           Significant - 1);
  const std::string sci(buf, res.ptr);
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  int exponent = std::stoi(sci.substr(e + 1)) + 1;  // value = 0.digits x 10^exponent

  // Number of leading digits that survive. For 9.996 with 2 decimals the exponent is 1 and keep is
  // 3: the digit 6 rounds up, 999 becomes 000, a 1 is put in front and the exponent grows to 2,
  // giving "10.00".
  const long keep = long(exponent) + decimals;
  if (keep < 0) {
    // The value is below a tenth of the last decimal's unit and cannot round up to it: 0.004 with
    // 1 decimal gives "0.0".
    digits.clear();
  } else if (keep < Significant) {
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
      int i = int(keep) - 1;
      while (i >= 0 && digits[std::size_t(i)] == '9') digits[std::size_t(i--)] = '0';
      if (i >= 0) {
        ++digits[std::size_t(i)];
      } else {
        // This also serves keep = 0, where no digit is left: 0.06 with 1 decimal becomes the
        // single digit 1 and reads "0.1".
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }

  std::string whole, fraction;
  if (exponent <= 0) {
    whole = "0";
    fraction = std::string(std::size_t(-exponent), '0') + digits;
  } else {
    whole = digits.substr(0, std::min<std::size_t>(digits.size(), std::size_t(exponent)));
    whole.append(std::size_t(exponent) - whole.size(), '0');
    if (digits.size() > std::size_t(exponent)) fraction = digits.substr(std::size_t(exponent));
  }
  // Pads with zeros or cuts to the exact length; rounding has already been done.
  fraction.resize(std::size_t(decimals), '0');
  const std::size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "0" : whole.substr(lead);

  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (value < 0 && !zero) ? "-" : "";
  text += whole;
  if (decimals > 0) text += "." + fraction;
  return text;
}

std::string PadRight(std::string_view text, int width) {
  int chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Résiduels" counts 9
  // characters although it takes 10 bytes.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  std::string out(text);
  if (chars < width) out.append(std::size_t(width - chars), ' ');
  return out;
}

std::string RepeatChar(int count, char c) {
  return count > 0 ? std::string(std::size_t(count), c) : std::string();
}

void ClearTextBuffer(TTextBuffer& buffer) { buffer.clear(); }

void AppendToBuffer(std::string_view text, TTextBuffer& buffer) { buffer.append(text); }

}  // namespace varnel
