#pragma once

#include <string>
#include <vector>

namespace dravex {

// What the Modeler Status window shows of a running fit.
struct FitProgress {
  enum class Channels { kNone, kHalf, kAll };

  std::string line1;
  std::string line2;
  int iteration = 0;
  double rcs = 0.0;

  int maximum_iterations = 0;
  double chart_scale = 0.0;   // The RCS at the top of the chart; 0 before there is a chart.
  std::vector<double> chart;  // The RCS of the initial estimates, then of each iteration.

  Channels channels_done = Channels::kNone;

  // Two decimals, or "XXXX" for a value that means nothing.
  std::string RcsText() const;
};

// Watches a fit and can cancel it. Show and PumpMessages come thousands of times a second, and only
// between Open and Close.
class FitObserver {
 public:
  virtual ~FitObserver() = default;

  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Show(const FitProgress& progress) = 0;
  // Lets the user act. Returns whether the fit has been cancelled since Open.
  virtual bool PumpMessages() = 0;
};

}  // namespace dravex
