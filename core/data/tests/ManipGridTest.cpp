// The data grid's editing level: clipboard cut, copy and paste, replace,
// insertion, moving and deletion of attributes and examples, the label and
// attribute-list editors, header selection, keys and the dataset lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/data/dialogs/AskReplace.h"
#include "core/data/dialogs/UFrmAddItems.h"
#include "core/data/dialogs/UFrmChangeNames.h"
#include "core/data/dialogs/UFrmDeplacer.h"
#include "core/data/grid/Listevar.h"
#include "core/data/grid/ManipGrid.h"
#include "core/data/grid/TransformGrid.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using platform::Answer;
using platform::DialogRequest;

namespace {

// Examples labelled e1..en, attributes named A, B, ... whose value for example
// i is 10 * column + i (column from 1).
std::unique_ptr<TListeVariable> Numbered(int32_t n, int32_t p) {
  auto d = std::make_unique<TListeVariable>();
  // The dataset is created with n examples and no attribute, and the columns are then added one at
  // a time. With n = 2 and p = 3 the third column is named C and holds 31 and 32, so a cell's
  // value tells which column and example it came from, wherever a command moves it.
  d->Init(n, 0);
  for (int32_t c = 1; c <= p; ++c) {
    std::vector<float> values;
    for (int32_t i = 1; i <= n; ++i) values.push_back(static_cast<float>(10 * c + i));
    // The name is a single character counted up from 'A', so p must stay within 26 for the names
    // to be letters.
    d->AddVariable(test::ContinuousColumn(std::string(1, static_cast<char>('A' + c - 1)), values));
  }
  for (int32_t i = 1; i <= n; ++i) d->SetLabel(i, "e" + std::to_string(i));
  return d;
}

// Fixture for a grid that owns its dataset and talks to a scripted port in place of the real
// clipboard, message boxes and dialogs. Load hands a dataset over to the grid, a test then runs
// commands on the grid, and the helpers read the outcome back from the dataset itself, so a result
// does not depend on what the grid draws.
class ManipGridTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDataModule(); }

  void Load(std::unique_ptr<TListeVariable> d) { Grid.ReplaceDataset(std::move(d)); }
  TListeVariable& Data() { return Grid.GetDataset(); }
  // Grid columns count from 1 because column 0 shows the labels, while GetVariable counts from 0;
  // examples count from 1 on both sides.
  float Value(int32_t col, int32_t row) { return Data().GetVariable(col - 1)->GetValue(row); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t j = 0; j < Data().Count(); ++j) names.push_back(Data().GetVariable(j)->Name);
    return names;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int32_t i = 1; i <= Data().ExampleCount; ++i) labels.push_back(Data().GetLabel(i));
    return labels;
  }
  std::vector<float> Column(int32_t col) {
    std::vector<float> values;
    for (int32_t i = 1; i <= Data().ExampleCount; ++i) values.push_back(Value(col, i));
    return values;
  }
  // The order is left, top, right, bottom. A selection that starts at column 0 and reaches the
  // last column stands for whole rows; one that starts at row 0 and reaches the last row stands
  // for whole columns. Several commands accept one of these forms and refuse plain cells.
  void Select(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Grid.SetSelection({left, top, right, bottom});
  }
  // The next dialog of class T is answered by fill (true: OK).
  template <class T, class F>
  void Answer(F fill) {
    // Each call queues one more answer, to be used by a later dialog. The closure keeps its own
    // copy of fill, because the command that opens the dialog runs after this function has
    // returned. The cast to a reference throws std::bad_cast if a dialog of another class opens,
    // so an answer cannot silently go to the wrong dialog.
    Port.Dialogs.push_back([fill](DialogRequest& r) { return fill(dynamic_cast<T&>(r)); });
  }

  // Declared before Grid so that it is constructed first and destroyed last: the scripted port is
  // in place for the whole life of the grid.
  platform::ScopedScriptedPort Port;
  TManipGrid Grid;
};

// The missing value compares equal to itself, which lets the tests compare whole vectors that
// contain it with EXPECT_EQ. A NaN would make these comparisons fail.
const float M = MissingValue;

}  // namespace

// ---- clipboard -------------------------------------------------------------------

TEST_F(ManipGridTest, CopyThenPasteOfContinuousCellsReproducesTheValues) {
  Load(Numbered(5, 4));
  Data().GetVariable(1)->SetValue(2, 0.125f);
  // The copied text follows the column's Decimals, so 0.125 needs at least three of them to
  // survive the trip through the clipboard. Trailing zeros are not written: 21 in the same column
  // is copied as "21".
  Data().GetVariable(1)->Decimals = 4;
  Select(2, 1, 3, 2);
  Grid.CopySelection();
  EXPECT_EQ(Port.Clipboard, "21\t31\r\n0.125\t32\r\n");

  // The 2 by 2 block pasted here covers columns 3 and 4 and rows 4 and 5, the last corner of the 5
  // by 4 dataset, so it fits exactly and the counts below must not change.
  Grid.FocusCell(3, 4);
  Grid.Paste();
  EXPECT_EQ(Value(3, 4), 21.f);
  EXPECT_EQ(Value(4, 4), 31.f);
  EXPECT_EQ(Value(3, 5), 0.125f);
  EXPECT_EQ(Value(4, 5), 32.f);
  EXPECT_EQ(Value(2, 4), 24.f);  // left of the pasted block
  EXPECT_EQ(Grid.GetExampleCount(), 5);
  EXPECT_EQ(Grid.GetVariableCount(), 4);
}

TEST_F(ManipGridTest, PastedLabelsOfDiscreteCellsGoBackToTheirCodes) {
  auto d = std::make_unique<TListeVariable>();
  d->Init(4, 0);
  // The codes 3 and 7 differ from the positions 0 and 1 of their categories, so a paste that
  // stored a position instead of a code would show. The missing third value is copied as an empty
  // line.
  d->AddVariable(test::DiscreteColumn("color", {{3, "red"}, {7, "blue"}}, {3, 7, M, 3}));
  Load(std::move(d));
  Select(1, 1, 1, 3);
  Grid.CopySelection();
  EXPECT_EQ(Port.Clipboard, "red\r\nblue\r\n\r\n");

  Port.SetClipboardText("blue\r\nred\r\ngreen\r\n");  // green is no category
  Grid.FocusCell(1, 2);
  Grid.Paste();
  // Pasting starts at row 2: blue becomes 7, red becomes 3 and the unknown green becomes a missing
  // value, while row 1 keeps its 3. An unknown label does not add a category.
  EXPECT_EQ(Column(1), (std::vector<float>{3, 7, 3, M}));
  EXPECT_EQ(Data().GetVariable(0)->Categories->Count(), 2);
}

