// From a count list to the keywords of its automatic analysis: open the file, find the peaks, build
// the model, fit it and compute the keywords. It should take under 2.5 ms at 256 channels and under
// 15 ms at 1,024.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/analysis_rig.h"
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

}  // namespace
}  // namespace dravex
