/*
 * Learns a classifier that multiplies a class prior by one probability per selected attribute, the
 * attributes being chosen by a forward selection. Learning codes the examples as premise
 * positions, TSelectVariables::Run turns these into a symmetric matrix of associations with the
 * class at index 0, and Select repeatedly picks an attribute and partials it out of that matrix in
 * place. The picks are positions in Candidates, so that list and the coded columns must keep the
 * same order. Learning then moves the picked attributes' premise lists into Tables, which Classify
 * reads.
 */
#include "core/methods/oblivious/UCalcMVObliviousTree.h"

#include <cmath>
#include <cstdio>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/oblivious/UFrmObliviousTree.h"
#include "platform/UiPort.h"

namespace varnel {

// The sums count ordered pairs of examples by what they share: a the row and the column, b
// neither, c the row alone, d the column alone. With two examples in each diagonal cell of a 2 x 2
// table, a = b = 8 and c = d = 0, so the correlation is 64 / 64 = 1; with one example in each of
// the four cells, all the sums are 4 and it is 0.
double PairedMeasure(const TTableauCroise& t, int32_t measure) {
  const double n = t.GetValue(0, 0);
  double a = 0, pairsA = 0, b = 0, c = 0, d = 0;
  for (int32_t i = 1; i <= t.R; ++i)
    for (int32_t j = 1; j <= t.C; ++j) {
      const double nij = t.GetValue(i, j), ri = t.GetValue(i, 0), cj = t.GetValue(0, j);
      a += nij * nij;
      pairsA += (nij - 1) * nij;
      b += (n - ri - cj + nij) * nij;
      c += (ri - nij) * nij;
      d += (cj - nij) * nij;
    }
  double value;
  if (measure == MeasurePairedKendall) {
    // Adding 1 keeps the logarithm of an empty sum at 0 instead of minus infinity.
    const double la = std::log(pairsA + 1), lb = std::log(b + 1), lc = std::log(c + 1), ld = std::log(d + 1);
    value = (la + lb - lc - ld) / (la + lb + lc + ld);
  } else {
    value = (a * b - c * d) / std::sqrt((a + c) * (b + d) * (a + d) * (b + c));
  }
  // An empty table gives 0 / 0 by either formula, as does a single occupied row under the
  // correlation; the result is then 0.
  return std::isfinite(value) ? value : 0.0;
}

namespace {

// The counts of the examples whose row and column positions are both known
// (from 1), margins included.
void FillPositions(TTableauCroise& table, const std::vector<int32_t>& rows, const std::vector<int32_t>& columns) {
  table.Clear();
  for (size_t e = 0; e < rows.size(); ++e) {
    const int32_t r = rows[e], c = columns[e];
    if (r < 1 || c < 1) continue;
    // The cell, its row total, its column total and the grand total rise together, since
    // PairedMeasure reads all four.
    for (int32_t i : {r, 0})
      for (int32_t j : {c, 0}) table.SetValue(i, j, table.GetValue(i, j) + 1);
  }
}

}  // namespace

// -------------------------------------------------------------- TSelectVariables

void TSelectVariables::Run(const std::vector<std::vector<int32_t>>& covering, const std::vector<int32_t>& premises,
                           const std::vector<int32_t>& classes, int32_t classCount) {
  const auto p = int32_t(covering.size());
  Correlations = std::make_unique<TTableauCroise>(p, p);
  Temporary = std::make_unique<TTableauCroise>(p, p);
  // PartialOut needs this unit diagonal to bring the row and column of a picked attribute to 0.
  for (int32_t j = 0; j <= p; ++j) Correlations->SetValue(j, j, 1.0f);
  double pairwise = 0, tschuprow = 0;
  int32_t positive = 0, tables = 0;
  // An example unknown on either side drops out of this table alone, so N can differ between
  // tables.
  auto measure = [&](int32_t i, int32_t j, const std::vector<int32_t>& rows, int32_t rowCount) {
    TTableauCroise table(rowCount, premises[size_t(j - 1)]);
    FillPositions(table, rows, covering[size_t(j - 1)]);
    const double m = PairedMeasure(table, Learner.Measure);
    if (m > 0) {
      pairwise += m;
      ++positive;
    }
    tschuprow += table.TschuprowValue();
    ++tables;
    Correlations->SetValue(i, j, float(m));
    Correlations->SetValue(j, i, float(m));
  };
  for (int32_t j = 1; j <= p; ++j) measure(0, j, classes, classCount);
  for (int32_t i = 1; i <= p; ++i)
    for (int32_t j = i + 1; j <= p; ++j) measure(i, j, covering[size_t(i - 1)], premises[size_t(i - 1)]);
  Learner.PairwiseAverage = pairwise;
  Learner.TschuprowAverage = tschuprow;
  if (positive > 0) {
    Learner.PairwiseAverage /= positive;
    Learner.TschuprowAverage /= tables;
  }
  Select(int32_t(classes.size()));
}

// Each pick overwrites Correlations, so a second call goes on from the partial associations, not
// from the measured ones.
void TSelectVariables::Select(int32_t n) {
  Chosen.clear();
  TTableauCroise& c = *Correlations;
  const int32_t p = c.R;
  if (!Temporary || Temporary->R != p) Temporary = std::make_unique<TTableauCroise>(p, p);
  for (int32_t s = 2;; ++s) {
    // For n = 102 the first step asks for more than 1 / sqrt(100) = 0.1. Once s reaches n, the
    // huge value ends the selection before a root of 0 is divided by.
    Threshold = s < n ? float(1 / std::sqrt(double(n - s))) : 1e38f;
    char line[64];
    for (int32_t j = 1; j <= p; ++j) {
      std::snprintf(line, sizeof line, "att %d, r = %.4f", j, double(c.GetValue(0, j)));
      platform::Port().AppendReport(line);
    }
    // The comparison is signed: a negative association can be the largest but never exceeds the
    // positive threshold.
    double best = -1;
    int32_t q = 0;
    for (int32_t j = 1; j <= p; ++j)
      if (c.GetValue(0, j) > best) {
        best = c.GetValue(0, j);
        q = j;
      }
    if (q == 0 || !(best > Threshold)) break;
    Chosen.push_back(q);
    PartialOut(c, q, *Temporary);
    if (int32_t(Chosen.size()) >= p) break;
    // Here s is the number of picks plus 1: with MaxDepth 3, s = 2 and 3 go on and s = 4 stops
    // after the third pick.
    if (Learner.UseDepth && !(s <= Learner.MaxDepth)) break;
  }
}

// -------------------------------------------------------------------- TMVODTree

TMVODTree::TMVODTree(const TLearningArgs& args) : TODTree(args) {
  if (args.Store) {
    const TSettingsReader settings(*args.Store, args.Section);
    UseDepth = settings.Flag(MVObliviousUseDepth);
    MaxDepth = settings.Integer(MVObliviousMaxDepth);
    Measure = settings.Integer(MVObliviousMeasure);
  }
}

void TMVODTree::CreateResultForm() { ResultForm = std::make_shared<TFrmMVObliviousTree>(); }

void TMVODTree::Learning(const TListeIndividus& examples, TAnalysisGrid*) {
  const int32_t k = ClassAttribute->Categories->Count();
  StartModel(examples);
  PairwiseAverage = TschuprowAverage = 0;
  try {
    BuildAllPremises(examples);
    const int32_t n = examples.Size();
    std::vector<std::vector<int32_t>> covering;
    std::vector<int32_t> premises;
    if (Attributes)
      for (TObject* item : *Attributes) {
        auto& attribute = *static_cast<TDataVar*>(item);
        auto* list = dynamic_cast<TListePremisse*>(attribute.Premisses.get());
        if (!list) throw ELearningError("No premises for the attribute " + attribute.Name);
        Candidates.Add(&attribute);
        premises.push_back(list->Count());
        std::vector<int32_t>& positions = covering.emplace_back(size_t(n));
        for (int32_t e = 0; e < n; ++e) positions[size_t(e)] = list->FirstCovering(*Attributes, examples.Get(e + 1));
      }
    TSelectVariables selection(*this);
    selection.Run(covering, premises, ClassPositions(examples), k);

    for (int32_t q : selection.Chosen) {
      auto& attribute = *Candidates.GetAs<TDataVar>(q - 1);
      Selected.Add(&attribute);
      auto* list = static_cast<TListePremisse*>(attribute.Premisses.get());
      auto table = std::make_unique<TTableauCroise>(k, list->Count());
      table->FillFromPremisses(examples, *ClassAttribute, *Attributes, attribute);
      SmoothProbabilities(*table);
      // Ownership moves only after the table is filled and smoothed: if either step throws, the
      // attribute still owns its list.
      attribute.Premisses.release();
      Tables.AddNew(
          std::make_unique<TTableProba>(attribute.Name, std::move(table), std::unique_ptr<TListePremisse>(list)));
    }
  } catch (...) {
    DetachPremises();
    throw;
  }
  // The premises of the attributes left out go.
  DetachPremises();
  ShowModelInWindow(this, nullptr);
}

void TMVODTree::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                         double& confidence) {
  const int32_t tests = Tables.Count();
  // Outcomes are found once per example, ahead of the loop over the classes. The member is reused
  // between calls, so one learner classifies one example at a time.
  Outcomes.resize(size_t(tests));
  for (int32_t t = 0; t < tests; ++t) Outcomes[size_t(t)] = GetTable(t)->Premisses->FirstCovering(attributes, example);
  ClassifyByProducts(prediction, distribution, confidence, [&](int32_t c) {
    double p = Priors.GetValue(c);
    // A value that no premise covers says nothing: the attribute is left out.
    for (int32_t t = 0; t < tests; ++t)
      if (Outcomes[size_t(t)] > 0) p *= GetTable(t)->Probabilities->GetValue(c, Outcomes[size_t(t)]);
    return p;
  });
}

}  // namespace varnel
