// Defining the analysis: the attribute selection's drag-and-drop rules, the
// costs, priors and positive-class dialogs with their validation, and the main
// window's commands that run them on the learning-set grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/workbench/testing/NoWindowsHost.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmFixerClassValue.h"
#include "core/workbench/UFrmFixerCouts.h"
#include "core/workbench/UFrmFixerPriors.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/ULearningSetAccess.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::platform;
using varnel::test::ContinuousColumn;
using varnel::test::DiscreteColumn;
using I = TMainItem;

namespace {

// ---- attribute selection ------------------------------------------------------------------

// " Variables ": x continuous, colour discrete (kind 1), size discrete of kind
// 2, class discrete (kind 1).
class SelectVar : public ::testing::Test {
 protected:
  void SetUp() override {
    Columns.push_back(ContinuousColumn("x", {1, 2}));
    Columns.push_back(DiscreteColumn("colour", {{1, "red"}, {2, "blue"}}, {1, 2}));
    Columns.push_back(DiscreteColumn("size", {{1, "S"}, {2, "L"}}, {1, 2}));
    Columns.back()->Kind = 2;
    Columns.push_back(DiscreteColumn("class", {{1, "yes"}, {2, "no"}}, {1, 2}));
    for (auto& c : Columns) {
      Dialog.LstBoxVar.push_back(c->Name);
      Dialog.LstBoxVarColumns.push_back(c.get());
    }
  }
  std::vector<std::unique_ptr<TDataVar>> Columns;
  TFrmSelectVar Dialog;
};

}  // namespace

TEST_F(SelectVar, DroppingOnAttributesKeepsTheKindsTheMethodAccepts) {
  struct Case {
    int32_t RgType;
    std::vector<std::string> Attributes;
  };
  const Case cases[] = {
      {0, {"colour", "size", "class"}},  // only discrete: kinds 1 and 2
      {1, {"x"}},                        // only continuous
      {2, {"x", "colour", "size", "class"}},
  };
  for (const Case& c : cases) {
    TFrmSelectVar dialog = Dialog;
    dialog.RgType = c.RgType;
    dialog.DropOnAttributes({0, 1, 2, 3});
    EXPECT_EQ(dialog.LstBoxAttributes, c.Attributes) << c.RgType;
    // A second drop adds nothing twice.
    dialog.DropOnAttributes({3, 2, 1, 0});
    EXPECT_EQ(dialog.LstBoxAttributes, c.Attributes) << c.RgType;
    // Attributes without a class: OK stays disabled.
    EXPECT_FALSE(dialog.OkEnabled()) << c.RgType;
  }
}

TEST_F(SelectVar, OnlyAFreeDiscreteColumnOfKindOneBecomesTheClass) {
  Dialog.RgType = 2;
  EXPECT_FALSE(Dialog.OkEnabled());  // empty on creation
  EXPECT_FALSE(Dialog.ClassDragOver(0));  // continuous
  EXPECT_FALSE(Dialog.ClassDragOver(2));  // discrete of kind 2
  EXPECT_FALSE(Dialog.ClassDragOver(7));  // no such item
  Dialog.DropOnClass(2);
  EXPECT_EQ(Dialog.EdClass, "");

  ASSERT_TRUE(Dialog.ClassDragOver(3));
  Dialog.DropOnClass(3);
  EXPECT_EQ(Dialog.EdClass, "class");
  EXPECT_FALSE(Dialog.OkEnabled());  // no attribute yet

  // Every variable dropped on " Attributes ": all but the class.
  Dialog.DropOnAttributes({0, 1, 2, 3});
  EXPECT_EQ(Dialog.LstBoxAttributes, (std::vector<std::string>{"x", "colour", "size"}));
  EXPECT_TRUE(Dialog.OkEnabled());

  // A chosen attribute cannot become the class.
  EXPECT_FALSE(Dialog.ClassDragOver(1));
  Dialog.DropOnClass(1);
  EXPECT_EQ(Dialog.EdClass, "class");
}

// ---- costs and priors -------------------------------------------------------------------------

namespace {

// A class attribute of three categories, with the priors and costs that
// choosing it makes.
class ClassDefinition : public ::testing::Test {
 protected:
  ClassDefinition()
      : Class(DiscreteColumn("class", {{1, "a"}, {2, "b"}, {3, "c"}}, {1, 2, 3})), Priors(3), Costs(3, 3) {
    for (float& cell : Costs.Cells) cell = 1;
    for (int32_t i = 1; i <= 3; ++i) Costs.SetValue(i, i, 0);
  }
  void SetUp() override { InitCalcParameters(); }
  void TearDown() override { FinalizeCalcParameters(); }

