/*
 * Holds the state and actions of the dialog where texts, classes and terms are chosen, and turns
 * the chosen texts into "path=class" assignments. FormShow arranges it for one of three modes;
 * ButtonClick then stores or loads the settings, and compares the first line of each selected text
 * with the class descriptions. The other handlers edit categories, descriptions, terms and the
 * tags inside the texts. Handlers work on plain fields that mirror the controls, so lists running
 * in parallel, such as Files with FileSelected or Categories with its checks, have to be resized
 * together. One shared selector keeps this state between commands.
 */
#include "core/text/categorisation/UmainSelector.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/IniFile.h"
#include "platform/System.h"

namespace varnel::text {

namespace fs = std::filesystem;

// ---- class descriptions -----------------------------------------------------------

std::string DescribeClass(const std::string& name, bool orOperator, const std::vector<std::string>& categories) {
  // For the name Sport, the OR operator and the categories golf and tennis this gives "Sport = OR
  // (  golf tennis )". ParseQuery must be able to read it back, also after the line has been split
  // at "=" for the settings file.
  std::string line = name + " = " + (orOperator ? "OR " : "AND ") + "( ";
  for (const std::string& c : categories) line += " " + c;
  return line + " )";
}

// Splits at blanks, brackets, ";", "=" and zero bytes, and takes the pieces by position: name,
// operator, categories. "Sport = OR (  golf tennis )" gives Sport, OR, golf, tennis. Repeated
// break characters make no empty pieces, so extra blanks do no harm.
TClassQuery ParseQuery(const std::string& line) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : line) {
    if (c == ' ' || c == '(' || c == ')' || c == ';' || c == '=' || c == '\0') {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // Needed after the move above, which leaves the string in an unspecified state.
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  TClassQuery q;
  if (!pieces.empty()) q.Name = pieces[0];
  // Anything but an exact "OR" in second place, a missing operator included, makes an AND query.
  q.Or = pieces.size() > 1 && pieces[1] == "OR";
  if (pieces.size() > 2) q.Categories.assign(pieces.begin() + 2, pieces.end());
  return q;
}

bool HasCategoryTag(const std::string& firstLine, const std::string& category) {
  // The surrounding marks make the match exact: "oil" is not found in "<D>oilseed</D>".
  return firstLine.find("<D>" + category + "</D>") != std::string::npos;
}

// With no categories an OR query matches no text and an AND query matches every text;
// AddClassClick refuses descriptions without categories.
bool QueryMatches(const TClassQuery& query, const std::string& firstLine) {
  if (query.Or)
    return std::any_of(query.Categories.begin(), query.Categories.end(),
                       [&](const std::string& c) { return HasCategoryTag(firstLine, c); });
  return std::all_of(query.Categories.begin(), query.Categories.end(),
                     [&](const std::string& c) { return HasCategoryTag(firstLine, c); });
}

// Works on its own copy of the lines, so the caller can drop the result if it cannot be written.
// Toggling tennis in "<TOPICS><D>golf</D></TOPICS>" adds "<D>tennis</D>" after golf, and toggling
// it again takes it out.
std::vector<std::string> ToggleCategoryTag(std::vector<std::string> lines, const std::string& category) {
  const std::string group = "<D>" + category + "</D>";
  if (!lines.empty()) {
    std::string& first = lines.front();
    const std::size_t open = first.find("<TOPICS>");
    // The offsets 8 and 9 used here and below are the lengths of "<TOPICS>" and "</TOPICS>". Both
    // tags have to be on the first line.
    const std::size_t close = open == std::string::npos ? open : first.find("</TOPICS>", open + 8);
    if (close != std::string::npos) {
      std::string part = first.substr(open + 8, close - open - 8);
      const std::size_t at = part.find(group);
      if (at != std::string::npos)
        part.erase(at, group.size());
      else
        part += group;
      // Only the group changes: what the line holds before and after stays.
      first = first.substr(0, open) + "<TOPICS>" + part + "</TOPICS>" + first.substr(close + 9);
      return lines;
    }
  }
  // A text without a tag line gets a new one on top, followed by an empty line; its own lines move
  // down unchanged.
  lines.insert(lines.begin(), {"<TOPICS>" + group + "</TOPICS>", std::string()});
  return lines;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::string text;
  // a regular file only: a pipe would wait for a writer, a device never end
  if (!platform::ReadWholeFile(path, text)) return {};
  return platform::SplitLines(text);
}

bool WriteLinesSafely(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  // Each line, the last one too, ends in a carriage return and line feed, whatever line ends the
  // file had before.
  for (const std::string& l : lines) text.append(l).append("\r\n");
  try {
    platform::WriteFileAtomic(path, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- the dialog ------------------------------------------------------------------------

TClassSelector::TClassSelector(std::string folder) : Folder(std::move(folder)) {}

// Must name the same file as TListTerms::SettingsPath, since the classes and parameters stored
// here and the terms stored there share it.
std::string TClassSelector::SettingsPath() const { return (fs::path(Folder) / "TextParameters.ini").string(); }

namespace {

platform::TMemIniFile LoadSettings(const std::string& path) {
  platform::TMemIniFile ini(path);
  ini.LoadFromFile(path);
  return ini;
}

// "name=value" lines of "classes" back into description lines.
std::vector<std::string> ClassLines(const platform::TMemIniFile& ini) {
  std::vector<std::string> lines;
  for (const std::string& key : ini.ReadSection("classes")) lines.push_back(key + "=" + ini.ReadString("classes", key, ""));
  return lines;
}

}  // namespace

void TClassSelector::FormShow() {
  CloseAtShow = false;
  Started = false;
  const auto deselect = [&] {
    // Choices from an earlier command are dropped. The results mode skips this step, because there
    // Assignments holds the results to be shown.
    Assignments.clear();
    std::fill(FileSelected.begin(), FileSelected.end(), false);
  };
  if (Mode == SModeFindNewTerms) {
    deselect();
    AddRemoveEnabled = true;
    TermListBox.clear();
    QueryListBox.clear();
    FormCaption = "Select and test coding parameters";
    // The index of "Chi 2 max" in CriterionCaptions, which is also the default of
    // TListTerms::ReadParameters.
    Criter = 3;
    TextsTabVisible = CriteriaTabVisible = ClassesTabVisible = true;
    ResultsTabVisible = false;
    ActiveTab = 0;
    CloseButton = false;
    CancelVisible = true;
  } else if (Mode == SModeCodeWithCurrentTerms) {
    deselect();
    std::error_code ec;
    // Without a settings file there are no terms to code with. CloseAtShow tells RunSelector to
    // stop before the dialog opens.
    if (!fs::exists(SettingsPath(), ec)) {
      platform::ShowInformation(SNoListOfTermsLoaded);
      CodingReady = 0;
      CloseAtShow = true;
      return;
    }
    const platform::TMemIniFile ini = LoadSettings(SettingsPath());
    TermListBox = ini.ReadSection("terms");
    QueryListBox = ClassLines(ini);
    FormCaption = "Select files to code";
    // No criterion applies when coding, and ButtonClick does not store one in this mode.
    Criter = -1;
    TextsTabVisible = ClassesTabVisible = true;
    CriteriaTabVisible = ResultsTabVisible = false;
    ActiveTab = 0;
    AddRemoveEnabled = false;
    CloseButton = false;
    CancelVisible = true;
  } else if (Mode == SModeShowClassificationResults) {
    FormCaption = "Classification results";
    ClassifiedTextsNames.clear();
    // One name per assignment, in the same order, so that a row of the list can serve as an index
    // into Assignments. Only the file name is shown; the full path stays in the assignment.
    for (const std::string& a : Assignments) {
      const std::size_t eq = a.rfind('=');
      ClassifiedTextsNames.push_back(fs::path(eq == std::string::npos ? a : a.substr(0, eq)).filename().string());
    }
    ClassifiedCatChecked.assign(Categories.size(), false);
    ClassifiedSelected = -1;
    MemoClassifiedText.clear();
    EditClassClassifiedVisible = false;
    TextsTabVisible = CriteriaTabVisible = false;
    ClassesTabVisible = ResultsTabVisible = true;
    ActiveTab = 3;
    // Makes ButtonClick return at once, before it would clear the assignments that hold the
    // results.
    CloseButton = true;
    CancelVisible = false;
  }
}

bool TClassSelector::ButtonClick() {
  if (CloseButton) return true;  // the results are only shown
  // From here on a false return leaves no assignments and Started false, so the calling command
  // does not go on.
  Assignments.clear();
  if (Mode == SModeFindNewTerms) {
    // A missing file starts empty; storing it creates it.
    platform::TMemIniFile ini = LoadSettings(SettingsPath());
    ini.WriteInteger("parameters", "selection criterion", Criter);
    // The sizes and limits are written as typed and are read back as integers by
    // TListTerms::ReadParameters.
    ini.WriteString("parameters", "ngram size", Longueur);
    ini.WriteInteger("parameters", "coding type", Words ? 1 : 0);
    ini.WriteString("parameters", "number of terms", Sp);
    ini.WriteString("parameters", "min document frequency", MinDF);
    // Clears the section first, so that classes removed in the dialog do not live on in the file.
    ini.EraseSection("classes");
    for (const std::string& line : QueryListBox) {
      // Divided at the first "=", which follows the name; ClassLines joins the two halves again
      // for ParseQuery.
      const std::size_t eq = line.find('=');
      ini.WriteString("classes", eq == std::string::npos ? line : line.substr(0, eq),
                      eq == std::string::npos ? std::string() : line.substr(eq + 1));
    }
    // With HoldSettings the file is left alone and the settings wait in HeldSettings for the
    // caller, who can store them later.
    if (HoldSettings)
      HeldSettings = std::move(ini);
    else
      ini.UpdateFile();
  } else {
    CodingReady = 1;
    std::error_code ec;
    // Checked again because the file may have gone since FormShow looked for it.
    if (!fs::exists(SettingsPath(), ec)) {
      platform::ShowInformation(SNoListOfTermsLoaded);
      CodingReady = 0;
      return false;
    }
    // The classes come from the file, as the terms do, so the two belong to the same settings.
    QueryListBox = ClassLines(LoadSettings(SettingsPath()));
  }
  if (QueryListBox.empty()) {
    platform::ShowInformation(SNoClassDescription);
    CodingReady = 0;
    return false;
  }
  std::vector<TClassQuery> queries;
  for (const std::string& line : QueryListBox) queries.push_back(ParseQuery(line));
  for (std::size_t i = 0; i < Files.size(); ++i) {
    if (i >= FileSelected.size() || !FileSelected[i] || Files[i] == SCategoriesFile) continue;
    const std::string path = (fs::path(Directory) / Files[i]).string();
    const std::vector<std::string> lines = ReadLines(path);
    // A text that is empty or cannot be read is treated as having an untagged first line.
    const std::string first = lines.empty() ? std::string() : lines.front();
    bool any = false;
    // There is no stop at the first match: a text that fits both Sport and News gives two
    // assignments and so two examples. A text that fits none gets the SNoClass label instead of
    // being left out.
    for (const TClassQuery& q : queries) {
      if (!QueryMatches(q, first)) continue;
      Assignments.push_back(path + "=" + q.Name);
      any = true;
    }
    if (!any) Assignments.push_back(path + "=" + SNoClass);
  }
  QueryListBox.clear();
  Started = true;
  return true;
}

void TClassSelector::DLChange(const std::string& folder) {
  Directory = folder;
  Files.clear();
  std::error_code ec;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file(ec) && ext == ".tlf") Files.push_back(name);
  }
  // Directory order is not defined, so the names are sorted. This has to come before FileSelected
  // is built, which goes by position.
  std::sort(Files.begin(), Files.end());
  FileSelected.assign(Files.size(), false);
  const fs::path cats = fs::path(folder) / SCategoriesFile;
  // A folder without its own categories file keeps the categories of the folder shown before.
  if (fs::exists(cats, ec)) {
    Categories.clear();
    for (std::string& c : ReadLines(cats.string()))
      if (!c.empty()) Categories.push_back(std::move(c));
    ResetCategoryChecks();
  }
  MemoFile.clear();
  MemoFilePath.clear();
  MemoFileChange();
}

void TClassSelector::ResetCategoryChecks() {
  CatListChecked.assign(Categories.size(), false);
  CatCheck.assign(Categories.size(), false);
  ClassifiedCatChecked.assign(Categories.size(), false);
}

void TClassSelector::FLClick() {
  int32_t selected = 0, at = -1;
  for (std::size_t i = 0; i < FileSelected.size(); ++i)
    if (FileSelected[i]) {
      ++selected;
      at = static_cast<int32_t>(i);
    }
  // A text is shown only when it is the single one selected; at then holds its index. Otherwise
  // the path is emptied, which makes CatListBoxClickCheck ignore clicks.
  if (selected == 1 && fs::path(Files[static_cast<std::size_t>(at)]).extension() == ".tlf") {
    MemoFilePath = (fs::path(Directory) / Files[static_cast<std::size_t>(at)]).string();
    MemoFile = ReadLines(MemoFilePath);
  } else {
    MemoFile.clear();
    MemoFilePath.clear();
  }
  MemoFileChange();
}

// Serves both memos: the tags on the first line decide which categories are checked. Without a
// closing tag there, all checks are off and line keeps its former value behind the hidden field.
void TClassSelector::ShowTags(const std::vector<std::string>& memo, std::string& line, bool& visible,
                              std::vector<bool>& checks) {
  checks.assign(Categories.size(), false);
  if (memo.empty() || memo.front().find("</TOPICS>") == std::string::npos) {
    visible = false;
    return;
  }
  line = memo.front();
  visible = true;
  for (std::size_t i = 0; i < Categories.size(); ++i) checks[i] = HasCategoryTag(line, Categories[i]);
}

void TClassSelector::MemoFileChange() { ShowTags(MemoFile, ETextClass, ETextClassVisible, CatListChecked); }

void TClassSelector::MemoClassifiedTextChange() {
  ShowTags(MemoClassifiedText, EditClassClassifiedText, EditClassClassifiedVisible, ClassifiedCatChecked);
}

void TClassSelector::CatListBoxClickCheck(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Categories.size()) || MemoFilePath.empty()) return;
  std::vector<std::string> lines = ToggleCategoryTag(MemoFile, Categories[static_cast<std::size_t>(index)]);
  // The file is written before the memo changes, so the memo does not show a tag the file lacks.
  // After a failure MemoFileChange sets the checks back to what the unchanged memo says.
  if (!WriteLinesSafely(MemoFilePath, lines)) {
    platform::ShowError("The text could not be written: " + MemoFilePath);
    MemoFileChange();
    return;
  }
  MemoFile = std::move(lines);
  MemoFileChange();
}

