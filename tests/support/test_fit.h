#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <optional>
#include <vector>

#include "datafiles/data.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "platform/text/numbers.h"
#include "support/model_doubles.h"

namespace dravex {

// A cell cycle with a CV of 4 %, by the events in its phases.
struct CycleCounts {
  double g1_channel = 75.0;
  double g1 = 15000.0;
  double s = 3000.0;
  double g2 = 3000.0;
  double ratio = 2.0;
};

// The cycles' expected counts, by formulas of their own rather than the fitter's shapes.
inline std::vector<double> CycleCurve(const std::vector<CycleCounts>& cycles, int channels = 256) {
  const auto below = [](double x, double mean) {
    return 0.5 * std::erfc((mean - x) / (0.04 * mean * std::numbers::sqrt2));
  };
  std::vector<double> curve(channels);
  for (const CycleCounts& cycle : cycles) {
    const double g1 = cycle.g1_channel;
    const double g2 = cycle.ratio * g1;
    for (int k = 0; k < channels; ++k) {
      curve[k] += cycle.g1 * (below(k + 0.5, g1) - below(k - 0.5, g1)) +
                  cycle.g2 * (below(k + 0.5, g2) - below(k - 0.5, g2)) +
                  cycle.s / (g2 - g1) * (below(k, g1) - below(k, g2));
    }
  }
  return curve;
}

// Adds a tail of debris, and a ripple of the size of counting noise that is the same on every run.
inline std::vector<double> WithDebrisAndNoise(std::vector<double> curve) {
  for (int k = 0; k < SizeOf(curve); ++k) {
    curve[k] += 60.0 * std::exp(-8.0 * k / SizeOf(curve));
    curve[k] += 1.4 * std::sqrt(curve[k]) * std::sin(0.37 * k * k);
  }
  return curve;
}

inline std::vector<CData::Count> RoundedCounts(const std::vector<double>& curve) {
  std::vector<CData::Count> counts(curve.size());
  std::ranges::transform(curve, counts.begin(),
                         [](double value) { return std::max(RoundHalfAway(value), 0); });
  return counts;
}

// A fitter with its model and histogram, and a document that does next to nothing. It needs a
// TestHost.
struct TestFit : FitContext {
  void SetHistogram(const std::vector<double>& curve) {
    data.SetCounts(RoundedCounts(curve));
    data.SetChannelRange(0, SizeOf(curve) - 1);
    fitter.SetData(&data);
  }

  // A standard model over the histogram's window.
  void BuildModel(const std::vector<CycleLayout>& cycles) {
    FixedPeaks peaks;
    peaks.channels = {data.first_channel(), data.last_channel()};
    BuildStandardModel(model, cycles, peaks);
  }

  // Fits from the details' estimates.
  bool Run() {
    EstimateStartingValues();
    fitter.status().ClearStop();
    return fitter.CalculateModel();
  }

  CComponent& Component(int id) { return *model.definition().FindComponent(id); }
  double Value(int id, int detail) { return DetailOf(model, id, detail).final_value; }
  double Area(int id) {
    const std::vector<double>& areas = Component(id).coefficients();
    return std::accumulate(areas.begin(), areas.end(), 0.0);
  }

  FitOptions GetFitOptions() const override { return options; }
  std::optional<ChannelSpan> PeakBoundsAt(int) const override { return found_peak; }
  void EstimateStartingValues() override {
    for (const auto& component : model.definition().components()) {
      for (const auto& detail : component->details()) detail->final_value = detail->estimated_value;
    }
  }
  void DiagnoseFit(CNonLin&, FitPurpose purpose) override { diagnosed.push_back(purpose); }
  void UpdateEquationsAndKeywords() override { ++equation_updates; }
  bool NotifyAnalysisComplete(bool fitted) override {
    completed.push_back(fitted);
    return batch_goes_on;
  }
  void SerializeEquations(Archive& archive) override { archive.Text(stored_equations); }

  FitOptions options;
  std::optional<ChannelSpan> found_peak;
  bool batch_goes_on = true;
  std::string stored_equations;

  std::vector<FitPurpose> diagnosed;
  int equation_updates = 0;
  std::vector<bool> completed;

  CData data;
  CModel model;
  CNonLin fitter{model, *this};
};

// Cancels at the first chance for which `cancel_when` holds.
struct ScriptedFitObserver final : FitObserver {
  void Open() override { ++times_opened; }
  void Close() override { ++times_closed; }
  void Show(const FitProgress& now) override { progress = now; }
  bool PumpMessages() override {
    ++pumps;
    if (!cancel_when || !cancel_when()) return false;
    cancel_when = nullptr;
    return true;
  }

  std::function<bool()> cancel_when;
  FitProgress progress;
  int times_opened = 0;
  int times_closed = 0;
  int pumps = 0;
};

}  // namespace dravex
