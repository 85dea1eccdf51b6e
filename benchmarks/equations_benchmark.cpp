#include <benchmark/benchmark.h>

#include "support/equations_rig.h"

namespace dravex {
namespace {

// All report lines and keywords of the largest standard model. The target is under 1 ms.
void RecalculateAfterFit(benchmark::State& state) {
  EquationsRig rig;
  if (!rig.FitStandardModel(3, PloidyMode::kStandard1)) return state.SkipWithError("No fit");
  for ([[maybe_unused]] auto run : state) rig.equations.Recalculate();
  state.counters["lines"] = static_cast<double>(rig.blocks[0].lines.size());
  state.counters["keywords"] = static_cast<double>(rig.file.analysis_keywords().size());
}
BENCHMARK(RecalculateAfterFit)->Unit(benchmark::kMicrosecond);

// What the S-phase assessment does at every draw.
void EvaluateCompiledEquation(benchmark::State& state) {
  EquationsRig rig;
  if (!rig.FitStandardModel(3)) return state.SkipWithError("No fit");
  const CompiledEquation total_s = Compile(rig.equations.GetKeywordEquation("TotalS"));
  for ([[maybe_unused]] auto run : state) benchmark::DoNotOptimize(rig.equations.Evaluate(total_s));
}
BENCHMARK(EvaluateCompiledEquation);

}  // namespace
}  // namespace dravex
