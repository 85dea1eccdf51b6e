// From a count list to the keywords of its automatic analysis: open the file, find the peaks, build
// the model, fit it and compute the keywords. It should take under 2.5 ms at 256 channels and under
// 15 ms at 1,024.
//
// The grading and the S-phase assessment that follow a fit, with the most random draws of the
// model that there are (200), should take under 20 ms at 256 channels.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/analysis_rig.h"
#include "support/assessment_rig.h"
#include "support/test_fit.h"

namespace dravex {
namespace {

// A diploid cycle with debris and noise, its G1 at a fifth of the channels.
Path WriteCountList(const TemporaryFolder& folder, int channels) {
  const double g1 = channels / 5.0;
  const std::vector<double> curve = WithDebrisAndNoise(
      CycleCurve({{.g1_channel = g1, .g1 = 30000, .s = 6000, .g2 = 4000}}, channels));
  std::vector<int> counts;
  for (const double value : curve) counts.push_back(std::max(RoundHalfAway(value), 0));
  return folder.Write(Format("cycle%d.asc", channels), CountListText(counts));
}

void AnalyzeACountList(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  AnalysisRig rig;
  const Path path = WriteCountList(rig.host.folder, channels);
  for ([[maybe_unused]] auto iteration : state) {
    if (!rig.Open(path, channels) || !rig.AnalyzeAutomatically()) {
      state.SkipWithError("The analysis failed");
      break;
    }
    benchmark::DoNotOptimize(rig.Keyword("Z_Dip_S"));
  }
}
BENCHMARK(AnalyzeACountList)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The diagnostics can draw from the model only inside a fit, so their own time is measured there.
struct TimedAssessment : AssessmentRig {
  void DiagnoseFit(CNonLin& fitter, FitPurpose purpose) override {
    const auto start = std::chrono::steady_clock::now();
    AssessmentRig::DiagnoseFit(fitter, purpose);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  double seconds = 0.0;
};

void AssessAFit(benchmark::State& state, bool aneuploid) {
  TimedAssessment rig;
  rig.ActivateAssessment();
  if (!(aneuploid ? rig.AnalyzeAneuploid() : rig.AnalyzeDiploid(14))) {
    state.SkipWithError("The sample could not be fitted");
    return;
  }
  for ([[maybe_unused]] auto iteration : state) {
    rig.fitter.CalculateModel();
    state.SetIterationTime(rig.seconds);
  }
  state.counters["draws"] = rig.diagnostics.planned_draws();
}
BENCHMARK_CAPTURE(AssessAFit, Diploid, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssessAFit, Aneuploid, true)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
