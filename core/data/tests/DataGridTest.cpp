// The data grid's first two levels: the dataset it owns, cell texts, the edit
// buffer (typing, Backspace, Delete, moving to another cell), new, load and
// save of native files, status texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "core/data/files/UNativeFile.h"
#include "core/data/grid/CellsGrid.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"

using namespace varnel;
namespace fs = std::filesystem;

namespace {

// Each write replaces the panel's previous text, so a test reads the last state and not the
// history. Reading a panel that was never written gives an empty string.
struct RecordingStatusBar : TGridStatusPanels {
  std::map<int32_t, std::string> Panels;
  void SetPanelText(int32_t panel, const std::string& text) override { Panels[panel] = text; }
};

// Grid has to be set before the observer is attached, because GridVisibilityChanged reads the
// grid's state through it and a null pointer would be dereferenced.
struct RecordingObserver : TGridObserver {
  std::vector<bool> Visibility;  // each change of visibility, in order
  int Resized = 0;
  const TCustomGrid* Grid = nullptr;
  void GridVisibilityChanged() override { Visibility.push_back(Grid->Visible()); }
  void GridResized() override { ++Resized; }
};

// Three examples of three attributes:
//   x      continuous, 2 decimals: 5.1, 123.456, missing
//   color  discrete with labels abc (1), abd (2), xyz (3): 1, 3, missing
//   code   discrete shown as codes, one (1), two (2): 2, 7 (no category), missing
std::unique_ptr<TListeVariable> SmallDataset() {
  // Init gives three examples and no column, so each column added below brings exactly three
  // values.
  auto d = std::make_unique<TListeVariable>();
  d->Init(3, 0);
  d->AddVariable(test::ContinuousColumn("x", {5.1f, 123.456f, MissingValue}));
  d->AddVariable(test::DiscreteColumn("color", {{1, "abc"}, {2, "abd"}, {3, "xyz"}}, {1, 3, MissingValue}));
  auto code = test::DiscreteColumn("code", {{1, "one"}, {2, "two"}}, {2, 7, MissingValue});
  // With labels off, a cell of this column draws the code itself: "2" and not "two".
  code->ShowLabels = 0;
  d->AddVariable(std::move(code));
  return d;
}

// Port is declared before Grid, so it is built first and destroyed last, and the grid lives
// entirely inside the scripted platform.
class DataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    Grid.ReplaceDataset(SmallDataset());
  }
  // Takes grid coordinates. Grid column 0 holds the example labels, so value column 1 is variable
  // 0. Rows need no shift because values are numbered from 1. The column must be 1 or more.
  float Value(int32_t col, int32_t row) const { return Grid.GetDataset().GetVariable(col - 1)->GetValue(row); }
  // Goes through DrawCell, so it gives what a user would see, including a text still in the edit
  // buffer, where Value gives what is stored.
  std::string Shown(int32_t col, int32_t row) {
    TCellDrawing cell;
    Grid.DrawCell(col, row, cell);
    return cell.Text;
  }
  // Characters arrive one by one, so each is accepted or refused against the buffer left by the
  // previous ones.
  void Type(const std::u32string& keys) {
    for (char32_t k : keys) Grid.KeyPress(k);
  }
  void Press(uint16_t key, TShiftState shift = 0) { Grid.KeyDown(key, shift); }

  platform::ScopedScriptedPort Port;
  TCellsGrid Grid;
};

class DataGridFileTest : public DataGridTest {
 protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it is called by hand. Without it the grid would
    // keep its starting dataset of one example.
    DataGridTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown removes with its contents.
    Dir = fs::path(platform::TempPath()) / ("datagrid-test-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
  fs::path Dir;
};

}  // namespace

// ---- creation, new, sizes ------------------------------------------------------------

TEST(DataGridCreate, StartsWithOneExampleOfOneAttribute) {
  // No fixture here: its SetUp would replace the very dataset this test looks at, so the module is
  // started by hand.
  InitDataModule();
  TCellsGrid grid;
  EXPECT_EQ(grid.GetFileName(), "NEW.FVM");
  EXPECT_EQ(grid.GetExampleCount(), 1);
  EXPECT_EQ(grid.GetVariableCount(), 1);
  // One attribute plus the fixed label column make 2 columns; one example plus the fixed name row
  // make 2 rows.
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DefaultRowHeight, 16);
  EXPECT_TRUE(grid.Visible());
  EXPECT_EQ(grid.GetDataset().GetVariable(0)->Name, "Var_1");
}

