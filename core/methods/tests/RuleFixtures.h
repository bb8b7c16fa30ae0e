// The rule learners' tests: a dataset of testdata/ as the analysis sees it
// (its last column the class attribute), learned and tested through the
// analysis object as the workbench does, with the learner reachable.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/assoc/tests/MiniArff.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"

namespace varnel::ruletest {

inline std::string TestData(const std::string& name) { return std::string(VARNEL_TEST_DATA) + "/" + name; }

struct RuleDataset {
  explicit RuleDataset(const std::string& name) : Data(miniarff::ReadArff(TestData(name))), Grid(*Data, name) {
    const int32_t p = Data->Count();
    Grid.SetClassAttribute(Data->GetVariable(p - 1));
    Grid.GetPredictiveAttributes().OwnsItems = false;
    for (int32_t i = 0; i < p - 1; ++i) Grid.GetPredictiveAttributes().Add(Data->GetVariable(i));
  }
  TDataVar& Class() const { return *Grid.GetClassAttribute(); }
  int32_t Count() const { return Class().Count(); }
  TListeIndividus All() const {
    TListeIndividus list(Count());
    list.FillAll();
    return list;
  }
  std::unique_ptr<TListeVariable> Data;
  TDatasetAnalysisGrid Grid;
};

class RulesOnData : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCalcParameters();
    RegisterLearningFramework();
    RegisterAllMethods();
  }
  void TearDown() override {
    Analysis.reset();
    FinalizeCalcParameters();
  }

  // The store filled by the method's dialog with its defaults, then the keys.
  static void ChooseMethod(const std::string& dialogClass,
                           const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    auto dialog = ParameterDialogClasses().Create(dialogClass, SectionParameters);
    ASSERT_NE(dialog, nullptr);
    dialog->Parameters = &AlgoParameters();
    dialog->Confirm();
    for (const auto& [key, value] : keys) AlgoParameters().Store.WriteString(SectionParameters, key, value);
  }

  // Learns on the examples (showing the model window when asked) and returns
  // the learner.
  template <class L>
  L* Learn(RuleDataset& d, const TListeIndividus& examples, bool show = false) {
    Analysis = BuildAnalysisObject(d.Grid, show);
    EXPECT_NE(Analysis, nullptr);
    if (!Analysis) return nullptr;
    Analysis->Learn(examples, &d.Grid);
    return dynamic_cast<L*>(Analysis->GetMember(0));
  }
  // The error of the learned analysis on the examples.
  double Error(RuleDataset& d, const TListeIndividus& examples) {
    double error = 1;
    std::unique_ptr<TTableauCroise> confusion;
    Analysis->Test(examples, d.Class(), nullptr, error, d.Count(), confusion, d.Grid.GetPredictiveAttributes());
    return error;
  }

  platform::ScopedScriptedPort Port;
  std::unique_ptr<TComiteLearning> Analysis;
};

}  // namespace varnel::ruletest
