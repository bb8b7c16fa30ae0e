// Two tree learners of the ID3 family that regroup the categories of a
// discrete attribute before scoring its split.
//
//   TArbreDecisionGID3         "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)":
//                              the branches whose class entropy exceeds the
//                              tolerance times the smallest branch entropy are
//                              merged into one branch; the split is scored by
//                              its gain ratio and accepted by the ID3
//                              chi-square test.
//   TArbreDecisionAssistant86  "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)":
//                              the categories are split into two groups by a
//                              greedy search on the information gain; a split
//                              is accepted when the number of examples times
//                              the gain reaches the attribute suitability; a
//                              node stops when its majority class is frequent
//                              enough or its share of the learning set is too
//                              small.
//
// Both grow, conclude and classify as ID3 does.
#pragma once

#include "core/methods/trees/UCalcArbreDecision.h"

namespace varnel {

inline constexpr const char* SGID3Name = "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)";
inline constexpr const char* SAssistant86Name = "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)";

// Tree parameter indices of the two learners.
inline constexpr int32_t ParamTolerance = 3;           // GID3
inline constexpr int32_t ParamAttributeSuitability = 1;  // ASSISTANT 86
inline constexpr int32_t ParamClassFrequency = 3;        // ASSISTANT 86, a fraction
inline constexpr int32_t ParamNodeWeight = 4;            // ASSISTANT 86, a fraction

// The settings (UMethodSettings.h). GID3: "p-value" to index 1, "Tolerance" to
// index 3. ASSISTANT 86: "Attribute suitability" to index 1, "Class frequency"
// and "Node weight" (percents, read as whole-number texts) to indices 3 and 4
// as fractions.
inline constexpr TMethodSetting
    //                         key                      kind            dialog   start-up learner  range
    GID3PValue                {"p-value",               SettingText,    "0.001", nullptr, "0.001"},
    GID3Tolerance             {"Tolerance",             SettingText,    "1.2",   nullptr, "1.2"},
    Assistant86Suitability    {"Attribute suitability", SettingText,    "3",     nullptr, "3"},
    Assistant86ClassFrequency {"Class frequency",       SettingInteger, "90",    nullptr, "90",    0, 100},
    Assistant86NodeWeight     {"Node weight",           SettingInteger, "5",     nullptr, "5",     0, 100};

inline constexpr const TMethodSetting* GID3Settings[] = {&GID3PValue, &GID3Tolerance, &TreeSampling, &TreeSamplingPart};
inline constexpr const TMethodSetting* Assistant86Settings[] = {
    &Assistant86Suitability, &Assistant86ClassFrequency, &Assistant86NodeWeight, &TreeSampling, &TreeSamplingPart};

inline constexpr TMethodUnit GID3Method{SGID3Name, "TFrmDlgGID3", "TArbreDecisionGID3", 2, GID3Settings};
inline constexpr TMethodUnit Assistant86Method{SAssistant86Name, "TFrmDlgAssistant86", "TArbreDecisionAssistant86", 3,
                                               Assistant86Settings};

// A new child of the candidate's node for the children at the given indices
// (at least one, discrete conditions): membership of the attribute in every
// category code of theirs, the sum of their counts.
std::unique_ptr<TChildNode> MergedChild(const TAttributeChildNode& candidate, const std::vector<int32_t>& indices);
// Replaces the children at the given indices (at least one) by one child
// appended at the end: its premise is membership of the attribute in every
// category code of theirs, its counts the sum of theirs. The others keep their
// order.
void MergeChildren(TAttributeChildNode& candidate, const std::vector<int32_t>& indices);

// ---- GID3 --------------------------------------------------------------------------

class TAttributeChildNodeGID3 : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeChildNodeGID3"; }
  // With more than two children, they are put in increasing order of class
  // entropy, and those whose entropy is greater than the smallest one times
  // the tolerance (index 3) are merged into one last child when there are at
  // least two of them. Then Goodness := the gain ratio; accepted when the
  // chi-square p-value (1 when the test fails) is below the ID3 level.
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
  // The grouping step alone.
  void GroupByTolerance(double tolerance);
};

class TNodeGID3 : public TNodeID3 {
 public:
  explicit TNodeGID3(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeGID3"; }
};

class TListeNodeGID3 : public TListeNodeID3 {
 public:
  using TListeNodeID3::TListeNodeID3;
  std::string_view ClassName() const override { return "TListeNodeGID3"; }
};

class TArbreDecisionGID3 : public TArbreDecisionID3 {
 public:
  // Reads "p-value" (index 1) and "Tolerance" (index 3); when either does not
  // parse both take their defaults 0.001 and 1.2.
  explicit TArbreDecisionGID3(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionGID3"; }

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
};

// ---- ASSISTANT 86 ------------------------------------------------------------------

class TAttributeCNAss86 : public TAttributeChildNodeID3 {
 public:
  using TAttributeChildNodeID3::TAttributeChildNodeID3;
  std::string_view ClassName() const override { return "TAttributeCNAss86"; }
  // With more than two children, the binary grouping; then Goodness := the
  // information gain of the children x class table; accepted when the number
  // of examples times the gain reaches the attribute suitability (index 1).
  bool Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) override;
  // The grouping step alone: group A starts empty, B holds every child; pass
  // after pass the child of B whose move to A gives the largest gain of the
  // A/B table, strictly above the best gain so far, moves; the passes end when
  // no move raises the best gain or B holds one child. A's child, then B's,
  // replace all the others.
  void GroupInTwo();
};

class TNodeAssistant86 : public TNodeID3 {
 public:
  explicit TNodeAssistant86(TNodeArgs& args);
  std::string_view ClassName() const override { return "TNodeAssistant86"; }
  // Replaces the ID3 stop test: the share of the majority class (1 for an
  // empty node) is above the class frequency (index 3), or the node's share of
  // the root's examples (0 when the root is empty) is below the node weight
  // (index 4). Both shares in single precision, as the parameters are.
  bool IsTerminal() override;
};

class TListeNodeAssistant86 : public TListeNodeID3 {
 public:
  using TListeNodeID3::TListeNodeID3;
  std::string_view ClassName() const override { return "TListeNodeAssistant86"; }
};

class TArbreDecisionAssistant86 : public TArbreDecisionID3 {
 public:
  // Reads "Attribute suitability" (index 1), "Class frequency" and "Node
  // weight" (integer percents, indices 3 and 4 as fractions); when any does
  // not parse all take their defaults 3, 0.9 and 0.05.
  explicit TArbreDecisionAssistant86(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TArbreDecisionAssistant86"; }

 protected:
  std::unique_ptr<TListeNode> NewNodes() override;
};

}  // namespace varnel
