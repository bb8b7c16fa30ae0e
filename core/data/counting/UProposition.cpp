/*
 * Evaluates conditions on single values, combines them into premises and premise lists, and
 * renders them as display text and PMML. A condition is tied to its column by pointer, but
 * premises normally read examples through AttributeIndex, which ResolveAttributes fills by
 * matching names in the caller's list. That index and the Active flag are state kept between
 * calls: the covering tests resolve lazily, when the first condition still has index -1, so moving
 * to another attribute list calls for an explicit ResolveAttributes first.
 */
#include "core/data/counting/UProposition.h"

#include "core/data/files/UNumberFormat.h"
#include "core/data/files/UXmlText.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UExceptions.h"

namespace varnel {

namespace {

constexpr const char* kWrongKind = "Type de variable incorrect";

// Operator texts of continuous conditions, indexed by operator - 1: the short
// form of the condition texts and the PMML operator.
constexpr const char* kOperatorText[] = {"< ", "<=", "= ", ">=", "> ", "<>"};
constexpr const char* kPMMLOperator[] = {"lessThan",       "lessOrEqual", "equal",
                                         "greaterOrEqual", "greaterThan", "notEqual"};

// Guards the two text arrays, read at operator - 1: opLess (1) reads element 0 and opNotEqual (6)
// element 5. An operator outside that range gives an empty text, and Evaluate answers false for
// it.
bool ValidContinuousOperator(uint8_t op) { return op >= 1 && op <= 6; }

// A value of a PMML string array: in double quotes, a double quote or a
// backslash inside escaped by a backslash, then made safe for element content.
std::string PMMLArrayValue(std::string_view label) {
  // The backslash escapes go in before the XML escaping, as they belong to the array syntax that a
  // reader sees once the XML is decoded. The label 5" pipe first becomes "5\" pipe", outer quotes
  // included.
  std::string quoted = "\"";
  for (char c : label) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return XmlEscaped(quoted, false);
}

}  // namespace

// ---- TProposition -------------------------------------------------------------

std::string TProposition::GetText() const { return GetAttributeName() + " " + GetConditionText(); }

std::string TProposition::GetAttributeName() const { return Attribute->Name; }

// ---- TContinuousProposition -------------------------------------------------

TContinuousProposition::TContinuousProposition(TDataVar& attribute, float threshold, uint8_t op)
    : TProposition(attribute, op), Threshold(threshold) {
  if (!attribute.IsContinuous()) throw EInvalidArgument(kWrongKind);
}

bool TContinuousProposition::Evaluate(float value) const {
  // Must come before the comparisons: the missing value -99999 would otherwise pass a test such as
  // "< 10", and a NaN would pass "<>".
  if (IsUnknownValue(value)) return false;
  switch (Operator) {
    case opLess: return value < Threshold;
    case opLessOrEqual: return value <= Threshold;
    case opEqual: return value == Threshold;
    case opGreaterOrEqual: return value >= Threshold;
    case opGreater: return value > Threshold;
    case opNotEqual: return value != Threshold;
    default: return false;
  }
}

// Two decimals are for display only: thresholds 0.001 and 0.002 both read 0.00, while Evaluate and
// Copy use the full Threshold.
std::string TContinuousProposition::GetConditionText() const { return GetConditionTextDecimals(2); }

std::string TContinuousProposition::GetConditionTextDecimals(int decimals) const {
  std::string op = ValidContinuousOperator(Operator) ? kOperatorText[Operator - 1] : "";
  return op + FormatFloatFixed(Threshold, decimals);
}

std::string TContinuousProposition::GetPMMLPredicate() const {
  std::string op = ValidContinuousOperator(Operator) ? kPMMLOperator[Operator - 1] : "";
  return "<SimplePredicate field=\"" + XmlEscaped(Attribute->Name) + "\" operator=\"" + op +
         "\" value=\"" + FormatSingleScientific(Threshold) + "\"/>";
}

// Goes through the constructor, so the copy starts with AttributeIndex -1 and has to be resolved
// on its own.
std::unique_ptr<TProposition> TContinuousProposition::Copy() const {
  return std::make_unique<TContinuousProposition>(*Attribute, Threshold, Operator);
}

// ---- TDiscreteProposition ---------------------------------------------------

TDiscreteProposition::TDiscreteProposition(TDataVar& attribute, std::span<const float> codes,
                                           uint8_t op)
    : TProposition(attribute, op), Values(std::make_unique<TListeModalite>()) {
  // The categories belong to the attribute's list, and this one only points at them; owning them
  // would delete them a second time. It also means the attribute must outlive the condition.
  Values->OwnsItems = false;
  if (!attribute.IsDiscrete()) throw EInvalidArgument(kWrongKind);
  const TListeModalite& categories = *attribute.Categories;
  for (float c : codes) {
    int32_t code = 0;
    if (!CategoryCodeOf(c, code)) continue;
    // The position is 1-based, with nothing above 0 for a code that is absent, hence the - 1 when
    // fetching the category.
    const int32_t position = categories.PositionOfCode(code);
    if (position > 0) Values->Add(categories.GetModalite(position - 1));
  }
}

bool TDiscreteProposition::HasValue(int32_t code) const {
  // A tree's child holds one category: no search for it.
  if (Values->Count() == 1) return Values->GetModalite(0)->Code == code;
  return Values->HasCode(code);
}

bool TDiscreteProposition::Evaluate(float value) const {
  int32_t code = 0;
  // A value without a category code fails here, before the operator is looked at, so an unknown
  // value does not satisfy "not in" either.
  if (!CategoryCodeOf(value, code)) return false;
  switch (Operator) {
    case opIn: return HasValue(code);
    case opNotIn: return !HasValue(code);
    default: return false;
  }
}

std::string TDiscreteProposition::GetConditionTextDecimals(int) const {
  std::string text = "[";
  for (int32_t i = 0; i < Values->Count(); ++i) {
    if (i > 0) text += ',';
    text += Values->GetModalite(i)->Label;
  }
  return text + "]";
}

std::string TDiscreteProposition::GetConditionText() const {
  return (Operator == opNotIn ? "not in " : "in ") + GetConditionTextDecimals(0);
}

std::string TDiscreteProposition::GetPMMLPredicate() const {
  // "not in" is written as the set's complement operator, so the exported
  // model routes examples as the condition does.
  std::string labels;
  // Two categories red and blue give n="2" and the content "red" "blue", each label quoted and
  // followed by a space.
  for (int32_t i = 0; i < Values->Count(); ++i)
    labels += PMMLArrayValue(Values->GetModalite(i)->Label) + " ";
  return "<SimpleSetPredicate field=\"" + XmlEscaped(Attribute->Name) + "\" booleanOperator=\"" +
         (Operator == opNotIn ? "isNotIn" : "isIn") + "\">\r\n<Array n=\"" +
         std::to_string(Values->Count()) + "\" type=\"string\">" + labels +
         "</Array>\r\n</SimpleSetPredicate>";
}

std::unique_ptr<TProposition> TDiscreteProposition::Copy() const {
  // The constructor takes codes as floats and looks the categories up again, so the copy points at
  // the same category objects. Integers up to 2^24 pass through a float unchanged.
  std::vector<float> codes;
  for (int32_t i = 0; i < Values->Count(); ++i)
    codes.push_back(static_cast<float>(Values->GetModalite(i)->Code));
  return std::make_unique<TDiscreteProposition>(*Attribute, codes, Operator);
}

// ---- TPremisse ----------------------------------------------------------------

bool TPremisse::AcceptsItem(const TObject& item) const {
  // The static_casts to TProposition in the methods below count on this restriction.
  return dynamic_cast<const TProposition*>(&item) != nullptr;
}

void TPremisse::AddCopy(const TProposition& condition) { AddProposition(condition.Copy()); }

void TPremisse::AddCopies(const TObjectList& conditions) {
  // The cast is unchecked: the list passed must hold conditions only. Its items stay with their
  // owner, as copies are what is added.
  for (TObject* item : conditions) AddCopy(*static_cast<TProposition*>(item));
}

int32_t TPremisse::ResolveAttributes(const TObjectList& attributes) {
  int32_t unresolved = 0;
  for (TObject* item : *this) {
    auto* condition = static_cast<TProposition*>(item);
    // Cleared first, so that resolving against a second list leaves no index from the previous one
    // when the name is absent. Where several columns share the name, the first wins.
    condition->AttributeIndex = -1;
    for (int32_t j = 0; j < attributes.Count(); ++j) {
      const auto* column = attributes.GetAs<TDataVar>(j);
      if (column && column->Name == condition->Attribute->Name) {
        condition->AttributeIndex = j;
        break;
      }
    }
    if (condition->AttributeIndex < 0) ++unresolved;
  }
  // Active is only ever lowered here; a later call that finds every attribute does not raise it
  // again.
  if (unresolved > 0) Active = false;
  return unresolved;
}

void TPremisse::ResolveOnFirstUse(const TObjectList& attributes) {
  // Looking at the first condition is enough to detect a premise never resolved, since
  // ResolveAttributes handles all conditions together. A premise already resolved keeps its
  // indices even if a different list is passed now.
  if (Count() > 0 && GetProposition(0)->AttributeIndex == -1) ResolveAttributes(attributes);
}

bool TPremisse::Covers(const TObjectList& attributes, int32_t example) {
  ResolveOnFirstUse(attributes);
  for (TObject* item : *this) {
    auto* condition = static_cast<TProposition*>(item);
    // The index is used as it stands, so an attribute left at -1 raises the list's index error
    // here; CoversIfResolvable checks for that beforehand.
    const auto* column = attributes.GetAs<TDataVar>(condition->AttributeIndex);
    if (!condition->Evaluate(column->GetValue(example))) return false;
  }
  return true;
}

// The example number is applied to the columns the conditions were built on, so it must be a
// position in that dataset, not in another one being scored.
bool TPremisse::CoversOnOwnColumns(int32_t example) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TProposition* p = GetProposition(i);
    if (!p->Evaluate(p->Attribute->GetValue(example))) return false;
  }
  return true;
}

