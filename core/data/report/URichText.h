// Rich text of the analysis report: paragraphs of formatted runs, read from
// and written to Rich Text Format files that word processors open.
//
// Indents are in points, as the report's ruler shows them: a paragraph's first
// line starts FirstIndent from the left margin, its other lines FirstIndent +
// LeftIndent; RightIndent is kept from the right margin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

inline constexpr const char* ReportFontName = "Courier New";
inline constexpr double ReportFontSize = 8;  // points

struct TRichRun {
  std::string Text;  // UTF-8; a tab is '\t'
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  double Size = ReportFontSize;
  std::string Font = ReportFontName;

  bool operator==(const TRichRun&) const = default;
};

enum class TParaAlignment { Left, Center, Right, Justify };

struct TRichParagraph {
  std::vector<TRichRun> Runs;
  TParaAlignment Alignment = TParaAlignment::Left;
  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
  bool Bullet = false;

  std::string Text() const;
  bool operator==(const TRichParagraph&) const = default;
};

// A list of caption and text lines kept beside the report (statistics results).
struct TReportTheme {
  std::string Caption;
  std::vector<std::string> Lines;
  bool operator==(const TReportTheme&) const = default;
};

struct TRichDocument {
  std::vector<TRichParagraph> Paragraphs;

  // One plain paragraph in the report's font per line.
  static TRichDocument FromLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;
  bool operator==(const TRichDocument&) const = default;
};

// The document as RTF (code page 1252, other characters as Unicode escapes).
// The themes go into a destination that word processors skip.
std::string WriteRtf(const TRichDocument& doc, const std::vector<TReportTheme>& themes = {});

// Whether a file's contents are RTF (they start with "{\rtf").
bool IsRtf(std::string_view text);

// Parses RTF: text, paragraph alignment, indents and bullets, bold, italic,
// underline, font and size; themes written by WriteRtf go to *themes when given.
// Unknown control words and destinations are skipped. Throws
// std::runtime_error "Invalid RTF" on input nested deeper than any document.
TRichDocument ReadRtf(std::string_view rtf, std::vector<TReportTheme>* themes = nullptr);

}  // namespace varnel
