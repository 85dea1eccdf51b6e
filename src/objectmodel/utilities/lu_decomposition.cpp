/*
 * Factors a matrix in place into a lower and an upper triangle, then solves right-hand sides with
 * them. BackSubstitute relies on the factors and row swaps that a successful Factor left behind.
 */
#include "objectmodel/utilities/lu_decomposition.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dravex {
namespace {

constexpr double kTinyPivot = 1e-20;

}  // namespace

void LuDecomposition::Resize(int order) {
  order_ = order;
  factors_.resize(static_cast<std::size_t>(order) * order);
  row_scales_.resize(order);
  permutation_.resize(order);
}

bool LuDecomposition::Factor() {
  for (int i = 0; i < order_; ++i) {
    double largest = 0.0;
    for (int j = 0; j < order_; ++j) largest = std::max(largest, std::abs(Row(i)[j]));
    if (largest == 0.0) return false;
    // Scaling makes rows comparable: for rows (1, 2) and (3, 4) the first column weighs 0.5
    // against 0.75, so the second row becomes the pivot.
    row_scales_[i] = 1.0 / largest;
  }
  for (int j = 0; j < order_; ++j) {
    int pivot = j;
    double largest = 0.0;
    for (int i = 0; i < order_; ++i) {
      double* row = Row(i);
      for (int k = 0; k < std::min(i, j); ++k) row[j] -= row[k] * Row(k)[j];
      const double size = row_scales_[i] * std::abs(row[j]);
      if (i >= j && size >= largest) {
        largest = size;
        pivot = i;
      }
    }
    if (pivot != j) {
      std::swap_ranges(Row(pivot), Row(pivot) + order_, Row(j));
      // Row j's own scale is not needed again, so it is overwritten rather than swapped.
      row_scales_[pivot] = row_scales_[j];
    }
    permutation_[j] = pivot;
    if (Row(j)[j] == 0.0) Row(j)[j] = kTinyPivot;
    for (int i = j + 1; i < order_; ++i) Row(i)[j] /= Row(j)[j];
  }
  return true;
}

void LuDecomposition::BackSubstitute(std::span<double> vector) const {
  // Leading zeros of the right-hand side stay zero, so their products are skipped.
  int first_nonzero = order_;
  for (int i = 0; i < order_; ++i) {
    // Replays the row swaps in the order in which Factor made them.
    double sum = std::exchange(vector[permutation_[i]], vector[i]);
    for (int j = first_nonzero; j < i; ++j) sum -= Row(i)[j] * vector[j];
    if (sum != 0.0) first_nonzero = std::min(first_nonzero, i);
    vector[i] = sum;
  }
  for (int i = order_ - 1; i >= 0; --i) {
    double sum = vector[i];
    for (int j = i + 1; j < order_; ++j) sum -= Row(i)[j] * vector[j];
    vector[i] = sum / Row(i)[i];
  }
}

}  // namespace dravex
