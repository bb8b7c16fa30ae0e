// ARFF read and write, and the public ARFF files through every text format.
#include <gtest/gtest.h>

#include <map>

#include "core/data/files/UArffFile.h"
#include "core/data/files/ULegacyDat.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/model/UExceptions.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"
#include "core/data/tests/TextFormatFixtures.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// Reads into a fresh dataset and drops the list of cut texts that ReadArff returns; tests that
// need this list call ReadArff themselves.
std::unique_ptr<TListeVariable> Read(const std::string& path) {
  auto d = std::make_unique<TListeVariable>();
  ReadArff(path, *d);
  return d;
}

// Spaces become "_" in names and labels, as the writer does.
DatasetSnapshot Underscored(DatasetSnapshot s) {
  // An attribute text is the name, a blank and the kind. Only blanks before the last one belong to
  // the name, so "two words discrete" becomes "two_words discrete". The text must therefore end in
  // its kind.
  for (auto& a : s.Attributes) {
    const size_t kind = a.rfind(' ');
    for (size_t i = 0; i < kind; ++i)
      if (a[i] == ' ') a[i] = '_';
  }
  for (auto& row : s.Rows)
    for (auto& v : row)
      for (char& c : v)
        if (c == ' ') c = '_';
  return s;
}

// The same change for category lists such as "1=a b". These carry no kind at the end, so each
// blank is replaced.
std::vector<std::string> Underscored(std::vector<std::string> texts) {
  for (auto& t : texts)
    for (char& c : t)
      if (c == ' ') c = '_';
  return texts;
}

}  // namespace

TEST(ArffReader, QuotedNamesCategoriesFromTheDataAndComments) {
  ScratchFolder dir("ar1");
  platform::ScopedScriptedPort port;
  // The file mixes what the format allows: keywords in either case, tabs, both kinds of quotes, an
  // escaped quote, a comma inside quotes, and comments on their own line or after a value.
  const auto d = Read(dir.Write("a.arff",
                                "% a comment\n@relation test\n\n"
                                "@attribute 'first name' {b, a, c}\n"
                                "@ATTRIBUTE\tsize\tREAL % the size\n"
                                "@attribute note string\n"
                                "@data\n"
                                "% a comment line\n"
                                "a, 1.5, 'x, y'\n"
                                "'b', 2 ,\"it\\'s\"  % a trailing comment\n"
                                "a,?,?\n"));
  ASSERT_EQ(d->Count(), 3);
  EXPECT_EQ(Snapshot(*d).Attributes,
            (std::vector<std::string>{"first name discrete", "size continuous", "note discrete"}));
  EXPECT_EQ(Snapshot(*d).Rows, (std::vector<std::vector<std::string>>{
                                   {"a", "1.5", "x, y"}, {"b", "2", "it's"}, {"a", "?", "?"}}));
  // the value seen first has code 1, whatever its place in the braces
  EXPECT_EQ(CategoryList(*d->GetVariable(0)), (std::vector<std::string>{"1=a", "2=b"}));
  // This file has no labels for its examples, so the third one is labelled by its number.
  EXPECT_EQ(d->GetLabel(3), "3");
}

