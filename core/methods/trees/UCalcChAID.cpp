/*
 * Turns class counts into a decision tree: similar categories are merged, each candidate split is
 * tested and scored, and the finished tree may be pruned. A learner's constructor fills the shared
 * Parameters by index and NewNodes picks the node class, whose constructor names the candidate
 * class that Evaluate runs on. Base constructors run first, so a derived one replaces what its
 * base chose. The multithreaded learner prepares sorted columns before the growth, hands them from
 * node to children, and assigns conclusions before pruning, which compares them.
 */
#include "core/methods/trees/UCalcChAID.h"

#include <cmath>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/data/stats/LOISTAT.h"
#include "core/methods/trees/UThreadExogenous.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "platform/UiPort.h"

namespace varnel {

// ------------------------------------------------------------------- candidates

void TAttributeCNChAID::MergeCategories(const TTreeParameters& parameters) {
  if (!Attribute->IsDiscrete()) return;
  // Runs backwards so that FreeAt does not shift the children still to be visited.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (GetChild(i)->Distribution.GetValue(0) == 0) FreeAt(i);
  const double mergeLevel = parameters[ParamMergeLevel];
  while (Count() >= 2) {
    // Each pass tests all pairs again, because a merge changes a distribution. At a merge level of
    // 0.05, with p-values 0.40 for children 0 and 1 and 0.20 for 0 and 2, the first pair merges;
    // child 2 follows only if its test against their summed counts still exceeds 0.05.
    double best = -1e37;
    int32_t bestR = -1, bestI = -1;
    for (int32_t r = 0; r < Count(); ++r)
      for (int32_t i = r + 1; i < Count(); ++i) {
        const double p = GetChild(i)->Distribution.Chi2Test(GetChild(r)->Distribution);
        if (p > mergeLevel && p > best) {
          best = p;
          bestR = r;
          bestI = i;
        }
      }
    if (bestR < 0) break;
    TChildNode* into = GetChild(bestR);
    const TChildNode* from = GetChild(bestI);
    for (int32_t c = 0; c <= into->Distribution.K; ++c)
      into->Distribution.SetValue(c, into->Distribution.GetValue(c) + from->Distribution.GetValue(c));
    auto* target = static_cast<TDiscreteProposition*>(into->Premise->GetProposition(0));
    const auto* source = static_cast<const TDiscreteProposition*>(from->Premise->GetProposition(0));
    for (int32_t v = 0; v < source->Values->Count(); ++v) target->Values->Add(source->Values->GetModalite(v));
    // Comes last, as source and from belong to the freed child. Since bestI is above bestR, the
    // enlarged child keeps its position.
    FreeAt(bestI);
  }
}

bool TAttributeCNChAID::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  MergeCategories(parameters);
  auto table = StartEvaluation();
  if (!table) return false;
  double statistic = 0, p = 2;
  table->Chi2(statistic, p);
  Goodness = statistic > 0 ? statistic : 0;
  Accepted = p <= parameters[ParamSplitLevel] ? 1 : 0;
  return Accepted != 0;
}

bool TAttributeCNImprovedChAID::Evaluate(const TTreeParameters& parameters, TListeNode&) {
  MergeCategories(parameters);
  auto table = StartEvaluation();
  if (!table) return false;
  bool allReach = true;
  // Columns are the children and row 0 their totals. One small child rejects the whole split,
  // whatever its p-value: with a minimum of 5, sizes 40, 12 and 4 fail.
  for (int32_t j = 1; j <= table->C; ++j)
    if (table->GetValue(0, j) < parameters[ParamMinSizeAfterSplit]) allReach = false;
  double t = 0, p = 2;
  table->Tschuprow(t, p);
  Goodness = t > 0 ? t : 0;
  Accepted = allReach && p < parameters[ParamSplitLevel] ? 1 : 0;
  return Accepted != 0;
}

// ------------------------------------------------------------------------ nodes

TNodeChAID::TNodeChAID(TNodeArgs& args) : TNodeID3(args) { CandidateClass = CandidateClassOf<TAttributeCNChAID>(); }

