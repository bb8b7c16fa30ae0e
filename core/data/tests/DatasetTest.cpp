/*
 * Checks the dataset model from its smallest part up: one category, the sorted category list, a
 * column with its stream record, then the whole dataset and its label store. Values and example
 * labels are numbered from 1, while columns and categories are fetched from 0. The fixture starts
 * the data module first because reading a category from a stream looks its class up by name. One
 * hand-built column record serves as the expected output of saving and as the base that the
 * corruption test alters at fixed offsets. The remap tests build columns from labels and turn the
 * values back into labels, so they compare what a value means and not just its code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ErrorText.h"

using namespace varnel;
using varnel::test_support::ErrorText;

namespace {

class DatasetTest : public ::testing::Test {
 protected:
  // Runs before each test, so the module start has to tolerate being repeated in one process.
  void SetUp() override { InitDataModule(); }
};

// Gives the codes in list order, so one comparison checks both the contents and the sorting.
std::vector<int32_t> Codes(const TListeModalite& list) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < list.Count(); ++i) codes.push_back(list.GetModalite(i)->Code);
  return codes;
}

void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }
void AppendZeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

// The column record of a continuous attribute "X" with the values 1.5 and missing.
std::vector<uint8_t> ColumnRecordOfX() {
  // The parts add up to 26 + 1 + 256 + 2 + 6 + 8 = 299 bytes. The number of values is not among
  // them, so a reader has to be told it.
  std::vector<uint8_t> b;
  // A length byte and the letters come first; the rest of the fixed field is padding.
  Append(b, {1, 'X'});
  AppendZeros(b, 24);        // name field: 26 bytes
  Append(b, {0});            // kind
  AppendZeros(b, 256);       // empty description
  Append(b, {2, 1});         // decimals, labels shown
  Append(b, {2, 1, 0, 0, 0, 0});  // category list: duplicates 2, owns 1, no entry
  // Little-endian 32-bit floats: 1.5 is 0x3FC00000 and -99999 is 0xC7C34F80.
  Append(b, {0x00, 0x00, 0xC0, 0x3F, 0x80, 0x4F, 0xC3, 0xC7});  // 1.5, -99999
  return b;
}

}  // namespace

TEST_F(DatasetTest, ModuleStartRegistersTheFourClasses) {
  for (const char* name : {"TModalite", "TListeModalite", "TDataVar", "TListeVariable"})
    EXPECT_NE(FindStreamClass(name), nullptr) << name;
  EXPECT_EQ(GetColumnClass().Name, "TDataVar");
  TListeVariable dataset;
  EXPECT_EQ(dataset.LabelClass->Name, "TMemExLabel");
}

TEST_F(DatasetTest, CategoryStreamFormIs30Bytes) {
  TModalite category(-3, std::string(30, 'c'));
  EXPECT_EQ(category.Label, std::string(25, 'c'));
  TMemoryStream s;
  WriteObject(&category, s);
  // The object form is a length byte, the 9 letters of "TModalite" and 30 bytes of data: 4 for the
  // code and 26 for the label field. The data therefore starts at offset 10 and the label at
  // offset 14.
  ASSERT_EQ(s.Size(), 1 + 9 + 30);
  EXPECT_EQ(s.Bytes()[10], 0xFD);  // int32 -3, little-endian
  EXPECT_EQ(s.Bytes()[14], 25);    // label length byte
  s.SetPosition(0);
  auto back = ReadObject(s);
  // ReadObject picks the class from the name in the stream, so the cast gives null if another
  // class came back.
  auto* read = dynamic_cast<TModalite*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Code, -3);
  EXPECT_EQ(read->Label, category.Label);
}

TEST_F(DatasetTest, CategoryListLooksUpByCodeAndByLabel) {
  TListeModalite list;
  // Codes are added out of order on purpose: the list keeps itself sorted by code, not by order of
  // arrival.
  list.AddCategory(30, "thirty");
  list.AddCategory(10, "ten");
  list.AddCategory(20, "twenty");
  list.AddCategory(5, "five");
  EXPECT_EQ(Codes(list), (std::vector<int32_t>{5, 10, 20, 30}));
  // Positions count from 1, although GetModalite counts from 0: 20 is third among 5, 10, 20 and
  // 30. An absent code gives -1, whether it falls between two codes or past the last.
  EXPECT_EQ(list.PositionOfCode(20), 3);
  EXPECT_EQ(list.PositionOfCode(5), 1);
  EXPECT_EQ(list.PositionOfCode(7), -1);
  EXPECT_EQ(list.PositionOfCode(99), -1);
  EXPECT_TRUE(list.HasCode(30));
  EXPECT_FALSE(list.HasCode(31));
  EXPECT_EQ(list.CodeOfLabel("ten"), 10);
  // Labels are matched with their case.
  EXPECT_EQ(list.CodeOfLabel("Ten"), MissingCode);
  EXPECT_EQ(list.LabelOfCode(20), "twenty");
  EXPECT_EQ(list.LabelOfCode(21), "");

  std::vector<std::string> strings{"stale"};
  // False means that "t" is not itself a label. The output is cleared first, so "stale" goes, and
  // the fitting labels follow in code order: alphabetically, "thirty" would come before "twenty".
  EXPECT_TRUE(list.LabelsStartingWith("t", strings) == false);
  EXPECT_EQ(strings, (std::vector<std::string>{"ten", "twenty", "thirty"}));
  // When the text is itself a label, the result is true and the output is left empty.
  EXPECT_TRUE(list.LabelsStartingWith("ten", strings));
  EXPECT_TRUE(strings.empty());
}

TEST_F(DatasetTest, RefusedOrRemovedCategoriesAreNeverFoundByLabel) {
  TListeModalite list;
  list.AddCategory(1, "a");
  list.AddCategory(2, "b");
  // The refused category must leave no trace: not in the list, and not in the label lookup either.
  EXPECT_EQ(ErrorText([&] { list.AddCategory(1, "dup"); }), "Duplicate Object index");
  EXPECT_EQ(Codes(list), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(list.CodeOfLabel("dup"), MissingCode);

  list.FreeAt(0);
  EXPECT_EQ(list.CodeOfLabel("a"), MissingCode);
  EXPECT_EQ(list.CodeOfLabel("b"), 2);
  // Renaming goes through the list so that its label lookup follows: the old text stops being
  // found and the new one starts.
  list.SetLabelOf(*list.GetModalite(0), "bee");
  EXPECT_EQ(list.CodeOfLabel("b"), MissingCode);
  EXPECT_EQ(list.CodeOfLabel("bee"), 2);
  list.FreeAll();
  EXPECT_EQ(list.CodeOfLabel("bee"), MissingCode);

  // A list of references (not owned) built by copying keeps its own index.
  TListeModalite owner;
  owner.AddCategory(4, "four");
  owner.AddCategory(3, "three");
  TListeModalite refs;
  // Ownership is switched off before copying, so that both lists do not delete the same
  // categories. The owner is declared first and so outlives the references.
  refs.OwnsItems = false;
  refs.CopyFrom(owner);
  EXPECT_EQ(refs.CodeOfLabel("four"), 4);
  // The owner's position 0 is code 3, as the list is sorted. Taking it out of refs neither deletes
  // it nor changes the owner's own lookup.
  refs.Remove(owner.GetModalite(0));
  EXPECT_EQ(refs.CodeOfLabel("three"), MissingCode);
  EXPECT_EQ(owner.CodeOfLabel("three"), 3);
}

TEST_F(DatasetTest, ShortAndLongCategoryListsFindLabelsAlike) {
  // A short list scans its labels, a long one hashes them: the same answers,
  // also once a label is worn twice (the last added, or after a renaming the
  // last in code order, is the one found) and once categories leave.
  for (const int32_t size : {3, 7, 8, 9, 40}) {
    SCOPED_TRACE(size);
    TListeModalite list;
    // Codes are added from the highest down, so list order is the reverse of the order of adding,
    // and an answer based on the wrong one would show.
    for (int32_t code = size; code >= 1; --code) list.AddCategory(code * 10, "c" + std::to_string(code));
    for (int32_t code = 1; code <= size; ++code) EXPECT_EQ(list.CodeOfLabel("c" + std::to_string(code)), code * 10);
    EXPECT_EQ(list.CodeOfLabel("c0"), MissingCode);

    // Now codes 10 and size * 10 both wear "c1", and the later one is found. With size 3 that is
    // 30, and "c3" is no longer known.
    list.SetLabelOf(*list.GetModalite(list.Count() - 1), "c1");
    EXPECT_EQ(list.CodeOfLabel("c1"), size * 10);
    EXPECT_EQ(list.CodeOfLabel("c" + std::to_string(size)), MissingCode);
    // Renaming the other wearer of "c1" must not take the label away from the one that keeps it.
    list.SetLabelOf(*list.GetModalite(0), "first");
    EXPECT_EQ(list.CodeOfLabel("first"), 10);
    EXPECT_EQ(list.CodeOfLabel("c1"), size * 10);

    // Code 5 sorts to the front but was added last, so it wins "c2" over code 20. Once it is
    // freed, the lookup has to fall back to 20.
    list.AddCategory(5, "c2");
    EXPECT_EQ(list.CodeOfLabel("c2"), 5);
    list.FreeAt(0);
    EXPECT_EQ(list.CodeOfLabel("c2"), 20);
  }
  // Two fresh lists, one growing a repeated label: the first lookup that
  // would differ between the scan (first in code order) and the index (last
  // added).
  TListeModalite list;
  list.AddCategory(1, "same");
  list.AddCategory(2, "same");
  EXPECT_EQ(list.CodeOfLabel("same"), 2);
}

TEST_F(DatasetTest, NewColumnDefaults) {
  // The arguments are name, source column, number of values and kind; kind 1 is discrete.
  TDataVar column(std::string(30, 'n'), nullptr, 4, 1);
  EXPECT_EQ(column.Name, std::string(25, 'n'));
  EXPECT_EQ(column.Kind, 1);
  EXPECT_TRUE(column.IsDiscrete());
  EXPECT_EQ(column.Count(), 4);
  EXPECT_EQ(column.Tag, -1);
  EXPECT_EQ(column.Decimals, 2);
  EXPECT_EQ(column.ShowLabels, 1);
  EXPECT_EQ(column.Description, "");
  EXPECT_EQ(column.Categories->Count(), 0);
  EXPECT_EQ(column.Premisses, nullptr);
  // A bare column starts with zeros, unlike the columns Init makes for a dataset, which start as
  // missing.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(column.GetValue(i), 0.0f);
  column.SetValue(4, 2.5f);
  // The raw array is indexed from 1 as well, so element 4 is value 4.
  EXPECT_EQ(column.Values()[4], 2.5f);
  column.SetCount(6);
  EXPECT_EQ(column.GetValue(4), 2.5f);
  column.SetValue(6, 1.0f);
  EXPECT_EQ(column.Count(), 6);
  column.Lock(ColumnBuffer1());  // in memory: the buffer is not used
  EXPECT_TRUE(column.Locked());
  EXPECT_EQ(ColumnBuffer1().Count, 0);
  column.Unlock();
  EXPECT_FALSE(column.Locked());
  // Names count characters, not bytes.
  TDataVar accented(std::string(13, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                           "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                    nullptr, 0, 0);
  // The text has 13 plain letters and 14 accented ones, 27 characters in all. Cutting to 25 keeps
  // 12 accented letters of two bytes each, 37 bytes, and splits none of them.
  EXPECT_EQ(accented.Name.size(), 13u + 2 * 12);
}

TEST_F(DatasetTest, ColumnRecordIsExact) {
  TDataVar column("X", nullptr, 2, 0);
  column.SetValue(1, 1.5f);
  column.SetValue(2, MissingValue);
  TMemoryStream s;
  column.SaveToStream(s, 2);
  EXPECT_EQ(s.Size(), 299);
  EXPECT_EQ(s.Bytes(), ColumnRecordOfX());

  TMemoryStream in(ColumnRecordOfX());
  // Starts with another name and no values, so what is checked below must have come from the
  // record. The caller passes the number of values, 2, because the record does not hold it.
  TDataVar back("provisional", nullptr, 0, 0);
  back.LoadFromStream(in, 2);
  EXPECT_EQ(in.Position(), 299);
  EXPECT_EQ(back.Name, "X");
  EXPECT_EQ(back.Kind, 0);
  EXPECT_EQ(back.Decimals, 2);
  EXPECT_EQ(back.ShowLabels, 1);
  EXPECT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetValue(1), 1.5f);
  EXPECT_EQ(back.GetValue(2), MissingValue);
}

TEST_F(DatasetTest, DiscreteColumnRoundTripSortsItsCategories) {
  TDataVar column("Colour\xC3\xA9", nullptr, 3, 1);  // "Colouré"
  // The literal is split because "f" is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  column.Description = "d\xC3\xA9" "finition";
  column.Decimals = 0;
  column.ShowLabels = 0;
  column.Categories->AddCategory(2, "red");
  column.Categories->AddCategory(1, "blue");
  // Gives the values 2, 1, 2, so both categories are used.
  for (int i = 1; i <= 3; ++i) column.SetValue(i, float(i % 2 + 1));
  TMemoryStream s;
  column.SaveToStream(s, 3);
  // 291 bytes before the categories, 40 for each of the two, and 12 for three floats: 383.
  EXPECT_EQ(s.Size(), 26 + 1 + 256 + 2 + 6 + 2 * (1 + 9 + 30) + 12);
  // Offset 0 is the length and 1 to 6 are "Colour", so the accented letter is at 7, where UTF-8
  // would need two bytes.
  EXPECT_EQ(s.Bytes()[7], 0xE9);  // é single-byte in the file

  // Categories stored out of code order come back sorted, with their labels.
  std::vector<uint8_t> bytes = s.Bytes();
  size_t first = 26 + 1 + 256 + 2 + 6;
  // Swaps the two 40-byte entries. Code 2 then comes first, which the next check confirms by
  // reading past the 10 bytes of the class name.
  std::rotate(bytes.begin() + first, bytes.begin() + first + 40, bytes.begin() + first + 80);
  EXPECT_EQ(bytes[first + 10], 2);
  TMemoryStream in(bytes);
  TDataVar back;
  back.LoadFromStream(in, 3);
  EXPECT_EQ(back.Name, column.Name);
  EXPECT_EQ(back.Description, column.Description);
  EXPECT_EQ(back.Kind, 1);
  EXPECT_EQ(back.Decimals, 0);
  EXPECT_EQ(back.ShowLabels, 0);
  EXPECT_EQ(Codes(*back.Categories), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(back.Categories->CodeOfLabel("red"), 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(back.GetValue(i), column.GetValue(i));
}

TEST_F(DatasetTest, TruncatedColumnRecordsRaiseAtEveryCut) {
  TDataVar column("D", nullptr, 2, 1);
  column.Categories->AddCategory(1, "one");
  TMemoryStream s;
  column.SaveToStream(s, 2);
  const std::vector<uint8_t>& bytes = s.Bytes();
  // Runs from an empty stream to one byte short of the whole record, so each cut lacks something,
  // and reading has to raise instead of filling in the rest.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    TDataVar back;
    EXPECT_THROW(back.LoadFromStream(part, 2), EReadError) << cut;
  }
}

TEST_F(DatasetTest, CorruptColumnRecordsRaise) {
  size_t list = 26 + 1 + 256 + 2;  // offset of the category list
  // Builds a record with one category of the given class name and code. It keeps the sample record
  // up to the two flag bytes of the list, then appends a count of 1, the entry and two zero
  // values.
  auto withCategory = [&](std::string className, int32_t code) {
    std::vector<uint8_t> b = ColumnRecordOfX();
    // Drops the old category count and values, which are written anew below.
    b.resize(list + 2);
    Append(b, {1, 0, 0, 0});
    b.push_back(static_cast<uint8_t>(className.size()));
    b.insert(b.end(), className.begin(), className.end());
    TMemoryStream code4;
    WriteInt32(code4, code);
    b.insert(b.end(), code4.Bytes().begin(), code4.Bytes().end());
    Append(b, {1, 'a'});
    AppendZeros(b, 24);
    AppendZeros(b, 8);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t n;
    std::string error;
  };
  std::vector<Case> cases;
  // Shows that the builder makes a readable record, so the failures below come from what each case
  // changes.
  cases.push_back({"sound", withCategory("TModalite", 4), 2, "no error"});
  cases.push_back({"unknown class", withCategory("TNothing", 4), 2, "Class <TNothing> not registered"});
  // The class name comes from the file, so the message shows its control characters as question
  // marks.
  cases.push_back({"control characters in the class name", withCategory("T\nNo\x01", 4), 2,
                   "Class <T?No?> not registered"});
  // TDataVar is a registered class, so the name is found; the object is refused because a category
  // list takes only categories.
  cases.push_back({"a column in place of a category", withCategory("TDataVar", 4), 2, "Stream read error"});
  auto b = ColumnRecordOfX();
  // The field has room for 25 characters, so 26 would run into the byte after it.
  b[0] = 26;  // name longer than its field
  cases.push_back({"name length", b, 2, "Stream read error"});
  b = ColumnRecordOfX();
  // The low byte makes the count 255, while only 8 bytes follow.
  b[list + 2] = 0xFF;  // a category count far beyond the data
  cases.push_back({"category count", b, 2, "Stream read error"});
  b = ColumnRecordOfX();
  b[list] = 9;  // duplicates mode
  cases.push_back({"duplicates mode", b, 2, "Stream read error"});
  // 2^28 floats would be a gigabyte, against 8 bytes of values in the record.
  cases.push_back({"more values than the data", ColumnRecordOfX(), 1 << 28, "Stream read error"});
  cases.push_back({"negative count", ColumnRecordOfX(), -1, "Stream read error"});
  for (auto& c : cases) {
    TMemoryStream in(c.bytes);
    TDataVar column;
    EXPECT_EQ(ErrorText([&] { column.LoadFromStream(in, c.n); }), c.error) << c.what;
  }
  // Two categories of one code in one column.
  auto dup = withCategory("TModalite", 4);
  dup[list + 2] = 2;
  // The entry is copied out first, because a vector cannot insert a range of its own elements. The
  // count becomes 2 and both entries carry code 4.
  std::vector<uint8_t> entry(dup.begin() + list + 6, dup.begin() + list + 6 + 40);
  dup.insert(dup.begin() + list + 6, entry.begin(), entry.end());
  TMemoryStream in(dup);
  TDataVar column;
  EXPECT_EQ(ErrorText([&] { column.LoadFromStream(in, 2); }), "Duplicate Object index");
}

TEST_F(DatasetTest, UpdateMinMaxCountsMissingValues) {
  TDataVar column("c", nullptr, 3, 0);
  column.SetValue(1, 2);
  // The missing marker counts as an ordinary number here, so -99999 becomes the minimum.
  column.SetValue(2, MissingValue);
  column.SetValue(3, 5);
  UpdateMinMax(column);
  EXPECT_EQ(column.Min, MissingValue);
  EXPECT_EQ(column.Max, 5.0f);
  TDataVar discrete("d", nullptr, 1, 1);
  // The mark shows that a discrete column is left untouched.
  discrete.Min = 7;
  UpdateMinMax(discrete);
  EXPECT_EQ(discrete.Min, 7.0f);
  TDataVar empty("e", nullptr, 0, 0);
  // With no value to look at, the starting bounds stay, so Min is greater than Max.
  UpdateMinMax(empty);
  EXPECT_EQ(empty.Min, 3.4e38f);
  EXPECT_EQ(empty.Max, -3.4e38f);
}

namespace {

// A discrete column of the labels, coded 1, 2, ... in order of first
// appearance as the text readers code them; "" is a missing value.
std::unique_ptr<TDataVar> ReadInOrder(const std::vector<std::string>& labels) {
  auto column = std::make_unique<TDataVar>("colour", nullptr, static_cast<int32_t>(labels.size()), 1);
  for (size_t i = 0; i < labels.size(); ++i) {
    float value = MissingValue;
    if (!labels[i].empty()) {
      int32_t code = column->Categories->CodeOfLabel(labels[i]);
      // The new code is assigned inside the call, so the conversion below sees it. The labels red,
      // green, blue, red give 1, 2, 3, 1.
      if (code == MissingCode) column->Categories->AddCategory(code = column->Categories->Count() + 1, labels[i]);
      value = static_cast<float>(code);
    }
    column->SetValue(static_cast<int32_t>(i) + 1, value);
  }
  return column;
}

// A code without category also gives "", like a missing value, so a test that must tell the two
// apart has to ask IsMissing as well.
std::vector<std::string> LabelsOfValues(const TDataVar& column) {
  std::vector<std::string> labels;
  for (int32_t i = 1; i <= column.Count(); ++i)
    labels.push_back(IsMissing(column.GetValue(i)) ? ""
                                                   : column.Categories->LabelOfCode(static_cast<int32_t>(column.GetValue(i))));
  return labels;
}

}  // namespace

// Two files whose rows come in other orders code the same labels apart; the
// remap gives the second the first one's codes and positions, keeps every
// value's label, and appends a label the reference lacks after its codes.
TEST_F(DatasetTest, RemapCategoriesByLabelFollowsTheReferenceCodes) {
  // Codes here are red 1, green 2, blue 3. The target numbers its own labels blue 1, violet 2,
  // green 3, red 4, so no shared label has the same code in both.
  const auto reference = ReadInOrder({"red", "green", "blue", "red"});
  const std::vector<std::string> values{"blue", "", "violet", "green", "red", "blue"};
  auto target = ReadInOrder(values);
  ASSERT_EQ(target->Categories->CodeOfLabel("blue"), 1);
  ASSERT_EQ(reference->Categories->CodeOfLabel("blue"), 3);
  target->SetValue(2, 9);  // a code without category

  // The result counts the labels that had to be appended, here only violet.
  EXPECT_EQ(RemapCategoriesByLabel(*target, *reference), 1);
  EXPECT_EQ(CategoryLabels(*target), (std::vector<std::string>{"red", "green", "blue", "violet"}));
  EXPECT_EQ(Codes(*target->Categories), (std::vector<int32_t>{1, 2, 3, 4}));
  for (const char* label : {"red", "green", "blue"})
    EXPECT_EQ(target->Categories->PositionOfCode(target->Categories->CodeOfLabel(label)),
              reference->Categories->PositionOfCode(reference->Categories->CodeOfLabel(label)))
        << label;
  std::vector<std::string> expected = values;
  expected[1] = "";  // the code without category is now missing
  EXPECT_EQ(LabelsOfValues(*target), expected);
  EXPECT_TRUE(IsMissing(target->GetValue(2)));
  // Blue goes from 1 to 3 and violet from 2 to 4. Green's old code was also 3, so each value has
  // to be translated from its old code once, not step by step.
  EXPECT_EQ(target->GetValue(1), 3.0f);
  EXPECT_EQ(target->GetValue(3), 4.0f);

  // Remapping again, or onto itself, changes nothing.
  EXPECT_EQ(RemapCategoriesByLabel(*target, *reference), 1);
  EXPECT_EQ(LabelsOfValues(*target), expected);
  // A column lacks none of its own labels, so nothing is appended and the result is 0.
  EXPECT_EQ(RemapCategoriesByLabel(*target, *target), 0);
  EXPECT_EQ(LabelsOfValues(*target), expected);
}

// Appended codes start past the reference's highest code, not its count; a
// reference missing a target's category leaves its own categories in place;
// continuous columns are left alone.
TEST_F(DatasetTest, RemapCategoriesByLabelEdgeCases) {
  TDataVar reference("r", nullptr, 0, 1);
  reference.Categories->AddCategory(7, "b");
  reference.Categories->AddCategory(40, "a");
  auto target = ReadInOrder({"a", "c", "b", "d"});
  // The target codes a 1, c 2, b 3, d 4. Its a becomes 40 and its b 7, while c and d take 41 and
  // 42. Starting from the reference's count would have given 3 and 4, below its highest code.
  EXPECT_EQ(RemapCategoriesByLabel(*target, reference), 2);
  EXPECT_EQ(Codes(*target->Categories), (std::vector<int32_t>{7, 40, 41, 42}));
  EXPECT_EQ(LabelsOfValues(*target), (std::vector<std::string>{"a", "c", "b", "d"}));

  TDataVar continuous("x", nullptr, 2, 0);
  continuous.SetValue(1, 1.5f);
  continuous.SetValue(2, 2.0f);
  EXPECT_EQ(RemapCategoriesByLabel(continuous, reference), 0);
  EXPECT_EQ(continuous.GetValue(1), 1.5f);
  EXPECT_EQ(continuous.Categories->Count(), 0);
  auto discrete = ReadInOrder({"b", "a"});
  // Nothing happens either when the reference is the continuous one: b keeps its code 1.
  EXPECT_EQ(RemapCategoriesByLabel(*discrete, continuous), 0);
  EXPECT_EQ(discrete->GetValue(1), 1.0f);
}

TEST_F(DatasetTest, InitMakesMissingColumnsAndNumberedLabels) {
  TListeVariable dataset;
  dataset.Init(3, 2);
  EXPECT_EQ(dataset.ExampleCount, 3);
  ASSERT_EQ(dataset.Count(), 2);
  EXPECT_EQ(dataset.GetVariable(0)->Name, "Var_1");
  EXPECT_EQ(dataset.GetVariable(1)->Name, "Var_2");
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(dataset.GetVariable(j)->Kind, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(dataset.GetVariable(j)->GetValue(i), MissingValue);
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(dataset.GetLabel(i), std::to_string(i));
  EXPECT_EQ(dataset.FindVariable("Var_2"), dataset.GetVariable(1));
  // Names are matched with their case.
  EXPECT_EQ(dataset.FindVariable("var_2"), nullptr);
  // A second Init replaces the first: the old columns and the labels past the new count are gone.
  dataset.Init(1, 0);
  EXPECT_EQ(dataset.Count(), 0);
  EXPECT_EQ(dataset.GetLabel(1), "1");
  EXPECT_EQ(dataset.GetLabel(2), "");
}

TEST_F(DatasetTest, SetExampleCountGrowsAndShrinks) {
  TListeVariable dataset;
  dataset.Init(10, 2);
  // The last example is marked, so that growth which overwrote or moved it would be noticed.
  dataset.GetVariable(0)->SetValue(10, 4.0f);
  dataset.SetLabel(10, "last");
  dataset.SetExampleCount(12);
  EXPECT_EQ(dataset.ExampleCount, 12);
  EXPECT_EQ(dataset.GetLabel(10), "last");
  EXPECT_EQ(dataset.GetLabel(11), "11");
  EXPECT_EQ(dataset.GetLabel(12), "12");
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(dataset.GetVariable(j)->Count(), 12);
    EXPECT_EQ(dataset.GetVariable(j)->GetValue(11), MissingValue);
    EXPECT_EQ(dataset.GetVariable(j)->GetValue(12), MissingValue);
  }
  EXPECT_EQ(dataset.GetVariable(0)->GetValue(10), 4.0f);
  // Zero and negative counts are ignored, and the present count changes nothing.
  for (int n : {0, -5, 12}) {
    dataset.SetExampleCount(n);
    EXPECT_EQ(dataset.ExampleCount, 12);
  }
  dataset.SetExampleCount(5);
  EXPECT_EQ(dataset.ExampleCount, 5);
  EXPECT_EQ(dataset.GetVariable(1)->Count(), 5);
  EXPECT_EQ(dataset.GetLabel(6), "");
  dataset.SetExampleCount(7);  // the dropped examples do not come back
  EXPECT_EQ(dataset.GetLabel(6), "6");
  EXPECT_EQ(dataset.GetVariable(0)->GetValue(6), MissingValue);
}

// Arrays of a megabyte or more come straight from the system (rounded to whole
// huge pages or not): columns and label stores of those sizes keep their
// values through growing and shrinking, and what they add is zero or "".
TEST_F(DatasetTest, LargeColumnsAndLabelStoresGrowAndShrinkLikeSmallOnes) {
  // 262144 floats are one megabyte, and 524287 values with the unused element 0 fill exactly two.
  // The list runs from well below these limits to well above them.
  for (int32_t n : {1000, 262144, 300000, 524287, 600000, 2000000}) {
    TDataVar column("x", nullptr, n, 0);
    const float* v = column.Values();
    // Counts elements 0 to n, one more than the values, as the array has an unused element in
    // front.
    EXPECT_EQ(std::count(v, v + n + 1, 0.0f), n + 1) << n;
    for (int32_t i : {1, n / 2, n}) column.SetValue(i, static_cast<float>(i));
    // Growing to 2n + 1 adds the elements n + 1 to 2n + 1, which is n + 1 new zeros. The array may
    // have moved, so its pointer is fetched again.
    column.SetCount(2 * n + 1);
    v = column.Values();
    for (int32_t i : {1, n / 2, n}) EXPECT_EQ(v[i], static_cast<float>(i)) << n;
    EXPECT_EQ(std::count(v + n + 1, v + 2 * n + 2, 0.0f), n + 1) << n;
    // Value n is cut off and comes back as zero, not as its old number, while value n / 2 is the
    // last one kept.
    column.SetCount(n / 2);
    column.SetCount(n);
    EXPECT_EQ(column.GetValue(n / 2), static_cast<float>(n / 2)) << n;
    EXPECT_EQ(column.GetValue(n), 0.0f) << n;

    // label stores of 26 bytes a label: 40330 labels make a megabyte
    const int32_t m = n / 8;
    TMemExLabel labels(m);
    for (int32_t i : {1, m / 2, m}) EXPECT_EQ(labels.GetLabel(i), "") << m;
    labels.SetLabel(m, "last");
    labels.SetCount(4 * m);
    EXPECT_EQ(labels.GetLabel(m), "last") << m;
    EXPECT_EQ(labels.GetLabel(4 * m), "") << m;
    // Drops just the last label; making room for it again must give "" and not the old text.
    labels.SetCount(m - 1);
    labels.SetCount(m);
    EXPECT_EQ(labels.GetLabel(m), "") << m;
  }
}

TEST_F(DatasetTest, ClearFreesColumnsAndLabels) {
  TListeVariable dataset;
  dataset.Init(4, 3);
  // No label store is left after this. Reading a label still gives "" and setting one does
  // nothing.
  dataset.Clear();
  EXPECT_EQ(dataset.Count(), 0);
  EXPECT_EQ(dataset.Labels, nullptr);
  EXPECT_EQ(dataset.ExampleCount, 0);
  EXPECT_EQ(dataset.GetLabel(1), "");
  dataset.SetLabel(1, "ignored");
  dataset.SetExampleCount(2);  // creates a label store again
  EXPECT_EQ(dataset.GetLabel(2), "2");
}

TEST_F(DatasetTest, ColumnsAreCreatedThroughTheColumnClass) {
  // Overrides the class name alone, so a test can see which factory made a column.
  class TTaggedVar : public TDataVar {
   public:
    using TDataVar::TDataVar;
    std::string_view ClassName() const override { return "TTaggedVar"; }
  };
  // Holds the class name, the function that makes a column and the label class that goes with it.
  static const TDataVarClass taggedClass{
      "TTaggedVar",
      [](std::string_view name, const TDataVar* source, int32_t count, uint8_t kind) {
        return std::unique_ptr<TDataVar>(new TTaggedVar(name, source, count, kind));
      },
      &MemExLabelClass};
  // The class given here serves this dataset's NewColumn. The process-wide class set further down
  // serves datasets made without one.
  TListeVariable dataset(taggedClass);
  EXPECT_EQ(dataset.NewColumn("a", 2, 1)->ClassName(), "TTaggedVar");
  dataset.Init(2, 1);  // Init always makes in-memory columns
  EXPECT_EQ(dataset.GetVariable(0)->ClassName(), "TDataVar");
  SetColumnClass(taggedClass);
  EXPECT_EQ(TListeVariable().NewColumn("b", 0, 0)->ClassName(), "TTaggedVar");
  // The setting outlives the test, so the normal class is put back for the tests that follow.
  SetColumnClass(DataVarClass);
}

TEST(MemExLabel, LabelsAreCutAndRangeChecked) {
  TMemExLabel labels(3);
  EXPECT_EQ(labels.GetLabel(1), "");
  labels.SetLabel(1, std::string(30, 'x'));
  EXPECT_EQ(labels.GetLabel(1), std::string(25, 'x'));
  labels.SetLabel(2, "\xC3\xA9t\xC3\xA9");  // été
  EXPECT_EQ(labels.GetLabel(2), "\xC3\xA9t\xC3\xA9");
  // Positions 0 and 4 lie just outside 1 to 3. Writing there is ignored and reading gives "".
  labels.SetLabel(0, "no");
  labels.SetLabel(4, "no");
  EXPECT_EQ(labels.GetLabel(0), "");
  EXPECT_EQ(labels.GetLabel(4), "");
  labels.SetCount(5);
  EXPECT_EQ(labels.Count(), 5);
  EXPECT_EQ(labels.GetLabel(2), "\xC3\xA9t\xC3\xA9");
  labels.SetLabel(5, "five");
  EXPECT_EQ(labels.GetLabel(5), "five");
  // Label 2 is now past the end, so it reads as empty.
  labels.SetCount(1);
  EXPECT_EQ(labels.GetLabel(2), "");
}
