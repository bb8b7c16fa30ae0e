// Sparse text, the older data-and-description files and the HTML table.
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <random>
#include <set>

#include <sys/resource.h>

#include "core/data/dialogs/askex2.h"
#include "core/data/dialogs/AskExVrn.h"
#include "core/data/files/UArffFile.h"
#include "core/data/files/UHtmlTable.h"
#include "core/data/files/ULegacyDat.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/files/USparseText.h"
#include "core/data/model/UExceptions.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"
#include "core/data/tests/TextFormatFixtures.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// a continuous, b discrete (x 1, y 2), c discrete (p 1, q 2): 2 examples
std::unique_ptr<TListeVariable> ThreeAttributes() {
  auto d = std::make_unique<TListeVariable>();
  d->Init(2, 0);
  d->AddVariable(ContinuousColumn("a", {150.7f, MissingValue}));
  d->AddVariable(DiscreteColumn("b", {{1, "x"}, {2, "y"}}, {1, 2}));
  d->AddVariable(DiscreteColumn("c", {{1, "p"}, {2, "q"}}, {2, MissingValue}));
  d->SetLabel(1, "first one");
  return d;
}

}  // namespace

TEST(SparseText, PairsInAnyOrderAbsentValuesZeroAndDecimals) {
  ScratchFolder dir("sp1");
  TListeVariable d;
  ReadSparseText(dir.Write("s.txt", "2 3:1.5 1:4\r\n7\n1 2:0.125\n"), d);
  EXPECT_EQ(Snapshot(d).Attributes,
            (std::vector<std::string>{"classe continuous", "V1 continuous", "V2 continuous", "V3 continuous"}));
  // a line holding only a class value has every other value 0
  EXPECT_EQ(Snapshot(d).Rows, (std::vector<std::vector<std::string>>{
                                  {"2", "4", "0", "1.5"}, {"7", "0", "0", "0"}, {"1", "0", "0.125", "0"}}));
  EXPECT_EQ(d.GetVariable(3)->Decimals, 2);  // one digit after the point
  EXPECT_EQ(d.GetVariable(2)->Decimals, 3);
}

TEST(SparseText, UnreadableClassOrIndexIsAnErrorThatLeavesTheDataset) {
  ScratchFolder dir("sp2");
  for (const std::string text : {"1 1:2\nx 1:2\n", "1 a:2\n", "1 2\n", "1 0:5\n"}) {
    TListeVariable kept;
    kept.Init(2, 1);
    EXPECT_THROW(ReadSparseText(dir.Write("s.txt", text), kept), EReadError) << text;
    EXPECT_EQ(kept.ExampleCount, 2);
  }
}

TEST(SparseText, TableBeyondWhatTheFileHoldsIsRefusedNamingTheLineAndTheValue) {
  ScratchFolder dir("sp3");
  const std::string longPair(5000, '7');
  const struct {
    std::string Text;
    std::string Error;  // after "PATH, line "
  } cases[] = {
      {"1 2147483647:1", "1: index 2147483647 is beyond what a file of 14 bytes can hold"},
      {"1 1:1\n0 3:2 4000000:1\n", "2: index 4000000 is beyond what a file of 22 bytes can hold"},
      // 250,001 attributes (the class and V1 .. V250000) hold 3 examples in a small file
      {"1 250000:1\n2\n3\n4\n", "4: example 4 with 250000 attributes is beyond what a file of 17 bytes can hold"},
      // a message quotes at most 80 characters of a token
      {"1 " + longPair + "\n", "1: \"" + longPair.substr(0, 80) + "...\" is not an index and a value"},
      {longPair + "x 1:1\n", "1: the class value \"" + longPair.substr(0, 80) + "...\" is not a number"},
  };
  for (const auto& [text, error] : cases) {
    const std::string path = dir.Write("s.txt", text);
    TListeVariable kept;
    kept.Init(2, 1);
    EXPECT_EQ(test_support::ErrorText([&] { ReadSparseText(path, kept); }), path + ", line " + error)
        << text.substr(0, 40);
    EXPECT_EQ(kept.ExampleCount, 2);
  }
}

