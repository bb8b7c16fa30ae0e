// The regression parameters dialog's rules (its drops, Delete, OK), the
// validation of the confidence level and of a description, and the help
// section the program shows from the README.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/regression/FPARAM.h"
#include "apps/regression/UHelpDrovask.h"

namespace varnel {
namespace {

TFrmParametres Shown() {
  TFrmParametres dialog;
  dialog.FormShow({"y", "a", "b", "c"});
  return dialog;
}

TEST(ParametresDialog, DropsAreRefusedWhereAVariableWouldBeBothEndogenousAndExogenous) {
  TFrmParametres d = Shown();
  d.DropExogenous({"a"});
  EXPECT_FALSE(d.AcceptsEndogenous("a"));  // already exogenous
  d.DropEndogenous("a");
  EXPECT_TRUE(d.Endogenous.empty());
  EXPECT_TRUE(d.AcceptsEndogenous("y"));
  d.DropEndogenous("y");
  EXPECT_EQ(d.Endogenous, "y");
  EXPECT_FALSE(d.AcceptsExogenous("y"));  // the endogenous variable focused
  EXPECT_FALSE(d.AcceptsExogenous("a"));  // already in the list
  EXPECT_FALSE(d.AcceptsExogenous(""));   // no focused item
  EXPECT_TRUE(d.AcceptsExogenous("c"));

  // Several selected names: those not yet in the list, in the variables
  // list's order, never the endogenous one even when selected with others.
  d.DropExogenous({"y", "a", "b", "c"});
  EXPECT_EQ(d.Exogenous, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(d.Endogenous, "y");

  // The endogenous field takes another name in place of the first.
  d.RemoveExogenous(1);
  d.DropEndogenous("b");
  EXPECT_EQ(d.Endogenous, "b");
  EXPECT_EQ(d.Exogenous, (std::vector<std::string>{"a", "c"}));
  d.RemoveExogenous(5);  // no such item: nothing
  EXPECT_EQ(d.Exogenous.size(), 2u);
}

TEST(ParametresDialog, OkIsEnabledWithAnEndogenousAndAnExogenousVariable) {
  TFrmParametres d = Shown();
  EXPECT_FALSE(d.OkEnabled());
  d.DropExogenous({"a"});
  EXPECT_FALSE(d.OkEnabled());
  d.DropEndogenous("y");
  EXPECT_TRUE(d.OkEnabled());
  d.RemoveExogenous(0);  // the last exogenous item
  EXPECT_FALSE(d.OkEnabled());
  d.DropExogenous({"b"});
  d.ClearEndogenous();  // Delete in the endogenous field
  EXPECT_FALSE(d.OkEnabled());
  d.DropEndogenous("y");
  EXPECT_TRUE(d.OkEnabled());

  // With the block panel, the number of blocks must be an integer.
  d.BlockPanelShown = true;
  for (const char* blocks : {"x", "", "2.5", "3x"}) {
    d.Blocks = blocks;
    EXPECT_FALSE(d.OkEnabled()) << blocks;
  }
  d.Blocks = "3";
  EXPECT_TRUE(d.OkEnabled());
  d.BlockPanelShown = false;
  d.Blocks = "x";
  EXPECT_TRUE(d.OkEnabled());

  // Showing the dialog again empties the choice and keeps the other values.
  d.HasConstant = false;
  d.ConfidenceLevel = "90";
  d.FormShow({"u", "v"});
  EXPECT_TRUE(d.Endogenous.empty());
  EXPECT_TRUE(d.Exogenous.empty());
  EXPECT_EQ(d.Variables, (std::vector<std::string>{"u", "v"}));
  EXPECT_FALSE(d.HasConstant);
  EXPECT_EQ(d.ConfidenceLevel, "90");
  EXPECT_EQ(d.Blocks, "x");
}

TEST(ParametresDialog, TheConfidenceLevelIsANumberStrictlyBetween0And100) {
  const std::pair<const char*, double> valid[] = {{"95", 95}, {"1", 1}, {"99", 99}, {"0.5", 0.5}, {"99.9", 99.9}};
  for (const auto& [text, value] : valid) {
    ASSERT_TRUE(ConfidenceLevelValue(text).has_value()) << text;
    EXPECT_EQ(*ConfidenceLevelValue(text), value) << text;
  }
  for (const char* text : {"", "0", "00", "100", "-5", "x", "9x", " 9", "9,5", "inf", "nan", "1e9"})
    EXPECT_FALSE(ConfidenceLevelValue(text).has_value()) << text;

  TFrmParametres d = Shown();
  d.ConfidenceLevel = "0";
  EXPECT_EQ(d.CheckOk(), SBadConfidenceLevel);
  d.ConfidenceLevel = "90";
  EXPECT_EQ(d.CheckOk(), "");
}

TEST(ParametresDialog, ADescriptionIsCheckedBeforeAnEstimation) {
  TRegressionDescription d;
  EXPECT_EQ(CheckDescription(d), SNoEndogenous);
  d.Endogenous = "y";
  EXPECT_EQ(CheckDescription(d), SNoExogenous);
  d.Exogenous = {"a", "b", "a"};
  EXPECT_EQ(CheckDescription(d), std::string(SExogenousTwice) + "a");
  d.Exogenous = {"a", "y"};
  EXPECT_EQ(CheckDescription(d), SEndogenousAlsoExogenous);
  d.Exogenous = {"a", "b"};
  d.ConfidenceLevel = "100";
  EXPECT_EQ(CheckDescription(d), SBadConfidenceLevel);
  d.ConfidenceLevel = "95";
  EXPECT_EQ(CheckDescription(d), "");
}

TEST(DrovaskHelp, TheSectionRunsToTheNextHeadingOfItsLevel) {
  const std::string doc =
      "# Title\r\nintro\r\n## One\r\ntext\r\n### Sub\r\nmore\r\n```\r\n## not a heading\r\n```\r\n## Two\r\nend\r\n";
  EXPECT_EQ(MarkdownSection(doc, "## One"),
            "## One\ntext\n### Sub\nmore\n```\n## not a heading\n```\n");
  EXPECT_EQ(MarkdownSection(doc, "## Two"), "## Two\nend\n");
  EXPECT_EQ(MarkdownSection(doc, "## Three"), "");
  EXPECT_EQ(MarkdownSection(doc, "## On"), "");  // the whole line, exactly
}

TEST(DrovaskHelp, TheUserSeesCaptionsWithoutMarksAndNoDevelopersNote) {
  const struct {
    const char* Readme;
    const char* Help;
  } cases[] = {
      {"| \"&Fichier\" | \"R&éinitialiser\" |", "| \"Fichier\" | \"Réinitialiser\" |"},
      {"\"A &propos...\", \"Save && quit\", a & b, &", "\"A propos...\", \"Save & quit\", a & b, &"},
      {"Start it.<!-- developer --> With `./run x`.<!-- /developer --> Open a file.", "Start it. Open a file."},
      {"a\n<!-- developer -->Only the tests\nreach it.<!-- /developer -->\nb\n", "a\nb\n"},
      {"a <!-- developer -->never closed", "a "},
  };
  for (const auto& c : cases) EXPECT_EQ(UserHelp(c.Readme), c.Help) << c.Readme;
}

TEST(DrovaskHelp, TheReadmeHasTheProgramsSectionWithATopicPerHelpContext) {
  std::ifstream in(std::string(VARNEL_TEST_DATA) + "/../README.md", std::ios::binary);
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string section = MarkdownSection(readme.str(), SHelpSectionHeading);
  ASSERT_FALSE(section.empty());
  EXPECT_EQ(section.find("\n## "), std::string::npos);  // one section only
  EXPECT_EQ(HelpTopicHeading(0), "");
  for (int32_t context : {102, 107, 108, 110, 111, 113, 114, 115, 121, 125, 130}) {
    const std::string heading = HelpTopicHeading(context);
    ASSERT_FALSE(heading.empty()) << context;
    EXPECT_NE(section.find("\n" + heading + "\n"), std::string::npos) << heading;
  }
  // The captions the section tells of are the program's.
  for (const char* caption : {"\"&Regression multiple linéaire...\"", "\"R&éinitialiser\"", "\"Niveau de\nconfiance\"",
                              "\"Editeur de données\"", "\"Résultats de la régression\"",
                              "\"Normalité des résidus -- Tests asymptotiques\"", "\"Traiter l'autocorrélation\"",
                              "\"Tester l'hétéroscédasticité\"", "\"Données Influentes et Points Aberrants\"",
                              "\"Graphiques\"", "\"Regression SUR...\"", "\"Subdivision incomplète,\ndes individus seront ignorés\""})
    EXPECT_NE(section.find(caption), std::string::npos) << caption;
}

}  // namespace
}  // namespace varnel
