/*
 * Computes, for a tree node, one statistics table per attribute, scores each against the root's
 * table and renders the results as HTML. BuildNodeCharacterisation creates the tables in a fixed
 * order, class attribute first, and each goes through Init on the node's examples and then, below
 * the root, SetGlobal. The root's list must therefore be built first, stay in creation order and
 * outlive the other lists, because tables are paired by position and keep a pointer to their root
 * counterpart. Sorting comes last, and the page methods then filter the mixed list by table type.
 */
#include "core/methods/trees/UCalcStatDesComp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/files/UXmlText.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

namespace {

constexpr const char* kNoGlobalCell = "<td align=\"center\"> - </td>";
constexpr const char* kDashCell = "<td align=\"center\">-</td>";
constexpr const char* kPageOpening =
    "<html><body><table align=\"center\" border=0 bgcolor=\"#ACCAF0\" cellspacing=2 cellpadding=2>";
constexpr const char* kPageClosing = "</table></body></html>";

std::string Cell(const char* align, double value, int decimals) {
  return std::string("<td align=\"") + align + "\">" + FormatFloatFixed(value, decimals) + "</td>";
}

// "12 (40%)": a count and its percentage of a total (0% of an empty total).
std::string CountAndShare(double count, double total) {
  return FormatFloatFixed(count, 0) + " (" + FormatFloatFixed(total != 0 ? 100 * count / total : 0, 0) +
         "%)";
}

}  // namespace

// ---- TStatDes -------------------------------------------------------------------

void TStatDes::Init(const TListeIndividus& examples) {
  Count = examples.Size();
  Compute(examples);
}

void TStatDes::SetGlobal(const TStatDes& global) {
  // The pointer is kept as well as compared, since GetHTML later reads the root's figures through
  // it.
  Global = &global;
  Compare(global);
}

// ---- continuous ------------------------------------------------------------------

void TStatDesContinue::Compute(const TListeIndividus& examples) {
  // Sums of the differences from the first known value: no cancellation for
  // values far from 0, and exactly 0 variance for a constant attribute.
  int32_t n = 0;
  double origin = 0, sum = 0, squares = 0;
  const TDataVar& column = *Attribute;
  for (int32_t i = 1; i <= examples.Size(); ++i) {
    const float value = column.GetValue(examples.Get(i));
    if (IsUnknownValue(value)) continue;
    // The first known value becomes the origin, so its own difference is 0; n is still 0 only on
    // that pass.
    if (n++ == 0) origin = value;
    const double d = value - origin;
    sum += d;
    squares += d * d;
  }
  ValueCount = n;
  // With values 1001, 1002 and 1006 the origin is 1001, the differences sum to 6 and their squares
  // to 26; shift is 2, the mean 1003 and the variance 26/3 - 4, about 4.67.
  const double shift = n > 0 ? sum / n : 0;
  Mean = n > 0 ? origin + shift : 0;
  const double variance = n > 0 ? squares / n - shift * shift : 0;
  // Rounding can leave a tiny negative variance, for which the square root would be NaN, so it
  // counts as 0.
  StdDev = variance > 0 ? std::sqrt(variance) : 0;
}

void TStatDesContinue::Compare(const TStatDes& global) {
  Strength = 0;
  const auto* g = dynamic_cast<const TStatDesContinue*>(&global);
  // Both counts end up in divisors, n and N - 1, so an empty node or a root with a single known
  // value leaves Strength at 0.
  if (!g || ValueCount <= 0 || g->ValueCount <= 1) return;
  const double n = ValueCount, N = g->ValueCount;
  // With N = 100, n = 25 and a root deviation of 2 this is 75/99 x 4 / 25, about 0.121; a mean 1
  // above the root's then scores about 2.87. A node holding all the known values gets variance 0,
  // hence strength 0.
  const double variance = (N - n) / (N - 1) * g->StdDev * g->StdDev / n;
  if (variance > 0) Strength = (Mean - g->Mean) / std::sqrt(variance);
}