TEST(LegacyDat, DescriptionOfChosenAttributesWithClassAndOthers) {
  ScratchFolder dir("ld1");
  const auto d = ThreeAttributes();
  ASSERT_TRUE(WriteLegacyDat(dir.Path("o.dat"), *d, "101", {"", "c"}));
  EXPECT_EQ(ReadBytes(dir.Path("o.dat")), "first_one 150.7 2\r\n2 -99999 -99999\r\n");
  EXPECT_EQ(ReadBytes(dir.Path("o.par")),
            "TITRE : Sans titre;\r\n\r\n"
            "VARIABLE\r\n"
            "a : MINI=0,MAXI=2\r\n"
            "c : p=1,q=2;"
            "\r\n\r\n"
            "ENDOGENE = 3 ;\r\n\r\n"
            "EXOGENE = 1 ;\r\n\r\n"
            "SEGMENTATION ;\r\n"
            "LAMBDA = 51 ;       TAILLE = 2 ;");

  TListeVariable back;
  ReadLegacyDat(dir.Path("o.dat"), back);
  EXPECT_EQ(Snapshot(back, true).Attributes, (std::vector<std::string>{"a continuous", "c discrete"}));
  EXPECT_EQ(Snapshot(back, true).Rows,
            (std::vector<std::vector<std::string>>{{"first_one", "150.7", "q"}, {"2", "?", "?"}}));
  EXPECT_EQ(CategoryList(*back.GetVariable(1)), (std::vector<std::string>{"1=p", "2=q"}));
}

TEST(LegacyDat, LastContinuousEntryAndEveryOtherPositionInExogene) {
  ScratchFolder dir("ld2");
  const auto d = ThreeAttributes();
  d->GetVariable(2)->Kind = 0;  // c continuous
  d->GetVariable(2)->Categories->FreeAll();
  ASSERT_TRUE(WriteLegacyDat(dir.Path("o.dat"), *d, "111", {"My title", "b"}));
  const std::string par = ReadBytes(dir.Path("o.par"));
  EXPECT_NE(par.find("TITRE : My title;\r\n"), std::string::npos);
  EXPECT_NE(par.find("b : x=1,y=2\r\nc : MINI=0,MAXI=2;\r\n\r\n\r\nENDOGENE = 2 ;"), std::string::npos) << par;
  EXPECT_NE(par.find("EXOGENE = 1 ,3 ;"), std::string::npos) << par;
}

TEST(LegacyDat, UnreadableDescriptionKeepsTheDataWithNumberedNames) {
  ScratchFolder dir("ld3");
  dir.Write("d.dat", "e1 1 2\re2\t3\t\r\ne3 5  6");  // CR, tab, two spaces give a missing field
  TListeVariable d;
  ReadLegacyDat(dir.Path("d.dat"), d);  // no d.par
  EXPECT_EQ(Snapshot(d, true).Attributes,
            (std::vector<std::string>{"Var_0 continuous", "Var_1 continuous", "Var_2 continuous"}));
  EXPECT_EQ(Snapshot(d, true).Rows, (std::vector<std::vector<std::string>>{
                                        {"e1", "1", "2", "?"}, {"e2", "3", "?", "?"}, {"e3", "5", "?", "6"}}));
  dir.Write("d.par", "TITRE : t;\r\n\r\nVARIABLE\r\nx : a=1,b=zz;");  // a code that is not a number
  ReadLegacyDat(dir.Path("d.dat"), d);
  EXPECT_EQ(d.GetVariable(0)->Name, "Var_0");
  EXPECT_TRUE(d.GetVariable(0)->IsContinuous());
  EXPECT_THROW(ReadLegacyDat(dir.Path("none.dat"), d), EFOpenError);
}

TEST(LegacyDat, ValuesThatAreNoCategoryCodeReadAsMissingCountedPerAttribute) {
  ScratchFolder dir("ld5");
  platform::ScopedScriptedPort port;
  dir.Write("d.dat", "e1 1 1 2.5\r\ne2 5.1 2 7\r\ne3 4 9 -99999\r\ne4 2 \r\n");
  dir.Write("d.par", "TITRE : t;\r\n\r\nVARIABLE\r\nk : a=1,b=2,c=4\r\nm : x=1,y=2\r\nz : MINI=0,MAXI=2;\r\n");
  TListeVariable d;
  ReadLegacyDat(dir.Path("d.dat"), d);
  // 5.1 is no code, 4 is c, 9 is not listed; the empty field and -99999 are missing already
  EXPECT_EQ(Snapshot(d).Rows, (std::vector<std::vector<std::string>>{
                                  {"a", "x", "2.5"}, {"?", "y", "7"}, {"c", "?", "?"}, {"b", "?", "?"}}));
  EXPECT_EQ(port.ReportLines, (std::vector<std::string>{"k importation, 1 missing data (no category code)",
                                                        "m importation, 1 missing data (no category code)"}));
}

