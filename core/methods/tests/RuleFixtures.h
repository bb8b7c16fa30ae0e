// The rule learners' tests: a dataset of testdata/ as the analysis sees it
// (its last column the class attribute), learned and tested through the
// analysis object as the workbench does, with the learner reachable.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"

namespace varnel::ruletest {

inline std::string TestData(const std::string& name) { return std::string(VARNEL_TEST_DATA) + "/" + name; }

// A dataset of the test data, its last column the class attribute.
struct RuleDataset : datatest::Dataset {
  explicit RuleDataset(const std::string& name) : Dataset(TestData(name), name) {}
};

class RulesOnData : public datatest::MethodsOnData {
 protected:
  void TearDown() override {
    Analysis.reset();
    MethodsOnData::TearDown();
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

  std::unique_ptr<TComiteLearning> Analysis;
};

}  // namespace varnel::ruletest