// A missing value must stay missing in a continuous and in a discrete column alike, and each
// column's report line must count it.
TEST(ArffReader, QuestionMarkIsMissingForBothKindsAndIsReported) {
  ScratchFolder dir("ar2");
  platform::ScopedScriptedPort port;
  const std::string path = dir.Write("m.arff", "@attribute x numeric\n@attribute k {u,v}\n@data\n1,u\n?,?\n3,v\n");
  const auto d = Read(path);
  // no mean takes the place of the missing value, and "?" is no category
  EXPECT_EQ(Snapshot(*d).Rows, (std::vector<std::vector<std::string>>{{"1", "u"}, {"?", "?"}, {"3", "v"}}));
  EXPECT_EQ(CategoryList(*d->GetVariable(1)), (std::vector<std::string>{"1=u", "2=v"}));
  // Five lines: the opening one with the path, one for each of the two attributes, the closing one
  // and the duration.
  ASSERT_EQ(port.ReportLines.size(), 5u);
  EXPECT_EQ(port.ReportLines[0], ">> begin post traitement import de " + path);
  EXPECT_EQ(port.ReportLines[1], "x importation, 1 missing data");
  EXPECT_EQ(port.ReportLines[2], "k importation, 1 missing data");
  EXPECT_EQ(port.ReportLines[3], "<< end post traitement import");
  // The duration differs from run to run, so only the text before it is compared, here and in the
  // status bar.
  EXPECT_EQ(port.ReportLines[4].rfind("durée importation = ", 0), 0u);
  ASSERT_EQ(port.StatusTexts[1].size(), 1u);
  EXPECT_EQ(port.StatusTexts[1][0].rfind("Exec.Time : ", 0), 0u);
}

// CutApart shortens the texts in place to 25 characters and returns, for each one cut, its index
// and its whole text. When the cut text is already in the list, 23 characters are kept and "~"
// with a number fills the last two places: the 25 letters followed by "z1" become
// "abcdefghijklmnopqrstuvw~1".
TEST(LongTexts, CutApartKeepsEveryTextOfTheListDistinct) {
  const std::string a25 = "abcdefghijklmnopqrstuvwxy";  // 25 characters
  struct Case {
    std::vector<std::string> Texts, Kept;
    // Indexes into Texts of the entries that are expected to be cut, in ascending order.
    std::vector<size_t> Cut;
  } cases[] = {
      // short texts stay; a long one that meets nothing is only cut
      {{"a", a25, a25 + "z1"}, {"a", a25, "abcdefghijklmnopqrstuvw~1"}, {2}},
      {{"a", a25 + "z1"}, {"a", a25}, {1}},
      // two long texts cut to the same characters: a number each, in order
      {{a25 + "z1", "b", a25 + "z2"}, {"abcdefghijklmnopqrstuvw~1", "b", "abcdefghijklmnopqrstuvw~2"}, {0, 2}},
      // a number that a text of the list already has is passed over
      {{a25 + "z1", "abcdefghijklmnopqrstuvw~1", a25 + "z2"},
       {"abcdefghijklmnopqrstuvw~2", "abcdefghijklmnopqrstuvw~1", "abcdefghijklmnopqrstuvw~3"},
       {0, 2}},
      // characters, not bytes: each "é" is one character of two bytes
      {{std::string(30, 'x'), "\xC3\xA9" + std::string(26, 'y')},
       {std::string(25, 'x'), "\xC3\xA9" + std::string(24, 'y')},
       {0, 1}},
  };
  for (Case& c : cases) {
    // The call overwrites c.Texts, so the whole texts are copied first to compare with those
    // returned.
    const std::vector<std::string> whole = c.Texts;
    const auto cut = CutApart(c.Texts);
    EXPECT_EQ(c.Texts, c.Kept) << whole[0];
    // The sizes have to agree before the loop uses the same index in both lists.
    ASSERT_EQ(cut.size(), c.Cut.size()) << whole[0];
    for (size_t k = 0; k < cut.size(); ++k) {
      EXPECT_EQ(cut[k].first, c.Cut[k]);
      EXPECT_EQ(cut[k].second, whole[c.Cut[k]]);
    }
  }
}

