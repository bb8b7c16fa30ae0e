/*
 * Learns a decision tree with two-way splits that favours groups in which one chosen class is more
 * frequent than at the root. TArbreDecisionFTree copies the settings into Parameters, which must
 * be filled before the node list derives PositiveIndex from them. For a continuous attribute
 * TNodeFTree sweeps the sorted examples for one cut, and TAttributeCNFTree::Evaluate scores the
 * resulting children; for a discrete one Evaluate first gathers the categories into two groups.
 * Both searches rank with FTreeGroupMeasure against the root's class counts and keep the better of
 * the two sides, so one strong group is enough.
 */
#include "core/methods/trees/UCalcFTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryPosition.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

namespace {

// Start value for a maximum, close to the lowest number a float can hold, so that ordinary scores
// replace it.
constexpr double kWorst = -3.4e38;

// Adds (sign 1) or removes (sign -1) the counts of `from` to `into`.
void Accumulate(TVecteur& into, const TVecteur& from, float sign) {
  // Slot 0, the total, moves along with the classes, so the vector stays consistent without a
  // separate sum.
  for (int32_t c = 0; c <= into.K && c <= from.K; ++c) into.SetValue(c, into.GetValue(c) + sign * from.GetValue(c));
}

}  // namespace

// Multiplies the group's share of the root's examples, raised to alpha, by a term that is nonzero
// only when the positive class is more frequent than at the root. A group at or below the root's
// rate scores 0, however large it is. A share of 0.25 gives a factor of 0.5 with alpha 0.5 and of
// 1 with alpha 0, so a smaller alpha lets small groups compete.
double FTreeGroupMeasure(const TVecteur& group, const TVecteur& root, int32_t positive, double alpha) {
  const double rootTotal = root.GetValue(0), total = group.GetValue(0);
  const double c = rootTotal > 0 ? total / rootTotal : 0.0;
  // An empty group or an empty root leaves here, before either total is used as a divisor.
  if (c <= 0) return 0;
  const double p = group.GetValue(positive) / total;
  const double q = root.GetValue(positive) / rootTotal;
  double b = 0;
  if (p > q) {
    if (p > 0) b += p * std::log2(p / q);
    // A group holding only the positive class has p = 1; the test keeps that zero out of the
    // divisor.
    if (1 - p > 0) b += (1 - p) * std::log2((1 - q) / (1 - p));
  }
  return std::pow(c, alpha) * b;
}

// ---------------------------------------------------------------------- candidate