TEST_F(DataGridTest, NewMakesAnEmptyDatasetAndForgetsTheEdit) {
  RecordingStatusBar bar;
  Grid.StatusBar = &bar;
  Grid.FocusCell(2, 1);
  // "x" begins only the label xyz, so the key is accepted and leaves an edit that New has to
  // forget.
  Type(U"x");
  ASSERT_TRUE(Grid.IsEditPending());

  // Examples come first, then attributes: 3 and 2 give 4 rows and 3 columns once the fixed ones
  // are counted.
  Grid.New(3, 2);
  EXPECT_EQ(Grid.GetFileName(), "NEW.FVM");
  EXPECT_EQ(Grid.RowCount(), 4);
  EXPECT_EQ(Grid.ColCount(), 3);
  EXPECT_EQ(Shown(1, 0), "Var_1");
  EXPECT_EQ(Shown(2, 0), "Var_2");
  for (int32_t r = 1; r <= 3; ++r) {
    EXPECT_EQ(Shown(0, r), std::to_string(r));
    EXPECT_EQ(Shown(1, r), "");  // missing values draw nothing
    EXPECT_EQ(Shown(2, r), "");
  }
  EXPECT_FALSE(Grid.IsEditPending());
  EXPECT_EQ(Grid.GetEditBuffer(), "");
  EXPECT_EQ(Grid.GetCurrentCol(), 1);
  EXPECT_EQ(Grid.GetCurrentRow(), 1);
  EXPECT_EQ(Grid.Col(), 1);
  EXPECT_EQ(Grid.Row(), 1);
  EXPECT_TRUE(Grid.Visible());
  // Asks for at least one message pump, not an exact number, so New may pump more often without
  // breaking the test.
  EXPECT_GE(Port.MessagePumps, 1);
  EXPECT_EQ(bar.Panels[1], "NEW.FVM");
  EXPECT_EQ(bar.Panels[2], "Attributes : 2");
  EXPECT_EQ(bar.Panels[3], "Examples : 3");
}

TEST_F(DataGridTest, VariableCountAddsMissingColumnsOrFreesTheLastOnes) {
  RecordingStatusBar bar;
  Grid.StatusBar = &bar;
  Grid.FocusCell(3, 2);
  // Columns 1 to 3 stay as they are; 4 and 5 are added, named after their position and filled with
  // missing values.
  Grid.SetVariableCount(5);
  EXPECT_EQ(Grid.GetVariableCount(), 5);
  EXPECT_EQ(Grid.ColCount(), 6);
  EXPECT_EQ(Grid.GetDataset().Count(), 5);
  EXPECT_EQ(Shown(4, 0), "Var_4");
  EXPECT_EQ(Shown(5, 0), "Var_5");
  for (int32_t r = 1; r <= 3; ++r) EXPECT_TRUE(IsMissing(Value(5, r)));
  EXPECT_EQ(Grid.Col(), 1);  // the selected cell goes back to (1, 1)
  EXPECT_EQ(Grid.Row(), 1);
  EXPECT_EQ(bar.Panels[2], "Attributes : 5");

  // Shrinking frees columns from the right, so the second column is still color.
  Grid.SetVariableCount(2);
  EXPECT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.ColCount(), 3);
  EXPECT_EQ(Shown(2, 0), "color");
  Grid.SetVariableCount(0);  // nothing but the selection
  EXPECT_EQ(Grid.GetVariableCount(), 2);
}

