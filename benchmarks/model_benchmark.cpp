// A one-cycle model with debris and aggregates. One fit should take under 1.5 ms at 256 channels
// and under 10 ms at 1,024, and the linearity search no more than its 17 fits.

#include <benchmark/benchmark.h>

#include "support/test_fit.h"
#include "support/test_host.h"

namespace dravex {
namespace {

enum class Work { kOneFit, kFirstFitOfARun, kLinearitySearch };

void Fit(benchmark::State& state, Work work) {
  const TestHost host;
  const int channels = static_cast<int>(state.range(0));
  const double g1 = 0.29 * channels;
  TestFit fit;
  fit.SetHistogram(WithDebrisAndNoise(CycleCurve({{g1, 35000, 7000, 7000, 1.98}}, channels)));
  fit.BuildModel({CycleAt(RoundHalfAway(0.98 * g1))});
  fit.model.SetLinearity(1.98);
  fit.model.SetAutoLinearity(work == Work::kLinearitySearch);
  ScriptedFitObserver observer;
  fit.fitter.status().SetObserver(&observer);

  AutoDebrisSettings debris;
  for ([[maybe_unused]] auto _ : state) {
    if (work == Work::kFirstFitOfARun) {
      debris.resolution ^= 1;  // Another kernel, so that no integral can be kept.
      fit.model.SetAutoDebrisSettings(debris);
    }
    fit.Run();
  }
  state.counters["iterations"] = fit.fitter.iterations();
  state.counters["RCS"] = fit.fitter.rcs();
}

void AtBothResolutions(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Fit, Once, Work::kOneFit)->Apply(AtBothResolutions);
BENCHMARK_CAPTURE(Fit, FirstOfARun, Work::kFirstFitOfARun)->Apply(AtBothResolutions);
BENCHMARK_CAPTURE(Fit, LinearitySearch, Work::kLinearitySearch)->Apply(AtBothResolutions);

}  // namespace
}  // namespace dravex
