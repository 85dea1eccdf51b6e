#pragma once

#include <string_view>

#include "model/fitter/fit_observer.h"

namespace dravex {

// The progress of a fit, and its stop flag.
//
// Progress goes to the observer while that is open. Otherwise only the iteration and the RCS are
// shown, in the status bar, and the user cannot interrupt.
class CModelerStatus {
 public:
  // Null for none. The observer must outlive every fit.
  void SetObserver(FitObserver* observer) { observer_ = observer; }

  // Set by the user's Cancel and by whatever else should end a fit, a search or a batch.
  bool stop_requested() const { return stop_requested_; }
  void RequestStop() { stop_requested_ = true; }
  void ClearStop() { stop_requested_ = false; }

  // Starts afresh: clears the stop flag and the progress, and opens the observer if it is closed.
  void Show();
  void Close();

  void SetLine1(std::string_view text);
  // This is also where the user gets a chance to cancel.
  void SetLine2(std::string_view text);
  void SetIterationRCS(int iteration, double rcs);
  void InitChart(double initial_rcs, int maximum_iterations);
  // Adds the bar of the next iteration.
  void DrawChartBar(double rcs);
  void DrawChannelProgress(int offset, int count);

 private:
  // Shows the progress in the window.
  void Tell();

  FitObserver* observer_ = nullptr;
  bool open_ = false;
  bool stop_requested_ = false;
  FitProgress progress_;
};

}  // namespace dravex
