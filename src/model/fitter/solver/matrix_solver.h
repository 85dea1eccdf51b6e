#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/fitter/solver/double_matrix.h"
#include "objectmodel/utilities/lu_decomposition.h"

namespace dravex {

// Inverts the symmetric matrices of a least-squares problem.
//
// Their elements span many orders of magnitude (heights in the thousands beside curves that sum to
// 1), so a matrix is scaled to a unit diagonal, inverted by LU decomposition, and scaled back. The
// work arrays are kept from one inversion to the next.
class CMatrixSolver {
 public:
  enum class Direction { kUpperToLower, kLowerToUpper };

  // For matrices of `order` rows and columns.
  explicit CMatrixSolver(int order);

  // Fails at a zero on the diagonal, leaving the matrix unchanged, and at two diagonal elements
  // whose product is not positive.
  bool ScaleToUnitDiagonal(CDoubleMatrix& matrix);
  // Only a row of zeros counts as singular.
  bool InvertMatrix(const CDoubleMatrix& matrix, CDoubleMatrix& inverse);
  // Turns the inverse of the matrix last scaled into the inverse of the matrix as it was.
  bool UnscaleInverse(CDoubleMatrix& inverse) const;

  // The three steps above. The inversion is tried even when the scaling fails.
  bool InvertScaled(CDoubleMatrix& matrix, CDoubleMatrix& inverse);

  static void MatVec(const CDoubleMatrix& matrix, std::span<const double> x, std::span<double> y);
  static void Symmetrize(CDoubleMatrix& matrix, Direction direction);
  // The roots of the positive elements on the diagonal of a covariance matrix; 0 for the others.
  static void StandardErrors(const CDoubleMatrix& covariance, std::span<double> errors);

  // Gaussian elimination without row exchanges on n rows of n + 1 columns, each an equation
  // M(i, 0) x0 + ... + M(i, n - 1) x(n - 1) + M(i, n) = 0: right-hand sides go in negated.
  // Fails at a zero pivot, except the last, whose unknown becomes 0.
  static std::optional<std::vector<double>> Solve(CDoubleMatrix augmented);

 private:
  bool DivideByDiagonal(CDoubleMatrix& matrix) const;

  int order_;
  std::vector<double> diagonal_;
  std::vector<double> column_;
  LuDecomposition lu_;
};

}  // namespace dravex
