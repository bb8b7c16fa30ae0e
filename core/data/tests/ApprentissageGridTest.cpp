// The learning-set grid: the analysis definition, its clearing, the editing
// lock and the borrowers of the dataset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/testing/ColumnFixtures.h"
#include "platform/ScriptedPort.h"

namespace varnel {
namespace {

using test::ContinuousColumn;
using test::DiscreteColumn;

struct Panels : TGridStatusPanels {
  std::map<int32_t, std::string> Text;
  void SetPanelText(int32_t panel, const std::string& text) override { Text[panel] = text; }
};
struct CountLines : TExampleCountBox {
  std::vector<std::string> Lines{"x"};
  void SetLines(const std::vector<std::string>& lines) override { Lines = lines; }
};
struct User : TDatasetUser {
  int Released = 0;
  void ReleaseDataset() override { ++Released; }
};

class ApprentissageGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDataModule();
    // x continuous, c with 3 categories, e without any, y continuous; 6 examples.
    auto dataset = std::make_unique<TListeVariable>();
    dataset->Labels = dataset->LabelClass->Create(6);
    dataset->ExampleCount = 6;
    dataset->AddVariable(ContinuousColumn("x", {1, 2, 3, 4, 5, 6}));
    dataset->AddVariable(DiscreteColumn("c", {{1, "a"}, {2, "b"}, {3, "c"}}, {1, 2, 3, 1, 2, 3}));
    dataset->AddVariable(DiscreteColumn("e", {}, {MissingValue, MissingValue, MissingValue, MissingValue,
                                                  MissingValue, MissingValue}));
    dataset->AddVariable(ContinuousColumn("y", {6, 5, 4, 3, 2, 1}));
    Grid.ReplaceDataset(std::move(dataset));
    Grid.AttributeTree = &Tree;
    Grid.ExampleCountBox = &Counts;
    Grid.StatusBar = &Bar;
  }
  TDataVar* Column(const char* name) { return Grid.GetDataset().FindVariable(name); }
  // Class c, predictive x and y, examples 1..3 learning, tree drawn.
  void Define() {
    Grid.SetClassAttribute(Column("c"));
    Grid.PredictiveAttributes.Add(Column("x"));
    Grid.PredictiveAttributes.Add(Column("y"));
    Grid.StratificationAttribute1 = Column("c");
    Grid.SelectRange(1, 3);
    Grid.ShowAttributeTree(Grid.ClassAttribute, Grid.PredictiveAttributes);
  }
  void ExpectCleared() {
    EXPECT_EQ(Grid.ClassAttribute, nullptr);
    EXPECT_EQ(Grid.PredictiveAttributes.Count(), 0);
    EXPECT_EQ(Grid.Priors, nullptr);
    EXPECT_EQ(Grid.Costs, nullptr);
    EXPECT_EQ(Grid.StratificationAttribute1, nullptr);
    EXPECT_EQ(Grid.GetLearningExamples().Size(), 0);
    EXPECT_EQ(Grid.GetIdleExamples().Size(), 0);
    EXPECT_TRUE(Tree.Roots().empty());
    EXPECT_TRUE(Counts.Lines.empty());
  }

  platform::ScopedScriptedPort Port;
  TAttributeTree Tree;
  CountLines Counts;
  Panels Bar;
  TApprentissageGrid Grid;
};

TEST_F(ApprentissageGridTest, ClassAttributeMakesPriorsAndUnitCostsOffTheDiagonal) {
  EXPECT_TRUE(Grid.Editing);
  EXPECT_EQ(Grid.PositiveClass, 0);
  Grid.SetClassAttribute(Column("c"));
  ASSERT_NE(Grid.Priors, nullptr);
  ASSERT_NE(Grid.Costs, nullptr);
  for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(Grid.Priors->GetValue(i), 0.0f);
  for (int32_t i = 0; i <= 3; ++i)
    for (int32_t j = 0; j <= 3; ++j) EXPECT_EQ(Grid.Costs->GetValue(i, j), i == j && i > 0 ? 0.0f : 1.0f) << i << j;

  // Nil keeps the old priors and costs; ClearAnalysis frees them.
  const TVecteur* priors = Grid.Priors.get();
  Grid.SetClassAttribute(nullptr);
  EXPECT_EQ(Grid.Priors.get(), priors);
  Grid.ClearAnalysis();
  EXPECT_EQ(Grid.Priors, nullptr);
  EXPECT_EQ(Grid.Costs, nullptr);

  // Without categories: element 0 only, cell (0, 0) = 1.
  Grid.SetClassAttribute(Column("e"));
  EXPECT_EQ(Grid.Priors->K, 0);
  EXPECT_EQ(Grid.Costs->R, 0);
  EXPECT_EQ(Grid.Costs->GetValue(0, 0), 1.0f);
}