TEST_F(DataGridTest, ExampleCountGrowsWithNumberedMissingExamples) {
  // A count of zero is ignored and the three examples stay.
  Grid.SetExampleCount(0);
  EXPECT_EQ(Grid.GetExampleCount(), 3);
  Grid.SetExampleCount(5);
  EXPECT_EQ(Grid.RowCount(), 6);
  EXPECT_EQ(Shown(0, 5), "5");
  EXPECT_TRUE(IsMissing(Value(1, 4)));
  EXPECT_FLOAT_EQ(Value(1, 1), 5.1f);
  // Going from 5 to 2 drops examples 3 to 5 in the dataset and in the grid, which keeps 2 rows
  // plus the fixed one.
  Grid.SetExampleCount(2);
  EXPECT_EQ(Grid.GetDataset().ExampleCount, 2);
  EXPECT_EQ(Grid.RowCount(), 3);
}

// ---- drawing and cell texts ----------------------------------------------------------------

TEST_F(DataGridTest, CellsDrawNamesLabelsAndValuesByKind) {
  struct Case {
    int32_t col, row;
    const char* text;
  } cases[] = {
      {0, 0, ""},       {1, 0, "x"},      {3, 0, "code"},   {0, 2, "2"},
      {1, 1, "5.10"},   {1, 2, "123.46"}, {1, 3, ""},       // fixed decimals; missing draws nothing
      {2, 1, "abc"},    {2, 2, "xyz"},    {2, 3, ""},       // labels
      {3, 1, "2"},      {3, 2, "7"},      {3, 3, ""},       // codes
      {4, 1, ""},       {1, 4, ""},       {-1, 1, ""},      // beyond the dataset
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.col, c.row), c.text) << c.col << "," << c.row;

  // Decimals and ShowLabels are set directly on the column, and the next drawing already follows
  // them: 123.456 becomes "123", and "xyz" becomes its code "3".
  Grid.GetDataset().GetVariable(0)->Decimals = 0;
  EXPECT_EQ(Shown(1, 2), "123");
  Grid.GetDataset().GetVariable(1)->ShowLabels = 0;
  EXPECT_EQ(Shown(2, 2), "3");
}

// The two texts part only on discrete columns, where GetCell gives the code and GetCellLabel the
// label. Continuous values come with two significant digits, which is coarser than the drawing:
// 123.456 is drawn "123.46" but given as "1.2e+02". Missing, stored as -99999, rounds to "-1e+05"
// in the same way.
TEST_F(DataGridTest, GetCellGivesTextsForFilesAndTheClipboard) {
  struct Case {
    int32_t col, row;
    const char* cell;
    const char* label;
  } cases[] = {
      {0, 0, "Label", "Label"},
      {1, 0, "x", "x"},
      {0, 3, "3", "3"},
      {1, 1, "5.1", "5.1"},          // two significant digits
      {1, 2, "1.2e+02", "1.2e+02"},  // mantissa 1.2, exponent 2
      {1, 3, "-1e+05", "-1e+05"},    // a missing value is not singled out
      {2, 2, "3", "xyz"},
      {2, 3, "-99999", ""},
      {3, 2, "7", ""},  // a code without category has no label
      {4, 1, "", ""},
      {1, 4, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Grid.GetCell(c.col, c.row), c.cell) << c.col << "," << c.row;
    EXPECT_EQ(Grid.GetCellLabel(c.col, c.row), c.label) << c.col << "," << c.row;
  }
}

