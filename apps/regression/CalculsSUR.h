// Seemingly unrelated regressions: the examples of the dataset cut into B
// consecutive blocks of T = N div B examples, each block one equation with the
// same endogenous and exogenous variables, the B equations estimated jointly
// by feasible generalised least squares with the covariance of the blocks'
// ordinary least-squares residuals.
//
// The weight matrix of the stacked system is S^-1 kron I(T); it is never
// formed. With X block-diagonal, block (u, v) of X' W X is S^-1(u, v) Xu' Xv
// and block u of X' W Y is the sum over v of S^-1(u, v) Xu' Yv, so the work is
// O(B^2 q^2 T) and the memory O(B^2 + B T q) beyond the data.
//
// The cross products are exact products of the stored single-precision
// values, summed in doubles over short runs of rows and the runs in extended
// reals; everything after them is in extended reals.
#pragma once

#include <string>
#include <vector>

#include "apps/regression/MATRIXMM.h"
#include "core/data/model/UListeVariable.h"

namespace varnel {

inline constexpr const char* SIncompleteSubdivision = "Subdivision incomplète, des individus seront ignorés";
inline constexpr const char* SBlockCountBelowOne = "Le nombre de blocs doit être un entier au moins égal à 1";
// Followed by the number of examples.
inline constexpr const char* SBlockCountAboveN = "Le nombre de blocs ne peut pas dépasser le nombre d'individus : ";
inline constexpr const char* SBlocksTooShort =
    "Chaque bloc doit compter plus d'individus que de coefficients à estimer";
inline constexpr const char* SBlocksTooShortForCovariance =
    "Les blocs sont trop courts pour estimer la covariance des résidus entre les blocs";
inline constexpr const char* SSURMissingValue =
    "La régression SUR ne prend pas de valeur manquante ; variable : ";

// One block's results under the joint fit.
struct TResultCalculSUR {
  TResultCalculSUR(int rows, int cols) : Results(rows, cols) {}
  Extended RSquared = 0;     // 1 - SSR / SCT of the block
  Extended TotalSquares = 0; // SCT: squares of the block's Y about its mean
  // q x 4: estimate, standard error, |t|, two-sided p-value.
  PManipMatMM Results;
};

// The blocks' results in block order and what the joint fit used.
struct TResultCalculSURList {
  std::vector<TResultCalculSUR> Blocks;
  PManipMatMM Sigma;  // residual covariance of the blocks' OLS fits, B x B, divided by T
  int T = 0;          // examples per block
  int Q = 0;          // coefficients per block
  int Ignored = 0;    // last examples left out (N - B T)
};

// The row of one coefficient: estimate b, standard error sqrt(variance), |t|
// and the two-sided p-value with df degrees of freedom. A variance that is
// not a positive finite number (numerical error) raises a French error
// naming the block and the coefficient.
void SURCoefficientRow(PManipMatMM& results, int row, Extended b, Extended variance, Extended df, int block,
                       const std::string& name);

// The joint fit of the description's variables over the dataset's first B T
// examples. Refuses (EVarnelError, French) B < 1, B > N, blocks of no more
// examples than coefficients, blocks too short for the residual covariance
// to be invertible (the residuals of T examples span at most T dimensions,
// T - 1 with the constant, so B must not exceed that), a missing value, a name no column bears; warns
// once through the port when N is not a multiple of B. A singular X'X of a
// block, a singular S or a singular X' W X raises "Matrice singulière", a
// floating-point fault its error.
TResultCalculSURList ComputeSUR(int blocks, const TListeVariable& data, bool constant,
                                const std::vector<std::string>& exogenous, const std::string& endogenous);

}  // namespace varnel
