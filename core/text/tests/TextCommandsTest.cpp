// The "&Text" menu end to end on the example corpus: the best terms into the
// grid, the description file saved and loaded, new texts coded and classified
// by a model learned on the terms.
#include <unistd.h>

#include "core/data/grid/ApprentissageGrid.h"
#include "core/methods/UAllMethods.h"
#include "core/text/categorisation/UmainSelector.h"
#include "core/text/categorisation/UTextCommands.h"
#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/tests/TextFixture.h"
#include "core/workbench/testing/NoWindowsHost.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/ULearningSetAccess.h"

namespace varnel::text {
namespace {

namespace fs = std::filesystem;

class TextMenu : public testing::TextFolder {
 protected:
  void SetUp() override {
    TextFolder::SetUp();
    InitCalcParameters(TProgramKind::Workbench);
    RegisterLearningFramework();
    RegisterAllMethods();
    // the example corpus in a scratch copy (tagging rewrites texts)
    fs::copy(fs::path(VARNEL_TEST_DATA).parent_path() / "examples" / "texts", Dir / "texts");
    Selector().Folder = Folder();
    Commands.SetLearningSet(&Access);
  }
  void TearDown() override {
    FreeAnalysisObject();
    TextFolder::TearDown();
  }

  // The selector answered: every text of the corpus, the classes given.
  void AnswerSelector(std::vector<std::string> classes, int criterion = 3) {
    Port.Dialogs.push_back([this, classes, criterion](platform::DialogRequest& r) {
      auto& s = dynamic_cast<TClassSelector&>(r);
      s.DLChange((Dir / "texts").string());
      s.FileSelected.assign(s.Files.size(), true);
      if (s.Mode == SModeFindNewTerms) {
        s.QueryListBox = classes;
        s.Criter = criterion;
        s.Sp = "30";
        s.MinDF = "2";
      }
      return true;
    });
  }
  void Run(int item) { BuildTextMenu()[static_cast<std::size_t>(item)].Run(Commands); }
  // Naive Bayes learned on the coded texts: the first column the class, the
  // terms the predictive attributes.
  void LearnNaiveBayesOnTheTerms() {
    TListeVariable& data = Grid.GetDataset();
    Grid.ClassAttribute = data.GetVariable(0);
    Grid.PredictiveAttributes.OwnsItems = false;
    for (int32_t i = 1; i < data.Count(); ++i) Grid.PredictiveAttributes.Add(data.GetVariable(i));
    ChooseMethodByClassName("TNaiveBayes");
    Commands.Learning();
  }

  TApprentissageGrid Grid;
  TLearningSetGrid Access{Grid};
  test::NoWindowsHost Host;
  TMainCommands Commands{Host};
};

TEST_F(TextMenu, TheMenuHasItsFiveCommandsInOrder) {
  std::vector<std::string> captions;
  for (const auto& c : BuildTextMenu()) captions.push_back(c.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Find best terms", "&Save current terms", "&Load terms",
                                                "&Code new texts with current terms", "Cl&assify new texts"}));
  Run(4);  // no model
  EXPECT_EQ(Port.MessageTexts().back(), "No classifier available");
}

