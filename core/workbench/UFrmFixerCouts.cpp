/*
 * Edits a cost matrix through a grid of texts. FormShow fills the texts, BtnOkClick checks them,
 * FormCloseQuery decides whether the dialog may close, and StoreCosts parses them again into the
 * matrix. Confirmed and Valid carry the outcome between these steps.
 */
#include "core/workbench/UFrmFixerCouts.h"

#include <algorithm>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UValidatedDialog.h"

namespace varnel {

void TFrmFixerCouts::FormShow(const TDataVar& classAttribute, const TTableauCroise& costs) {
  ClassAttribute = classAttribute.Name;
  // The smaller dimension keeps every (r, c) read below inside the matrix.
  K = std::min(costs.R, costs.C);
  StgCouts.assign(size_t(K + 1) * size_t(K + 1), std::string());
  const std::vector<std::string> labels = CategoryLabels(classAttribute);
  for (int32_t i = 1; i <= K; ++i) {
    const std::string label = i <= int32_t(labels.size()) ? labels[i - 1] : std::string();
    Cell(0, i) = label;
    Cell(i, 0) = label;
  }
  for (int32_t r = 1; r <= K; ++r)
    for (int32_t c = 1; c <= K; ++c) Cell(c, r) = FormatFloatFixed(costs.GetValue(r, c), 0);
  Valid = true;
  Confirmed = false;
}

void TFrmFixerCouts::BtnOkClick() {
  Confirmed = true;
  Valid = true;
  int32_t value = 0;
  // Both loops stop at the first bad cell; otherwise a later good cell would set Valid back to
  // true.
  for (int32_t r = 1; r <= K && Valid; ++r)
    for (int32_t c = 1; c <= K && Valid; ++c) Valid = TryReadInteger(Cell(c, r), value);
}

void TFrmFixerCouts::BtnCancelClick() {
  Confirmed = false;
  Valid = true;
}

bool TFrmFixerCouts::FormCloseQuery() {
  if (!Valid && Confirmed) platform::ShowError(SCostsWrong);
  return Valid;
}

bool TFrmFixerCouts::StoreCosts(TTableauCroise& costs) const {
  if (!Confirmed || !Valid || costs.R < K || costs.C < K) return false;
  // Read every cell before writing any, so that a matrix is never half changed.
  std::vector<int32_t> values(size_t(K) * size_t(K));
  // Matrix indices start at 1 and the buffer at 0: with K = 3, row 2, column 3 goes to (2 - 1) * 3
  // + 2 = 5.
  for (int32_t r = 1; r <= K; ++r)
    for (int32_t c = 1; c <= K; ++c)
      if (!TryReadInteger(Cell(c, r), values[size_t(r - 1) * K + (c - 1)])) return false;
  for (int32_t r = 1; r <= K; ++r)
    for (int32_t c = 1; c <= K; ++c) costs.SetValue(r, c, float(values[size_t(r - 1) * K + (c - 1)]));
  return true;
}

bool SetCosts(const TDataVar& classAttribute, TTableauCroise& costs) {
  TFrmFixerCouts dialog;
  dialog.FormShow(classAttribute, costs);
  return RunValidatedDialog(dialog) && dialog.StoreCosts(costs);
}

}  // namespace varnel