TEST_F(ManipGridTest, PasteGrowsTheGridAndReadsAnyLineBreak) {
  Load(Numbered(2, 1));
  // The text holds four lines, ended by LF, CRLF, CR and the end of the text. Placed from row 2
  // they need rows 2 to 5, so the dataset grows from 2 examples to 5, and the three fields of the
  // first line make it grow from 1 attribute to 3.
  Port.SetClipboardText("1\t2\t3\n4\r\n\t5.5\rx\t?");
  Grid.FocusCell(1, 2);
  Grid.Paste();
  EXPECT_EQ(Grid.GetVariableCount(), 3);
  EXPECT_EQ(Grid.GetExampleCount(), 5);
  EXPECT_EQ(Grid.RowCount(), 6);
  // Row 1 lies above the paste and keeps 11. The third line starts with a tab, so its first field
  // is empty and gives a missing value, as does the "x" of the fourth line, which is no number.
  EXPECT_EQ(Column(1), (std::vector<float>{11, 1, 4, M, M}));
  EXPECT_EQ(Column(2), (std::vector<float>{M, 2, M, 5.5f, M}));
  EXPECT_EQ(Column(3), (std::vector<float>{M, 3, M, M, M}));
  EXPECT_EQ(Grid.Col(), 1);
  EXPECT_EQ(Grid.Row(), 2);
}

TEST_F(ManipGridTest, PasteAndCutNeedASelectionInsideTheValues) {
  Load(Numbered(3, 2));
  // The clipboard starts with a text that no cell holds. It must still be there at the end, which
  // shows that a refused Cut does not copy either.
  Port.SetClipboardText("99");
  Select(0, 1, 2, 1);  // a whole row
  Grid.Paste();
  Grid.Cut();
  Select(1, 0, 1, 3);  // a whole column
  Grid.Paste();
  Grid.Cut();
  EXPECT_EQ(Column(1), (std::vector<float>{11, 12, 13}));
  EXPECT_EQ(Port.Clipboard, "99");
}

TEST_F(ManipGridTest, CutCopiesThenEmptiesTheSelection) {
  Load(Numbered(3, 3));
  Select(2, 2, 3, 3);
  Grid.Cut();
  EXPECT_EQ(Port.Clipboard, "22\t32\r\n23\t33\r\n");
  // The emptied cells become missing values; their examples and attributes stay in place, so the
  // remaining values do not shift.
  EXPECT_EQ(Column(2), (std::vector<float>{21, M, M}));
  EXPECT_EQ(Column(3), (std::vector<float>{31, M, M}));
  EXPECT_EQ(Column(1), (std::vector<float>{11, 12, 13}));
}

TEST_F(ManipGridTest, ClipboardKeysCopyCutAndPaste) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    const char* Clipboard;  // after the key, starting from "7"
    float Cell;             // (1, 1) afterwards
  };
  const Case cases[] = {
      {'C', ssCtrl, "11\r\n", 11},       {vk::Insert, ssCtrl, "11\r\n", 11}, {'V', ssCtrl, "7", 7},
      {vk::Insert, ssShift, "7", 7},     {'X', ssCtrl, "11\r\n", M},
      // Shift+Delete copies the values before they are emptied.
      {vk::Delete, ssShift, "11\r\n", M},
  };
  for (const Case& c : cases) {
    // The dataset is loaded afresh for each case because some of the keys change cell (1, 1),
    // which must hold 11 before the next key.
    Load(Numbered(2, 1));
    Port.SetClipboardText("7");
    Grid.FocusCell(1, 1);
    // KeyDown takes the key by reference and sets it to 0 once it has handled it, so it needs a
    // variable that can be written, not the constant field of the case.
    uint16_t key = c.Key;
    Grid.KeyDown(key, c.Shift);
    EXPECT_EQ(key, 0) << c.Key;
    EXPECT_EQ(Port.Clipboard, c.Clipboard) << c.Key;
    EXPECT_EQ(Value(1, 1), c.Cell) << c.Key;
  }
  // Other keys reach the base handling: Delete still empties the cell.
  uint16_t key = vk::Delete;
  Grid.KeyDown(key, 0);
  EXPECT_EQ(Value(1, 1), M);
}

TEST_F(ManipGridTest, APendingEditIsCopiedAndAPasteIsNotUndoneByIt) {
  Load(Numbered(2, 1));
  Grid.FocusCell(1, 1);
  // Ranging over a string literal also visits its terminating zero, so KeyPress is called three
  // times here. The expected "42" shows that the zero character adds no text. CopySelection must
  // take the typed text into account although the cell has not been left yet.
  for (char32_t ch : U"42") Grid.KeyPress(ch);
  Grid.CopySelection();
  EXPECT_EQ(Port.Clipboard, "42\r\n");
  // This starts another pending edit in the same cell. The paste has to end it: if the typed 5
  // were still pending, moving to row 2 would write it over the pasted 8.
  for (char32_t ch : U"5") Grid.KeyPress(ch);
  Port.SetClipboardText("8");
  Grid.Paste();
  Grid.FocusCell(1, 2);  // leaving the cell writes nothing old back
  EXPECT_EQ(Value(1, 1), 8.f);
}

TEST(BufCopy, GrowsByStepsAndKeepsEveryByte) {
  TBufCopy b;
  b.Append("ab");
  EXPECT_EQ(b.Capacity(), TBufCopy::GrowStep);
  const std::string big(70000, 'x');
  // The lengths add up to 2 + 70000 + 2 = 70004. Comparing the whole text afterwards shows that
  // bytes stored before the buffer grew are carried over and that the later parts follow without a
  // gap.
  b.Append(big);
  b.Append("cd");
  EXPECT_EQ(b.Length(), 70004u);
  EXPECT_GE(b.Capacity(), b.Length());
  EXPECT_EQ(b.AsString(), "ab" + big + "cd");
}

// ---- replace -----------------------------------------------------------------------

