// Every learning method as one unit: its dialog writes the rows of its
// settings table in order with the dialog's defaults, and a learner built on
// what the dialog wrote with values other than the defaults sees each of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/methods/discriminant/UCalcLinearDAThread.h"
#include "core/methods/discriminant/UCalcLinearDAThreadBis.h"
#include "core/methods/discriminant/UCalcQuadraticDA.h"
#include "core/methods/discriminant/UFrmDlgDiscriminant.h"
#include "core/methods/neighbours/UFrmDlgNeighbours.h"
#include "core/methods/oblivious/UFrmDlgObliviousTree.h"
#include "core/methods/perceptron/UFrmDlgSimpleMLP.h"
#include "core/methods/rules/UFrmDlgRuleInduction.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UFrmDlgDecisionTree.h"
#include "core/methods/UAllMethods.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/ScriptedPort.h"
#include "platform/WorkerPool.h"

using namespace varnel;
using namespace varnel::treetest;

namespace {

// Runs each learning method from its dialog to its learner. Cases() is the table: a method, an
// edit of its dialog, and the checks on the learner built from the result. The fixture's
// Confirmed() creates the dialog by class name, confirms it into a parameter section and hands
// back the section's lines. One test compares the table with the declared methods, one the
// unedited dialog's lines with the settings table, and one builds a learner from the edited
// section and runs the case's checks. The learners are only constructed here, not trained, so the
// checks read state set up at creation.
struct MethodCase {
  const TMethodUnit& Method;
  // Gives every field of the dialog a value other than its default.
  std::function<void(TFormParameters&)> Edit;
  // The keys the dialog writes without a control, and the values the store
  // then gets in their place.
  std::vector<std::pair<std::string, std::string>> Fixed;
  // What the learner built on the section must hold.
  std::function<void(TLearning&)> Seen;
  // The "MethodName" the dialog writes when it is not the registry's caption.
  const char* MethodName = nullptr;
};

// Adapts an edit of one dialog class to the common signature the table stores. D is named by the
// caller because the edits are generic lambdas, from which it cannot be deduced. The reference
// cast throws std::bad_cast when the registered dialog is not a D.
template <class D>
std::function<void(TFormParameters&)> Edit(std::function<void(D&)> edit) {
  // The edit is captured by value because the returned function lives on in the static table, long
  // after the argument is gone.
  return [edit](TFormParameters& dialog) { edit(dynamic_cast<D&>(dialog)); };
}

// Counterpart of Edit for the learner. It casts a pointer instead of a reference, so a learner of
// the wrong class is reported as a test failure. The assertion returns from this lambda only: the
// check is skipped and the calling loop goes on to its next case.
template <class L>
std::function<void(TLearning&)> Seen(std::function<void(L&)> check) {
  return [check](TLearning& learner) {
    auto* typed = dynamic_cast<L*>(&learner);
    ASSERT_NE(typed, nullptr);
    check(*typed);
  };
}

// The sampling keys of a tree learner.
void ExpectSampling(const TArbreDecision& tree, float mode, float part) {
  EXPECT_EQ(tree.Parameters[ParamSamplingMode], mode);
  EXPECT_EQ(tree.Parameters[ParamSamplingPart], part);
}

// The split level of ChAID: Split corrected for k tests.
float SplitLevel(double split, double k) { return float(1.0 - std::pow(1.0 - split, 1.0 / k)); }

const std::vector<MethodCase>& Cases() {
  // Entries are initialised by position: method, edit, fixed keys, check and, where needed, the
  // written name. Built on the first call and shared by the tests afterwards.
  static const std::vector<MethodCase> cases = {
      {LimitedSearchMethod, Edit<TFrmSimpleAlgo>([](auto& d) {
         d.Depth = 7;
         d.Sampling = 2;
         d.SamplingPart = 1234;
       }),
       {},
       Seen<TArbreDecision>([](auto& t) {
         // Slot 1 is addressed by number here and in the next two cases. Its meaning depends on
         // the learner: a depth here, a confidence level for ID3 and GID3.
         EXPECT_EQ(t.Parameters[1], 7);
         ExpectSampling(t, 2, 1234);
       })},
      {ID3Method, Edit<TFrmDlgID3>([](auto& d) {
         d.ConfidenceLevel = "0.2";
         d.Sampling = 3;
         d.SamplingPart = 77;
       }),
       {},
       Seen<TArbreDecisionID3>([](auto& t) {
         EXPECT_EQ(t.Parameters[1], 0.2f);
         ExpectSampling(t, 3, 77);
       })},
      {GID3Method, Edit<TFrmDlgGID3>([](auto& d) {
         d.ConfidenceLevel = "0.2";
         d.Tolerance = "1.5";
         d.Sampling = 1;
         d.SamplingPart = 66;
       }),
       {},
       Seen<TArbreDecisionGID3>([](auto& t) {
         EXPECT_EQ(t.Parameters[1], 0.2f);
         EXPECT_EQ(t.Parameters[ParamTolerance], 1.5f);
         ExpectSampling(t, 1, 66);
       })},
      {Assistant86Method, Edit<TFrmDlgAssistant86>([](auto& d) {
         d.AttributeSuitability = "2.5";
         // The dialog takes this frequency and the node weight below as whole percentages. The
         // learner holds fractions, so 80 must arrive as 0.8 and 10 as 0.1.
         d.ClassFrequency = 80;
         d.NodeWeight = 10;
         d.Sampling = 1;
         d.SamplingPart = 55;
       }),
       {},
       Seen<TArbreDecisionAssistant86>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamAttributeSuitability], 2.5f);
         EXPECT_EQ(t.Parameters[ParamClassFrequency], 0.8f);
         EXPECT_EQ(t.Parameters[ParamNodeWeight], 0.1f);
         ExpectSampling(t, 1, 55);
       })},
      // Two input attributes: three tests come from "ValueBonferroni".
      {ChAIDMethod, Edit<TFrmDlgChAID>([](auto& d) {
         d.Merge = "0.1";
         d.Split = "0.02";
         d.TypeBonferroni = 1;
         d.ValueBonferroni = 3;
         d.Sampling = 2;
         d.SamplingPart = 44;
       }),
       {},
       Seen<TArbreDecisionChAID>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamMergeLevel], 0.1f);
         // With Split 0.02 and three tests the level is 1 - 0.98^(1/3), about 0.0067. The
         // comparison is exact, so the learner has to calculate in double and round to float at
         // the end, as SplitLevel does.
         EXPECT_EQ(t.Parameters[ParamSplitLevel], SplitLevel(0.02, 3));
         ExpectSampling(t, 2, 44);
       })},
      {C45Method, Edit<TFrmDlgC45>([](auto& d) {
         d.ConfidenceLevel = 10;
         d.LeafSize = 5;
         d.Sampling = 1;
         d.SamplingPart = 33;
       }),
       {},
       Seen<TArbreDecisionC45>([](auto& t) {
         // The level is edited as a percentage and stored as a fraction: 10 becomes 0.1. The other
         // C4.5 variants in this table follow the same rule.
         EXPECT_EQ(t.Parameters[ParamConfidenceFactor], 0.1f);
         EXPECT_EQ(t.Parameters[ParamLeafSize], 5);
         ExpectSampling(t, 1, 33);
       })},
      // The plain measure: +Rho.
      {C45ImprovedMethod, Edit<TFrmDlgC45Improved>([](auto& d) {
         d.ConfidenceLevel = 40;
         d.Rho = "1.5";
         d.ImprovedGainRatio = false;
         d.Sampling = 2;
         d.SamplingPart = 22;
       }),
       {},
       Seen<TArbreDecisionC45Improved>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamConfidenceFactor], 0.4f);
         // The slot combines two settings: Rho gives the size and ImprovedGainRatio the sign. With
         // the switch off, "1.5" must arrive as +1.5.
         EXPECT_EQ(t.Parameters[ParamSignedRho], 1.5f);
         ExpectSampling(t, 2, 22);
       })},
      {VarnelMethod, Edit<TFrmDlgVARNEL>([](auto& d) {
         d.Lambda = "2";
         d.NodeSize = 7;
         d.Sampling = 1;
         d.SamplingPart = 1000;
       }),
       {},
       Seen<TGrapheVARNEL>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamVarnelLambda], 2);
         EXPECT_EQ(t.Parameters[ParamVarnelMinChildSize], 7);
         ExpectSampling(t, 1, 1000);
       })},
      // "TypeBonferroni" 1 without a control: four tests from the
      // "ValueBonferroni" put into the store, not the two attributes.
      {ImprovedChAIDMethod, Edit<TFrmDlgImprovedChAID>([](auto& d) {
         d.Merge = "0.1";
         d.Split = "0.02";
         d.MaxDepth = 7;
         d.MinSizeBS = 11;
         d.MinSizeAS = 3;
         d.Sampling = 2;
         d.SamplingPart = 88;
         d.Priors = 1;
       }),
       {{"TypeBonferroni", "1"}, {"ValueBonferroni", "4"}},
       Seen<TArbreDecisionImprovedChAID>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamMergeLevel], 0.1f);
         // Four tests give 1 - 0.98^(1/4), about 0.0050, whereas a count of the two attributes
         // would give about 0.0101. The value therefore shows which source the learner used.
         EXPECT_EQ(t.Parameters[ParamSplitLevel], SplitLevel(0.02, 4));
         EXPECT_EQ(t.Parameters[ParamPriors], 1);
         EXPECT_EQ(t.Parameters[ParamMaxDepth], 7);
         EXPECT_EQ(t.Parameters[ParamMinSizeBeforeSplit], 11);
         EXPECT_EQ(t.Parameters[ParamMinSizeAfterSplit], 3);
         ExpectSampling(t, 2, 88);
       })},
      {CostTreeMethod, Edit<TFrmDlgCostTree>([](auto& d) {
         d.Merge = "0.1";
         d.Split = "0.02";
         d.MaxDepth = 7;
         d.MinSizeBS = 11;
         d.Sampling = 2;
         d.SamplingPart = 88;
         d.CostActivate = true;
       }),
       {{"TypeBonferroni", "1"}, {"ValueBonferroni", "4"}},
       Seen<TArbreDecisionCostSensitive>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamMergeLevel], 0.1f);
         EXPECT_EQ(t.Parameters[ParamSplitLevel], SplitLevel(0.02, 4));
         EXPECT_EQ(t.Parameters[ParamMaxDepth], 7);
         EXPECT_EQ(t.Parameters[ParamMinSizeBeforeSplit], 11);
         // The parameters are numbers, so the dialog's true is seen as 1.
         EXPECT_EQ(t.Parameters[ParamCostActivate], 1);
         ExpectSampling(t, 2, 88);
       })},
      {CostSensitiveC45Method, Edit<TFrmDlgCostSensitiveC45>([](auto& d) {
         d.ConfidenceLevel = 30;
         d.LeafSize = 4;
         d.Lambda = "0.5";
         d.Sampling = 1;
         d.SamplingPart = 12;
         // The two switches get opposite values, so a learner that mixed up their keys would show
         // 0 and 1 below instead of 1 and 0.
         d.Growing = true;
         d.Pruning = false;
       }),
       {},
       Seen<TArbreCostSensitiveC45>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamConfidenceFactor], 0.3f);
         EXPECT_EQ(t.Parameters[ParamLeafSize], 4);
         EXPECT_EQ(t.Parameters[ParamLambda], 0.5f);
         EXPECT_EQ(t.Parameters[ParamCostGrowing], 1);
         EXPECT_EQ(t.Parameters[ParamCostPruning], 0);
         ExpectSampling(t, 1, 12);
       })},
      {FastC45Method, Edit<TfrmDlgFastC45>([](auto& d) {
         // Just two settings are edited and none is fixed. A further key in this method's settings
         // table would fail the check that no key keeps its default.
         d.ConfidenceLevel = 50;
         d.LeafSize = 3;
       }),
       {},
       Seen<TArbreDecisionFastC45>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamConfidenceFactor], 0.5f);
         EXPECT_EQ(t.Parameters[ParamLeafSize], 3);
       })},
      // The positive class is the learning set's; "Priors" is written for the
      // workbench only, the learner does not read it.
      {FTreeMethod, Edit<TFrmDlgFTreeParameters>([](auto& d) {
         d.MaxDepth = 5;
         d.MinSizeBS = 9;
         d.MinSizeAS = 4;
         d.Threshold = "0.01";
         d.Alpha = "2.5";
         d.PositiveClass = 1;
       }),
       {{"Sampling", "2"}, {"Priors", "1"}},
       Seen<TArbreDecisionFTree>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamFTreeMaxDepth], 5);
         EXPECT_EQ(t.Parameters[ParamFTreeMinSizeBS], 9);
         EXPECT_EQ(t.Parameters[ParamFTreeMinSizeAS], 4);
         // The dialog's Threshold is the learner's minimum difference; the two sides use different
         // names for one setting.
         EXPECT_EQ(t.Parameters[ParamFTreeMinDifference], 0.01f);
         EXPECT_EQ(t.Parameters[ParamFTreeAlpha], 2.5f);
         EXPECT_EQ(t.Parameters[ParamFTreePositive], 1);
         // This 2 comes from the fixed pair put into the store, as the edit above sets no sampling
         // mode.
         EXPECT_EQ(t.Parameters[ParamSamplingMode], 2);
       })},
      // The thread count reaches the learner through the split search, which
      // the dialog sets.
      {MultithreadChAIDMethod, Edit<TFrmDlgMultithreadChAID>([](auto& d) {
         d.Merge = "0.1";
         d.Split = "0.02";
         d.MaxDepth = 8;
         d.MinSizeBS = 11;
         d.MinSizeAS = 3;
         d.Sampling = 2;
         d.SamplingPart = 88;
         d.Priors = 1;
         d.EnablePostPruning = false;
         d.SigLevelPostPruning = "0.1";
         d.Threads = 3;
       }),
       {{"TypeBonferroni", "1"}, {"ValueBonferroni", "4"}},
       Seen<TArbreDecisionMultithreadChAID>([](auto& t) {
         EXPECT_EQ(t.Parameters[ParamMergeLevel], 0.1f);
         EXPECT_EQ(t.Parameters[ParamSplitLevel], SplitLevel(0.02, 4));
         EXPECT_EQ(t.Parameters[ParamPriors], 1);
         EXPECT_EQ(t.Parameters[ParamMaxDepth], 8);
         EXPECT_EQ(t.Parameters[ParamMinSizeBeforeSplit], 11);
         EXPECT_EQ(t.Parameters[ParamMinSizeAfterSplit], 3);
         ExpectSampling(t, 2, 88);
         EXPECT_FALSE(t.EnablePostPruning);
         // Compared with the double 0.1, not 0.1f. A value that had passed through float would be
         // about 0.1000000015 and fail, unlike the float parameters above.
         EXPECT_EQ(t.SigLevelPostPruning, 0.1);
         // The count is read from the platform, not from the learner. It is shared by the whole
         // process, which is why the fixture sets it back to 1 around each test.
         EXPECT_EQ(platform::RunThreadCount(), 3);
       })},
      {NaiveBayesMethod, Edit<TFrmDlgNaiveBayes>([](auto& d) { d.Priors = 1; }), {},
       Seen<TNaiveBayes>([](auto& b) { EXPECT_EQ(b.PriorsMode, PriorsEqual); })},
      {MultiLayerPerceptronMethod, Edit<TFrmDlgSimpleMLP>([](auto& d) {
         d.MaxIter = 300;
         d.MaxError = "0.1";
         d.SetLayers(2);
         d.NodesPerLayer = {"4", "3"};
         d.LearningRate = "0.25";
       }),
       {},
       Seen<TFastSimpleMLP>([](auto& m) {
         EXPECT_EQ(m.MaxIter, 300);
         EXPECT_EQ(m.MaxError, 0.1);
         EXPECT_EQ(m.LearningRate, 0.25);
         // The outer sizes come from the test data, two attributes in and two classes out. The 4
         // and 3 between them are the hidden layers from NodesPerLayer, in the order given.
         EXPECT_EQ(std::vector<int32_t>(m.LayerSizes.begin(), m.LayerSizes.end()), (std::vector<int32_t>{2, 4, 3, 2}));
       })},
      {SingleLayerPerceptronMethod, Edit<TFrmDlgSingleLayerPerceptron>([](auto& d) {
         d.MaxIter = 300;
         d.MaxError = "0.1";
         d.LearningRate = "0.25";
       }),
       {},
       Seen<TSingleLayerPerceptron>([](auto& m) {
         EXPECT_EQ(m.MaxIter, 300);
         EXPECT_EQ(m.MaxError, 0.1);
         EXPECT_EQ(m.LearningRate, 0.25);
         // Input and output only: this network has no hidden layer, and its dialog edit
         // accordingly sets no layer sizes.
         EXPECT_EQ(m.LayerCount(), 2);
       })},
      {MLPTERCMethod, Edit<TFrmDlgMLP_TERC>([](auto& d) {
         d.MaxIter = 300;
         d.MaxError = "0.1";
         d.SetLayers(2);
         d.NodesPerLayer = {"6", "2"};
         d.LearningRate = "0.25";
         d.Ratio = 70;
       }),
       {},
       Seen<TMLP_TERC>([](auto& m) {
         EXPECT_EQ(m.MaxIter, 300);
         EXPECT_EQ(m.MaxError, 0.1);
         EXPECT_EQ(m.LearningRate, 0.25);
         EXPECT_EQ(std::vector<int32_t>(m.LayerSizes.begin(), m.LayerSizes.end()), (std::vector<int32_t>{2, 6, 2, 2}));
         // The ratio stays a whole percentage, 70 and not 0.7, unlike the confidence levels of the
         // tree learners.
         EXPECT_EQ(m.LearningSampleRatio, 70);
       })},
      {ObliviousTreeMethod, Edit<TFrmDlgObliviousTree>([](auto& d) { d.Priors = 0; }), {},
       Seen<TODTree>([](auto& t) { EXPECT_EQ(t.PriorsMode, PriorsUserDefined); }), SObliviousTreeMethodName},
      {MVObliviousTreeMethod, Edit<TFrmDlgMVObliviousTree>([](auto& d) {
         d.Priors = 1;
         d.UseDepth = true;
         d.MaxDepth = 3;
         d.Measure = 1;
       }),
       {},
       Seen<TMVODTree>([](auto& t) {
         EXPECT_EQ(t.PriorsMode, PriorsEqual);
         EXPECT_TRUE(t.UseDepth);
         EXPECT_EQ(t.MaxDepth, 3);
         // The dialog's choice 1 stands for the paired Kendall measure; the order of the dialog's
         // choices and the learner's mapping must agree.
         EXPECT_EQ(t.Measure, MeasurePairedKendall);
       })},
      {RngMethod, Edit<TFrmDlgCompGeoRNG>([](auto&) {}), {}, Seen<TClassifGeoRNG>([](auto& g) {
         // There is nothing to edit in this dialog, so the case checks the learner's class and
         // that no graph exists before learning.
         EXPECT_EQ(g.Graph, nullptr);
       })},
      {KnnMethod, Edit<TFrmDlg1NN>([](auto& d) { d.K = 7; }), {}, Seen<T1NN>([](auto& n) {
         EXPECT_EQ(n.K, 7);
         // K also sizes the decision structure when the learner is created, so both must follow
         // the setting.
         EXPECT_EQ(n.Decision.Capacity(), 7);
       })},
      {CN2Method, Edit<TFrmDlgPrmCN2>([](auto& d) { d.Signif = "0.2"; }), {},
       Seen<TRuleInductionCN2>([](auto& r) {
         EXPECT_EQ(r.MeasureParams[ParamSignificance], 0.2f);
         // The edit sets only the significance, so this measure is the learner's own choice.
         // Measures are compared by address.
         EXPECT_EQ(r.QualityMeasure, &MeasureLaplace);
       })},
      {CN2LikeMethod, Edit<TFrmDlgPrmCN2Improved>([](auto& d) {
         d.Signif = "0.2";
         d.Support = "7";
         d.RuleEvaluation = 0;
       }),
       {},
       Seen<TImprovedRuleInductionCN2>([](auto& r) {
         EXPECT_EQ(r.Significance, 0.2f);
         EXPECT_EQ(r.MinSupport, 7);
         // Choice 0 of RuleEvaluation selects this measure.
         EXPECT_EQ(r.QualityMeasure, &MeasureNormalizedDifference);
       })},
      {C45RulesMethod, Edit<TFrmDlgC45Rules>([](auto& d) { d.ConfidenceLevel = 40; }), {},
       Seen<TC45Rules>([](auto& r) { EXPECT_EQ(r.Tree->Parameters[ParamConfidenceFactor], 0.4f); }),
       SC45RulesMethodName},
      {DecisionListCN2Method, Edit<TFrmDlgDLCN2>([](auto& d) {
         d.Signif = "0.2";
         d.Function = 1;
       }),
       {},
       Seen<TDecisionListCN2>([](auto& l) {
         EXPECT_EQ(l.MeasureParams[ParamSignificance], 0.2f);
         // The number behind Function is local to each dialog: 1 means divergence here and the
         // Laplace measure in the IREP case below.
         EXPECT_EQ(l.EvaluationFunction, EvaluationDivergence);
       })},
      {DecisionListIREPMethod, Edit<TFrmDlgDLIREP>([](auto& d) {
         d.Function = 1;
         d.Pruning = true;
         d.PruningSetSize = 50;
       }),
       {},
       Seen<TDecisionListIREP>([](auto& l) {
         EXPECT_EQ(l.QualityMeasure, &MeasureLaplace);
         EXPECT_EQ(l.PruningEnabled, 1);
         // The pruning set size is passed on as 50, without conversion to a fraction.
         EXPECT_EQ(l.MeasureParams[ParamPruningSetSize], 50);
       })},
      {LinearDAMethod, Edit<TFrmDlgLinearDA>([](auto& d) { d.Priors = 0; }), {{"Costs", "1"}},
       Seen<TLinearDA>([](auto& l) { EXPECT_EQ(l.PriorsMode, PriorsUserDefined); })},
      {LinearDAThreadsMethod, Edit<TFrmDlgLinearDAThreads>([](auto& d) { d.Priors = 1; }), {{"Costs", "1"}},
       Seen<TLinearDAThread>([](auto& l) { EXPECT_EQ(l.PriorsMode, PriorsEqual); }), SLinearDAName},
      {LinearDAThreadsBisMethod, Edit<TFrmDlgLinearDAThreadsBis>([](auto& d) {
         d.Priors = 0;
         d.Threads = 5;
       }),
       {{"Costs", "1"}},
       Seen<TLinearDAThreadBis>([](auto& l) {
         EXPECT_EQ(l.PriorsMode, PriorsUserDefined);
         // Here the learner itself keeps the thread count, unlike the multithreaded ChAID case,
         // which has to ask the platform.
         EXPECT_EQ(l.NbThreads, 5);
       }),
       SLinearDAName},
      {QuadraticDAMethod, Edit<TFrmDlgQuadraticDA>([](auto& d) { d.Priors = 1; }), {},
       Seen<TQuadraticDA>([](auto& q) { EXPECT_EQ(q.PriorsMode, PriorsEqual); })},
  };
  return cases;
}

class MethodUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dialogs and learners are created by class name from registries, so registration has to come
    // before any lookup. It runs again before each test, so repeating it must do no harm.
    RegisterAllMethods();
    platform::SetRunThreadCount(1);
  }
  void TearDown() override { platform::SetRunThreadCount(1); }

  // The lines of the section that the method's dialog writes on OK, after
  // `edit`.
  std::vector<std::string> Confirmed(const MethodCase& c, TAlgoParameter& parameters, bool edit) {
    auto dialog = ParameterDialogClasses().Create(c.Method.DialogClass, "Parameters");
    if (!dialog) {
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // recorded and an empty list returned. The caller's comparisons then run against that.
      ADD_FAILURE() << "no dialog " << c.Method.DialogClass;
      return {};
    }
    // The target has to be set and the edit made before Confirm, which writes the dialog's current
    // values into the section.
    dialog->Parameters = &parameters;
    if (edit) c.Edit(*dialog);
    dialog->Confirm();
    return parameters.Store.ReadSectionValues("Parameters");
  }

  // As a member, the port exists before SetUp and outlasts TearDown, so it spans everything a test
  // does.
  platform::ScopedScriptedPort Port;
};

}  // namespace

TEST_F(MethodUnits, EveryBuiltMethodHasACaseAndItsLearnerAndDialogRegistered) {
  std::set<const TMethodUnit*> covered;
  for (const MethodCase& c : Cases()) covered.insert(&c.Method);
  // Methods are collected by address, so two cases for the same method would leave the set smaller
  // than the table.
  EXPECT_EQ(covered.size(), Cases().size());
  size_t built = 0;
  for (const TMethodUnit* method : DeclaredMethods()) {
    // A declared method without a learner class counts as not built, and then its dialog must not
    // be registered either.
    if (!method->LearnerClass) {
      EXPECT_EQ(ParameterDialogClasses().Create(method->DialogClass, "Parameters"), nullptr) << method->Caption;
      continue;
    }
    ++built;
    EXPECT_EQ(covered.count(method), 1u) << method->Caption;
    EXPECT_TRUE(LearningClasses().Contains(method->LearnerClass)) << method->Caption;
    // The reverse lookup must lead back to the same method, so two methods cannot share a learner
    // class.
    EXPECT_EQ(FindMethodByLearnerClass(method->LearnerClass), method);
  }
  // Built methods were each found among the cases above; equal counts rule out the other
  // direction, a case whose method is not declared or not built.
  EXPECT_EQ(built, covered.size());
}

