// A discrete column's premises looked up by category code. When every
// condition of a premise list is discrete and reads one column, which premise
// covers an example depends on the example's code alone: a table per code
// answers in place of evaluating the premises. The contingency tables count
// through it, and naive Bayes classifies through it.
#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

class TDataVar;
class TListeModalite;
class TListePremisse;
class TObjectList;

// An entry per category code of a discrete column, from its first category
// code to its last, found from a stored value by one subtraction: codes
// from 0 to 2^24 only, where a float holds every code exactly and a value's
// code is its integer part. Values outside (unknown ones among them) are the
// caller's to resolve, as -1.
class TCodeTable {
 public:
  // Sizes the table for the categories' codes; false when they are not in
  // 0..2^24 or span too many codes.
  bool Span(const TListeModalite& categories, std::vector<int32_t>& table);
  int64_t Code(int64_t offset) const { return First + offset; }

  int32_t operator()(float value) const {
    const float offset = value - FirstValue;
    return offset >= 0 && offset < CountValue ? Entries[int32_t(offset)] : -1;
  }
  // The entry of a value that is a code of the table's range exactly; -1
  // for any other value (a fraction, an unknown value, a code outside).
  int32_t OfExactCode(float value) const {
    const float offset = value - FirstValue;
    if (!(offset >= 0 && offset < CountValue)) return -1;
    const auto whole = int32_t(offset);
    return float(whole) == offset ? Entries[whole] : -1;
  }

  int32_t* Entries = nullptr;
  int64_t Count = 0;

 private:
  static constexpr int64_t kMaxSpan = 1 << 16;
  int64_t First = 0;
  float FirstValue = 0;
  float CountValue = 0;
};

// Fills `codes` (its entries in `table`) with the 1-based position of the
// first premise that covers each code of the column, 0 for none, evaluating
// the premises once per code, and returns the column (of `attributes`, which
// resolves premises not resolved yet). nullptr, the table unbuilt, for any
// other premise list: a premise without condition, a condition that is not
// discrete, conditions on several columns, codes the table cannot span.
const TDataVar* PremisesByCode(TListePremisse& premises, const TObjectList& attributes, TCodeTable& codes,
                               std::vector<int32_t>& table);

}  // namespace varnel
