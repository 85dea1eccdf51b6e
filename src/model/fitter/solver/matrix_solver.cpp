/*
 * Inverts matrices through LU decomposition and, separately, solves linear equations by direct
 * elimination. Scaling and unscaling share diagonal_, so no other matrix may be scaled between the
 * two calls. The static functions use none of this state.
 */
#include "model/fitter/solver/matrix_solver.h"

#include <algorithm>
#include <cmath>

namespace dravex {

CMatrixSolver::CMatrixSolver(int order) : order_(order), diagonal_(order), column_(order) {}

bool CMatrixSolver::ScaleToUnitDiagonal(CDoubleMatrix& matrix) {
  for (int i = 0; i < order_; ++i) {
    // Kept because the matrix loses its own diagonal during the division, and because
    // UnscaleInverse needs the same values.
    diagonal_[i] = matrix[i][i];
    if (diagonal_[i] == 0.0) return false;
  }
  return DivideByDiagonal(matrix);
}

bool CMatrixSolver::UnscaleInverse(CDoubleMatrix& inverse) const {
  return DivideByDiagonal(inverse);
}

bool CMatrixSolver::DivideByDiagonal(CDoubleMatrix& matrix) const {
  for (int i = 0; i < order_; ++i) {
    for (int j = 0; j < order_; ++j) {
      // Scaling and unscaling both divide. For diagonal elements 4 and 100 an off-diagonal 10
      // becomes 10 / 20 = 0.5; the scaled inverse then holds -2/3 there, and dividing by 20 again
      // gives the true -1/30.
      const double product = diagonal_[i] * diagonal_[j];
      if (!(product > 0.0)) return false;
      matrix[i][j] /= std::sqrt(product);
    }
  }
  return true;
}

bool CMatrixSolver::InvertMatrix(const CDoubleMatrix& matrix, CDoubleMatrix& inverse) {
  if (!lu_.Decompose(order_, [&](int i, int j) { return matrix[i][j]; })) return false;
  for (int j = 0; j < order_; ++j) {
    // Each unit vector is replaced by its solution, which is one column of the inverse, so the
    // array is refilled every time.
    std::ranges::fill(column_, 0.0);
    column_[j] = 1.0;
    lu_.BackSubstitute(column_);
    for (int i = 0; i < order_; ++i) inverse[i][j] = column_[i];
  }
  return true;
}

bool CMatrixSolver::InvertScaled(CDoubleMatrix& matrix, CDoubleMatrix& inverse) {
  const bool scaled = ScaleToUnitDiagonal(matrix);
  const bool inverted = InvertMatrix(matrix, inverse);
  if (scaled && inverted) UnscaleInverse(inverse);
  return inverted;
}

void CMatrixSolver::MatVec(const CDoubleMatrix& matrix, std::span<const double> x,
                           std::span<double> y) {
  // The result must not share storage with x, since y[i] is cleared before x is read.
  for (int i = 0; i < matrix.rows(); ++i) {
    y[i] = 0.0;
    for (int j = 0; j < matrix.columns(); ++j) y[i] += matrix[i][j] * x[j];
  }
}

void CMatrixSolver::Symmetrize(CDoubleMatrix& matrix, Direction direction) {
  for (int i = 0; i < matrix.rows(); ++i) {
    for (int j = i + 1; j < matrix.rows(); ++j) {
      if (direction == Direction::kUpperToLower) {
        matrix[j][i] = matrix[i][j];
      } else {
        matrix[i][j] = matrix[j][i];
      }
    }
  }
}

void CMatrixSolver::StandardErrors(const CDoubleMatrix& covariance, std::span<double> errors) {
  for (int i = 0; i < covariance.rows(); ++i) {
    errors[i] = covariance[i][i] > 0.0 ? std::sqrt(covariance[i][i]) : 0.0;
  }
}

std::optional<std::vector<double>> CMatrixSolver::Solve(CDoubleMatrix augmented) {
  const int n = augmented.rows();
  for (int i = 0; i + 1 < n; ++i) {
    if (augmented[i][i] == 0.0) return std::nullopt;
    for (int j = i + 1; j < n; ++j) {
      const double factor = augmented[j][i] / augmented[i][i];
      // Column i is not cleared below the pivot, because the back substitution never reads it.
      for (int k = i + 1; k <= n; ++k) augmented[j][k] -= factor * augmented[i][k];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    // Only the last pivot can be 0 here, and x already holds 0 for it.
    if (augmented[i][i] == 0.0) continue;
    double sum = augmented[i][n];
    for (int j = i + 1; j < n; ++j) sum += augmented[i][j] * x[j];
    // The constant stands on the left side, hence the sign: a row of 2 and -6 means 2x - 6 = 0 and
    // gives 3.
    x[i] = -sum / augmented[i][i];
  }
  return x;
}

}  // namespace dravex