  // The next dialog of class D is answered by `fill`, OK when it returns true.
  template <class D, class F>
  void Answer(F fill) {
    Port.Dialogs.push_back([fill](DialogRequest& r) { return fill(dynamic_cast<D&>(r)); });
  }

  ScopedScriptedPort Port;
  std::unique_ptr<TDataVar> Class;
  TVecteur Priors;
  TTableauCroise Costs;
};

}  // namespace

TEST_F(ClassDefinition, TheCostDialogShowsTheMatrixWithActualClassesInRows) {
  Costs.SetValue(1, 3, 7);  // actual a, predicted c
  TFrmFixerCouts dialog;
  dialog.FormShow(*Class, Costs);
  EXPECT_EQ(dialog.K, 3);
  EXPECT_EQ(dialog.ClassAttribute, "class");
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(dialog.Cell(0, i), std::string(1, char('a' + i - 1)));
    EXPECT_EQ(dialog.Cell(i, 0), std::string(1, char('a' + i - 1)));
  }
  EXPECT_EQ(dialog.Cell(3, 1), "7");  // column c, row a
  EXPECT_EQ(dialog.Cell(1, 3), "1");
  EXPECT_EQ(dialog.Cell(2, 2), "0");
}

TEST_F(ClassDefinition, CostsMustBeWholeNumbers) {
  struct Case {
    const char* Text;
    bool Valid;
  };
  const Case cases[] = {
      {"-1", true}, {"12", true}, {" 3 ", true}, {"0", true},
      {"1.5", false}, {"", false}, {"two", false}, {"1e2", false}, {"99999999999", false},
  };
  for (const Case& c : cases) {
    Port.Messages.clear();
    TFrmFixerCouts dialog;
    dialog.FormShow(*Class, Costs);
    dialog.Cell(2, 1) = c.Text;
    dialog.BtnOkClick();
    EXPECT_TRUE(dialog.Confirmed) << c.Text;
    EXPECT_EQ(dialog.Valid, c.Valid) << c.Text;
    EXPECT_EQ(dialog.FormCloseQuery(), c.Valid) << c.Text;
    EXPECT_EQ(Port.MessageTexts(), c.Valid ? std::vector<std::string>{}
                                           : std::vector<std::string>{"One (or several) costs values are wrong"})
        << c.Text;
    if (!c.Valid) {
      EXPECT_EQ(Port.Messages[0].Kind, MessageKind::Error);
    }
  }

  // Cancel after a refused OK: the dialog may close.
  TFrmFixerCouts dialog;
  dialog.FormShow(*Class, Costs);
  dialog.Cell(1, 1) = "x";
  dialog.BtnOkClick();
  dialog.BtnCancelClick();
  EXPECT_FALSE(dialog.Confirmed);
  EXPECT_TRUE(dialog.FormCloseQuery());
}

TEST_F(ClassDefinition, TheCostMatrixChangesOnlyWhenTheDialogClosesWithValidCosts) {
  const std::vector<float> before = Costs.Cells;

  // Cancelled, after editing.
  Answer<TFrmFixerCouts>([](TFrmFixerCouts& d) {
    d.Cell(2, 1) = "5";
    return false;
  });
  EXPECT_FALSE(SetCosts(*Class, Costs));
  EXPECT_EQ(Costs.Cells, before);

  // Confirmed with a wrong cell among good ones: the error box, nothing written.
  Answer<TFrmFixerCouts>([](TFrmFixerCouts& d) {
    d.Cell(2, 1) = "5";
    d.Cell(3, 3) = "0.5";
    return true;
  });
  EXPECT_FALSE(SetCosts(*Class, Costs));
  EXPECT_EQ(Costs.Cells, before);
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"One (or several) costs values are wrong"});

  // Confirmed: cell (column c, row r) is the cost of predicting c for class r;
  // the diagonal is not checked and the margins stay.
  Answer<TFrmFixerCouts>([](TFrmFixerCouts& d) {
    d.Cell(2, 1) = "5";
    d.Cell(1, 3) = "-2";
    d.Cell(2, 2) = "4";
    return true;
  });
  EXPECT_TRUE(SetCosts(*Class, Costs));
  EXPECT_EQ(Costs.GetValue(1, 2), 5);
  EXPECT_EQ(Costs.GetValue(2, 1), 1);
  EXPECT_EQ(Costs.GetValue(3, 1), -2);
  EXPECT_EQ(Costs.GetValue(2, 2), 4);
  EXPECT_EQ(Costs.GetValue(0, 0), 1);
  EXPECT_EQ(Costs.GetValue(0, 2), 1);
}

