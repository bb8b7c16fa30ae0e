// Term extraction and scoring: a list of labelled texts turned into a
// dataset of a discrete "Class" column and one continuous column per selected
// term (its number of occurrences in each text).
//
// Learning mode (LearnTerms) reads the texts, counts for every candidate term
// (a word, optionally stemmed and filtered by the stop words, or a character
// n-gram) the texts of each class that hold it, scores the candidates with one
// of ten criteria and writes the best ones to the section "terms" of the
// settings file. Coding mode (CodeTexts) reads the terms back and counts their
// occurrences in each text. InstallTermColumns then moves the columns into
// the learning-set grid.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/text/containers/UCollections.h"
#include "platform/IniFile.h"

namespace varnel {
class TOtherGrid;
}

namespace varnel::text {

inline constexpr const char* kTextSettingsFile = "TextParameters.ini";
inline constexpr const char* kStopWordsFile = "stopwords.txt";
inline constexpr const char* SStopwordsListMissing = "Stopwords list does not exist";
inline constexpr const char* SClassColumnName = "Class";
inline constexpr const char* SOddsRatioClass = "Class_E";

// The selection criteria, in list order.
inline constexpr std::array<const char*, 10> CriterionCaptions = {
    "Mutual Information", "Max Mutual Information ", "Chi 2",     "Chi 2 max",          "Information Gain",
    "CCFI",               "J-Measure",               "Odds Ratio", "Frequency odds Ratio", "Document Frequency"};

// One candidate term of learning mode.
class TTerm : public TCObject {
 public:
  static const TCClass ClassInfo;
  const TCClass& ClassType() const override { return ClassInfo; }
  TTerm() = default;
  TTerm(std::string name, int32_t classCount) : Name(std::move(name)), ClassCounts(classCount, 0) {}

  float Score = 0;
  int32_t LastDocument = 0;
  std::string Name;
  std::vector<int32_t> ClassCounts;  // texts of each class (index code - 1) holding the term
};

// Terms by decreasing score: the higher score compares as less.
int CompareTermScores(const TCObject* a, const TCObject* b);

// The score of a term whose document counts per class are a, among classes of
// sizes n (N texts in all). oddsClass is the 0-based index of the class
// labelled "Class_E" (-1 when none). A class's part that would divide by zero
// or take the logarithm of zero is skipped.
double ScoreTerm(const std::vector<int32_t>& a, const std::vector<int32_t>& n, int32_t N, int32_t criterion,
                 int32_t minDocumentFrequency, int32_t oddsClass);

class TListTerms : public TListeVariable {
 public:
  // The settings file and the stop-word list are looked for in folder (the
  // program's folder); a missing settings file reads as empty.
  explicit TListTerms(std::string folder);
  // Starts from settings its caller holds (the selector's, with
  // HoldSettings) instead of the file; learning leaves its terms in Settings
  // without storing them, and the caller stores them (Settings.UpdateFile())
  // when its run has succeeded.
  TListTerms(std::string folder, platform::TMemIniFile settings);
  ~TListTerms() override;

  // ---- parameters ("parameters" section) ----
  void ReadParameters();
  // The stop words of folder/stopwords.txt, one a line, unchanged; without
  // the file "Stopwords list does not exist" is shown and the list stays.
  void LoadStopWords();
  // The same from another file (without it, the same message). A path that
  // is no regular file (a folder, a device) or cannot be read counts as
  // missing. False when the list was not loaded.
  bool LoadStopWords(const std::string& path);
  // The texts of Assignments, lower case, their category tags removed. A text
  // that cannot be read whole (missing, a failing read, not enough memory) is
  // empty, its path is in UnreadTexts and the reason ("Cannot read file
  // "<path>". <reason>") in ReadErrors, and both in the analysis report.
  void ReadTexts();
  // Learning mode: scores the candidates and writes the best to "terms".
  void LearnTerms();
  // Coding mode: a column per term of "terms", the occurrences in each text.
  void CodeTexts();

  // The "Class" column at position 0: a category per class name in order of
  // first appearance. Returns the number of classes.
  int32_t MakeClassAttribute();

  platform::TMemIniFile Settings;
  std::vector<std::string> Documents;
  std::unique_ptr<TStringTable> StopWords;
  std::vector<std::string> Assignments;  // "path=class name"
  std::vector<std::string> UnreadTexts;
  std::vector<std::string> ReadErrors;
  int16_t CodingType = 0;  // 0 character n-grams, 1 words
  int32_t NgramSize = 3;
  std::bitset<256> Separators;
  int32_t MinDocumentFrequency = 5;
  int32_t NumberOfTerms = 50;
  int32_t SelectedCount = 0;
  int32_t Criterion = 3;
  bool Stemming = false;  // the window's "English words stemming"

  // The terms of learning mode (sorted by decreasing score after LearnTerms
  // when KeepTerms is set; freed otherwise).
  std::unique_ptr<TArray> Terms;
  bool KeepTerms = false;

  // Learning stores the settings file (false: the caller does).
  bool StoreSettings = true;

  const std::string& Folder() const { return FFolder; }
  std::string SettingsPath() const;

 private:
  enum class TMode { Learning, Coding };
  template <class F>
  void ForEachToken(const std::string& text, F&& f) const;
  void ExtractWords(int32_t d, TMode mode);
  void ExtractNgrams(int32_t d, TMode mode);
  void Use(int32_t d, std::string_view term, TMode mode);
  void CountDocumentTerm(int32_t d, std::string_view term);
  void CountTermOccurrence(int32_t d, std::string_view term);
  void ScoreTerms(int32_t classCount);
  void SortAndSaveTerms();
  void LoadTermColumns();

  std::string FFolder;
  std::unique_ptr<TGSTringTable> TermTable;
  // Coding mode: what TermTable's entries point at. The occurrences in the
  // text being coded are counted in whole numbers and stored in the column
  // once the text is done.
  struct TTermColumn : TCObject {
    TDataVar* Column = nullptr;
    int64_t Count = 0;
  };
  void StoreOccurrences(int32_t d);
  std::vector<std::unique_ptr<TTermColumn>> TermColumns;
  std::vector<TTermColumn*> Counted;  // the terms met in the text being coded
  TDataVar* ClassColumn = nullptr;
};

// The path and the class name of an assignment line "path=class".
std::string AssignmentPath(const std::string& line);
std::string AssignmentClass(const std::string& line);

// A dataset of one example per assignment holding every column of the term
// list, class column first; the term list is left empty.
std::unique_ptr<TListeVariable> TakeTermColumns(TListTerms& terms);
// Empties the grid's dataset and gives it the term list's columns
// (TakeTermColumns).
void InstallTermColumns(TListTerms& terms, TOtherGrid& grid);

}  // namespace varnel::text
