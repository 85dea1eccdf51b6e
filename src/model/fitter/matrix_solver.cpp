/*
 * Inverts square matrices through LU factors and solves linear systems by plain elimination.
 * InvertScaled evens out the diagonal, InvertMatrix factors the result and solves for one unit
 * column at a time, and the saved diagonal then takes the scaling out of the inverse. The
 * diagonal, row scales and permutation carry over between these steps, so an object works on one
 * matrix at a time. MatVec, Symmetrize, StandardErrors and Solve use none of them.
 */
#include "model/fitter/matrix_solver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dravex {
namespace {

constexpr double kTinyPivot = 1e-20;

}  // namespace

CMatrixSolver::CMatrixSolver(int order)
    : order_(order), diagonal_(order), row_scales_(order), column_(order), permutation_(order) {}

bool CMatrixSolver::ScaleToUnitDiagonal(CDoubleMatrix& matrix) {
  for (int i = 0; i < order_; ++i) {
    diagonal_[i] = matrix[i][i];
    if (diagonal_[i] == 0.0) return false;
  }
  return DivideByDiagonal(matrix);
}

bool CMatrixSolver::UnscaleInverse(CDoubleMatrix& inverse) const {
  // With D the saved diagonal, the scaled inverse is D^1/2 A^-1 D^1/2, so the same division
  // restores A^-1. For a 1 by 1 matrix of 4, the scaled value and its inverse are 1, and 1 / 4
  // gives 0.25.
  return DivideByDiagonal(inverse);
}

bool CMatrixSolver::DivideByDiagonal(CDoubleMatrix& matrix) const {
  for (int i = 0; i < order_; ++i) {
    for (int j = 0; j < order_; ++j) {
      const double product = diagonal_[i] * diagonal_[j];
      // The negated test refuses a NaN as well as a zero or negative product.
      if (!(product > 0.0)) return false;
      matrix[i][j] /= std::sqrt(product);
    }
  }
  return true;
}

// Overwrites the matrix with its factors, so a caller that still needs it must keep a copy.
bool CMatrixSolver::InvertMatrix(CDoubleMatrix& matrix, CDoubleMatrix& inverse) {
  if (!LuDecompose(matrix)) return false;
  for (int j = 0; j < order_; ++j) {
    std::ranges::fill(column_, 0.0);
    column_[j] = 1.0;
    LuBackSubstitute(matrix, column_);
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

// Crout's method, with partial pivoting on rows scaled to their largest element.
bool CMatrixSolver::LuDecompose(CDoubleMatrix& matrix) {
  for (int i = 0; i < order_; ++i) {
    double largest = 0.0;
    for (const double element : matrix[i]) largest = std::max(largest, std::abs(element));
    if (largest == 0.0) return false;
    row_scales_[i] = 1.0 / largest;
  }
  for (int j = 0; j < order_; ++j) {
    int pivot = j;
    double largest = 0.0;
    for (int i = 0; i < order_; ++i) {
      const std::span<double> row = matrix[i];
      // Rows must go downwards: row i uses the elements of column j above it, which are final by
      // then.
      for (int k = 0; k < std::min(i, j); ++k) row[j] -= row[k] * matrix[k][j];
      const double size = row_scales_[i] * std::abs(row[j]);
      if (i >= j && size >= largest) {
        largest = size;
        pivot = i;
      }
    }
    if (pivot != j) {
      std::ranges::swap_ranges(matrix[pivot], matrix[j]);
      row_scales_[pivot] = row_scales_[j];
    }
    // Records the exchange made at step j, not a final row order; LuBackSubstitute repeats the
    // exchanges in the same sequence.
    permutation_[j] = pivot;
    // A pivot of exactly 0 is replaced to keep the divisions defined, so only a row of zeros makes
    // the factoring fail.
    if (matrix[j][j] == 0.0) matrix[j][j] = kTinyPivot;
    for (int i = j + 1; i < order_; ++i) matrix[i][j] /= matrix[j][j];
  }
  return true;
}

void CMatrixSolver::LuBackSubstitute(const CDoubleMatrix& factors, std::span<double> vector) const {
  int first_nonzero = order_;
  for (int i = 0; i < order_; ++i) {
    double sum = std::exchange(vector[permutation_[i]], vector[i]);
    for (int j = first_nonzero; j < i; ++j) sum -= factors[i][j] * vector[j];
    // Until a nonzero turns up, the inner loop has nothing to subtract, which saves work on unit
    // columns.
    if (sum != 0.0) first_nonzero = std::min(first_nonzero, i);
    vector[i] = sum;
  }
  for (int i = order_ - 1; i >= 0; --i) {
    double sum = vector[i];
    for (int j = i + 1; j < order_; ++j) sum -= factors[i][j] * vector[j];
    vector[i] = sum / factors[i][i];
  }
}

// The vectors must not overlap, because y[i] is cleared before x is read.
void CMatrixSolver::MatVec(const CDoubleMatrix& matrix, std::span<const double> x,
                           std::span<double> y) {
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

// A variance that is negative, zero or NaN gives an error of 0.
void CMatrixSolver::StandardErrors(const CDoubleMatrix& covariance, std::span<double> errors) {
  for (int i = 0; i < covariance.rows(); ++i) {
    errors[i] = covariance[i][i] > 0.0 ? std::sqrt(covariance[i][i]) : 0.0;
  }
}

// Each row states that its terms plus the last column sum to 0, so the row {2, -6} gives x = 3.
// Rows are not exchanged, and a zero pivot during elimination gives no result.
std::optional<std::vector<double>> CMatrixSolver::Solve(CDoubleMatrix augmented) {
  const int n = augmented.rows();
  for (int i = 0; i + 1 < n; ++i) {
    if (augmented[i][i] == 0.0) return std::nullopt;
    for (int j = i + 1; j < n; ++j) {
      const double factor = augmented[j][i] / augmented[i][i];
      for (int k = i + 1; k <= n; ++k) augmented[j][k] -= factor * augmented[i][k];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    if (augmented[i][i] == 0.0) continue;
    double sum = augmented[i][n];
    for (int j = i + 1; j < n; ++j) sum += augmented[i][j] * x[j];
    x[i] = -sum / augmented[i][i];
  }
  return x;
}

}  // namespace dravex
