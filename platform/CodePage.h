// Text conversion at the boundary of single-byte files. In memory every text is
// UTF-8; the files the system calls single-byte hold Windows-1252. Length
// limits of names and labels count characters, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel::platform {

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

// Decodes the character starting at s[i] into c and returns its length in
// bytes; an invalid byte gives length 1 with ok = false.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c, bool& ok);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, so that every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page cannot hold, and a byte
// that is not valid UTF-8, becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// True when Utf8ToCp1252 keeps every character of the text: each one has a
// Windows-1252 byte.
bool FitsCp1252(std::string_view utf8);

// Number of characters of a UTF-8 text (an invalid byte counts as one).
std::size_t Utf8Length(std::string_view utf8);

// The first maxChars characters of a UTF-8 text (the whole text when shorter);
// never cuts inside a character.
std::string Utf8Cut(std::string_view utf8, std::size_t maxChars);

}  // namespace varnel::platform