void TClassSelector::ClassifiedTextsCatListBoxClickCheck(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Categories.size()) || MemoClassifiedPath.empty()) return;
  std::vector<std::string> lines =
      ToggleCategoryTag(MemoClassifiedText, Categories[static_cast<std::size_t>(index)]);
  if (!WriteLinesSafely(MemoClassifiedPath, lines)) {
    platform::ShowError("The text could not be written: " + MemoClassifiedPath);
    MemoClassifiedTextChange();
    return;
  }
  MemoClassifiedText = std::move(lines);
  MemoClassifiedTextChange();
}

void TClassSelector::AddClassClick() {
  // A blank in the name would make ParseQuery take the rest of the name for the operator.
  if (CatName.empty() || CatName.find(' ') != std::string::npos) {
    platform::ShowInformation(SInvalidClassName);
  } else {
    std::vector<std::string> chosen;
    for (std::size_t i = 0; i < Categories.size() && i < CatCheck.size(); ++i)
      if (CatCheck[i]) chosen.push_back(Categories[i]);
    if (chosen.empty())
      platform::ShowInformation(SNoCategorySelected);
    else
      QueryListBox.push_back(DescribeClass(CatName, OrOperator, chosen));
  }
  // The checks come back from "categories.txt".
  std::error_code ec;
  const fs::path cats = fs::path(Directory) / SCategoriesFile;
  if (!Directory.empty() && fs::exists(cats, ec)) {
    Categories.clear();
    for (std::string& c : ReadLines(cats.string()))
      if (!c.empty()) Categories.push_back(std::move(c));
  }
  // Follows the reload, because the number of categories may have changed.
  CatCheck.assign(Categories.size(), false);
  CatName.clear();
}

