// Sparse text, the older data-and-description files and the HTML table.
#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <set>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
            "LAMBDA = 51 ;       TAILLE = 2 ;\r\n"
            "DONNEES = 36 octets, CRC32 D3730451 ;");  // the data file written with it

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

namespace {

// Runs f in a child process given a few seconds: what it wrote to its pipe,
// or "no answer within N s" when it had to be stopped (a reader waiting on a
// pipe or reading a device without end).
std::string InChildWithin(const std::function<std::string()>& f, unsigned seconds) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(seconds);
    const std::string text = f();
    if (!text.empty() && ::write(fds[1], text.data(), text.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "no answer within " + std::to_string(seconds) + " s (signal " +
                                  std::to_string(WTERMSIG(status)) + ")";
  return text;
}

}  // namespace

// A pipe, a device or a folder given as a data file is refused at once by
// every reader, saying what it is: none waits for a pipe's writer, reads a
// device without end or fills the memory with it.
TEST(TextReaders, EveryReaderRefusesWhatIsNotARegularFile) {
  ScratchFolder dir("nonregular");
  ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.Dir / "folder");
  const struct {
    const char* Name;
    std::string Target;
    std::string Reason;
  } kinds[] = {
      {"pipe", dir.Path("pipe"), "It is a pipe, not a regular file"},
      {"zero", "/dev/zero", "It is a device, not a regular file"},
      {"random", "/dev/urandom", "It is a device, not a regular file"},
      {"folder", dir.Path("folder"), "It is a folder, not a file"},
  };
  const struct {
    const char* Extension;
    std::function<void(const std::string&, TListeVariable&)> Read;
  } readers[] = {
      {".fvm", [](const std::string& p, TListeVariable& d) { LoadNativeFile(d, p); }},
      {".fvz", [](const std::string& p, TListeVariable& d) { LoadNativeFile(d, p); }},
      {".zvm", [](const std::string& p, TListeVariable& d) { LoadNativeFile(d, p); }},
      {".arff", [](const std::string& p, TListeVariable& d) { ReadArff(p, d); }},
      {".txt", [](const std::string& p, TListeVariable& d) { ReadTextTyped(p, d, {true, '\t', true}); }},
      {".csv", [](const std::string& p, TListeVariable& d) { ReadTextNumeric(p, d, {false, ',', false}); }},
      {".data", [](const std::string& p, TListeVariable& d) { ReadSparseText(p, d); }},
      {".dat", [](const std::string& p, TListeVariable& d) { ReadLegacyDat(p, d); }},
  };
  for (const auto& kind : kinds) {
    for (const auto& reader : readers) {
      const std::string path = dir.Path(std::string(kind.Name) + reader.Extension);
      fs::create_symlink(kind.Target, path);
      const std::string said = InChildWithin(
          [&] {
            platform::ScopedScriptedPort port;
            TListeVariable d;
            return test_support::ErrorText([&] { reader.Read(path, d); });
          },
          10);
      EXPECT_EQ(said, "Cannot open file \"" + path + "\". " + kind.Reason);
    }
  }
}

namespace {

// Two datasets of the same shape for the older pair of files: a and b differ
// in their values, category labels and one name.
std::unique_ptr<TListeVariable> PairDataset(bool second) {
  auto d = std::make_unique<TListeVariable>();
  d->Init(3, 0);
  d->AddVariable(ContinuousColumn(second ? "width" : "length", {1.5f, second ? 8.0f : 7.0f, 3.0f}));
  d->AddVariable(DiscreteColumn("kind", {{1, second ? "big" : "small"}, {2, second ? "tiny" : "large"}}, {1, 2, 1}));
  return d;
}

}  // namespace

// The description the system writes names the data file it was written with
// (its size and CRC-32): beside another data file, of the same shape or not,
// it refuses the pair, naming both files; a description without that line
// (an older program's) reads with any data as before.
TEST(LegacyDat, ADescriptionRefusesADataFileItWasNotWrittenWith) {
  ScratchFolder dir("ldpair");
  fs::create_directories(dir.Dir / "a");
  fs::create_directories(dir.Dir / "b");
  const std::string a = dir.Path("a/o.dat"), b = dir.Path("b/o.dat");
  ASSERT_TRUE(WriteLegacyDat(a, *PairDataset(false), "11", {"", "kind"}));
  ASSERT_TRUE(WriteLegacyDat(b, *PairDataset(true), "11", {"", "kind"}));
  const std::string data = ReadBytes(a), par = ReadBytes(dir.Path("a/o.par"));
  ASSERT_EQ(data.size(), ReadBytes(b).size());  // the same size: only the checksum tells them apart
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                                       static_cast<uInt>(data.size()))));
  EXPECT_EQ(par.substr(par.rfind("\r\n") + 2), "DONNEES = " + std::to_string(data.size()) + " octets, CRC32 " + crc + " ;");

  TListeVariable back;
  ReadLegacyDat(a, back);
  EXPECT_EQ(Snapshot(back).Attributes, (std::vector<std::string>{"length continuous", "kind discrete"}));

  // b's description beside a's data
  fs::copy_file(dir.Path("b/o.par"), dir.Path("a/o.par"), fs::copy_options::overwrite_existing);
  const std::string bPar = ReadBytes(dir.Path("b/o.par"));
  const std::string bStamp = bPar.substr(bPar.rfind("CRC32 ") + 6, 8);
  EXPECT_EQ(test_support::ErrorText([&] { ReadLegacyDat(a, back); }),
            "\"" + a + "\" does not match its description \"" + dir.Path("a/o.par") +
                "\", which was written with a data file of " + std::to_string(data.size()) + " bytes (CRC32 " + bStamp +
                ") where \"" + a + "\" has " + std::to_string(data.size()) + " bytes (CRC32 " + crc +
                "): a save of the two files was cut short, or one was changed without the other. Without the "
                "description's last line (\"DONNEES = ...\") the two are read together all the same.");
  // without its last line, the older form, it reads with the data beside it
  dir.Write("a/o.par", bPar.substr(0, bPar.rfind("\r\n")));
  ReadLegacyDat(a, back);
  EXPECT_EQ(Snapshot(back).Attributes, (std::vector<std::string>{"width continuous", "kind discrete"}));
  EXPECT_EQ(Snapshot(back).Rows[1], (std::vector<std::string>{"7", "tiny"}));
}

