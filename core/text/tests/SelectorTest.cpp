/*
 * Tests the choice of texts and classes that comes before term learning or coding: class
 * descriptions are written and parsed, texts are tagged, and the selector dialog is driven through
 * its handlers without a window. In the dialog tests DLChange loads the folder's texts and
 * categories, the fields are then set as a user would, and ButtonClick makes the assignments and
 * stores the settings. A later FormShow in coding mode reads the classes back from that settings
 * file, so the order of these calls matters.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/text/categorisation/UmainSelector.h"
#include "core/text/tests/TextFixture.h"
#include "platform/IniFile.h"

namespace varnel::text {
namespace {

using Selector = testing::TextFolder;

TEST(ClassQueries, DescriptionsParseBackAndMatchTaggedLines) {
  const std::string line = DescribeClass("Food", true, {"cooking", "baking"});
  EXPECT_EQ(line, "Food = OR (  cooking baking )");
  const TClassQuery q = ParseQuery(line);
  EXPECT_EQ(q.Name, "Food");
  EXPECT_TRUE(q.Or);
  EXPECT_EQ(q.Categories, (std::vector<std::string>{"cooking", "baking"}));
  EXPECT_FALSE(ParseQuery("X=AND;(a)").Or);
  EXPECT_FALSE(ParseQuery("X = or ( a )").Or);  // only "OR" exactly

  const std::string onlyB = "<TOPICS><D>b</D></TOPICS>";
  EXPECT_TRUE(QueryMatches(ParseQuery("C = OR ( a b )"), onlyB));
  EXPECT_FALSE(QueryMatches(ParseQuery("C = AND ( a b )"), onlyB));
  EXPECT_TRUE(QueryMatches(ParseQuery("C = AND ( )"), "no tags"));  // no category: every text
}

TEST(ClassQueries, TaggingTogglesOnlyTheGroup) {
  // a text without tags gets a new first line and an empty line
  EXPECT_EQ(ToggleCategoryTag({"Some text"}, "a"),
            (std::vector<std::string>{"<TOPICS><D>a</D></TOPICS>", "", "Some text"}));
  // in the group: added, removed; what the first line holds besides stays
  const std::vector<std::string> tagged = {"Title <TOPICS><D>a</D></TOPICS> rest", "body"};
  EXPECT_EQ(ToggleCategoryTag(tagged, "b")[0], "Title <TOPICS><D>a</D><D>b</D></TOPICS> rest");
  // The call before left its input as it was, so this one starts from a alone; taking it out
  // leaves an empty group rather than no group.
  EXPECT_EQ(ToggleCategoryTag(tagged, "a")[0], "Title <TOPICS></TOPICS> rest");
  EXPECT_EQ(ToggleCategoryTag(tagged, "a")[1], "body");
}

// A text's lines, CR LF or LF; what is no regular file gives no line at once
// (a pipe would wait for a writer, a device never end).
TEST(ClassQueries, LinesOfARegularFileOnly) {
  const std::string folder = ::testing::TempDir() + "varnel-lines-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string text = folder + "/t.txt", pipe = folder + "/pipe";
  ASSERT_TRUE(WriteLinesSafely(text, {"a", "", "b c"}));
  EXPECT_EQ(ReadLines(text), (std::vector<std::string>{"a", "", "b c"}));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& other : {pipe, folder, std::string("/dev/zero")}) EXPECT_TRUE(ReadLines(other).empty());
  std::filesystem::remove_all(folder);
}

TEST_F(Selector, StartCodingAssignsEveryMatchingClass) {
  Write("categories.txt", "sport\ncooking\n");
  Write("a.tlf", "<TOPICS><D>sport</D><D>cooking</D></TOPICS>\ntext\n");
  Write("b.tlf", "<TOPICS><D>cooking</D></TOPICS>\ntext\n");
  Write("c.tlf", "untagged\n");
  Write("d.txt", "not a text file\n");
  TClassSelector s(Folder());
  s.FormShow();
  s.DLChange(Folder());
  // Only the .tlf files are listed, so d.txt is left out. FileSelected holds one flag for each
  // entry here, in the same order.
  EXPECT_EQ(s.Files, (std::vector<std::string>{"a.tlf", "b.tlf", "c.tlf"}));
  EXPECT_EQ(s.Categories, (std::vector<std::string>{"sport", "cooking"}));

  // no class: refused, the dialog stays
  s.FileSelected.assign(3, true);
  EXPECT_FALSE(s.ButtonClick());
  EXPECT_EQ(Port.MessageTexts().back(), "No class description");

  s.CatCheck = {true, false};
  s.CatName = "Sport";
  s.AddClassClick();
  s.CatCheck = {false, true};
  s.CatName = "Food";
  s.OrOperator = false;
  s.AddClassClick();
  ASSERT_EQ(s.QueryListBox.size(), 2u);
  EXPECT_EQ(s.CatName, "");
  s.Words = true;
  s.Sp = "20";
  ASSERT_TRUE(s.ButtonClick());
  const std::string a = (Dir / "a.tlf").string(), b = (Dir / "b.tlf").string(), c = (Dir / "c.tlf").string();
  // The classes are tried in the order they were added, and each match gives an entry: a.tlf has
  // both tags and so two entries, while c.tlf matches nothing and gets Noclass.
  EXPECT_EQ(s.Assignments, (std::vector<std::string>{a + "=Sport", a + "=Food", b + "=Food", c + "=Noclass"}));
  EXPECT_TRUE(s.QueryListBox.empty());

  // the settings file holds the parameters and the classes
  platform::TMemIniFile ini;
  ASSERT_TRUE(ini.LoadFromFile(s.SettingsPath()));
  EXPECT_EQ(ini.ReadInteger("parameters", "coding type", -1), 1);
  EXPECT_EQ(ini.ReadString("parameters", "number of terms", ""), "20");
  // The stored value is the class line without its name, so the name is put back in front before
  // parsing.
  EXPECT_EQ(ParseQuery("Food=" + ini.ReadString("classes", "Food", "")).Categories,
            (std::vector<std::string>{"cooking"}));

  // coding mode reads the classes back
  s.Mode = SModeCodeWithCurrentTerms;
  s.FormShow();
  EXPECT_EQ(s.QueryListBox.size(), 2u);
  EXPECT_FALSE(s.AddRemoveEnabled);
  s.FileSelected = {false, true, false};
  ASSERT_TRUE(s.ButtonClick());
  EXPECT_EQ(s.CodingReady, 1);
  EXPECT_EQ(s.Assignments, (std::vector<std::string>{b + "=Food"}));
}

TEST_F(Selector, RefusalsAndMessages) {
  TClassSelector s(Folder());
  s.Mode = SModeCodeWithCurrentTerms;
  s.FormShow();
  // The scratch folder has no terms yet, so coding mode has nothing to code with: FormShow asks to
  // be closed, and ButtonClick refuses as well and leaves CodingReady at 0.
  EXPECT_TRUE(s.CloseAtShow);
  EXPECT_EQ(Port.MessageTexts().back(), "No List of terms loaded");
  EXPECT_FALSE(s.ButtonClick());
  EXPECT_EQ(s.CodingReady, 0);

  s.CatName = "two words";
  s.AddClassClick();
  EXPECT_EQ(Port.MessageTexts().back(), "invalid Class name");
  s.CatName = "One";
  s.AddClassClick();
  EXPECT_EQ(Port.MessageTexts().back(), "no category selected");
  s.CatNameChange("Abc(d");
  EXPECT_EQ(Port.MessageTexts().back(), "invalid character in Class name");
  // The name is cut at the bracket, so the d behind it is lost too; in a class line the bracket
  // opens the category list.
  EXPECT_EQ(s.CatName, "Abc");
}

TEST_F(Selector, CheckingACategoryRewritesTheShownText) {
  Write("categories.txt", "sport\ncooking\n");
  Write("a.tlf", "Plain first line\nsecond\n");
  TClassSelector s(Folder());
  s.DLChange(Folder());
  s.FileSelected = {true};
  s.FLClick();
  EXPECT_FALSE(s.ETextClassVisible);
  s.CatListBoxClickCheck(1);
  EXPECT_EQ(Read("a.tlf"), "<TOPICS><D>cooking</D></TOPICS>\r\n\r\nPlain first line\r\nsecond\r\n");
  EXPECT_TRUE(s.ETextClassVisible);
  EXPECT_EQ(s.CatListChecked, (std::vector<bool>{false, true}));
  s.CatListBoxClickCheck(1);
  EXPECT_EQ(s.CatListChecked, (std::vector<bool>{false, false}));
  // 8 + 9 characters of tags and 2 for CR LF make 19. The second click empties the group but keeps
  // the line, so the text does not return to its first form.
  EXPECT_EQ(Read("a.tlf").substr(0, 19), "<TOPICS></TOPICS>\r\n");
}

TEST_F(Selector, CurrentTermsAndClassLinesRoundTripThroughTheSettings) {
  TClassSelector s(Folder());
  s.TermListBox = {"alpha", "beta"};
  s.UpdateCurrentTerms();
  Port.Texts.push_back(std::string("gamma"));
  s.NewTerm();
  s.TermSelected = 0;
  s.DeleteTerm();
  EXPECT_EQ(s.TermListBox, (std::vector<std::string>{"beta", "gamma"}));
  platform::TMemIniFile ini;
  ASSERT_TRUE(ini.LoadFromFile(s.SettingsPath()));
  // Still the old list: NewTerm and DeleteTerm changed only the list box after UpdateCurrentTerms
  // had written the file. Each term is stored with its index from 0, so beta has 1.
  EXPECT_EQ(ini.ReadSection("terms"), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(ini.ReadInteger("terms", "beta", -1), 1);

  // a class line whose categories hold "=" and a tab
  s.QueryListBox = {"C = OR (  a=b x\ty )"};
  s.Sp = "3";
  s.ButtonClick();
  s.Mode = SModeCodeWithCurrentTerms;
  s.FormShow();
  ASSERT_EQ(s.QueryListBox.size(), 1u);
  // The = sign separates words as a blank does, so a=b comes back as two categories; a tab does
  // not, so x and y stay one.
  EXPECT_EQ(ParseQuery(s.QueryListBox[0]).Categories, (std::vector<std::string>{"a", "b", "x\ty"}));
}

}  // namespace
}  // namespace varnel::text