TEST_F(ClassDefinition, ThePriorsDialogShowsFrequenciesAndTheStoredSize) {
  Priors.SetValue(1, 0.25f);
  Priors.SetValue(2, 0.5f);
  Priors.SetValue(3, 0.25f);
  TFrmFixerPriors dialog;
  dialog.FormShow(*Class, Priors);
  EXPECT_EQ(dialog.Cell(1, 0), "Frequencies");
  EXPECT_EQ(dialog.Cell(0, 2), "b");
  EXPECT_EQ(dialog.Cell(1, 2), "0.5");
  EXPECT_EQ(dialog.Cell(1, 3), "0.25");
  EXPECT_EQ(dialog.EdSize, "100");  // no size stored yet

  Priors.SetValue(0, 250);
  dialog.FormShow(*Class, Priors);
  EXPECT_EQ(dialog.EdSize, "250");
}

TEST_F(ClassDefinition, PriorsAreProportionsSummingToOneWithinAHundredthAndTheSizeANumber) {
  struct Case {
    std::vector<std::string> Priors;
    std::string Size;
    bool Valid;
    const char* Message;  // after OK when refused
  };
  const char* priorsWrong = "One (or several) priors values are wrong";
  const char* sizeWrong = "The size of population must be a positive number";
  const Case cases[] = {
      {{"0.5", "0.3", "0.205"}, "100", true, nullptr},   // sum 1.005
      {{"0.5", "0.3", "0.195"}, "100", true, nullptr},   // sum 0.995
      {{"0.5", "0.3", "0.22"}, "100", false, priorsWrong},  // sum 1.02
      {{"0.5", "0.3", "0.18"}, "100", false, priorsWrong},  // sum 0.98
      {{" 0.2 ", "0.3", "0.5"}, " 1e3 ", true, nullptr},
      {{"0.5", "0,3", "0.2"}, "100", false, priorsWrong},   // "," is no decimal separator
      {{"0.5", "", "0.5"}, "100", false, priorsWrong},
      {{"1.2", "-0.2", "0"}, "100", false, priorsWrong},    // sum 1, but no proportion is negative
      {{"0.5", "0.3", "0.2"}, "many", false, sizeWrong},
      {{"0.5", "0.3", "0.2"}, "", false, sizeWrong},
      {{"0.5", "0.3", "0.2"}, "0", false, sizeWrong},
      {{"0.5", "0.3", "0.2"}, "-10", false, sizeWrong},
  };
  for (const Case& c : cases) {
    const std::string label = c.Priors[0] + "," + c.Priors[1] + "," + c.Priors[2] + " / " + c.Size;
    Port.Messages.clear();
    TFrmFixerPriors dialog;
    dialog.FormShow(*Class, Priors);
    for (int32_t i = 1; i <= 3; ++i) dialog.Cell(1, i) = c.Priors[i - 1];
    dialog.EdSize = c.Size;
    dialog.BtnOkClick();
    EXPECT_EQ(dialog.Valid, c.Valid) << label;
    EXPECT_EQ(dialog.FormCloseQuery(), c.Valid) << label;
    EXPECT_EQ(Port.MessageTexts(), c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{})
        << label;

    TVecteur stored(3);
    EXPECT_EQ(dialog.StorePriors(stored), c.Valid) << label;
    if (c.Valid) {
      double size = 0, first = 0;
      TryReadNumber(c.Size, size);
      TryReadNumber(c.Priors[0], first);
      EXPECT_FLOAT_EQ(stored.GetValue(0), float(size)) << label;
      EXPECT_FLOAT_EQ(stored.GetValue(1), float(first)) << label;
    } else {
      EXPECT_EQ(stored.Data, std::vector<float>(4, 0.0f)) << label;
    }
  }
}

TEST_F(ClassDefinition, ThePriorsAndTheirSizeChangeOnlyWhenTheDialogClosesWithOk) {
  // A refused OK (wrong priors, a new size), then Cancel: nothing at all is
  // stored, not even the size.
  Answer<TFrmFixerPriors>([](TFrmFixerPriors& d) {
    d.Cell(1, 1) = "0.9";
    d.Cell(1, 2) = "0.9";
    d.Cell(1, 3) = "0.9";
    d.EdSize = "500";
    d.BtnOkClick();
    EXPECT_FALSE(d.FormCloseQuery());
    d.BtnCancelClick();
    return false;
  });
  EXPECT_FALSE(SetPriors(*Class, Priors));
  EXPECT_EQ(Priors.Data, std::vector<float>(4, 0.0f));

  // A size that does not parse is refused, not read as 100.
  Port.Messages.clear();
  Answer<TFrmFixerPriors>([](TFrmFixerPriors& d) {
    d.Cell(1, 1) = "0.2";
    d.Cell(1, 2) = "0.3";
    d.Cell(1, 3) = "0.5";
    d.EdSize = "1OO";
    return true;
  });
  EXPECT_FALSE(SetPriors(*Class, Priors));
  EXPECT_EQ(Priors.Data, std::vector<float>(4, 0.0f));
  EXPECT_EQ(Port.MessageTexts(), std::vector<std::string>{"The size of population must be a positive number"});

  // OK: the priors, and the size in element 0.
  Answer<TFrmFixerPriors>([](TFrmFixerPriors& d) {
    EXPECT_EQ(d.EdSize, "100");
    d.Cell(1, 1) = "0.2";
    d.Cell(1, 2) = "0.3";
    d.Cell(1, 3) = "0.5";
    d.EdSize = "40";
    return true;
  });
  EXPECT_TRUE(SetPriors(*Class, Priors));
  EXPECT_EQ(Priors.Data, (std::vector<float>{40, 0.2f, 0.3f, 0.5f}));
}

