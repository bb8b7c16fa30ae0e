/*
 * Runs the resampling commands from menu choice to displayed result. A command asks for its
 * options in a dialog, builds the matching resampling object and a title, and then joins a common
 * path that runs it on the learning examples and collects the records. The result object later
 * turns those records into tab captions, confusion tables and status texts, all using the same
 * index: 0 for the average, 1 for the standard deviation, and 2 onwards for the trials.
 */
#include "core/workbench/UResamplingCommands.h"

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"
#include "core/workbench/UCalcBootstrap.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UCalcMultipleCrossValidation.h"
#include "core/workbench/UCalcParameters.h"
#include "core/workbench/UFrmMainCommands.h"
#include "platform/System.h"

namespace varnel {

std::vector<std::string> TResamplingResult::TabCaptions() const {
  std::vector<std::string> tabs = {"Overrall avg", "Overral std"};
  // Trials are numbered from 1 although their records start at 2: five records give the two
  // summary tabs and trials 1 to 3. The escaped bytes are the UTF-8 degree sign.
  for (int32_t t = 2; t < Records.Count(); ++t) tabs.push_back("Trial n\xC2\xB0" + std::to_string(t - 1));
  return tabs;
}

std::unique_ptr<TSaveCopyGrid> TResamplingResult::Table(int32_t tab) const {
  auto table = std::make_unique<TSaveCopyGrid>();
  const int32_t k = static_cast<int32_t>(Labels.size());
  // Row 0 and column 0 carry the class labels, so the values occupy 1 to k in both directions.
  table->Init(k, k);
  // Averages and deviations need decimals; the tables of single trials are shown without.
  table->SetPrecision(tab < 2 ? 2 : 0);
  for (int32_t j = 1; j <= k; ++j) {
    table->PutCell(j, 0, Labels[j - 1]);
    table->PutCell(0, j, Labels[j - 1]);
  }
  // An unknown tab or a record without a confusion matrix leaves just the headings. The limits
  // below cover a matrix whose size differs from the number of labels, and the indices swap
  // because PutValue takes the column first while GetValue takes the row first.
  if (tab >= 0 && tab < Records.Count())
    if (const TTableauCroise* m = Records.GetAs<TResultTest>(tab)->Confusion.get())
      for (int32_t r = 1; r <= std::min(k, m->R); ++r)
        for (int32_t c = 1; c <= std::min(k, m->C); ++c) table->PutValue(c, r, m->GetValue(r, c));
  return table;
}

std::string TResamplingResult::StatusText(int32_t tab) const {
  // A tab without a record shows an error of 0.0000.
  const double error = tab >= 0 && tab < Records.Count() ? Records.GetAs<TResultTest>(tab)->Error : 0.0;
  return (tab == 1 ? "Standard deviation : " : "Cost : ") + FormatFloatFixed(error, 4);
}

namespace {

// Fills names and columns in step, so an index picked from the names in the dialog finds its
// variable in columns. With columns 0 and 3 discrete, choice 1 is dataset column 3.
std::vector<std::string> DiscreteAttributeNames(TListeVariable& dataset, std::vector<TDataVar*>& columns) {
  std::vector<std::string> names;
  for (int32_t j = 0; j < dataset.Count(); ++j)
    if (dataset.GetVariable(j)->IsDiscrete()) {
      columns.push_back(dataset.GetVariable(j));
      names.push_back(dataset.GetVariable(j)->Name);
    }
  return names;
}

// An index outside the list, such as -1, means no attribute and gives nullptr.
TDataVar* Chosen(const std::vector<TDataVar*>& columns, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(columns.size()) ? columns[size_t(index)] : nullptr;
}

}  // namespace

// Returns false only for an item that is no resampling command. A cancelled dialog, a stopped run
// and a reported error all return true, since the command has been dealt with.
bool RunResamplingCommand(TMainItem item, TLearningSetAccess& access) {
  TAnalysisGrid& grid = access.AnalysisGrid();
  TResamplingOptions options;
  std::unique_ptr<TBaseResampling> resampling;
  std::string title;
  platform::UiPort& port = platform::Port();
  std::vector<TDataVar*> discrete;
  switch (item) {
    case TMainItem::CrossValidation: {
      TFrmCVPrm dialog;
      if (!port.RunDialog(dialog)) return true;
      options.FoldCount = dialog.Folds;
      options.Sampling = dialog.Sampling;
      options.StratificationAttribute1 = grid.GetClassAttribute();
      resampling = std::make_unique<TCrossValidation>(nullptr, options, grid);
      title = std::to_string(options.FoldCount) + "-fold cross validation :";
      break;
    }
    case TMainItem::Bootstrap632:
    case TMainItem::Bootstrap632Plus: {
      TFrmBootstrapParameter dialog;
      if (!port.RunDialog(dialog)) return true;
      options.ReplicationCount = dialog.Replication;
      // Comes after the dialog is accepted, so cancelling returns without freeing the analysis
      // object.
      FreeAnalysisObject();
      if (item == TMainItem::Bootstrap632)
        resampling = std::make_unique<TBootstrap>(nullptr, options, grid);
      else
        resampling = std::make_unique<TBootStrapPlus>(nullptr, options, grid);
      title = std::to_string(options.ReplicationCount) + "-bootstrap : ";
      break;
    }
    case TMainItem::MultipleCrossValidation: {
      TFrmMultipleCVPrm dialog;
      if (!port.RunDialog(dialog)) return true;
      options.FoldCount = dialog.Folds;
      options.Sampling = dialog.Sampling;
      options.RunCount = dialog.Runs;
      options.StratificationAttribute1 = grid.GetClassAttribute();
      resampling = std::make_unique<TMultipleCV>(nullptr, options, grid);
      title = std::to_string(options.RunCount) + " run(s) of " + std::to_string(options.FoldCount) +
              "-fold cross validation :";
      break;
    }
    case TMainItem::StratifiedCrossValidation: {
      TFrmCVStratPrm dialog;
      // The names must be in the dialog before it runs; discrete is filled by the same call and
      // maps the answers back below.
      dialog.Attributes = DiscreteAttributeNames(grid.GetDataset(), discrete);
      if (!port.RunDialog(dialog)) return true;
      options.FoldCount = dialog.Folds;
      options.Sampling = 1;
      options.StratificationAttribute1 = Chosen(discrete, dialog.Attribute1);
      options.StratificationAttribute2 = Chosen(discrete, dialog.Attribute2);
      resampling = std::make_unique<TStratifiedCrossValidation>(nullptr, options, grid);
      title = std::to_string(options.FoldCount) + "-fold cross validation :";
      break;
    }
    case TMainItem::ClusteredCrossValidation: {
      TFrmGrappedCVPrm dialog;
      dialog.Attributes = DiscreteAttributeNames(grid.GetDataset(), discrete);
      if (!port.RunDialog(dialog)) return true;
      options.FoldCount = dialog.Folds;
      options.Sampling = 1;
      options.StratificationAttribute1 = Chosen(discrete, dialog.Attribute1);
      resampling = std::make_unique<TGrappesCrossValidation>(nullptr, options, grid);
      title = std::to_string(options.FoldCount) + "-fold cross validation :";
      break;
    }
    default:
      return false;
  }
  // An empty learning set is replaced by all examples, but only once the dialog has been accepted,
  // so cancelling leaves the selection alone.
  if (access.LearningExamples().Size() == 0) access.SelectAllExamples();

  const uint32_t start = platform::TickCount();
  auto result = std::make_shared<TResamplingResult>();
  result->Title = title + grid.GetDatasetName();
  // Without a class attribute the labels stay empty, and the tables then have no class rows or
  // columns.
  if (TDataVar* cls = grid.GetClassAttribute()) {
    result->ClassName = cls->Name;
    result->Labels = CategoryLabels(*cls);
  }
  port.ProcessMessages();
  // The stop exception has its own handler ahead of the general one, so stopping brings up no
  // second message. In both cases the partly filled result is dropped and never shown.
  try {
    resampling->Run(access.LearningExamples(), grid.GetExampleCount(), grid, result->Records);
  } catch (const EResamplingStopped&) {
    // The box has told why; no result.
    return true;
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return true;
  }
  // Destroyed before the clock is read, so its clean-up counts in the reported time.
  resampling.reset();
  port.SetStatusText(1, "Time : " + std::to_string(platform::TickCount() - start) + " ms.");
  port.ShowResult(result);
  return true;
}

}  // namespace varnel
