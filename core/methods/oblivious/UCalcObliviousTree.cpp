/*
 * Chooses binary tests by forward selection on phi coefficients and classifies by the product of a
 * class prior and one smoothed probability per test. TODTree::Learning takes over the attributes'
 * premises as candidates, records their coverage as bit sets, and hands these to
 * TSelectProposition, which fills a correlation matrix and partials out each pick. Candidates, the
 * bit sets and the matrix share one order, shifted by one because matrix index 0 is the class.
 * PartialOut, StartModel and ClassPositions also serve the multi-valued tree.
 */
#include "core/methods/oblivious/UCalcObliviousTree.h"

#include <bit>
#include <cmath>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/oblivious/UFrmObliviousTree.h"

namespace varnel {

namespace {

// The margins are passed in, not summed from the cells, because they may come from a table with
// further rows. The negated test also turns away a NaN denominator.
double Phi(double t11, double t12, double t21, double t22, double r1, double r2, double c1, double c2) {
  const double denominator = std::sqrt(r1 * r2 * c1 * c2);
  if (!(denominator > 0)) return 0;
  const double phi = (t11 * t22 - t21 * t12) / denominator;
  return std::isfinite(phi) ? phi : 0;
}

// The number of examples in both bit sets (null: every example).
int64_t CountBoth(const uint64_t* a, const uint64_t* b, size_t words) {
  // Whole words are counted, so the unused bits of the last word must be 0: with n = 70 there are
  // two words and 58 such bits.
  int64_t n = 0;
  if (b)
    for (size_t w = 0; w < words; ++w) n += std::popcount(a[w] & b[w]);
  else
    for (size_t w = 0; w < words; ++w) n += std::popcount(a[w]);
  return n;
}

}  // namespace

double PhiCoefficient(const TTableauCroise& t) {
  if (t.R < 2 || t.C < 2) return 0;
  return Phi(t.GetValue(1, 1), t.GetValue(1, 2), t.GetValue(2, 1), t.GetValue(2, 2), t.GetValue(1, 0), t.GetValue(2, 0),
             t.GetValue(0, 1), t.GetValue(0, 2));
}

// For example, with c(0, 1) = 0.6, c(0, 2) = 0.5 and c(1, 2) = 0.4, taking q = 1 turns c(0, 2)
// into (0.5 - 0.24) / sqrt(0.64 x 0.84), about 0.355.
void PartialOut(TTableauCroise& c, int32_t q, TTableauCroise& scratch) {
  // Cells are overwritten during the loop while later ones still need the old values, hence the
  // copy. It carries the cells but not the dimensions, so scratch must already have the size of c.
  scratch.Cells = c.Cells;
  const int32_t p = c.R;
  for (int32_t j = 0; j <= p; ++j)
    for (int32_t k = 0; k <= p; ++k) {
      if (j == k) {
        c.SetValue(j, k, 1.0f);
        continue;
      }
      const double cjq = scratch.GetValue(j, q), cqk = scratch.GetValue(q, k);
      const double denominator = std::sqrt((1 - cjq * cjq) * (1 - cqk * cqk));
      const double partial = (scratch.GetValue(j, k) - cjq * cqk) / denominator;
      // The denominator is 0 for j or k equal to q, and also for a variable perfectly correlated
      // with q. Such a variable drops to 0 and adds nothing to later steps.
      c.SetValue(j, k, denominator > 0 && std::isfinite(partial) ? float(partial) : 0.0f);
    }
}

// ------------------------------------------------------------ TSelectProposition

TSelectProposition::TSelectProposition(int32_t candidates, int32_t classCount)
    : P(candidates),
      K(classCount),
      Correlations(std::make_unique<TTableauCroise>(candidates, candidates)),
      Temporary(candidates, candidates) {
  for (int32_t j = 0; j <= P; ++j) Correlations->SetValue(j, j, 1.0f);
}

void TSelectProposition::Run(int32_t n, const std::vector<int32_t>& classes, const std::vector<uint64_t>& covered,
                             size_t words) {
  // The examples of a known class, and those of the first two classes.
  std::vector<uint64_t> known(words, 0), first(words, 0), second(words, 0);
  // Example e sits in word e / 64 at bit e % 64, so example 70 is bit 6 of word 1; Learning fills
  // the coverage the same way.
  for (int32_t e = 0; e < n; ++e) {
    const uint64_t bit = uint64_t(1) << (e % 64);
    const int32_t c = classes[size_t(e)];
    if (c > 0) known[size_t(e / 64)] |= bit;
    if (c == 1) first[size_t(e / 64)] |= bit;
    if (c == 2) second[size_t(e / 64)] |= bit;
  }
  const double nKnown = double(CountBoth(known.data(), nullptr, words));
  const double n1 = double(CountBoth(first.data(), nullptr, words));
  const double n2 = double(CountBoth(second.data(), nullptr, words));
  std::vector<double> coverCount(size_t(P) + 1);
  for (int32_t j = 1; j <= P; ++j) {
    const uint64_t* cj = covered.data() + size_t(j - 1) * words;
    coverCount[size_t(j)] = double(CountBoth(cj, nullptr, words));
    const double t11 = double(CountBoth(cj, first.data(), words));
    const double t21 = double(CountBoth(cj, second.data(), words));
    const double c1 = double(CountBoth(cj, known.data(), words));
    // Uncovered counts follow by subtraction. The column totals cover every known class, so with
    // more than two classes they exceed the sum of the two rows used.
    const double r = K >= 2 ? Phi(t11, n1 - t11, t21, n2 - t21, n1, n2, c1, nKnown - c1) : 0.0;
    Correlations->SetValue(0, j, float(r));
    Correlations->SetValue(j, 0, float(r));
  }
  for (int32_t i = 1; i <= P; ++i)
    for (int32_t j = i + 1; j <= P; ++j) {
      // The overlap and the two coverages determine the whole table: with n = 10, ni = 4, nj = 5
      // and both = 3, the cells are 3, 1, 2 and 4, and phi is 10 / sqrt(600), about 0.41. Examples
      // of unknown class count here, unlike in the correlations with the class.
      const double both =
          double(CountBoth(covered.data() + size_t(i - 1) * words, covered.data() + size_t(j - 1) * words, words));
      const double ni = coverCount[size_t(i)], nj = coverCount[size_t(j)];
      const double r = Phi(both, ni - both, nj - both, n - ni - nj + both, ni, n - ni, nj, n - nj);
      Correlations->SetValue(i, j, float(r));
      Correlations->SetValue(j, i, float(r));
    }
  Select(n);
}

// With n = 100 the threshold is 0.035. A first r of 0.5 gains 0.25 and leaves Remaining = 0.75; a
// next partial r of 0.2 gains 0.04 x 0.75 = 0.03, and the selection stops.
void TSelectProposition::Select(int32_t n) {
  Chosen.clear();
  RSquare = 0;
  Remaining = 1;
  Threshold = n > 0 ? 3.5f / float(n) : 1e38f;
  TTableauCroise& c = *Correlations;
  while (int32_t(Chosen.size()) < P) {
    // Starting at 0 with a strict comparison keeps out the candidates already taken, whose cells
    // are 0, and gives ties to the lowest index.
    double best = 0;
    int32_t q = 0;
    for (int32_t j = 1; j <= P; ++j)
      if (std::fabs(c.GetValue(0, j)) > best) {
        best = std::fabs(c.GetValue(0, j));
        q = j;
      }
    if (q == 0) break;
    const double r = c.GetValue(0, q);
    if (!(r * r * (1 - RSquare) > Threshold)) break;
    Chosen.push_back(q);
    PartialOut(c, q, Temporary);
    Remaining *= 1 - r * r;
    RSquare = 1 - Remaining;
  }
}

// ----------------------------------------------------------------------- TODTree

TODTree::TODTree(const TLearningArgs& args) : TNaiveBayes(args) {
  // The premises listed here belong to PremiseLists, or the attributes to their own list in
  // TMVODTree, so these lists must not delete them.
  Candidates.OwnsItems = false;
  Selected.OwnsItems = false;
}

void TODTree::CreateResultForm() { ResultForm = std::make_shared<TFrmObliviousTree>(); }

std::vector<int32_t> TODTree::ClassPositions(const TListeIndividus& examples) const {
  std::vector<int32_t> classes(size_t(examples.Size()), 0);
  for (int32_t e = 1; e <= examples.Size(); ++e) {
    int32_t code = 0;
    // An unreadable class value, or a code that is not among the categories, leaves position 0,
    // which the counting steps skip.
    if (CategoryCodeOf(ClassAttribute->GetValue(examples.Get(e)), code))
      classes[size_t(e - 1)] = std::max(0, ClassAttribute->Categories->PositionOfCode(code));
  }
  return classes;
}

void TODTree::StartModel(const TListeIndividus& examples) {
  ComputePriors(examples);
  // The lists that merely point at premises are emptied before PremiseLists frees the premises
  // themselves.
  Candidates.Clear();
  Selected.Clear();
  Tests.clear();
  Tables.FreeAll();
  TestTables.FreeAll();
  PremiseLists.FreeAll();
}

void TODTree::Learning(const TListeIndividus& examples, TAnalysisGrid*) {
  const int32_t k = ClassAttribute->Categories->Count();
  StartModel(examples);
  try {
    BuildAllPremises(examples);
  } catch (...) {
    DetachPremises();
    throw;
  }
  // The premise lists pass from the columns to the learner.
  if (Attributes)
    for (TObject* item : *Attributes) {
      auto& attribute = *static_cast<TDataVar*>(item);
      if (auto* premises = dynamic_cast<TListePremisse*>(attribute.Premisses.get())) {
        // The list changes owner without being copied, so the premise pointers added to Candidates
        // stay valid while PremiseLists holds it.
        attribute.Premisses.release();
        PremiseLists.AddNew(std::unique_ptr<TListePremisse>(premises));
        for (TObject* premise : *premises) Candidates.Add(premise);
      } else {
        attribute.Premisses.reset();
      }
    }

  // Each candidate's coverage of the examples, a bit per example.
  const int32_t n = examples.Size(), p = Candidates.Count();
  // Rounds up to whole words: 130 examples take 3.
  const size_t words = (size_t(n) + 63) / 64;
  std::vector<uint64_t> covered(size_t(p) * words, 0);
  for (int32_t j = 0; j < p; ++j) {
    auto& premise = *Candidates.GetAs<TPremisse>(j);
    uint64_t* bits = covered.data() + size_t(j) * words;
    // Attributes can be dereferenced here because candidates exist only if it was not null above.
    for (int32_t e = 0; e < n; ++e)
      if (premise.CoversIfResolvable(*Attributes, examples.Get(e + 1))) bits[size_t(e / 64)] |= uint64_t(1) << (e % 64);
  }
  const std::vector<int32_t> classes = ClassPositions(examples);
  TSelectProposition selection(p, k);
  selection.Run(n, classes, covered, words);

  for (int32_t q : selection.Chosen) {
    auto* premise = Candidates.GetAs<TPremisse>(q - 1);
    Selected.Add(premise);
    // Tests and TestTables grow in step, as Classify pairs them by index.
    Tests.push_back(premise);
    auto table = std::make_unique<TTableauCroise>(k, 2);
    const uint64_t* bits = covered.data() + size_t(q - 1) * words;
    for (int32_t e = 0; e < n; ++e) {
      const int32_t c = classes[size_t(e)];
      if (c < 1) continue;
      // Whatever CoversIfResolvable does not report as covered goes to column 2; Classify codes
      // outcomes the same way, so the learned probabilities apply.
      const int32_t column = (bits[size_t(e / 64)] >> (e % 64)) & 1 ? 1 : 2;
      for (int32_t row : {c, 0})
        for (int32_t col : {column, 0}) table->SetValue(row, col, table->GetValue(row, col) + 1);
    }
    SmoothProbabilities(*table);
    TestTables.AddNew(std::move(table));
  }
  ShowModelInWindow(&Selected, nullptr);
}

void TODTree::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                       double& confidence) {
  const int32_t tests = TestCount();
  Outcomes.resize(size_t(tests));
  for (int32_t t = 0; t < tests; ++t)
    Outcomes[size_t(t)] = Tests[size_t(t)]->CoversIfResolvable(attributes, example) ? 1 : 2;
  // With no test selected the product is the prior alone.
  ClassifyByProducts(prediction, distribution, confidence, [&](int32_t c) {
    double p = Priors.GetValue(c);
    for (int32_t t = 0; t < tests; ++t) p *= TestTables.Item(t)->GetValue(c, Outcomes[size_t(t)]);
    return p;
  });
}

}  // namespace varnel
