// Delimited text: the typed and numbers-only readers, the writer, the
// tab-separated clipboard text, the import and export option dialogs.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>

#include "core/data/dialogs/askex.h"
#include "core/data/dialogs/UFrmAskOptionsText.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/model/UBufferedDataVar.h"
#include "core/data/model/UExceptions.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/tests/TextFormatFixtures.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// The fields go names row, separator, label column. The write options used further down go names
// row, label column, separator, so a brace list copied from one kind to the other would change its
// meaning.
TTextReadOptions Opts(bool names, char sep, bool labels) { return {names, sep, labels}; }

std::unique_ptr<TListeVariable> ReadTyped(const std::string& path, const TTextReadOptions& o) {
  auto d = std::make_unique<TListeVariable>();
  ReadTextTyped(path, *d, o);
  return d;
}

// x continuous (Decimals 2): 150.7, 5.1, missing; "two words" discrete a b / c: 1, 2, missing
std::unique_ptr<TListeVariable> MixedDataset() {
  // The third example is missing in both columns on purpose: the writer shows a missing number and
  // a missing category differently, and the last field of its line is then empty.
  auto d = std::make_unique<TListeVariable>();
  d->Init(3, 0);
  d->AddVariable(ContinuousColumn("x", {150.7f, 5.1f, MissingValue}));
  d->AddVariable(DiscreteColumn("two words", {{1, "a b"}, {2, "c"}}, {1, 2, MissingValue}));
  // Only example 2 gets a label of its own. Examples 1 and 3 keep their number as label, which is
  // why the written files show "1" and "3" in the label column.
  d->SetLabel(2, "second");
  return d;
}

}  // namespace

TEST(DelimitedTextReader, NamesRowRecognisesContinuousAndDiscreteAttributes) {
  ScratchFolder dir("dt1");
  // The first line gives the names, so the kinds are decided on "1;x": 1 reads as a number and
  // makes a continuous, x does not and makes b discrete.
  const auto d = ReadTyped(dir.Write("a.txt", "a;b\r\n1;x\r\n2;y\r\n"), Opts(true, ';', false));
  ASSERT_EQ(d->ExampleCount, 2);
  ASSERT_EQ(d->Count(), 2);
  EXPECT_EQ(Snapshot(*d, true).Attributes, (std::vector<std::string>{"a continuous", "b discrete"}));
  // With true as second argument each row starts with the example's label. No label column was
  // read, so the labels are the example numbers "1" and "2".
  EXPECT_EQ(Snapshot(*d, true).Rows, (std::vector<std::vector<std::string>>{{"1", "1", "x"}, {"2", "2", "y"}}));
  // Codes are given from 1 in the order in which the texts turn up: x comes first and gets 1, y
  // gets 2.
  EXPECT_EQ(CategoryList(*d->GetVariable(1)), (std::vector<std::string>{"1=x", "2=y"}));
}

TEST(DelimitedTextReader, KindComesFromTheFirstDataFieldAndMissingValues) {
  ScratchFolder dir("dt2");
  // column 1: "?" first -> discrete; column 2: number first, later text -> missing;
  // column 3: empty first -> discrete; a fourth field on one line only
  const auto d = ReadTyped(dir.Write("a.txt", "?\t1\t\n7\tabc\tz\tw\n?\t2.5\tz\n"), Opts(false, '\t', false));
  ASSERT_EQ(d->ExampleCount, 3);
  ASSERT_EQ(d->Count(), 4);
  const auto s = Snapshot(*d);
  // Without a names row an attribute is called Var_ plus its column number, counted from 1. Var_4
  // first appears on the second line, and the examples without that field hold a missing value
  // there.
  EXPECT_EQ(s.Attributes, (std::vector<std::string>{"Var_1 discrete", "Var_2 continuous", "Var_3 discrete",
                                                    "Var_4 discrete"}));
  EXPECT_EQ(s.Rows, (std::vector<std::vector<std::string>>{
                        {"?", "1", "?", "?"}, {"7", "?", "z", "w"}, {"?", "2.5", "z", "?"}}));
  EXPECT_EQ(CategoryList(*d->GetVariable(0)), (std::vector<std::string>{"1=7"}));  // "?" is no category
}

