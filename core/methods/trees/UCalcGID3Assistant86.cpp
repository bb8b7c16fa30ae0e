/*
 * Regroups the category branches of a discrete attribute before its split is scored, either by
 * merging the branches of high class entropy or by a greedy search for two groups. Both ways build
 * their new branches with MergedChild, which only reads the old ones, so these are freed after it
 * returns. Evaluate groups first and then takes the table, from which it sets Goodness and
 * Accepted. The node constructors choose the candidate class, NewNodes chooses the node class, and
 * the learner constructors fill the parameter slots that Evaluate and IsTerminal read.
 */
#include "core/methods/trees/UCalcGID3Assistant86.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcComiteLearning.h"

namespace varnel {

// --------------------------------------------------------------------- grouping

std::unique_ptr<TChildNode> MergedChild(const TAttributeChildNode& candidate, const std::vector<int32_t>& indices) {
  const TChildNode* first = candidate.GetChild(indices.front());
  // The casts are unchecked: each listed child must have a discrete condition as its first
  // proposition. The first child also supplies the attribute and the parent node, so the list must
  // not be empty.
  const auto* firstCondition = static_cast<const TDiscreteProposition*>(first->Premise->GetProposition(0));
  std::vector<float> codes;
  TVecteur counts(first->Distribution.K);
  for (const int32_t i : indices) {
    const TChildNode* child = candidate.GetChild(i);
    const auto* condition = static_cast<const TDiscreteProposition*>(child->Premise->GetProposition(0));
    for (int32_t v = 0; v < condition->Values->Count(); ++v) codes.push_back(float(condition->Values->GetModalite(v)->Code));
    // Slot 0 holds the total and is summed along with the class slots 1 to K, so the merged total
    // still agrees with its classes.
    for (int32_t c = 0; c <= counts.K; ++c) counts.Data[size_t(c)] += child->Distribution.Data[size_t(c)];
  }
  auto premise = std::make_unique<TPremisse>();
  premise->AddProposition(std::make_unique<TDiscreteProposition>(*firstCondition->Attribute, codes, TProposition::opIn));
  return std::make_unique<TChildNode>(std::move(premise), first->Parent, std::move(counts));
}

void MergeChildren(TAttributeChildNode& candidate, const std::vector<int32_t>& indices) {
  if (indices.empty()) return;
  // Built before anything is freed, because it reads the premises and counts of the old children.
  auto merged = MergedChild(candidate, indices);
  std::vector<int32_t> sorted = indices;
  std::sort(sorted.begin(), sorted.end());
  // Freed from the highest index down, so that a removal does not shift the indices still to be
  // freed. The indices must be distinct for the same reason.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) candidate.FreeAt(*it);
  candidate.AddNew(std::move(merged));
}

// ------------------------------------------------------------------------ GID3

void TAttributeChildNodeGID3::GroupByTolerance(double tolerance) {
  const int32_t n = Count();
  if (n <= 2) return;
  // The children in increasing order of entropy (equal ones keep theirs).
  std::vector<std::pair<float, TObject*>> byEntropy;
  for (int32_t i = 0; i < n; ++i) byEntropy.emplace_back(GetChild(i)->Distribution.Entropy(), Get(i));
  std::stable_sort(byEntropy.begin(), byEntropy.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Earlier moves shift the children not yet placed, so each is looked up again by its pointer.
  // Afterwards child i is the one of byEntropy[i], which the indices collected below rely on.
  for (int32_t i = 0; i < n; ++i) Move(IndexOf(byEntropy[size_t(i)].second), i);
  // From the first one above the smallest entropy times the tolerance to the
  // end, merged when there are two or more.
  const double threshold = double(byEntropy.front().first) * tolerance;
  std::vector<int32_t> above;
  // Entropies 0.5, 0.55, 0.7 and 0.9 with a tolerance of 1.2 give a threshold of 0.6, so children
  // 2 and 3 merge. A smallest entropy of 0 gives a threshold of 0, and every child of mixed
  // classes is then above it.
  for (int32_t i = 0; i < n; ++i)
    if (byEntropy[size_t(i)].first > threshold) above.push_back(i);
  if (above.size() >= 2) MergeChildren(*this, above);
}

bool TAttributeChildNodeGID3::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  if (Attribute->IsDiscrete()) GroupByTolerance(parameters[ParamTolerance]);
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = table->GainRatio();
  double statistic = 0, p = 1;
  try {
    table->Chi2(statistic, p);
  } catch (const std::exception&) {
    // A p of 1 is not below the level, so a failed test rejects the split, though Goodness keeps
    // its gain ratio.
    p = 1;
  }
  const double a = parameters[1], k = parameters[ParamAttributeCount];
  // The level shrinks with the attribute count: a = 0.001 and k = 10 give about 0.0001. A k of 0
  // counts as 1, which avoids the division by zero and leaves a itself.
  const float level = float(1.0 - std::pow(1.0 - a, 1.0 / (k > 0 ? k : 1.0)));
  Accepted = p < level ? 1 : 0;
  return Accepted != 0;
}

TNodeGID3::TNodeGID3(TNodeArgs& args) : TNodeID3(args) { CandidateClass = CandidateClassOf<TAttributeChildNodeGID3>(); }

TArbreDecisionGID3::TArbreDecisionGID3(const TLearningArgs& args) : TArbreDecisionID3(args) {
  double p = 0, tolerance = 0;
  TSettingsReader(*Store, Section).Numbers({{GID3PValue, p}, {GID3Tolerance, tolerance}});
  Parameters[1] = float(p);
  Parameters[ParamTolerance] = float(tolerance);
}

std::unique_ptr<TListeNode> TArbreDecisionGID3::NewNodes() { return NodeListOf<TListeNodeGID3, TNodeGID3>(); }

// ---------------------------------------------------------------- ASSISTANT 86

namespace {

// The information gain of the classes x {A, B} table of the summed counts.
double TwoGroupGain(const std::vector<const TVecteur*>& groupA, const std::vector<const TVecteur*>& groupB,
                    TVecteur& a, TVecteur& b, TTableauCroise& table) {
  // The caller reuses both vectors for each trial, so the sums of the last one must go first.
  a.Clear();
  b.Clear();
  for (const TVecteur* v : groupA)
    for (int32_t c = 0; c <= a.K; ++c) a.Data[size_t(c)] += v->Data[size_t(c)];
  for (const TVecteur* v : groupB)
    for (int32_t c = 0; c <= b.K; ++c) b.Data[size_t(c)] += v->Data[size_t(c)];
  const TVecteur* columns[] = {&a, &b};
  table.FillFromVectors(columns);
  return table.Gain();
}

}  // namespace

void TAttributeCNAss86::GroupInTwo() {
  if (Count() <= 2) return;
  const int32_t k = GetChild(0)->Distribution.K;
  std::vector<int32_t> inA, inB;
  for (int32_t i = 0; i < Count(); ++i) inB.push_back(i);
  TVecteur a(k), b(k);
  TTableauCroise table(k, 2);
  std::vector<const TVecteur*> groupA, groupB;
  double best = -1e38;
  // Stopping at one child keeps B from becoming empty, as MergedChild needs at least one index.
  while (inB.size() > 1) {
    int32_t move = -1;
    for (size_t t = 0; t < inB.size(); ++t) {
      groupA.clear();
      groupB.clear();
      for (const int32_t i : inA) groupA.push_back(&GetChild(i)->Distribution);
      groupA.push_back(&GetChild(inB[t])->Distribution);
      for (size_t u = 0; u < inB.size(); ++u)
        if (u != t) groupB.push_back(&GetChild(inB[u])->Distribution);
      const double gain = TwoGroupGain(groupA, groupB, a, b, table);
      // The comparison is strict and best carries over between passes: equal gains go to the
      // earliest child in B, and a later move must beat the earlier ones.
      if (gain > best) {
        best = gain;
        move = int32_t(t);
      }
    }
    if (move < 0) break;
    inA.push_back(inB[size_t(move)]);
    inB.erase(inB.begin() + move);
  }
  if (inA.empty()) return;
  // Both groups are built while the old children still exist; FreeAll then clears the list for the
  // two new ones.
  auto childA = MergedChild(*this, inA);
  auto childB = MergedChild(*this, inB);
  FreeAll();
  AddNew(std::move(childA));
  AddNew(std::move(childB));
}

bool TAttributeCNAss86::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  if (Attribute->IsDiscrete()) GroupInTwo();
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = table->ClassEntropy() - table->ConditionalEntropy();
  // With a suitability of 3, a gain of 0.05 is accepted on 100 examples (5) and refused on 40 (2).
  Accepted = double(table->GetValue(0, 0)) * Goodness >= parameters[ParamAttributeSuitability] ? 1 : 0;
  return Accepted != 0;
}