TEST(LegacyDat, UnusableDescriptionKeepsTheDataAndReportsItsLine) {
  ScratchFolder dir("ld6");
  dir.Write("d.dat", "e1 1 2\r\ne2 2 1\r\n");
  const std::string head = "TITRE : t;\r\n\r\nVARIABLE\r\n";
  const struct {
    std::string Entries;
    std::string Fault;  // after "PATH, line "
  } cases[] = {
      {"x : a=1,b=1\r\ny : p=1,q=2;", "4: the code 1 is given to both \"a\" and \"b\""},
      {"x : a=1,b=2\r\ny : p=1,q=zz;", "5: the code \"zz\" of \"q\" is not an integer"},
      {"x : a=1,b=2\r\ny : p=1\r\nz : MINI=0,MAXI=2;", "6: the description has 3 attributes, the data 2"},
  };
  for (const auto& [entries, fault] : cases) {
    platform::ScopedScriptedPort port;
    const std::string par = dir.Write("d.par", head + entries);
    TListeVariable d;
    ReadLegacyDat(dir.Path("d.dat"), d);
    EXPECT_EQ(Snapshot(d, true).Attributes, (std::vector<std::string>{"Var_0 continuous", "Var_1 continuous"}));
    EXPECT_EQ(Snapshot(d, true).Rows, (std::vector<std::vector<std::string>>{{"e1", "1", "2"}, {"e2", "2", "1"}}));
    EXPECT_EQ(port.ReportLines,
              (std::vector<std::string>{par + ", line " + fault + "; the attributes are named Var_0, Var_1, ..."}));
  }
}

// Names and labels of the description longer than the 25 characters kept
// are cut apart from each other, as the other readers cut them, and returned
// for the warning (two names, and two labels of an attribute, became one).
TEST(LegacyDat, LongNamesAndLabelsAreCutApartAndReturned) {
  ScratchFolder dir("ld9");
  platform::ScopedScriptedPort port;
  const std::string name = "synfuels-corporation-cutback";
  const std::string label = "label-longer-than-twenty-five";
  dir.Write("d.dat", "e1 1 2 2\r\ne2 2 3 3\r\ne3 4 5 7\r\n");
  dir.Write("d.par", "TITRE : t;\r\n\r\nVARIABLE\r\n" + name + "-1 : MINI=0,MAXI=2\r\n" + name +
                         "-2 : MINI=0,MAXI=2\r\nshort : " + label + "-1=2," + label + "-2=3,x=7;\r\n");
  TListeVariable d;
  const auto cut = ReadLegacyDat(dir.Path("d.dat"), d);
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetVariable(0)->Name, "synfuels-corporation-cu~1");
  EXPECT_EQ(d.GetVariable(1)->Name, "synfuels-corporation-cu~2");
  // the description's codes stay with the labels kept apart
  EXPECT_EQ(CategoryList(*d.GetVariable(2)),
            (std::vector<std::string>{"2=label-longer-than-twent~1", "3=label-longer-than-twent~2", "7=x"}));
  EXPECT_EQ(Snapshot(d).Rows[1][2], "label-longer-than-twent~2");
  std::vector<std::string> told;
  for (const TCutText& c : cut)
    told.push_back((c.Category ? c.Attribute + ": " : "") + c.Original + " -> " + c.Kept);
  EXPECT_EQ(told, (std::vector<std::string>{
                      name + "-1 -> synfuels-corporation-cu~1",
                      name + "-2 -> synfuels-corporation-cu~2",
                      "short: " + label + "-1 -> label-longer-than-twent~1",
                      "short: " + label + "-2 -> label-longer-than-twent~2",
                  }));
}

// A data file without an example line: the description alone tells the
// attributes, so that a dataset of no example keeps them through a save (they
// were lost, the description's entries outnumbering the data's columns).
TEST(LegacyDat, WithoutExamplesTheDescriptionGivesTheAttributes) {
  ScratchFolder dir("ld8");
  TListeVariable d;
  d.Init(0, 0);
  d.AddVariable(ContinuousColumn("a", {}));
  d.AddVariable(DiscreteColumn("b", {{3, "x"}, {1, "y"}}, {}));
  ASSERT_TRUE(WriteLegacyDat(dir.Path("o.dat"), d, "11", {}));
  EXPECT_EQ(ReadBytes(dir.Path("o.dat")), "");
  TListeVariable back;
  back.Init(2, 1);
  ReadLegacyDat(dir.Path("o.dat"), back);
  EXPECT_EQ(back.ExampleCount, 0);
  EXPECT_EQ(Snapshot(back).Attributes, (std::vector<std::string>{"a continuous", "b discrete"}));
  EXPECT_EQ(CategoryList(*back.GetVariable(1)), (std::vector<std::string>{"1=y", "3=x"}));
  EXPECT_EQ(back.GetVariable(1)->Count(), 0);
  // without a usable description: no attribute
  std::filesystem::remove(dir.Path("o.par"));
  ReadLegacyDat(dir.Path("o.dat"), back);
  EXPECT_EQ(back.Count(), 0);
}

