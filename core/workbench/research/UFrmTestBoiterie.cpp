/*
 * Repeats cross-validation of the current method on the loaded dataset, with plain folds or folds
 * built on a chosen cluster attribute, and reports one line per repetition. The public run methods
 * all go through Run, which checks its inputs, holds the Running flag for the duration and writes
 * to the report.
 */
#include "core/workbench/research/UFrmTestBoiterie.h"

#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcCrossValidation.h"
#include "core/workbench/UFrmMainCommands.h"
#include "core/workbench/research/UResearchTools.h"

namespace varnel {

TFrmTestBoiterie::TFrmTestBoiterie(TLearningSetAccess* access) : Access(access) {
  // Without access the attribute list stays empty, and Run returns at once.
  if (!Access) return;
  const TListeVariable& dataset = Access->AnalysisGrid().GetDataset();
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (dataset.GetVariable(j)->IsDiscrete()) CmbAtt.push_back(dataset.GetVariable(j)->Name);
}

void TFrmTestBoiterie::Run(bool clustered) {
  // Messages are processed between repetitions, so a click can arrive during a run; Running makes
  // it do nothing.
  if (Running || !Access || !Access->ClassAttribute()) return;
  TAnalysisGrid& grid = Access->AnalysisGrid();
  // The attribute is found by name: the dataset may have changed since the window opened.
  TDataVar* cluster = nullptr;
  if (clustered) {
    if (ClusterAttribute < 0 || ClusterAttribute >= static_cast<int32_t>(CmbAtt.size())) return;
    cluster = grid.GetDataset().FindVariable(CmbAtt[size_t(ClusterAttribute)]);
    if (!cluster || !cluster->IsDiscrete()) return;
  }
  const int32_t folds = clustered ? SpinFoldGrappe : SpinFoldStd;
  if (folds < 2 || SpinRepetition < 1) return;
  // An empty learning set is replaced by the whole dataset, and this choice stays in force after
  // the run.
  if (Access->LearningExamples().Size() == 0) Access->SelectAllExamples();
  Running = true;
  platform::UiPort& port = platform::Port();
  port.AppendReport(std::string(clustered ? "Exp\xC3\xA9rimentation : CV en grappes, folds : "
                                          : "Expr\xC3\xA9rimentation : CV standard, folds : ") +
                    std::to_string(folds) + ", r\xC3\xA9p\xC3\xA9tition : " + std::to_string(SpinRepetition));
  RunShowingFailure([&] {
    for (int32_t r = 1; r <= SpinRepetition; ++r) {
      const TCVError e = clustered ? RunCrossValidation(2, folds, 1, grid, Access->LearningExamples(), cluster, nullptr)
                                   : RunCrossValidation(0, folds, 0, grid, Access->LearningExamples(),
                                                        grid.GetClassAttribute(), nullptr);
      port.AppendReport(BenchNumber(e.Mean) + "\t" + BenchNumber(e.Std));
      // Lets the window and the report repaint before the next repetition.
      port.ProcessMessages();
    }
  });
  Running = false;
}

void TFrmTestBoiterie::RunStandard() { Run(false); }
void TFrmTestBoiterie::RunCluster() { Run(true); }
// The runs follow one another, so the first has cleared Running before the second tests it.
void TFrmTestBoiterie::RunOverall() {
  Run(false);
  Run(true);
}

void ClusterBenchCommand(TLearningSetAccess* access) {
  platform::Port().ShowResult(std::make_shared<TFrmTestBoiterie>(access));
}

}  // namespace varnel