TEST_F(MethodUnits, TheDialogWritesItsRowsInOrderWithTheDialogsDefaults) {
  for (const MethodCase& c : Cases()) {
    SCOPED_TRACE(c.Method.Caption);
    TAlgoParameter parameters("test.ini");
    // The stale key must be erased by Confirm. If it survived, it would be an extra line in the
    // comparison at the end.
    parameters.Store.WriteString("Parameters", "Stale", "1");
    std::vector<std::string> expected = {std::string("MethodName=") + (c.MethodName ? c.MethodName : c.Method.Caption),
                                         std::string("MethodClassName=") + c.Method.LearnerClass,
                                         "Hdl=" + std::to_string(c.Method.Hdl)};
    const std::vector<std::string> written = Confirmed(c, parameters, false);
    for (const TMethodSetting* s : c.Method.Settings) {
      // A key the dialog failed to write reads as "?", a line that the written section does not
      // contain, so the final comparison fails.
      const std::string value = parameters.Store.ReadString("Parameters", s->Key, "?");
      expected.push_back(std::string(s->Key) + "=" + value);
      // A setting without a stated default is checked for presence and position only, since its
      // expected value was read back from the store.
      if (s->Dialog) {
        EXPECT_EQ(value, s->Dialog) << s->Key;
      }
    }
    EXPECT_EQ(written, expected);
  }
}