// The same cutting seen through the reader, for attribute names and for category labels, together
// with the list it returns and the warning built from it.
TEST(ArffReader, LongNamesAndLabelsAreCutApartAndReturned) {
  ScratchFolder dir("ar-long");
  platform::ScopedScriptedPort port;
  const std::string name = "synfuels-corporation-cutback";
  const std::string label = "a label longer than the twenty-five kept";
  TListeVariable d;
  // Both names have 30 characters and differ only in the last one, and so do the two labels in
  // theirs. The labels do not appear in the braces of the third attribute; its categories are
  // taken from the data.
  const auto cut = ReadArff(dir.Write("long.arff", "@attribute " + name + "-1 {u,v}\n@attribute " + name +
                                                       "-2 numeric\n@attribute short {a,b}\n@data\n"
                                                       "u,1,'" + label + " 1'\nv,2,'" + label + " 2'\nv,3,a\n"),
                            d);
  // The two names meet in their first 25 characters: a number each.
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetVariable(0)->Name, "synfuels-corporation-cu~1");
  EXPECT_EQ(d.GetVariable(1)->Name, "synfuels-corporation-cu~2");
  // The two labels stay two categories.
  EXPECT_EQ(CategoryList(*d.GetVariable(2)),
            (std::vector<std::string>{"1=a label longer than the~1", "2=a label longer than the~2", "3=a"}));
  // The value has to follow its category: the second example shows the second cut label, not the
  // first.
  EXPECT_EQ(Snapshot(d).Rows[1][2], "a label longer than the~2");
  // The names come first, in column order, then the labels, so indexes 0 and 1 are names and 2 and
  // 3 are categories.
  ASSERT_EQ(cut.size(), 4u);
  EXPECT_FALSE(cut[0].Category);
  EXPECT_EQ(cut[0].Original, name + "-1");
  EXPECT_EQ(cut[0].Kept, "synfuels-corporation-cu~1");
  EXPECT_TRUE(cut[3].Category);
  // A cut category also carries its attribute's name, which the warning needs to say where the
  // label belongs.
  EXPECT_EQ(cut[3].Attribute, "short");
  EXPECT_EQ(cut[3].Original, label + " 2");
  EXPECT_EQ(CutTextsWarning("\"long.arff\"", cut),
            "Some names or labels of \"long.arff\" are longer than 25 characters and were cut (a cut one that "
            "became the same as another ends with \"~\" and a number):\n"
            "  attribute name \"synfuels-corporation-cutback-1\" kept as \"synfuels-corporation-cu~1\"\n"
            "  attribute name \"synfuels-corporation-cutback-2\" kept as \"synfuels-corporation-cu~2\"\n"
            "  category \"a label longer than the twenty-five kept 1\" kept as \"a label longer than the~1\" in "
            "attribute \"short\"\n"
            "  category \"a label longer than the twenty-five kept 2\" kept as \"a label longer than the~2\" in "
            "attribute \"short\"");

  // The public vote file: five names cut, each still its own, no label.
  TListeVariable vote;
  // No two of these names share their first 25 characters, so none gets a number. The first has 26
  // characters and loses just its last letter.
  const auto voteCut = ReadArff(std::string(VARNEL_TEST_DATA) + "/vote.arff", vote);
  std::vector<std::string> kept;
  for (const TCutText& c : voteCut) kept.push_back(c.Original + " -> " + c.Kept);
  EXPECT_EQ(kept, (std::vector<std::string>{
                      "water-project-cost-sharing -> water-project-cost-sharin",
                      "adoption-of-the-budget-resolution -> adoption-of-the-budget-re",
                      "religious-groups-in-schools -> religious-groups-in-schoo",
                      "synfuels-corporation-cutback -> synfuels-corporation-cutb",
                      "export-administration-act-south-africa -> export-administration-act",
                  }));
}