TEST_F(ManipGridTest, ReplaceWholeWordsOrFirstOccurrences) {
  auto d = std::make_unique<TListeVariable>();
  d->Init(4, 0);
  d->AddVariable(test::ContinuousColumn("x", {2, 12, 2.25f, M}));
  d->AddVariable(test::DiscreteColumn("k", {{2, "two"}, {3, "three"}}, {2, 3, 2, 2}));
  d->GetVariable(0)->Decimals = 4;
  Load(std::move(d));

  // With WholeWord the search text must equal the whole cell text, so 2 becomes 3 while 12 and
  // 2.25 stay. In the discrete column the search works on the code, not on the label "two".
  Answer<TFrmAskReplace>([](TFrmAskReplace& r) {
    r.Search = "2";
    r.Replace = "3";
    r.WholeWord = true;
    return true;
  });
  Select(1, 1, 2, 3);
  Grid.Replace();
  EXPECT_EQ(Column(1), (std::vector<float>{3, 12, 2.25f, M}));
  EXPECT_EQ(Column(2), (std::vector<float>{3, 3, 3, 2}));  // example 4 is not selected

  // WholeWord keeps its default here, and a match inside the text is enough: 12 becomes 17. The
  // first occurrence alone is replaced, so 2.25 becomes 7.25 and not 7.75. In column k the code 7
  // is stored although no category has it.
  Answer<TFrmAskReplace>([](TFrmAskReplace& r) {
    r.Search = "2";
    r.Replace = "7";
    return true;
  });
  Select(0, 1, 2, 4);  // whole rows: the values of their columns from 1
  Grid.Replace();
  EXPECT_EQ(Column(1), (std::vector<float>{3, 17, 7.25f, M}));  // a missing value stays missing
  EXPECT_EQ(Column(2), (std::vector<float>{3, 3, 3, 7}));

  Answer<TFrmAskReplace>([](TFrmAskReplace& r) {
    r.Search = "3";
    r.Replace = "1";
    return false;  // Cancel
  });
  // The selection still covers values containing 3, so the unchanged column comes from the
  // cancelled dialog and not from a search without a match. The cancelled dialog is recorded as
  // well, which makes three class names.
  Grid.Replace();
  EXPECT_EQ(Column(2), (std::vector<float>{3, 3, 3, 7}));
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>(3, "TFrmAskReplace")));
}

// ---- attributes ---------------------------------------------------------------------

TEST_F(ManipGridTest, AddVariablesInsertsMissingColumnsBeforeOrAfter) {
  Load(Numbered(2, 3));
  Select(2, 1, 2, 1);
  // The expectations inside the answer check how the command fills the dialog before it is shown.
  // Items are counted from 0, so column 2 of the selection is ItemIndex 1.
  Answer<TFrmAddVars>([](TFrmAddVars& r) {
    EXPECT_EQ(r.Count, "1");
    EXPECT_EQ(r.Items, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(r.ItemIndex, 1);  // the selection's column
    EXPECT_FALSE(r.After);
    r.Count = "2";
    return true;
  });
  Grid.AddVariables();
  // A new name takes its number from the size of the dataset, not from its position: with three
  // attributes present, the two new ones are Var_4 and Var_5. B moves from column 2 to column 4
  // with its values.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Var_4", "Var_5", "B", "C"}));
  EXPECT_EQ(Column(2), (std::vector<float>{M, M}));
  EXPECT_EQ(Column(4), (std::vector<float>{21, 22}));
  EXPECT_EQ(Grid.ColCount(), 6);

  // The arguments are the reference column, the number of columns and whether to insert after it.
  // Column 5 with true appends at the end, and column 1 with false makes the new attribute the
  // first one.
  Grid.InsertVariables(5, 1, true);
  EXPECT_EQ(Names().back(), "Var_6");
  Grid.InsertVariables(1, 1, false);
  EXPECT_EQ(Names().front(), "Var_7");
  EXPECT_EQ(Grid.GetVariableCount(), 7);
}

TEST_F(ManipGridTest, ACountThatIsNoWholeNumberStopsTheAddCommands) {
  Load(Numbered(2, 2));
  Answer<TFrmAddVars>([](TFrmAddVars& r) {
    r.Count = "1.5";
    return true;
  });
  Answer<TFrmAddCases>([](TFrmAddCases& r) {
    r.Count = "two";
    return true;
  });
  Grid.AddVariables();
  Grid.AddExamples();
  // Each command reports the text it could not read and then stops, so there is one message per
  // dialog and no attribute or example is added.
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{"'1.5' is not a valid integer value",
                                                          "'two' is not a valid integer value"}));
  EXPECT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.GetExampleCount(), 2);
}

TEST_F(ManipGridTest, MovedColumnsKeepTheirOrderBeforeOrAfterTheTarget) {
  struct Case {
    int32_t First, Last, Target;
    bool After;
    const char* Order;
  };
  // Target is the number a column has before the move. Moving 2..3 before 5 takes B and C out of
  // ABCDE and puts them in front of E, giving ADBCE; with After they follow E, giving ADEBC. A
  // target inside the moved range leaves the order as it is.
  const Case cases[] = {
      {2, 3, 5, false, "ADBCE"}, {2, 3, 5, true, "ADEBC"}, {4, 5, 1, false, "DEABC"},
      {4, 5, 1, true, "ADEBC"},  {2, 3, 3, false, "ABCDE"},  // the target is one of them
      {3, 3, 4, false, "ABCDE"},                            // already there
  };
  for (const Case& c : cases) {
    Load(Numbered(2, 5));
    Grid.MoveVariableRange(c.First, c.Last, c.Target, c.After);
    std::string order;
    for (const std::string& n : Names()) order += n;
    EXPECT_EQ(order, c.Order) << c.First << ".." << c.Last << " to " << c.Target;
    // The position of B in the new order gives its column, whose values must still be 21 and 22.
    // This catches a move that carries the names but not the data.
    EXPECT_EQ(Column(static_cast<int32_t>(order.find('B')) + 1), (std::vector<float>{21, 22}));
  }
}

TEST_F(ManipGridTest, MoveVariablesAsksThenNeedsWholeColumns) {
  Load(Numbered(2, 5));
  auto moveBeforeE = [](TFrmDeplacer& r) {
    EXPECT_EQ(r.Label1, "Paste variables to move at...");
    EXPECT_EQ(r.Label2, "this variable");
    EXPECT_EQ(r.Items.size(), 5u);
    r.ItemIndex = 4;
    return true;
  };
  // The same answer is queued again for the second selection. In this first round accepting the
  // dialog is not enough: with plain cells selected the order must stay as it was.
  Answer<TFrmDeplacer>(moveBeforeE);
  Select(2, 1, 3, 2);  // cells, not whole columns
  Grid.MoveVariables();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  Answer<TFrmDeplacer>(moveBeforeE);
  // Starting at row 0 and reaching row 2, the last one, this selects columns B and C as a whole.
  // ItemIndex 4 is E, and since After is left at its default the two columns land in front of it.
  Select(2, 0, 3, 2);
  Grid.MoveVariables();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
}

