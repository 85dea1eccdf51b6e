/*
 * Checks the matrix solver on small matrices written out row by row: inversion, scaling to a unit
 * diagonal and a direct solve. A helper turns nested vectors into a matrix, and the tests compare
 * the results with values worked out by hand or with a vector sent through a matrix and its
 * inverse.
 */
#include "model/fitter/solver/matrix_solver.h"

#include <gmock/gmock.h>

namespace dravex {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Optional;

// The width is taken from the first row, so there must be at least one row, and no row may be
// longer than the first.
CDoubleMatrix MatrixOf(const std::vector<std::vector<double>>& rows) {
  CDoubleMatrix matrix(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
  for (int i = 0; i < matrix.rows(); ++i) std::ranges::copy(rows[i], matrix[i].begin());
  return matrix;
}

TEST(MatrixSolverTest, InvertsAMatrixWhoseElementsSpanManyMagnitudes) {
  const CDoubleMatrix original =
      MatrixOf({{4e12, 2e5, 1e-1}, {2e5, 9e-2, 3e-8}, {1e-1, 3e-8, 5e-14}});
  CDoubleMatrix matrix = original;
  CDoubleMatrix inverse(3, 3);
  ASSERT_TRUE(CMatrixSolver(3).InvertScaled(matrix, inverse));

  const std::vector<double> x = {1e-6, 20.0, -3e7};
  std::vector<double> product(3);
  std::vector<double> solved(3);
  // Original times x, then inverse times that product, must give x back. The check uses ratios
  // because x runs from 1e-6 to 3e7, where one absolute tolerance could not fit all three.
  CMatrixSolver::MatVec(original, x, product);
  CMatrixSolver::MatVec(inverse, product, solved);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(solved[i] / x[i], 1.0, 1e-12);
}

TEST(MatrixSolverTest, OnlyARowOfZerosIsSingular) {
  CMatrixSolver solver(2);
  CDoubleMatrix inverse(2, 2);
  EXPECT_FALSE(solver.InvertMatrix(MatrixOf({{1, 2}, {0, 0}}), inverse));
  EXPECT_TRUE(solver.InvertMatrix(MatrixOf({{1, 2}, {2, 4}}), inverse));
  ASSERT_TRUE(solver.InvertMatrix(MatrixOf({{0, 1}, {1, 0}}), inverse));
  EXPECT_EQ(inverse[0][1], 1.0);
  EXPECT_EQ(inverse[0][0], 0.0);

  CDoubleMatrix zero_diagonal = MatrixOf({{4, 2}, {2, 0}});
  // A zero on the diagonal is refused, and the first element keeps its 4.
  EXPECT_FALSE(solver.ScaleToUnitDiagonal(zero_diagonal));
  EXPECT_EQ(zero_diagonal[0][0], 4.0);
}

TEST(MatrixSolverTest, SolveTakesConstantsOnTheLeftAndDoesNotExchangeRows) {
  // Each row reads a*x + b*y + c = 0: x + y = 3 and x - y = 1 give 2 and 1.
  EXPECT_THAT(CMatrixSolver::Solve(MatrixOf({{1, 1, -3}, {1, -1, -1}})),
              Optional(ElementsAre(DoubleNear(2, 1e-15), DoubleNear(1, 1e-15))));
  // The first pivot is 0, and without a row exchange there is no answer, although the equations
  // have one.
  EXPECT_EQ(CMatrixSolver::Solve(MatrixOf({{0, 1, -3}, {1, -1, -1}})), std::nullopt);
  // Eliminating leaves 1 - 1 = 0 as the second pivot; the second unknown is then 0 and the first
  // 3.
  EXPECT_THAT(CMatrixSolver::Solve(MatrixOf({{1, 1, -3}, {1, 1, -5}})),
              Optional(ElementsAre(3.0, 0.0)));
}

}  // namespace
}  // namespace dravex
