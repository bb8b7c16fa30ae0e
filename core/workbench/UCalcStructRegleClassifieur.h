// Classification rules and rule bases.
//
// A rule (TRegle) is a premise (a conjunction of conditions, TPremisse) with a
// concluded category of the class attribute, the class distribution of the
// examples it covers and quality measures. A rule base (TBaseRegle) is an
// ordered list of rules plus a default rule. The rule learners and the
// tree-to-rule conversions produce rule bases; the knowledge-base management
// window edits, re-evaluates and saves them.
//
// Text forms:
//   rule        "IF " premise " THEN " conclusion
//   premise     the conditions' texts joined by " and "
//   conclusion  "<class> in [<label>]" AccuracyLabel accuracy "0.0000"
//               " on (" the K class counts "0" separated by "," ")"
//   e.g. "IF outlook in [sunny] and humidity >=80.00 THEN play in [no] with
//        accuracy 0.8000 on (2,8)"
// Knowledge-base text file: UTF-8, one rule text a line, each line ended by a
// line feed; the default rule's text follows as the last line when it has
// conditions.
//
// Class positions: element p (1..K) of a distribution counts the examples
// whose class is the category at position p of the class attribute's category
// list; element 0 is the total. Examples whose class value is missing, or is
// no category's code, are not counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UProposition.h"
#include "UVecteur.h"

namespace varnel {

class TListeIndividus;
class TModalite;

// The text between a rule's conclusion and its accuracy, at creation.
inline constexpr const char* SAccuracyLabel = " with accuracy ";
// The accuracy and confidence given when no rule fires.
inline constexpr double NoFireAccuracy = -1e38;

class TRegle : public TPremisse {
 public:
  static constexpr std::string_view StaticClassName = "TRegle";
  static constexpr size_t MaxAccuracyLabelChars = 255;

  // An empty, active premise concluding nothing yet (an empty conclusion on
  // the class attribute), a zero distribution of K elements, accuracy 0.
  explicit TRegle(TDataVar& classAttribute);
  std::string_view ClassName() const override { return StaticClassName; }

  // A membership condition on the class attribute holding the concluded
  // category; its value set is empty until a conclusion is chosen. Never null.
  std::unique_ptr<TDiscreteProposition> Conclusion;
  std::string AccuracyLabel = SAccuracyLabel;  // at most 255 characters
  // Share of the concluded class among the covered examples.
  double Accuracy = 0;
  // Absolute values of the J-measure, the Poisson measure and the lift of the
  // rule's distribution against a reference distribution; -1 when not computed.
  double JMeasure = -1.0;
  double PoissonMeasure = -1.0;
  double LiftMeasure = -1.0;
  // One count per class category; element 0 the total.
  TVecteur Distribution;

  // The class attribute the rule concludes on.
  TDataVar& ClassAttribute() const { return *Conclusion->Attribute; }
  // The concluded category, or nullptr when none is chosen.
  TModalite* ConcludedCategory() const;
  // Concludes the category of that code (nothing when the code is no
  // category's); the accuracy is kept.
  void SetConclusion(int32_t code);

  // The rule text "IF ... THEN ...".
  std::string GetText() const override;
  // The conditions' texts joined by " and ".
  std::string GetPremiseText() const { return TPremisse::GetText(); }
  // The conclusion text with accuracy and class counts.
  std::string GetConclusionText() const;

  // Chooses the conclusion from Distribution: the class of the largest count
  // (a tie replaces the kept class with probability 0.5), accuracy its share;
  // the quality measures against reference when one is given. A rule that
  // covers nothing concludes a uniformly random class with accuracy 0.
  virtual void UpdateConclusion(const TVecteur* reference);
  // Keeps the conclusion; Accuracy := count of the concluded class / total,
  // 0 when the total is 0 or nothing is concluded.
  virtual void UpdateAccuracy(const TDataVar& classAttribute);
  // When the rule is active and its premise covers the example (resolving
  // the attributes by name first when needed): the concluded category and
  // Accuracy, and true. Otherwise nullptr, -1e38 and false; a rule whose
  // attribute is not among `attributes` becomes inactive.
  virtual bool Fire(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                    double& accuracy);
  // Recounts Distribution over the covered examples of `examples` and then
  // chooses the conclusion (chooseConclusion) or updates the accuracy. Nothing
  // when the class attribute is not the one the rule concludes on (by name).
  // The rule is made active, then inactive when an attribute of its premise
  // is not among `attributes` (and is then left with a zero distribution).
  virtual void Evaluate(const TDataVar& classAttribute, const TObjectList& attributes,
                        const TVecteur* reference, bool chooseConclusion,
                        const TListeIndividus& examples);
  // Generalises the rule on the examples at confidence level cf: the rule
  // classes that can generalise implement it; here it raises "Abstract Error".
  virtual void Generalize(const TListeIndividus& examples, double cf);

