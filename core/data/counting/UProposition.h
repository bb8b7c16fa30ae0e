// Conditions and premises.
//
// A condition (TProposition) tests one attribute: a continuous value against a
// threshold, or a discrete value for membership of a set of categories. A
// premise (TPremisse) is a conjunction of conditions, a premise list
// (TListePremisse) a list of premises: rules, tree nodes, the candidate
// conditions of an attribute and the example selection are built from them.
//
// Binding by name: a condition keeps the column it was built on, but is
// evaluated against the attributes of whatever list the caller passes (the
// predictive attributes of another dataset, say). ResolveAttributes finds each
// condition's attribute in that list by exact name, once; a premise with an
// attribute that is not there becomes inactive.
//
// A missing value (-99999, or not a number) satisfies no condition, whatever
// the operator: an example whose value is unknown is covered by no premise
// that tests that attribute.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/data/model/UObjectList.h"

namespace varnel {

class TProposition : public TObject {
 public:
  // Operators of a continuous condition.
  enum : uint8_t { opLess = 1, opLessOrEqual, opEqual, opGreaterOrEqual, opGreater, opNotEqual };
  // Operators of a discrete condition.
  enum : uint8_t { opIn = 1, opNotIn };

  std::string_view ClassName() const override { return "TProposition"; }

  TDataVar* Attribute;          // the column the condition was built on (not owned)
  int32_t AttributeIndex = -1;  // its position in the list last resolved against; -1 until then
  uint8_t Operator;

  // Whether a value of the attribute satisfies the condition.
  virtual bool Evaluate(float value) const = 0;
  // The attribute's name, one space, then GetConditionText.
  virtual std::string GetText() const;
  // "<=12.50", "in [red,blue]"
  virtual std::string GetConditionText() const = 0;
  // The threshold with the given number of decimals ("< 12.500"), or the
  // bracketed list of labels ("[red,blue]").
  virtual std::string GetConditionTextDecimals(int decimals) const = 0;
  virtual std::string GetAttributeName() const;
  // The condition as a PMML predicate element.
  virtual std::string GetPMMLPredicate() const = 0;
  // A new condition on the same attribute with the same operator and the same
  // threshold or categories (not yet resolved).
  virtual std::unique_ptr<TProposition> Copy() const = 0;

 protected:
  TProposition(TDataVar& attribute, uint8_t op) : Attribute(&attribute), Operator(op) {}
};

// value Operator Threshold.
class TContinuousProposition : public TProposition {
 public:
  // The attribute must be continuous, otherwise EInvalidArgument "Type de
  // variable incorrect".
  TContinuousProposition(TDataVar& attribute, float threshold, uint8_t op);
  std::string_view ClassName() const override { return "TContinuousProposition"; }

  float Threshold;

  bool Evaluate(float value) const override;
  std::string GetConditionText() const override;
  std::string GetConditionTextDecimals(int decimals) const override;
  std::string GetPMMLPredicate() const override;
  std::unique_ptr<TProposition> Copy() const override;
};

// The value's integer part is (opIn) or is not (opNotIn) the code of one of
// Values.
class TDiscreteProposition : public TProposition {
 public:
  // The attribute must be discrete, otherwise EInvalidArgument "Type de
  // variable incorrect". Each code that is the code of one of the attribute's
  // categories (integer part) adds that category to Values; other codes are
  // ignored; a repeated code raises EListError "Duplicate Object index".
  TDiscreteProposition(TDataVar& attribute, std::span<const float> codes, uint8_t op);
  std::string_view ClassName() const override { return "TDiscreteProposition"; }

  // Categories of the attribute's own list, in code order; not owned.
  std::unique_ptr<TListeModalite> Values;

