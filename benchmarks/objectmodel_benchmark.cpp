/*
 * Times adding 10,000 children to a root flagged for unique names, then finding each of them by
 * its name.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "objectmodel/tree/smart_object.h"

namespace dravex {
namespace {

void BuildAndSearchTenThousandChildren(benchmark::State& state) {
  constexpr int kChildren = 10'000;
  for (auto _ : state) {
    // The root goes at the end of each iteration, so its destruction is timed too.
    CSmartObject root("Root");
    root.SetFlag(property::kUniqueName, true);
    for (int i = 0; i < kChildren; ++i) {
      root.AddChild(std::make_unique<CDumbObject>("Child" + std::to_string(i)));
    }
    for (int i = 0; i < root.GetChildCount(); ++i) {
      benchmark::DoNotOptimize(root.FindByName(root.GetChildAt(i)->GetName()));
    }
  }
}
BENCHMARK(BuildAndSearchTenThousandChildren)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
