#pragma once

#include <span>
#include <vector>

namespace dravex {

// Solves square linear systems by Crout's method, with partial pivoting on rows scaled to their
// largest element. The work arrays are kept, so a further system of one size allocates nothing.
class LuDecomposition {
 public:
  // Factors the matrix whose elements `element(row, column)` gives. Only a row of zeros counts as
  // singular; a zero pivot is replaced by a tiny one.
  template <class Element>
  bool Decompose(int order, Element element) {
    Resize(order);
    for (int i = 0; i < order; ++i) {
      for (int j = 0; j < order; ++j) Row(i)[j] = element(i, j);
    }
    return Factor();
  }

  // Turns a right-hand side into the solution.
  void BackSubstitute(std::span<double> vector) const;

 private:
  void Resize(int order);
  bool Factor();
  double* Row(int i) { return factors_.data() + i * order_; }
  const double* Row(int i) const { return factors_.data() + i * order_; }

  int order_ = 0;
  std::vector<double> factors_;
  std::vector<double> row_scales_;
  std::vector<int> permutation_;
};

}  // namespace dravex