bool TAttributeCNFTree::Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) {
  // Reset before the first return, so a candidate with fewer than two children ranks last instead
  // of keeping an earlier score.
  Goodness = kWorst;
  SecondValue = 0;
  Accepted = 0;
  if (Count() < 2) return false;

  const auto& list = static_cast<const TListeNodeFTree&>(nodeList);
  const TNode* root = list.Root();
  // While the list has no root, the node being split serves as its own reference.
  const TVecteur& rootCounts = root ? root->Distribution : Node->Distribution;
  const int32_t positive = list.PositiveIndex;
  const double alpha = parameters[ParamFTreeAlpha];
  const auto measure = [&](const TVecteur& g) { return FTreeGroupMeasure(g, rootCounts, positive, alpha); };
  const double base = measure(Node->Distribution);

  const int32_t n = Count();
  const int32_t k = GetChild(0)->Distribution.K;
  // inA[i]: child i belongs to group A; B holds the others.
  std::vector<char> inA(size_t(n), 0);
  TVecteur a(k), b(k);
  if (n == 2) {
    inA[0] = 1;
    a.CopyFrom(GetChild(0)->Distribution);
    b.CopyFrom(GetChild(1)->Distribution);
  } else {
    for (int32_t i = 0; i < n; ++i) Accumulate(b, GetChild(i)->Distribution, 1);
    TVecteur tryA(k), tryB(k);
    // Greedy search: B starts with every child and A with none, and each round moves to A the
    // child that gives the highest score. If two rounds reach 0.10 and 0.12 and no third move
    // beats 0.12, the search ends with two children in A. The lower start of previous lets the
    // first round run.
    double best = kWorst, previous = -1.7e308;
    while (best > previous) {
      previous = best;
      int32_t chosen = -1;
      for (int32_t i = 0; i < n; ++i) {
        if (inA[size_t(i)]) continue;
        const TVecteur& child = GetChild(i)->Distribution;
        tryA.CopyFrom(a);
        Accumulate(tryA, child, 1);
        tryB.CopyFrom(b);
        Accumulate(tryB, child, -1);
        const double score = std::max(measure(tryA), measure(tryB)) - base;
        if (score > best) {
          best = score;
          chosen = i;
        }
      }
      if (chosen < 0) break;
      inA[size_t(chosen)] = 1;
      Accumulate(a, GetChild(chosen)->Distribution, 1);
      Accumulate(b, GetChild(chosen)->Distribution, -1);
    }
  }

  Goodness = std::max(measure(a), measure(b)) - base;
  const double minSize = parameters[ParamFTreeMinSizeAS];
  // The limits are strict: with a minimum of 5, a group of exactly 5 examples refuses the split.
  Accepted = Goodness > parameters[ParamFTreeMinDifference] && a.GetValue(0) > minSize && b.GetValue(0) > minSize;

  if (Attribute->IsDiscrete()) {
    // The categories of each group become one child: A's, then B's.
    std::vector<std::unique_ptr<TChildNode>> merged;
    for (const char group : {char(1), char(0)}) {
      std::vector<float> codes;
      for (int32_t i = 0; i < n; ++i) {
        if (inA[size_t(i)] != group) continue;
        const auto* p = static_cast<const TDiscreteProposition*>(GetChild(i)->Premise->GetProposition(0));
        for (int32_t v = 0; v < p->Values->Count(); ++v) codes.push_back(float(p->Values->GetModalite(v)->Code));
      }
      // A group without categories gets no child, as when the search moved every child to A.
      if (codes.empty()) continue;
      auto premise = std::make_unique<TPremisse>();
      premise->AddProposition(std::make_unique<TDiscreteProposition>(*Attribute, codes, TProposition::opIn));
      merged.push_back(std::make_unique<TChildNode>(std::move(premise), Node, group ? a : b));
    }
    // The old children are freed only now, because their premises supplied the codes gathered
    // above.
    FreeAll();
    for (auto& child : merged) AddNew(std::move(child));
  }

  char line[64];
  std::snprintf(line, sizeof line, " --> %.4f", Goodness);
  Trace(Attribute->Name + line);
  return Accepted != 0;
}

// --------------------------------------------------------------------------- node

TNodeFTree::TNodeFTree(TNodeArgs& args) : TNodeID3(args) { CandidateClass = CandidateClassOf<TAttributeCNFTree>(); }

// Adds two stops to the inherited ones: with a maximum depth of 4 a node at level 4 is not split,
// nor is a node whose total just equals the minimum size.
bool TNodeFTree::IsTerminal() {
  return TNodeID3::IsTerminal() || Level >= (*Parameters)[ParamFTreeMaxDepth] ||
         Total() <= (*Parameters)[ParamFTreeMinSizeBS];
}