TEST(DelimitedTextReader, SeparatorsLabelsAndLineBreaks) {
  ScratchFolder dir("dt3");
  struct Case {
    std::string Text;
    TTextReadOptions Options;
    std::vector<std::vector<std::string>> Rows;  // label first
  } cases[] = {
      // a trailing separator adds no field; two in a row give a missing value
      {"1,2,\n3,,4", Opts(false, ',', false), {{"1", "1", "2", "?"}, {"2", "3", "?", "4"}}},
      // a label column; CR LF, lone CR and no final break
      {"e1 1 2\r\ne2 3 4\re3 5 6", Opts(false, ' ', true), {{"e1", "1", "2"}, {"e2", "3", "4"}, {"e3", "5", "6"}}},
      // empty lines hold no example
      {"\n1;2\n\n3;4\n\n", Opts(false, ';', false), {{"1", "1", "2"}, {"2", "3", "4"}}},
      // a label longer than 25 characters is cut
      {"abcdefghijklmnopqrstuvwxyz0\t1\n", Opts(false, '\t', true), {{"abcdefghijklmnopqrstuvwxy", "1"}}},
  };
  for (const Case& c : cases) {
    // The same file name is written again for each case, so a case must be read before the next
    // one starts.
    const auto d = ReadTyped(dir.Write("c.txt", c.Text), c.Options);
    // When no label column is read, the expected first cell is the example's number; otherwise it
    // is the text of the line's first field.
    EXPECT_EQ(Snapshot(*d, true).Rows, c.Rows) << c.Text;
  }
}

TEST(DelimitedTextReader, NamesRowWithoutDataGivesNoExample) {
  ScratchFolder dir("dt4");
  // Both readers have to build the attributes from the names row alone, before and without a data
  // line to tell their kind.
  for (const bool typed : {true, false}) {
    TListeVariable d;
    const std::string path = dir.Write("n.txt", "a\tb\tc\r\n");
    if (typed)
      ReadTextTyped(path, d, Opts(true, '\t', false));
    else
      ReadTextNumeric(path, d, Opts(true, '\t', false));
    EXPECT_EQ(d.ExampleCount, 0);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.GetVariable(2)->Name, "c");
    // The attributes exist but hold no values, so their length agrees with the example count of 0.
    EXPECT_EQ(d.GetVariable(0)->Count(), 0);
  }
}

TEST(DelimitedTextReader, NumbersOnlyReaderMakesEveryAttributeContinuous) {
  ScratchFolder dir("dt5");
  TListeVariable d;
  // The label column's own heading "lab" makes no attribute, and the space in "first name" becomes
  // an underscore. The x in the second column cannot turn it discrete here, so it is read as
  // missing.
  ReadTextNumeric(dir.Write("n.txt", "lab;first name;b\nr1;1.5;x\nr2;?;2\n"), d, Opts(true, ';', true));
  const auto s = Snapshot(d, true);
  EXPECT_EQ(s.Attributes, (std::vector<std::string>{"first_name continuous", "b continuous"}));
  EXPECT_EQ(s.Rows, (std::vector<std::vector<std::string>>{{"r1", "1.5", "?"}, {"r2", "?", "2"}}));
}