TEST_F(ApprentissageGridTest, EveryReplacementOfTheDatasetClearsTheDefinitionAndReleasesItsBorrowers) {
  auto user = std::make_shared<User>();
  auto gone = std::make_shared<User>();
  // New.
  Define();
  Grid.AddDatasetUser(user);
  Grid.AddDatasetUser(gone);
  gone.reset();  // a borrower that went first is skipped
  ASSERT_FALSE(Tree.Roots().empty());
  Grid.New(2, 2);
  ExpectCleared();
  EXPECT_EQ(user->Released, 1);
  // A second replacement does not release it again.
  Grid.New(1, 1);
  EXPECT_EQ(user->Released, 1);

  // A read that replaces the dataset (the readers, the clipboard hand-over).
  Grid.ReplaceDataset(std::make_unique<TListeVariable>());
  SetUp();
  Define();
  Grid.AddDatasetUser(user);
  Grid.ReplaceDataset(std::make_unique<TListeVariable>());
  ExpectCleared();
  EXPECT_EQ(user->Released, 2);

}

// "&Open..." changes nothing until a file is read: a cancelled dialog (from
// the grid's file menu) or a missing file keeps the analysis, its attribute
// tree and example counts; a complete read clears them with the dataset.
// (The analysis was cleared before the dialog was shown.)
TEST_F(ApprentissageGridTest, OpenClearsTheAnalysisOnlyWhenAFileReplacesTheDataset) {
  const auto& items = Grid.FileMenuItems();
  const auto open = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.Caption == "&Open..."; });
  ASSERT_NE(open, items.end());
  // the attribute tree's texts, children after their parent
  const auto texts = [&] {
    std::vector<std::string> out;
    for (const auto& root : Tree.Roots()) {
      out.push_back(root.Text);
      for (const auto& child : root.Children) out.push_back("  " + child.Text);
    }
    return out;
  };
  Define();
  Counts.Lines = {"6 examples"};
  const std::vector<std::string> tree = texts();
  ASSERT_EQ(tree.size(), 5u);
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("/none.fvm")}) {
    Port.Files.push_back(answer);
    open->Command(Grid);
    EXPECT_EQ(Grid.ClassAttribute, Column("c"));
    EXPECT_EQ(Grid.PredictiveAttributes.Count(), 2);
    EXPECT_NE(Grid.Priors, nullptr);
    EXPECT_EQ(Grid.GetLearningExamples().Size(), 3);
    EXPECT_EQ(texts(), tree);
    EXPECT_EQ(Counts.Lines, std::vector<std::string>{"6 examples"});
    EXPECT_EQ(Grid.GetVariableCount(), 4);
  }

  const std::string path = (std::filesystem::temp_directory_path() / "open_clears.fvm").string();
  Grid.GetDataset().SaveToFile(path);
  Port.Files.push_back(path);
  open->Command(Grid);
  std::filesystem::remove(path);
  ExpectCleared();
  EXPECT_EQ(Grid.GetVariableCount(), 4);
}

TEST_F(ApprentissageGridTest, WhileAnAnalysisExistsKeysThatEditAreRefusedAndTheOthersPass) {
  Grid.SetEditing(false);
  EXPECT_EQ(Bar.Text[0], "Analysis");
  EXPECT_TRUE(Grid.DatasetLocked());
  Grid.SelectCell(1, 2);
  for (char32_t c : {U'7', U'-', U'a'}) {
    char32_t key = c;
    Grid.KeyPress(key);
    EXPECT_EQ(key, 0u);
  }
  for (auto [k, shift] : std::vector<std::pair<uint16_t, TShiftState>>{
           {vk::Back, 0}, {vk::Delete, 0}, {'V', ssCtrl}, {'X', ssCtrl}, {vk::Insert, ssShift}}) {
    uint16_t key = k;
    Grid.KeyDown(key, shift);
    EXPECT_EQ(key, 0u) << k;
  }
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>(8, SEditDuringAnalysis));
  EXPECT_FALSE(Grid.IsEditPending());
  EXPECT_EQ(Grid.GetCellValue(1, 2), 2.0f);
  // Moving and copying are not edits.
  uint16_t down = vk::Down;
  Grid.KeyDown(down, 0);
  EXPECT_EQ(down, vk::Down);
  uint16_t copy = 'C';
  Grid.KeyDown(copy, ssCtrl);
  EXPECT_EQ(Port.Messages.size(), 8u);
  // The editing commands are refused as well.
  Port.Messages.clear();
  Grid.SetSelection({1, 0, 1, 6});
  Grid.DeleteVariables();
  EXPECT_EQ(Grid.GetVariableCount(), 4);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{SEditDuringAnalysis});

  // Editing again: typing reaches the cell.
  Port.Messages.clear();
  Grid.SetEditing(true);
  EXPECT_EQ(Bar.Text[0], "Editing");
  char32_t seven = U'7';
  Grid.KeyPress(seven);
  Grid.SelectCell(2, 2);
  EXPECT_EQ(Grid.GetCellValue(1, 2), 7.0f);
  EXPECT_TRUE(Port.Messages.empty());
}

