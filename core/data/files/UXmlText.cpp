/*
 * Escapes text one byte at a time, so UTF-8 sequences pass through unchanged; with quotes false a
 * double quote falls through to the plain copy.
 */
#include "core/data/files/UXmlText.h"

namespace varnel {

std::string XmlEscaped(std::string_view text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quotes) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
  return out;
}

}  // namespace varnel
