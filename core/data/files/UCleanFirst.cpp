/*
 * Loads an ARFF file's lines into memory, offers them to a callback, filters them in place and
 * writes the rest beside the source with CR LF ends. The text passes through without any
 * conversion of its encoding.
 */
#include "core/data/files/UCleanFirst.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/data/files/UTextFiles.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// Only text is folded to upper case, so upperWord must already be in capitals to match.
bool ContainsNoCase(std::string_view text, std::string_view upperWord) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find(upperWord) != std::string::npos;
}

}  // namespace

void CleanArffLines(std::vector<std::string>& lines) {
  auto first = lines.begin();
  while (first != lines.end() && !ContainsNoCase(*first, "@RELATION")) ++first;
  // When no line holds the word, first is the end of the list and every line goes.
  lines.erase(lines.begin(), first);
  // The empty test stands first because l[0] is read only for a line with text.
  std::erase_if(lines, [](const std::string& l) { return l.empty() || l[0] == '%' || l[0] == ' '; });
}

std::string ArbPath(const std::string& path) { return std::filesystem::path(path).replace_extension(".arb").string(); }

void CleanArffFile(const std::string& path, const std::function<void(const std::vector<std::string>&)>& show) {
  std::vector<std::string> lines;
  {
    TTextLineReader reader(path);
    std::string_view line;
    while (reader.NextLine(line)) lines.emplace_back(line);
  }
  if (show) show(lines);
  platform::Port().ProcessMessages();
  CleanArffLines(lines);
  TTextFileWriter out(ArbPath(path));
  for (const std::string& l : lines) {
    out.Put(l);
    out.Put("\r\n");
  }
  out.Commit();
}

void CleanArffFiles(const std::vector<std::string>& paths,
                    const std::function<void(const std::vector<std::string>&)>& show) {
  for (const std::string& path : paths) CleanArffFile(path, show);
}

}  // namespace varnel
