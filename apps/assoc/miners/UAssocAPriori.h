// The in-memory A PRIORI engine. Every category of the chosen discrete
// attributes is an item carrying its condition (the attribute "in" the
// category); itemsets grow depth first in item order, each counted with one
// AND of bit vectors and a count; every frequent itemset is kept in a map
// keyed by its item indices (from its last item up to its first), and the
// rules of each are built with consequents grown one position at a time
// while the confidence reaches the minimum. The rules stay with the engine
// (a premise list of TAssociationRule) for the rule list window, which may
// prune them. Thresholds are percentages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/assoc/UBitArray.h"
#include "apps/assoc/UCalcZSAssocRule.h"
#include "core/data/counting/UProposition.h"
#include "platform/UiPort.h"

namespace varnel {

class TListeIndividus;

inline constexpr const char* SAssocRuleListClass = "TFrmShowAssocRule";
inline constexpr const char* SUnknownItemColumn = "erreur incompréhensible, recherche de variables bitstructure";

// One item.
struct TBitStructure {
  std::unique_ptr<TDiscreteProposition> Condition;  // the attribute in the category
  double Code = 0;
  const TModalite* Category = nullptr;
  TBitArray Bits;  // examples (positions in the list) whose value is the category's code
  int32_t Count = 0;
  uint8_t AntecedentAllowed = 1;
  uint8_t ConsequentAllowed = 1;
  TDataVar* Attribute = nullptr;
};

// A rule: its own conditions are the antecedent.
class TAssociationRule : public TPremisse {
 public:
  std::string_view ClassName() const override { return "TAssociationRule"; }
  // "IF <antecedent> THEN <consequent>\t (Supp->0.00\tConf->0.00\tLift->0.00)".
  std::string GetText() const override;
  // "IF <antecedent> THEN <consequent>".
  std::string RuleText() const;

  std::unique_ptr<TPremisse> Consequent = std::make_unique<TPremisse>();
  double Support = 0, Confidence = 0, Lift = 0;
  int32_t Length = 0;
  // The support counts the measures come from (whole itemset, antecedent, consequent).
  int32_t CountXY = 0, CountX = 0, CountY = 0;
};

class TBaseAssociationRule : public TListePremisse {
 public:
  std::string_view ClassName() const override { return "TBaseAssociationRule"; }
  TAssociationRule* Rule(int32_t index) const { return GetAs<TAssociationRule>(index); }
};

// The shown rules of an engine, for the rule list window.
struct TAssocRuleListResult : platform::ResultObject {
  explicit TAssocRuleListResult(class TAssocBase& engine) : Engine(engine) {}
  std::string WindowClass() const override { return SAssocRuleListClass; }
  std::string Caption() const override { return "Association Rules"; }
  TAssocBase& Engine;
};

class TAssocBase {
 public:
  // The attributes mined (the grid's predictive ones; continuous ones give no
  // item). Throws EInvalidArgument for a support not above 0 % (it would
  // enumerate every subset of the items).
  TAssocBase(std::vector<TDataVar*> attributes, double supportPercent, double confidencePercent);
  // Closes the rule list window first.
  virtual ~TAssocBase();
  TAssocBase(const TAssocBase&) = delete;
  TAssocBase& operator=(const TAssocBase&) = delete;

  virtual void BuildItems(const TListeIndividus& examples);
  virtual void Mine(const TListeIndividus& examples) = 0;
  virtual void PostProcess() {}
  // BuildItems, Mine, PostProcess.
  void Run(const TListeIndividus& examples);
  // Opens the rule list window through the port.
  virtual void ShowRules();

  std::vector<TDataVar*> Attributes;
  std::vector<TBitStructure> Items;
  double SupportPercent;
  double ConfidencePercent;
  int32_t MinLength = 2;
  int32_t MaxLength = -1;
  TBaseAssociationRule Rules;
  int32_t RuleCount = 0;
  // Set by the rule list window: closes it (the engine is going).
  std::function<void()> CloseViewer;
};

class TAssocAPriori : public TAssocBase {
 public:
  using TAssocBase::TAssocBase;
  void Mine(const TListeIndividus& examples) override;

  int32_t FrequentCount = 0;
  int32_t ItemCount = 0;
  int32_t ExampleCount = 0;
  int32_t ItemsetCount = 0;

 private:
  bool BuildNode(int32_t a, int32_t level);
  void Register(int32_t level);
  void Expand(int32_t record, int32_t a);
  void BuildRule(int32_t record);

  // Live during Mine: the frequent itemsets keyed by their item indices
  // (record r = the r-th registered), their counts, the bits of each level
  // of the itemset under construction and its items.
  std::unique_ptr<TSupportMemo> ItemsetMap;
  std::vector<int32_t> ItemsetCounts;
  std::vector<TBitArray> LevelBits;
  std::vector<int32_t> LevelCounts;
  std::vector<int32_t> Chain;
  std::vector<int32_t> Candidates;  // items frequent on their own, in item order
  // Rule generation of one itemset.
  std::vector<int32_t> RuleChain;
  std::vector<uint8_t> InConsequent;
  std::vector<int32_t> PartKey;
  int32_t NodeCount = 0;
};

// "Stop analysis" and a new "Start analysis" free the engine; the
// program keeps one.
using TAssocEngineHolder = std::unique_ptr<TAssocBase>;

}  // namespace varnel