std::string TStatDesContinue::GetHTML() const {
  std::string html = "<td align=\"left\">" + XmlEscaped(Attribute->Name) + "</td>";
  // Global is null at the root, and a dynamic_cast of null gives null, so the same test selects
  // the dash cells there.
  const auto* g = dynamic_cast<const TStatDesContinue*>(Global);
  html += g ? Cell("right", Strength, 2) : kNoGlobalCell;
  html += Cell("right", Mean, 4);
  html += g ? Cell("right", g->Mean, 4) : kNoGlobalCell;
  return html;
}

// ---- discrete --------------------------------------------------------------------

TStatDesDiscret::TStatDesDiscret(TDataVar& attribute, bool isClassAttribute)
    : TStatDes(attribute, isClassAttribute),
      Counts(attribute.Categories->Count()),
      CategoryStrengths(attribute.Categories->Count()) {}

void TStatDesDiscret::Compute(const TListeIndividus& examples) {
  Counts.CountExamples(examples, *Attribute);
}

void TStatDesDiscret::Compare(const TStatDes& global) {
  Strength = 0;
  CategoryStrengths.Clear();
  const auto* g = dynamic_cast<const TStatDesDiscret*>(&global);
  // Both strengths are reset before this exit, so a table that cannot be compared keeps no result
  // of an earlier comparison.
  if (!g || g->Counts.K != Counts.K) return;
  const double n = Counts.GetValue(0), N = g->Counts.GetValue(0);
  if (n > 0) Strength = -Counts.Divergence(g->Counts);
  // Protects both divisions below: by N, which may be 0, and by N - 1.
  if (N < 2) return;
  const double share = n / N;
  for (int32_t i = 1; i <= Counts.K; ++i) {
    const double Ni = g->Counts.GetValue(i);
    const double expected = Ni * share;
    // With N = 100, Ni = 40 and n = 20, share is 0.2, expected is 8 and the variance 60/99 x 40 x
    // 0.2 x 0.8, about 3.88; a local count of 12 then scores about 2.03. The variance is 0 when
    // the category is absent from the root or covers all of it, or when the node has as many known
    // values as the root.
    const double variance = (N - Ni) / (N - 1) * Ni * share * (1 - share);
    if (variance > 0)
      CategoryStrengths.SetValue(i, float((Counts.GetValue(i) - expected) / std::sqrt(variance)));
  }
}

std::string TStatDesDiscret::GetHTML() const {
  const auto* g = dynamic_cast<const TStatDesDiscret*>(Global);
  const std::string name = XmlEscaped(Attribute->Name);
  std::string html = std::string("<table align=\"center\" border=0 bgcolor=\"") +
                     (IsClassAttribute ? "#FF9191" : "#9FDFD1") +
                     "\" cellspacing=1 cellpadding=2 align=\"100%\">";
  html += g ? "<tr><th colspan=5>" + name + " ( " + FormatFloatFixed(Strength, 4) + " )</th></tr>"
            : "<tr><th colspan=5>" + name + " ( - )</th></tr>";
  html +=
      "<tr><td width=\"100\" align=\"center\">Values</td><td width=\"50\" align=\"center\" "
      "bgcolor=\"#60CAB3\">Strength</td><td width=\"70\" align=\"center\">Local Dist.</td><td "
      "width=\"70\" align=\"center\">Global Dist.</td><td width=\"50\" "
      "align=\"center\">Recall</td></tr>";
  const TListeModalite& categories = *Attribute->Categories;
  // The counts were sized when the table was created, so the smaller bound keeps both lookups in
  // range if the category list has changed size since. Counts run from 1 and categories from 0,
  // hence the i - 1 below.
  const int32_t k = std::min(Counts.K, categories.Count());
  for (int32_t i = 1; i <= k; ++i) {
    const double ni = Counts.GetValue(i);
    html += "<tr bgcolor=\"#EFEFEF\"><td align=\"left\">" + XmlEscaped(categories.GetModalite(i - 1)->Label) +
            "</td><td align=\"right\" bgcolor=\"#E0E0E0\">" +
            FormatFloatFixed(CategoryStrengths.GetValue(i), 2) + "</td><td align=\"right\">" +
            CountAndShare(ni, Counts.GetValue(0)) + "</td>";
    if (g) {
      const double Ni = g->Counts.GetValue(i);
      html += "<td align=\"right\">" + CountAndShare(Ni, g->Counts.GetValue(0)) + "</td>";
      // Recall is the share of the root's examples of this category found in the node: 12 of 40
      // shows 30%. A category the root never holds has no recall and gets a dash.
      html += Ni != 0 ? "<td align=\"right\">" + FormatFloatFixed(100 * ni / Ni, 0) + "%</td>"
                      : std::string(kDashCell);
    } else {
      html += std::string(kDashCell) + kDashCell;
    }
    html += "</tr>";
  }
  return html + "</table>";
}

