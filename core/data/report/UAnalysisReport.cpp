/*
 * Moves report text between an editor and files, and keeps a set of themes whose lines can be
 * swapped into the editor. Commands that replace the text first go through CheckFileChange, which
 * may run Save and, for an untitled report, SaveAs; both end in WriteTo. File errors are thrown by
 * the load and save functions and turned into a message and a false result by the report's
 * methods. The last functions convert between indents in points and ruler marker positions in
 * pixels.
 */
#include "core/data/report/UAnalysisReport.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/CodePage.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace fs = std::filesystem;

// ------------------------------------------------------------- memory editor

void TMemoryReportEditor::SetDocument(const TRichDocument& doc) { Doc = doc; }
void TMemoryReportEditor::SetLines(const std::vector<std::string>& lines) { Doc = TRichDocument::FromLines(lines); }

// Marks the text as modified, which SetDocument and SetLines do not, so loading leaves that flag
// to the caller.
void TMemoryReportEditor::Append(const std::string& line) {
  Doc.Paragraphs.push_back(TRichDocument::FromLines({line}).Paragraphs.front());
  IsModified = true;
}

// ---------------------------------------------------------------------- files

namespace {

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t c;
    bool ok;
    i += platform::DecodeUtf8(s, i, c, ok);
    if (!ok) return false;
  }
  return true;
}

// Accepts CR, LF and CR LF as one break each. A break at the very end adds no empty line, but
// empty lines inside are kept: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

bool IsTextExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // The cast matters for bytes above 127: toupper is undefined for a negative char.
  for (auto& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".TXT";
}

}  // namespace

TRichDocument LoadReportFile(const std::string& path, std::vector<TReportTheme>* themes) {
  std::string text, error;
  if (!platform::ReadWholeFile(path, text, &error)) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw std::runtime_error("Cannot open file \"" + path + "\"");
    throw std::runtime_error(error);  // there, but it cannot be read whole: why
  }
  // Cleared only once the file has been read, so a failed read leaves the caller's themes as they
  // were; a plain text file returns none.
  if (themes) themes->clear();
  if (IsRtf(text)) return ReadRtf(text, themes);
  std::string_view body(text);
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  // The strict UTF-8 test comes before the code page 1252 fallback, since a single invalid
  // sequence is enough to send the whole text there.
  if (IsValidUtf8(body)) return TRichDocument::FromLines(SplitLines(body));
  return TRichDocument::FromLines(SplitLines(platform::Cp1252ToUtf8(body)));
}

void SaveReportFile(const std::string& path, const TRichDocument& doc, const std::vector<TReportTheme>& themes) {
  std::string contents;
  // A text file gets the bare lines, each ended by CR LF; formatting and themes go only into the
  // RTF form.
  if (IsTextExtension(path)) {
    for (const auto& l : doc.Lines()) contents += l + "\r\n";
  } else {
    contents = WriteRtf(doc, themes);
  }
  platform::WriteFileAtomic(path, contents);
}

// --------------------------------------------------------------------- report

TAnalysisReport::TAnalysisReport(TReportEditor& editor)
    : InitialDir(platform::ExecutableDir()), Editor(editor) {}

void TAnalysisReport::Append(const std::string& line) {
  Editor.Append(line);
  if (PumpOnAppend) platform::Port().ProcessMessages();
}

int TAnalysisReport::AddTheme(const std::string& caption, const std::vector<std::string>& lines) {
  Themes.push_back({caption, lines});
  return static_cast<int>(Themes.size()) - 1;
}

// The text shown is stored back into the theme being left before SetLines replaces it, so edits
// survive switching. While CurrentTheme is -1 there is no theme to store into.
void TAnalysisReport::ClickTheme(int index) {
  if (index < 0 || index >= static_cast<int>(Themes.size())) return;
  if (CurrentTheme >= 0 && CurrentTheme < static_cast<int>(Themes.size()))
    Themes[static_cast<size_t>(CurrentTheme)].Lines = Editor.Lines();
  Editor.SetLines(Themes[static_cast<size_t>(index)].Lines);
  CurrentTheme = index;
}