TEST(LegacyDat, ExportAsksForAttributesThenTitleAndClass) {
  ScratchFolder dir("ld4");
  const auto d = ThreeAttributes();
  d->GetVariable(2)->Categories->AddCategory(0, "zero");  // c has a code 0: no class choice
  platform::ScopedScriptedPort port;
  EXPECT_FALSE(ExportLegacyDat(dir.Path("o.dat"), *d));  // cancelled
  EXPECT_FALSE(fs::exists(dir.Path("o.dat")));

  port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& dialog = dynamic_cast<TFrmAskEx2&>(r);
    EXPECT_FALSE(dialog.LabelBoxVisible);
    return true;  // "All Variables"
  });
  port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& dialog = dynamic_cast<TFrmAskExVrn&>(r);
    EXPECT_EQ(dialog.ClassChoices, (std::vector<std::string>{"b"}));
    EXPECT_EQ(dialog.ClassIndex, 0);
    dialog.Title = "T";
    return true;
  });
  EXPECT_TRUE(ExportLegacyDat(dir.Path("o.dat"), *d));
  EXPECT_NE(ReadBytes(dir.Path("o.par")).find("ENDOGENE = 2 ;\r\n\r\nEXOGENE = 1 ,3 ;"), std::string::npos);

  EXPECT_FALSE(WriteLegacyDat(dir.Path("p.dat"), *d, "10", {}));
  EXPECT_EQ(port.MessageTexts().back(), SBadWhichVars);
  EXPECT_FALSE(fs::exists(dir.Path("p.dat")));
}

namespace {

// One example, one discrete attribute of many long category labels: a small
// data file and a large description.
std::unique_ptr<TListeVariable> ManyCategories() {
  std::vector<std::pair<int32_t, std::string>> categories;
  for (int32_t k = 1; k <= 400; ++k) categories.emplace_back(k, "category_label_number_" + std::to_string(k));
  auto d = std::make_unique<TListeVariable>();
  d->Init(1, 0);
  d->AddVariable(DiscreteColumn("k", categories, {7}));
  return d;
}

}  // namespace

// The data file and its description replace the old pair together: when the
// description cannot be written (a full disk) or cannot take the place of the
// old one, both old files stay as they were and nothing else is left.
TEST(LegacyDat, AFailedSaveLeavesBothOldFiles) {
  ScratchFolder dir("ld5");
  std::unique_ptr<writefaults::FullDisk> limit;
  const std::pair<const char*, std::function<void()>> breakages[] = {
      {"full disk", [&] { limit = std::make_unique<writefaults::FullDisk>(4096); }},
      {"description replaced by a folder",
       [&] {
         fs::remove(dir.Path("o.par"));
         fs::create_directory(dir.Path("o.par"));
       }},
  };
  const auto big = ManyCategories();
  for (const auto& [what, breakage] : breakages) {
    ASSERT_TRUE(WriteLegacyDat(dir.Path("o.dat"), *ThreeAttributes(), "111", {"old", "b"})) << what;
    const std::string data = ReadBytes(dir.Path("o.dat"));
    const std::string description = ReadBytes(dir.Path("o.par"));
    breakage();
    EXPECT_THROW(WriteLegacyDat(dir.Path("o.dat"), *big, "1", {}), EVarnelError) << what;
    limit.reset();
    EXPECT_EQ(ReadBytes(dir.Path("o.dat")), data) << what;
    if (fs::is_regular_file(dir.Path("o.par"))) {
      EXPECT_EQ(ReadBytes(dir.Path("o.par")), description) << what;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"o.dat", "o.par"})) << what;
    fs::remove_all(dir.Path("o.par"));
  }
  // with room enough the new pair is written
  ASSERT_TRUE(WriteLegacyDat(dir.Path("o.dat"), *big, "1", {}));
  TListeVariable back;
  ReadLegacyDat(dir.Path("o.dat"), back);
  EXPECT_EQ(back.GetVariable(0)->Categories->Count(), 400);
}