// Finds one threshold in a single pass over the sorted examples, moving class counts from the
// right side to the left instead of recounting at each cut. Evaluate then decides whether the pair
// of children is accepted. A standard exception is traced with the attribute's name and rethrown
// as EVarnelError.
bool TNodeFTree::CreateChildContinuous(TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion) {
  try {
    TListeIndividus sorted;
    sorted.CopyFrom(WorkingExamples());
    sorted.SortOnPair(attribute, ClassAttribute, true);
    const int32_t n = sorted.Size();
    if (n > 0) {
      const int32_t k = ClassAttribute->Categories->Count();
      const auto& list = static_cast<const TListeNodeFTree&>(*NodeList);
      const TNode* root = list.Root();
      const TVecteur& rootCounts = root ? root->Distribution : Distribution;
      const double alpha = (*Parameters)[ParamFTreeAlpha];
      const int32_t positive = list.PositiveIndex;

      // The values and class positions in sorted order, read once.
      std::vector<float> value(static_cast<size_t>(n));
      std::vector<int32_t> classOf(static_cast<size_t>(n));
      std::vector<int32_t> scratch;
      const TCategoryPositions positions(*ClassAttribute->Categories, scratch);
      TVecteur left(k), right(k);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t e = sorted.Get(i + 1);
        value[size_t(i)] = attribute.GetValue(e);
        const int32_t c = positions(ClassAttribute->GetValue(e));
        classOf[size_t(i)] = c;
        // An example without a positive class position counts on neither side, though its value
        // can still bound a cut.
        if (c > 0) {
          right.Data[size_t(c)] += 1;
          right.Data[0] += 1;
        }
      }
      // The left side is empty until a cut is chosen. If none is, as when all values are equal,
      // only the right child is added below and Evaluate refuses the candidate for having fewer
      // than two.
      TVecteur bestLeft(left), bestRight(right);
      double best = kWorst;
      float cut = value[0];
      for (int32_t i = 0; i + 1 < n; ++i) {
        if (const int32_t c = classOf[size_t(i)]; c > 0) {
          left.Data[size_t(c)] += 1;
          left.Data[0] += 1;
          right.Data[size_t(c)] -= 1;
          right.Data[0] -= 1;
        }
        // A cut needs a rise between neighbours: the values 1, 2, 2, 5 allow one after 1 and one
        // after the second 2. The counts are moved before this test, so skipped examples are
        // already on the left when the next cut is scored.
        if (!(value[size_t(i) + 1] > value[size_t(i)])) continue;
        const double m = std::max(FTreeGroupMeasure(left, rootCounts, positive, alpha),
                                  FTreeGroupMeasure(right, rootCounts, positive, alpha));
        if (m > best) {
          best = m;
          cut = CutPointBetween(value[size_t(i)], value[size_t(i) + 1]);
          bestLeft.CopyFrom(left);
          bestRight.CopyFrom(right);
        }
      }
      auto child = [&](uint8_t op, const TVecteur& counts) {
        auto premise = std::make_unique<TPremisse>();
        premise->AddProposition(std::make_unique<TContinuousProposition>(attribute, cut, op));
        candidate.AddNew(std::make_unique<TChildNode>(std::move(premise), this, counts));
      };
      if (bestLeft.GetValue(0) > 0) child(TProposition::opLess, bestLeft);
      child(TProposition::opGreaterOrEqual, bestRight);
    }
    // Runs even without examples, so that the candidate's result fields are reset. Evaluate clears
    // SecondValue, so ComputeSecondValue has to come after it.
    candidate.Evaluate(*Parameters, *NodeList);
    candidate.ComputeSecondValue();
  } catch (const std::exception& e) {
    Trace("ERROR, TNodeFTree.CreateChildContinuous(" + attribute.Name + ") --> " + e.what());
    throw EVarnelError(e.what());
  }
  return candidate.Accepted != 0;
}

// ---------------------------------------------------------------------- node list

TListeNodeFTree::TListeNodeFTree(TDataVar& classAttribute, TTreeParameters& parameters, TNodeClass nodeClass,
                                 TObjectList* attributes)
    : TListeNodeID3(classAttribute, parameters, nodeClass, attributes) {
  // The range test below is written as a negation so that a NaN is refused too, and a fraction
  // such as 1.5 is refused rather than truncated.
  const float index = parameters[ParamFTreePositive];
  const int32_t count = classAttribute.Categories->Count();
  // A positive class left over from another class attribute must not pick a
  // class that is not there.
  if (!(index >= 0 && index < float(count)) || index != std::trunc(index))
    throw ELearningError("The positive class value is not a category of the class attribute");
  // The parameter counts categories from 0, while the count vectors keep the total in slot 0 and
  // the classes from 1: parameter 2 becomes slot 3.
  PositiveIndex = int32_t(index) + 1;
}

// ------------------------------------------------------------------------ learner

TArbreDecisionFTree::TArbreDecisionFTree(const TLearningArgs& args) : TArbreDecisionID3(args) {
  const TSettingsReader settings(*Store, Section);
  double alpha = 0, minDifference = 0;
  settings.Number(FTreeAlpha, alpha);
  settings.Number(FTreeMinDifference, minDifference);
  // Stored unchecked as a category index counted from 0; TListeNodeFTree compares it with the
  // class attribute's categories when the list is built.
  Parameters[ParamFTreePositive] = float(settings.Integer(FTreePositive));
  Parameters[ParamFTreeAlpha] = float(alpha);
  Parameters[ParamFTreeMaxDepth] = float(settings.Integer(FTreeMaxDepth));
  Parameters[ParamFTreeMinSizeBS] = float(settings.Integer(FTreeMinSizeBS));
  Parameters[ParamFTreeMinSizeAS] = float(settings.Integer(FTreeMinSizeAS));
  Parameters[ParamFTreeMinDifference] = float(minDifference);
}

std::unique_ptr<TListeNode> TArbreDecisionFTree::NewNodes() { return NodeListOf<TListeNodeFTree, TNodeFTree>(); }

}  // namespace varnel