  // Replaces the conditions by copies of other's, the conclusion by other's
  // concluded category (on this rule's class attribute), and the
  // distribution, accuracy and measures by copies of other's.
  void Assign(const TRegle& other);
};

// Makes a new rule of some rule class on a class attribute: how AddCopies is
// told which class of rule to make.
using TRegleClass = std::unique_ptr<TRegle> (*)(TDataVar& classAttribute);
// The plain rule class.
std::unique_ptr<TRegle> NewRegle(TDataVar& classAttribute);

class TBaseRegle : public TListePremisse {
 public:
  static constexpr std::string_view StaticClassName = "TBaseRegle";

  // An empty base; ClassCounts of K elements, a default rule with no
  // condition.
  explicit TBaseRegle(TDataVar& classAttribute);
  std::string_view ClassName() const override { return StaticClassName; }

  TDataVar* ClassAttribute;
  std::unique_ptr<TVecteur> ClassCounts;
  std::unique_ptr<TRegle> DefaultRule;

  TRegle* GetRegle(int32_t index) const { return GetAs<TRegle>(index); }
  TRegle* AddRegle(std::unique_ptr<TRegle> rule) { return AddNew(std::move(rule)); }

  // Among the active rules that fire for the example, the one with the
  // highest accuracy (the first of equal ones) gives the conclusion and the
  // confidence; nullptr, -1e38 and false when none fires. The default rule is
  // not consulted.
  virtual bool Classify(const TObjectList& attributes, int32_t example, TModalite*& conclusion,
                        double& confidence);
  // Recounts every rule's distribution over `examples` (an example counts for
  // every active rule that covers it) and the default rule's over the
  // examples no active rule covers; then chooses each rule's conclusion
  // (chooseConclusions) or updates its accuracy, and chooses the default
  // rule's conclusion. Every rule is made active again before its attributes
  // are resolved, so that only the attributes missing from `attributes` now
  // make a rule inactive.
  virtual void Evaluate(const TDataVar& classAttribute, const TObjectList& attributes,
                        const TVecteur* reference, bool chooseConclusions,
                        const TListeIndividus& examples);
  // UpdateConclusion on every rule (not on the default rule).
  virtual void UpdateConclusions(const TVecteur* reference);
  // For each rule of `rules`, in order, a new rule of ruleClass on
  // ClassAttribute that Assigns it, added to the base.
  virtual void AddCopies(const TObjectList& rules, TRegleClass ruleClass = NewRegle);

 protected:
  bool AcceptsItem(const TObject& item) const override;
};

// The knowledge-base text: each rule's text, then the default rule's when it
// has conditions, each followed by a line feed.
std::string RuleBaseText(const TBaseRegle& ruleBase);
// Writes the knowledge-base text file, creating or replacing it (through a
// temporary file renamed over it). Throws std::runtime_error "Cannot create
// file "<path>". <reason>" when it cannot be written; an existing file is then
// kept.
void SaveRuleBaseToText(const TBaseRegle& ruleBase, const std::string& fileName);

// A rule as the tree view of a rule base shows it: a root node with the
// conclusion text and one child per condition with the condition's text.
struct TRuleTreeNode {
  TRegle* Rule;
  std::string Text;
  std::vector<std::string> Conditions;
};
TRuleTreeNode RuleTreeNode(TRegle& rule);
// One root node per rule of the base, in order.
std::vector<TRuleTreeNode> RuleTreeNodes(const TBaseRegle& ruleBase);

// Whether some active rule of the list covers the example; a rule whose
// attribute is not among `attributes` becomes inactive and is skipped.
bool AnyRuleCovers(TBaseRegle& rules, const TObjectList& attributes, int32_t example);

}  // namespace varnel