TEST_F(ManipGridTest, DeleteVariablesFreesTheSelectedColumns) {
  Load(Numbered(2, 4));
  Select(2, 1, 3, 2);
  Grid.DeleteVariables();
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{"Select column(s) before deletion"}));
  EXPECT_EQ(Grid.GetVariableCount(), 4);

  Select(2, 0, 3, 2);
  Grid.DeleteVariables();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(Column(2), (std::vector<float>{41, 42}));
  // Two attributes are left, plus the label column. The grid must also be visible once the command
  // is done.
  EXPECT_EQ(Grid.ColCount(), 3);
  EXPECT_TRUE(Grid.Visible());
}

// ---- examples ------------------------------------------------------------------------

TEST_F(ManipGridTest, InsertingExamplesMovesTheFollowingOnesDown) {
  Load(Numbered(10, 2));
  Grid.InsertExamples(5, 2, true);
  ASSERT_EQ(Grid.GetExampleCount(), 12);
  EXPECT_EQ(Grid.RowCount(), 13);
  // New labels are numbered from the size of the dataset, so inserting two after e5 in a dataset
  // of ten gives "11" and "12", not "6" and "7". The values of the new rows are missing in each
  // column.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5", "11", "12", "e6", "e7", "e8",
                                                "e9", "e10"}));
  EXPECT_EQ(Column(2), (std::vector<float>{21, 22, 23, 24, 25, M, M, 26, 27, 28, 29, 30}));

  Grid.InsertExamples(1, 1, false);
  EXPECT_EQ(Labels().front(), "13");
  EXPECT_EQ(Value(1, 2), 11.f);
}

TEST_F(ManipGridTest, AddExamplesStartsAtTheSelectedRow) {
  Load(Numbered(3, 1));
  Select(0, 2, 1, 2);
  Answer<TFrmAddCases>([](TFrmAddCases& r) {
    EXPECT_EQ(r.Items, (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(r.ItemIndex, 1);
    EXPECT_EQ(r.Count, "1");
    r.After = true;
    return true;
  });
  // Row 2 of the selection preselects e2. The new example follows it and is labelled "4", since
  // three examples were present.
  Grid.AddExamples();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e1", "e2", "4", "e3"}));
}

TEST_F(ManipGridTest, DeletingExamplesMovesTheFollowingOnesUp) {
  Load(Numbered(5, 2));
  Grid.DeleteExampleRange(3, 4);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e1", "e2", "e5"}));
  EXPECT_EQ(Column(2), (std::vector<float>{21, 22, 25}));
  EXPECT_EQ(Grid.RowCount(), 4);

  // These ranges are ignored: one whose end comes before its start, one that starts below 1, and
  // one that starts at 4 when three examples are left. A start within the dataset with an end
  // beyond it is cut to the last example instead, as the call with 99 shows.
  for (auto [first, last] : {std::pair{3, 2}, {0, 1}, {4, 9}}) Grid.DeleteExampleRange(first, last);
  EXPECT_EQ(Grid.GetExampleCount(), 3);
  Grid.DeleteExampleRange(2, 99);  // to the end
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e1"}));
}

TEST_F(ManipGridTest, DeleteExamplesNeedsWholeRows) {
  Load(Numbered(4, 2));
  Select(1, 2, 2, 3);
  Grid.DeleteExamples();
  EXPECT_EQ(Grid.GetExampleCount(), 4);
  Select(0, 2, 2, 3);
  Grid.DeleteExamples();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e1", "e4"}));
}

TEST_F(ManipGridTest, EveryExampleCanBeDeletedAndTheGridStaysUsable) {
  Load(Numbered(3, 2));
  Select(0, 1, 2, 3);
  Grid.DeleteExamples();
  EXPECT_EQ(Grid.GetExampleCount(), 0);
  EXPECT_EQ(Data().ExampleCount, 0);
  EXPECT_EQ(Data().GetVariable(1)->Count(), 0);
  EXPECT_EQ(Data().Labels->Count(), 0);
  // The header row remains when no example is left. Row 1 can then still be asked for in DrawCell,
  // which must give an empty text rather than read a value that no longer exists.
  EXPECT_EQ(Grid.RowCount(), 1);
  TCellDrawing cell;
  Grid.DrawCell(1, 1, cell);
  EXPECT_EQ(cell.Text, "");

  // Saved and read back as a dataset of no example.
  const std::string path = ::testing::TempDir() + "/empty_" + std::to_string(::getpid()) + ".fvm";
  Grid.SaveToFile(path);
  TManipGrid other;
  other.LoadFromFile(path);
  // The file is removed right after loading and before the checks, so a failed check does not
  // leave it behind. The process id in its name keeps test processes running at the same time
  // apart.
  std::filesystem::remove(path);
  EXPECT_EQ(other.GetExampleCount(), 0);
  EXPECT_EQ(other.GetVariableCount(), 2);

  Grid.InsertExamples(1, 2, false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "2"}));
  // Row 3 is one past the two examples just inserted. Writing there adds an example, which is why
  // the column then holds three values.
  Grid.PutCell(1, 3, "5");
  EXPECT_EQ(Column(1), (std::vector<float>{M, M, 5}));
}

TEST_F(ManipGridTest, DeletingEveryExampleWithAMissingValueEnds) {
  // Examples 1, 2, 4 and 5 hold a missing value: deleting them one by one as
  // they are found must end, also when the last one goes.
  for (const std::vector<float>& x : {std::vector<float>{M, M, 3, M, M}, std::vector<float>{M, M, M, M, M}}) {
    auto d = std::make_unique<TListeVariable>();
    d->Init(5, 0);
    d->AddVariable(test::ContinuousColumn("x", x));
    Load(std::move(d));
    int32_t steps = 0;
    // The index stays where it is after a deletion because the next example moves up into that
    // row. For M, M, 3, M, M the loop takes five steps: two deletions, one step past the 3, two
    // more deletions. The limit of 10 turns a loop that would never end, for example if the last
    // example could not be deleted, into a failed check.
    for (int32_t i = 1; i <= Grid.GetExampleCount() && steps < 10; ++steps) {
      if (IsMissing(Value(1, i)))
        Grid.DeleteExampleRange(i, i);
      else
        ++i;
    }
    EXPECT_LT(steps, 10);
    EXPECT_EQ(Grid.GetExampleCount(), x[2] == M ? 0 : 1);
  }
}

