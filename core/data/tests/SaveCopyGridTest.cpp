/*
 * Drives the small result table that the statistics views fill and the user can edit, copy and
 * save, checking what its cells read after each change. Coordinates are (column, row) throughout:
 * row 0 holds the column names, column 0 the row labels, and values start at (1, 1). Values live
 * in a dataset with one variable per column, so resizing the grid resizes that dataset. Tests that
 * reach the clipboard, prompts, messages or file choices install a scripted port first; its queued
 * answers are used up in call order and its logs are read afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptedPort.h"
#include "System.h"
#include "UNativeFile.h"
#include "U_SaveCopyGrid.h"

using namespace varnel;
using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {
// A failed read is recorded with its path but does not stop the test; the caller then compares
// whatever text was read.
std::string ReadFile(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, text)) << path;
  return text;
}
}  // namespace

TEST(SaveCopyGrid, StartsAsNineRowsOfOneColumnWithFourDecimals) {
  TSaveCopyGrid g;
  EXPECT_EQ(g.Lignes(), 9);
  EXPECT_EQ(g.Colonnes(), 1);
  EXPECT_EQ(g.Precision(), 4);
  EXPECT_EQ(g.Table().GetVariable(0)->Decimals, 4);
  EXPECT_EQ(g.GetCell(0, 0), "Label");
  EXPECT_EQ(g.GetCell(1, 0), "Var_1");
  EXPECT_EQ(g.GetCell(0, 9), "9");
  EXPECT_EQ(g.GetCell(1, 1), "");  // missing
  EXPECT_EQ(g.GetCell(2, 1), "");  // outside
  EXPECT_EQ(g.GetCell(1, 10), "");
  EXPECT_EQ(g.GetCell(-1, 0), "");

  g.Init(3, 2);  // replaces the table; columns of a new table show 2 decimals
  EXPECT_EQ(g.Lignes(), 3);
  EXPECT_EQ(g.Colonnes(), 2);
  EXPECT_EQ(g.GetCell(2, 0), "Var_2");
  // The nearest float to 1.005 lies just below it, at about 1.004999995, so two decimals give 1.00
  // and not 1.01.
  g.PutValue(2, 3, 1.005f);
  EXPECT_EQ(g.GetCell(2, 3), "1.00");
}

TEST(SaveCopyGrid, FillFromATableWithMargins) {
  // A 2 x 3 table laid out with its margins in row 0 and column 0.
  const float t[3][4] = {{21, 5, 7, 9}, {6, 1, 2, 3}, {15, 4, 5, 6}};
  TSaveCopyGrid g;
  // The flag asks for the margins too, so 2 x 3 becomes 3 rows by 4 columns. Row 0 and column 0 of
  // the array move to the last row and column: t[0][0] = 21 lands in cell (4, 3), t[1][0] = 6 in
  // (4, 1) and t[0][1] = 5 in (1, 3).
  g.FillFromArray(2, 3, std::span<const float>(&t[0][0], 12), true, {"yes", "no"}, {"a", "b", "c"});
  EXPECT_EQ(g.Lignes(), 3);
  EXPECT_EQ(g.Colonnes(), 4);
  EXPECT_EQ(g.GetCell(0, 3), "Sum");
  EXPECT_EQ(g.GetCell(4, 0), "Sum");
  EXPECT_EQ(g.GetCellText(4, 3), "21");  // grand total
  EXPECT_EQ(g.GetCellText(3, 1), "3");   // cell (col j, row i) = table (i, j)
  EXPECT_EQ(g.GetCellText(1, 2), "4");
  EXPECT_EQ(g.GetCellText(2, 3), "7");   // column margin
  EXPECT_EQ(g.GetCellText(4, 2), "15");  // row margin
  EXPECT_EQ(g.GetCell(0, 2), "no");
  EXPECT_EQ(g.GetCell(3, 0), "c");

  // Refilling shrinks the grid to the bare 2 x 3 body, though the array passed still carries its
  // margins.
  g.FillFromArray(2, 3, std::span<const float>(&t[0][0], 12), false);
  EXPECT_EQ(g.Lignes(), 2);
  EXPECT_EQ(g.Colonnes(), 3);
  // The array must hold (2 + 1) * (3 + 1) = 12 floats even when the margins are not shown, so 11
  // are refused.
  EXPECT_THROW(g.FillFromArray(2, 3, std::span<const float>(&t[0][0], 11), false), std::invalid_argument);
}

TEST(SaveCopyGrid, CellTextsFollowTheDecimalsOrTheFullValue) {
  TSaveCopyGrid g;
  g.PutValue(1, 1, 0.123456f);
  // GetCell rounds to the decimals of the column, four here, while GetCellText gives the value
  // without that rounding.
  EXPECT_EQ(g.GetCell(1, 1), "0.1235");
  EXPECT_EQ(g.GetCellText(1, 1), "0.123456");
  struct Case {
    float Value;
    const char* Text;
  };
  // The full text drops trailing zeros, keeps seven digits of a large value without an exponent,
  // and turns to an exponent for very small or very large values: 0.0001 stays plain, 1e-5 does
  // not.
  const Case cases[] = {{-2.5f, "-2.5"}, {1e-5f, "1e-05"}, {1234567.f, "1234567"}, {0.0001f, "0.0001"},
                        {3e20f, "3e+20"}, {0, "0"}};
  for (const auto& c : cases) {
    g.PutValue(1, 2, c.Value);
    EXPECT_EQ(g.GetCellText(1, 2), c.Text);
  }
}

TEST(SaveCopyGrid, PutCellGrowsTheTableAndReadsNumbersWithAPoint) {
  ScopedScriptedPort port;
  TSaveCopyGrid g;
  // Writing beyond the 1 x 9 start extends both directions at once, to 3 columns and 12 rows.
  g.PutCell(3, 12, "2.5");
  EXPECT_EQ(g.Colonnes(), 3);
  EXPECT_EQ(g.Lignes(), 12);
  EXPECT_EQ(g.Table().GetVariable(2)->Decimals, 4);  // added columns take Precision
  EXPECT_EQ(g.GetCell(0, 12), "12");
  EXPECT_EQ(g.GetCellValue(3, 12), 2.5f);
  EXPECT_EQ(g.GetCellValue(2, 12), MissingValue);
  // With 3 columns and 12 rows, these are a row label, a column name, a negative column and the
  // first column and row past the end.
  for (const auto& [col, row] : {std::pair{0, 12}, {3, 0}, {-1, 1}, {4, 1}, {1, 13}})
    EXPECT_EQ(g.GetCellValue(col, row), MissingValue) << col << "," << row;  // not value cells

  for (const char* text : {"2,5", "abc", "", "inf", "1e99"}) {
    // The 7 is written first so that a missing value afterwards proves the bad text cleared the
    // cell, rather than being left from the previous round. 1e99 is a number but exceeds the range
    // of a float.
    g.PutCell(1, 1, "7");
    g.PutCell(1, 1, text);
    EXPECT_EQ(g.GetCellValue(1, 1), MissingValue) << text;
  }
  // Blanks around the number and an exponent are accepted.
  g.PutCell(1, 1, " -3e2 ");
  EXPECT_EQ(g.GetCellValue(1, 1), -300.f);
  g.PutCell(2, 0, "A name longer than twenty-five characters");
  // Column names are cut to 25 characters.
  EXPECT_EQ(g.GetCell(2, 0), "A name longer than twenty");
  g.PutCell(0, 4, "Total");
  EXPECT_EQ(g.GetCell(0, 4), "Total");
  EXPECT_TRUE(port.Messages.empty());  // text that is not a number is not reported

  // A negative column cannot be grown to, so here PutCell reports an error.
  g.PutCell(-1, 2, "5");
  EXPECT_EQ(port.MessageTexts(), std::vector<std::string>{"Erreur put numeric string LoadStr(SListIndexError)"});

  // PutValue never grows the table, unlike PutCell, and column 0 holds labels, not values.
  g.PutValue(9, 1, 1.f);  // outside: ignored
  g.PutValue(0, 1, 1.f);
  EXPECT_EQ(g.Colonnes(), 3);
}

TEST(SaveCopyGrid, RowsAndColumnsGrowAndShrink) {
  TSaveCopyGrid g;
  g.PutValue(1, 9, 5.f);
  // Sizes below one are ignored, so the starting 1 x 9 stays.
  g.SetColonnes(0);
  g.SetLignes(-2);
  EXPECT_EQ(g.Colonnes(), 1);
  EXPECT_EQ(g.Lignes(), 9);
  g.SetColonnes(3);
  g.PutCell(3, 0, "third");
  // Shrinking removes the variable from the dataset itself, together with the name "third".
  g.SetColonnes(2);
  EXPECT_EQ(g.Colonnes(), 2);
  EXPECT_EQ(g.Table().Count(), 2);
  EXPECT_EQ(g.GetCell(3, 0), "");
  // Added rows are labelled with their number and start missing; the values already there are
  // kept.
  g.SetLignes(11);
  EXPECT_EQ(g.GetCell(0, 11), "11");
  EXPECT_EQ(g.GetCellValue(2, 11), MissingValue);
  EXPECT_EQ(g.GetCellValue(1, 9), 5.f);
  g.SetLignes(2);
  EXPECT_EQ(g.Lignes(), 2);
  EXPECT_EQ(g.GetCell(1, 9), "");
}

TEST(SaveCopyGrid, DecimalsAskedApplyToTheColumnsButNotToNewOnes) {
  ScopedScriptedPort port;
  TSaveCopyGrid g;
  g.PutValue(1, 1, 0.25f);
  // Answers for the first three prompts, in order. The fourth prompt finds none left and counts as
  // cancelled.
  port.Texts = {std::string("1"), std::string("x"), std::string("-3")};
  g.AskDecimals();
  EXPECT_EQ(g.GetCell(1, 1), "0.3");  // half away from zero
  g.SetColonnes(2);
  EXPECT_EQ(g.Table().GetVariable(1)->Decimals, 4);  // Precision, not 1
  EXPECT_EQ(g.Precision(), 4);
  g.AskDecimals();  // not an integer: nothing changes
  // The answer is -3: a negative count is refused, so the column keeps its one decimal.
  g.AskDecimals();
  EXPECT_EQ(g.Table().GetVariable(0)->Decimals, 1);
  g.AskDecimals();  // cancelled
  // Unlike the prompt, SetPrecision changes the existing columns as well as the default for later
  // ones.
  g.SetPrecision(3);
  EXPECT_EQ(g.Table().GetVariable(0)->Decimals, 3);
  EXPECT_EQ(g.Table().GetVariable(1)->Decimals, 3);
}

TEST(SaveCopyGrid, SelectionIsCopiedAsTabSeparatedLinesAndCanBeCleared) {
  ScopedScriptedPort port;
  TSaveCopyGrid g;
  g.Init(3, 4);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) g.PutValue(c, r, static_cast<float>(c * 10 + r) + 0.5f);
  g.PutValue(3, 2, MissingValue);
  // The rectangle is left, top, right, bottom, with both ends included: columns 2 to 4 of rows 1
  // and 2. Values are copied in full, 21.5 and not 21.50, and a missing one leaves nothing between
  // its tabs.
  g.CopySelection({2, 1, 4, 2});
  EXPECT_EQ(port.Clipboard, "21.5\t31.5\t41.5\r\n22.5\t\t42.5\r\n");

  g.ClearCells({1, 3, 2, 3});
  EXPECT_EQ(g.GetCellValue(1, 3), MissingValue);
  EXPECT_EQ(g.GetCellValue(2, 3), MissingValue);
  EXPECT_EQ(g.GetCellValue(3, 3), 33.5f);
}

TEST(SaveCopyGrid, SavedTextHoldsNamesLabelsAndRoundedValues) {
  ScopedScriptedPort port;
  TSaveCopyGrid g;
  g.Init(2, 2);
  g.PutCell(1, 0, "Mean");
  g.PutValue(1, 1, 2.5f);
  g.PutValue(2, 2, 1.0f / 3);
  const std::string dir = CreateTempFile("vrngrid");
  // The temporary file only supplies a name; it must go before a folder can take the same path.
  fs::remove(dir);
  fs::create_directory(dir);
  const std::string path = dir + "/table.TXT";
  port.Files = {path};
  // The upper-case .TXT still selects the text format.
  g.SaveToFile();
  EXPECT_EQ(port.FileRequests.at(0).Filter,
            "Fichier texte s\xC3\xA9parateur tablulation (*.txt)|*.txt|Fichier Vormask (*.FVM)|*.FVM");
  EXPECT_EQ(port.FileRequests.at(0).DefaultExt, "txt");
  EXPECT_EQ(ReadFile(path), "Label\tMean\tVar_2\r\n1\t2.50\t\r\n2\t\t0.33\r\n");
  EXPECT_EQ(port.Cursors, (std::vector<Cursor>{Cursor::Busy, Cursor::Default}));

  // Called directly, SaveAsText throws; SaveToFile turns a failed save into a message, as checked
  // below.
  EXPECT_THROW(g.SaveAsText(dir + "/missing/folder/t.txt"), std::runtime_error);

  // Any other extension: a plain native data file of the table's dataset.
  InitDataModule();
  // One path for each of the next three saves, the last in a folder that does not exist.
  port.Files = {dir + "/table.FVM", dir + "/table.fvz", dir + "/missing/t.FVM"};
  g.SaveToFile();
  g.SaveToFile();
  for (const char* name : {"/table.FVM", "/table.fvz"}) {
    TListeVariable back;
    back.LoadFromFile(dir + name);
    ASSERT_EQ(back.Count(), 2) << name;
    EXPECT_EQ(back.ExampleCount, 2);
    EXPECT_EQ(back.GetVariable(0)->Name, "Mean");
    EXPECT_EQ(back.GetVariable(0)->GetValue(1), 2.5f);
    EXPECT_TRUE(IsMissing(back.GetVariable(0)->GetValue(2)));
    EXPECT_EQ(back.GetLabel(2), "2");
  }
  EXPECT_TRUE(port.Messages.empty());
  g.SaveToFile();  // a folder that does not exist: the error is shown
  ASSERT_EQ(port.Messages.size(), 1u);
  EXPECT_EQ(port.Messages[0].Kind, MessageKind::Error);
  EXPECT_EQ(port.Cursors.back(), Cursor::Default);

  // a name the native file cannot hold: asked first, as a save does
  port.Messages.clear();
  g.PutCell(2, 0, "\xCE\xA3");
  port.Files = {dir + "/sigma.FVM"};
  // The refusal must leave no file behind, not even an empty one.
  port.Answers = {Answer::No};
  g.SaveToFile();
  EXPECT_FALSE(fs::exists(dir + "/sigma.FVM"));
  ASSERT_EQ(port.Messages.size(), 1u);
  EXPECT_EQ(port.Messages[0].Kind, MessageKind::Warning);
  EXPECT_EQ(port.Messages[0].Text,
            CodePageWarning(dir + "/sigma.FVM", {"attribute name \"\xCE\xA3\""}) + "\n\nSave anyway?");
  fs::remove_all(dir);
}

TEST(SaveCopyGrid, TableLinesForTheReportArePaddedColumns) {
  TSaveCopyGrid g;
  g.Init(2, 2);
  g.PutCell(1, 0, "Mean");
  g.PutCell(0, 1, "caf\xC3\xA9s");  // widths count characters
  g.PutValue(1, 1, 12.5f);
  std::vector<std::string> lines;
  g.AppendToStrings(lines);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Label|Mean |Var_2|");
  // Each of the three columns is 5 characters wide plus its bar, 3 * 6 = 18. Counted in bytes, the
  // accented label would take 6 and widen the first column.
  EXPECT_EQ(lines[1], std::string(18, '-'));
  EXPECT_EQ(lines[2], "caf\xC3\xA9s|12.50|     |");
  EXPECT_EQ(lines[4], "2    |     |     |");
}