// The warning quotes a cut name or label whole up to 60 characters, and a
// longer one by its first 60 characters and its length: a name of a
// megabyte gives a warning of a few lines.
TEST(ArffReader, TheWarningQuotesAtMostSixtyCharactersOfACutText) {
  ScratchFolder dir("ar-huge");
  // One name far over the limit of 60, one exactly at it, and one of 70 characters in 71 bytes,
  // which shows that characters are counted. They begin with different letters, so the cut names
  // do not meet and need no numbers.
  const std::string huge(1 << 20, 'n'), sixty(60, 'm'), accented = "\xC3\xA9" + std::string(69, 'e');
  TListeVariable d;
  const auto cut = ReadArff(dir.Write("huge.arff", "@attribute " + huge + " numeric\n@attribute " + sixty +
                                                        " numeric\n@attribute " + accented +
                                                        " numeric\n@data\n1,2,3\n"),
                            d);
  ASSERT_EQ(cut.size(), 3u);
  // The name of exactly 60 characters is quoted whole, without dots or a length. In the accented
  // one the é counts as one character, so 59 letters follow it.
  EXPECT_EQ(CutTextsWarning("\"huge.arff\"", cut),
            "Some names or labels of \"huge.arff\" are longer than 25 characters and were cut (a cut one that "
            "became the same as another ends with \"~\" and a number):\n"
            "  attribute name \"" + std::string(60, 'n') + "...\" (1048576 characters) kept as \"" +
                std::string(25, 'n') + "\"\n"
            "  attribute name \"" + sixty + "\" kept as \"" + std::string(25, 'm') + "\"\n"
            "  attribute name \"\xC3\xA9" + std::string(59, 'e') + "...\" (70 characters) kept as \"\xC3\xA9" +
                std::string(24, 'e') + "\"");
}

TEST(ArffReader, MalformedFilesRaiseAnErrorNamingTheLineAndLeaveTheDataset) {
  ScratchFolder dir("ar3");
  platform::ScopedScriptedPort port;
  // Each file breaks one rule. The message counts values against declared attributes and gives the
  // number of the line in the file, where comments and blank lines count too: in the second file
  // the bad line is the seventh.
  const struct {
    const char* Text;
    const char* Error;  // after "PATH, "
  } bad[] = {
      {"@attribute a numeric\n@data\n1,2\n", "line 3: 2 values, 1 attribute declared"},
      {"% c\n@attribute a numeric\n@attribute b {x,y}\n\n@data\n1,x\n2,y,3,'4,5',\n",
       "line 7: 4 values, 2 attributes declared"},  // the quoted "," and the trailing one add none
      {"@attribute a numeric\n@attribute b numeric\n@data\n1,2,,\n", "line 4: 3 values, 2 attributes declared"},
      {"@relation r\n@data\n1\n", "line 3: 1 value, 0 attributes declared"},
      {"@attribute a numeric\n@data\n{0 1}\n", "line 3: sparse data lines are not read"},
      {"@attribute a numeric\n1\n", "line 2: no @data line"},
      {"@relation r\n", "line 1: no attribute is declared"},
  };
  for (const auto& [text, error] : bad) {
    const std::string path = dir.Write("bad.arff", text);
    TListeVariable kept;
    // The dataset starts with two examples and one attribute. Finding the same sizes after the
    // error shows that a failed read has not replaced it.
    kept.Init(2, 1);
    EXPECT_EQ(test_support::ErrorText([&] { ReadArff(path, kept); }), path + ", " + error) << text;
    EXPECT_EQ(kept.ExampleCount, 2);
    EXPECT_EQ(kept.Count(), 1);
  }
  TListeVariable d;
  // A file that cannot be opened raises an error type of its own, before there is a line to name.
  EXPECT_THROW(ReadArff(dir.Path("none.arff"), d), EFOpenError);
  // a short line is missing at its end; a trailing "," adds nothing
  const auto ok = Read(dir.Write("short.arff", "@attribute a numeric\n@attribute b numeric\n@data\n1\n2,3,\n"));
  EXPECT_EQ(Snapshot(*ok).Rows, (std::vector<std::vector<std::string>>{{"1", "?"}, {"2", "3"}}));
}