TEST_F(ManipGridTest, MovedExamplesKeepTheirOrderLabelsAndValues) {
  struct Case {
    int32_t First, Last, Target;
    bool After;
    std::vector<int> Order;
  };
  // As with columns, Target is the number before the move. Examples 2..3 placed after 5 or before
  // 6 therefore give the same order 1, 4, 5, 2, 3, 6, and a target inside the range changes
  // nothing.
  const Case cases[] = {
      {4, 5, 2, false, {1, 4, 5, 2, 3, 6}}, {4, 5, 2, true, {1, 2, 4, 5, 3, 6}},
      {2, 3, 5, true, {1, 4, 5, 2, 3, 6}},  {2, 3, 6, false, {1, 4, 5, 2, 3, 6}},
      {1, 1, 6, true, {2, 3, 4, 5, 6, 1}},  {2, 3, 3, true, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    Load(Numbered(6, 2));
    Grid.MoveExampleRange(c.First, c.Last, c.Target, c.After);
    std::vector<std::string> labels;
    std::vector<float> values;
    // Order lists the original example numbers from top to bottom. Label and value are both
    // derived from that number, so example 4 must arrive with e4 and 24 together.
    for (int i : c.Order) {
      labels.push_back("e" + std::to_string(i));
      values.push_back(static_cast<float>(20 + i));
    }
    EXPECT_EQ(Labels(), labels) << c.First << ".." << c.Last << " to " << c.Target;
    EXPECT_EQ(Column(2), values);
  }
}

TEST_F(ManipGridTest, MoveExamplesAsksWithTheExampleLabels) {
  Load(Numbered(4, 1));
  Select(0, 3, 1, 4);
  Answer<TFrmDeplacer>([](TFrmDeplacer& r) {
    EXPECT_EQ(r.Label1, "Coller les observations à déplacer");
    EXPECT_EQ(r.Items, (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
    r.ItemIndex = 0;
    return true;
  });
  Grid.MoveExamples();
  // ItemIndex 0 is e1 and After is not set, so the two selected rows go to the top.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"e3", "e4", "e1", "e2"}));
}

TEST_F(ManipGridTest, PagedColumnsAndLabelsMoveLikeInMemoryOnes) {
  // The column class is a global setting used for columns created later, so it has to be set
  // before New. The Restore object puts the other class back when the test ends, also on an early
  // exit, so that later tests do not run with paged columns.
  SetColumnClass(BufferedDataVarClass);
  struct Restore {
    ~Restore() { SetColumnClass(DataVarClass); }
  } restore;
  Grid.New(4, 2);
  for (int32_t i = 1; i <= 4; ++i) {
    Grid.PutCell(2, i, std::to_string(i));
    // Writing to column 0 sets the label of the example.
    Grid.PutCell(0, i, "r" + std::to_string(i));
  }
  Data().GetVariable(1)->Lock(ColumnBuffer2());  // a locked column still moves its pages
  // The new example gets label "5" behind r2, giving r1, r2, 5, r3, r4, and the next call removes
  // r1. Together the two calls move values in both directions while the column is locked.
  Grid.InsertExamples(2, 1, true);
  Grid.DeleteExampleRange(1, 1);
  Data().GetVariable(1)->Unlock();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"r2", "5", "r3", "r4"}));
  EXPECT_EQ(Column(2), (std::vector<float>{2, M, 3, 4}));
  Grid.DeleteExampleRange(1, 4);
  EXPECT_EQ(Grid.GetExampleCount(), 0);
}

// ---- labels --------------------------------------------------------------------------

TEST_F(ManipGridTest, DefineLabelsEditsTheLabelsAndSetsTheColumnWidth) {
  struct Case {
    const char* Width;
    int32_t Pixels;
  };
  // A width above 250 is cut to 250, and a text that is no number gives 100. The dialog shows
  // "100" at the start of each case, including the one that follows a width of 80.
  for (const Case& c : {Case{"100", 100}, Case{"80", 80}, Case{"300", 250}, Case{"wide", 100}}) {
    Load(Numbered(3, 1));
    Answer<TFrmChangeNames>([&](TFrmChangeNames& r) {
      EXPECT_EQ(r.Width, "100");
      TLabelGrid& g = *r.Grid;
      EXPECT_EQ(g.RowCount(), 4);
      EXPECT_EQ(g.ColCount(), 2);
      g.FocusCell(1, 2);
      for (char32_t ch : U"xy") g.KeyPress(ch);  // the first key replaces the label
      r.Width = c.Width;
      return true;  // the dialog closes on row 2: the typed label is kept
    });
    Select(0, 2, 1, 2);
    // HeaderCommand chooses its editor from the selection: one starting at column 0 opens the
    // label editor, and one starting at row 0 opens the attribute list.
    Grid.HeaderCommand();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"e1", "xy", "e3"}));
    EXPECT_EQ(Grid.LabelColumnWidth, c.Pixels) << c.Width;
  }
}

TEST_F(ManipGridTest, LabelGridTypesCopiesAndPastesLabels) {
  Load(Numbered(6, 1));
  TLabelGrid g(Data());
  TCellDrawing cell;
  g.DrawCell(0, 3, cell);
  EXPECT_EQ(cell.Text, "3");

  g.FocusCell(1, 1);
  // KeyPress and KeyDown take their argument by reference, so named variables are needed instead
  // of literals.
  char32_t a = U'a', b = U'b';
  g.KeyPress(a);
  g.KeyPress(b);
  uint16_t back = vk::Back;
  g.KeyDown(back, 0);
  g.DrawCell(1, 1, cell);
  EXPECT_EQ(cell.Text, "a");
  EXPECT_EQ(Data().GetLabel(1), "e1");  // not yet written
  g.FocusCell(1, 2);
  EXPECT_EQ(Data().GetLabel(1), "a");

  // The selection includes column 0, but the numbers shown there are not copied, just the labels.
  // CutLabels then copies the same three labels again before emptying them.
  g.SetSelection({0, 2, 1, 4});
  uint16_t copy = 'C';
  g.KeyDown(copy, ssCtrl);
  EXPECT_EQ(Port.Clipboard, "e2\r\ne3\r\ne4\r\n");
  g.CutLabels();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "", "", "", "e5", "e6"}));

  // The copied text ends with a line break, so an empty line follows e4. The three labels fill
  // rows 4 to 6, and that empty remainder would belong to row 7.
  g.FocusCell(1, 4);  // the last line goes beyond the grid and is dropped
  g.PasteLabels();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "", "", "e2", "e3", "e4"}));

  Port.SetClipboardText("p\tq\r\nr");  // within a line the last field stays
  g.FocusCell(1, 1);
  g.PasteLabels();
  // Leaving the grid ends the editing of cell (1, 1) and must keep the pasted "q" there.
  g.Leave();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"q", "r", "", "e2", "e3", "e4"}));
}