TNodeImprovedChAID::TNodeImprovedChAID(TNodeArgs& args) : TNodeChAID(args) {
  CandidateClass = CandidateClassOf<TAttributeCNImprovedChAID>();
  const TVecteur* priors = NodeList->Priors;
  const TNode* root = NodeList->Root();
  // The root returns here and keeps its raw counts, since the nodes below divide by them.
  if ((*Parameters)[ParamPriors] != 1 || !priors || IsRoot() || !root) return;
  const double p0 = priors->GetValue(0);
  double total = 0;
  for (int32_t j = 1; j <= Distribution.K && j <= priors->K; ++j) {
    const double r = root->Distribution.GetValue(j);
    // With 30 examples of a class here, 60 at the root, a prior of 0.4 and p0 of 1, the count
    // becomes 30 / 60 x 0.4 = 0.2. A class absent from the root gives 0 instead of a division by
    // zero.
    const double weighted = r != 0 ? Distribution.GetValue(j) / r * priors->GetValue(j) * p0 : 0.0;
    Distribution.SetValue(j, float(weighted));
    total += float(weighted);
  }
  Distribution.SetValue(0, float(total));
}

bool TNodeImprovedChAID::IsTerminal() {
  // Both limits are inclusive: with a minimum size of 20, a node of 20 examples stays a leaf and
  // one of 21 may still be split.
  return TNodeID3::IsTerminal() || Level >= (*Parameters)[ParamMaxDepth] ||
         Total() <= (*Parameters)[ParamMinSizeBeforeSplit];
}

void TListeNodeChAIDMT::HandDownColumns(TNode& node) {
  // The children the growth explores next, threaded (as FindBestSplit
  // would explore them).
  platform::TWorkerPool* pool = WorkersFor(node);
  std::vector<TNode*> fresh;
  // Without a pool the loop is skipped, and the empty list leads to the plain partition below.
  for (int32_t i = 0; pool && i < node.Children.Count(); ++i) {
    TNode* child = node.GetChild(i);
    if (!child->Explored() && child->Total() > 1 && child->Distribution.Entropy() != 0 && child->SearchesThreaded())
      fresh.push_back(child);
  }
  if (fresh.empty()) {
    Columns->Partition(node, pool);
    return;
  }
  // Explored in the same run as the columns' partitions: each attribute's
  // column partitioned, then the children's candidates on it.
  Columns->StartPartition(node, pool);
  TThreadManageExogenous manager(*pool);
  try {
    for (TNode* child : fresh)
      for (int32_t i = 0; i < Attributes->Count(); ++i) manager.AddJob(*child, i, *Attributes->GetAs<TDataVar>(i));
    manager.RunByAttribute([this](int32_t attribute) { Columns->PartitionColumn(attribute); });
  } catch (...) {
    for (TNode* child : fresh) child->Candidates.Reset();
    throw;
  }
  // A candidate that failed leaves the children unexplored: the growth's
  // search explores them one by one and raises the error as it does.
  const bool failed = manager.FirstFailure() != nullptr;
  // One failure resets every child of the batch, even those whose own candidates succeeded.
  for (TNode* child : fresh)
    if (failed)
      child->Candidates.Reset();
    else
      child->EndExploration();
}

void TListeNodeChAIDMT::Pruning(double level) {
  TNode* root = Root();
  if (!root) return;
  const double z = double(NormalQuantile(level));
  // Children come before their parent, so a node whose subtrees have just been cut to leaves can
  // itself be cut in the same walk.
  PostOrder(*root, [&](TNode& node) {
    if (node.IsLeaf() || !node.Conclusion) return;
    for (int32_t i = 0; i < node.Children.Count(); ++i)
      if (!node.GetChild(i)->IsLeaf()) return;
    const double c = node.Total();
    if (!(c > 0)) return;
    const TListeModalite& classes = *ClassAttribute->Categories;
    const double d = (c - node.Distribution.GetValue(classes.PositionOfCode(node.Conclusion->Code))) / c;
    const double v = d * (1 - d) / c;
    const double e = v > 0 ? std::sqrt(v) : 0;
    double errors = 0;
    for (int32_t i = 0; i < node.Children.Count(); ++i) {
      const TNode* child = node.GetChild(i);
      // A child without a conclusion counts all its examples as errors.
      const int32_t a = child->Conclusion ? classes.PositionOfCode(child->Conclusion->Code) : -1;
      errors += child->Total() - (a > 0 ? child->Distribution.GetValue(a) : 0);
    }
    // At level 0.05, z is about -1.645. For 100 examples and d = 0.30, e is about 0.046: 25 errors
    // in the children give g = -1.09 and the node is cut, 20 give -2.18 and the children stay.
    // With d at 0 or 1 there is no spread to divide by, and the huge negative g keeps the
    // children.
    const double g = e > 0 ? (errors / c - d) / e : -1.7e308;
    if (g >= z) CutBelow(node);
  });
  RebuildEmptyLeaves();
}

// --------------------------------------------------------------------- learners

