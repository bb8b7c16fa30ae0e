// Quadratic discriminant analysis (TQuadraticDA): one covariance matrix per
// class (divided by the class's count) and a Gaussian log-density score per
// class:
//   score_k(x) = ln prior_k - 1/2 ln((2 pi)^p det Sigma_k)
//                - 1/2 (x - mu_k)' Sigma_k^-1 (x - mu_k),
// whose softmax (after taking the largest score away) is the class
// distribution. Each class covariance is factored and inverted by ALGLIB's
// Cholesky routines in double precision; a class covariance that is not
// positive definite (a class of one example, an attribute constant within a
// class, collinear attributes) ends learning with "Singular matrix". The
// model window shows the overall and per-class correlations and the means.
//
// Priors, missing values, classes of prior 0 and classes without examples
// are treated as by the linear analysis (UCalcLinearDA.h): the user's priors
// are kept whatever the priors editor's population size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/data/model/UObjectList.h"
#include "core/methods/discriminant/UCalcLinearDA.h"
#include "core/methods/discriminant/UMatrice.h"
#include "core/workbench/UBaseClasseApprentissage.h"

namespace varnel {

class TQuadraticDA : public TLearning {
 public:
  // Reads "Priors" (default 2).
  explicit TQuadraticDA(const TLearningArgs& args);
  ~TQuadraticDA() override;
  std::string_view ClassName() const override { return "TQuadraticDA"; }

  // The model window "Quadratic discriminant analysis results", maximised.
  void CreateResultForm() override;
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // Confidence 1; the classes' scores, their softmax as the distribution
  // (entry 0 := 1); the first class of the largest score.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // The score of class k (1..K) for the values x (p of them); minus infinity
  // for a class left out of the model.
  double Score(int32_t k, const double* x) const;

  TMatrice* CurrentInverse = nullptr;  // the inverse of the class last scored
  TObjectList Inverses;                // K TMatrice p x p (owned); zeros for a class left out
  TVecteur Priors;
  int32_t PriorsMode = PriorsClassDistribution;
  std::unique_ptr<TMatrice> Means;        // p x K
  std::unique_ptr<TMatrice> Correlation;  // p x p, over all learning examples
  TObjectList Model;                      // Correlation, Means, ClassCorrelations; not owning
  TObjectList ClassCorrelations;          // K TMatrice p x p (owned)
  TVecteur Norms;                         // K: 1 / sqrt((2 pi)^p det Sigma_k)

 private:
  int32_t ClassCount() const;
  int32_t Dimension() const { return int32_t(StandIns.size()); }

  std::vector<double> InverseCells;  // per class p x p
  std::vector<double> MeanCells;     // per class p
  std::vector<double> LogTerms;      // per class: ln prior + ln norm
  std::vector<uint8_t> Present;      // per class: in the model
  std::vector<double> StandIns;      // per attribute: the value for a missing one
  std::vector<double> Work;          // classification scratch
};

}  // namespace varnel
