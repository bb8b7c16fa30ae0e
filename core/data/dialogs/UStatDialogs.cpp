/*
 * Computes the quick statistics of one chosen attribute over the whole dataset and formats them
 * for display; FieldText shows whatever the last Choose stored.
 */
#include "core/data/dialogs/UStatDialogs.h"

#include <cmath>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/stats/UCalcColumnStatistics.h"

namespace varnel {

void TFrmShowStat::Choose(int32_t index) {
  // Everything is reset first, so that a bad index leaves the fields missing and Index at -1, and
  // a discrete attribute, for which only the mode is filled in, shows nothing from the attribute
  // before it.
  Fields.fill(MissingValue);
  Index = -1;
  if (index < 0 || index >= Dataset.Count()) return;
  Index = index;
  const TDataVar& column = *Dataset.GetVariable(index);
  const int32_t n = Dataset.ExampleCount;
  if (column.IsDiscrete()) {
    DiscreteColumnStatistics(column, n, Fields[Mode]);
    return;
  }
  double min = MissingValue, max = MissingValue;
  ContinuousColumnStatistics(column, n, min, Fields[Aplatissement], Fields[Asymetrie],
                             Fields[CoefVariation], Fields[EcartType], Fields[Variance], Fields[Moyenne],
                             Fields[Mediane], Fields[Mode], max);
  // With no known value the routine's search bounds are not a minimum and maximum.
  if (min <= max) {
    Fields[Minimum] = min;
    Fields[Maximum] = max;
  }
}

std::string TFrmShowStat::FieldText(int32_t field) const {
  if (field < 0 || field >= FieldCount) return {};
  return FormatFloatFixed(Fields[size_t(field)], 4);
}

}  // namespace varnel
