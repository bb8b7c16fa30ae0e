/*
 * Grows trees that weigh what each kind of misclassification costs, on top of the Improved ChAID
 * and C4.5 learners. NewNodes attaches the context's cost matrix to the node list, where
 * candidates and nodes read it; without a matrix they use the ordinary measures. The ChAID side
 * uses costs to rank splits, while the C4.5 side can also conclude and prune by them. Matrix rows
 * are true classes and columns concluded ones, both counted from 1.
 */
#include "core/methods/trees/UCalcCostSensitive.h"

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/workbench/UCalcComiteLearning.h"

namespace varnel {

namespace {

// The misclassification costs must be K x K for the K classes.
void CheckCosts(const TTableauCroise& costs, int32_t classes) {
  // Called before any cell is read, so the class loops below stay inside the matrix.
  if (costs.R != classes || costs.C != classes) throw EVarnelError("Bad cost matrix in PRC evaluation");
}

}  // namespace

// ------------------------------------------------------------ cost-sensitive ChAID

bool TAttributeCostSensitive::Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) {
  MergeCategories(parameters);
  auto table = StartEvaluation();
  if (!table) return false;
  double t = 0, p = 2;
  table->Tschuprow(t, p);
  Goodness = t > 0 ? t : 0;
  Accepted = p < parameters[ParamSplitLevel] ? 1 : 0;
  // Costs change only the ranking: a split with a large cost gain is still refused when its
  // p-value reaches the split level.
  if (parameters[ParamCostActivate] > 0 && nodeList.Costs) Goodness = table->CostGain(*nodeList.Costs);
  return Accepted != 0;
}

TNodeCostSensitive::TNodeCostSensitive(TNodeArgs& args) : TNodeImprovedChAID(args) {
  CandidateClass = CandidateClassOf<TAttributeCostSensitive>();
}

TArbreDecisionCostSensitive::TArbreDecisionCostSensitive(const TLearningArgs& args)
    : TArbreDecisionImprovedChAID(args) {
  // Has to follow the base constructor, which reads Priors from the settings. WithPriors then
  // attaches none and node counts stay raw.
  Parameters[ParamPriors] = 0;
  Parameters[ParamCostActivate] = float(TSettingsReader(*Store, Section).Integer(CostTreeActivate));
}

std::unique_ptr<TListeNode> TArbreDecisionCostSensitive::NewNodes() {
  auto nodes = WithPriors(NodeListOf<TListeNodeCostSensitive, TNodeCostSensitive>());
  nodes->Costs = Parameters[ParamCostActivate] != 0 ? ContextCosts() : nullptr;
  return nodes;
}

void TArbreDecisionCostSensitive::CreateResultForm() { ResultForm = std::make_shared<TFrmShowDecisionGraph>(); }

// ------------------------------------------------------------- cost-sensitive C4.5

bool TAttributeCNCostSensitiveC45::Evaluate(const TTreeParameters& parameters, TListeNode& nodeList) {
  auto table = StartEvaluation();
  if (!table) return false;
  Goodness = parameters[ParamCostGrowing] > 0 && nodeList.Costs ? table->CostGain(*nodeList.Costs)
                                                                 : table->GainRatio();
  // Two children must hold more than the leaf size: with 5, sizes 20, 6 and 1 pass, while 20, 5
  // and 1 do not.
  int32_t holding = 0;
  for (int32_t i = 0; i < Count() && holding < 2; ++i)
    if (GetChild(i)->Distribution.GetValue(0) > parameters[ParamLeafSize]) ++holding;
  Accepted = holding >= 2 ? 1 : 0;
  return Accepted != 0;
}

TNodeCostSensitiveC45::TNodeCostSensitiveC45(TNodeArgs& args) : TNodeC45(args) {
  CandidateClass = CandidateClassOf<TAttributeCNCostSensitiveC45>();
}

double TNodeCostSensitiveC45::SmoothedProbability(int32_t j) const {
  const double lambda = (*Parameters)[ParamLambda];
  const double denominator = Total() + Distribution.K * lambda;
  // No example and no smoothing: nothing to tell the classes apart.
  if (denominator <= 0) return Distribution.K > 0 ? 1.0 / Distribution.K : 0.0;
  // A positive lambda lifts empty classes off zero: with 3 classes, 10 examples and lambda 1, a
  // count of 7 gives 8 / 13 and a count of 0 gives 1 / 13.
  return (Distribution.GetValue(j) + lambda) / denominator;
}

