#pragma once

#include <string>
#include <utility>
#include <vector>

#include "equations/equation_blocks.h"
#include "report/objects/blocks/sized_block.h"

namespace dravex {

// The results of the model's report equations, one to a line. It holds no formulas: the lines are
// handed to it after each fit.
class CDragEquations final : public SizedBlock, public EquationBlock {
 public:
  explicit CDragEquations(int sub_id = 0);

  const std::vector<std::string>& lines() const { return lines_; }
  void ClearLines() override { lines_.clear(); }
  void AddLine(std::string line) override { lines_.push_back(std::move(line)); }
  void RecalcExtent() override { ComputeSize(); }

  void EditProperties(Point at) override;
  ClipboardContents RenderFormats(const Display& display) override;
  void Serialize(Archive& archive) override;

 private:
  Extent MeasureContent(const TextMeasurer& measurer) const override;
  void DrawContent(Surface& surface) override;

  std::vector<std::string> lines_{"Execute model to", "fill with equations."};
};

}  // namespace dravex
