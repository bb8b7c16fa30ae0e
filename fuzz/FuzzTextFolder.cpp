// libFuzzer target: a folder of texts for categorisation. The input is cut at
// NUL bytes into two ".tlf" texts (the first line may hold their
// "<TOPICS>...</TOPICS>" tags), "categories.txt", a stop-word list and a class
// description; missing pieces are empty. The selector lists the folder,
// shows and toggles the first text's tags, turns the class into assignments
// (writing TextParameters.ini), and the term list reads the stop words and
// texts, learns its terms and codes the texts with them.
#include <fstream>
#include <string>
#include <vector>

#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/categorisation/UmainSelector.h"
#include "fuzz/FuzzInput.h"

namespace {

std::vector<std::string_view> Pieces(std::string_view input, size_t count) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < count) {
    const size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    pieces.push_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  pieces.push_back(input);
  pieces.resize(count);
  return pieces;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnel::text;
  varnel::fuzz::StartOnce();
  varnel::platform::ScopedScriptedPort port;
  const varnel::fuzz::TInputFile folder(".d");
  const std::vector<std::string_view> piece = Pieces(varnel::fuzz::Bytes(data, size), 5);
  Write(folder.Path + "/a.tlf", piece[0]);
  Write(folder.Path + "/b.tlf", piece[1]);
  Write(folder.Path + "/" + SCategoriesFile, piece[2]);
  Write(folder.Path + "/stop.txt", piece[3]);
  try {
    TClassSelector s(folder.Path);
    s.Mode = SModeFindNewTerms;
    s.FormShow();
    s.DLChange(folder.Path);
    if (s.Files.empty()) return 0;
    s.FileSelected.assign(s.Files.size(), false);
    s.FileSelected[0] = true;
    s.FLClick();
    for (int32_t c = 0; c < static_cast<int32_t>(s.Categories.size()) && c < 4; ++c) {
      s.CatListBoxClickCheck(c);
      s.CatListBoxClickCheck(c);
    }
    s.FileSelected.assign(s.Files.size(), true);
    const std::string first = s.Categories.empty() ? std::string("x") : s.Categories.front();
    s.QueryListBox = {piece[4].empty() ? "C = OR ( " + first + " )" : std::string(piece[4])};
    s.Words = size % 2 == 0;
    s.Stemming = size % 3 == 0;
    s.MinDF = "1";
    s.Sp = "20";
    if (!s.ButtonClick() || s.Assignments.empty()) return 0;

    TListTerms terms(s.Folder);
    terms.Assignments = s.Assignments;
    terms.Stemming = s.Stemming;
    terms.LoadStopWords(folder.Path + "/stop.txt");
    terms.ReadTexts();
    terms.LearnTerms();
    terms.CodeTexts();
  } catch (const varnel::EVarnelError&) {
  }
  return 0;
}