double TNodeCostSensitiveC45::ConcludeByCost(const TDataVar& classAttribute, const TTableauCroise* costs) {
  if (!costs) {
    // The qualified call bypasses this class's SetConclusion, which would call back here without
    // end. This branch returns a number of examples, the one with costs an expected cost per
    // example.
    TNode::SetConclusion(classAttribute, nullptr, nullptr);
    if (!Conclusion) return Total();
    return Total() - Distribution.GetValue(classAttribute.Categories->IndexOf(Conclusion) + 1);
  }
  const int32_t k = Distribution.K;
  CheckCosts(*costs, k);
  double best = 1.7e308;
  int32_t position = 0;
  for (int32_t i = 1; i <= k; ++i) {
    double expected = 0;
    // With probabilities 0.8 and 0.2, a cost of 1 for taking class 1 as 2 and of 10 for the
    // reverse, concluding class 1 expects 2 and class 2 expects 0.8, so the rarer class wins. Ties
    // keep the earlier class.
    for (int32_t j = 1; j <= k; ++j) expected += costs->GetValue(j, i) * SmoothedProbability(j);
    if (expected < best) {
      best = expected;
      position = i;
    }
  }
  Conclusion = position > 0 ? classAttribute.Categories->GetModalite(position - 1) : nullptr;
  return position > 0 ? best : 0.0;
}

void TNodeCostSensitiveC45::SetConclusion(const TDataVar& classAttribute, const TVecteur*,
                                          const TTableauCroise* costs) {
  ConcludeByCost(classAttribute, costs);
}

double TNodeCostSensitiveC45::NodeCost(const TDataVar& classAttribute, const TTableauCroise* costs) {
  // An existing conclusion is kept and costed as it stands, even if another class would be
  // cheaper.
  if (!Conclusion) ConcludeByCost(classAttribute, costs);
  if (!Conclusion) return 0;
  const int32_t a = classAttribute.Categories->IndexOf(Conclusion) + 1;
  if (!costs) return 1.0 - SmoothedProbability(a);
  CheckCosts(*costs, Distribution.K);
  double cost = 0;
  for (int32_t i = 1; i <= Distribution.K; ++i) cost += costs->GetValue(i, a) * SmoothedProbability(i);
  return cost;
}

double TNodeCostSensitiveC45::GetLeafErrors(const TDataVar& classAttribute) {
  if ((*Parameters)[ParamCostPruning] > 0) return ConcludeByCost(classAttribute, NodeList->Costs);
  return TNodeC45::GetLeafErrors(classAttribute);
}

double TNodeCostSensitiveC45::GetAddedErrors(double cf, double e, double n) const {
  if ((*Parameters)[ParamCostPruning] > 0) return 0;
  return TNodeC45::GetAddedErrors(cf, e, n);
}

bool TListeNodeCostSensitiveC45::ReplacesChildren(TNodeC45& parent, double) {
  auto& p = static_cast<TNodeCostSensitiveC45&>(parent);
  const double e = p.NodeCost(*ClassAttribute, Costs);
  const double total = p.Total();
  double s = 0;
  bool sameConclusion = true;
  for (int32_t i = 0; i < p.Children.Count(); ++i) {
    auto& child = static_cast<TNodeCostSensitiveC45&>(*p.GetChild(i));
    const double cost = child.NodeCost(*ClassAttribute, Costs);
    // Children weigh by their share: 60 examples at cost 0.20 and 40 at 0.40 give 0.28, so a
    // parent at 0.25 replaces them, and one at 0.30 does so only if all conclusions agree.
    if (total > 0) s += child.Total() / total * cost;
    if (child.Conclusion != p.Conclusion) sameConclusion = false;
  }
  return e <= s || sameConclusion;
}

TArbreCostSensitiveC45::TArbreCostSensitiveC45(const TLearningArgs& args) : TArbreDecisionC45(args) {
  const TSettingsReader settings(*Store, Section);
  Parameters[ParamCostGrowing] = float(settings.Integer(CostC45Growing));
  Parameters[ParamCostPruning] = float(settings.Integer(CostC45Pruning));
  double lambda = 0;
  settings.Number(CostC45Lambda, lambda);
  Parameters[ParamLambda] = float(lambda);
}

std::unique_ptr<TListeNode> TArbreCostSensitiveC45::NewNodes() {
  auto nodes = NodeListOf<TListeNodeCostSensitiveC45, TNodeCostSensitiveC45>();
  // Attached whatever the growing and pruning switches say, because ReplacesChildren uses the
  // matrix without reading them.
  nodes->Costs = ContextCosts();
  return nodes;
}

}  // namespace varnel