TEST(ArffWriter, WritesTheFormatWithUnderscoresQuotesAndQuestionMarks) {
  ScratchFolder dir("aw1");
  TListeVariable d;
  // The example count is set first, with no attribute, and the columns of three values are added
  // afterwards.
  d.Init(3, 0);
  d.AddVariable(ContinuousColumn("x", {150.7f, 1e-7f, MissingValue}));
  // Code 3 is skipped on purpose, as the file holds labels and not codes. The label "?" is used by
  // no example but still has to be declared, in quotes, so that it differs from the bare ? of a
  // missing value.
  d.AddVariable(DiscreteColumn("two words", {{1, "a b"}, {2, "c,d"}, {4, "?"}}, {1, 2, MissingValue}));
  d.AddVariable(ContinuousColumn("", {1, 2, 3}));  // an empty name reads back empty
  const std::string path = dir.Path("my data.arff");
  WriteArff(path, d);
  // The bytes are compared as they stand because the CR LF line ends are part of what is checked.
  // The relation takes the file's name, with its blank replaced like those in names and labels.
  EXPECT_EQ(ReadBytes(path),
            "@relation my_data.arff\r\n"
            "@attribute x REAL\r\n"
            "@attribute two_words {a_b,'c,d','?'}\r\n"
            "@attribute '' REAL\r\n"
            "@data\r\n"
            "150.7,a_b,1\r\n"
            "1e-07,'c,d',2\r\n"
            "?,?,3\r\n");
  platform::ScopedScriptedPort port;
  // Blanks do not survive the writing, so the dataset read back is compared with the underscored
  // form of the first one.
  EXPECT_EQ(Snapshot(*Read(path)), Underscored(Snapshot(d)));
}

TEST(ArffWriter, DatasetWithoutAttributesReadsBackWithoutAttributes) {
  ScratchFolder dir("aw2");
  platform::ScopedScriptedPort port;
  // Three examples without any attribute write the same file as none, since a data line consists
  // only of values.
  for (const int32_t examples : {0, 3}) {
    TListeVariable d;
    d.Init(examples, 0);
    WriteArff(dir.Path("empty.arff"), d);
    EXPECT_EQ(ReadBytes(dir.Path("empty.arff")), "@relation empty.arff\r\n@data\r\n");
    // the format holds no example without values
    TListeVariable back;
    // Starting from a filled dataset makes the zeros below meaningful: the read has to empty it. A
    // file without attributes is accepted here because it has its @data line.
    back.Init(2, 1);
    ReadArff(dir.Path("empty.arff"), back);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.ExampleCount, 0);
  }
}

TEST(PublicArffFiles, EachImportsWithItsSizeAndMissingValues) {
  platform::ScopedScriptedPort port;
  // examples, attributes, missing values, discrete attributes
  const std::map<std::string, std::array<int, 4>> expected = {
      {"breast-cancer", {286, 10, 9, 10}}, {"contact-lenses", {24, 5, 0, 5}}, {"cpu", {209, 7, 0, 0}},
      {"credit-g", {1000, 21, 0, 14}},     {"diabetes", {768, 9, 0, 1}},      {"glass", {214, 10, 0, 1}},
      {"iris", {150, 5, 0, 1}},            {"soybean", {683, 36, 2337, 36}},  {"supermarket", {4627, 217, -1, 217}},
      {"vote", {435, 17, 392, 17}},        {"weather.nominal", {14, 5, 0, 5}}, {"weather.numeric", {14, 5, 0, 3}},
  };
  const auto files = SharedArffFiles();
  // With equal sizes and a lookup by name that throws on an unknown one, the folder has to hold
  // the files of the table and no others.
  ASSERT_EQ(files.size(), expected.size()) << SharedDataFolder();
  for (const std::string& file : files) {
    // stem() takes off only the last extension, so "weather.nominal.arff" keeps "weather.nominal"
    // as its name.
    const std::string name = fs::path(file).stem().string();
    SCOPED_TRACE(name);
    const auto d = Read(file);
    const auto& e = expected.at(name);
    EXPECT_EQ(d->ExampleCount, e[0]);
    EXPECT_EQ(d->Count(), e[1]);
    int missing = 0, discrete = 0;
    // Attributes and categories are counted from 0, examples from 1.
    for (int32_t j = 0; j < d->Count(); ++j) {
      const TDataVar& c = *d->GetVariable(j);
      discrete += c.IsDiscrete();
      for (int32_t i = 1; i <= d->ExampleCount; ++i) missing += IsMissing(c.GetValue(i));
      for (int32_t m = 0; m < c.Categories->Count(); ++m) {
        const std::string& label = c.Categories->GetModalite(m)->Label;
        // A "?" in the data must have been read as a missing value and not have become a category.
        EXPECT_NE(label, "?");
        EXPECT_TRUE(label.find('\'') == std::string::npos) << label;  // quotes removed
      }
    }
    if (e[2] >= 0) {
      EXPECT_EQ(missing, e[2]);
    }
    EXPECT_EQ(discrete, e[3]);
  }
}

