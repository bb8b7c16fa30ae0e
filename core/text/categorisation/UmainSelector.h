// The text categorisation dialog "Selector" as data: its four tabs' fields,
// what it shows in each mode, the class descriptions and their query parser,
// the category tagging of a text, and "Start  Coding", which turns the
// selected texts and the class descriptions into the assignment lines
// ("path=class name") that term extraction reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/UiPort.h"

namespace varnel::text {

inline constexpr const char* SModeFindNewTerms = "findnewterms";
inline constexpr const char* SModeCodeWithCurrentTerms = "codewithcurrentterms";
inline constexpr const char* SModeShowClassificationResults = "ShowClassificationResults";

inline constexpr const char* SNoListOfTermsLoaded = "No List of terms loaded";
inline constexpr const char* SNoClassDescription = "No class description";
inline constexpr const char* SInvalidClassName = "invalid Class name";
inline constexpr const char* SNoCategorySelected = "no category selected";
inline constexpr const char* SInvalidCharacterInClassName = "invalid character in Class name";
inline constexpr const char* SCategoriesFile = "categories.txt";
inline constexpr const char* SNoClass = "Noclass";

// A class description: "NAME = OR ( a b )".
struct TClassQuery {
  std::string Name;
  bool Or = true;
  std::vector<std::string> Categories;
};

// The description line of a class.
std::string DescribeClass(const std::string& name, bool orOperator, const std::vector<std::string>& categories);
// Pieces cut at blank, "(", ")", ";", "=" and NUL: the name, the operator
// ("OR" exactly, anything else AND), the categories.
TClassQuery ParseQuery(const std::string& line);
// The class matches a text whose first line is firstLine: with OR one of its
// categories is tagged there, with AND all are (no category: every text).
bool QueryMatches(const TClassQuery& query, const std::string& firstLine);
// The categories tagged on a first line.
bool HasCategoryTag(const std::string& firstLine, const std::string& category);
// The lines of a text with the category's tag toggled: inside the first
// line's "<TOPICS>...</TOPICS>" group (the rest of the line kept), or a new
// first line with the group and an empty line after it.
std::vector<std::string> ToggleCategoryTag(std::vector<std::string> lines, const std::string& category);

// A text file's lines (without line ends); an empty list when it cannot be
// read or is no regular file (a folder, a pipe, a device).
std::vector<std::string> ReadLines(const std::string& path);
// Writes the lines (CR LF) through a temporary file renamed over path
// (platform::WriteFileAtomic); false when it cannot be written (the file is
// then unchanged).
bool WriteLinesSafely(const std::string& path, const std::vector<std::string>& lines);

struct TClassSelector : platform::DialogRequest {
  static constexpr const char* Caption = "Selector";
  std::string ClassName() const override { return "TClassSelector"; }

  // folder: where "TextParameters.ini" lives (the program's folder).
  explicit TClassSelector(std::string folder);

  std::string Folder;
  std::vector<std::string> Assignments;  // "path=class name"
  std::string Mode = SModeFindNewTerms;
  uint8_t CodingReady = 0;
  std::string FormCaption = Caption;

  // ---- " Texts Selection " ----
  std::string Directory;                  // DL
  std::vector<std::string> Files;         // FL: the "*.tlf" files of Directory (and categories.txt)
  std::vector<bool> FileSelected;
  std::vector<std::string> Categories;    // both category lists' items
  std::vector<bool> CatListChecked;       // CatListBox
  std::vector<std::string> MemoFile;      // the shown text
  std::string MemoFilePath;
  std::string ETextClass;
  bool ETextClassVisible = false;

  // ---- "Classes definitions " ----
  std::vector<bool> CatCheck;
  std::vector<std::string> QueryListBox;
  int32_t QuerySelected = -1;
  bool OrOperator = true;  // group andor: "OR " (default) or "AND "
  std::string CatName = "Class1";
  bool AddRemoveEnabled = true;

  // ---- "Terms Selection Criteria" ----
  std::string Sp = "50";        // "number of Terms : "
  std::string MinDF = "5";      // "frequency threshold : "
  int32_t Criter = 3;           // list position, -1 none
  bool Words = true;            // " Nature of Terms ": "Terms = words", else n-grams
  std::string Longueur = "3";   // N of the n-grams
  bool Stemming = true;         // "English words stemming"
  bool UseStopWords = true;     // "Use english stopwords list"
  std::vector<std::string> TermListBox;
  int32_t TermSelected = -1;

  // ---- "Classified texts" ----
  std::vector<std::string> ClassifiedTextsNames;
  std::vector<bool> ClassifiedCatChecked;
  int32_t ClassifiedSelected = -1;
  std::vector<std::string> MemoClassifiedText;
  std::string MemoClassifiedPath;
  std::string EditClassClassifiedText;
  bool EditClassClassifiedVisible = false;
  std::string AssignedClassLabel = " Assigned Class : ";

  // ---- tabs and buttons ----
  bool TextsTabVisible = true, ClassesTabVisible = true, CriteriaTabVisible = true, ResultsTabVisible = false;
  int32_t ActiveTab = 0;  // 0 texts, 1 classes, 2 criteria, 3 results
  bool CloseButton = false;  // "Start  Coding" only closes (results mode)
  bool CancelVisible = true;
  bool CloseAtShow = false;  // FormShow ended the dialog (no list of terms)
  bool Started = false;      // "Start  Coding" succeeded since FormShow

  std::string SettingsPath() const;
  // When set, "Start  Coding" leaves the settings it writes in HeldSettings
  // instead of storing the file, so that a caller writing its own output
  // first (the bench driver) stores them once that output is written, and a
  // failed or interrupted run leaves the file as it was.
  bool HoldSettings = false;
  std::optional<platform::TMemIniFile> HeldSettings;

  // What the dialog shows for Mode.
  void FormShow();
  // "Start  Coding": true when the dialog may close with OK.
  bool ButtonClick();

  void DLChange(const std::string& folder);
  void FLClick();  // after the selection changed
  void MemoFileChange();
  void MemoClassifiedTextChange();
  // A category of the texts tab (or of the results tab) clicked: toggled in
  // the shown text, which is rewritten.
  void CatListBoxClickCheck(int32_t index);
  void ClassifiedTextsCatListBoxClickCheck(int32_t index);
  void AddClassClick();
  void CatNameChange(const std::string& text);
  void RemoveClassClick();
  void UpdateCurrentTerms();  // "Update Current terms"
  void DeleteTerm();
  void ModifyTerm();
  void NewTerm();
  void ClassifiedTextsNamesClick(int32_t index);

 private:
  void ResetCategoryChecks();
  void ShowTags(const std::vector<std::string>& memo, std::string& line, bool& visible, std::vector<bool>& checks);
};

// The one selector of the program (kept between commands, as its window is).
TClassSelector& Selector();

}  // namespace varnel::text