// ---- attribute list -------------------------------------------------------------------

class ListevarTest : public ManipGridTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because it initialises the data module before any column
    // is created.
    ManipGridTest::SetUp();
    auto d = std::make_unique<TListeVariable>();
    d->Init(5, 0);
    d->AddVariable(test::ContinuousColumn("x", {1, 2, 3, 4, 5}));
    // The values are chosen for the scan tests: 1 has a category, 2 and 3 are whole numbers
    // without one, 2.5 is not whole, and the last value is missing. Code 4 has a category but no
    // value.
    d->AddVariable(test::DiscreteColumn("k", {{1, "one"}, {4, "four"}}, {1, 2, 2.5f, 3, M}));
    Load(std::move(d));
  }
  std::vector<std::pair<int32_t, std::string>> Categories(int32_t col) {
    std::vector<std::pair<int32_t, std::string>> out;
    const TListeModalite& c = *Data().GetVariable(col - 1)->Categories;
    for (int32_t k = 0; k < c.Count(); ++k) out.emplace_back(c.GetModalite(k)->Code, c.GetModalite(k)->Label);
    return out;
  }
};

TEST_F(ListevarTest, ShowsTheAttributesAndEditsThem) {
  Tfrmlistevar f(Data());
  EXPECT_EQ(f.CountText(), "There is 2 variables in this dataset");
  std::vector<std::string> row1, row2;
  for (int32_t c = 0; c < Tfrmlistevar::ColumnCount; ++c) {
    row1.push_back(f.Cell(c, 1));
    row2.push_back(f.Cell(c, 2));
  }
  EXPECT_EQ(f.Cell(3, 0), "Categories");
  EXPECT_EQ(row1, (std::vector<std::string>{"1", "x", "Continuous", "", "Description", "2"}));
  EXPECT_EQ(row2, (std::vector<std::string>{"2", "k", "Discrete", "2", "Description", "2"}));

  // Spaces become underscores and the name is cut to 25 characters, so it ends with the "i" of
  // "in".
  EXPECT_TRUE(f.SetCell(Tfrmlistevar::colName, 1, "a long name with spaces in it"));
  EXPECT_EQ(Data().GetVariable(0)->Name, "a_long_name_with_spaces_i");
  f.SetCell(Tfrmlistevar::colShow, 2, "Code");
  EXPECT_EQ(Data().GetVariable(1)->ShowLabels, 0);
  f.SetCell(Tfrmlistevar::colShow, 2, "Description");
  EXPECT_EQ(Data().GetVariable(1)->ShowLabels, 1);
  EXPECT_TRUE(f.SetCell(Tfrmlistevar::colDecimals, 1, "4"));
  EXPECT_EQ(Data().GetVariable(0)->Decimals, 4);
  // A rejected text makes SetCell return false and show a message, and the 4 set just before
  // remains.
  EXPECT_FALSE(f.SetCell(Tfrmlistevar::colDecimals, 1, "4.5"));
  EXPECT_EQ(Data().GetVariable(0)->Decimals, 4);
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{"'4.5' is not a valid integer value"}));

  f.SetCell(Tfrmlistevar::colType, 1, "Other");
  EXPECT_EQ(Data().GetVariable(0)->Kind, 2);
  f.SetCell(Tfrmlistevar::colType, 1, "Discrete");
  EXPECT_EQ(Data().GetVariable(0)->Kind, 1);
  // An attribute made continuous loses its categories, and its Categories cell turns from a count
  // into an empty text.
  f.SetCell(Tfrmlistevar::colType, 2, "Continuous");
  EXPECT_EQ(Data().GetVariable(1)->Kind, 0);
  EXPECT_EQ(Data().GetVariable(1)->Categories->Count(), 0);
  EXPECT_EQ(f.Cell(Tfrmlistevar::colCategories, 2), "");
}

TEST_F(ListevarTest, TheCategoriesEditorFollowsTheCurrentAttribute) {
  Tfrmlistevar f(Data());
  f.SelectRow(1);
  EXPECT_FALSE(f.EditorVisible());
  EXPECT_FALSE(f.MenuEnabled());
  EXPECT_EQ(f.Width(), 531);
  f.SelectRow(2);
  EXPECT_TRUE(f.EditorVisible());
  EXPECT_EQ(f.Width(), 740);
  using Row = Tfrmlistevar::TCategoryRow;
  EXPECT_EQ(f.CategoryRows, (std::vector<Row>{{"one", "1"}, {"four", "4"}}));

  // CategoryRows is a working copy held by the form; LeaveCategories checks it and writes it to
  // the attribute. The stored list is ordered by code, so the row added last comes second, and
  // labels are cut to 25 characters.
  f.CategoryRows[1] = {"a label longer than twenty-five", "9"};
  f.CategoryRows.push_back({"new", "2"});
  EXPECT_TRUE(f.LeaveCategories());
  EXPECT_EQ(Categories(2), (std::vector<std::pair<int32_t, std::string>>{
                               {1, "one"}, {2, "new"}, {9, "a label longer than twent"}}));
  EXPECT_EQ(f.Cell(Tfrmlistevar::colCategories, 2), "3");

  // A code that is no whole number, or a code given twice, changes nothing.
  f.CategoryRows[0].Code = "x";
  EXPECT_FALSE(f.LeaveCategories());
  // Code 2 already belongs to the category "new". The list is refused as a whole, so three
  // categories remain stored, and each of the two refusals shows one message.
  f.CategoryRows[0].Code = "2";
  EXPECT_FALSE(f.LeaveCategories());
  EXPECT_EQ(Categories(2).size(), 3u);
  EXPECT_EQ(Port.MessageTexts().size(), 2u);

  // Selecting the attribute again comes before the deletion, because the rows still hold the
  // refused code. With 1, 2 and 9 stored, deleting the first row leaves 2 and 9.
  f.SelectRow(2);
  f.DeleteCategoryRow(0);
  EXPECT_TRUE(f.LeaveCategories());
  EXPECT_EQ(Categories(2).front().first, 2);
}