TEST_F(TextMenu, BestTermsLearnedCodedSavedLoadedAndClassified) {
  AnswerSelector({DescribeClass("Sport", true, {"sport"}), DescribeClass("Food", true, {"cooking"}),
                  DescribeClass("Computing", true, {"computing"})});
  Run(0);
  // no stopwords.txt in the folder: said, and learning goes on
  EXPECT_EQ(Port.MessageTexts().front(), "Stopwords list does not exist");
  TListeVariable& data = Grid.GetDataset();
  // 36 texts, three of them in two classes
  ASSERT_EQ(data.ExampleCount, 39);
  ASSERT_GT(data.Count(), 10);
  EXPECT_EQ(data.GetVariable(0)->Name, "Class");
  EXPECT_EQ(CategoryLabels(*data.GetVariable(0)), (std::vector<std::string>{"Sport", "Food", "Computing"}));
  std::vector<std::string> terms;
  for (int32_t i = 1; i < data.Count(); ++i) terms.push_back(data.GetVariable(i)->Name);
  EXPECT_NE(std::find(terms.begin(), terms.end(), "goal"), terms.end());  // stemmed words
  EXPECT_EQ(std::find(terms.begin(), terms.end(), "the"), terms.end());

  // the description file: saved, then loaded over the settings
  const std::string tgm = (Dir / "saved.TGM").string();
  Port.Files.push_back(tgm);
  Run(1);
  EXPECT_EQ(Read("saved.TGM"), Read("TextParameters.ini"));
  Port.Files.push_back(std::nullopt);
  Run(1);
  EXPECT_EQ(Port.MessageTexts().back(), "no description loaded");
  const std::string saved = Read("TextParameters.ini");
  Write("TextParameters.ini", "[terms]\nother=1\n");
  Port.Files.push_back(tgm);
  Run(2);
  EXPECT_EQ(Read("TextParameters.ini"), saved);
  Port.Files.push_back((Dir / "missing.TGM").string());
  Run(2);
  EXPECT_EQ(Port.MessageTexts().back(), "Attributes List could not be loaded\nCannot read file \"" +
                                            (Dir / "missing.TGM").string() + "\". No such file or directory");
  EXPECT_EQ(Read("TextParameters.ini"), saved);

  // learn naive Bayes on the terms, then classify the texts again
  LearnNaiveBayesOnTheTerms();
  ASSERT_TRUE(Commands.HasAnalysis());
  AnswerSelector({});
  Port.Dialogs.push_back([](platform::DialogRequest& r) {  // the results, shown
    EXPECT_EQ(dynamic_cast<TClassSelector&>(r).Mode, SModeShowClassificationResults);
    return true;
  });
  Run(4);
  const TClassSelector& s = Selector();
  // one line a text and class description (three texts are in two), its class the model's
  ASSERT_EQ(s.Assignments.size(), 39u);
  int right = 0;
  for (const std::string& a : s.Assignments) {
    const std::string text = Read("texts/" + fs::path(AssignmentPath(a)).filename().string());
    const std::string cls = AssignmentClass(a);
    right += (cls == "Sport" && text.find("<D>sport</D>") != std::string::npos) ||
             (cls == "Food" && text.find("<D>cooking</D>") != std::string::npos) ||
             (cls == "Computing" && text.find("<D>computing</D>") != std::string::npos);
  }
  EXPECT_GE(right, 30);  // the largest class alone would be right 14 times
  EXPECT_EQ(s.ClassifiedTextsNames.size(), 39u);
  EXPECT_TRUE(s.CloseButton);
}

TEST_F(TextMenu, CodingWithOtherTermsThanTheModelsIsRefused) {
  AnswerSelector({DescribeClass("Sport", true, {"sport"}), DescribeClass("Other", true, {"cooking", "computing"})},
                 9);
  Run(0);
  LearnNaiveBayesOnTheTerms();
  ASSERT_TRUE(Commands.HasAnalysis());
  // other terms in the settings: the model's are missing
  Write("TextParameters.ini", "[parameters]\ncoding type=1\n[classes]\nSport=OR ( sport )\n[terms]\nzzz=1\n");
  AnswerSelector({});
  const std::size_t dialogs = Port.DialogClasses.size();
  Run(4);
  EXPECT_NE(Port.MessageTexts().back().find("is missing"), std::string::npos);
  EXPECT_EQ(Port.DialogClasses.size(), dialogs + 1);  // no results shown

  // coding new texts installs the settings' terms in the grid
  FreeAnalysisObject();
  Grid.SetEditing(true);
  AnswerSelector({});
  Run(3);
  EXPECT_EQ(Grid.GetDataset().Count(), 2);
  EXPECT_EQ(Grid.GetDataset().GetVariable(1)->Name, "zzz");
}

}  // namespace
}  // namespace varnel::text
