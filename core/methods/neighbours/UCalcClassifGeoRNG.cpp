/*
 * Classifies an example by the votes of the learning examples around it. Learning fills the
 * points, the distance store and the class positions, so it must run before Classify. Classify
 * reads one row, lets NeighboursOf pick the voters and weighs them. NeighboursOf leaves its
 * distances and sorted order in members that Classify reads afterwards, so calls on one object
 * must not overlap.
 */
#include "core/methods/neighbours/UCalcClassifGeoRNG.h"

#include <algorithm>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/neighbours/UFrmComputationalGraph.h"

namespace varnel {

TClassifGeoRNG::TClassifGeoRNG(const TLearningArgs& args) : TLearning(args) {
  // Learning and Classify dereference ClassAttribute without a test of their own.
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
}

void TClassifGeoRNG::CreateResultForm() { ResultForm = std::make_shared<TFrmGeometricalGraph>(); }

void TClassifGeoRNG::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  const int32_t n = examples.Size();
  // The old store is freed before the new one is allocated, so the two never take memory together.
  Graph.reset();
  Graph = std::make_unique<TStructRNG>(n);
  static const TObjectList none;
  Points.Load(Attributes ? *Attributes : none, examples);
  Graph->BuildEdges(Points);
  Ratio = Graph->EdgeStatistics(examples, *ClassAttribute, Cut, Edges);
  Examples = std::make_unique<TListeIndividus>();
  Examples->CopyFrom(examples);
  ClassPositions.assign(size_t(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    int32_t code = 0;
    // An unknown class, or a code with a negative position, ends as 0, which the vote skips.
    if (CategoryCodeOf(ClassAttribute->GetValue(examples.Get(i + 1)), code))
      ClassPositions[size_t(i)] = std::max(0, ClassAttribute->Categories->PositionOfCode(code));
  }
  if (ResultForm) {
    auto statistics = std::make_unique<TVecteur>(3);
    statistics->SetValue(1, float(Edges));
    statistics->SetValue(2, float(Cut));
    statistics->SetValue(3, float(Ratio));
    ShowModelInWindow(statistics.release(), grid);
  }
}

std::vector<int32_t> TClassifGeoRNG::NeighboursOf(const float* point, bool incomplete) {
  const int32_t n = Points.Count(), p = Points.Dimension();
  const TStructureVoisinage& store = *Graph->Neighbourhood;
  ToPoint.resize(size_t(n));
  Order.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    // Narrowed to float like the stored distances; otherwise rounding could break the ties that
    // the <= below has to see.
    ToPoint[size_t(i)] = float(SquaredDistance(Points.Row(i), Points.Incomplete(i), point, incomplete, p));
    Order[size_t(i)] = {ToPoint[size_t(i)], i + 1};
  }
  std::sort(Order.begin(), Order.end());
  // i is no neighbour when some other j has max(d(j, x), d(i, j)) <= d(i, x):
  // walk the points as near to x as i is, or nearer.
  std::vector<int32_t> neighbours;
  // With points 1 at 0 and 2 at 1 on a line and x at 3, the squared distances are 9 and 4: point 2
  // rules out point 1 (1 <= 9) and stays. Two identical learning points rule each other out.
  for (int32_t i = 1; i <= n; ++i) {
    const float e = ToPoint[size_t(i - 1)];
    bool neighbour = true;
    for (const auto& [ej, j] : Order) {
      if (ej > e) break;
      if (j != i && store.GetDistance(i, j) <= e) {
        neighbour = false;
        break;
      }
    }
    if (neighbour) neighbours.push_back(i);
  }
  return neighbours;
}

void TClassifGeoRNG::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction,
                              TVecteur& distribution, double& confidence) {
  const TListeModalite& classes = *ClassAttribute->Categories;
  const int32_t k = classes.Count();
  if (distribution.K != k) distribution.SetSize(k);
  distribution.Clear();
  prediction = nullptr;
  confidence = 0;
  if (!Examples || Points.Count() == 0) return;
  // Checked before ReadRow, which writes one value per attribute into a buffer of Dimension()
  // entries.
  if (attributes.Count() != Points.Dimension())
    throw ELearningError("The examples to classify do not have the attributes learned");

  Scratch.resize(size_t(Points.Dimension()));
  const bool incomplete = TNeighbourPoints::ReadRow(attributes, example, Scratch.data());
  double total = 0;
  std::vector<double> weights(size_t(k) + 1, 0.0);
  for (int32_t i : NeighboursOf(Scratch.data(), incomplete)) {
    const int32_t c = ClassPositions[size_t(i - 1)];
    if (c < 1) continue;
    const float e = ToPoint[size_t(i - 1)];
    // Squared distances 4 and 1 weigh 0.25 and 1, giving shares 0.2 and 0.8. An infinite distance
    // weighs 0.
    const double w = e > 0 ? 1.0 / e : RngCoincidentWeight;
    weights[size_t(c)] += w;
    total += w;
  }
  int32_t predicted = 0;
  if (total > 0) {
    double best = -1e38;
    for (int32_t c = 1; c <= k; ++c) {
      distribution.SetValue(c, float(weights[size_t(c)] / total));
      // Strictly greater: equal shares go to the lowest class position.
      if (weights[size_t(c)] / total > best) {
        best = weights[size_t(c)] / total;
        predicted = c;
      }
    }
  } else {
    // Ties left no neighbour (or none with a known class): the nearest
    // learning example of a known class decides.
    for (const auto& [e, i] : Order)
      if (ClassPositions[size_t(i - 1)] > 0) {
        predicted = ClassPositions[size_t(i - 1)];
        distribution.SetValue(predicted, 1.0f);
        break;
      }
  }
  distribution.SetValue(0, 1.0f);
  if (predicted > 0) {
    prediction = classes.GetModalite(predicted - 1);
    confidence = distribution.GetValue(predicted);
  }
}

}  // namespace varnel