TEST_F(ClassDefinition, ThePositiveClassIsAPositionAmongTheCategories) {
  int32_t positive = 5;  // no longer a category: the first is offered
  Answer<TFrmFixerClassePositive>([](TFrmFixerClassePositive& d) {
    EXPECT_EQ(d.GroupCaption(), " class ");
    EXPECT_EQ(d.CmbPositiveValue, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.ItemIndex, 0);
    d.ItemIndex = 2;
    return true;
  });
  EXPECT_TRUE(SetPositiveClass(*Class, positive));
  EXPECT_EQ(positive, 2);
  EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionParameters, "pos_value", -1), 2);

  // Shown again on the stored choice; closed without OK, or OK without a
  // choice, nothing changes.
  Answer<TFrmFixerClassePositive>([](TFrmFixerClassePositive& d) {
    EXPECT_EQ(d.ItemIndex, 2);
    d.ItemIndex = 1;
    return false;
  });
  Answer<TFrmFixerClassePositive>([](TFrmFixerClassePositive& d) {
    d.ItemIndex = -1;
    return true;
  });
  EXPECT_FALSE(SetPositiveClass(*Class, positive));
  EXPECT_FALSE(SetPositiveClass(*Class, positive));
  EXPECT_EQ(positive, 2);
  EXPECT_EQ(AlgoParameters().Store.ReadInteger(SectionParameters, "pos_value", -1), 2);
}

// ---- the main window's commands on the learning-set grid ------------------------------------

TEST_F(ClassDefinition, TheMainWindowSetsTheGridsPriorsCostsAndPositiveClass) {
  TApprentissageGrid grid;
  auto data = std::make_unique<TListeVariable>();
  data->Labels = data->LabelClass->Create(3);
  data->ExampleCount = 3;
  data->AddVariable(ContinuousColumn("x", {1, 2, 3}));
  data->AddVariable(DiscreteColumn("class", {{1, "a"}, {2, "b"}, {3, "c"}}, {1, 2, 3}));
  grid.ReplaceDataset(std::move(data));
  TLearningSetGrid access(grid);
  test::NoWindowsHost host;
  TMainCommands commands(host);
  commands.SetLearningSet(&access);

  // Without a class attribute nothing is asked.
  for (I item : {I::SetPriors, I::SetCosts, I::SetPositiveClass}) EXPECT_TRUE(commands.Execute(item));
  EXPECT_TRUE(Port.DialogClasses.empty());

  grid.SetClassAttribute(grid.GetDataset().FindVariable("class"));
  Answer<TFrmFixerPriors>([](TFrmFixerPriors& d) {
    d.Cell(1, 1) = "0.6";
    d.Cell(1, 2) = "0.2";
    d.Cell(1, 3) = "0.2";
    return true;
  });
  Answer<TFrmFixerCouts>([](TFrmFixerCouts& d) {
    d.Cell(1, 2) = "10";
    return true;
  });
  Answer<TFrmFixerClassePositive>([](TFrmFixerClassePositive& d) {
    d.ItemIndex = 1;
    return true;
  });
  for (I item : {I::SetPriors, I::SetCosts, I::SetPositiveClass}) EXPECT_TRUE(commands.Execute(item));
  EXPECT_EQ(Port.DialogClasses,
            (std::vector<std::string>{"TFrmFixerPriors", "TFrmFixerCouts", "TFrmFixerClassePositive"}));
  EXPECT_EQ(grid.Priors->Data, (std::vector<float>{100, 0.6f, 0.2f, 0.2f}));
  EXPECT_EQ(grid.Costs->GetValue(2, 1), 10);
  EXPECT_EQ(grid.PositiveClass, 1);
  EXPECT_EQ(access.GetPriors(), grid.Priors.get());
}