// True means the calling command may go on and replace the text.
bool TAnalysisReport::CheckFileChange() {
  if (!Editor.Modified()) return true;
  switch (platform::Port().Message(platform::MessageKind::Confirmation, "Confirmation",
                                   "Save changes to " + FileName + "?", platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
      // A save that did not happen (its dialog cancelled, the file not
      // written) stops the command, so that the text is not lost.
      return Save();
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

bool TAnalysisReport::OpenFile(const std::string& path, bool readOnly) {
  std::vector<TReportTheme> themes;
  TRichDocument doc;
  try {
    // Loading into locals means a failure leaves the editor, the themes and FileName untouched.
    doc = LoadReportFile(path, &themes);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  Editor.SetDocument(doc);
  if (!themes.empty()) {
    Themes = std::move(themes);
    // The old index would point into the new themes, and the next ClickTheme would overwrite one
    // of them with the document's text.
    CurrentTheme = -1;
  }
  FileName = path;
  Editor.Focus();
  Editor.SetModified(false);
  Editor.SetReadOnly(readOnly);
  return true;
}

void TAnalysisReport::Open() {
  if (!CheckFileChange()) return;
  platform::FileRequest request;
  request.Filter = ReportFileFilter;
  request.InitialDir = InitialDir;
  auto path = platform::Port().OpenFile(request);
  // ReadOnly is read after the dialog has returned, from the same request that was passed to it.
  if (path) OpenFile(*path, request.ReadOnly);
}

void TAnalysisReport::DropFiles(const std::vector<std::string>& files) {
  if (files.empty() || !CheckFileChange()) return;
  OpenFile(files.front(), false);
}

bool TAnalysisReport::WriteTo(const std::string& path) {
  try {
    SaveReportFile(path, Editor.Document(), Themes);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  // Reached only after a successful write, so a failed one leaves the text marked as modified.
  Editor.SetModified(false);
  return true;
}

bool TAnalysisReport::Save() {
  if (FileName == ReportUntitled) return SaveAs();
  return WriteTo(FileName);
}

bool TAnalysisReport::SaveAs() {
  platform::FileRequest request;
  request.Filter = ReportFileFilter;
  request.InitialDir = InitialDir;
  request.OverwritePrompt = false;  // asked below
  auto path = platform::Port().SaveFile(request);
  if (!path) return false;
  std::error_code ec;
  // Any answer but Yes, No included, ends the save with false, which also stops a command waiting
  // in CheckFileChange.
  if (fs::exists(*path, ec) &&
      platform::Port().Message(platform::MessageKind::Confirmation, "Confirmation", "OK to overwrite " + *path,
                               platform::Buttons::YesNoCancel) != platform::Answer::Yes)
    return false;
  if (!WriteTo(*path)) return false;
  // The report takes the new name only after the write succeeded; until then Save keeps its former
  // target.
  FileName = *path;
  return true;
}

// ---------------------------------------------------------------- caret, ruler

std::string ReportCaretText(int line, int column) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Line: %3d   Col: %3d", line, column);
  return buf;
}

// The ruler shows points as pixels, 4/3 of a pixel a point, after a gutter.
TRulerMarkers RulerMarkerPositions(int firstIndent, int leftIndent, int rightIndent, int rulerWidth) {
  TRulerMarkers m;
  // Indents 9, 18 and 6 on a ruler 400 wide give 12 + 2 = 14, 36 + 2 = 38 and 400 - 16 - 6 = 378.
  // Multiplying before dividing keeps the integer division from dropping more than a fraction of a
  // pixel.
  m.FirstIndent = firstIndent * 4 / 3 + 2;
  m.LeftIndent = (leftIndent + firstIndent) * 4 / 3 + 2;
  m.RightIndent = rulerWidth - (rightIndent + 6) * 4 / 3 - 6;
  return m;
}

// Reverses the marker formula: with half width 4, marker 14 gives 12 * 3 / 4 = 9. Integer division
// truncates, so an indent that is not a multiple of 3 can come back smaller.
int FirstIndentFromMarker(int markerLeft, int halfWidth) { return (markerLeft + halfWidth - 6) * 3 / 4; }

int LeftIndentFromMarker(int markerLeft, int halfWidth, int firstIndent) {
  // The left marker includes the first indent, so that is taken off again: 38 with half width 4
  // gives 27 - 9 = 18.
  return (markerLeft + halfWidth - 6) * 3 / 4 - firstIndent;
}

int RightIndentFromMarker(int markerLeft, int halfWidth, int rulerWidth) {
  // Measured from the right edge: 378 on a width of 400 with half width 4 gives 24 * 3 / 4 - 12 =
  // 6.
  return (rulerWidth + halfWidth - markerLeft - 2) * 3 / 4 - 12;
}

}  // namespace varnel