// The file holds Windows-1252, as the writer writes it, also where its bytes
// would form UTF-8: "\xC2\xB0" is "Â°", not "°". A UTF-8 byte order mark
// says the file is UTF-8 (and is not part of the first name). The import
// dialog's preview reads the file the same way; the clipboard's text is UTF-8.
TEST(DelimitedTextReader, Windows1252UnlessAByteOrderMarkSaysUtf8) {
  ScratchFolder dir("dt6");
  const std::string bom = "\xEF\xBB\xBF";
  // The literals are split before the C because C is a hexadecimal digit: written together, it
  // would be taken into the escape in front of it.
  const struct {
    std::string Bytes;
    std::string Read;
  } cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},                     // "café" in Windows-1252
      {"\xC2\xB0" "C", "\xC3\x82\xC2\xB0" "C"},        // "Â°C", whose bytes are also UTF-8's "°C"
      {"caf\xC3\xA9", "caf\xC3\x83\xC2\xA9"},          // UTF-8 without a mark: Windows-1252
      {bom + "\xC2\xB0" "C", "\xC2\xB0" "C"},           // "°C" in UTF-8 with its mark
  };
  for (const auto& [bytes, read] : cases) {
    const std::string path = dir.Write("e.txt", bytes + "\tx\n");
    const auto d = ReadTyped(path, Opts(false, '\t', false));
    // Texts are kept as UTF-8 in memory, so a single Windows-1252 byte such as E9 comes back as
    // the two bytes C3 A9.
    EXPECT_EQ(CategoryList(*d->GetVariable(0)), (std::vector<std::string>{"1=" + read})) << bytes;
    TFrmAskOptionsText dialog;
    dialog.LoadPreview(path);
    EXPECT_EQ(dialog.PreviewLines(), (std::vector<std::string>{read + "\tx"})) << bytes;
  }
  // The mark stands before the first name here. Left in place it would become part of the name,
  // and a lookup by "name" would not match.
  const auto d = ReadTyped(dir.Write("b.txt", bom + "name\n1\n"), Opts(true, '\t', false));
  EXPECT_EQ(d->GetVariable(0)->Name, "name");
  TListeVariable pasted;
  // The same two bytes that a file without a mark turns into two characters stay one degree sign
  // here, because this path does no Windows-1252 conversion.
  ReadTextTypedFromString("\xC2\xB0" "C\n", pasted, Opts(true, '\t', false));
  EXPECT_EQ(pasted.GetVariable(0)->Name, "\xC2\xB0" "C");
}

TEST(DelimitedTextReader, AbortKeepsTheExamplesReadAndMissingFileLeavesTheDataset) {
  ScratchFolder dir("dt7");
  std::string text;
  for (int i = 1; i <= 100; ++i) text += std::to_string(i) + "\n";
  AbortingProgress progress(3);  // pumped before lines 1, 2, 3
  TListeVariable d;
  ReadTextTyped(dir.Write("a.txt", text), d, Opts(false, '\t', false), progress);
  // An abort ends the read without an exception, and the dataset's length is brought down to the 3
  // lines read, not left at a size meant for all 100.
  EXPECT_EQ(d.ExampleCount, 3);

  TListeVariable kept;
  kept.Init(2, 1);
  // The dataset starts with 2 examples and 1 attribute. Opening the file has to fail before the
  // reader clears or resizes anything, or the two counts below would change.
  EXPECT_THROW(ReadTextTyped(dir.Path("none.txt"), kept, Opts(false, '\t', false)), EFOpenError);
  EXPECT_EQ(kept.ExampleCount, 2);
  EXPECT_EQ(kept.Count(), 1);
}

TEST(DelimitedTextReader, FillsADatasetOfPagedColumns) {
  ScratchFolder dir("dt9");
  // The column class is handed to the dataset, and the reader must create its columns through that
  // choice. The class name is checked because the values alone would look the same with in-memory
  // columns.
  TListeVariable d(BufferedDataVarClass);
  ReadTextTyped(dir.Write("p.txt", "a\tb\n1.5\tx\n?\ty\n"), d, Opts(true, '\t', false));
  EXPECT_EQ(d.GetVariable(0)->ClassName(), "TBufferedDataVar");
  EXPECT_EQ(Snapshot(d).Rows, (std::vector<std::vector<std::string>>{{"1.5", "x"}, {"?", "y"}}));
}

