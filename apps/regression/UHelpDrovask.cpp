/*
 * Cuts the help text out of a Markdown document and prepares it for display. MarkdownSection picks
 * the lines from one heading to the next of equal or higher rank, UserHelp then removes the
 * developer's notes and the accelerator marks, and HelpTopicHeading gives the heading to look for
 * within the result. The functions share no state and report a missing section or topic as an
 * empty string.
 */
#include "apps/regression/UHelpDrovask.h"

#include <cctype>

namespace varnel {

namespace {

// The level of a Markdown heading line ("## x" is 2), 0 for any other line.
int HeadingLevel(std::string_view line) {
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') ++level;
  // The marks must be one to six and followed by a space, so "##x", a bare "##" and seven marks
  // all count as ordinary text.
  return level > 0 && level <= 6 && level < line.size() && line[level] == ' ' ? int(level) : 0;
}

std::string_view StripCR(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

std::string MarkdownSection(std::string_view document, std::string_view heading) {
  // A heading argument that is not a Markdown heading has level 0; no later heading can then end
  // the section, which runs to the end of the document.
  const int level = HeadingLevel(heading);
  std::string section;
  bool inside = false;
  bool fenced = false;
  std::size_t start = 0;
  while (start < document.size()) {
    std::size_t end = document.find('\n', start);
    if (end == std::string_view::npos) end = document.size();
    const std::string_view line = StripCR(document.substr(start, end - start));
    start = end + 1;
    // The fence is tracked from the first line on, before the section starts, so that a "#
    // comment" line in a code block is not taken for a heading that ends the section.
    if (line.substr(0, 3) == "```") fenced = !fenced;
    const int lineLevel = fenced ? 0 : HeadingLevel(line);
    if (!inside) {
      inside = line == heading;
    } else if (lineLevel > 0 && lineLevel <= level) {
      break;
    }
    if (inside) {
      // Lines are written back with a plain line feed, whatever their ending was, and the last one
      // gets one too.
      section += line;
      section += '\n';
    }
  }
  return section;
}

std::string UserHelp(std::string_view section) {
  const std::string_view start = SDeveloperNoteStart, end = SDeveloperNoteEnd;
  std::string kept;
  kept.reserve(section.size());
  for (std::size_t at = 0; at < section.size();) {
    const std::size_t note = section.find(start, at);
    // Without a further note the count is npos, which copies the whole rest of the section.
    kept += section.substr(at, note == std::string_view::npos ? std::string_view::npos : note - at);
    if (note == std::string_view::npos) break;
    const std::size_t close = section.find(end, note + start.size());
    if (close == std::string_view::npos) break;  // an unclosed note runs to the end
    at = close + end.size();
    // A note that fills its lines leaves no blank line behind.
    if (at < section.size() && section[at] == '\n' && (kept.empty() || kept.back() == '\n')) ++at;
  }
  std::string help;
  help.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // An ampersand at the very end has nothing to mark and is kept as text.
    if (kept[i] != '&' || i + 1 == kept.size()) {
      help += kept[i];
      continue;
    }
    // The unsigned value is needed twice: isalnum is undefined for negative arguments, and bytes
    // from 0xC0 up start an accented letter in UTF-8. Thus "R&éinitialiser" loses its mark, while
    // "A & B" keeps the ampersand.
    const unsigned char next = static_cast<unsigned char>(kept[i + 1]);
    if (next == '&') {
      help += '&';
      ++i;
    } else if (!(std::isalnum(next) || next >= 0xC0)) {
      help += '&';  // not a mark: a letter follows a mark
    }
  }
  return help;
}

std::string HelpTopicHeading(int32_t context) {
  switch (context) {
    case 102: return "### The data editor";
    case 107: return "### The regression parameters";
    case 108: return "### The regression results";
    case 110: return "### Normality of the residuals";
    case 111:
    case 114: return "### Autocorrelation";
    case 113:
    case 115: return "### Heteroscedasticity";
    case 121: return "### Influential points";
    case 125: return "### The charts";
    case 130: return "### Seemingly unrelated regressions";
    default: return {};
  }
}

}  // namespace varnel
