// The rule learners and decision lists on public datasets, learned and tested
// through the analysis object as the workbench does.
#include <gtest/gtest.h>

#include "core/methods/UCalcC45.h"
#include "core/methods/rules/UCalcDecisionListIREP.h"
#include "core/methods/rules/UCalcImprovedCN2.h"
#include "core/methods/rules/UCalcRuleInductionC45.h"
#include "core/methods/tests/RuleFixtures.h"

using namespace varnel;
using namespace varnel::ruletest;

namespace {

class RuleLearnersOnData : public RulesOnData {};

TEST_F(RuleLearnersOnData, EveryLearnerLearnsVoteBetterThanTheMajority) {
  RuleDataset d("vote.arff");
  const TListeIndividus all = d.All();
  const char* dialogs[] = {"TFrmDlgPrmCN2", "TFrmDlgPrmCN2Improved", "TFrmDlgC45Rules", "TFrmDlgDLCn2",
                           "TFrmDlgDLIREP"};
  for (const char* dialog : dialogs) {
    SCOPED_TRACE(dialog);
    ChooseMethod(dialog);
    ASSERT_NE(Learn<TLearning>(d, all), nullptr);
    const double error = Error(d, all);
    EXPECT_LT(error, 0.1);
  }
}

}  // namespace