// Both files hold Windows-1252: bytes that would also form UTF-8 ("Â°" is
// the two bytes C2 B0, the UTF-8 form of "°") are read as Windows-1252, and
// such names and labels come back as written.
TEST(LegacyDat, Windows1252IsNeverReadAsUtf8) {
  ScratchFolder dir("ld6");
  dir.Write("w.dat", "\xC2\xB0" "C 1\r\n");
  dir.Write("w.par", "TITRE : t;\r\n\r\nVARIABLE\r\nT\xC2\xB0 : \xC2\xB0" "C=1;\r\n");
  TListeVariable d;
  ReadLegacyDat(dir.Path("w.dat"), d);
  EXPECT_EQ(Snapshot(d, true).Rows, (std::vector<std::vector<std::string>>{{"\xC3\x82\xC2\xB0" "C", "\xC3\x82\xC2\xB0" "C"}}));
  EXPECT_EQ(d.GetVariable(0)->Name, "T\xC3\x82\xC2\xB0");

  ASSERT_TRUE(WriteLegacyDat(dir.Path("again.dat"), d, "1", {}));
  TListeVariable back;
  ReadLegacyDat(dir.Path("again.dat"), back);
  EXPECT_EQ(Snapshot(back, true), Snapshot(d, true));
  EXPECT_EQ(back.GetVariable(0)->Name, d.GetVariable(0)->Name);
}

// Names and labels outside Windows-1252 would all become "?" (two categories
// merging into one): the export names them and asks first; only the chosen
// attributes count.
TEST(LegacyDat, ExportAsksBeforeLosingCharactersOutsideTheCodePage) {
  ScratchFolder dir("ld7");
  auto d = std::make_unique<TListeVariable>();
  d->Init(2, 0);
  d->AddVariable(ContinuousColumn("a", {150.7f, MissingValue}));
  d->AddVariable(DiscreteColumn("b", {{1, "x"}, {2, "y"}}, {1, 2}));
  d->AddVariable(DiscreteColumn("c", {{1, "\xCE\xB1\xCE\xB2"}, {2, "\xCE\xB3\xCE\xB4"}}, {2, 1}));
  platform::ScopedScriptedPort port;
  const auto chooseAndConfirm = [&](std::set<int32_t> selected, std::deque<platform::Answer> answers) {
    port.Messages.clear();
    port.Answers = std::move(answers);
    port.Dialogs.push_back([selected](platform::DialogRequest& r) {
      dynamic_cast<TFrmAskEx2&>(r).Attributes.Selected = selected;
      return true;
    });
    port.Dialogs.push_back([](platform::DialogRequest&) { return true; });
    return ExportLegacyDat(dir.Path("o.dat"), *d);
  };
  EXPECT_FALSE(chooseAndConfirm({0}, {platform::Answer::No}));
  EXPECT_FALSE(fs::exists(dir.Path("o.dat")));
  ASSERT_EQ(port.Messages.size(), 1u);
  EXPECT_EQ(port.Messages[0].Text,
            CodePageWarning(dir.Path("o.dat"), {"category \"\xCE\xB1\xCE\xB2\" of attribute \"c\"",
                                                "category \"\xCE\xB3\xCE\xB4\" of attribute \"c\""}) +
                "\n\nSave anyway?");

  EXPECT_TRUE(chooseAndConfirm({1, 2}, {}));  // c not chosen: nothing is lost, nothing asked
  EXPECT_TRUE(port.Messages.empty());
  EXPECT_TRUE(chooseAndConfirm({0}, {platform::Answer::Yes}));
  EXPECT_EQ(port.Messages.size(), 1u);
  EXPECT_NE(ReadBytes(dir.Path("o.par")).find("c : ?\?=1,?\?=2;"), std::string::npos);
}

