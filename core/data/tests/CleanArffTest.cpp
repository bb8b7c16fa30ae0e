// The ARFF batch windows' work: the header cleaner and the ".arb" converter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data/files/UCleanFirst.h"
#include "core/data/files/UCleanSecond.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, named after the test, so that files such as "a.arb" from
// different tests cannot collide. The directory goes with everything in it at the end, and the
// scripted port lives exactly as long as the test.
class CleanArffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    Dir = fs::temp_directory_path() /
          ("varnel_cleanarff_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  // Binary mode keeps "\r\n" and "\n" as written on every platform. The temporary stream closes at
  // the end of its statement, so the file is complete before its path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(Dir / name, std::ios::binary) << text;
    return (Dir / name).string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(Dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path Dir;
  platform::ScopedScriptedPort Port;
};

TEST_F(CleanArffTest, TheCleanerDropsWhatPrecedesTheRelationAndEveryBlankCommentOrIndentedLine) {
  // Everything up to the relation line goes, then blank, "%" and indented lines. The keyword
  // matches despite its capital, and the surviving lines keep their spelling.
  const std::string a = Write("a.arff",
                              "% comment\r\n\r\n% another\r\n@Relation weather\r\n\r\n@attribute x numeric\r\n"
                              "  indented\r\n% inner\r\n@data\r\n1\r\n");
  // Without a relation line nothing is kept, yet an empty output file is still written. The
  // upper-case extension is replaced like the lower-case one.
  const std::string b = Write("b.ARFF", "no relation at all\n");
  std::vector<std::vector<std::string>> shown;
  CleanArffFiles({a, b}, [&](const std::vector<std::string>& lines) { shown.push_back(lines); });
  EXPECT_EQ(Read("a.arb"), "@Relation weather\r\n@attribute x numeric\r\n@data\r\n1\r\n");
  EXPECT_EQ(Read("b.arb"), "");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].front(), "% comment");  // the memo shows the file as loaded

  // A file that cannot be read ends the run; the one before stays.
  fs::remove(Dir / "a.arb");
  // The earlier output was removed first, so its presence afterwards proves that this run had
  // written it before reaching the unreadable file.
  EXPECT_ANY_THROW(CleanArffFiles({a, (Dir / "none.arff").string(), b}));
  EXPECT_TRUE(fs::exists(Dir / "a.arb"));
}

TEST_F(CleanArffTest, TheConverterWritesTheNativeAndTabSeparatedFilesBesideTheArbFile) {
  // The data holds a comment, a blank line and a trailing comma, none of which adds an example or
  // a column: three examples and four attributes remain. The last name has 30 characters, five
  // over the limit.
  const std::string path = Write("a.arb",
                                 "@relation r\n"
                                 "@attribute 'petal length' real\n"
                                 "@attribute outlook {sunny,rain}\n"
                                 "@attribute grade {1,2}\n"
                                 "@attribute a_name_longer_than_twenty_five numeric\n"
                                 "@data\n"
                                 "1.5,sunny,1,10\n"
                                 "% comment\n"
                                 "\n"
                                 "?,?,2,?\n"
                                 "4.5,rain,1,20,\n");
  TApprentissageGrid grid;
  std::vector<std::string> log;
  ConvertArbFiles({path}, grid, [&](const std::string& l) { log.push_back(l); });
  // Three lines of path and counts, a heading for the cut names, one line for the single cut name,
  // and the closing rule make six.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{path, "Nombre de variables : 4", "Individus : 3"}));
  EXPECT_EQ(log[3].rfind("Some names or labels of \"" + path + "\" are longer than 25 characters", 0), 0u);
  EXPECT_EQ(log[4], "  attribute name \"a_name_longer_than_twenty_five\" kept as \"a_name_longer_than_twenty\"");
  EXPECT_EQ(log[5], " ---- ------ ----");

  TListeVariable saved;
  saved.LoadFromFile((Dir / "a.FVM").string());
  ASSERT_EQ(saved.Count(), 4);
  ASSERT_EQ(saved.ExampleCount, 3);
  const TDataVar& length = *saved.GetVariable(0);
  EXPECT_EQ(length.Name, "petal length");
  EXPECT_EQ(length.Kind, 0);
  // The mean is taken over the known values only: (1.5 + 4.5) / 2 = 3. In the same way the fourth
  // column gets (10 + 20) / 2 = 15.
  EXPECT_FLOAT_EQ(length.GetValue(2), 3.0f);  // "?" became the mean
  const TDataVar& outlook = *saved.GetVariable(1);
  EXPECT_NE(outlook.Kind, 0);
  // Codes follow first appearance in the data, not the declared list: sunny 0, "?" 1, rain 2,
  // although rain is declared second.
  EXPECT_EQ(outlook.Categories->CodeOfLabel("sunny"), 0);
  EXPECT_EQ(outlook.Categories->CodeOfLabel("?"), 1);  // "?" is a category of a discrete attribute
  EXPECT_EQ(outlook.Categories->CodeOfLabel("rain"), 2);
  EXPECT_EQ(outlook.GetValue(2), 1.0f);
  const TDataVar& grade = *saved.GetVariable(2);
  // Labels that are numbers get a leading underscore, so "1" is stored and exported as "_1".
  EXPECT_EQ(grade.Categories->CodeOfLabel("_1"), 0);
  EXPECT_EQ(grade.Categories->CodeOfLabel("_2"), 1);
  EXPECT_EQ(saved.GetVariable(3)->Name, "a_name_longer_than_twenty");
  EXPECT_FLOAT_EQ(saved.GetVariable(3)->GetValue(2), 15.0f);

  // The text export shows the filled-in means and the cut name. Lines are joined by "\r\n", with
  // none after the last row.
  EXPECT_EQ(Read("a.TXT"),
            "petal length\toutlook\tgrade\ta_name_longer_than_twenty\r\n"
            "1.5\tsunny\t_1\t10\r\n3\t?\t_2\t15\r\n4.5\train\t_1\t20");

  // The work grid is emptied before each file.
  const std::string empty = Write("e.arb", "@relation e\n@data\n");
  // The grid still holds the four columns of the previous file. Zero counts therefore show that it
  // was cleared even though the new file brings no attribute of its own.
  ConvertArbFile(empty, grid);
  EXPECT_EQ(grid.GetDataset().Count(), 0);
  EXPECT_EQ(grid.GetDataset().ExampleCount, 0);
}