TEST(NumberFields, ReadExactlyAsTheStandardConversion) {
  std::mt19937 rng(3);
  // The fixed texts sit at the edges of float: 16777217 is 2^24 + 1 and has no float of its own,
  // 3.4e38 is close to the largest value, 1e-45 rounds to the smallest subnormal, and -0 must keep
  // its sign.
  std::vector<std::string> texts = {"0", "-0", "1.", ".5", "-.5", "+2.25", "16777216", "16777217", "0.1",
                                    "9999999.9", "1e3", " 7 ", "3.4e38", "1e-45", "123456789"};
  for (int i = 0; i < 200000; ++i) {
    std::string t = rng() % 2 ? "-" : "";
    t += std::to_string(rng() % 100000000);
    // Two times in three a point goes in, counted from the end and never before the sign. For
    // "-123" a draw of 2 gives "-1.23", a draw of 0 gives "-123.", and a draw of 5 is held to the
    // 3 digits and gives "-.123".
    if (rng() % 3) t.insert(t.size() - std::min<size_t>(t.size() - (t[0] == '-'), rng() % 12), ".");
    texts.push_back(t);
    // Random bits reach the whole range of exponents, subnormals included, which random decimal
    // digits would hardly do. Infinities and NaNs are left out because the reader refuses their
    // texts.
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) texts.push_back(ShortestFloatText(f));
  }
  for (const std::string& t : texts) {
    float expected = 0, got = 0;
    std::string_view trimmed(t);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    // std::from_chars takes neither leading spaces nor a plus sign, while the field reader accepts
    // both, so the reference text is stripped first.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), expected);
    ASSERT_TRUE(ReadFloatField(t, got)) << t;
    // The bits are compared, not the values, so that 0 and -0 count as different and a result one
    // step off is caught.
    ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << t;
  }
  float v;
  // The whole field must be a number. std::from_chars would stop after the valid start of "1.2.3"
  // or "1e" and would accept "inf" and "nan"; the field reader must refuse them all, as well as
  // 1e39, which overflows float.
  for (const char* bad : {"", ".", "-", "1.2.3", "1,5", "abc", "1e", "0x10", "inf", "nan", "1e39", "- 1"})
    EXPECT_FALSE(ReadFloatField(bad, v)) << bad;
}

TEST(TextLineReader, LinesAcrossBlocksMatchASimpleSplit) {
  ScratchFolder dir("dt8");
  std::mt19937 rng(7);
  std::string text;
  std::vector<std::string> expected;
  const char* breaks[] = {"\n", "\r\n", "\r"};
  for (int i = 0; i < 20000; ++i) {
    std::string line(rng() % 40, 'a' + static_cast<char>(i % 26));
    // This also holds for i = 0, so the text starts with a line of BlockSize + 5 characters and
    // the first block contains no break before the one inserted below.
    if (i % 997 == 0) line.assign(TTextLineReader::BlockSize + 5, 'L');  // longer than a block
    expected.push_back(line);
    text += line + breaks[rng() % 3];
  }
  // a CR LF falls on a block boundary somewhere: force one at the first
  text.insert(static_cast<size_t>(TTextLineReader::BlockSize) - 1, "\r\n");
  // The list is rebuilt from the finished text: the insertion cut the first line in two, and a
  // line ended by a lone CR, followed by an empty line ended by LF, now reads as a single CR LF.
  expected.clear();
  {  // the reference split
    size_t p = 0;
    while (p < text.size()) {
      size_t e = text.find_first_of("\r\n", p);
      if (e == std::string::npos) e = text.size();
      expected.push_back(text.substr(p, e - p));
      // A CR LF is stepped over as one break: in "a\r\nb" the break is at 1 and the next line
      // starts at 3. A break at the very end leaves nothing to read, so it adds no empty line.
      p = e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n' ? e + 2 : e + 1;
    }
  }
  TTextLineReader reader(dir.Write("l.txt", text));
  // Each view is copied into a string at once, so none is used after the next NextLine call.
  std::vector<std::string> got;
  std::string_view line;
  while (reader.NextLine(line)) got.emplace_back(line);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(reader.Position(), static_cast<int64_t>(text.size()));
}

