#pragma once

#include <string>
#include <vector>

namespace dravex {

// A block on the report page that shows the results of the report equations, one to a line.
class EquationBlock {
 public:
  virtual ~EquationBlock() = default;

  virtual void ClearLines() = 0;
  virtual void AddLine(std::string line) = 0;
  // Fits the block to its lines.
  virtual void RecalcExtent() = 0;
};

// The report page, as far as the equations write to it.
class EquationPage {
 public:
  virtual ~EquationPage() = default;

  // In the order of the page's objects.
  virtual std::vector<EquationBlock*> EquationBlocks() = 0;
};

}  // namespace dravex
