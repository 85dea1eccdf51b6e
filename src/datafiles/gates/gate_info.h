#pragma once

#include <memory>

#include "datafiles/data.h"
#include "datafiles/gates/gate_plot.h"
#include "platform/storage/archive.h"

namespace dravex {

// A gate: it lets through the events whose values of two parameters lie inside a region, which
// the user draws on a plot of those two parameters.
class CGateInfo final : public Serializable {
 public:
  static constexpr int kHistogramSize = 128;

  // `index` is the gate's place in the chain, from 0.
  CGateInfo(int index, std::unique_ptr<GatePlot> plot);

  void Serialize(Archive& archive) override;

  // Disabled and hidden, on the first two parameters, with the default region.
  void Reset();

  int index() const { return index_; }
  bool enabled() const { return enabled_; }
  // The plot is shown while the gate is enabled.
  void SetEnabled(bool enabled);

  int x_parameter() const { return x_parameter_; }
  int y_parameter() const { return y_parameter_; }
  void SetParameters(int x, int y);
  // Brings both within a file's `count` parameters. Returns whether they were outside.
  bool LimitParameters(int count);

  // Whether the histogram holds the events of the current file.
  bool built() const { return built_; }
  void set_built(bool built) { built_ = built; }

  CData& histogram() { return histogram_; }
  GatePlot& plot() { return *plot_; }

 private:
  void ResetDrawing();

  int index_;
  bool enabled_ = false;
  int x_parameter_ = 0;
  int y_parameter_ = 1;
  bool built_ = false;
  CData histogram_;
  std::unique_ptr<GatePlot> plot_;  // After the histogram, which it refers to.
};

}  // namespace dravex
