// The analysis report: the running log that the data layer, the workbench,
// the learners and the miners write, which the user can annotate, format and
// save. Core code appends lines through the port (Port().AppendReport); the
// report window receives them.
//
// TAnalysisReport holds what the window does apart from drawing: its file
// name, its themes (captions with text lines, added by the statistics results)
// and the open, save and theme commands. The text itself lives in an editor
// (the window's rich-text editor, or TMemoryReportEditor without a display).
#pragma once

#include <string>
#include <vector>

#include "core/data/report/URichText.h"

namespace varnel {

inline constexpr const char* ReportUntitled = "Untitled";
inline constexpr const char* ReportFileFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";

// What the report needs of its editor.
class TReportEditor {
 public:
  virtual ~TReportEditor() = default;
  virtual TRichDocument Document() const = 0;
  virtual void SetDocument(const TRichDocument& doc) = 0;
  // Plain text, one entry per line.
  virtual std::vector<std::string> Lines() const = 0;
  virtual void SetLines(const std::vector<std::string>& lines) = 0;
  // Adds a line at the end in the report's font.
  virtual void Append(const std::string& line) = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void Focus() {}
};

// An editor without a display.
class TMemoryReportEditor : public TReportEditor {
 public:
  TRichDocument Document() const override { return Doc; }
  void SetDocument(const TRichDocument& doc) override;
  std::vector<std::string> Lines() const override { return Doc.Lines(); }
  void SetLines(const std::vector<std::string>& lines) override;
  void Append(const std::string& line) override;
  bool Modified() const override { return IsModified; }
  void SetModified(bool modified) override { IsModified = modified; }
  void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }

  TRichDocument Doc;
  bool IsModified = false;
  bool ReadOnly = false;
};

// Reads a report file: RTF when the contents start with "{\rtf", plain text
// otherwise (UTF-8, or Windows-1252 when not valid UTF-8). Themes stored in an
// RTF report go to *themes. Throws std::runtime_error "Cannot open file ..."
// when there is no such file, "Cannot read file "<path>". <reason>" when it
// cannot be read whole.
TRichDocument LoadReportFile(const std::string& path, std::vector<TReportTheme>* themes = nullptr);
// Writes a report file: plain text (UTF-8, lines ended by CR LF) when the
// extension is ".TXT" in any letter case, RTF with the themes otherwise. The
// file is replaced only once completely written; throws std::runtime_error
// "Cannot create file ..." on failure.
void SaveReportFile(const std::string& path, const TRichDocument& doc, const std::vector<TReportTheme>& themes);

class TAnalysisReport {
 public:
  explicit TAnalysisReport(TReportEditor& editor);

  // Appends one line. With PumpOnAppend (the association-rule program) pending
  // window messages run after it, so that the line shows at once.
  void Append(const std::string& line);
  bool PumpOnAppend = false;

  // Adds a theme at the end of the list; returns its index.
  int AddTheme(const std::string& caption, const std::vector<std::string>& lines);
  // A click on a theme: the editor's lines go back into the theme shown so
  // far, the clicked theme's lines replace the editor's.
  void ClickTheme(int index);

  // Tool bar commands.
  void Open();
  // Saves under FileName, or runs SaveAs for a new report. True when saved.
  bool Save();
  bool SaveAs();
  // Files dropped on the window: the first one is opened as Open does.
  void DropFiles(const std::vector<std::string>& files);
  // "Save changes to %s?" when the editor is modified: Yes saves, No goes on,
  // Cancel (false) abandons the command.
  bool CheckFileChange();

  // Reads a file into the editor (themes stored in it replace the list);
  // errors are shown and leave the editor as it was. True when read.
  bool OpenFile(const std::string& path, bool readOnly);

  std::string FileName = ReportUntitled;
  std::string InitialDir;  // where the open and save dialogs start
  std::vector<TReportTheme> Themes;
  int CurrentTheme = -1;

 private:
  bool WriteTo(const std::string& path);

  TReportEditor& Editor;
};

// "Line: %3d   Col: %3d" for a 1-based caret position.
std::string ReportCaretText(int line, int column);

// The ruler of the report window. Indents are in points; a marker's position
// is its left edge in pixels on a ruler rulerWidth pixels wide.
struct TRulerMarkers {
  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
};
TRulerMarkers RulerMarkerPositions(int firstIndent, int leftIndent, int rightIndent, int rulerWidth);
// The indents given by a marker released at markerLeft; halfWidth is half the
// marker's width.
int FirstIndentFromMarker(int markerLeft, int halfWidth);
int LeftIndentFromMarker(int markerLeft, int halfWidth, int firstIndent);
int RightIndentFromMarker(int markerLeft, int halfWidth, int rulerWidth);

}  // namespace varnel
