/*
 * Writes a dataset as one HTML table: a heading row with ID and the attribute names, then a row
 * per example. The category labels are escaped and encoded once, into one map per attribute from
 * code to text, so that the rows only look them up. Each row goes to the writer as soon as it is
 * built, so the whole table is not gathered in one string, and Commit comes after the closing
 * tags.
 */
#include "UHtmlTable.h"

#include <unordered_map>

#include "CodePage.h"
#include "UCategoryCode.h"
#include "UNumberFormat.h"
#include "UTextFiles.h"

namespace varnel {

namespace {

// A name or label in the document: "&", "<" and ">" escaped, in the file's
// code page; a character the code page lacks as a numeric character reference.
void AppendEscaped(std::string& out, std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      char32_t code;
      bool ok;
      const size_t length = platform::DecodeUtf8(text, i, code, ok);
      const std::string_view character = text.substr(i, length);
      // Bytes that do not decode are passed on unchanged. A valid character outside the code page
      // becomes a reference, for example the Greek capital delta as &#916;, and the "&" of that
      // reference is not escaped again because the loop scans the source text, not the result.
      if (ok && !platform::FitsCp1252(character))
        escaped += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
      else
        escaped += character;
      i += length;
      continue;
    }
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
    ++i;
  }
  AppendCp1252(out, escaped);
}

}  // namespace

void WriteHtml(const std::string& path, const TListeVariable& dataset) {
  TTextFileWriter file(path);
  std::string out =
      "<HTML><BODY STYLE=\"font-family:verdana,sans-serif;font-size:x-small\">"
      "<TABLE STYLE=\"font-family:verdana,sans-serif;font-size:x-small\" CELLPADDING=2 CELLSPACING=2>"
      "<TR BGCOLOR=\"#CCCCCC\" CELLSPACING=\"2\"><TH>ID</TH>";
  std::vector<std::unordered_map<int32_t, std::string>> labels(static_cast<size_t>(dataset.Count()));
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    const TDataVar& column = *dataset.GetVariable(j);
    out += "<TH>";
    AppendEscaped(out, column.Name);
    out += "</TH>";
    for (int32_t m = 0; m < column.Categories->Count(); ++m) {
      const TModalite& category = *column.Categories->GetModalite(m);
      AppendEscaped(labels[static_cast<size_t>(j)][category.Code], category.Label);
    }
  }
  out += "</TR>";
  file.Put(out);
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i) {
    out = "<TR BGCOLOR=\"#F0F0F0\" ALIGN=\"right\"><TD>";
    AppendEscaped(out, dataset.GetLabel(i));
    out += "</TD>";
    for (int32_t j = 0; j < dataset.Count(); ++j) {
      const TDataVar& column = *dataset.GetVariable(j);
      const float value = column.GetValue(i);
      out += "<TD>";
      if (column.IsContinuous()) {
        out += FormatFloatFixed(value, column.Decimals);
      } else if (int32_t code = 0; CategoryCodeOf(value, code)) {
        // The text found is already escaped and encoded, so it is appended as it is. A code
        // without a category leaves the cell empty, as does a value that is not a category code.
        const auto& byCode = labels[static_cast<size_t>(j)];
        if (const auto it = byCode.find(code); it != byCode.end()) out += it->second;
      }
      out += "</TD>";
    }
    out += "</TR>";
    file.Put(out);
  }
  file.Put("</TABLE></BODY></HTML>");
  file.Commit();
}

}  // namespace varnel
