// The relative-neighbourhood-graph classifier, for continuous attributes.
//
// Learning keeps the learning examples and their pairwise squared distances,
// builds the relative neighbourhood graph (UCalcGrapheRNG.h) and reports how
// many of its edges join examples of different classes. A new example x is
// classified by the learning examples that would be its relative neighbours:
// i is one when for every other learning example j, d(i, x) < max(d(j, x),
// d(i, j)). Each votes for its class with the weight 1 / d(i, x) (100000 at
// distance 0). When ties leave no neighbour, the nearest learning example's
// class is predicted.
//
// The method is in the method registry but not in the catalogue.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/methods/neighbours/UCalcGrapheRNG.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"

namespace varnel {

inline constexpr const char* SRngName = "Relative neighbourhood graph (Gravien 1980)";

inline constexpr TMethodUnit RngMethod{SRngName, "TFrmDlgCompGeoRNG", "TClassifGeoRNG", 41, {}};

// The weight of a neighbour at distance 0.
inline constexpr double RngCoincidentWeight = 100000;

class TClassifGeoRNG : public TLearning {
 public:
  explicit TClassifGeoRNG(const TLearningArgs& args);
  std::string_view ClassName() const override { return "TClassifGeoRNG"; }

  // The window "Geometrical graph" with the edge statistics.
  void CreateResultForm() override;
  // A new graph over the examples (refused with a message above
  // TStructureVoisinage::MaxPoints() examples), its edge statistics, a copy of
  // the examples; the statistics go to the window, if any.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // The weighted vote of the relative neighbours of the example; the
  // distribution is the normalised weights, the confidence the predicted
  // class's share. nullptr before learning or with no learning example.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // The positions (from 1) of the relative neighbours of a point, in learning
  // order; ToPoint then holds every learning point's distance to it.
  std::vector<int32_t> NeighboursOf(const float* point, bool incomplete);

  std::unique_ptr<TStructRNG> Graph;
  std::unique_ptr<TListeIndividus> Examples;
  TNeighbourPoints Points;
  // The last learning's statistics.
  int32_t Edges = 0, Cut = 0;
  double Ratio = 0;

 private:
  std::vector<float> Scratch;
  // d(i, x) of every learning point, stored as the graph stores distances.
  std::vector<float> ToPoint;
  std::vector<std::pair<float, int32_t>> Order;  // the learning points by d(i, x)
  std::vector<int32_t> ClassPositions;           // of the learning examples; 0 when unknown
};

}  // namespace varnel
