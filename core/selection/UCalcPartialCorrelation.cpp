/*
 * Greedy forward selection run on a matrix of pairwise associations instead of on the data. Run
 * counts the contingency tables once through FillMatrix, with the class at index 0 and candidate c
 * at index c + 1, and the later steps read and rewrite only that matrix. Each step takes the
 * candidate with the strongest class entry, AcceptStep records it, and PartialOut removes its
 * contribution from the other cells before the next comparison. The loop ends when no entry passes
 * the threshold, when the candidates run out or on a stop request.
 */
#include "core/selection/UCalcPartialCorrelation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UListeVariable.h"
#include "core/workbench/UAnalysisGrid.h"

namespace varnel {

const std::vector<std::string>& CorrelationMeasureCaptions() {
  static const std::vector<std::string> captions = {"Tschuprow", "Mutual information", "Binary rho",
                                                    "Kiff-Kendall", "Corr-Pairs"};
  return captions;
}

namespace {

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The ratio of the cross-product difference to the root of the four margins. With cells 30, 10 /
// 10, 30 each margin is 40, which gives (900 - 100) / 1600 = 0.5. An empty row or column makes the
// product 0 and the result 0.
double BinaryRho(const TTableauCroise& t) {
  if (t.R != 2 || t.C != 2) return 0.0;
  const double n11 = t.GetValue(1, 1), n12 = t.GetValue(1, 2), n21 = t.GetValue(2, 1), n22 = t.GetValue(2, 2);
  const double d = double(t.GetValue(1, 0)) * t.GetValue(2, 0) * t.GetValue(0, 1) * t.GetValue(0, 2);
  return d > 0 ? Finite((n11 * n22 - n21 * n12) / std::sqrt(d)) : 0.0;
}

// Sums over the cells of the pair counts of the two concordance measures:
// agreeing on both (same cell), differing on the row only, on the column
// only, on both.
struct TPairSums {
  double Same = 0, Square = 0, RowOnly = 0, ColumnOnly = 0, Both = 0, N = 0;
};

// Pairs are ordered, so two examples count twice. Square also counts each example paired with
// itself, which makes Square + RowOnly + ColumnOnly + Both equal to N squared. For cells 30, 10 /
// 10, 30: Same 1920, Square 2000, RowOnly and ColumnOnly 1200, Both 2000.
TPairSums PairSums(const TTableauCroise& t) {
  TPairSums s;
  s.N = t.GetValue(0, 0);
  for (int32_t i = 1; i <= t.R; ++i)
    for (int32_t j = 1; j <= t.C; ++j) {
      const double nij = t.GetValue(i, j), ni = t.GetValue(i, 0), nj = t.GetValue(0, j);
      s.Same += (nij - 1) * nij;
      s.Square += nij * nij;
      s.ColumnOnly += (ni - nij) * nij;
      s.RowOnly += (nj - nij) * nij;
      s.Both += (s.N - ni - nj + nij) * nij;
    }
  return s;
}

}  // namespace

double AssociationMeasure(int32_t measure, const TTableauCroise& t) {
  switch (static_cast<TCorrelationMeasure>(measure)) {
    case TCorrelationMeasure::Tschuprow:
      return Finite(t.TschuprowValue());
    case TCorrelationMeasure::MutualInformation:
      return Finite(t.NormalizedMutualInformation());
    case TCorrelationMeasure::BinaryRho:
      return BinaryRho(t);
    case TCorrelationMeasure::KiffKendall: {
      const TPairSums s = PairSums(t);
      const double d = s.N * (s.N - 1);
      // Agreements minus disagreements over the N(N - 1) ordered pairs, hence Same and not Square;
      // the table 30, 10 / 10, 30 gives 1520 / 6320, about 0.24.
      return d != 0 ? Finite((s.Same + s.Both - s.ColumnOnly - s.RowOnly) / d) : 0.0;
    }
    case TCorrelationMeasure::CorrPairs: {
      const TPairSums s = PairSums(t);
      const double a = s.Square, b = s.Both, c = s.ColumnOnly, d = s.RowOnly;
      const double den = (a + c) * (b + d) * (a + d) * (b + c);
      return den > 0 ? Finite((a * b - c * d) / std::sqrt(den)) : 0.0;
    }
  }
  return 0.0;
}

double SignificanceThreshold(int32_t measure, int32_t n) {
  // Guards the divisions below. With n = 100 the thresholds are 0.2 and 0.025.
  if (n <= 0) return 0.0;
  if (measure == int32_t(TCorrelationMeasure::BinaryRho)) return 2.0 / std::sqrt(double(n));
  if (measure == int32_t(TCorrelationMeasure::CorrPairs)) return 2.5 / n;
  return 0.0;
}

// A measure outside 0..4 falls back to 0, Tschuprow, so the later casts to the enum stay on a
// named value.
TPartialCorr::TPartialCorr(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute,
                           int32_t measure)
    : TBaseSelectVar(grid, inputs, classAttribute), Measure(measure >= 0 && measure <= 4 ? measure : 0) {}

// The full list is owned by AllRows, so the returned reference lasts until the next call without a
// list replaces it. Without a grid the list is empty.
const TListeIndividus& TPartialCorr::ExamplesOf(const TListeIndividus* examples) {
  if (examples) return *examples;
  AllRows = std::make_unique<TListeIndividus>(Grid ? Grid->GetExampleCount() : 0);
  AllRows->FillAll();
  return *AllRows;
}

void TPartialCorr::FillMatrix(const TListeIndividus& examples, double (*measure)(int32_t, const TTableauCroise&)) {
  const int32_t k = static_cast<int32_t>(Candidates.size());
  // Correlation uses Dimension as its row stride, so it must be set before any cell is touched.
  // Three candidates give a 4 x 4 matrix and 6 tables.
  Dimension = k + 1;
  Correlations.assign(size_t(Dimension) * size_t(Dimension), 0.0);
  for (int32_t i = 0; i < Dimension; ++i) Correlation(i, i) = 1.0;
  auto column = [&](int32_t i) { return i == 0 ? ClassAttribute : Candidates[size_t(i - 1)]; };
  for (int32_t i = 0; i < Dimension; ++i)
    for (int32_t j = i + 1; j < Dimension; ++j) {
      const TDataVar& a = *column(i);
      const TDataVar& b = *column(j);
      TTableauCroise table(a.Categories->Count(), b.Categories->Count());
      table.FillFromExamples(examples, a, b);
      Correlation(i, j) = Correlation(j, i) = measure(Measure, table);
    }
}

void TPartialCorr::PartialOut(int32_t b) {
  // Every cell is computed from the matrix as it stood before this step; reading cells already
  // rewritten would mix two steps.
  const std::vector<double> r = Correlations;
  const auto at = [&](int32_t i, int32_t j) { return r[size_t(i) * size_t(Dimension) + size_t(j)]; };
  for (int32_t i = 0; i < Dimension; ++i)
    for (int32_t j = 0; j < Dimension; ++j) {
      if (i == j) continue;
      const double den = std::sqrt((1 - at(i, b) * at(i, b)) * (1 - at(b, j) * at(b, j)));
      // With R_ij = 0.5, R_ib = 0.6 and R_bj = 0.4 this is 0.26 / sqrt(0.64 * 0.84), about 0.35.
      const double v = (at(i, j) - at(i, b) * at(b, j)) / den;
      // Row and column b divide 0 by 0, since R_bb is 1, and so become 0. This keeps the chosen
      // candidate from being picked again.
      Correlation(i, j) = std::isfinite(v) ? v : 0.0;
    }
}

void TPartialCorr::AcceptStep(int32_t c, double value, std::vector<double> scores) {
  Current.push_back(Candidates[size_t(c)]);
  auto step = std::make_unique<TResultPartialCorr>();
  step->Attributes = Current;
  step->Error = value;
  step->Scores = std::move(scores);
  step->ChosenIndex = c;
  Solutions.Add(std::move(step));
  Solutions.BestIndex = 0;
  // Current already holds the new attribute, so its size is the 1-based rank.
  SelectionRank[size_t(c)] = static_cast<int32_t>(Current.size());
  EvaluationCount = static_cast<int32_t>(Current.size());
  Changed();
}

void TPartialCorr::EndSelection(bool applyAtEnd) {
  StopRequested = 1;
  if (applyAtEnd && Grid) SetPredictiveAttributes(*Grid, Current);
  Changed();
}

void TPartialCorr::Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) {
  const TListeIndividus& list = ExamplesOf(examples);
  const int32_t k = static_cast<int32_t>(Candidates.size());
  const bool rho = Measure == int32_t(TCorrelationMeasure::BinaryRho);
  const double threshold = SignificanceThreshold(Measure, list.Size());
  Current.clear();
  Solutions.Clear();
  SelectionRank.assign(size_t(k), 0);
  if (ClassAttribute) FillMatrix(list, AssociationMeasure);
  ShowProgress(showProgress);
  // Cleared after the window is shown, because EndSelection leaves the flag at 1 and a second run
  // would otherwise never enter the loop.
  StopRequested = 0;
  Explained = 0;
  double remaining = 1.0;
  while (ClassAttribute && !StopRequested && static_cast<int32_t>(Current.size()) < k) {
    double best = 0;
    int32_t chosen = -1;
    std::vector<double> scores(static_cast<size_t>(k));
    for (int32_t c = 1; c <= k; ++c) {
      const double v = Correlation(0, c);
      scores[size_t(c - 1)] = v;
      // Binary rho is signed, so its strength is the magnitude; the other measures count only when
      // positive. The strict comparison keeps the earliest candidate on ties and never chooses a
      // zero.
      if (rho ? std::fabs(v) > std::fabs(best) : v > best) {
        best = v;
        chosen = c;
      }
    }
    const bool accepted = chosen > 0 && (rho ? best * best * (1 - Explained) > threshold : best > threshold);
    if (!accepted) break;
    // AcceptStep takes the 0-based candidate, PartialOut the matrix index, which is one higher.
    AcceptStep(chosen - 1, best, std::move(scores));
    PartialOut(chosen);
    // Shares multiply: steps at 0.6 and 0.5 leave 0.64 * 0.75 = 0.48, so Explained is 0.52.
    remaining *= 1 - best * best;
    Explained = 1 - remaining;
  }
  EndSelection(applyAtEnd);
}

std::vector<int32_t> TPartialCorr::FinalRanking() const {
  std::vector<int32_t> order(SelectionRank.size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](int32_t c) {
    // Unselected candidates get a key past every possible rank. Ranks 0, 2, 0, 1 become keys 5, 2,
    // 5, 1 and the order 3, 1, 0, 2.
    return SelectionRank[size_t(c)] > 0 ? SelectionRank[size_t(c)] : int32_t(SelectionRank.size()) + 1;
  };
  std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return key(x) < key(y); });
  return order;
}

}  // namespace varnel
