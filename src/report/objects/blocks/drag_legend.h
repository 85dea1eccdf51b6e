#pragma once

#include <vector>

#include "report/objects/blocks/sized_block.h"

namespace dravex {

class CComponent;
class CModelDefinition;

// Lists the model's active components, each as a swatch of its colour and hatch and its name. It
// reads the model whenever it draws; call ComputeSize after the model has changed.
class CDragLegend final : public SizedBlock {
 public:
  explicit CDragLegend(int sub_id = 0);

  // It must outlive the legend, and is not stored. Without one the legend is empty.
  void set_model(const CModelDefinition* model) { model_ = model; }

 private:
  std::vector<const CComponent*> ListedComponents() const;
  Extent MeasureContent(const TextMeasurer& measurer) const override;
  void DrawContent(Surface& surface) override;

  const CModelDefinition* model_ = nullptr;
};

}  // namespace dravex
