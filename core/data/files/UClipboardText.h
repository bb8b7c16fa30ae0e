// The tab-separated text that the grids exchange through the clipboard: one
// row per line, fields separated by tabs, lines ending with CR LF.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnel {

// Calls field(line, index, text) for every field of the text, lines and
// fields numbered from 0. A field ends at a tab, a line break (CR LF, CR or LF)
// or the end of the text; a line break at the very end opens no further line.
template <class F>
void ForEachClipboardField(std::string_view text, F&& field) {
  int32_t line = 0, index = 0;
  size_t start = 0;
  const size_t n = text.size();
  while (start <= n) {
    size_t end = start;
    while (end < n && text[end] != '\t' && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == n && start == n && index == 0 && line > 0) break;  // after the final line break
    field(line, index, text.substr(start, end - start));
    if (end == n) break;
    if (text[end] == '\t') {
      ++index;
      start = end + 1;
    } else {
      if (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
      ++line;
      index = 0;
      start = end + 1;
    }
  }
}

}  // namespace varnel
