/*
 * Converts text between Windows-1252 and UTF-8, and counts or cuts UTF-8 by characters. The
 * functions that read UTF-8 step through it with DecodeUtf8, which consumes at least one byte even
 * on bad input, so their loops end. kHigh serves both directions: indexed by byte when decoding,
 * searched by code point when encoding.
 */
#include "CodePage.h"

#include <cstdint>

namespace varnel::platform {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

// The value is encoded as given, without a range check. For example 0x20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one character at s[i]; returns its length in bytes (1 for an invalid
// byte, with ok = false).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c, bool& ok) {
  // The caller must ensure i < s.size(). On failure c may be unset or half built, so ok has to be
  // tested before c is used.
  auto b = static_cast<uint8_t>(s[i]);
  ok = true;
  if (b < 0x80) {
    c = b;
    return 1;
  }
  std::size_t len;
  // Smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // below 0x80, and is refused.
  char32_t min;
  if ((b & 0xE0) == 0xC0) {
    len = 2, c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, c = b & 0x07, min = 0x10000;
  } else {
    ok = false;
    return 1;
  }
  // A sequence cut off by the end of the text costs one byte, and its remaining bytes are then
  // tried on their own: a final E2 82 counts as two invalid characters.
  if (i + len > s.size()) {
    ok = false;
    return 1;
  }
  for (std::size_t k = 1; k < len; ++k) {
    auto t = static_cast<uint8_t>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ok = false;
      return 1;
    }
    c = (c << 6) | (t & 0x3F);
  }
  // Besides overlong forms, this refuses values past the Unicode limit and the UTF-16 surrogates,
  // which are not characters.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ok = false;
    return 1;
  }
  return len;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<uint8_t>(ch);
    // From 0xA0 up the byte is its own code point (0xE9 is U+00E9); 0x80 to 0x9F go through the
    // table (0x80 is U+20AC).
    if (b < 0x80)
      out += ch;
    else
      AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
  }
  return out;
}

namespace {

// The Windows-1252 byte of a code point above 0x7F; false when the code page
// has none.
bool Cp1252Byte(char32_t c, char& byte) {
  if (c >= 0xA0 && c <= 0xFF) {
    byte = static_cast<char>(c);
    return true;
  }
  // The position found gives the byte: 0x20AC is at k = 0, so 0x80. Table entries equal to their
  // own byte, such as 0x81, convert back unchanged too.
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == c) {
      byte = static_cast<char>(0x80 + k);
      return true;
    }
  return false;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // ASCII must be copied here, since Cp1252Byte finds no byte for code points below 0x80 and
    // they would turn into '?'.
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    char32_t c;
    bool ok;
    i += DecodeUtf8(utf8, i, c, ok);
    char byte;
    // byte is set only when Cp1252Byte succeeds, and the && keeps it from being read otherwise. An
    // invalid byte and a character outside the code page each give one '?'.
    out += ok && Cp1252Byte(c, byte) ? byte : '?';
  }
  return out;
}

// False as soon as Utf8ToCp1252 would have to put in a replacement '?'; empty text fits.
bool FitsCp1252(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    bool ok;
    i += DecodeUtf8(utf8, i, c, ok);
    char byte;
    if (!ok || !Cp1252Byte(c, byte)) return false;
  }
  return true;
}

// An invalid byte counts as one character, the same measure Utf8Cut uses.
std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++n) {
    char32_t c;
    bool ok;
    i += DecodeUtf8(utf8, i, c, ok);
  }
  return n;
}

std::string Utf8Cut(std::string_view utf8, std::size_t maxChars) {
  if (utf8.size() <= maxChars) return std::string(utf8);  // never more characters than bytes
  std::size_t i = 0;
  // i moves by whole characters, so the cut cannot split one: "aéb" cut to 2 characters keeps 3
  // bytes.
  for (std::size_t n = 0; n < maxChars && i < utf8.size(); ++n) {
    char32_t c;
    bool ok;
    i += DecodeUtf8(utf8, i, c, ok);
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace varnel::platform