TEST_F(DataGridTest, PutCellGrowsTheGridAndReadsNumbers) {
  // Starts from one example of one attribute, so the sizes checked below come from PutCell alone.
  Grid.New(1, 1);
  // Writing at column 5, row 7 first creates columns 2 to 5 and examples 2 to 7. The cells created
  // on the way are missing, not zero.
  Grid.PutCell(5, 7, "2.5");
  EXPECT_EQ(Grid.GetVariableCount(), 5);
  EXPECT_EQ(Grid.GetExampleCount(), 7);
  EXPECT_EQ(Grid.ColCount(), 6);
  EXPECT_EQ(Grid.RowCount(), 8);
  for (int32_t c = 2; c <= 5; ++c) EXPECT_EQ(Grid.GetCell(c, 0), "Var_" + std::to_string(c));
  EXPECT_FLOAT_EQ(Value(5, 7), 2.5f);
  EXPECT_TRUE(IsMissing(Value(5, 6)));
  EXPECT_TRUE(IsMissing(Value(2, 7)));
  EXPECT_EQ(Grid.GetCell(0, 7), "7");
  // The value as stored; any cell that is not a value cell reads as missing.
  EXPECT_EQ(Grid.GetCellValue(5, 7), 2.5f);
  // In turn: a missing value, a label cell, a name cell, a column too far right, a row too far
  // down and a negative column.
  for (const auto& [col, row] : {std::pair{5, 6}, {0, 7}, {5, 0}, {6, 7}, {5, 8}, {-1, 1}})
    EXPECT_EQ(Grid.GetCellValue(col, row), MissingValue) << col << "," << row;

  // A text that is not a number is stored as missing and raises nothing.
  Grid.PutCell(1, 1, "abc");
  EXPECT_TRUE(IsMissing(Value(1, 1)));
  // Blanks around the number are skipped and an exponent is accepted, which typing into a cell
  // does not allow.
  Grid.PutCell(1, 2, " -1e2 ");
  EXPECT_FLOAT_EQ(Value(1, 2), -100.0f);
  // Row 0 holds the column names, which are cut to 25 characters: "a name longer than twenty" is
  // exactly that long.
  Grid.PutCell(2, 0, "a name longer than twenty-five characters");
  EXPECT_EQ(Grid.GetCell(2, 0), "a name longer than twenty");
  // Column 0 holds the example labels, so this text replaces the number "3". The corner cell has
  // no storage and keeps "Label".
  Grid.PutCell(0, 3, "third");
  EXPECT_EQ(Grid.GetCell(0, 3), "third");
  Grid.PutCell(0, 0, "ignored");
  EXPECT_EQ(Grid.GetCell(0, 0), "Label");
  // A negative column is ignored: nothing is written and the grid does not grow.
  Grid.PutCell(-1, 2, "1");
  EXPECT_EQ(Grid.GetVariableCount(), 5);
}

// ---- the edit buffer --------------------------------------------------------------------------

TEST_F(DataGridTest, TypingIntoAContinuousCellKeepsOnlyNumbers) {
  Grid.FocusCell(1, 3);
  // A lone minus is accepted as the start of a number; the letter after it is dropped without
  // touching the buffer.
  Type(U"-a");
  EXPECT_EQ(Grid.GetEditBuffer(), "-");
  EXPECT_TRUE(Grid.IsEditPending());
  // The "e" is refused, so the buffer stops at "-1.5".
  Type(U"1.5e");
  EXPECT_EQ(Grid.GetEditBuffer(), "-1.5");
  EXPECT_EQ(Shown(1, 3), "-1.5");  // the cell shows what is typed
  EXPECT_TRUE(IsMissing(Value(1, 3)));  // not written before the move

  // A refused first key changes nothing; an accepted one replaces the cell's text.
  Grid.FocusCell(1, 1);
  // The buffer starts from the drawn text, "5.10" and not "5.1", and arriving on a cell does not
  // count as an edit.
  EXPECT_EQ(Grid.GetEditBuffer(), "5.10");
  EXPECT_FALSE(Grid.IsEditPending());
  Type(U"x");
  EXPECT_EQ(Grid.GetEditBuffer(), "5.10");
  EXPECT_FALSE(Grid.IsEditPending());
  // The first accepted key starts a new text, so the result is "7" and not "5.107".
  Type(U"7");
  EXPECT_EQ(Grid.GetEditBuffer(), "7");
}

TEST_F(DataGridTest, TypingALabelCompletesItWhenOnlyOneFits) {
  Grid.FocusCell(2, 3);
  struct Step {
    char32_t key;
    const char* buffer;
  } steps[] = {
      {U'a', "a"},    // abc and abd start with it
      {U'b', "ab"},
      {U'c', "abc"},  // an exact label
      {U'q', "abc"},  // no label starts with abcq: the buffer stays
  };
  for (const auto& s : steps) {
    char32_t k = s.key;
    Grid.KeyPress(k);
    EXPECT_EQ(Grid.GetEditBuffer(), s.buffer) << char(s.key);
    EXPECT_TRUE(Grid.IsEditPending());
  }

  Grid.FocusCell(2, 2);
  Type(U"x");
  EXPECT_EQ(Grid.GetEditBuffer(), "xyz");  // completed at once
  // No label starts with "xyzz", so the extra key is dropped and the completed label stays.
  Type(U"z");
  EXPECT_EQ(Grid.GetEditBuffer(), "xyz");

  Grid.FocusCell(2, 1);
  // This differs from a continuous cell, where a refused first key leaves the edit not pending.
  Type(U"q");  // nothing fits a fresh buffer: it keeps the cell's text, now pending
  EXPECT_EQ(Grid.GetEditBuffer(), "abc");
  EXPECT_TRUE(Grid.IsEditPending());
}

