// Text made safe for XML and HTML documents.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// "&", "<" and ">" as entities; the double quote too when `quotes` (text for a
// double-quoted attribute value).
std::string XmlEscaped(std::string_view text, bool quotes = true);

}  // namespace varnel
