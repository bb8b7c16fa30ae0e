#include "apps/regression/UHelpDrovask.h"

namespace varnel {

namespace {

// The level of a Markdown heading line ("## x" is 2), 0 for any other line.
int HeadingLevel(std::string_view line) {
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') ++level;
  return level > 0 && level <= 6 && level < line.size() && line[level] == ' ' ? int(level) : 0;
}

std::string_view StripCR(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

std::string MarkdownSection(std::string_view document, std::string_view heading) {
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
    if (line.substr(0, 3) == "```") fenced = !fenced;
    const int lineLevel = fenced ? 0 : HeadingLevel(line);
    if (!inside) {
      inside = line == heading;
    } else if (lineLevel > 0 && lineLevel <= level) {
      break;
    }
    if (inside) {
      section += line;
      section += '\n';
    }
  }
  return section;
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