TEST_F(DataGridTest, TypingIntoACodeCellKeepsOnlyWholeNumbers) {
  Grid.FocusCell(3, 3);
  // The minus and the digit are accepted and the point is refused, so the "2" typed next follows
  // "-1" directly.
  Type(U"-1.");
  EXPECT_EQ(Grid.GetEditBuffer(), "-1");
  Type(U"2");
  EXPECT_EQ(Grid.GetEditBuffer(), "-12");
}

TEST_F(DataGridTest, ControlCharactersAndOverlongTextsAreNotTyped) {
  Grid.FocusCell(1, 3);
  Type(U"\r\t\x1b");
  EXPECT_FALSE(Grid.IsEditPending());
  // "0." and the zeros add up to exactly kMaxEditChars and form a valid number. The "1" that
  // follows would be valid too, so its refusal can only come from the length limit.
  Type(U"0." + std::u32string(kMaxEditChars - 2, U'0'));
  EXPECT_EQ(Grid.GetEditBuffer().size(), size_t(kMaxEditChars));
  Type(U"1");
  EXPECT_EQ(Grid.GetEditBuffer().size(), size_t(kMaxEditChars));
}

TEST_F(DataGridTest, BackspaceTakesTheLastCharacterOff) {
  Grid.FocusCell(1, 3);
  Type(U"7");
  // An emptied buffer stays pending, which is how a user clears a value: leaving the cell then
  // writes missing.
  Press(vk::Back);
  EXPECT_EQ(Grid.GetEditBuffer(), "");
  EXPECT_TRUE(Grid.IsEditPending());
  Press(vk::Back);
  EXPECT_EQ(Grid.GetEditBuffer(), "");

  // On a cell just reached, Backspace works on the cell's own text.
  Grid.FocusCell(1, 2);
  // The text taken over is the drawn "123.46", so leaving stores 123.4 and the third decimal of
  // 123.456 is lost.
  Press(vk::Back);
  EXPECT_EQ(Grid.GetEditBuffer(), "123.4");
  EXPECT_TRUE(Grid.IsEditPending());
  Grid.FocusCell(1, 1);
  EXPECT_FLOAT_EQ(Value(1, 2), 123.4f);

  // Category 0 is code 1, the one in cell (2, 1). It is renamed before the focus moves there,
  // because the buffer takes its text on arrival. Each é is two bytes in UTF-8.
  Grid.GetDataset().GetVariable(1)->Categories->SetLabelOf(*Grid.GetDataset().GetVariable(1)->Categories->GetModalite(0), "été");
  Grid.FocusCell(2, 1);
  Press(vk::Back);
  EXPECT_EQ(Grid.GetEditBuffer(), "ét");  // a character, not a byte
}

TEST_F(DataGridTest, DeleteEmptiesTheSelectedValues) {
  Grid.SetExampleCount(4);
  // Fills the 12 value cells with 1, so that each missing value counted afterwards was made by
  // Delete.
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 4; ++r) Grid.GetDataset().GetVariable(c - 1)->SetValue(r, 1);
  // The order is left column, top row, right column, bottom row, and both ends are included.
  Grid.SetSelection({1, 2, 2, 4});  // 2 columns x 3 rows
  Press(vk::Delete);
  int missing = 0;
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 4; ++r) missing += IsMissing(Value(c, r));
  EXPECT_EQ(missing, 6);
  EXPECT_TRUE(IsMissing(Value(2, 4)));
  EXPECT_FALSE(IsMissing(Value(3, 2)));
  EXPECT_FALSE(IsMissing(Value(1, 1)));

  // Whole rows selected from the label column: the labels stay.
  Grid.SetSelection({0, 1, 3, 1});
  // Holding Shift does not stop Delete. Of columns 0 to 3, only the value columns are emptied.
  Press(vk::Delete, ssShift);
  EXPECT_TRUE(IsMissing(Value(3, 1)));
  EXPECT_EQ(Shown(0, 1), "1");
}