bool TPremisse::CoversIfResolvable(const TObjectList& attributes, int32_t example) {
  ResolveOnFirstUse(attributes);
  for (TObject* item : *this) {
    const int32_t index = static_cast<TProposition*>(item)->AttributeIndex;
    // Every index is checked before any value is read, so one absent attribute makes the whole
    // premise fail, even if the other conditions hold.
    if (index < 0 || index >= attributes.Count()) return false;
  }
  return Covers(attributes, example);
}

// Looks at the conditions without evaluating them, which lets a caller tell an example that fails
// a premise from one whose answer rests on an unknown value.
bool TPremisse::ReadsUnknownValue(const TObjectList& attributes, int32_t example) {
  ResolveOnFirstUse(attributes);
  for (TObject* item : *this) {
    const int32_t index = static_cast<TProposition*>(item)->AttributeIndex;
    if (index >= 0 && index < attributes.Count() &&
        IsUnknownValue(attributes.GetAs<TDataVar>(index)->GetValue(example)))
      return true;
  }
  return false;
}

std::vector<std::string> TPremisse::GetStrings() const {
  std::vector<std::string> lines;
  for (TObject* item : *this) lines.push_back(static_cast<TProposition*>(item)->GetText());
  return lines;
}

std::string TPremisse::GetText() const {
  std::string text;
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) text += " and ";
    text += GetProposition(i)->GetText();
  }
  return text;
}

