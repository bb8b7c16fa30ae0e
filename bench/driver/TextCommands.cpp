// Text categorisation's pieces from the command line.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/categorisation/UmainSelector.h"
#include "core/text/containers/UContainerLibrary.h"
#include "core/text/stemming/UStemmer.h"

namespace varnel::bench {

// stem: words one a line on standard input, "word<TAB>stem" for each.
int StemCommand(const TOptions&) {
  std::ios::sync_with_stdio(false);
  std::string word;
  std::string out;
  while (std::getline(std::cin, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    out.append(word).push_back('\t');
    out.append(text::StemWord(word)).push_back('\n');
    if (out.size() >= (1u << 16)) {
      Print(out);
      out.clear();
    }
  }
  Print(out);
  return 0;
}

// text: a folder of tagged ".tlf" texts into a dataset of term columns and a
// class column, as "&Find best terms" builds it (or, with --code, as "&Code
// new texts with current terms" does). The settings file TextParameters.ini
// is kept beside OUT; it is replaced, through the safe save, only once OUT is
// written, so that a failed or interrupted run leaves both as they were.
int TextCommand(const TOptions& options) {
  const std::string& folder = options.Files[0];
  const std::string& out = options.Files[1];
  const std::vector<std::string>& classes = options.All("--classes");
  const std::string stopWords = options.Text("--stopwords");
  const std::string ngrams = options.Text("--ngrams");
  const int64_t criterion = options.Whole("--criterion", 3);
  const bool code = options.Has("--code"), stem = options.Has("--stem");
  if (!code && classes.empty()) throw std::runtime_error("--classes \"NAME = OR ( category ... )\" is required");
  text::RegisterContainerLibrary();
  text::TClassSelector s(std::filesystem::absolute(out).parent_path().string());
  s.Mode = code ? text::SModeCodeWithCurrentTerms : text::SModeFindNewTerms;
  s.HoldSettings = true;
  s.FormShow();
  if (s.CloseAtShow) throw std::runtime_error(text::SNoListOfTermsLoaded);
  // Settings without terms would code every text into no column at all.
  if (code && s.TermListBox.empty()) throw std::runtime_error(text::SNoListOfTermsLoaded);
  s.DLChange(folder);
  if (s.Files.empty()) throw std::runtime_error("no .tlf text in " + folder);
  s.FileSelected.assign(s.Files.size(), true);
  s.QueryListBox = classes;
  s.Criter = static_cast<int>(criterion);
  s.Sp = options.Text("--terms", "50");
  s.MinDF = options.Text("--min-df", "5");
  s.Words = ngrams.empty();
  if (!ngrams.empty()) s.Longueur = ngrams;
  s.Stemming = stem;
  if (!s.ButtonClick()) throw std::runtime_error(text::SNoClassDescription);

  const auto start = std::chrono::steady_clock::now();
  // Learning starts from the settings the selector holds; coding reads the file.
  std::unique_ptr<text::TListTerms> made = s.HeldSettings ? std::make_unique<text::TListTerms>(s.Folder, *s.HeldSettings)
                                                          : std::make_unique<text::TListTerms>(s.Folder);
  text::TListTerms& terms = *made;
  terms.Assignments = s.Assignments;
  terms.Stemming = s.Stemming;
  if (!stopWords.empty() && !terms.LoadStopWords(stopWords))
    throw std::runtime_error("--stopwords: \"" + stopWords + "\" is no readable file");
  terms.ReadTexts();
  // a text read short would give wrong counts without a word
  if (!terms.ReadErrors.empty()) throw std::runtime_error(terms.ReadErrors.front());
  std::size_t bytes = 0;
  for (const std::string& d : terms.Documents) bytes += d.size();
  if (!code) {
    terms.LearnTerms();
    if (terms.SelectedCount == 0) throw std::runtime_error("no term meets your requirements");
  }
  terms.CodeTexts();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const std::unique_ptr<TListeVariable> dataset = text::TakeTermColumns(terms);
  SaveDataset(*dataset, out);
  if (!code) terms.Settings.UpdateFile();
  Printf("texts %zu\nexamples %d\nterms %d\nbytes %zu\ntext_ms %.3f\n", s.Files.size(), dataset->ExampleCount,
         dataset->Count() - 1, bytes, ms);
  for (int32_t i = 1; i < dataset->Count(); ++i) Printf("term %d %s\n", i, dataset->GetVariable(i)->Name.c_str());
  return 0;
}

}  // namespace varnel::bench