TEST_F(DataGridTest, DeleteForgetsAPendingEditOfAnEmptiedCell) {
  Grid.FocusCell(1, 1);
  Type(U"9");
  // If the typed 9 were still pending, the move on the next line would write it over the emptied
  // value.
  Press(vk::Delete);  // the selection is the current cell
  Grid.FocusCell(1, 2);
  EXPECT_TRUE(IsMissing(Value(1, 1)));
}

TEST_F(DataGridTest, MovingWritesTheBufferAsTheColumnReadsIt) {
  struct Case {
    int32_t col;
    std::u32string typed;  // after Backspace has emptied the buffer
    float stored;
  } cases[] = {
      {1, U"7.25", 7.25f},
      {1, U"", MissingValue},
      {1, U"-", MissingValue},
      {2, U"xyz", 3},
      {2, U"a", MissingValue},  // the start of two labels, not a label
      {3, U"2", 2},             // a code with a category
      {3, U"7", MissingValue},  // a code without one
  };
  for (const auto& c : cases) {
    Grid.FocusCell(c.col, 1);
    // The first Backspace marks the buffer as pending, so the characters typed below are added to
    // the emptied text. It also makes the empty case a real edit, which is written as missing.
    Press(vk::Back);
    while (!Grid.GetEditBuffer().empty()) Press(vk::Back);
    Type(c.typed);
    Grid.FocusCell(c.col, 2);
    EXPECT_EQ(Value(c.col, 1), c.stored) << c.col << " " << std::string(c.typed.begin(), c.typed.end());
    EXPECT_FALSE(Grid.IsEditPending());
    // Puts a value back for the next case. Otherwise a case that expects missing could pass on
    // what the case before it left, without anything being written.
    Grid.GetDataset().GetVariable(c.col - 1)->SetValue(1, 1);
  }
  EXPECT_EQ(Grid.GetDataset().GetVariable(1)->Categories->Count(), 3);  // no category added
}

TEST_F(DataGridTest, TheNewCellsTextStartsTheBuffer) {
  struct Case {
    int32_t col, row;
    const char* buffer;
  } cases[] = {{1, 2, "123.46"}, {1, 3, ""}, {2, 2, "xyz"}, {3, 1, "2"}, {3, 2, "7"}};
  for (const auto& c : cases) {
    Grid.FocusCell(c.col, c.row);
    EXPECT_EQ(Grid.GetEditBuffer(), c.buffer) << c.col << "," << c.row;
  }
}

TEST_F(DataGridTest, StayingOnTheCellWritesNothing) {
  Grid.FocusCell(1, 1);
  Type(U"8");
  // Writing happens on a change of cell, so focusing the same cell again keeps the edit pending
  // and the stored 5.1 untouched.
  Grid.FocusCell(1, 1);
  EXPECT_TRUE(Grid.IsEditPending());
  EXPECT_FLOAT_EQ(Value(1, 1), 5.1f);
}

TEST_F(DataGridTest, LeavingForAFixedCellWritesTheEditIntoItsOwnCell) {
  Grid.FocusCell(1, 2);
  Type(U"4");
  // The edit belongs to cell (1, 2) and is written there, although the cell now selected is the
  // label of example 2.
  Grid.SelectCell(0, 2);  // a label cell
  EXPECT_FLOAT_EQ(Value(1, 2), 4.0f);
  char32_t k = U'5';
  Grid.KeyPress(k);  // no value cell is current
  EXPECT_FALSE(Grid.IsEditPending());
  EXPECT_EQ(Grid.GetDataset().GetLabel(2), "2");
}