// Long names and labels are cut apart as the import cuts them (two labels
// cut to the same 25 characters became one category), and the log says
// which were cut.
TEST_F(CleanArffTest, TheConverterCutsLongNamesAndLabelsApartAndLogsThem) {
  // With "-1" or "-2" added, the names share their first 25 characters, and so do the labels.
  // Plain cutting would merge them, so 23 characters are kept and "~1" or "~2" brings the length
  // back to 25.
  const std::string name = "synfuels-corporation-cutback";
  const std::string label = "label-longer-than-twenty-five";
  const std::string path = Write("l.arb", "@relation r\n@attribute " + name + "-1 numeric\n@attribute " + name +
                                              "-2 {x,y}\n@data\n1," + label + "-1\n2," + label + "-2\n3," + label +
                                              "-1\n");
  TApprentissageGrid grid;
  std::vector<std::string> log;
  ConvertArbFile(path, grid, [&](const std::string& l) { log.push_back(l); });
  // Attributes are listed before categories, and a category line names its attribute by the cut
  // name. The first label occurs in two rows but is reported once.
  EXPECT_EQ(log, (std::vector<std::string>{
                     path, "Nombre de variables : 2", "Individus : 3",
                     "Some names or labels of \"" + path +
                         "\" are longer than 25 characters and were cut (a cut one that became the same as another "
                         "ends with \"~\" and a number):",
                     "  attribute name \"" + name + "-1\" kept as \"synfuels-corporation-cu~1\"",
                     "  attribute name \"" + name + "-2\" kept as \"synfuels-corporation-cu~2\"",
                     "  category \"" + label + "-1\" kept as \"label-longer-than-twent~1\" in attribute "
                                                  "\"synfuels-corporation-cu~2\"",
                     "  category \"" + label + "-2\" kept as \"label-longer-than-twent~2\" in attribute "
                                                  "\"synfuels-corporation-cu~2\"",
                     " ---- ------ ----"}));
  TListeVariable saved;
  saved.LoadFromFile((Dir / "l.FVM").string());
  ASSERT_EQ(saved.Count(), 2);
  EXPECT_EQ(saved.GetVariable(0)->Name, "synfuels-corporation-cu~1");
  const TDataVar& kind = *saved.GetVariable(1);
  EXPECT_EQ(kind.Name, "synfuels-corporation-cu~2");
  // The two labels stay separate categories, and the third row, repeating the first label, gets
  // code 0 again.
  EXPECT_EQ(kind.Categories->CodeOfLabel("label-longer-than-twent~1"), 0);
  EXPECT_EQ(kind.Categories->CodeOfLabel("label-longer-than-twent~2"), 1);
  EXPECT_EQ(kind.GetValue(2), 1.0f);
  EXPECT_EQ(kind.GetValue(3), 0.0f);
}

}  // namespace
}  // namespace varnel