TArbreDecisionChAID::TArbreDecisionChAID(const TLearningArgs& args, bool keepThreadCount)
    : TArbreDecisionID3(args, keepThreadCount) {
  Parameters[1] = 0.01f;
  const TSettingsReader settings(*Store, Section);
  double merge = 0, split = 0;
  settings.Numbers({{ChAIDMerge, merge}, {ChAIDSplit, split}});
  int32_t k = Attributes ? Attributes->Count() : 0;
  Parameters[ParamAttributeCount] = float(k);
  if (settings.Integer(ChAIDTypeBonferroni) == 1) k = settings.Integer(ChAIDValueBonferroni, k);
  // A correction over no test at all would make every split significant.
  if (k < 1) k = 1;
  Parameters[ParamMergeLevel] = float(merge);
  // Holds the chance of a false split over k independent tests at Split: 0.01 with k = 10 gives 1
  // - 0.99^0.1, about 0.001 per test.
  Parameters[ParamSplitLevel] = float(1.0 - std::pow(1.0 - split, 1.0 / k));
}

std::unique_ptr<TListeNode> TArbreDecisionChAID::NewNodes() { return NodeListOf<TListeNodeChAID, TNodeChAID>(); }

TArbreDecisionImprovedChAID::TArbreDecisionImprovedChAID(const TLearningArgs& args, bool keepThreadCount)
    : TArbreDecisionChAID(args, keepThreadCount) {
  const TSettingsReader settings(*Store, Section);
  Parameters[ParamPriors] = float(settings.Integer(ImprovedChAIDPriors));
  Parameters[ParamMaxDepth] = float(settings.Integer(ImprovedChAIDMaxDepth));
  Parameters[ParamMinSizeBeforeSplit] = float(settings.Integer(ImprovedChAIDMinSizeBS));
  Parameters[ParamMinSizeAfterSplit] = float(settings.Integer(ImprovedChAIDMinSizeAS));
}

std::unique_ptr<TListeNode> TArbreDecisionImprovedChAID::NewNodes() {
  return WithPriors(NodeListOf<TListeNodeImprovedChAID, TNodeImprovedChAID>());
}

std::unique_ptr<TListeNode> TArbreDecisionImprovedChAID::WithPriors(std::unique_ptr<TListeNode> nodes) const {
  // Must happen before the growth, because each node's constructor reads the list's priors to
  // reweight its counts.
  nodes->Priors = Parameters[ParamPriors] > 0 && Context ? Context->Priors : nullptr;
  return nodes;
}

TArbreDecisionMultithreadChAID::TArbreDecisionMultithreadChAID(const TLearningArgs& args)
    : TArbreDecisionImprovedChAID(args, true) {
  const TSettingsReader settings(*Store, Section);
  EnablePostPruning = settings.Flag(MultithreadChAIDPostPruning);
  settings.Number(MultithreadChAIDSigLevel, SigLevelPostPruning);
}

std::unique_ptr<TListeNode> TArbreDecisionMultithreadChAID::NewNodes() {
  return WithPriors(NodeListOf<TListeNodeChAIDMT, TNodeChAIDMT>());
}

void TArbreDecisionMultithreadChAID::GrowTree(const TListeIndividus& examples) {
  auto* nodes = dynamic_cast<TListeNodeChAIDMT*>(Nodes.get());
  // As a destructor, this drops the columns even when the growth throws.
  struct LetGo {
    TListeNodeChAIDMT* Nodes;
    ~LetGo() {
      if (Nodes) Nodes->DropSortedColumns();
    }
  } letGo{nodes};
  if (nodes) nodes->StartSortedColumns();
  TArbreDecisionImprovedChAID::GrowTree(examples);
}

void TArbreDecisionMultithreadChAID::Conclude() {
  const std::string before = "MT-iCHAID, nb of leaves before pruning " + std::to_string(Nodes->Leaves.Count());
  Trace(before);
  // Inner nodes need conclusions too: Pruning skips a node that has none.
  Nodes->AssignConclusions(true, ContextPriors(), ContextCosts());
  platform::Port().AppendReport(before);
  if (EnablePostPruning) {
    // The pruning below gives every emptied leaf its examples back.
    Nodes->MergeSameConclusionLeaves(false);
    platform::Port().AppendReport("MT-iCHAID, leaves after pruning conclusion : " +
                                  std::to_string(Nodes->Leaves.Count()));
    Nodes->Pruning(SigLevelPostPruning);
    platform::Port().AppendReport("MT-iCHAID, leaves after pruning err rate : " +
                                  std::to_string(Nodes->Leaves.Count()));
  }
}

}  // namespace varnel
