#pragma once

#include <functional>
#include <memory>
#include <string>

#include "datafiles/data.h"
#include "datafiles/gates/analysis_region.h"
#include "platform/storage/archive.h"

namespace dravex {

// What a gate needs of its plot on the report page, and of the region drawn on it.
class GatePlot {
 public:
  virtual ~GatePlot() = default;

  // Back to the default look and region, hidden.
  virtual void Reset() = 0;
  virtual void SetDisplayed(bool displayed) = 0;
  // Shows the counts that `histogram` has now. It outlives the plot.
  virtual void SetHistogram(CData& histogram) = 0;
  virtual void SetAxisTitles(const std::string& x, const std::string& y) = 0;

  // The region as it is now, in channels of the gate's histogram.
  virtual CAnalysisRegion BuildGateTest() const = 0;
  // `regate` is called whenever the user has changed the region on the page.
  virtual void SetRegateCallback(std::function<void()> regate) = 0;

  virtual void Serialize(Archive& archive) = 0;
  // Reads past the graph and the region as the oldest reports hold them, one after the other.
  virtual void SkipSeparateForm(Archive& archive) = 0;
};

// Makes the plot of the gate with this index.
using GatePlotFactory = std::function<std::unique_ptr<GatePlot>(int index)>;

}  // namespace dravex
