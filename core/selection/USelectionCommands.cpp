/*
 * Runs the feature selections behind the menu items. Nearly every command follows one path: leave
 * if there is no class attribute, check attribute kinds where the measure needs it, show the
 * parameter dialog, fill an empty learning sample, build the selection object and hand it to
 * RunWithWindow. Cancelling a dialog ends the command before any selection object exists. Only the
 * wrapper dialog outlives its command; the others are locals that start from their defaults.
 * PODBUT skips the dialog, the sample and RunWithWindow.
 */
#include "core/selection/USelectionCommands.h"

#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/selection/UCalcBEWrapper.h"
#include "core/selection/UCalcBootstrapPartialCorrelation.h"
#include "core/selection/UCalcMIFS.h"
#include "core/selection/UCalcRelief.h"
#include "core/selection/UCalcStepwiseWrapper.h"
#include "core/selection/UCalcTentativePODBUT.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/UResamplingCommands.h"

namespace varnel {

void TFrmDlgWrapperPrm::Accept() {
  double value = 0;
  // Read through a local, so a failed parse cannot touch NoiseTolerance. With the other two
  // searches the text is not parsed at all.
  if (Search == 2 && TryReadNumber(NoiseToleranceText, value)) NoiseTolerance = value;
}

TFrmDlgWrapperPrm& WrapperDialog() {
  // Static, so the choices of one wrapper run are the starting values of the next. Accept relies
  // on this too: the tolerance it keeps is the one from the previous run.
  static TFrmDlgWrapperPrm dialog;
  return dialog;
}

void TFrmPrmRelief::Values(int32_t& size, double& threshold) const {
  double s = 0, t = 0;
  // The range test comes before the cast because converting NaN, infinity or a value beyond
  // int32_t is undefined; 2e9 lies just under the limit of 2147483647. So "12.7" gives 12, while
  // "3e9" takes the fallback although it is a number.
  if (TryReadNumber(SizeSample, s) && TryReadNumber(Threshold, t) && std::isfinite(s) && std::fabs(s) < 2e9) {
    size = static_cast<int32_t>(std::trunc(s));
    threshold = t;
  } else {
    // Both values fall back together: size "50" with threshold "abc" gives 100 and 0, not 50 and
    // 0.
    size = 100;
    threshold = 0;
  }
}

double TFrmPrmMIFS::BetaValue() const {
  double beta = 1;
  // The fallback is spelled out, so the result does not depend on what a failed read leaves in
  // beta.
  return TryReadNumber(Beta, beta) ? beta : 1.0;
}

TDataVar* FirstUnfitAttribute(const TAttributeList& attributes, bool binary) {
  for (TDataVar* a : attributes)
    if (!a->IsDiscrete() || (binary && a->Categories->Count() != 2)) return a;
  return nullptr;
}

void ShowUnfitAttribute(const TDataVar& attribute, bool binary) {
  // Continuous is tested first here as well, for the same reason: the category count is read only
  // for a discrete attribute.
  const std::string why = !attribute.IsDiscrete()
                              ? " is continuous"
                              : " has " + std::to_string(attribute.Categories->Count()) + " categories";
  platform::ShowInformation(std::string(binary ? SBinaryOnly : SDiscreteOnly) + "\n\"" + attribute.Name + "\"" + why);
}

namespace {

// Builds a new list of pointers at each call. The attributes themselves are shared, but later
// changes to the access object's own list do not alter this one.
TAttributeList Predictive(TLearningSetAccess& access) {
  TAttributeList list;
  const TObjectList& predictive = access.PredictiveAttributes();
  for (int32_t i = 0; i < predictive.Count(); ++i) list.push_back(predictive.GetAs<TDataVar>(i));
  return list;
}

// A sample that already holds examples is left as it is.
void AllExamplesWhenNone(TLearningSetAccess& access) {
  if (access.LearningExamples().Size() == 0) access.SelectAllExamples();
}

// Runs the selection with its window, the busy cursor on.
void RunWithWindow(const std::shared_ptr<TBaseSelectVar>& selection, TLearningSetAccess& access, bool applyAtEnd) {
  // Must stay a named local: its lifetime is what spans the run.
  platform::BusyCursor busy;
  selection->Run(&access.LearningExamples(), applyAtEnd, true);
}

// The attributes fit the command ("binary" or "discrete attributes only"); the box otherwise.
bool AttributesFit(const TAttributeList& attributes, bool binary) {
  // The search ends at the first misfit, so at most one box appears per check.
  TDataVar* unfit = FirstUnfitAttribute(attributes, binary);
  if (unfit) ShowUnfitAttribute(*unfit, binary);
  return !unfit;
}

}  // namespace

void WrapperCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute()) return;
  AllExamplesWhenNone(access);
  platform::UiPort& port = platform::Port();
  TFrmDlgWrapperPrm& dialog = WrapperDialog();
  if (!port.RunDialog(dialog)) return;
  TWrapperEstimation estimation;
  // The dialog position is used directly as the method number, so the order of the dialog's
  // choices and the cases below must stay in step.
  estimation.Method = dialog.ErrorEstimation;
  // Each method asks for its own parameters in a second dialog and sets only the options it uses.
  // Cancelling there ends the command, yet the choices made in the first dialog remain for next
  // time.
  switch (dialog.ErrorEstimation) {
    case 0: {
      TFrmCVPrm cv;
      if (!port.RunDialog(cv)) return;
      estimation.Options.FoldCount = cv.Folds;
      estimation.Options.Sampling = cv.Sampling;
      break;
    }
    case 1: {
      TFrmBootstrapParameter bootstrap;
      if (!port.RunDialog(bootstrap)) return;
      estimation.Options.ReplicationCount = bootstrap.Replication;
      break;
    }
    default: {
      TFrmMultipleCVPrm multiple;
      if (!port.RunDialog(multiple)) return;
      estimation.Options.RunCount = multiple.Runs;
      estimation.Options.FoldCount = multiple.Folds;
      estimation.Options.Sampling = multiple.Sampling;
      break;
    }
  }
  TAnalysisGrid* grid = &access.AnalysisGrid();
  const TAttributeList inputs = Predictive(access);
  std::shared_ptr<TFSWrapper> wrapper;
  // The noise tolerance reaches only the stepwise search; any Search value other than 1 or 2 means
  // forward selection.
  if (dialog.Search == 1)
    wrapper = std::make_shared<TBEWrapper>(grid, inputs, access.ClassAttribute(), estimation);
  else if (dialog.Search == 2)
    wrapper = std::make_shared<TStepwiseWrapper>(grid, inputs, access.ClassAttribute(), estimation,
                                                 dialog.NoiseTolerance);
  else
    wrapper = std::make_shared<TFSWrapper>(grid, inputs, access.ClassAttribute(), estimation);
  RunWithWindow(wrapper, access, dialog.UpdateSelection);
}

void ReliefFCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute()) return;
  TFrmPrmRelief dialog;
  if (!platform::Port().RunDialog(dialog)) return;
  int32_t size = 100;
  double threshold = 0;
  dialog.Values(size, threshold);
  // Done after the dialog, so that cancelling leaves the learning sample untouched.
  AllExamplesWhenNone(access);
  auto relief = std::make_shared<TReliefF>(&access.AnalysisGrid(), Predictive(access), access.ClassAttribute(), size,
                                           threshold);
  RunWithWindow(relief, access, dialog.UpdateSelection);
}

void PodbutCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute()) return;
  TAnalysisGrid& grid = access.AnalysisGrid();
  // Works on examples 1 to GetExampleCount whatever the learning sample holds, hence no call to
  // AllExamplesWhenNone.
  auto podbut = std::make_shared<TSelectingVariable>(&grid, Predictive(access), access.ClassAttribute(),
                                                     grid.GetExampleCount());
  podbut->Run(nullptr, false, true);
}

void PartialCorrelationCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute() || !AttributesFit(Predictive(access), true)) return;
  TFrmPrmPartialCorr dialog;
  if (!platform::Port().RunDialog(dialog)) return;
  // Measure 2, the binary rho, is defined only for a 2 x 2 table, so the class must have two
  // categories as well. This can be checked only now, once the measure is known.
  if (dialog.Measure == 2 && !AttributesFit({access.ClassAttribute()}, true)) return;
  AllExamplesWhenNone(access);
  auto selection = std::make_shared<TPartialCorr>(&access.AnalysisGrid(), Predictive(access), access.ClassAttribute(),
                                                  dialog.Measure);
  RunWithWindow(selection, access, dialog.UpdateSelection);
}

void BootstrapPartialCommand(TLearningSetAccess& access) {
  if (!access.ClassAttribute() || !AttributesFit(Predictive(access), true)) return;
  TFrmPrmBootPartial dialog;
  if (!platform::Port().RunDialog(dialog)) return;
  if (dialog.Measure == 2 && !AttributesFit({access.ClassAttribute()}, true)) return;
  AllExamplesWhenNone(access);
  // The dialog holds a percentage and the selection takes a share: 50 becomes 0.5. The divisor
  // must be a real, since integer division would turn anything below 100 into 0.
  auto selection = std::make_shared<TBootstrapPartial>(&access.AnalysisGrid(), Predictive(access),
                                                       access.ClassAttribute(), dialog.Measure, dialog.SampleSize,
                                                       dialog.Repetitions, dialog.Tolerance / 100.0);
  RunWithWindow(selection, access, dialog.UpdateSelection);
}

void MifsCommand(TLearningSetAccess& access) {
  // Unlike the two partial correlations, MIFS accepts discrete attributes with any number of
  // categories.
  if (!access.ClassAttribute() || !AttributesFit(Predictive(access), false)) return;
  TFrmPrmMIFS dialog;
  if (!platform::Port().RunDialog(dialog)) return;
  AllExamplesWhenNone(access);
  auto selection = std::make_shared<TSelVarMIFS>(&access.AnalysisGrid(), Predictive(access), access.ClassAttribute(),
                                                 dialog.BetaValue());
  RunWithWindow(selection, access, dialog.UpdateSelection);
}

void RegisterSelectionCommands() {
  RegisterMainCommand(TMainItem::Wrapper, WrapperCommand);
  RegisterMainCommand(TMainItem::ReliefF, ReliefFCommand);
  RegisterMainCommand(TMainItem::PodbutMethod, PodbutCommand);
  RegisterMainCommand(TMainItem::PartialCorrelation, PartialCorrelationCommand);
  RegisterMainCommand(TMainItem::BootstrapPartialCorrelation, BootstrapPartialCommand);
  RegisterMainCommand(TMainItem::Mifs, MifsCommand);
}

}  // namespace varnel