TEST_F(DataGridTest, AnEditWhoseCellWasFreedIsDropped) {
  Grid.FocusCell(3, 2);
  Type(U"1");
  Grid.SetVariableCount(1);
  EXPECT_FALSE(Grid.IsEditPending());
  // The new third column stands where the freed one was. A leftover edit for (3, 2) would land in
  // it.
  Grid.SetVariableCount(3);
  EXPECT_TRUE(IsMissing(Value(3, 2)));

  Grid.FocusCell(1, 3);
  Type(U"1");
  // Example 3 is dropped and made again, so its cell exists once more when the focus moves. The
  // missing value shows that the typed "1" went with the old example.
  Grid.SetExampleCount(2);
  Grid.SetExampleCount(3);
  Grid.FocusCell(1, 1);
  EXPECT_TRUE(IsMissing(Value(1, 3)));
}

// ---- files -----------------------------------------------------------------------------------

TEST_F(DataGridFileTest, LoadReadsTheVariantOfTheExtensionInAnyCase) {
  RecordingStatusBar bar;
  Grid.StatusBar = &bar;
  // Each name is paired with the writer of the variant its extension should select. An extension
  // like .dat is read as the plain file form.
  const struct {
    const char* name;
    void (TListeVariable::*save)(const std::string&) const;
  } files[] = {
      {"a.zvm", &TListeVariable::SaveToZlibFile},     {"b.ZVM", &TListeVariable::SaveToZlibFile},
      {"c.Zvm", &TListeVariable::SaveToZlibFile},     {"d.FvZ", &TListeVariable::SaveToCompressedFile},
      {"e.fvm", &TListeVariable::SaveToFile},         {"f.dat", &TListeVariable::SaveToFile},
  };
  for (const auto& f : files) {
    TListeVariable d;
    d.Init(4, 2);
    // The mark sits in the last cell, so a wrong size or order of values would show.
    d.GetVariable(1)->SetValue(4, 42);
    (d.*f.save)(PathOf(f.name));
    // Shrinks the grid between files. Otherwise a load that did nothing would pass on the contents
    // of the file before it.
    Grid.New(1, 1);
    Port.StatusTexts[1].clear();
    Grid.LoadFromFile(PathOf(f.name));
    EXPECT_EQ(Grid.GetFileName(), PathOf(f.name));
    EXPECT_EQ(Grid.GetExampleCount(), 4) << f.name;
    EXPECT_EQ(Grid.GetVariableCount(), 2) << f.name;
    EXPECT_EQ(Grid.RowCount(), 5);
    EXPECT_EQ(Grid.ColCount(), 3);
    EXPECT_FLOAT_EQ(Value(2, 4), 42.0f);
    ASSERT_EQ(Port.StatusTexts[1].size(), 1u);
    // The time in between varies from run to run, so only the start and the end of the text are
    // compared.
    EXPECT_EQ(Port.StatusTexts[1][0].rfind("Exec.Time : ", 0), 0u);
    EXPECT_EQ(Port.StatusTexts[1][0].substr(Port.StatusTexts[1][0].size() - 4), " ms.");
    EXPECT_EQ(bar.Panels[1], PathOf(f.name));
    EXPECT_EQ(bar.Panels[3], "Examples : 4");
  }
}

TEST_F(DataGridFileTest, AFileThatFailsToReadLeavesTheGridAsItWas) {
  RecordingObserver observer;
  observer.Grid = &Grid;
  Grid.SetObserver(&observer);
  Grid.SetFileName("kept.fvm");
  {
    // The unnamed streams are closed at the end of their statements, so the contents are on disk
    // before the loads begin.
    std::ofstream(PathOf("bad.zvm"), std::ios::binary) << "not a dataset at all";
    // The length is given because the bytes include zeros, at which a plain C string would end.
    std::ofstream(PathOf("bad.fvm"), std::ios::binary) << std::string("\x02\x00\x00\x00\xff\xff", 6);
  }
  for (const char* name : {"bad.zvm", "bad.fvm", "missing.fvm"}) {
    Grid.LoadFromFile(PathOf(name));
    EXPECT_EQ(Grid.GetFileName(), "kept.fvm");
    EXPECT_EQ(Grid.GetExampleCount(), 3);
    EXPECT_EQ(Grid.GetVariableCount(), 3);
    EXPECT_EQ(Shown(2, 2), "xyz");
    EXPECT_TRUE(Grid.Visible());
  }
  EXPECT_TRUE(Port.Messages.empty());
  EXPECT_TRUE(Port.StatusTexts[1].empty());
  // Each of the three failed loads hides the grid and shows it again, so a failure never leaves it
  // hidden.
  EXPECT_EQ(observer.Visibility, (std::vector<bool>{false, true, false, true, false, true}));
  // The observer is local and dies before the grid, which belongs to the fixture, so it is
  // detached first.
  Grid.SetObserver(nullptr);
}