// A save of the pair killed at any system call leaves the old pair, the new
// pair, or a pair the reader refuses; never a mixed pair that reads. The
// saving process is traced and killed at its k-th system call stop (the
// entry to or the return from a call), for every k until a save runs whole;
// then at the entry to and the return from each of its renames, where the
// files change, so that every state between them is seen whatever the calls
// before them.
TEST(LegacyDat, ASaveKilledAtAnySystemCallLeavesNoMixedPairThatReads) {
  // in memory when it can be: each round syncs its files twice
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("varnel-ldkill-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "o.dat").string();
  const auto oldData = PairDataset(false), newData = PairDataset(true);
  // what the old and the new pair read as
  DatasetSnapshot oldRead, newRead;
  {
    TListeVariable d;
    ASSERT_TRUE(WriteLegacyDat(path, *oldData, "11", {"", "kind"}));
    ReadLegacyDat(path, d);
    oldRead = Snapshot(d, true);
    ASSERT_TRUE(WriteLegacyDat(path, *newData, "11", {"", "kind"}));
    ReadLegacyDat(path, d);
    newRead = Snapshot(d, true);
  }
  // Saves the new pair over the old one in a traced child, killed at the
  // stop that stopAt picks (stops counted from 0, renames alone counted from
  // 0); what the files then read as: "old", "new" or "refused". "whole" is
  // added when the save ran to its end.
  enum class Count { Stops, Renames };
  const auto saveKilledAt = [&](Count count, int at) -> std::string {
    if (!WriteLegacyDat(path, *oldData, "11", {"", "kind"})) return "old pair not written";
    const pid_t child = ::fork();
    if (child == 0) {
      if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(99);
      ::raise(SIGSTOP);
      WriteLegacyDat(path, *newData, "11", {"", "kind"});
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 99) return "untraceable";
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int stops = 0, renames = 0, deliver = 0;
    bool inRename = false, killed = false;
    for (;;) {
      ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(deliver)));
      deliver = 0;
      if (::waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status)) break;
      if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
        deliver = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
        continue;
      }
      __ptrace_syscall_info info{};
      ::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info);
      const bool entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
      if (entry) {
        const auto nr = static_cast<long>(info.entry.nr);
        inRename = nr == SYS_renameat || nr == SYS_renameat2
#ifdef SYS_rename
                   || nr == SYS_rename
#endif
            ;
      }
      const bool hit = count == Count::Stops ? stops == at : inRename && renames == at;
      ++stops;
      if (inRename) renames += 1;
      if (!entry) inRename = false;
      if (hit) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        killed = true;
        break;
      }
    }
    TListeVariable d;
    std::string said;
    try {
      ReadLegacyDat(path, d);
      said = Snapshot(d, true) == oldRead ? "old" : Snapshot(d, true) == newRead ? "new" : "a mixed pair that reads";
    } catch (const EReadError& e) {
      said = std::string(e.what()).find("does not match its description") != std::string::npos
                 ? "refused"
                 : std::string("refused for another reason: ") + e.what();
    }
    return killed ? said : said + " whole";
  };
  for (int k = 0;; ++k) {
    const std::string said = saveKilledAt(Count::Stops, k);
    if (said == "untraceable") GTEST_SKIP() << "processes cannot be traced here";
    if (said.ends_with(" whole")) {
      EXPECT_EQ(said, "new whole");
      break;
    }
    EXPECT_TRUE(said == "old" || said == "new" || said == "refused") << "killed at stop " << k << ": " << said;
    ASSERT_LT(k, 100000);
  }
  // at each rename's entry and return: the description is renamed first
  std::vector<std::string> states;
  for (int r = 0;; ++r) {
    const std::string said = saveKilledAt(Count::Renames, r);
    if (said.ends_with(" whole")) break;
    states.push_back(said);
    ASSERT_LT(r, 100);
  }
  // each rename of the pair (the backups made first are links, not renames)
  EXPECT_EQ(states, (std::vector<std::string>{"old", "refused", "refused", "new"}));
  fs::remove_all(folder);
}