TEST_F(ApprentissageGridTest, DefineAttributesTakesTheDialogsClassAndAttributesInOrder) {
  TFrmSelectVar seen;
  // Cancel changes nothing.
  Port.Dialogs.push_back([&](platform::DialogRequest& r) {
    seen = static_cast<TFrmSelectVar&>(r);
    return false;
  });
  Grid.DefineAttributes(2);
  EXPECT_EQ(seen.RgType, 1);
  EXPECT_EQ(seen.LstBoxVar, (std::vector<std::string>{"x", "c", "e", "y"}));
  EXPECT_EQ(seen.LstBoxVarColumns[3], Column("y"));
  EXPECT_TRUE(seen.EdClass.empty());
  EXPECT_TRUE(seen.LstBoxAttributes.empty());
  EXPECT_EQ(Grid.ClassAttribute, nullptr);

  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    auto& d = static_cast<TFrmSelectVar&>(r);
    d.EdClass = "c";
    d.LstBoxAttributes = {"y", "x"};
    return true;
  });
  Grid.DefineAttributes(3);
  EXPECT_EQ(Grid.ClassAttribute, Column("c"));
  ASSERT_NE(Grid.Costs, nullptr);
  EXPECT_EQ(Grid.Costs->R, 3);
  ASSERT_EQ(Grid.PredictiveAttributes.Count(), 2);
  EXPECT_EQ(Grid.PredictiveAttributes.Get(0), Column("y"));
  EXPECT_EQ(Grid.PredictiveAttributes.Get(1), Column("x"));
  ASSERT_EQ(Tree.Roots().size(), 2u);
  EXPECT_EQ(Tree.Roots()[0].Children.at(0).Text, "c");
  EXPECT_EQ(Tree.Roots()[0].Children.at(0).ImageIndex, kTreeImageDiscrete);
  EXPECT_EQ(Tree.Roots()[1].Children.at(0).Text, "y");
  EXPECT_EQ(Tree.Roots()[1].Children.at(0).ImageIndex, kTreeImageContinuous);

  // Confirmed without a class (the dialog should not allow it): nothing changes.
  Port.Dialogs.push_back([](platform::DialogRequest& r) {
    static_cast<TFrmSelectVar&>(r).LstBoxAttributes = {"x"};
    return true;
  });
  Grid.DefineAttributes(3);
  EXPECT_EQ(Grid.ClassAttribute, Column("c"));
  EXPECT_EQ(Grid.PredictiveAttributes.Count(), 2);
}

TEST_F(ApprentissageGridTest, FreedColumnsAndChangedExamplesLeaveTheDefinition) {
  Define();
  // Deleting the class and x: the definition keeps only y.
  Grid.SetSelection({1, 0, 2, 0});
  Grid.DeleteVariables();
  ASSERT_EQ(Grid.GetVariableCount(), 2);
  EXPECT_EQ(Grid.ClassAttribute, nullptr);
  EXPECT_EQ(Grid.Priors, nullptr);
  EXPECT_EQ(Grid.StratificationAttribute1, nullptr);
  ASSERT_EQ(Grid.PredictiveAttributes.Count(), 1);
  EXPECT_EQ(Grid.PredictiveAttributes.Get(0), Column("y"));
  EXPECT_EQ(Tree.Roots()[1].Children.size(), 1u);
  // The selection still splits the six examples.
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 3);

  // Examples deleted: the lists would name examples that are gone.
  const TListeIndividus* learning = &Grid.GetLearningExamples();
  Grid.DeleteExampleRange(5, 6);
  EXPECT_EQ(Grid.GetLearningExamples().Size(), 0);
  EXPECT_EQ(Grid.GetIdleExamples().Size(), 0);
  // A new selection fills the same list objects (windows borrow them).
  Grid.SelectRange(1, 2);
  EXPECT_EQ(&Grid.GetLearningExamples(), learning);
  Grid.SelectRandom(50);
  EXPECT_EQ(&Grid.GetLearningExamples(), learning);
  EXPECT_EQ(Grid.GetLearningExamples().Size() + Grid.GetIdleExamples().Size(), 4);
}

}  // namespace
}  // namespace varnel
