#include "core/data/grid/ApprentissageGrid.h"

#include <algorithm>
#include <unordered_set>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/grid/Apprentissage_SelectVar.h"
#include "core/data/grid/ManipGrid.h"
#include "core/data/model/UExceptions.h"
#include "platform/UiPort.h"

namespace varnel {

TApprentissageGrid::TApprentissageGrid() { SetClassAttribute(nullptr); }

TApprentissageGrid::~TApprentissageGrid() {
  ReleaseDatasetUsers();
  PredictiveAttributes.DeleteAll();
  ClassAttribute = nullptr;
}

// ---- overrides -------------------------------------------------------------------------

namespace {

// Nothing that the learned model refers to may go while it exists.
void CheckUnlocked(const TApprentissageGrid& grid) {
  if (grid.DatasetLocked()) throw EVarnelError(SStopAnalysisBeforeNewDataset);
}

}  // namespace

void TApprentissageGrid::New(int32_t n, int32_t p) {
  CheckUnlocked(*this);
  ClearAnalysis();
  TStatGrid::New(n, p);
}

void TApprentissageGrid::KeyPress(char32_t& key) {
  const bool text = key >= 0x20 && key != 0x7F;
  if (DatasetLocked() && text) {
    key = 0;
    platform::ShowError(SEditDuringAnalysis);
    return;
  }
  TStatGrid::KeyPress(key);
}

void TApprentissageGrid::KeyDown(uint16_t& key, TShiftState shift) {
  if (DatasetLocked()) {
    const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
    const bool changes = key == vk::Back || key == vk::Delete || (key == vk::Insert && shifted) ||
                         (ctrl && (key == 'V' || key == 'X'));
    if (changes) {
      key = 0;
      platform::ShowError(SEditDuringAnalysis);
      return;
    }
  }
  TStatGrid::KeyDown(key, shift);
}

void TApprentissageGrid::DeleteVariables() {
  TStatGrid::DeleteVariables();
  CheckAnalysisDefinition();
}

void TApprentissageGrid::DeleteExamples() {
  TStatGrid::DeleteExamples();
  CheckAnalysisDefinition();
}

void TApprentissageGrid::DeleteExampleRange(int32_t first, int32_t last) {
  TStatGrid::DeleteExampleRange(first, last);
  CheckAnalysisDefinition();
}

void TApprentissageGrid::DatasetReplacing() {
  CheckUnlocked(*this);
  // Nothing may keep referring to the columns and examples about to go.
  ReleaseDatasetUsers();
  ClearAnalysis();
}

// ---- editing lock ------------------------------------------------------------------------

bool TApprentissageGrid::DatasetLocked() const { return !Editing || RunningAnalyses > 0; }

void TApprentissageGrid::SetEditing(bool on) {
  Editing = on;
  if (StatusBar) StatusBar->SetPanelText(0, on ? SEditingPanel : SAnalysisPanel);
}

// ---- the analysis definition ---------------------------------------------------------------

void TApprentissageGrid::ClearAnalysis() {
  SetClassAttribute(nullptr);
  PredictiveAttributes.DeleteAll();
  Costs.reset();
  Priors.reset();
  StratificationAttribute1 = StratificationAttribute2 = nullptr;
  LearningExamples->SetSize(0);
  IdleExamples->SetSize(0);
  if (AttributeTree) AttributeTree->Clear();
  if (ExampleCountBox) ExampleCountBox->SetLines({});
}

void TApprentissageGrid::DefineAttributes(int32_t mode) {
  CommitEdit();
  TFrmSelectVar dialog;
  dialog.RgType = std::clamp(mode - 1, 0, 2);
  dialog.Dataset = &GetDataset();
  const TListeVariable& dataset = GetDataset();
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    dialog.LstBoxVar.push_back(dataset.GetVariable(j)->Name);
    dialog.LstBoxVarColumns.push_back(dataset.GetVariable(j));
  }
  if (!platform::Port().RunDialog(dialog)) return;
  // Names are found by their position in the list; the first of equal names wins.
  auto columnNamed = [&](const std::string& name) -> TDataVar* {
    const auto it = std::find(dialog.LstBoxVar.begin(), dialog.LstBoxVar.end(), name);
    return it == dialog.LstBoxVar.end() ? nullptr : dialog.LstBoxVarColumns[it - dialog.LstBoxVar.begin()];
  };
  TDataVar* classAttribute = columnNamed(dialog.EdClass);
  // Confirmed without a class: nothing to define.
  if (!classAttribute) return;
  SetClassAttribute(classAttribute);
  PredictiveAttributes.DeleteAll();
  for (const std::string& name : dialog.LstBoxAttributes)
    if (TDataVar* column = columnNamed(name); column && column != classAttribute) PredictiveAttributes.Add(column);
  ShowAttributeTree(ClassAttribute, PredictiveAttributes);
}

void TApprentissageGrid::CheckAnalysisDefinition() {
  const TListeVariable& dataset = GetDataset();
  // Freed columns are compared as addresses only: their objects are gone, so
  // not even a checked downcast may look at them.
  std::unordered_set<const TObject*> columns;
  for (int32_t j = 0; j < dataset.Count(); ++j) columns.insert(dataset.GetVariable(j));
  auto gone = [&](const TObject* column) { return column && !columns.count(column); };

  bool changed = false;
  if (gone(ClassAttribute)) {
    // The class is gone: its priors and costs with it.
    ClassAttribute = nullptr;
    Priors.reset();
    Costs.reset();
    changed = true;
  }
  for (int32_t i = PredictiveAttributes.Count() - 1; i >= 0; --i)
    if (gone(PredictiveAttributes.Get(i))) {
      PredictiveAttributes.Delete(i);
      changed = true;
    }
  if (gone(StratificationAttribute1)) StratificationAttribute1 = nullptr;
  if (gone(StratificationAttribute2)) StratificationAttribute2 = nullptr;
  if (changed) ShowAttributeTree(ClassAttribute, PredictiveAttributes);

  // A selection splits 1..N into the two lists; after examples were added or
  // deleted it no longer does and would name examples that are not there.
  const int32_t listed = LearningExamples->Size() + IdleExamples->Size();
  if (listed != 0 && listed != dataset.ExampleCount) ResetSelection();
}

// ---- borrowers of the dataset ------------------------------------------------------------------

void TApprentissageGrid::AddDatasetUser(std::weak_ptr<TDatasetUser> user) {
  std::erase_if(DatasetUsers, [](const std::weak_ptr<TDatasetUser>& u) { return u.expired(); });
  DatasetUsers.push_back(std::move(user));
}

void TApprentissageGrid::ReleaseDatasetUsers() {
  std::vector<std::weak_ptr<TDatasetUser>> users;
  users.swap(DatasetUsers);
  for (auto& weak : users)
    if (auto user = weak.lock()) user->ReleaseDataset();
}

}  // namespace varnel