TEST(HtmlTable, OneLineDocumentWithEscapedTexts) {
  ScratchFolder dir("ht1");
  TListeVariable d;
  d.Init(2, 0);
  d.AddVariable(ContinuousColumn("a<b", {1.5f, MissingValue}));
  d.AddVariable(DiscreteColumn("k", {{1, "R&D"}, {2, "x>y"}}, {2, MissingValue}));
  d.SetLabel(1, "<e1>");
  WriteHtml(dir.Path("t.html"), d);
  EXPECT_EQ(ReadBytes(dir.Path("t.html")),
            "<HTML><BODY STYLE=\"font-family:verdana,sans-serif;font-size:x-small\">"
            "<TABLE STYLE=\"font-family:verdana,sans-serif;font-size:x-small\" CELLPADDING=2 CELLSPACING=2>"
            "<TR BGCOLOR=\"#CCCCCC\" CELLSPACING=\"2\"><TH>ID</TH><TH>a&lt;b</TH><TH>k</TH></TR>"
            "<TR BGCOLOR=\"#F0F0F0\" ALIGN=\"right\"><TD>&lt;e1&gt;</TD><TD>1.50</TD><TD>x&gt;y</TD></TR>"
            "<TR BGCOLOR=\"#F0F0F0\" ALIGN=\"right\"><TD>2</TD><TD>-99999.00</TD><TD></TD></TR>"
            "</TABLE></BODY></HTML>");

  // the characters of the code page in Windows-1252, the others as numeric
  // character references (nothing becomes "?")
  TListeVariable g;
  g.Init(1, 0);
  g.AddVariable(DiscreteColumn("\xCE\xB1\xC3\xA9", {{1, "\xE2\x82\xAC<\xE6\x97\xA5"}}, {1}));
  WriteHtml(dir.Path("g.html"), g);
  const std::string html = ReadBytes(dir.Path("g.html"));
  EXPECT_NE(html.find("<TH>&#945;\xE9</TH>"), std::string::npos) << html;
  EXPECT_NE(html.find("<TD>\x80&lt;&#26085;</TD>"), std::string::npos) << html;
}

TEST(TextReaders, ArbitraryBytesGiveADatasetOrAnErrorNeverACrash) {
  ScratchFolder dir("fz1");
  platform::ScopedScriptedPort port;
  std::mt19937 rng(12345);
  const std::string alphabet = "@attribute{}@data,'\"\\?%:;= \t\r\n0123456789.-eE+abcXYZ\xE9\xC3";
  for (int round = 0; round < 200; ++round) {
    std::string text = round % 3 == 0 ? "@attribute a numeric\n@attribute 'b c' {x}\n@data\n" : "";
    const size_t length = rng() % 400;
    for (size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
    dir.Write("f.arff", text);
    dir.Write("f.dat", text);
    dir.Write("f.par", "TITRE : t;\r\n\r\nVARIABLE\r\n" + text);
    const auto attempt = [&](auto read) {
      TListeVariable d;
      try {
        read(d);
      } catch (const EVarnelError&) {
        return;
      }
      for (int32_t j = 0; j < d.Count(); ++j) EXPECT_EQ(d.GetVariable(j)->Count(), d.ExampleCount);
    };
    attempt([&](TListeVariable& d) { ReadArff(dir.Path("f.arff"), d); });
    attempt([&](TListeVariable& d) { ReadSparseText(dir.Path("f.dat"), d); });
    attempt([&](TListeVariable& d) { ReadLegacyDat(dir.Path("f.dat"), d); });
    attempt([&](TListeVariable& d) { ReadTextTyped(dir.Path("f.dat"), d, {true, ',', true}); });
    attempt([&](TListeVariable& d) { ReadTextNumeric(dir.Path("f.dat"), d, {false, ' ', false}); });
  }
}

TEST(TextReaders, WideFilesGiveAColumnListOfTheirOwnSize) {
  ScratchFolder dir("wide");
  platform::ScopedScriptedPort port;
  // 25 attributes: a list grown 10 entries at a time would hold 30
  std::string tabs = "x", arff, sparse = "1 24:1\n";
  for (int j = 1; j <= 25; ++j) {
    tabs += "\t" + std::to_string(j);
    arff += "@attribute a" + std::to_string(j) + " numeric\n";
  }
  arff += "@data\n";
  const std::function<void(TListeVariable&)> readers[] = {
      [&](TListeVariable& d) { ReadTextTyped(dir.Write("w.txt", tabs), d, {false, '\t', true}); },
      [&](TListeVariable& d) { ReadLegacyDat(dir.Write("w.dat", tabs), d); },
      [&](TListeVariable& d) { ReadArff(dir.Write("w.arff", arff), d); },
      [&](TListeVariable& d) { ReadSparseText(dir.Write("w.data", sparse), d); },
  };
  for (const auto& read : readers) {
    TListeVariable d;
    read(d);
    EXPECT_EQ(d.Count(), 25);
    EXPECT_EQ(d.Capacity(), 25);
  }
}