TEST_F(ListevarTest, AddedCategoriesTakeTheLargestCodePlusOne) {
  Tfrmlistevar f(Data());
  f.SelectRow(2);
  f.AddCategory();  // codes 1 and 4: the count (2) would be free, but 5 follows the largest
  f.AddCategory();
  EXPECT_EQ(Categories(2), (std::vector<std::pair<int32_t, std::string>>{{1, "one"}, {4, "four"}, {5, ""}, {6, ""}}));
  EXPECT_EQ(f.CategoryRows.back().Code, "6");
  // Both added categories have an empty label. This is accepted, since it is the codes that must
  // differ.
  EXPECT_TRUE(f.LeaveCategories());
  EXPECT_EQ(Categories(2).size(), 4u);

  f.SetCell(Tfrmlistevar::colType, 1, "Discrete");
  f.SelectRow(1);
  // With no category present there is no largest code to build on, and the first one gets code 1.
  f.AddCategory();
  EXPECT_EQ(Categories(1), (std::vector<std::pair<int32_t, std::string>>{{1, ""}}));
}

TEST_F(ListevarTest, ScanningMakesCategoriesOfTheWholeValues) {
  Tfrmlistevar f(Data());
  f.SelectRow(2);
  f.ScanValues();
  ASSERT_EQ(Port.Messages.size(), 1u);
  // The codes 1, 2 and 3 are authorized and 2.5 is not; the missing value counts in neither group.
  // Accepting replaces the old categories, so "one" and "four" give way to letters, and 2.5
  // becomes a missing value.
  EXPECT_EQ(Port.Messages[0].Text, "k: 3 codes authorized and 1 unauthorized. Accept");
  // The missing value is no category.
  EXPECT_EQ(Categories(2), (std::vector<std::pair<int32_t, std::string>>{{1, "A"}, {2, "B"}, {3, "C"}}));
  EXPECT_EQ(Column(2), (std::vector<float>{1, 2, M, 3, M}));
  EXPECT_EQ(f.CategoryRows.size(), 3u);
  EXPECT_EQ(f.Cell(Tfrmlistevar::colCategories, 2), "3");

  Data().GetVariable(1)->SetValue(1, 1.5f);
  // Answer::Cancel means the platform type even though the fixture has a member function called
  // Answer, because name lookup in front of :: ignores functions. Cancelling keeps the value 1.5,
  // which accepting would have made missing.
  Port.Answers.push_back(Answer::Cancel);
  f.ScanAllVariables();
  EXPECT_EQ(Value(2, 1), 1.5f);
  EXPECT_EQ(Port.Messages.size(), 2u);  // the continuous attribute is not scanned
}

TEST(ScanLabel, NamesCategoriesBeyondZWithLetters) {
  // The labels count in letters without a zero digit: Z is 26, AA is 27, and ZZ is 26 * 26 + 26 =
  // 702, so 703 needs a third letter.
  const std::pair<int32_t, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {28, "AB"},
                                                   {52, "AZ"}, {53, "BA"},  {702, "ZZ"}, {703, "AAA"}};
  for (auto [rank, label] : cases) EXPECT_EQ(ScanLabel(rank), label) << rank;
}

TEST_F(ManipGridTest, ScanningManyValuesGivesDistinctLetterLabels) {
  auto d = std::make_unique<TListeVariable>();
  d->Init(40, 0);
  std::vector<float> values;
  // The values run from 40 down to 1, so the ascending codes expected below show that the
  // categories are sorted and not kept in the order in which they were found.
  for (int i = 40; i >= 1; --i) values.push_back(static_cast<float>(i));
  d->AddVariable(test::DiscreteColumn("n", {}, values));
  ASSERT_TRUE(ScanAttributeValues(*d->GetVariable(0)));
  const TListeModalite& c = *d->GetVariable(0)->Categories;
  ASSERT_EQ(c.Count(), 40);
  for (int32_t k = 0; k < 40; ++k) {
    EXPECT_EQ(c.GetModalite(k)->Code, k + 1);
    for (char ch : c.GetModalite(k)->Label) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << c.GetModalite(k)->Label;
  }
  // Index 26 is the 27th category, the first one past Z.
  EXPECT_EQ(c.GetModalite(26)->Label, "AA");
}

TEST_F(ListevarTest, DefineSpecificationsRunsOnTheDatasetAndRedrawsIt) {
  Answer<Tfrmlistevar>([](Tfrmlistevar& f) {
    f.SetCell(Tfrmlistevar::colShow, 2, "Code");
    return true;
  });
  Select(2, 0, 2, 5);
  Grid.HeaderCommand();
  EXPECT_EQ(Port.DialogClasses, (std::vector<std::string>{"Tfrmlistevar"}));
  TCellDrawing cell;
  Grid.DrawCell(2, 1, cell);
  // Example 1 has code 1 with the label "one". The drawn text must be the code, which shows that
  // the change made in the dialog reaches the grid.
  EXPECT_EQ(cell.Text, "1");
}

// ---- header selection and menu -----------------------------------------------------------

TEST_F(ManipGridTest, HeaderPressesSelectWholeRowsAndColumns) {
  Load(Numbered(6, 4));
  EXPECT_TRUE(Grid.HeaderMouseDown(0, 3, false));
  Grid.HeaderMouseUp();
  EXPECT_EQ(Grid.Selection(), (TGridRect{0, 3, 4, 3}));
  EXPECT_TRUE(Grid.WholeRowsSelected());
  // The third argument stands for Shift. The row pressed first stays the fixed end: Shift on row 5
  // selects 3 to 5, and Shift on row 2 then selects 2 to 3, dropping rows 4 and 5 again.
  Grid.HeaderMouseDown(0, 5, true);
  Grid.HeaderMouseUp();
  EXPECT_EQ(Grid.Selection(), (TGridRect{0, 3, 4, 5}));
  Grid.HeaderMouseDown(0, 2, true);
  EXPECT_EQ(Grid.Selection(), (TGridRect{0, 2, 4, 3}));
  Grid.HeaderMouseUp();

  Grid.HeaderMouseDown(3, 0, false);
  // For a drag that began on a column header just the column counts; the row 4 given here has no
  // effect on the selection, which covers columns 1 to 3 over the full height.
  Grid.HeaderMouseMove(1, 4);  // dragging back over the headers
  EXPECT_EQ(Grid.Selection(), (TGridRect{1, 0, 3, 6}));
  EXPECT_EQ(Grid.HeaderSelection(), Grid.Selection());
  EXPECT_TRUE(Grid.WholeColumnsSelected());
  Grid.HeaderMouseUp();
  Grid.HeaderMouseMove(4, 4);  // no button held
  EXPECT_EQ(Grid.Selection(), (TGridRect{1, 0, 3, 6}));

  Grid.FocusCell(2, 2);
  Grid.HeaderMouseDown(4, 0, true);  // from the current cell's column
  EXPECT_EQ(Grid.Selection(), (TGridRect{2, 0, 4, 6}));
  // The corner cell and the cells holding values are no headers, so the press is reported as not
  // handled.
  EXPECT_FALSE(Grid.HeaderMouseDown(0, 0, false));
  EXPECT_FALSE(Grid.HeaderMouseDown(2, 3, false));
}