TEST(DelimitedTextWriter, WritesChosenAttributesWithShortestNumbersAndNoFinalBreak) {
  ScratchFolder dir("dw1");
  const auto d = MixedDataset();
  // The last field holds one character for each attribute in order, 1 to write it and 0 to leave
  // it out.
  ASSERT_TRUE(WriteText(dir.Path("o.txt"), *d, {true, true, '\t', "11"}));
  // A missing number is written as -99999, a missing category as an empty field. Example 3
  // therefore ends in two tabs: one before the empty field and one more so that the field is not
  // dropped on reading.
  EXPECT_EQ(ReadBytes(dir.Path("o.txt")),
            "Label\tx\ttwo words\r\n1\t150.7\ta b\r\nsecond\t5.1\tc\r\n3\t-99999\t\t");
  ASSERT_TRUE(WriteText(dir.Path("p.txt"), *d, {false, false, ';', "10"}));
  EXPECT_EQ(ReadBytes(dir.Path("p.txt")), "150.7\r\n5.1\r\n-99999");
}

TEST(DelimitedTextWriter, SpaceSeparatorRenamesInTheFileOnly) {
  ScratchFolder dir("dw2");
  const auto d = MixedDataset();
  ASSERT_TRUE(WriteText(dir.Path("o.txt"), *d, {true, false, ' ', "11"}));
  // A space inside a name or a category would split it into two fields, so both are written with
  // underscores. The two spaces at the end are the separator before the empty field and the
  // additional one after it.
  EXPECT_EQ(ReadBytes(dir.Path("o.txt")), "x two_words\r\n150.7 a_b\r\n5.1 c\r\n-99999  ");
  EXPECT_EQ(d->GetVariable(1)->Name, "two words");
  EXPECT_EQ(d->GetVariable(1)->Categories->LabelOfCode(1), "a b");
}

TEST(DelimitedTextWriter, BadChosenStringWarnsAndWritesNothing) {
  ScratchFolder dir("dw3");
  const auto d = MixedDataset();
  // The dataset has two attributes, so these are a string too short, one too long, and one of the
  // right length with a character that is neither 0 nor 1.
  for (const std::string chosen : {"1", "111", "1x"}) {
    // A new port for each string starts with an empty message list, so exactly one warning can be
    // expected every time.
    platform::ScopedScriptedPort port;
    EXPECT_FALSE(WriteText(dir.Path("o.txt"), *d, {true, true, '\t', chosen}));
    EXPECT_EQ(port.MessageTexts(), (std::vector<std::string>{SBadWhichVars}));
    // The string has to be checked before the file is opened, or an empty file would stay behind.
    EXPECT_FALSE(fs::exists(dir.Path("o.txt")));
  }
}

TEST(DelimitedTextWriter, ExportThenImportGivesTheSameDataset) {
  ScratchFolder dir("dw4");
  auto d = std::make_unique<TListeVariable>();
  d->Init(4, 0);
  // These values have no short exact decimal form or lie near the limits of float, so the shortest
  // text written must still lead back to the same float.
  d->AddVariable(ContinuousColumn("v", {0.1f, 1e-7f, 3.4e38f, -150.7f}));
  d->AddVariable(DiscreteColumn("k", {{1, "yes"}, {2, "no"}}, {2, 1, MissingValue, 2}));
  d->SetLabel(3, "third");
  ASSERT_TRUE(WriteText(dir.Path("o.txt"), *d, {true, true, '\t', "11"}));
  const auto back = ReadTyped(dir.Path("o.txt"), Opts(true, '\t', true));
  EXPECT_EQ(Snapshot(*back, true), Snapshot(*d, true));
  // the exact floats, not only their texts
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(back->GetVariable(0)->GetValue(i), d->GetVariable(0)->GetValue(i));
}

