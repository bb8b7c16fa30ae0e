// Text helpers of the regression program's reports: fields padded with blanks
// to a width, numbers with a fixed number of decimals, and the text buffer a
// report section is written into (it grows as needed: no section is cut).
#pragma once

#include <string>
#include <string_view>

#include "apps/regression/MATRIXMM.h"

namespace varnel {

// The value with at least one integer digit and exactly `decimals` decimals,
// "." as the separator, no separator when decimals is 0. The value is taken to
// 18 significant digits and then rounded half away from zero; a value that
// rounds to zero has no minus sign. The width is not used.
std::string FormatDecimals(int width, int decimals, Extended value);
// The text followed by blanks up to `width` characters (UTF-8 characters, not
// bytes); a text at least as long is returned unchanged.
std::string PadRight(std::string_view text, int width);
// `count` copies of the character; empty when count <= 0.
std::string RepeatChar(int count, char c);

// The text of one report section.
using TTextBuffer = std::string;
// Empties the buffer.
void ClearTextBuffer(TTextBuffer& buffer);
// Appends the text at the end of the buffer's text.
void AppendToBuffer(std::string_view text, TTextBuffer& buffer);

}  // namespace varnel