TEST_F(DataGridFileTest, LoadingForgetsAnEditOfThePreviousDataset) {
  TListeVariable d;
  // The new dataset is larger than the old one, so cell (3, 3) exists in both and an edit kept by
  // mistake would have a place to go.
  d.Init(5, 4);
  d.SaveToFile(PathOf("next.fvm"));
  Grid.FocusCell(3, 3);
  Type(U"2");
  Grid.LoadFromFile(PathOf("next.fvm"));
  EXPECT_FALSE(Grid.IsEditPending());
  EXPECT_EQ(Grid.Col(), 1);
  EXPECT_EQ(Grid.GetCurrentCol(), 1);
  Grid.FocusCell(2, 2);
  EXPECT_TRUE(IsMissing(Value(3, 3)));
}

TEST_F(DataGridFileTest, SaveWritesThePendingEditAndTheVariantOfTheExtension) {
  Grid.FocusCell(1, 3);
  Type(U"6.5");
  // The focus has not left the cell, so it is the save itself that writes 6.5 into the dataset
  // first.
  Grid.SaveToFile(PathOf("out.ZVM"));
  ASSERT_FALSE(Port.Cursors.empty());
  EXPECT_EQ(Port.Cursors.front(), platform::Cursor::Busy);  // the writer animates the cursor in between
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);
  ASSERT_EQ(Port.StatusTexts[1].size(), 1u);

  TListeVariable back;
  // Reading with the zlib reader shows that the upper-case extension chose that variant.
  back.LoadFromZlibFile(PathOf("out.ZVM"));
  EXPECT_EQ(back.ExampleCount, 3);
  EXPECT_FLOAT_EQ(back.GetVariable(0)->GetValue(3), 6.5f);
  EXPECT_EQ(back.GetVariable(1)->Categories->LabelOfCode(3), "xyz");

  Grid.SaveToFile(PathOf("out.fvz"));
  back.LoadFromCompressedFile(PathOf("out.fvz"));
  EXPECT_EQ(back.Count(), 3);
}

TEST_F(DataGridFileTest, SaveErrorsReachTheCaller) {
  // Unlike a failed load, which stays silent, a failed save throws. The cursor still goes back to
  // the default.
  EXPECT_ANY_THROW(Grid.SaveToFile(PathOf("no-such-folder/out.fvm")));
  EXPECT_EQ(Port.Cursors.back(), platform::Cursor::Default);
}

TEST_F(DataGridFileTest, PagedColumnsAreEditedAndLoadedLikeOthers) {
  SetColumnClass(BufferedDataVarClass);
  // The column class is process-wide. The destructor restores it on any way out of the test, so
  // later tests get in-memory columns again.
  struct Restore {
    ~Restore() { SetColumnClass(DataVarClass); }
  } restore;
  TListeVariable d;
  d.Init(3, 1);
  d.SaveToFile(PathOf("p.fvm"));
  Grid.LoadFromFile(PathOf("p.fvm"));
  EXPECT_EQ(Grid.GetDataset().GetVariable(0)->ClassName(), "TBufferedDataVar");
  Grid.PutCell(2, 3, "1.5");  // a new column of the process-wide class
  EXPECT_EQ(Grid.GetDataset().GetVariable(1)->ClassName(), "TBufferedDataVar");
  Grid.FocusCell(1, 2);
  Type(U"3");
  // Leaving the cell writes the typed 3 into the paged column.
  Grid.FocusCell(1, 1);
  EXPECT_FLOAT_EQ(Value(1, 2), 3.0f);
  EXPECT_EQ(Shown(2, 3), "1.50");
  EXPECT_TRUE(IsMissing(Value(2, 2)));
}
