/*
 * Steers each new sample towards the examples that earlier members got wrong. Bagging's Learn runs
 * the loop: DrawSample turns Weights into probabilities, the member learns, then EvaluateMember
 * rewrites Weights for the next draw, so these calls must keep that order. Weights, Cumulative and
 * Missed follow the position in the example list, not the example number, and last only as long as
 * Learn. Boosting also fills Beta, which outlives Learn because CollectVotes weighs the members
 * with it.
 */
#include "core/workbench/ensembles/UCalcArcingLearning.h"

#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

// ---- arc-x4 ------------------------------------------------------------------------

void TArcingLearning::Learn(const TListeIndividus& examples, TAnalysisGrid* grid) {
  const int32_t n = examples.Size();
  Weights = TVecteur(n);
  for (int32_t i = 1; i <= n; ++i) Weights.SetValue(i, 1);
  Cumulative = TVecteur(n);
  Missed.assign(static_cast<std::size_t>(n), 0);
  // The destructor runs on return and on an exception alike, so the per-run vectors are dropped
  // even when bagging's Learn throws.
  struct Release {
    TArcingLearning& Owner;
    ~Release() {
      Owner.Weights = TVecteur();
      Owner.Cumulative = TVecteur();
      Owner.Missed.clear();
    }
  } release{*this};
  TBaggingLearning::Learn(examples, grid);
}

void TArcingLearning::NormalizeWeights() {
  const int32_t n = Weights.K;
  double total = 0;
  for (int32_t i = 1; i <= n; ++i) total += Weights.GetValue(i);
  Cumulative.SetValue(0, 0);
  if (total > 0) {
    double running = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double w = Weights.GetValue(i) / total;
      Weights.SetValue(i, static_cast<float>(w));
      running += w;
      Cumulative.SetValue(i, static_cast<float>(running));
    }
    // Float rounding could leave the last sum just below 1; setting it exactly closes the range.
    if (n > 0) Cumulative.SetValue(n, 1);
  } else {
    for (int32_t i = 1; i <= n; ++i) {
      Weights.SetValue(i, 1.0f / static_cast<float>(n));
      Cumulative.SetValue(i, static_cast<float>(i) / static_cast<float>(n));
    }
  }
}

void TArcingLearning::DrawSample(TListeIndividus& sample, int32_t) {
  NormalizeWeights();
  Constructed->WeightedSample(Cumulative, sample);
}

double TArcingLearning::EvaluateMember(const TListeIndividus& examples, int32_t member) {
  const int32_t n = examples.Size();
  if (n == 0) return 0;
  // Members 1..m-1 were counted when they were evaluated.
  int32_t missed = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const bool miss = Misses(member, examples.Get(i));
    missed += miss;
    int32_t& m = Missed[static_cast<std::size_t>(i - 1)];
    m += miss;
    // The product is taken in double, so a large m cannot overflow int32_t. An example missed 3
    // times weighs 1 + 81 = 82, one never missed weighs 1.
    const double m4 = static_cast<double>(m) * m * m * m;
    Weights.SetValue(i, static_cast<float>(1 + m4));
  }
  return static_cast<double>(missed) / n;
}

// ---- boosting --------------------------------------------------------------------------

TBoostingLearning::TBoostingLearning(const TComiteLearningArgs& args)
    : TArcingLearning(args), Beta(std::max<int32_t>(NbDemande, 0)) {}

double TBoostingLearning::EvaluateMember(const TListeIndividus& examples, int32_t member) {
  const int32_t n = examples.Size();
  if (n == 0) return 0;
  std::vector<uint8_t> miss(static_cast<std::size_t>(n));
  int32_t missed = 0;
  double eps = 0;
  for (int32_t i = 1; i <= n; ++i) {
    miss[static_cast<std::size_t>(i - 1)] = Misses(member, examples.Get(i));
    if (miss[static_cast<std::size_t>(i - 1)]) {
      ++missed;
      // The sum is an error rate only because DrawSample brought Weights to sum 1 before this
      // member learned.
      eps += Weights.GetValue(i);
    }
  }
  if (eps >= 0.5) {
    for (int32_t i = 1; i <= n; ++i) Weights.SetValue(i, 1.0f);
    Beta.SetValue(member, 1.0f);
  } else {
    // Ten examples at 0.1 with two missed give eps 0.2 and beta 0.25; the eight right ones fall to
    // 0.025 each, so right and missed examples both total 0.2 in the next draw. For eps 0, 1e-6
    // keeps the vote finite, about 19.9.
    const double beta = eps == 0 ? 1e-6 : eps / (1 - eps);
    Beta.SetValue(member, static_cast<float>(beta));
    for (int32_t i = 1; i <= n; ++i)
      if (!miss[static_cast<std::size_t>(i - 1)])
        Weights.SetValue(i, static_cast<float>(Weights.GetValue(i) * beta));
  }
  return static_cast<double>(missed) / n;
}

void TBoostingLearning::CollectVotes(const TObjectList& attributes, int32_t example) {
  Votes.Clear();
  for (int32_t m = 1; m <= Count(); ++m) {
    // A member beyond Beta's length gets 0 and is skipped below, before the division.
    const double beta = m <= Beta.K ? Beta.GetValue(m) : 0;
    TModalite* p = nullptr;
    double confidence = 0;
    GetMember(m - 1)->Classify(attributes, example, p, MemberDistribution, confidence);
    if (!p || !(beta > 0)) continue;
    const int32_t position = ClassAttribute->Categories->PositionOfCode(p->Code);
    if (position < 1) continue;
    const auto weight = static_cast<float>(std::log2(1.0 / beta));
    Votes.Data[static_cast<std::size_t>(position)] += weight;
    Votes.Data[0] += weight;
  }
}

}  // namespace varnel