void TClassSelector::CatNameChange(const std::string& text) {
  CatName = text;
  // The same characters at which ParseQuery breaks a line. The length 6 is given because the last
  // one is a zero byte, which would otherwise end the string. "Sport=1" is cut to "Sport".
  const std::size_t bad = text.find_first_of(std::string(" ();=\0", 6));
  if (bad != std::string::npos) {
    platform::ShowInformation(SInvalidCharacterInClassName);
    CatName = text.substr(0, bad);
  }
}

void TClassSelector::RemoveClassClick() {
  if (QuerySelected < 0 || QuerySelected >= static_cast<int32_t>(QueryListBox.size())) return;
  QueryListBox.erase(QueryListBox.begin() + QuerySelected);
  // Clearing the selection keeps a second click from removing the description that moved up into
  // this place.
  QuerySelected = -1;
}

void TClassSelector::UpdateCurrentTerms() {
  // Loads the file afresh and replaces just the "terms" section, so parameters and classes stay as
  // stored. DeleteTerm, ModifyTerm and NewTerm change the list box alone; their changes reach the
  // file through this method.
  platform::TMemIniFile ini = LoadSettings(SettingsPath());
  ini.EraseSection("terms");
  for (std::size_t i = 0; i < TermListBox.size(); ++i)
    ini.WriteInteger("terms", TermListBox[i], static_cast<int>(i));
  ini.UpdateFile();
}

