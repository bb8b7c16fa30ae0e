// The "Selector" form offscreen: what each mode shows, the file list and the
// category checks driving the request, "Start  Coding" closing only when the
// request accepts it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <fstream>

#include "core/text/categorisation/UmainSelector.h"
#include "core/text/ui/UmainSelectorForm.h"
#include "platform/ScriptedPort.h"

namespace varnel::text {
namespace {

namespace fs = std::filesystem;

// Sets up a category list and two texts: a.tlf starts with a tag line naming sport, b.tlf has
// none. The folder name holds only the process id, so the tests of one process reuse it in turn,
// and SetUp clears it each time.
class SelectorForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("varnel-selector-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    std::ofstream(Dir / "categories.txt") << "sport\ncooking\n";
    std::ofstream(Dir / "a.tlf") << "<TOPICS><D>sport</D></TOPICS>\nThe match.\n";
    std::ofstream(Dir / "b.tlf") << "Soup and bread.\n";
    // Installed before a test creates its request, so messages land in the scripted port, where
    // the test can read them.
    Previous = platform::SetPort(&Port);
  }
  void TearDown() override {
    platform::SetPort(Previous);
    fs::remove_all(Dir);
  }
  fs::path Dir;
  platform::ScriptedPort Port;
  platform::UiPort* Previous = nullptr;
};

TEST_F(SelectorForm, ModesTabsAndStartCoding) {
  TClassSelector r(Dir.string());
  // The mode is set before FormShow, and the form is created after both FormShow and DLChange,
  // because its constructor copies the request into the widgets at once.
  r.Mode = SModeFindNewTerms;
  r.FormShow();
  r.DLChange(Dir.string());
  TClassSelectorForm form(r);
  auto* tabs = form.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(form.windowTitle(), "Select and test coding parameters");
  EXPECT_TRUE(tabs->isTabVisible(0));
  EXPECT_TRUE(tabs->isTabVisible(2));
  EXPECT_FALSE(tabs->isTabVisible(3));
  EXPECT_EQ(tabs->tabText(2), "Terms Selection Criteria");
  auto* criteria = form.findChild<QListWidget*>("criter");
  EXPECT_EQ(criteria->count(), 10);
  EXPECT_EQ(criteria->currentItem()->text(), "Chi 2 max");

  // one file chosen: its text and its tags shown
  auto* files = form.findChild<QListWidget*>("FL");
  ASSERT_EQ(files->count(), 2);
  // Selecting a row runs the form's handler, which refills this list. Items are therefore looked
  // up by row at each use, and no item pointer is kept.
  files->item(0)->setSelected(true);
  EXPECT_NE(form.findChild<QPlainTextEdit*>("MemoFile")->toPlainText().indexOf("The match."), -1);
  auto* cats = form.findChild<QListWidget*>("CatListBox");
  ASSERT_EQ(cats->count(), 2);
  // The check comes from the sport tag in the first line of a.tlf.
  EXPECT_EQ(cats->item(0)->checkState(), Qt::Checked);
  // checking "cooking" on the text rewrites the file
  cats->item(1)->setCheckState(Qt::Checked);
  std::ifstream in(Dir / "a.tlf");
  std::string first;
  std::getline(in, first);
  // The new tag follows the existing one. The rewritten line ends in CR LF, and getline removes
  // only the LF, so the CR remains in the expected text.
  EXPECT_EQ(first, "<TOPICS><D>sport</D><D>cooking</D></TOPICS>\r");

  // no class description: the dialog stays open
  form.show();
  form.findChild<QPushButton*>("StartCoding")->click();
  EXPECT_EQ(Port.MessageTexts().back(), "No class description");
  EXPECT_TRUE(form.isVisible());
  // Put directly into the request. It survives the next click, because Collect does not touch
  // QueryListBox.
  r.QueryListBox = {DescribeClass("Sport", true, {"sport"})};
  // Adds to the selection: a.tlf is still selected, so two assignments are expected below.
  files->item(1)->setSelected(true);
  form.findChild<QPushButton*>("StartCoding")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(r.Assignments.size(), 2u);
  EXPECT_TRUE(r.Started);
}

TEST_F(SelectorForm, ResultsModeOnlyShowsTheClasses) {
  TClassSelector r(Dir.string());
  r.DLChange(Dir.string());
  // Each assignment is a file's full path, an equals sign and its class. The list is expected to
  // show the bare file name, and the label the class.
  r.Assignments = {(Dir / "a.tlf").string() + "=Sport", (Dir / "b.tlf").string() + "=Food"};
  r.Mode = SModeShowClassificationResults;
  r.FormShow();
  TClassSelectorForm form(r);
  auto* tabs = form.findChild<QTabWidget*>();
  EXPECT_EQ(form.windowTitle(), "Classification results");
  EXPECT_FALSE(tabs->isTabVisible(0));
  EXPECT_TRUE(tabs->isTabVisible(3));
  EXPECT_EQ(tabs->currentIndex(), 3);
  auto* names = form.findChild<QListWidget*>("ClassifiedTextsNames");
  ASSERT_EQ(names->count(), 2);
  EXPECT_EQ(names->item(1)->text(), "b.tlf");
  // Changing the current row raises the same signal as a click, so the request is asked for row 1
  // and the label follows.
  names->setCurrentRow(1);
  EXPECT_EQ(form.findChild<QLabel*>("AssignedClass")->text(), " Assigned Class : Food");
  EXPECT_EQ(form.findChild<QPushButton*>("StartCoding")->text(), "Close");
}

}  // namespace
}  // namespace varnel::text