TEST(PublicArffFiles, ExportThenImportGivesTheSameDatasetInEveryTextFormat) {
  ScratchFolder dir("arrt");
  platform::ScopedScriptedPort port;
  // Counts the datasets that delimited text can hold, for the check after the loop.
  int textHeld = 0;
  for (const std::string& file : SharedArffFiles()) {
    const std::string name = fs::path(file).stem().string();
    SCOPED_TRACE(name);
    const auto d = Read(file);
    const DatasetSnapshot original = Snapshot(*d, true);

    // ARFF holds everything but spaces, which become "_"
    WriteArff(dir.Path("rt.arff"), *d);
    // FirstDifference returns an empty text for equal snapshots, so a failure prints the first
    // place that differs and not two whole datasets.
    EXPECT_EQ(FirstDifference(Snapshot(*Read(dir.Path("rt.arff")), true), Underscored(original)), "");

    // the older files hold codes and categories; names lose their blanks
    ASSERT_TRUE(WriteLegacyDat(dir.Path("rt.dat"), *d, AllAttributesChosen(*d), {"t", ""}));
    TListeVariable dat;
    ReadLegacyDat(dir.Path("rt.dat"), dat);
    // What the older format changes is made in a copy, because original is needed again for the
    // delimited text.
    DatasetSnapshot expected = Underscored(original);
    for (int32_t j = 0; j < d->Count(); ++j)  // a discrete attribute without category reads as continuous
      if (d->GetVariable(j)->IsDiscrete() && d->GetVariable(j)->Categories->Count() == 0)
        expected.Attributes[static_cast<size_t>(j)].replace(expected.Attributes[static_cast<size_t>(j)].rfind(' '),
                                                             std::string::npos, " continuous");
    EXPECT_EQ(FirstDifference(Snapshot(dat, true), expected), "");
    // The snapshots alone are not relied on for the codes: each category list, with code and
    // label, is compared as well.
    for (int32_t j = 0; j < d->Count(); ++j)
      EXPECT_EQ(CategoryList(*dat.GetVariable(j)), Underscored(CategoryList(*d->GetVariable(j))));

    // delimited text holds a dataset whose first example has every value and
    // whose category labels are not numbers
    bool held = true;
    for (int32_t j = 0; j < d->Count(); ++j) {
      const TDataVar& c = *d->GetVariable(j);
      held = held && !IsMissing(c.GetValue(1));
      // Only whether the label reads as a number matters; the value put in v is not used.
      float v;
      for (int32_t m = 0; m < c.Categories->Count(); ++m)
        held = held && !ReadFloatField(c.Categories->GetModalite(m)->Label, v);
    }
    // A dataset that does not qualify skips just the delimited text, having already gone through
    // the other two formats.
    if (!held) continue;
    ++textHeld;
    ASSERT_TRUE(WriteText(dir.Path("rt.txt"), *d, {true, true, '\t', AllAttributesChosen(*d)}));
    TListeVariable text;
    ReadTextTyped(dir.Path("rt.txt"), text, {true, '\t', true});
    // The comparison is with original and not with its underscored form, since delimited text
    // keeps the blanks.
    EXPECT_EQ(FirstDifference(Snapshot(text, true), original), "");
  }
  // Without this floor the delimited text could go untested and still pass, if the condition above
  // turned every dataset away.
  EXPECT_GE(textHeld, 8);
}
