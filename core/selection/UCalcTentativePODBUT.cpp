/*
 * Selects attributes until the chosen ones separate as many pairs of examples of different classes
 * as all the candidates together. Pairs are not enumerated: TPairGrouping numbers the groups of
 * examples that agree on a set of attributes and derives the counts from group sizes. Run takes
 * the indispensable attributes first, adds the most useful remaining one at each step, then drops
 * those made redundant. S, Chosen and Couples carry the state from step to step, while Line builds
 * the report. Pairs points to an object local to Run, so the steps can be called only from within
 * it.
 */
#include "core/selection/UCalcTentativePODBUT.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "core/data/model/UListeVariable.h"
#include "platform/Random.h"

namespace varnel {

namespace {

constexpr const char* Rule = "--------------------------------------";

// Dense codes 0..count-1 of examples 1..n of a column, by stored value.
std::vector<int32_t> DenseCodes(int32_t n, const TDataVar& column, int32_t& count) {
  std::vector<int32_t> codes(static_cast<size_t>(n));
  // Keyed on the bits of the float, so codes follow first appearance: 5, 7, 5 gives 0, 1, 0 and a
  // count of 2. Identical NaN patterns share a code, which a comparison with == would not allow.
  std::unordered_map<uint32_t, int32_t> seen;
  for (int32_t e = 1; e <= n; ++e) {
    float v = column.GetValue(e);
    if (v == 0.0f) v = 0.0f;  // -0 and +0 are one value
    const auto [it, added] = seen.try_emplace(std::bit_cast<uint32_t>(v), int32_t(seen.size()));
    codes[size_t(e - 1)] = it->second;
  }
  count = static_cast<int32_t>(seen.size());
  return codes;
}

// Groups of 0 or 1 give 0. The 64-bit type matters: 100000 examples make 4999950000 pairs.
int64_t Pairs(int64_t g) { return g * (g - 1) / 2; }

}  // namespace

// ----------------------------------------------------------------- grouping

TPairGrouping::TPairGrouping(int32_t n, const TDataVar& classAttribute) : N(std::max(n, 0)) {
  ClassCode = DenseCodes(N, classAttribute, ClassCount);
  std::vector<int64_t> perClass(size_t(ClassCount), 0);
  for (int32_t c : ClassCode) ++perClass[size_t(c)];
  // All pairs minus those inside one class: classes of 3 and 2 examples give 10 - 3 - 1 = 6.
  TotalDifferent = Pairs(N);
  for (int64_t c : perClass) TotalDifferent -= Pairs(c);
}

// Codes are computed once per column and found again by its address, so a change to the column's
// values during this object's life goes unnoticed.
const std::vector<int32_t>& TPairGrouping::Codes(TDataVar* attribute, int32_t& count) {
  for (const TCodes& c : Cache)
    if (c.Column == attribute) {
      count = c.Count;
      return c.Codes;
    }
  TCodes entry{attribute, 0, {}};
  entry.Codes = DenseCodes(N, *attribute, entry.Count);
  Cache.push_back(std::move(entry));
  count = Cache.back().Count;
  return Cache.back().Codes;
}

// Splits each group by the attribute's codes. The pair (id, code) becomes the cell id * k + code,
// and cells are renumbered by first appearance, so the result is again dense from 0. The ids given
// must lie below groups. Ids 0, 0, 1 with codes 0, 1, 0 and k = 2 fall in cells 0, 1, 2 and become
// three groups.
int32_t TPairGrouping::Refine(const std::vector<int32_t>& ids, int32_t groups, TDataVar* attribute,
                              std::vector<int32_t>& out) {
  int32_t k = 0;
  const std::vector<int32_t>& codes = Codes(attribute, k);
  out.resize(size_t(N));
  int32_t next = 0;
  const int64_t cells = int64_t(groups) * k;
  // A direct table is used while its size stays in proportion to N, up to 5024 cells for 1000
  // examples. Beyond that a hash map holds only the cells met, with the same numbering.
  if (cells <= 4 * int64_t(N) + 1024) {
    Table.assign(size_t(cells), -1);
    for (int32_t e = 0; e < N; ++e) {
      int32_t& id = Table[size_t(int64_t(ids[size_t(e)]) * k + codes[size_t(e)])];
      if (id < 0) id = next++;
      out[size_t(e)] = id;
    }
  } else {
    std::unordered_map<int64_t, int32_t> table;
    table.reserve(size_t(N));
    for (int32_t e = 0; e < N; ++e) {
      const auto [it, added] = table.try_emplace(int64_t(ids[size_t(e)]) * k + codes[size_t(e)], next);
      if (added) ++next;
      out[size_t(e)] = it->second;
    }
  }
  return next;
}

// A group of two examples of one class and one of another holds 3 pairs, of which 1 is within a
// class, leaving 2 unseparated. The ids must be dense below groups, as Refine returns them.
int64_t TPairGrouping::Unseparated(const std::vector<int32_t>& ids, int32_t groups) {
  // Within a group, the pairs minus the pairs of one class.
  std::vector<int64_t> size(size_t(groups), 0);
  for (int32_t id : ids) ++size[size_t(id)];
  int64_t pairs = 0;
  for (int64_t g : size) pairs += Pairs(g);
  const int64_t cells = int64_t(groups) * ClassCount;
  if (cells <= 16 * int64_t(N) + 1024) {
    Counts.assign(size_t(cells), 0);
    for (int32_t e = 0; e < N; ++e) ++Counts[size_t(int64_t(ids[size_t(e)]) * ClassCount + ClassCode[size_t(e)])];
    for (int32_t c : Counts) pairs -= Pairs(c);
  } else {
    std::unordered_map<int64_t, int64_t> counts;
    for (int32_t e = 0; e < N; ++e) ++counts[int64_t(ids[size_t(e)]) * ClassCount + ClassCode[size_t(e)]];
    for (const auto& [cell, c] : counts) pairs -= Pairs(c);
  }
  return pairs;
}

void TPairGrouping::Group(const TAttributeList& set) {
  // Everything starts in one group, because an empty set of attributes separates nothing; each
  // attribute then splits it further.
  SetIds.assign(size_t(N), 0);
  SetGroups = N > 0 ? 1 : 0;
  for (TDataVar* a : set) {
    SetGroups = Refine(SetIds, SetGroups, a, WorkIds);
    SetIds.swap(WorkIds);
  }
}

int64_t TPairGrouping::UnseparatedPairs(const TAttributeList& set) {
  Group(set);
  return Unseparated(SetIds, SetGroups);
}

// Writes only to WorkIds, so the grouping left by Group stays in place and many attributes can be
// tried against it. A call to UnseparatedPairs or SeparationCount replaces that grouping.
int64_t TPairGrouping::UnseparatedPairsWith(TDataVar* attribute) {
  const int32_t groups = Refine(SetIds, SetGroups, attribute, WorkIds);
  return Unseparated(WorkIds, groups);
}

int64_t TPairGrouping::SeparationCount(const TAttributeList& set) { return TotalDifferent - UnseparatedPairs(set); }

// ----------------------------------------------------------------- selection

TSelectingVariable::TSelectingVariable(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                                       int32_t exampleCount)
    : TBaseSelectVar(grid, inputs, classAttribute), ExampleCount(exampleCount) {}

void TSelectingVariable::InitCouples() {
  Couples = Pairs->DifferentClassPairs();
  for (const char* line : {"Initialisation de l'ensemble des couples d'objets de classe distincte", "",
                           "à_observer = ", "{", "}", Rule, ""})
    Line(line);
}

void TSelectingVariable::SelectEssential() {
  Line("Selection des variables essencielles");
  Line("");
  Line("Variables selectionnées:");
  const TAttributeList all = S;
  // The reference is what the full set leaves unseparated. If that is 2 and dropping an attribute
  // makes it 5, that attribute alone separates 3 pairs. Of two identical columns neither qualifies
  // here, since each covers for the other.
  const int64_t unseparatedAll = Pairs->UnseparatedPairs(all);
  TAttributeList remaining;
  for (size_t i = 0; i < all.size(); ++i) {
    TAttributeList others = all;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    // A couple that only this attribute separates exists when the others leave more pairs unseparated.
    if (Pairs->UnseparatedPairs(others) > unseparatedAll)
      Chosen.push_back(all[i]);
    else
      remaining.push_back(all[i]);
    if (StopRequested) break;
  }
  S = remaining;
  Line("S' = {" + JoinNames(Chosen, ",") + "}");
  Line("");
  Line("Variables restantes");
  Line("S = {" + JoinNames(S, ",") + "}");
  Line(Rule);
  Line("");
}

void TSelectingVariable::UpdateCouples() {
  // Must follow every change to Chosen: SelectRemaining subtracts from Couples to score the
  // attributes.
  Couples = Pairs->UnseparatedPairs(Chosen);
  Line("Mise à jour de l'ensemble des couples d'objets dont les classes sont distinctes");
  Line("à_observer = ");
  Line("{");
  Line(std::to_string(Couples) + " éléments");
  Line("}");
  Line(Rule);
  Line("");
}

void TSelectingVariable::ReportTotals(int64_t n, int64_t chosen, const char* rule) {
  Line("PDBut(S initial)=" + std::to_string(n));
  Line("Le PDBut Total de (S')=" + std::to_string(chosen));
  Line(rule);
  Line("");
}

// Needs a non-empty S, otherwise there is no first tie to take. Calling it also requires Couples
// to match Chosen.
void TSelectingVariable::SelectRemaining() {
  Line("Selection des variables restantes");
  Line("");
  // Each attribute's couples among those still to separate.
  Pairs->Group(Chosen);
  std::vector<int64_t> score(S.size());
  int64_t best = 0;
  for (size_t i = 0; i < S.size(); ++i) {
    // With 10 couples left and 4 still unseparated after adding the attribute, the score is 6.
    // Adding an attribute only splits groups, so no score is negative and best can start at 0.
    score[i] = Couples - Pairs->UnseparatedPairsWith(S[i]);
    best = std::max(best, score[i]);
  }
  std::vector<size_t> tied;
  for (size_t i = 0; i < S.size(); ++i)
    if (score[i] == best) tied.push_back(i);
  Line("PDOBut max = " + std::to_string(best));
  Line("Il y a " + std::to_string(tied.size()) + " Variable(s) de S' dont le PDOBut est maximal");
  size_t pick = tied.front();
  if (tied.size() == 1) {
    Line("La variable " + S[pick]->Name + " a le PDOBut maximal : " + std::to_string(best));
  } else {
    // Among the ties, the attribute that separates the most couples over all.
    std::vector<int64_t> alone(tied.size());
    int64_t most = 0;
    Line("L'ensemble des variables dont le PDOBut est maximal =");
    Line("{");
    for (size_t t = 0; t < tied.size(); ++t) {
      // This regroups the examples for one attribute and loses the grouping of Chosen, which is
      // why every score is computed before the ties are examined.
      alone[t] = Pairs->SeparationCount({S[tied[t]]});
      most = std::max(most, alone[t]);
      Line(S[tied[t]]->Name + "(" + std::to_string(alone[t]) + ")" + (t + 1 < tied.size() ? "," : ""));
    }
    Line("}");
    Line("");
    std::vector<size_t> top;
    for (size_t t = 0; t < tied.size(); ++t)
      if (alone[t] == most) top.push_back(t);
    Line("PDBut max = " + std::to_string(most));
    Line("Il y a " + std::to_string(top.size()) + " Variable(s) de S' dont le PDBut est maximal");
    if (top.size() == 1) {
      // top holds positions in tied, and tied holds positions in S, hence the double lookup.
      pick = tied[top.front()];
      Line("La variable " + S[pick]->Name + " a le PDBut maximal : " + std::to_string(most));
    } else {
      Line("L'ensemble des variables de même PDOBute max dont le PDBut est maximal =");
      Line("{");
      for (size_t t = 0; t < top.size(); ++t)
        Line(S[tied[top[t]]]->Name + "(" + std::to_string(most) + ")" + (t + 1 < top.size() ? "," : ""));
      Line("}");
      Line("");
      // A last tie is settled at random, so two runs on the same data may choose differently.
      pick = tied[top[size_t(platform::RandomBelow(static_cast<int32_t>(top.size())))]];
      Line("La variable \"" + S[pick]->Name + "\" est choisie arbitrairement");
    }
  }
  // Copied to Chosen before the erase, which shifts the positions in S.
  Chosen.push_back(S[pick]);
  S.erase(S.begin() + static_cast<std::ptrdiff_t>(pick));
  Line(Rule);
  Line("");
}

void TSelectingVariable::RemoveRedundant() {
  Line("Suppression des variables redondantes");
  Line("");
  // The index advances only when the attribute is kept, since a removal brings the next one to the
  // same place. Each test uses the already reduced set: of two interchangeable attributes the
  // first is dropped and the second then kept.
  for (size_t i = 0; i < Chosen.size();) {
    TDataVar* a = Chosen[i];
    TAttributeList others = Chosen;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    // Couples separated by a and by no other chosen attribute.
    const int64_t count = Pairs->UnseparatedPairs(others) - Pairs->UnseparatedPairs(Chosen);
    Line("PDOBut(" + a->Name + ",S'-{" + a->Name + "})=" + std::to_string(count));
    if (count > 0) {
      ++i;
    } else {
      Chosen.erase(Chosen.begin() + static_cast<std::ptrdiff_t>(i));
      S.push_back(a);
    }
  }
  Line("L'ensemble des variables nécessaires et suffisantes pour la descrimination =");
  Line("{");
  Line(JoinNames(Chosen, ","));
  Line("}");
  Line("");
}

// The example list and the apply flag are ignored: the pairs are taken among examples 1 to
// ExampleCount, and the result goes to Current.
void TSelectingVariable::Run(const TListeIndividus*, bool, bool showProgress) {
  Done = 0;
  StopRequested = 0;
  Chosen.clear();
  Report.clear();
  S = Candidates;
  ShowProgress(showProgress);
  platform::BusyCursor busy;
  if (ClassAttribute) {
    TPairGrouping pairs(ExampleCount, *ClassAttribute);
    Pairs = &pairs;
    InitCouples();
    const int64_t n = pairs.SeparationCount(S);
    Line("PDBut(S)=" + std::to_string(n));
    SelectEssential();
    UpdateCouples();
    int64_t reached = pairs.SeparationCount(Chosen);
    ReportTotals(n, reached, "--------------------");
    Changed();
    // Pairs that no candidate separates stay in Couples for good, so reached < n is needed as
    // well. With 100 pairs of different classes of which all candidates separate 97, the loop ends
    // at 97 with 3 couples left.
    while (Couples > 0 && !S.empty() && reached < n && !StopRequested) {
      Line(std::to_string(Couples) + " couple(s) d'objets à observer:");
      Line("");
      SelectRemaining();
      UpdateCouples();
      reached = pairs.SeparationCount(Chosen);
      ReportTotals(n, reached, "--------------------");
      ++EvaluationCount;
      Changed();
    }
    // Puts Couples back to the full count and repeats the heading; RemoveRedundant does not read
    // Couples.
    InitCouples();
    RemoveRedundant();
    ReportTotals(n, pairs.SeparationCount(Chosen), "-----------------------");
    // The grouping object dies with this block, so the pointer is cleared first.
    Pairs = nullptr;
  }
  Current = Chosen;
  StopRequested = 1;
  Done = 1;
  Changed();
}

}  // namespace varnel