// ---- the list ------------------------------------------------------------------------

bool TLstStatDesComp::AcceptsItem(const TObject& item) const {
  return dynamic_cast<const TStatDes*>(&item) != nullptr;
}

void TLstStatDesComp::SortByStrength() {
  // The order is worked out on a copy of the pointers, because writing back into the list while
  // sorting would overwrite entries still to be read.
  std::vector<TObject*> tables(begin(), end());
  std::stable_sort(tables.begin(), tables.end(), [](const TObject* a, const TObject* b) {
    return static_cast<const TStatDes*>(a)->Strength > static_cast<const TStatDes*>(b)->Strength;
  });
  for (int32_t i = 0; i < Count(); ++i) Put(i, tables[size_t(i)]);
}

std::string TLstStatDesComp::ContinuousHTML() const {
  std::string html = kPageOpening;
  html +=
      "<tr><th width=100>Attribute</th><th width=80>Strength</th><th width=80>Local Avg</th><th "
      "width=80>Global Avg</th></tr>";
  for (TObject* item : *this)
    if (auto* table = dynamic_cast<TStatDesContinue*>(item)) html += "<tr>" + table->GetHTML() + "</tr>";
  return html + kPageClosing;
}

std::string TLstStatDesComp::DiscreteHTML() const {
  std::string html = kPageOpening;
  for (TObject* item : *this)
    if (auto* table = dynamic_cast<TStatDesDiscret*>(item))
      html += "<tr><td align=\"left\">" + table->GetHTML() + "</td></tr>";
  return html + kPageClosing;
}

// ---- a node's characterisation -------------------------------------------------------

namespace {

void AddTable(TLstStatDesComp& list, std::unique_ptr<TStatDes> table, const TListeIndividus& examples,
              const TLstStatDesComp* root) {
  // Init has to precede SetGlobal, whose Compare reads the means or counts computed here.
  table->Init(examples);
  // Taken before the table is added, so it is the index the table is about to occupy, and the one
  // its counterpart has in the root's list.
  const int32_t position = list.Count();
  if (root && position < root->Count()) {
    const TStatDes* global = root->Get(position);
    // Guards the pairing by position: if the root's table there describes another attribute, this
    // one stays uncompared, with strength 0 and dashes in its global cells.
    if (global->Attribute == table->Attribute) table->SetGlobal(*global);
  }
  list.Add(std::move(table));
}

}  // namespace

std::unique_ptr<TLstStatDesComp> BuildNodeCharacterisation(TDataVar& classAttribute,
                                                           const TObjectList& attributes,
                                                           const TListeIndividus& examples,
                                                           const TLstStatDesComp* root) {
  auto list = std::make_unique<TLstStatDesComp>();
  AddTable(*list, std::make_unique<TStatDesDiscret>(classAttribute, true), examples, root);
  for (TObject* item : attributes) {
    auto& attribute = *static_cast<TDataVar*>(item);
    std::unique_ptr<TStatDes> table;
    if (attribute.IsDiscrete())
      table = std::make_unique<TStatDesDiscret>(attribute);
    else
      table = std::make_unique<TStatDesContinue>(attribute);
    AddTable(*list, std::move(table), examples, root);
  }
  // Sorting must wait until every table is added, as AddTable pairs by position; the root's list
  // is left unsorted so that later nodes can still be paired with it.
  if (root) list->SortByStrength();
  return list;
}

}  // namespace varnel
