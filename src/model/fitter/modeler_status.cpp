/*
 * Passes the state of a fit on to an observer and brings the user's wish to cancel back. The
 * setters change one shared progress record and then show it whole, so each update repeats what
 * the earlier ones set. Show must come first, since most setters do nothing while the observer is
 * closed. A cancel is picked up only in SetLine2, and the flag it sets outlasts the closing.
 */
#include "model/fitter/modeler_status.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/vector_state.h"

namespace dravex {
namespace {

constexpr double kSmallestShownRcs = 1e-78;
constexpr double kLargestShownRcs = 1e78;
constexpr double kSmallestChartScale = 2.0;
constexpr double kLargestChartScale = 300.0;

}  // namespace

std::string FitProgress::RcsText() const {
  // An RCS of 0, an infinity and a NaN all fail this range test and appear as "XXXX".
  return rcs >= kSmallestShownRcs && rcs <= kLargestShownRcs ? Format("%.2f", rcs) : "XXXX";
}

void CModelerStatus::Tell() {
  observer_->Show(progress_);
  ReleaseUpperVectorState();
}

void CModelerStatus::Show() {
  // The reset comes before the early return, so it happens even without an observer or with one
  // already open.
  stop_requested_ = false;
  progress_ = {};
  if (open_ || !observer_) return;
  open_ = true;
  observer_->Open();
  ReleaseUpperVectorState();
}

void CModelerStatus::Close() {
  if (!open_) return;
  open_ = false;
  observer_->Close();
}

void CModelerStatus::SetLine1(std::string_view text) {
  if (!open_) return;
  progress_.line1 = text;
  Tell();
}

void CModelerStatus::SetLine2(std::string_view text) {
  if (!open_) return;
  progress_.line2 = text;
  Tell();
  // Messages are pumped after the new line has been shown. On a cancel the observer is closed at
  // once, and later iterations go to the status bar.
  const bool cancelled = observer_->PumpMessages();
  ReleaseUpperVectorState();
  if (cancelled) {
    stop_requested_ = true;
    Close();
  }
}

void CModelerStatus::SetIterationRCS(int iteration, double rcs) {
  if (!open_) {
    Host().status.SetPaneText(StatusTexts::kProgressPane,
                              Format("Iteration: %d   RCS: %.2f", iteration, rcs));
    ReleaseUpperVectorState();
    return;
  }
  progress_.iteration = iteration;
  progress_.rcs = rcs;
  Tell();
}

void CModelerStatus::InitChart(double initial_rcs, int maximum_iterations) {
  // The scale stays between 2 and 300: an initial RCS of 1.2 gives 2, 50 gives 50 and 1000 gives
  // 300. Nothing is shown until the next update.
  progress_.chart_scale = initial_rcs >= kSmallestChartScale
                              ? std::min(initial_rcs, kLargestChartScale)
                              : kSmallestChartScale;
  progress_.maximum_iterations = maximum_iterations;
  progress_.chart.clear();
}

void CModelerStatus::DrawChartBar(double rcs) {
  if (!open_) return;
  progress_.chart.push_back(rcs);
  Tell();
}

void CModelerStatus::DrawChannelProgress(int offset, int count) {
  if (!open_) return;
  using enum FitProgress::Channels;
  // Any offset other than 0 and the halfway point counts as done. For a count of 5, halfway is
  // offset 2.
  progress_.channels_done = offset == 0 ? kNone : offset == count / 2 ? kHalf : kAll;
  Tell();
}

}  // namespace dravex
