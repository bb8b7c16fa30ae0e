/*
 * Splits the examples 1..N of the dataset into a learning list and an idle list and reports both
 * sizes to ExampleCountBox. Selection by range, by premises or by strata builds a learning list
 * and hands it to SetLearning, which derives the idle list as the rest; SelectAll and SelectRandom
 * fill both lists themselves. SelectActiveExamples runs the dialog and passes its settings to one
 * of these operations.
 */
#include "core/data/grid/statgrid.h"

#include <algorithm>

#include "core/data/dialogs/UFrmSelectActiveSample.h"
#include "platform/Random.h"

namespace varnel {

TStatGrid::TStatGrid()
    : LearningExamples(std::make_unique<TListeIndividus>()),
      IdleExamples(std::make_unique<TListeIndividus>()),
      SelectionPremises(std::make_unique<TListePremisse>()) {}

TStatGrid::~TStatGrid() = default;

void TStatGrid::ResetSelection() {
  LearningExamples->SetSize(0);
  IdleExamples->SetSize(0);
  ShowActiveCounts();
}

void TStatGrid::ShowActiveCounts() {
  if (!ExampleCountBox) return;
  ExampleCountBox->SetLines({std::to_string(LearningExamples->Size()) + " examples selected",
                             std::to_string(IdleExamples->Size()) + " examples idle"});
}

// Walks 1..n in step with the learning list, so that list must be in ascending order without
// duplicates: a number out of order would stop the matching and put the later ones in idle too.
// With n = 5 and learning {2, 4}, idle becomes {1, 3, 5}.
void TStatGrid::SetLearning(std::unique_ptr<TListeIndividus> learning) {
  const int32_t n = GetDataset().ExampleCount;
  auto idle = std::make_unique<TListeIndividus>();
  const int32_t* next = learning->begin();
  for (int32_t i = 1; i <= n; ++i) {
    if (next != learning->end() && *next == i) {
      ++next;
      continue;
    }
    idle->Add(i);
  }
  idle->EndAdd();
  // The lists keep their identity: windows borrow them.
  *LearningExamples = std::move(*learning);
  *IdleExamples = std::move(*idle);
  ShowActiveCounts();
}

void TStatGrid::SelectAll() {
  const int32_t n = GetDataset().ExampleCount;
  LearningExamples->SetSize(n);
  LearningExamples->FillAll();
  IdleExamples->SetSize(0);
  ShowActiveCounts();
}

void TStatGrid::SelectRange(int32_t first, int32_t last) {
  const int32_t n = GetDataset().ExampleCount;
  auto learning = std::make_unique<TListeIndividus>();
  // Bounds outside 1..n are cut off; first > last gives an empty learning list.
  for (int32_t i = std::max(1, first); i <= std::min(n, last); ++i) learning->Add(i);
  learning->EndAdd();
  SetLearning(std::move(learning));
}

void TStatGrid::SelectRandom(int32_t percent) {
  const int32_t n = GetDataset().ExampleCount;
  int64_t r = static_cast<int64_t>(percent) * n / 100;
  auto learning = std::make_unique<TListeIndividus>();
  auto idle = std::make_unique<TListeIndividus>();
  for (int32_t j = 0; j < n; ++j) {
    // r is the number still to pick and n - j the number still to visit, so an example is taken
    // with chance r / (n - j). For 30 percent of 10, the first has chance 3/10, the second 2/9 or
    // 3/9. Both lists come out in ascending order.
    if (platform::RandomUniform() * (n - j) <= static_cast<double>(r)) {
      learning->Add(j + 1);
      --r;
    } else {
      idle->Add(j + 1);
    }
  }
  learning->EndAdd();
  idle->EndAdd();
  // The lists keep their identity: windows borrow them.
  *LearningExamples = std::move(*learning);
  *IdleExamples = std::move(*idle);
  ShowActiveCounts();
}

void TStatGrid::SelectByPremisses(TListePremisse& premises) {
  TListeVariable& dataset = GetDataset();
  auto learning = std::make_unique<TListeIndividus>();
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i)
    if (AnyPremisseCovers(premises, dataset, i)) learning->Add(i);
  learning->EndAdd();
  SetLearning(std::move(learning));
}

void TStatGrid::SelectStratified(const TDataVar& attribute, std::span<int32_t> sizes) {
  TListeIndividus all(GetDataset().ExampleCount);
  all.FillAll();
  SetLearning(all.SampleByCategory(attribute, sizes));
}

void TStatGrid::SelectActiveExamples() {
  // The dialog starts from an empty premise list and fills this same object, which the default
  // case below then reads.
  SelectionPremises->FreeAll();
  CommitEdit();
  TFrmSelectActiveSample dialog(GetDataset(), *SelectionPremises);
  if (!platform::Port().RunDialog(dialog)) return;
  switch (dialog.RgFMethod) {
    case TFrmSelectActiveSample::All: SelectAll(); break;
    case TFrmSelectActiveSample::List: SelectRange(dialog.SpinDebut, dialog.SpinFin); break;
    case TFrmSelectActiveSample::RandomSampling:
      if (dialog.Stratified && dialog.LstAttribute >= 0) {
        std::vector<int32_t> sizes = dialog.StrataSizes();
        SelectStratified(*dialog.StratifyingAttributes[dialog.LstAttribute], sizes);
      } else {
        SelectRandom(dialog.SpinPercent);
      }
      break;
    default: SelectByPremisses(*SelectionPremises); break;
  }
}

}  // namespace varnel