TNodeAssistant86::TNodeAssistant86(TNodeArgs& args) : TNodeID3(args) {
  CandidateClass = CandidateClassOf<TAttributeCNAss86>();
}

// With limits of 0.9 and 0.05, a node of 20 examples stops at 19 in one class (0.95), and one of 8
// under a root of 200 stops by weight (0.04). Without a node list the weight is 0, which stops the
// node under any positive limit.
bool TNodeAssistant86::IsTerminal() {
  const float total = Distribution.GetValue(0);
  float largest = 0;
  for (int32_t c = 1; c <= Distribution.K; ++c) largest = std::max(largest, Distribution.GetValue(c));
  const float a = total != 0 ? largest / total : 1.0f;
  const TNode* root = NodeList ? NodeList->Root() : nullptr;
  const float rootTotal = root ? root->Distribution.GetValue(0) : 0.0f;
  const float w = rootTotal != 0 ? total / rootTotal : 0.0f;
  return a > (*Parameters)[ParamClassFrequency] || w < (*Parameters)[ParamNodeWeight];
}

TArbreDecisionAssistant86::TArbreDecisionAssistant86(const TLearningArgs& args) : TArbreDecisionID3(args) {
  double suitability = 0, frequency = 0, weight = 0;
  TSettingsReader(*Store, Section)
      .Numbers({{Assistant86Suitability, suitability}, {Assistant86ClassFrequency, frequency},
                {Assistant86NodeWeight, weight}});
  Parameters[ParamAttributeSuitability] = float(suitability);
  Parameters[ParamClassFrequency] = float(frequency) / 100.0f;
  Parameters[ParamNodeWeight] = float(weight) / 100.0f;
}

std::unique_ptr<TListeNode> TArbreDecisionAssistant86::NewNodes() {
  return NodeListOf<TListeNodeAssistant86, TNodeAssistant86>();
}

}  // namespace varnel
