/*
 * Keeps a gate's parameters, histogram and plot in step with one another. Whatever makes the
 * counts stale clears built_, and the plot is handed the histogram again after each reset or read.
 */
#include "datafiles/gates/gate_info.h"

#include <algorithm>
#include <utility>

namespace dravex {
namespace {

const InPlaceClassRegistration<CGateInfo> kRegistration("CGateInfo");

}  // namespace

CGateInfo::CGateInfo(int index, std::unique_ptr<GatePlot> plot)
    : index_(index), plot_(std::move(plot)) {
  Reset();
}

void CGateInfo::Reset() {
  enabled_ = false;
  SetParameters(0, 1);
  ResetDrawing();
}

void CGateInfo::ResetDrawing() {
  built_ = false;
  histogram_.SetSize(kHistogramSize, kHistogramSize);
  histogram_.ZeroCounts();
  plot_->Reset();
  plot_->SetHistogram(histogram_);
}

void CGateInfo::SetEnabled(bool enabled) {
  enabled_ = enabled;
  plot_->SetDisplayed(enabled);
}

// The old counts stay in the histogram after a change; only built_ tells that they no longer
// apply.
void CGateInfo::SetParameters(int x, int y) {
  if (x != x_parameter_ || y != y_parameter_) built_ = false;
  x_parameter_ = x;
  y_parameter_ = y;
  histogram_.SetEventParameters(x, y);
}

bool CGateInfo::LimitParameters(int count) {
  // A count of 0 brings both to parameter 0. With a count of 4, parameters 2 and 6 become 2 and 3.
  const int last = std::max(count - 1, 0);
  const int x = std::clamp(x_parameter_, 0, last);
  const int y = std::clamp(y_parameter_, 0, last);
  const bool were_outside = x != x_parameter_ || y != y_parameter_;
  SetParameters(x, y);
  return were_outside;
}

void CGateInfo::Serialize(Archive& archive) {
  const int version = archive.Version(2, 1);
  archive.Flag(enabled_);
  archive.ReservedInt32(index_);
  archive.Int32(x_parameter_);
  archive.Int32(y_parameter_);
  // The older layout's histogram and plot are still read through, to move past them, then replaced
  // by the default drawing.
  if (version < 2) {
    histogram_.Serialize(archive);
    plot_->SkipSeparateForm(archive);
    ResetDrawing();
    return;
  }
  archive.ReservedInt32(kHistogramSize);
  archive.Flag(built_);
  histogram_.Serialize(archive);
  plot_->Serialize(archive);
  if (archive.IsReading()) plot_->SetHistogram(histogram_);
}

}  // namespace dravex
