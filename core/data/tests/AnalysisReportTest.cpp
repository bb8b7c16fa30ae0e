/*
 * Tests of the analysis report, from its rich text format up to its files, themes and ruler. The
 * first tests work on strings: a document built run by run goes through WriteRtf and ReadRtf and
 * must come back equal, and hand-written RTF, regular or broken, is read directly. The fixture
 * tests then drive a TAnalysisReport over an in-memory editor, with a scripted port in place of
 * dialogs and message boxes. Answers and file names are queued on the port before the call that
 * asks for them, and its records are checked afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptedPort.h"
#include "System.h"
#include "UAnalysisReport.h"
#include "URichText.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {

// Whole runs are compared, font and size included, so a test names only what differs from plain
// 8-point Courier New.
TRichRun MakeRun(std::string text, bool bold = false, bool italic = false, bool underline = false, double size = 8,
             std::string font = "Courier New") {
  TRichRun r;
  r.Text = std::move(text);
  r.Bold = bold;
  r.Italic = italic;
  r.Underline = underline;
  r.Size = size;
  r.Font = std::move(font);
  return r;
}

// The paragraphs differ in alignment, indents and bullet, so a lost property shows as an
// inequality. The two empty ones, in the middle and at the end, check that a paragraph without
// runs is kept.
TRichDocument FormattedDocument() {
  TRichDocument doc;
  TRichParagraph title;
  title.Alignment = TParaAlignment::Center;
  title.Runs = {MakeRun("Tree ", true, false, false, 12, "Arial"), MakeRun("learning", true, true, true, 12, "Arial")};
  TRichParagraph indented;
  indented.FirstIndent = 30;
  indented.LeftIndent = 10;
  indented.RightIndent = 5;
  indented.Alignment = TParaAlignment::Right;
  indented.Runs = {MakeRun("braces {x} \\ back\tslash, caf\xC3\xA9 \xE2\x82\xAC, \xCE\xA9 and \xF0\x9F\x98\x80")};
  TRichParagraph bullet;
  bullet.Bullet = true;
  bullet.Alignment = TParaAlignment::Justify;
  bullet.Runs = {MakeRun("Error rate 0.1250")};
  doc.Paragraphs = {title, indented, TRichParagraph(), bullet, TRichParagraph()};
  return doc;
}

// EXPECT_TRUE lets the test go on after a failed read; the caller then compares whatever text
// holds.
std::string ReadFile(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, text)) << path;
  return text;
}

}  // namespace

TEST(RichText, RtfKeepsTextFormattingAndThemes) {
  const TRichDocument doc = FormattedDocument();
  const std::vector<TReportTheme> themes = {{"Descriptive stat", {"Attribute\t|Mean|", "{x}\\ \xC3\xA9"}},
                                            {"Empty", {}}};
  const std::string rtf = WriteRtf(doc, themes);
  // A search that may start only at position 0 is a prefix test.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit text";
  EXPECT_NE(rtf.find("{\\*\\varnelthemes"), std::string::npos);  // a destination word processors skip

  std::vector<TReportTheme> back;
  EXPECT_EQ(ReadRtf(rtf, &back), doc);
  EXPECT_EQ(back, themes);
  EXPECT_EQ(ReadRtf(rtf), doc);  // themes are skipped when not asked for
}

TEST(RichText, ReadsRtfAsWordProcessorsWriteIt) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl\\f0\\fswiss Arial;\\f1\\fnil\\fcharset2 Symbol;}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Hidden}}\r\n"
      "{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 Caf\\'e9 \\b bold\\b0  plain\\par\r\n"
      "\\pard\\li720\\fi-360{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
      "\\u8364\\'80 and \\u-3913?\\par\r\n"
      "\\pard\\plain first\\line second\\tab x\\~y {\\*\\unknown skipped} {\\field{\\*\\fldinst HYPERLINK}"
      "{\\fldrslt link}}}";
  TRichDocument doc = ReadRtf(rtf);
  // Tables, title, generator, bullet text and the field's instruction leave no text, but the
  // field's result does. \line ends a line as \par does, so two \par and one \line make four
  // lines. The two blanks before "link" stand on either side of the skipped group.
  ASSERT_EQ(doc.Lines(), (std::vector<std::string>{"Caf\xC3\xA9 bold plain", "\xE2\x82\xAC and \xEF\x82\xB7",
                                                   "first", "second\tx\xC2\xA0y  link"}));
  const TRichParagraph& p0 = doc.Paragraphs[0];
  EXPECT_EQ(p0.Alignment, TParaAlignment::Center);
  ASSERT_EQ(p0.Runs.size(), 3u);
  // \fs counts half points, so \fs20 is 10 points.
  EXPECT_EQ(p0.Runs[1], MakeRun("bold", true, false, false, 10, "Arial"));
  // The first blank after \b0 only ends the control word; the second one is text.
  EXPECT_EQ(p0.Runs[2].Text, " plain");
  const TRichParagraph& p1 = doc.Paragraphs[1];
  EXPECT_TRUE(p1.Bullet);
  EXPECT_EQ(p1.FirstIndent, 18);  // (720 - 360) twips
  // The left indent is counted from the first line, not from the margin: 720 - 360 = 360 twips, at
  // 20 twips to the point.
  EXPECT_EQ(p1.LeftIndent, 18);
  EXPECT_FALSE(doc.Paragraphs[2].Bullet);
  EXPECT_EQ(doc.Paragraphs[2].Runs[0].Size, 12);  // \plain: RTF's default size
}

TEST(RichText, MalformedRtfNeitherCrashesNorReadsOutOfBounds) {
  // Groups nested this deep have to be refused with an exception, whereas the cases below must all
  // be read without one.
  EXPECT_THROW(ReadRtf("{\\rtf1" + std::string(5000, '{')), std::runtime_error);
  const char* cases[] = {"{\\rtf1 abc\\'4",         "{\\rtf1 \\bin99999999 abc}", "{\\rtf1 }}}} text \\par}",
                         "{\\rtf1 \\u", "{\\rtf1 \\fs99999999999999999999 x\\f-5 y}", "{\\rtf1{\\fonttbl\\f99999999 A;}\\f99999999 z}",
                         "{\\rtf1 \\uc99 \\u65 x}", "\\"};
  for (const char* c : cases) EXPECT_NO_THROW(ReadRtf(c)) << c;
  EXPECT_EQ(ReadRtf("{\\rtf1 abc\\'4").Lines(), std::vector<std::string>{"abc"});
}

// Whatever a file holds, the report read from it saves as a file that reads
// back to the same report: control characters (raw, escaped or Unicode) are
// left out as the writer leaves them out, indents stay within a page.
TEST(RichText, AnyReportReadSavesAndReadsBackTheSame) {
  // The first literal is split after \x01 because a C++ hex escape takes every hex digit that
  // follows, and the b would become part of it.
  const std::string cases[] = {
      "{\\rtf1 a\x01" "b\\'00c\\'0d\\u7?d\te}",
      "{\\rtf1{\\fonttbl{\\f0 \x02\x03 Ar\tial;}}\\f0 x\\par}",
      "{\\rtf1{\\*\\varnelthemes{\\varneltheme{\\varnelcaption C\\'07}{\\varnelline l\x1f}}}}",
      "{\\rtf1\\pard\\li999999999\\fi-999999999\\ri999999999 wide\\par}",
  };
  for (const std::string& rtf : cases) {
    std::vector<TReportTheme> themes, themesBack;
    const TRichDocument doc = ReadRtf(rtf, &themes);
    // The result is compared with doc, the report as first read, and not with the raw text: what
    // the first read drops or limits is allowed to differ from the file.
    const TRichDocument back = ReadRtf(WriteRtf(doc, themes), &themesBack);
    EXPECT_EQ(back, doc) << rtf;
    EXPECT_EQ(themesBack, themes) << rtf;
  }
  EXPECT_EQ(ReadRtf(cases[0]).Lines(), std::vector<std::string>{"abcd\te"});
  const TRichParagraph wide = ReadRtf(cases[3]).Paragraphs.at(0);
  // The huge indents are held to 1584 points, which is 22 inches.
  EXPECT_EQ(wide.LeftIndent, 22 * 72);
  EXPECT_EQ(wide.RightIndent, 22 * 72);
}

// ------------------------------------------------------------------ report model

namespace {

// Gives each test a folder of its own, removed at the end. Editor is declared before Report
// because Report is constructed on it, and so it is also destroyed after it.
class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::path(TempPath()) / fs::path(CreateTempFile("vrnrep")).filename();
    // The unique name comes from a temporary file, which has to go before a folder can take that
    // name.
    fs::remove(Dir);
    fs::create_directory(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

  fs::path Dir;
  ScopedScriptedPort Port;
  TMemoryReportEditor Editor;
  TAnalysisReport Report{Editor};
};

}  // namespace

TEST_F(ReportFixture, SaveOnANewReportRunsSaveAsAndTheFileReadsBackWithTextAndThemes) {
  Report.Append("Data Management --> Not buffered, All features are available");
  Report.AddTheme("Descriptive stat", {"Mean | 2.5000|"});
  EXPECT_TRUE(Editor.Modified());
  EXPECT_EQ(Report.FileName, "Untitled");

  Port.Files = {PathOf("report.rtf")};
  ASSERT_TRUE(Report.Save());
  EXPECT_EQ(Port.FileRequests.at(0).Filter, "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
  // The dialog is not told to confirm an overwrite, because the report puts that question itself.
  EXPECT_FALSE(Port.FileRequests.at(0).OverwritePrompt);
  EXPECT_EQ(Report.FileName, PathOf("report.rtf"));
  EXPECT_FALSE(Editor.Modified());
  EXPECT_TRUE(IsRtf(ReadFile(PathOf("report.rtf"))));

  TMemoryReportEditor other;
  TAnalysisReport reopened(other);
  ASSERT_TRUE(reopened.OpenFile(PathOf("report.rtf"), true));
  EXPECT_EQ(other.Lines(), std::vector<std::string>{"Data Management --> Not buffered, All features are available"});
  EXPECT_EQ(reopened.Themes, Report.Themes);
  EXPECT_TRUE(other.ReadOnly);
  EXPECT_FALSE(other.Modified());

  // Save again writes to the same file without a dialog.
  Report.Append("second line");
  ASSERT_TRUE(Report.Save());
  EXPECT_EQ(Port.FileRequests.size(), 1u);
  EXPECT_EQ(LoadReportFile(PathOf("report.rtf")).Lines().back(), "second line");
}

TEST_F(ReportFixture, TextFilesHoldPlainLines) {
  Report.Append("caf\xC3\xA9\tline");
  Report.Append("");
  Report.AddTheme("Theme", {"not in a text file"});
  // The mixed-case extension checks that the file kind is chosen without regard to case.
  Port.Files = {PathOf("report.TxT")};
  ASSERT_TRUE(Report.SaveAs());
  // Each line ends in CR LF, the empty one included, and the theme is left out.
  EXPECT_EQ(ReadFile(PathOf("report.TxT")), "caf\xC3\xA9\tline\r\n\r\n");

  // A single-byte text file from elsewhere is read as Windows-1252.
  std::ofstream(PathOf("old.txt"), std::ios::binary) << "caf\xE9\r\nend";
  ASSERT_TRUE(Report.OpenFile(PathOf("old.txt"), false));
  EXPECT_EQ(Editor.Lines(), (std::vector<std::string>{"caf\xC3\xA9", "end"}));
  EXPECT_EQ(Report.Themes.size(), 1u);  // a file without themes keeps the list
}

TEST_F(ReportFixture, OverwriteIsAskedAndOnlyYesReplacesTheFile) {
  std::ofstream(PathOf("kept.rtf")) << "original";
  Report.Append("new text");
  Port.Files = {PathOf("kept.rtf"), PathOf("kept.rtf")};
  // The answers are used in order, one by each SaveAs below.
  Port.Answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(Report.SaveAs());
  EXPECT_EQ(Port.MessageTexts().at(0), "OK to overwrite " + PathOf("kept.rtf"));
  EXPECT_EQ(ReadFile(PathOf("kept.rtf")), "original");
  // A refused overwrite does not adopt the chosen name either.
  EXPECT_EQ(Report.FileName, "Untitled");
  EXPECT_TRUE(Report.SaveAs());
  EXPECT_EQ(LoadReportFile(PathOf("kept.rtf")).Lines(), std::vector<std::string>{"new text"});
}

TEST_F(ReportFixture, OpeningWithUnsavedChangesAsksFirst) {
  SaveReportFile(PathOf("other.rtf"), TRichDocument::FromLines({"from file"}), {});
  Report.Append("unsaved");

  Port.Answers = {Answer::Cancel};
  Report.Open();
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"Save changes to Untitled?"});
  EXPECT_TRUE(Port.FileRequests.empty());  // Cancel: no open dialog, nothing changed
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"unsaved"});

  // Yes, then the save dialog cancelled: the text is not thrown away.
  Port.Answers = {Answer::Yes};
  // No file name is queued, and the port takes that as a cancelled dialog.
  Report.Open();
  EXPECT_EQ(Port.FileRequests.size(), 1u);  // the save dialog only
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"unsaved"});

  Port.Answers = {Answer::No};
  Port.Files = {PathOf("other.rtf")};
  Report.Open();
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"from file"});
  EXPECT_EQ(Report.FileName, PathOf("other.rtf"));
  EXPECT_FALSE(Editor.Modified());
  EXPECT_FALSE(Editor.ReadOnly);

  // Dropped files: the first one is opened, without a question when unmodified.
  SaveReportFile(PathOf("dropped.txt"), TRichDocument::FromLines({"dropped"}), {});
  // Earlier questions are cleared, so that an empty list proves the drop asked nothing.
  Port.Messages.clear();
  Report.DropFiles({PathOf("dropped.txt"), PathOf("other.rtf")});
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"dropped"});
}

TEST_F(ReportFixture, FilesThatCannotBeReadOrWrittenLeaveTheReportAsItWas) {
  Report.Append("kept");
  EXPECT_FALSE(Report.OpenFile(PathOf("missing.rtf"), false));
  EXPECT_FALSE(Report.OpenFile(Dir.string(), false));  // a folder
  ASSERT_EQ(Port.Messages.size(), 2u);
  EXPECT_EQ(Port.Messages[0].Text, "Cannot open file \"" + PathOf("missing.rtf") + "\"");
  EXPECT_EQ(Port.Messages[0].Kind, MessageKind::Error);
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"kept"});
  EXPECT_EQ(Report.FileName, "Untitled");

  Port.Files = {PathOf("no/such/folder/r.rtf")};
  EXPECT_FALSE(Report.SaveAs());
  EXPECT_EQ(Port.Messages.back().Text, "Cannot create file \"" + PathOf("no/such/folder/r.rtf") +
                                           "\". No new file can be made in the folder \"" + PathOf("no/such/folder") +
                                           "\": No such file or directory");
  EXPECT_EQ(Report.FileName, "Untitled");
  // After a failed save the text still counts as unsaved, so opening another file would ask about
  // it.
  EXPECT_TRUE(Editor.Modified());
}

TEST_F(ReportFixture, ThemesSwapTheirLinesWithTheEditor) {
  Report.Append("report text");
  Report.AddTheme("Descriptive stat", {"stat 1"});
  Report.AddTheme("Cross table", {"cross 1", "cross 2"});
  // -1 means that no theme is shown, so the first click has no theme to store lines back into.
  EXPECT_EQ(Report.CurrentTheme, -1);

  Report.ClickTheme(0);
  EXPECT_EQ(Editor.Lines(), std::vector<std::string>{"stat 1"});
  Editor.Append("annotated");
  // Leaving theme 0 stores the editor's lines in it, annotation included. This has to come before
  // theme 1 is loaded, or the edit would be lost.
  Report.ClickTheme(1);
  EXPECT_EQ(Report.Themes[0].Lines, (std::vector<std::string>{"stat 1", "annotated"}));
  EXPECT_EQ(Editor.Lines(), (std::vector<std::string>{"cross 1", "cross 2"}));
  EXPECT_EQ(Report.CurrentTheme, 1);
  Report.ClickTheme(7);  // no such entry
  EXPECT_EQ(Report.CurrentTheme, 1);
}

TEST_F(ReportFixture, AppendLetsMessagesRunOnlyWhenAsked) {
  Report.Append("a");
  EXPECT_EQ(Port.MessagePumps, 0);
  Report.PumpOnAppend = true;
  Report.Append("b");
  EXPECT_EQ(Port.MessagePumps, 1);
  EXPECT_EQ(Editor.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(ReportRuler, MarkersFollowTheIndentsAndGiveThemBack) {
  // 4/3 of a pixel a point, markers 2 pixels right of the gutter.
  TRulerMarkers m = RulerMarkerPositions(30, 0, 0, 600);
  EXPECT_EQ(m.FirstIndent, 42);
  EXPECT_EQ(m.LeftIndent, 42);
  EXPECT_EQ(m.RightIndent, 600 - 8 - 6);
  m = RulerMarkerPositions(10, 20, 12, 500);
  EXPECT_EQ(m.FirstIndent, 15);  // 13.33 truncated + 2
  // The left indent adds to the first one: (10 + 20) * 4 / 3 + 2 = 42.
  EXPECT_EQ(m.LeftIndent, 42);
  // The 12 points add 16 pixels to the 8 that remain at a right indent of zero.
  EXPECT_EQ(m.RightIndent, 500 - 24 - 6);

  EXPECT_EQ(FirstIndentFromMarker(42, 4), 30);
  // 82 less the offset of 2 is 80 pixels, or 60 points; taking off the first indent of 30 leaves
  // 30.
  EXPECT_EQ(LeftIndentFromMarker(82, 4, 30), 30);
  EXPECT_EQ(RightIndentFromMarker(470, 4, 500), 12);
  // Both numbers are right-aligned in four places after the colon, which keeps the text steady as
  // the caret moves.
  EXPECT_EQ(ReportCaretText(3, 12), "Line:   3   Col:  12");
}