// The readers drop a separator at the end of a line: a line whose last field
// is empty ends with one separator more, so that the field reads back. Without
// it an attribute whose name and values are all empty was lost, a discrete one
// missing everywhere read back continuous, an example with an empty label and
// no value was dropped.
TEST(DelimitedTextWriter, AnEmptyLastFieldReadsBack) {
  ScratchFolder dir("dw5");
  struct Case {
    const char* What;
    std::function<void(TListeVariable&)> Fill;
    TTextWriteOptions Options;
    std::string Text;
  } cases[] = {
      {"an attribute without name nor value",
       [](TListeVariable& d) {
         d.AddVariable(ContinuousColumn("x", {1.5f, 2}));
         d.AddVariable(DiscreteColumn("", {}, {MissingValue, MissingValue}));
       },
       {true, false, ';', "11"},
       "x;;\r\n1.5;;\r\n2;;"},
      {"a discrete attribute missing everywhere",
       [](TListeVariable& d) {
         d.AddVariable(DiscreteColumn("k", {{1, "a"}}, {MissingValue, MissingValue}));
       },
       {true, true, '\t', "1"},
       "Label\tk\r\n1\t\t\r\n2\t\t"},
      {"examples with empty labels and no attribute",
       [](TListeVariable& d) {
         d.SetLabel(1, "");
         d.SetLabel(2, "");
       },
       {false, true, ' ', ""},
       " \r\n "},
  };
  for (const Case& c : cases) {
    TListeVariable d;
    d.Init(2, 0);
    // The two examples must exist before the columns are added or labels set, since each column
    // brings two values.
    c.Fill(d);
    ASSERT_TRUE(WriteText(dir.Path("o.txt"), d, c.Options)) << c.What;
    // In "1\t\t" the reader drops the last tab and is left with the label 1 and one empty field.
    // In the last case a line is a single space, an empty label; with nothing written the line
    // would be empty and hold no example.
    EXPECT_EQ(ReadBytes(dir.Path("o.txt")), c.Text) << c.What;
    TListeVariable back;
    // The answers used for writing are used again for reading, passed in the reader's order.
    ReadTextTyped(dir.Path("o.txt"), back, Opts(c.Options.NamesRow, c.Options.Separator, c.Options.LabelColumn));
    EXPECT_EQ(Snapshot(back, true), Snapshot(d, true)) << c.What;
  }
}

TEST(ClipboardText, TabSeparatedCellsAndTheSpreadsheetHandOverText) {
  const auto d = MixedDataset();
  // The range is left column, top row, right column, bottom row, with both ends included. Column 0
  // holds the labels and row 0 the names.
  EXPECT_EQ(TabSeparatedText(*d, 0, 0, 2, 1), "Label\tx\ttwo words\r\n1\t150.7\ta b\r\n");
  // Unlike the files, this text ends each row with a break and adds no separator after an empty
  // last cell: the row is -99999, a tab, the empty category and the break.
  EXPECT_EQ(TabSeparatedText(*d, 1, 3, 2, 3), "-99999\t\r\n");
  EXPECT_EQ(ExportCellText(*d, 1, 1), "150.7");
  EXPECT_EQ(ExportCellText(*d, 3, 1), "");

  TListeVariable read;
  ReadTextTypedFromString("x\ty\r\n1.5\t2\r\n", read, Opts(true, '\t', false));
  EXPECT_EQ(Snapshot(read).Attributes, (std::vector<std::string>{"x continuous", "y continuous"}));
  EXPECT_EQ(Snapshot(read).Rows, (std::vector<std::vector<std::string>>{{"1.5", "2"}}));
}

