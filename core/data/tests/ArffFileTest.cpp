// ARFF read and write, and the public ARFF files through every text format.
#include <gtest/gtest.h>

#include <map>

#include "ColumnFixtures.h"
#include "ErrorText.h"
#include "ScriptedPort.h"
#include "TextFormatFixtures.h"
#include "UArffFile.h"
#include "UExceptions.h"
#include "ULegacyDat.h"
#include "UTextFiles.h"

using namespace varnel;
using namespace varnel::test;

namespace {

std::unique_ptr<TListeVariable> Read(const std::string& path) {
  auto d = std::make_unique<TListeVariable>();
  ReadArff(path, *d);
  return d;
}

// Spaces become "_" in names and labels, as the writer does.
DatasetSnapshot Underscored(DatasetSnapshot s) {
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
  EXPECT_EQ(d->GetLabel(3), "3");
}

TEST(ArffReader, QuestionMarkIsMissingForBothKindsAndIsReported) {
  ScratchFolder dir("ar2");
  platform::ScopedScriptedPort port;
  const std::string path = dir.Write("m.arff", "@attribute x numeric\n@attribute k {u,v}\n@data\n1,u\n?,?\n3,v\n");
  const auto d = Read(path);
  // no mean takes the place of the missing value, and "?" is no category
  EXPECT_EQ(Snapshot(*d).Rows, (std::vector<std::vector<std::string>>{{"1", "u"}, {"?", "?"}, {"3", "v"}}));
  EXPECT_EQ(CategoryList(*d->GetVariable(1)), (std::vector<std::string>{"1=u", "2=v"}));
  ASSERT_EQ(port.ReportLines.size(), 5u);
  EXPECT_EQ(port.ReportLines[0], ">> begin post traitement import de " + path);
  EXPECT_EQ(port.ReportLines[1], "x importation, 1 missing data");
  EXPECT_EQ(port.ReportLines[2], "k importation, 1 missing data");
  EXPECT_EQ(port.ReportLines[3], "<< end post traitement import");
  EXPECT_EQ(port.ReportLines[4].rfind("durée importation = ", 0), 0u);
  ASSERT_EQ(port.StatusTexts[1].size(), 1u);
  EXPECT_EQ(port.StatusTexts[1][0].rfind("Exec.Time : ", 0), 0u);
}

TEST(ArffReader, MalformedFilesRaiseAnErrorNamingTheLineAndLeaveTheDataset) {
  ScratchFolder dir("ar3");
  platform::ScopedScriptedPort port;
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
    kept.Init(2, 1);
    EXPECT_EQ(test_support::ErrorText([&] { ReadArff(path, kept); }), path + ", " + error) << text;
    EXPECT_EQ(kept.ExampleCount, 2);
    EXPECT_EQ(kept.Count(), 1);
  }
  TListeVariable d;
  EXPECT_THROW(ReadArff(dir.Path("none.arff"), d), EFOpenError);
  // a short line is missing at its end; a trailing "," adds nothing
  const auto ok = Read(dir.Write("short.arff", "@attribute a numeric\n@attribute b numeric\n@data\n1\n2,3,\n"));
  EXPECT_EQ(Snapshot(*ok).Rows, (std::vector<std::vector<std::string>>{{"1", "?"}, {"2", "3"}}));
}

TEST(ArffWriter, WritesTheFormatWithUnderscoresQuotesAndQuestionMarks) {
  ScratchFolder dir("aw1");
  TListeVariable d;
  d.Init(3, 0);
  d.AddVariable(ContinuousColumn("x", {150.7f, 1e-7f, MissingValue}));
  d.AddVariable(DiscreteColumn("two words", {{1, "a b"}, {2, "c,d"}, {4, "?"}}, {1, 2, MissingValue}));
  d.AddVariable(ContinuousColumn("", {1, 2, 3}));  // an empty name reads back empty
  const std::string path = dir.Path("my data.arff");
  WriteArff(path, d);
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
  EXPECT_EQ(Snapshot(*Read(path)), Underscored(Snapshot(d)));
}