  bool Evaluate(float value) const override;
  std::string GetConditionText() const override;
  std::string GetConditionTextDecimals(int decimals) const override;
  std::string GetPMMLPredicate() const override;
  std::unique_ptr<TProposition> Copy() const override;
  bool HasValue(int32_t code) const;
};

// A conjunction of conditions; owns them.
class TPremisse : public TObjectList {
 public:
  std::string_view ClassName() const override { return "TPremisse"; }

  bool Active = true;

  TProposition* GetProposition(int32_t index) const { return GetAs<TProposition>(index); }
  TProposition* AddProposition(std::unique_ptr<TProposition> condition) {
    return AddNew(std::move(condition));
  }
  void AddCopy(const TProposition& condition);
  // AddCopy of every condition of the list, in order.
  void AddCopies(const TObjectList& conditions);

  // Finds every condition's attribute in `attributes` by exact name
  // (AttributeIndex, -1 when absent); returns the number not found, and makes
  // the premise inactive when there is any.
  int32_t ResolveAttributes(const TObjectList& attributes);
  // Whether every condition holds for the example's values in `attributes`
  // (resolving first when the first condition is unresolved); an empty premise
  // covers every example. A condition whose attribute stays unresolved raises
  // the list's index error: test Active, or resolve first.
  bool Covers(const TObjectList& attributes, int32_t example);
  // Covers, but false instead of the index error when a condition's attribute
  // is not in the list.
  bool CoversIfResolvable(const TObjectList& attributes, int32_t example);
  // Whether every condition holds for the example, each read on the column it
  // was built on (no attribute list, no resolving).
  bool CoversOnOwnColumns(int32_t example) const;
  // Whether the example's value is unknown (missing, or not a number) in
  // `attributes` for the attribute of one of the conditions (resolving first
  // as Covers does); an attribute that is not in the list is not read.
  bool ReadsUnknownValue(const TObjectList& attributes, int32_t example);

  // One line per condition.
  virtual std::vector<std::string> GetStrings() const;
  // The conditions' texts joined by " and ".
  virtual std::string GetText() const;
  // The PMML predicate of its condition, of a premise of several conditions
  // a compound "and" predicate of theirs; "" for an empty premise.
  std::string GetPMMLPredicate() const;

 protected:
  bool AcceptsItem(const TObject& item) const override;

 private:
  // Resolves against the list when the first condition was never resolved.
  void ResolveOnFirstUse(const TObjectList& attributes);
};

// A list of premises; owns them.
class TListePremisse : public TObjectList {
 public:
  std::string_view ClassName() const override { return "TListePremisse"; }

  TPremisse* GetPremisse(int32_t index) const { return GetAs<TPremisse>(index); }
  TPremisse* AddPremisse(std::unique_ptr<TPremisse> premise) { return AddNew(std::move(premise)); }

  void ResolveAttributes(const TObjectList& attributes);
  // 1-based position of the first premise, active or not, that covers the
  // example; -1 when none does. A premise whose attribute is not in the list
  // covers nothing.
  int32_t FirstCovering(const TObjectList& attributes, int32_t example);

  // A new, empty list of lines.
  virtual std::vector<std::string> GetStrings() const { return {}; }
  // Each premise's text followed by " - ".
  virtual std::string GetText() const;

 protected:
  bool AcceptsItem(const TObject& item) const override;
};

// Whether some active premise of the list covers the example. A premise whose
// attribute is not in the list becomes inactive and is skipped.
bool AnyPremisseCovers(TListePremisse& premises, const TObjectList& attributes, int32_t example);

// Folds, over calls for successive premises (a tree node's path), whether a
// category code stays possible for an attribute. A premise all of whose
// conditions are on `attribute` (the same column) admits the code when one of
// its discrete conditions holds it (the operator is not consulted): the first
// such premise sets started and allowed, later ones and-in their answer.
// Premises with a condition on another attribute, and empty premises, change
// nothing.
void PremisseAllowsValue(const TPremisse& premise, const TDataVar& attribute, int32_t code,
                         bool& allowed, bool& started);

}  // namespace varnel
