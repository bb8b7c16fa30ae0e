// TMatrice: a small dense matrix of 32-bit floats on the layout of the
// contingency table (UTableauCroise.h): R rows and C columns indexed 1..R and
// 1..C, row 0 and column 0 present (the table's margins). As a matrix only the
// cells 1..R x 1..C are meant, except for the coefficient table of the linear
// discriminant analysis, whose row 0 holds the constants.
//
// Inverse and Determinant run Gauss-Jordan elimination (GaussJordan); the
// eliminations are carried in double precision and the results stored as
// floats. Covariance and PooledCovariance accumulate in double precision
// (TLDAGroup) and leave out the examples with a missing value.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/model/UExceptions.h"

namespace varnel {

class TDataVar;
class TListeIndividus;
class TObjectList;
class TVecteur;

// An operation that the operands do not allow (a singular matrix).
class EInvalidOperation : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

// Fixed texts of the matrix operations.
inline constexpr const char* SMatrixCopySizes = "Paramètres incompatibles pour la copie";
inline constexpr const char* SMatrixWrongParameters = "Wrong matrix parameters";
inline constexpr const char* SSingularMatrix = "Singular matrix";
inline constexpr const char* SDeterminantSizes = "Paramètres déterminant matrice incompatible";
inline constexpr const char* SCovarianceSizes = "Taille tableau et nombre de variables incompatibles";
// A covariance over examples none of which has all its values.
inline constexpr const char* SNoCompleteExample = "No example without a missing value for the covariance";

class TMatrice : public TTableauCroise {
 public:
  static constexpr std::string_view StaticClassName = "TMatrice";
  // R rows and C columns of zeros.
  TMatrice(int32_t r, int32_t c) : TTableauCroise(r, c) {}
  std::string_view ClassName() const override { return StaticClassName; }

  // Every cell, row 0 and column 0 included, from a matrix of the same R and
  // C; SMatrixCopySizes (ERangeError) otherwise.
  virtual void CopyMatrix(const TMatrice& source);
  // A new matrix, the inverse of this square one: SMatrixWrongParameters when
  // it is not square, SSingularMatrix when a column has no pivot (both
  // EInvalidOperation).
  virtual std::unique_ptr<TMatrice> Inverse() const;
  // The determinant of this square matrix (SDeterminantSizes, ERangeError,
  // otherwise); 0 when a column has no pivot.
  virtual double Determinant() const;
  // This p x p matrix := the covariance (divided by n) of the attributes over
  // the examples without a missing value among them (n of them); returns a
  // new vector of the p means. SCovarianceSizes (ERangeError) unless there
  // are C attributes; SNoCompleteExample (EInvalidOperation) when n is 0.
  virtual std::unique_ptr<TVecteur> Covariance(const TListeIndividus& examples, const TObjectList& attributes);
  // Adds the pooled within-class covariance: the sum over the categories of
  // the class attribute of n_c times the covariance of their examples,
  // divided by N - K (N examples without a missing value, K categories).
  // SNoCompleteExample when N - K is not positive.
  virtual void PooledCovariance(const TListeIndividus& examples, const TObjectList& attributes,
                                const TDataVar& classAttribute);

  // This matrix := the correlations of a covariance matrix: cell (i, j) :=
  // cov(i, j) / (s_i s_j) when s_i s_j > 0, else 0.
  void Correlation(const TMatrice& covariance);
  // The sum over i of v_i (sum over j of v_j M(j, i)), v indexed 1..C.
  double QuadraticForm(const TVecteur& v) const;

  // Cells 1..R x 1..C := the p x p upper triangle of `upper` (row by row,
  // cells with column >= row read), mirrored below the diagonal.
  void FillSymmetric(const double* upper, int32_t p);
};

// Gauss-Jordan elimination on two n x n matrices (n = q's row count): for each
// column i the first row j >= i whose cell (j, i) of q is not 0 is added to
// row i (no swap) and every other row of q and p loses its multiple of row i.
// False, as soon as a column has no pivot. q ends diagonal.
bool GaussJordan(TMatrice& p, TMatrice& q);

}  // namespace varnel
