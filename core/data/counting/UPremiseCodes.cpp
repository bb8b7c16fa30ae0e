/*
 * Builds the table in two steps: Span lays out one zeroed entry for each code from the first
 * category to the last, then PremisesByCode evaluates the premises on each code and records the
 * first that covers it. The entries live in the caller's vector, to which the table keeps only a
 * raw pointer, so that vector must outlive the table and must not be resized while lookups go on.
 */
#include "core/data/counting/UPremiseCodes.h"

#include "core/data/counting/UProposition.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

bool TCodeTable::Span(const TListeModalite& categories, std::vector<int32_t>& table) {
  if (categories.Count() == 0) return false;
  const int64_t first = categories.GetModalite(0)->Code;
  const int64_t span = int64_t(categories.GetModalite(categories.Count() - 1)->Code) - first + 1;
  // Categories coded 3, 5 and 9 give first 3 and span 7; the gaps 4, 6, 7 and 8 get entries too.
  if (first < 0 || span <= 0 || span > kMaxSpan || first + span > (int64_t{1} << 24)) return false;
  table.assign(size_t(span), 0);
  First = first;
  Entries = table.data();
  Count = span;
  FirstValue = float(first);
  CountValue = float(span);
  return true;
}

const TDataVar* PremisesByCode(TListePremisse& premises, const TObjectList& attributes, TCodeTable& codes,
                               std::vector<int32_t>& table) {
  int32_t index = -1;
  for (int32_t i = 0; i < premises.Count(); ++i) {
    TPremisse& premise = *premises.GetPremisse(i);
    if (premise.Count() == 0) return nullptr;
    if (premise.GetProposition(0)->AttributeIndex == -1) premise.ResolveAttributes(attributes);
    for (int32_t j = 0; j < premise.Count(); ++j) {
      const TProposition* condition = premise.GetProposition(j);
      if (!dynamic_cast<const TDiscreteProposition*>(condition)) return nullptr;
      if (index == -1) index = condition->AttributeIndex;
      if (condition->AttributeIndex != index) return nullptr;
    }
  }
  if (index < 0 || index >= attributes.Count()) return nullptr;
  const auto* column = attributes.GetAs<TDataVar>(index);
  if (!codes.Span(*column->Categories, table)) return nullptr;
  for (int64_t offset = 0; offset < codes.Count; ++offset) {
    const auto value = float(codes.Code(offset));
    // An entry still at 0 keeps the search going, so the earliest covering premise wins; Active is
    // not consulted.
    for (int32_t i = 0; i < premises.Count() && codes.Entries[offset] == 0; ++i) {
      const TPremisse& premise = *premises.GetPremisse(i);
      bool covers = true;
      for (int32_t j = 0; j < premise.Count() && covers; ++j) covers = premise.GetProposition(j)->Evaluate(value);
      if (covers) codes.Entries[offset] = i + 1;
    }
  }
  return column;
}

}  // namespace varnel