TEST_F(ManipGridTest, TheMenuListsTheCommandsWithTheirHelpContexts) {
  std::vector<std::string> shown;
  for (const TGridMenuItem& item : ManipGridMenu())
    if (item.Visible) shown.push_back(std::string(item.SubMenu) + "/" + item.Caption);
  EXPECT_EQ(shown, (std::vector<std::string>{"/-", "/C&ut", "/&Copy selection", "/&Paste", "/&Replace...", "/-",
                                             "&Examples/&Add...", "&Examples/&Delete", "&Examples/-",
                                             "&Examples/&Define labels...", "&Variables/&Add...",
                                             "&Variables/&Delete", "&Variables/-",
                                             "&Variables/&Define specifications..."}));
  // These indexes count the hidden entries too. Moving examples is not among the captions shown
  // above, yet it holds position 7, so adding or removing a hidden entry shifts the positions
  // checked here.
  EXPECT_EQ(ManipGridMenu()[7].Command, TManipCommand::MoveExamples);
  EXPECT_EQ(ManipGridMenu()[7].HelpContext, 113);
  EXPECT_EQ(ManipGridMenu()[15].HelpContext, 121);

  Load(Numbered(2, 2));
  Select(1, 0, 1, 2);
  Grid.RunCommand(TManipCommand::DeleteVariables);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
}

// ---- lock -------------------------------------------------------------------------------------

namespace {
// Overrides the hook that the grid asks before it changes anything. The flag can be switched, so
// one test can check both the refusal and that the same grid works again after unlocking.
struct LockedGrid : TManipGrid {
  bool Locked = true;
  bool DatasetLocked() const override { return Locked; }
};
}  // namespace

TEST_F(ManipGridTest, ALockedDatasetRefusesEveryChangingCommand) {
  LockedGrid g;
  g.ReplaceDataset(Numbered(3, 3));
  const TManipCommand changing[] = {TManipCommand::Cut,           TManipCommand::Paste,
                                    TManipCommand::Replace,       TManipCommand::AddExamples,
                                    TManipCommand::MoveExamples,  TManipCommand::DeleteExamples,
                                    TManipCommand::DefineLabels,  TManipCommand::AddVariables,
                                    TManipCommand::MoveVariables, TManipCommand::DeleteVariables,
                                    TManipCommand::DefineSpecifications};
  Port.SetClipboardText("5");
  for (TManipCommand command : changing) {
    // A selection each command would act on.
    const bool columns = command == TManipCommand::MoveVariables || command == TManipCommand::DeleteVariables;
    const bool rows = command == TManipCommand::MoveExamples || command == TManipCommand::DeleteExamples;
    // Commands on whole columns or rows get such a selection and the others get one cell. Without
    // this a command could stop because of its selection, and the refusal would not be shown to
    // come from the lock.
    g.SetSelection(columns ? TGridRect{1, 0, 1, 3} : rows ? TGridRect{0, 1, 3, 1} : TGridRect{1, 1, 1, 1});
    // Clearing the messages for each command makes the comparison below mean exactly one refusal
    // per command.
    Port.Messages.clear();
    g.RunCommand(command);
    EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>{SEditDuringAnalysis}))
        << static_cast<int>(command);
  }
  // Keys that would change a value are refused the same way.
  g.FocusCell(1, 1);
  Port.Messages.clear();
  for (uint16_t k : {uint16_t('V'), uint16_t('X'), vk::Delete, vk::Back}) {
    uint16_t key = k;
    g.KeyDown(key, k == 'V' || k == 'X' ? ssCtrl : 0);
    EXPECT_EQ(key, 0);
  }
  char32_t digit = U'7';
  g.KeyPress(digit);
  EXPECT_EQ(digit, 0u);
  EXPECT_FALSE(g.IsEditPending());
  // Four keys and one typed digit give five refusals. The keys are set to 0 as if handled, so
  // nothing further acts on them, and the digit does not start an edit.
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>(5, SEditDuringAnalysis)));
  EXPECT_TRUE(Port.DialogClasses.empty());
  EXPECT_EQ(g.GetDataset().GetVariable(0)->GetValue(1), 11.f);
  EXPECT_EQ(g.GetDataset().Count(), 3);
  EXPECT_EQ(g.GetExampleCount(), 3);

  g.SetSelection({1, 1, 1, 1});
  g.CopySelection();  // reading is allowed
  EXPECT_EQ(Port.Clipboard, "11\r\n");
  g.Locked = false;
  Port.SetClipboardText("5");
  g.Paste();
  EXPECT_EQ(g.GetDataset().GetVariable(0)->GetValue(1), 5.f);
}

TEST_F(ManipGridTest, ALockedDatasetRefusesTheRecodingCommandsToo) {
  struct LockedTransformGrid : TTransformGrid {
    bool DatasetLocked() const override { return true; }
  } g;
  auto d = Numbered(3, 2);
  // A missing value gives the commands for missing values something to do: without the lock,
  // deleting such examples would bring the count from 3 down to 2.
  d->GetVariable(0)->SetValue(2, M);
  g.ReplaceDataset(std::move(d));
  g.TransformContinuous();
  g.TransformDiscrete();
  g.DeleteMissingExamples();
  g.ReplaceMissingValues();
  g.FlagOutliers();
  EXPECT_EQ(Port.MessageTexts(), (std::vector<std::string>(5, SEditDuringAnalysis)));
  EXPECT_TRUE(Port.DialogClasses.empty());
  EXPECT_EQ(g.GetExampleCount(), 3);
  EXPECT_EQ(g.GetDataset().Count(), 2);
  EXPECT_EQ(g.GetDataset().GetVariable(0)->GetValue(2), M);
}