TEST(ImportOptionsDialog, PreviewFollowsTheDelimiterAndTheBoxes) {
  TFrmAskOptionsText dialog;
  dialog.SetPreviewLines({"id;a;b", "r1;1;x", "r2;2;y;extra"});
  // Until a delimiter is chosen the dialog cannot be accepted, and the lines are shown uncut in
  // one wide column beside the fixed one.
  EXPECT_FALSE(dialog.OkEnabled());
  EXPECT_FALSE(dialog.LabelBoxEnabled());
  EXPECT_EQ(dialog.Column1Width(), 650);
  EXPECT_EQ(dialog.PreviewColCount(), 2);
  EXPECT_EQ(dialog.PreviewCell(1, 1), "id;a;b");  // whole lines in column 1
  EXPECT_EQ(dialog.PreviewCell(2, 1), TFrmAskOptionsText::BlankCell);

  dialog.ChooseDelimiter(TFrmAskOptionsText::TDelimiter::Other);  // "," at first
  EXPECT_EQ(dialog.Separator(), ',');
  dialog.SetOtherText(";");
  EXPECT_TRUE(dialog.OkEnabled());
  EXPECT_EQ(dialog.Column1Width(), 80);
  // The last line, "r2;2;y;extra", has 4 fields, and the fixed column makes 5.
  EXPECT_EQ(dialog.PreviewColCount(), 5);  // fields of the last line + 1
  EXPECT_EQ(dialog.PreviewCell(1, 1), "id");
  EXPECT_EQ(dialog.PreviewCell(0, 1), TFrmAskOptionsText::BlankCell);
  // No refresh call follows: the cells asked for next must already reflect the two boxes.
  dialog.FirstRowNames = true;
  dialog.FirstColumnLabels = true;
  EXPECT_EQ(dialog.PreviewCell(1, 0), "a");   // the names line in the fixed row
  EXPECT_EQ(dialog.PreviewCell(0, 1), "r1");  // labels in the fixed column
  // Cells are given as column, row. With r2 moved to the fixed column, 2, y and extra fill columns
  // 1 to 3; the line of r1 has no fourth field, so its cell stays blank.
  EXPECT_EQ(dialog.PreviewCell(3, 2), "extra");
  EXPECT_EQ(dialog.PreviewCell(3, 1), TFrmAskOptionsText::BlankCell);

  dialog.SetOtherText("");  // an empty "Other" goes back to tabs
  EXPECT_EQ(dialog.Delimiter, TFrmAskOptionsText::TDelimiter::Tabs);
  // The first-column box is still set, so the uncut line counts as the label and lands in column
  // 0, leaving column 1 blank.
  EXPECT_EQ(dialog.PreviewCell(0, 1), "r1;1;x");  // whole lines: no tab in them
  EXPECT_EQ(dialog.PreviewCell(1, 1), TFrmAskOptionsText::BlankCell);

  TFrmAskOptionsText empty;  // an empty file: choosing a delimiter does not fail
  empty.SetPreviewLines({});
  empty.ChooseDelimiter(TFrmAskOptionsText::TDelimiter::Space);
  EXPECT_EQ(empty.PreviewColCount(), 2);
  EXPECT_EQ(empty.PreviewCell(1, 1), TFrmAskOptionsText::BlankCell);
}