TEST(ArffWriter, DatasetWithoutAttributesReadsBackWithoutAttributes) {
  ScratchFolder dir("aw2");
  platform::ScopedScriptedPort port;
  for (const int32_t examples : {0, 3}) {
    TListeVariable d;
    d.Init(examples, 0);
    WriteArff(dir.Path("empty.arff"), d);
    EXPECT_EQ(ReadBytes(dir.Path("empty.arff")), "@relation empty.arff\r\n@data\r\n");
    // the format holds no example without values
    TListeVariable back;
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
  ASSERT_EQ(files.size(), expected.size()) << SharedDataFolder();
  for (const std::string& file : files) {
    const std::string name = fs::path(file).stem().string();
    SCOPED_TRACE(name);
    const auto d = Read(file);
    const auto& e = expected.at(name);
    EXPECT_EQ(d->ExampleCount, e[0]);
    EXPECT_EQ(d->Count(), e[1]);
    int missing = 0, discrete = 0;
    for (int32_t j = 0; j < d->Count(); ++j) {
      const TDataVar& c = *d->GetVariable(j);
      discrete += c.IsDiscrete();
      for (int32_t i = 1; i <= d->ExampleCount; ++i) missing += IsMissing(c.GetValue(i));
      for (int32_t m = 0; m < c.Categories->Count(); ++m) {
        const std::string& label = c.Categories->GetModalite(m)->Label;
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
  int textHeld = 0;
  for (const std::string& file : SharedArffFiles()) {
    const std::string name = fs::path(file).stem().string();
    SCOPED_TRACE(name);
    const auto d = Read(file);
    const DatasetSnapshot original = Snapshot(*d, true);

    // ARFF holds everything but spaces, which become "_"
    WriteArff(dir.Path("rt.arff"), *d);
    EXPECT_EQ(FirstDifference(Snapshot(*Read(dir.Path("rt.arff")), true), Underscored(original)), "");

    // the older files hold codes and categories; names lose their blanks
    ASSERT_TRUE(WriteLegacyDat(dir.Path("rt.dat"), *d, AllAttributesChosen(*d), {"t", ""}));
    TListeVariable dat;
    ReadLegacyDat(dir.Path("rt.dat"), dat);
    DatasetSnapshot expected = Underscored(original);
    for (int32_t j = 0; j < d->Count(); ++j)  // a discrete attribute without category reads as continuous
      if (d->GetVariable(j)->IsDiscrete() && d->GetVariable(j)->Categories->Count() == 0)
        expected.Attributes[static_cast<size_t>(j)].replace(expected.Attributes[static_cast<size_t>(j)].rfind(' '),
                                                             std::string::npos, " continuous");
    EXPECT_EQ(FirstDifference(Snapshot(dat, true), expected), "");
    for (int32_t j = 0; j < d->Count(); ++j)
      EXPECT_EQ(CategoryList(*dat.GetVariable(j)), Underscored(CategoryList(*d->GetVariable(j))));

    // delimited text holds a dataset whose first example has every value and
    // whose category labels are not numbers
    bool held = true;
    for (int32_t j = 0; j < d->Count(); ++j) {
      const TDataVar& c = *d->GetVariable(j);
      held = held && !IsMissing(c.GetValue(1));
      float v;
      for (int32_t m = 0; m < c.Categories->Count(); ++m)
        held = held && !ReadFloatField(c.Categories->GetModalite(m)->Label, v);
    }
    if (!held) continue;
    ++textHeld;
    ASSERT_TRUE(WriteText(dir.Path("rt.txt"), *d, {true, true, '\t', AllAttributesChosen(*d)}));
    TListeVariable text;
    ReadTextTyped(dir.Path("rt.txt"), text, {true, '\t', true});
    EXPECT_EQ(FirstDifference(Snapshot(text, true), original), "");
  }
  EXPECT_GE(textHeld, 8);
}
