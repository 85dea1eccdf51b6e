#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace dravex {

// A dense matrix of reals, indexed from 0 as matrix[row][column].
class CDoubleMatrix {
 public:
  CDoubleMatrix() = default;
  CDoubleMatrix(int rows, int columns) { Allocate(rows, columns); }

  // Every element becomes 0. Storage that is large enough is kept.
  void Allocate(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    elements_.assign(static_cast<std::size_t>(rows) * columns, 0.0);
  }
  void Zero() { std::ranges::fill(elements_, 0.0); }

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  std::span<double> operator[](int row) { return Row(std::span(elements_), row); }
  std::span<const double> operator[](int row) const { return Row(std::span(elements_), row); }

 private:
  template <class T>
  std::span<T> Row(std::span<T> elements, int row) const {
    return elements.subspan(static_cast<std::size_t>(row) * columns_, columns_);
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<double> elements_;
};

}  // namespace dravex