void TClassSelector::DeleteTerm() {
  if (TermSelected < 0 || TermSelected >= static_cast<int32_t>(TermListBox.size())) return;
  TermListBox.erase(TermListBox.begin() + TermSelected);
  TermSelected = -1;
}

void TClassSelector::ModifyTerm() {
  if (TermSelected < 0 || TermSelected >= static_cast<int32_t>(TermListBox.size())) return;
  std::string& term = TermListBox[static_cast<std::size_t>(TermSelected)];
  // A cancelled input gives no value and leaves the term as it was.
  if (auto typed = platform::Port().InputText("enter new term", "enter new term", term)) term = *typed;
}

void TClassSelector::NewTerm() {
  if (auto typed = platform::Port().InputText("enter new term", "enter new term", ""))
    if (!typed->empty()) TermListBox.push_back(*typed);
}

void TClassSelector::ClassifiedTextsNamesClick(int32_t index) {
  // The range is checked against Assignments, because the clicked row is used as an index into it.
  if (index < 0 || index >= static_cast<int32_t>(Assignments.size())) return;
  ClassifiedSelected = index;
  const std::string& a = Assignments[static_cast<std::size_t>(index)];
  const std::size_t eq = a.rfind('=');
  MemoClassifiedPath = eq == std::string::npos ? a : a.substr(0, eq);
  MemoClassifiedText = ReadLines(MemoClassifiedPath);
  AssignedClassLabel = std::string(" Assigned Class : ") + (eq == std::string::npos ? "" : a.substr(eq + 1));
  MemoClassifiedTextChange();
}

TClassSelector& Selector() {
  // Built on the first call and kept until the program ends, so the folder, categories and
  // settings chosen in one command are still there for the next. Every caller gets the same object
  // and sees the changes of the others.
  static TClassSelector selector(platform::ExecutableDir());
  return selector;
}

}  // namespace varnel::text
