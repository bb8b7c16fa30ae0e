/*
 * Turns example lists into class counts for growing rules, and picks the condition a rule gains
 * next. A run first resolves each example's class to a position, then builds a counter for each
 * attribute that has candidates and indexes it over the learning list. At a growing step,
 * ChooseBestPremise has CountAll fill a table for an attribute, scores its rows, and narrows the
 * covered list with Select. Example numbers index the class and premise arrays directly, so lists
 * counted later must be drawn from those the arrays were built on.
 */
#include "core/methods/rules/UCalcRuleCounting.h"

#include <algorithm>

#include "core/data/model/UCategoryPosition.h"
#include "core/workbench/UCalcStructRegleClassifieur.h"

namespace varnel {

TClassPositions::TClassPositions(const TListeIndividus& examples, const TDataVar& classAttribute) {
  // Sized by the highest example number, not by the length of the list: examples 2, 5 and 9 give
  // 10 entries, and the unused ones stay 0, like an unknown class. An empty list still gives one
  // entry.
  int32_t last = 0;
  for (int32_t e : examples) last = std::max(last, e);
  Positions.assign(size_t(last) + 1, 0);
  std::vector<int32_t> scratch;
  const TCategoryPositions position(*classAttribute.Categories, scratch);
  for (int32_t e : examples) Positions[size_t(e)] = position(classAttribute.GetValue(e));
}

TListeIndividus KnownClassExamples(const TListeIndividus& examples, const TDataVar& classAttribute) {
  std::vector<int32_t> scratch;
  const TCategoryPositions position(*classAttribute.Categories, scratch);
  TListeIndividus known;
  for (int32_t e : examples)
    if (position(classAttribute.GetValue(e)) > 0) known.Add(e);
  known.EndAdd();
  return known;
}

// Entry 0 rises together with a class entry, so it is the sum of entries 1..K and not the length
// of the list: 10 examples, 2 of them without a known class, give 8.
void CountClasses(const TListeIndividus& examples, const TClassPositions& classes, TVecteur& counts) {
  counts.Clear();
  float* data = counts.Data.data();
  for (int32_t e : examples) {
    const int32_t c = classes[e];
    if (c <= 0 || c > counts.K) continue;
    data[c] += 1;
    data[0] += 1;
  }
}

TListeIndividus ListOf(const std::vector<int32_t>& examples) {
  TListeIndividus list(int32_t(examples.size()));
  for (size_t i = 0; i < examples.size(); ++i) list.Put(int32_t(i) + 1, examples[i]);
  return list;
}

// `covered` need not be a subset of `working`. With working 1, 4, 6, covered 4, 6, 9 and
// classIndex 2, where 4 has class 2 and 6 has class 1, number 9 lies past the marks and is
// skipped, 6 is spared for its class, and 1, 6 remain.
void RemoveCovered(TListeIndividus& working, const TListeIndividus& covered, const TClassPositions& classes,
                   int32_t classIndex, std::vector<uint8_t>& marks) {
  size_t last = 0;
  for (int32_t e : working) last = std::max(last, size_t(e));
  marks.assign(last + 1, 0);
  for (int32_t e : covered)
    if (size_t(e) <= last && (classIndex == 0 || classes[e] == classIndex)) marks[size_t(e)] = 1;
  std::vector<int32_t> kept;
  kept.reserve(size_t(working.Size()));
  for (int32_t e : working)
    if (!marks[size_t(e)]) kept.push_back(e);
  working = ListOf(kept);
}

// ---------------------------------------------------------------- TPremiseCounter

namespace {

// The category code of a premise "value in [code]" on the attribute, or false.
bool SingleCodePremise(const TPremisse& premise, const TDataVar& attribute, int32_t& code) {
  if (premise.Count() != 1) return false;
  const auto* p = dynamic_cast<const TDiscreteProposition*>(premise.GetProposition(0));
  if (!p || p->Attribute != &attribute || p->Operator != TProposition::opIn || p->Values->Count() != 1) return false;
  code = p->Values->GetModalite(0)->Code;
  return true;
}

const TContinuousProposition* Threshold(const TPremisse& premise, int32_t i, const TDataVar& attribute, uint8_t op) {
  const auto* p = dynamic_cast<const TContinuousProposition*>(premise.GetProposition(i));
  return p && p->Attribute == &attribute && p->Operator == op ? p : nullptr;
}

}  // namespace

// Category position p stands for premise p - 1: position 3 gives premise 2, and position 0, no
// category, gives -1.
TPremiseCounter::TPremiseCounter(const TDataVar& attribute)
    : Attribute(&attribute), Shape(TShape::Categories), PremiseCount(attribute.Categories->Count()) {
  PremiseOfPosition.resize(size_t(PremiseCount) + 1);
  for (int32_t p = 0; p <= PremiseCount; ++p) PremiseOfPosition[size_t(p)] = p - 1;
  Position = std::make_unique<TCategoryPositions>(*attribute.Categories, Scratch);
}

// Defined here because destroying the unique_ptr needs the full type of TCategoryPositions, which
// the header only declares.
TPremiseCounter::~TPremiseCounter() = default;
TPremiseCounter::TPremiseCounter(TPremiseCounter&&) noexcept = default;

// Tries to recognise the list as single categories or as adjoining intervals. Shape starts as Any
// and changes only once every premise has passed, so each early return leaves a counter that tests
// premise by premise and ignores whatever was already put in PremiseOfPosition or Bounds.
TPremiseCounter::TPremiseCounter(const TListePremisse& premises, const TDataVar& attribute)
    : Premises(&premises), Attribute(&attribute), PremiseCount(premises.Count()) {
  if (PremiseCount == 0) return;
  if (attribute.IsDiscrete()) {
    // One category a premise, each category at most once.
    PremiseOfPosition.assign(size_t(attribute.Categories->Count()) + 1, -1);
    for (int32_t p = 0; p < PremiseCount; ++p) {
      int32_t code = 0;
      const int32_t position = SingleCodePremise(*premises.GetPremisse(p), attribute, code)
                                   ? attribute.Categories->PositionOfCode(code)
                                   : -1;
      // The table has room for one premise per category, so a category named twice ends the
      // attempt, as does a premise of another form or a code without a position.
      if (position < 1 || PremiseOfPosition[size_t(position)] >= 0) return;
      PremiseOfPosition[size_t(position)] = p;
    }
    Shape = TShape::Categories;
    Position = std::make_unique<TCategoryPositions>(*attribute.Categories, Scratch);
    return;
  }
  // Premise h: value >= b_h and, but for the last, value < b_(h+1).
  for (int32_t p = 0; p < PremiseCount; ++p) {
    const TPremisse& premise = *premises.GetPremisse(p);
    const bool last = p == PremiseCount - 1;
    if (premise.Count() != (last ? 1 : 2)) return;
    const auto* low = Threshold(premise, 0, attribute, TProposition::opGreaterOrEqual);
    // The bounds must rise strictly for the binary search in Find to work.
    if (!low || (!Bounds.empty() && !(low->Threshold > Bounds.back()))) return;
    Bounds.push_back(low->Threshold);
    if (!last) {
      const auto* high = Threshold(premise, 1, attribute, TProposition::opLess);
      // The upper bound must equal the next lower bound, so that the lower bounds alone decide.
      // Bounds 2, 5, 9 stand for [2,5), [5,9) and 9 upwards; [2,4) before [5,9) is refused,
      // because 4.5 would be in neither and yet be found in the first. The next premise's operator
      // and attribute are checked on its own turn.
      const auto* next = premises.GetPremisse(p + 1)->Count() > 0
                             ? dynamic_cast<const TContinuousProposition*>(premises.GetPremisse(p + 1)->GetProposition(0))
                             : nullptr;
      if (!high || !next || high->Threshold != next->Threshold) return;
    }
  }
  Shape = TShape::Intervals;
}

int32_t TPremiseCounter::Find(float value) const {
  if (IsUnknownValue(value)) return -1;
  if (Shape == TShape::Categories) {
    const int32_t p = (*Position)(value);
    return p > 0 ? PremiseOfPosition[size_t(p)] : -1;
  }
  // The last lower bound not above the value.
  const auto it = std::upper_bound(Bounds.begin(), Bounds.end(), value);
  // With bounds 2, 5 and 9, the value 5 stops the search at 9, index 2, which gives premise 1, as
  // a lower bound belongs to its interval. The value 1 gives index 0, hence -1.
  return int32_t(it - Bounds.begin()) - 1;
}

void TPremiseCounter::Index(const TListeIndividus& examples) {
  if (Shape == TShape::Any) return;
  int32_t last = 0;
  for (int32_t e : examples) last = std::max(last, e);
  // Numbers absent from the list read -1, but one above its highest is outside the array.
  PremiseOf.assign(size_t(last) + 1, -1);
  for (int32_t e : examples) PremiseOf[size_t(e)] = Find(Attribute->GetValue(e));
}

void TPremiseCounter::CountAll(const TListeIndividus& examples, const TClassPositions& classes, int32_t k,
                               std::vector<float>& counts) const {
  // Row p starts at p * (k + 1): with k = 3, the count of class 1 under premise 2 is at 2 * 4 + 1
  // = 9.
  const size_t width = size_t(k) + 1;
  counts.assign(size_t(PremiseCount) * width, 0.0f);
  if (PremiseCount == 0) return;
  const int32_t* cls = classes.Data();
  auto add = [&](int32_t p, int32_t c) {
    float* row = counts.data() + size_t(p) * width;
    row[c] += 1;
    row[0] += 1;
  };
  if (!PremiseOf.empty()) {
    // Counts in integers, one row of K + 1 per premise, then copied.
    const int32_t* premiseOf = PremiseOf.data();
    // Tally is written although the method is const, so one counter must not count in two threads
    // at once.
    std::vector<int32_t>& tally = Tally;
    tally.assign(size_t(PremiseCount) * width, 0);
    for (int32_t e : examples) {
      const int32_t c = cls[e], p = premiseOf[e];
      if (p >= 0 && c > 0 && c <= k) ++tally[size_t(p) * width + size_t(c)];
    }
    for (int32_t p = 0; p < PremiseCount; ++p) {
      float* row = counts.data() + size_t(p) * width;
      int32_t total = 0;
      for (size_t c = 1; c < width; ++c) {
        row[c] = float(tally[size_t(p) * width + c]);
        total += tally[size_t(p) * width + c];
      }
      row[0] = float(total);
    }
    return;
  }
  if (Shape == TShape::Categories) {
    const TCategoryPositions& position = *Position;
    for (int32_t e : examples) {
      const int32_t c = cls[e];
      if (c <= 0 || c > k) continue;
      const int32_t pos = position(Attribute->GetValue(e));
      if (pos <= 0) continue;
      const int32_t p = PremiseOfPosition[size_t(pos)];
      if (p >= 0) add(p, c);
    }
  } else if (Shape == TShape::Intervals) {
    for (int32_t e : examples) {
      const int32_t c = cls[e];
      if (c <= 0 || c > k) continue;
      const int32_t p = Find(Attribute->GetValue(e));
      if (p >= 0) add(p, c);
    }
  } else {
    // Premises of this shape may overlap, so an example can add to several rows and a single
    // lookup would not do.
    for (int32_t p = 0; p < PremiseCount; ++p) {
      const TPremisse& premise = *Premises->GetPremisse(p);
      for (int32_t e : examples) {
        const int32_t c = cls[e];
        if (c > 0 && c <= k && premise.CoversOnOwnColumns(e)) add(p, c);
      }
    }
  }
}

// The selection is gathered apart and assigned last, so `examples` and `covered` may be the same
// list, as they are in ChooseBestPremise.
void TPremiseCounter::Select(const TListeIndividus& examples, int32_t p, TListeIndividus& covered) const {
  std::vector<int32_t> selected;
  if (Shape == TShape::Any) {
    const TPremisse& premise = *Premises->GetPremisse(p);
    for (int32_t e : examples)
      if (premise.CoversOnOwnColumns(e)) selected.push_back(e);
  } else if (!PremiseOf.empty()) {
    for (int32_t e : examples)
      if (PremiseOf[size_t(e)] == p) selected.push_back(e);
  } else {
    for (int32_t e : examples)
      if (Find(Attribute->GetValue(e)) == p) selected.push_back(e);
  }
  covered = ListOf(selected);
}

void TPremiseCounters::FromPremises(const TObjectList& attributes, const TListeIndividus& examples) {
  Counters.clear();
  for (TObject* item : attributes) {
    const auto& attribute = *static_cast<const TDataVar*>(item);
    const auto* premises = dynamic_cast<const TListePremisse*>(attribute.Premisses.get());
    // An attribute without premises gets a null entry, which keeps a counter's index equal to its
    // attribute's position.
    Counters.push_back(premises ? std::make_unique<TPremiseCounter>(*premises, attribute) : nullptr);
    if (Counters.back()) Counters.back()->Index(examples);
  }
}

void TPremiseCounters::FromCategories(const TObjectList& attributes, const TListeIndividus& examples) {
  Counters.clear();
  for (TObject* item : attributes) {
    const auto& attribute = *static_cast<const TDataVar*>(item);
    Counters.push_back(attribute.IsDiscrete() ? std::make_unique<TPremiseCounter>(attribute) : nullptr);
    if (Counters.back()) Counters.back()->Index(examples);
  }
}

// row.K must be the k given to CountAll, since it sets the row width and thereby where row p
// starts.
void TPremiseCounter::Row(const std::vector<float>& counts, int32_t p, TVecteur& row) {
  const size_t width = size_t(row.K) + 1;
  std::copy_n(counts.begin() + std::ptrdiff_t(size_t(p) * width), width, row.Data.begin());
}

TPremiseChoice ChooseBestPremise(const TObjectList& attributes, const TPremiseCounters& counters, TRegle& rule,
                                 TListeIndividus& covered, const TClassPositions& classes, double& quality,
                                 const TCandidateScore& score, const std::vector<std::vector<float>>* kept) {
  const int32_t k = rule.Distribution.K;
  TPremiseChoice best;
  double bestScore = quality;
  std::vector<float> counted;
  TVecteur d(k);
  for (int32_t a = 0; a < attributes.Count(); ++a) {
    const TPremiseCounter* counter = counters.Get(a);
    if (!counter || PremiseUsesAttribute(rule, attributes.GetAs<TDataVar>(a)->Name)) continue;
    // Kept counts must have the layout of CountAll for this same k, as Row reads both kinds alike.
    const bool read = kept && size_t(a) < kept->size() && !(*kept)[size_t(a)].empty();
    if (!read) counter->CountAll(covered, classes, k, counted);
    const std::vector<float>& counts = read ? (*kept)[size_t(a)] : counted;
    for (int32_t p = 0; p < counter->Count(); ++p) {
      TPremiseCounter::Row(counts, p, d);
      double q = 0;
      // With quality 0.9 and scores 0.7, 0.5, 0.5, the second is chosen and the third, merely
      // equal, is not. The negated comparison also refuses a score that is not a number.
      if (!score(d, q) || !(q < bestScore)) continue;
      bestScore = q;
      best = {a, p};
      rule.Distribution = d;
    }
  }
  if (best.Attribute < 0) return best;
  // Narrowed only after the loop, because every attribute has to be counted over the same covered
  // list. When nothing beat `quality`, the return above leaves rule, list and quality as they
  // were.
  counters.Get(best.Attribute)->Select(covered, best.Premise, covered);
  quality = bestScore;
  return best;
}

bool PremiseUsesAttribute(const TPremisse& premise, const std::string& name) {
  for (int32_t j = 0; j < premise.Count(); ++j)
    if (premise.GetProposition(j)->Attribute->Name == name) return true;
  return false;
}

}  // namespace varnel
