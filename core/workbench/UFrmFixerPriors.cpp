/*
 * Edits the class priors and the population size as texts. BtnOkClick judges them and sets Valid
 * and SizeValid, FormCloseQuery uses these flags to allow closing or choose the message, and
 * StorePriors parses the texts again before it writes to the vector.
 */
#include "core/workbench/UFrmFixerPriors.h"

#include <cmath>

#include "core/data/counting/UVecteur.h"
#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UValidatedDialog.h"

namespace varnel {

void TFrmFixerPriors::FormShow(const TDataVar& classAttribute, const TVecteur& priors) {
  ClassAttribute = classAttribute.Name;
  K = priors.K;
  StgPriors.assign(size_t(K + 1) * 2, std::string());
  Cell(1, 0) = FrequenciesHeader;
  const std::vector<std::string> labels = CategoryLabels(classAttribute);
  for (int32_t i = 1; i <= K; ++i) {
    Cell(0, i) = i <= int32_t(labels.size()) ? labels[i - 1] : std::string();
    Cell(1, i) = ShortestFloatText(priors.GetValue(i));
  }
  // Element 0 is 0 until an OK has stored a size.
  EdSize = priors.GetValue(0) > 0 ? ShortestFloatText(priors.GetValue(0)) : DefaultSize;
  Valid = true;
  Confirmed = false;
  SizeValid = true;
}

bool TFrmFixerPriors::ReadPriors(std::vector<double>& values) const {
  // Slot 0 stays unused, so that values[i] matches grid row i and element i of the priors.
  values.assign(size_t(K + 1), 0.0);
  for (int32_t i = 1; i <= K; ++i)
    if (!TryReadNumber(Cell(1, i), values[i]) || values[i] < 0 || values[i] > 1) return false;
  return true;
}

bool TFrmFixerPriors::ReadSize(double& size) const { return TryReadNumber(EdSize, size) && size > 0; }

void TFrmFixerPriors::BtnOkClick() {
  Confirmed = true;
  std::vector<double> values;
  double sum = 0;
  // An unreadable or out-of-range prior leaves sum at 0, a distance of 1 from the target, so the
  // test below fails without a flag of its own. Priors of 0.333 three times sum to 0.999 and pass;
  // 0.5, 0.3 and 0.1 do not.
  if (ReadPriors(values))
    for (int32_t i = 1; i <= K; ++i) sum += values[i];
  double size = 0;
  SizeValid = ReadSize(size);
  Valid = SizeValid && std::fabs(sum - 1) <= SumTolerance;
}

void TFrmFixerPriors::BtnCancelClick() {
  Confirmed = false;
  Valid = true;
  SizeValid = true;
}

bool TFrmFixerPriors::FormCloseQuery() {
  // When both size and priors are wrong, the size message is the one shown.
  if (!Valid && Confirmed) platform::ShowError(SizeValid ? SPriorsWrong : SPopulationSizeWrong);
  return Valid;
}

bool TFrmFixerPriors::StorePriors(TVecteur& priors) const {
  std::vector<double> values;
  double size = 0;
  // Everything is parsed before the first SetValue, so a failure leaves the vector as it was.
  if (!Confirmed || !Valid || priors.K != K || !ReadPriors(values) || !ReadSize(size)) return false;
  priors.SetValue(0, float(size));
  for (int32_t i = 1; i <= K; ++i) priors.SetValue(i, float(values[i]));
  return true;
}

bool SetPriors(const TDataVar& classAttribute, TVecteur& priors) {
  TFrmFixerPriors dialog;
  dialog.FormShow(classAttribute, priors);
  return RunValidatedDialog(dialog) && dialog.StorePriors(priors);
}

}  // namespace varnel