TEST_F(MethodUnits, TheLearnerSeesEveryValueTheDialogWrote) {
  for (const MethodCase& c : Cases()) {
    SCOPED_TRACE(c.Method.Caption);
    TAlgoParameter defaults("defaults.ini");
    Confirmed(c, defaults, false);
    TAlgoParameter parameters("test.ini");
    // The edited dialog is confirmed after the default one, so anything a dialog sets outside the
    // section, such as the thread count, is left at the edited value.
    Confirmed(c, parameters, true);
    // Every key with a control is given another value than its default.
    std::set<std::string> fixed;
    for (const auto& [key, value] : c.Fixed) {
      fixed.insert(key);
      // Guards against a mistyped key in the table, which would otherwise be stored without any
      // learner reading it. An assertion here ends the whole test, not just this case.
      ASSERT_NE(c.Method.Find(key), nullptr) << key;
      parameters.Store.WriteString("Parameters", key, value);
    }
    for (const TMethodSetting* s : c.Method.Settings) {
      if (fixed.count(s->Key)) continue;
      // A key missing from both stores reads as "?" twice and fails too, so this also shows that
      // the dialogs write the key.
      EXPECT_NE(parameters.Store.ReadString("Parameters", s->Key, "?"),
                defaults.Store.ReadString("Parameters", s->Key, "?"))
          << s->Key << " keeps its default";
    }

    // Six examples, two attributes and two classes. The cases rely on these counts, for instance
    // in the perceptrons' layer sizes.
    TreeCase data("yynnyn");
    data.Add(Discrete("a", {"p", "q"}, {1, 2, 1, 2, 1, 2}));
    data.Add(Continuous("x", {1, 2, 3, 4, 5, 6}));
    TLearningArgs args;
    args.Section = "Parameters";
    // The arguments point into the local store and data. The learner is declared after them and so
    // is destroyed first.
    args.Store = &parameters.Store;
    args.Attributes = &data.Attributes;
    args.ClassAttribute = data.Class;
    auto learner = CreateLearning(c.Method.LearnerClass, args);
    ASSERT_NE(learner, nullptr);
    EXPECT_EQ(learner->ClassName(), c.Method.LearnerClass);
    c.Seen(*learner);
  }
}
