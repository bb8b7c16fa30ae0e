// Partial-correlation selection: the attribute most associated with the class
// is picked, its association is partialled out of every other, and so on
// while the association stays significant. Discrete attributes; the measures
// are computed on contingency tables.
#pragma once

#include <cstdint>
#include <vector>

#include "core/selection/UCalcBaseFeatureSelection.h"

namespace varnel {

class TTableauCroise;

// The association measures, in the dialog's order.
enum class TCorrelationMeasure : int32_t { Tschuprow, MutualInformation, BinaryRho, KiffKendall, CorrPairs };
const std::vector<std::string>& CorrelationMeasureCaptions();

// The measure of a contingency table (rows one attribute, columns the other;
// margins in row and column 0). Binary rho needs a 2 x 2 table and is 0 on
// any other; every measure is 0 where it cannot be computed.
double AssociationMeasure(int32_t measure, const TTableauCroise& table);
// The threshold under which a step is not significant: 2 / sqrt(n) for
// Binary rho, 2.5 / n for Corr-Pairs, 0 otherwise.
double SignificanceThreshold(int32_t measure, int32_t n);

// One accepted step.
struct TResultPartialCorr : TSolutionFS {
  std::vector<double> Scores;  // every candidate's value at this step
  int32_t ChosenIndex = 0;     // the candidate picked (0-based)
};

class TPartialCorr : public TBaseSelectVar {
 public:
  TPartialCorr(TAnalysisGrid* grid, const TAttributeList& inputs, TDataVar* classAttribute, int32_t measure);
  std::string WindowClass() const override { return "TFrmShowPartialCorr"; }
  std::string Caption() const override { return "Feature selection progress..."; }

  // The selection on the examples (all the grid's rows when nil); with
  // applyAtEnd the grid's predictive attributes become Current.
  void Run(const TListeIndividus* examples, bool applyAtEnd, bool showProgress) override;
  // Every cell (i, j), i != j, := (R_ij - R_ib R_bj) / sqrt((1 - R_ib^2)(1 -
  // R_bj^2)), 0 where that cannot be computed; b indexes the matrix (1..K).
  virtual void PartialOut(int32_t b);

  // Cell (i, j) of the (K+1) x (K+1) matrix, the class at 0, candidate c at c + 1.
  double& Correlation(int32_t i, int32_t j) { return Correlations[size_t(i) * size_t(Dimension) + size_t(j)]; }
  // The candidates by order of selection, the others after them in candidate order.
  std::vector<int32_t> FinalRanking() const;
  // The candidate's rank of selection (1-based), 0 when it was not selected.
  std::vector<int32_t> SelectionRank;

  int32_t Measure;
  double Explained = 0;
  std::vector<double> Correlations;

 protected:
  // The matrix of the measure between the class and the candidates and
  // between candidates, over the examples.
  void FillMatrix(const TListeIndividus& examples, double (*measure)(int32_t, const TTableauCroise&));
  // Candidate c is picked at this step with that value and the step's scores:
  // appended to Current, recorded, shown.
  void AcceptStep(int32_t c, double value, std::vector<double> scores);
  // The window's final ranking, and the grid written with applyAtEnd.
  void EndSelection(bool applyAtEnd);
  // The examples: the given list, or every row of the grid.
  const TListeIndividus& ExamplesOf(const TListeIndividus* examples);
  int32_t Dimension = 1;

 private:
  std::unique_ptr<TListeIndividus> AllRows;
};

}  // namespace varnel