TEST(ImportOptionsDialog, ImportReadsWithTheAnswersAndCancelReadsNothing) {
  ScratchFolder dir("di1");
  std::string lines;
  for (int i = 1; i <= 12; ++i) lines += "e" + std::to_string(i) + ",n,1.5\n";
  const std::string path = dir.Write("a.txt", "lab,k,v\n" + lines);
  platform::ScopedScriptedPort port;
  TListeVariable d;
  d.Init(1, 1);
  // With no answer queued the port cancels the dialog. The dataset must keep its one example, so
  // it may be changed only after the dialog is accepted.
  EXPECT_FALSE(ImportTextFile(path, d));  // cancelled
  EXPECT_EQ(d.ExampleCount, 1);
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TFrmAskOptionsText"}));

  // The queued function runs when the import opens its dialog and plays the user; returning true
  // accepts the answers.
  port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& dialog = dynamic_cast<TFrmAskOptionsText&>(r);
    // The file has 13 lines, the names and 12 examples, but the preview stops at 10.
    EXPECT_EQ(dialog.PreviewLines().size(), 10u);
    EXPECT_EQ(dialog.PreviewLines()[0], "lab,k,v");
    // Other starts with a comma, which is what the file uses, so no text has to be entered.
    dialog.ChooseDelimiter(TFrmAskOptionsText::TDelimiter::Other);
    dialog.FirstRowNames = dialog.FirstColumnLabels = true;
    return true;
  });
  EXPECT_TRUE(ImportTextFile(path, d));
  EXPECT_EQ(d.ExampleCount, 12);
  EXPECT_EQ(Snapshot(d).Attributes, (std::vector<std::string>{"k discrete", "v continuous"}));
  EXPECT_EQ(d.GetLabel(12), "e12");
  // The cancelled import ran on the same port, so a single entry also shows that it left this
  // status text alone. The rfind from position 0 is a test for the prefix, as the time itself
  // varies.
  ASSERT_EQ(port.StatusTexts[1].size(), 1u);
  EXPECT_EQ(port.StatusTexts[1][0].rfind("Exec.Time : ", 0), 0u);
}

TEST(TextExportDialog, CancelWritesNothingAndAllVariablesChoosesEveryAttribute) {
  ScratchFolder dir("de1");
  const auto d = MixedDataset();
  platform::ScopedScriptedPort port;
  EXPECT_FALSE(ExportTextFile(dir.Path("o.txt"), *d));
  EXPECT_FALSE(fs::exists(dir.Path("o.txt")));
  EXPECT_EQ(port.DialogClasses, (std::vector<std::string>{"TFrmAskEx"}));

  port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& dialog = dynamic_cast<TFrmAskEx&>(r);
    // The entry for all attributes takes index 0, so an attribute's index in the list is one more
    // than its index in the dataset.
    EXPECT_EQ(dialog.Attributes.Items, (std::vector<std::string>{"All Variables", "x", "two words"}));
    dialog.Attributes.Selected = {0, 2};  // "All Variables" wins
    dialog.VariablesNames = true;
    dialog.Delimiter = TFrmAskEx::TDelimiter::Other;
    dialog.OtherText = ";";
    return true;
  });
  EXPECT_TRUE(ExportTextFile(dir.Path("o.txt"), *d));
  EXPECT_EQ(ReadBytes(dir.Path("o.txt")), "x;two words\r\n150.7;a b\r\n5.1;c\r\n-99999;;");

  // the answers stay for the next export of the run; the list starts afresh
  port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& dialog = dynamic_cast<TFrmAskEx&>(r);
    EXPECT_TRUE(dialog.VariablesNames);
    EXPECT_EQ(dialog.Separator(), ';');
    // The selection is the exception among the kept answers: the attributes belong to a dataset,
    // so the list is filled again with only the first entry selected.
    EXPECT_EQ(dialog.Attributes.Selected, (std::set<int32_t>{0}));
    return false;
  });
  EXPECT_FALSE(ExportTextFile(dir.Path("q.txt"), *d));

  TExportAttributeChoice choice;
  choice.Fill(*d);
  choice.Selected = {2};
  // List index 2 is the second attribute, which gives "01", the same form of string that WriteText
  // takes.
  EXPECT_EQ(choice.Chosen(), "01");
  EXPECT_EQ(choice.ChosenCount(), 1);
}