std::string TPremisse::GetPMMLPredicate() const {
  // A single condition is written bare, without the compound wrapper.
  if (Count() <= 1) return Count() > 0 ? GetProposition(0)->GetPMMLPredicate() : std::string();
  // A conjunction: a node reached by an interval ("x >= a and x < b") must
  // not take every value above a.
  std::string text = "<CompoundPredicate booleanOperator=\"and\">";
  for (int32_t i = 0; i < Count(); ++i) text += "\r\n" + GetProposition(i)->GetPMMLPredicate();
  return text + "\r\n</CompoundPredicate>";
}

// ---- TListePremisse -----------------------------------------------------------

bool TListePremisse::AcceptsItem(const TObject& item) const {
  return dynamic_cast<const TPremisse*>(&item) != nullptr;
}

void TListePremisse::ResolveAttributes(const TObjectList& attributes) {
  // The counts of attributes not found are dropped; each premise records the outcome in its own
  // Active flag.
  for (TObject* item : *this) static_cast<TPremisse*>(item)->ResolveAttributes(attributes);
}

// Premises are tried in list order and the search stops at the first success, so their order
// decides between overlapping ones. An empty premise covers every example and hides those after
// it.
int32_t TListePremisse::FirstCovering(const TObjectList& attributes, int32_t example) {
  for (int32_t i = 0; i < Count(); ++i)
    if (GetPremisse(i)->CoversIfResolvable(attributes, example)) return i + 1;
  return -1;
}

std::string TListePremisse::GetText() const {
  std::string text;
  for (TObject* item : *this) text += static_cast<TPremisse*>(item)->GetText() + " - ";
  return text;
}

bool AnyPremisseCovers(TListePremisse& premises, const TObjectList& attributes, int32_t example) {
  for (TObject* item : premises) {
    auto* premise = static_cast<TPremisse*>(item);
    // Resolving comes before Active is read, because resolving is what clears the flag when an
    // attribute is absent.
    if (premise->Count() > 0 && premise->GetProposition(0)->AttributeIndex == -1)
      premise->ResolveAttributes(attributes);
    if (premise->Active && premise->CoversIfResolvable(attributes, example)) return true;
  }
  return false;
}

void PremisseAllowsValue(const TPremisse& premise, const TDataVar& attribute, int32_t code,
                         bool& allowed, bool& started) {
  // An empty premise says nothing about the attribute, so it leaves both flags untouched.
  if (premise.Count() == 0) return;
  bool holds = false;
  for (TObject* item : premise) {
    auto* condition = static_cast<TProposition*>(item);
    // Columns are compared by address, not by name, and the return leaves allowed and started as
    // they were, even if earlier conditions of this premise held the code.
    if (condition->Attribute != &attribute) return;
    if (auto* discrete = dynamic_cast<TDiscreteProposition*>(condition))
      holds = holds || discrete->HasValue(code);
  }
  // The first relevant premise sets the answer and later ones can only narrow it. With [red,blue]
  // followed by [blue], red goes from true to false while blue stays true.
  if (!started) {
    started = true;
    allowed = holds;
  } else {
    allowed = allowed && holds;
  }
}

}  // namespace varnel
