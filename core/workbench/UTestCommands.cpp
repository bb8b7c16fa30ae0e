/*
 * Applies the current analysis object to the learning set, to its idle examples or to a second
 * data file, and puts the outcome in a result window or in new dataset columns. The commands fetch
 * that object first and end silently when there is none. For a second file, TAnotherDataset::Open
 * has to succeed before classifying or scoring, because it builds the Analysis those steps read
 * and brings the file's category codes in line with the model's. Category codes count from 1,
 * while positions in label lists count from 0, so the code shifts by one between the two.
 */
#include "core/workbench/UTestCommands.h"

#include <algorithm>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/UFrmMainCommands.h"
#include "platform/CodePage.h"
#include "platform/System.h"

namespace varnel {

namespace {

void ShowExecTime(uint32_t start) {
  platform::Port().SetStatusText(1, "Exec.Time : " + std::to_string(platform::TickCount() - start) + " ms");
}

TListeIndividus AllRows(int32_t n) {
  TListeIndividus list(n);
  list.FillAll();
  return list;
}

}  // namespace

// ---- "&Test..." ---------------------------------------------------------------------------------

void TestCommand(TLearningSetAccess& access) {
  TComiteLearning* analysis = AnalysisObject();
  if (!analysis) return;
  TFrmChooseTest choice;
  if (!platform::Port().RunDialog(choice)) return;
  const TListeIndividus& examples = choice.RgGrpDataset == 0 ? access.LearningExamples() : access.IdleExamples();
  if (examples.Size() == 0) {
    platform::ShowError("Wrong dataset selection");
    return;
  }
  TAnalysisGrid& grid = access.AnalysisGrid();
  TDataVar* cls = grid.GetClassAttribute();
  if (!cls) return;
  // The clock starts after the dialog has closed, so the time the user takes to choose is not
  // counted.
  const uint32_t start = platform::TickCount();
  // If Test leaves these untouched, the window shows a cost of 1.0000 and a table with labels but
  // no counts.
  double error = 1.0;
  std::unique_ptr<TTableauCroise> confusion;
  analysis->Test(examples, *cls, nullptr, error, grid.GetExampleCount(), confusion, grid.GetPredictiveAttributes());

  auto result = std::make_shared<TConfusionMatrixResult>();
  result->Title = std::string(choice.RgGrpDataset == 0 ? "Confusion matrix : Learning set on "
                                                       : "Confusion matrix : Test set on ") +
                  grid.GetDatasetName();
  result->GroupCaption = " " + cls->Name + " ";
  const int32_t k = cls->Categories->Count();
  result->Table->Init(k, k);
  result->Table->SetPrecision(0);
  // Row 0 and column 0 hold the headers, so category a - 1 labels both column a and row a.
  for (int32_t a = 1; a <= k; ++a) {
    result->Table->PutCell(a, 0, cls->Categories->GetModalite(a - 1)->Label);
    result->Table->PutCell(0, a, cls->Categories->GetModalite(a - 1)->Label);
  }
  // The bounds take the smaller of both sizes, as the confusion table need not be K x K: with k =
  // 3 and a 2 x 3 table, row 3 receives no values. PutValue takes the column first, GetValue the
  // row first.
  if (confusion)
    for (int32_t r = 1; r <= std::min(k, confusion->R); ++r)
      for (int32_t c = 1; c <= std::min(k, confusion->C); ++c) result->Table->PutValue(c, r, confusion->GetValue(r, c));
  result->StatusText = "Cost : " + FormatFloatFixed(error, 4);
  platform::Port().ShowResult(result);
  ShowExecTime(start);
}

// ---- "&Classification" ------------------------------------------------------------------------

void ClassifySameDataset(TLearningSetAccess& access) {
  TComiteLearning* analysis = AnalysisObject();
  if (!analysis) return;
  TAnalysisGrid& grid = access.AnalysisGrid();
  const uint32_t start = platform::TickCount();
  const int32_t n = grid.GetExampleCount();
  std::unique_ptr<TDataVar> predicted = analysis->Predict(AllRows(n), grid.GetPredictiveAttributes(), nullptr, n);
  TListeVariable& dataset = grid.GetDataset();
  auto flag = dataset.NewColumn("MisClassif", n, 1);
  flag->Categories->AddCategory(1, "Wellclassified");
  flag->Categories->AddCategory(2, "Misclassified");
  const TDataVar* cls = grid.GetClassAttribute();
  // The values are the two category codes declared above. Without a class attribute nothing can
  // match, so each example gets 2. The loop must run before predicted is moved into the grid.
  for (int32_t i = 1; i <= n; ++i)
    flag->SetValue(i, cls && cls->GetValue(i) == predicted->GetValue(i) ? 1.0f : 2.0f);
  // Named apart from the columns of an earlier run.
  grid.AddColumn(std::move(predicted));
  grid.AddColumn(std::move(flag));
  ShowExecTime(start);
}

// ---- another dataset -----------------------------------------------------------------------------

bool TAnotherDataset::Open(const TObjectList& predictive) {
  platform::FileRequest request;
  request.Filter = "Vormask file|*.fvm";
  request.DefaultExt = "fvm";
  auto path = platform::Port().OpenFile(request);
  if (!path) return false;
  Title += *path;
  // The file is read into a dataset of its own, so a failed read leaves Grid as it was.
  auto dataset = std::make_unique<TListeVariable>();
  try {
    LoadNativeFile(*dataset, *path);
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  Grid.ReplaceDataset(std::move(dataset));
  Grid.SetFileName(*path);
  // Built only after ReplaceDataset, since it works on the dataset that Grid now holds.
  Analysis = std::make_unique<TDatasetAnalysisGrid>(Grid.GetDataset(), *path);
  Loaded = 1;
  // Follows the model's attribute order, not the file's: for a model on A, B and a file with
  // columns B, C, A, the list becomes A, B. It stops at the first missing name, leaving the list
  // partial, so callers drop the object when Open returns false.
  for (int32_t j = 0; j < predictive.Count(); ++j) {
    TDataVar* found = Grid.GetDataset().FindVariable(predictive.GetAs<TDataVar>(j)->Name);
    if (!found) {
      Loaded = 0;
      break;
    }
    // The file's reader coded its categories in its own order of appearance:
    // the model knows them by the learning set's codes.
    RemapCategoriesByLabel(*found, *predictive.GetAs<TDataVar>(j));
    Analysis->GetPredictiveAttributes().Add(found);
  }
  if (!Loaded) platform::ShowError("Some attributes are missing");
  return Loaded != 0;
}

void TAnotherDataset::Classify(TComiteLearning& analysis) {
  const int32_t m = Analysis->GetExampleCount();
  auto predicted = analysis.Predict(AllRows(m), Analysis->GetPredictiveAttributes(), nullptr, m);
  AppendUniqueColumn(Grid.GetDataset(), std::move(predicted));
  // The column count is read after the append: a file of 150 examples and 5 columns gives 150 by
  // 6.
  Grid.SetDimensions(m, Grid.GetDataset().Count());
}

std::shared_ptr<TAnotherDataset> ClassifyOtherDataset(TLearningSetAccess& access) {
  TComiteLearning* analysis = AnalysisObject();
  if (!analysis) return nullptr;
  auto other = std::make_shared<TAnotherDataset>();
  if (!other->Open(access.AnalysisGrid().GetPredictiveAttributes())) return nullptr;
  other->Classify(*analysis);
  platform::Port().ShowResult(other);
  return other;
}

// ---- "&generate scores" -------------------------------------------------------------------------

namespace {

// Appends in category order, so position c in the dialog stands for class code c + 1; the dialog's
// list must start empty.
void ListLabels(const TDataVar& cls, TFrmPrmScores& dialog) {
  for (int32_t c = 0; c < cls.Categories->Count(); ++c) dialog.LstValuesClass.push_back(cls.Categories->GetModalite(c)->Label);
}

}  // namespace

void ScoresSameDataset(TLearningSetAccess& access) {
  TComiteLearning* analysis = AnalysisObject();
  TAnalysisGrid& grid = access.AnalysisGrid();
  if (!analysis || !grid.GetClassAttribute()) return;
  TFrmPrmScores dialog;
  ListLabels(*grid.GetClassAttribute(), dialog);
  // Selected starts at -1, so a dialog confirmed without a class chosen also ends here.
  if (!platform::Port().RunDialog(dialog) || !dialog.OkEnabled()) return;
  // Turns the list position into a class code: the second label has Selected = 1 and is passed as
  // 2.
  analysis->GenerateScores(grid, dialog.Selected + 1, dialog.RgPrm);
}

std::shared_ptr<TAnotherDataset> ScoresOtherDataset(TLearningSetAccess& access) {
  TComiteLearning* analysis = AnalysisObject();
  TAnalysisGrid& grid = access.AnalysisGrid();
  if (!analysis || !grid.GetClassAttribute()) return nullptr;
  auto other = std::make_shared<TAnotherDataset>();
  if (!other->Open(grid.GetPredictiveAttributes())) return nullptr;
  TFrmPrmScores dialog;
  if (TDataVar* cls = other->Grid.GetDataset().FindVariable(grid.GetClassAttribute()->Name)) {
    // The chosen value is a position among the model's classes.
    RemapCategoriesByLabel(*cls, *grid.GetClassAttribute());
    other->Analysis->SetClassAttribute(cls);
    ListLabels(*cls, dialog);
  } else {
    // The file has no class column, so the labels come from the main grid and only pure scores are
    // offered.
    ListLabels(*grid.GetClassAttribute(), dialog);
    dialog.AffectationEnabled = false;
  }
  if (!platform::Port().RunDialog(dialog) || !dialog.OkEnabled()) return nullptr;
  // Passes 0 when affectation is disabled, whatever RgPrm the dialog returned.
  analysis->GenerateScores(*other->Analysis, dialog.Selected + 1, dialog.AffectationEnabled ? dialog.RgPrm : 0);
  other->Grid.SetDimensions(other->Analysis->GetExampleCount(), other->Grid.GetDataset().Count());
  platform::Port().ShowResult(other);
  return other;
}

}  // namespace varnel
