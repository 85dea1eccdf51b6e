// Ten million events of eight real parameters, from the page cache. Making the histogram should
// take at most 2 times as long as ReadTheFile, and 4 times with three gates. The plots and the
// histogram are filled in one pass over the file, so each gate adds the decoding of its two
// parameters, its test and its plot, and one and two gates show what a gate costs. The file is
// 320 MB; the peak memory of the process stays far below, for the events are never kept.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>

#include "support/fcs_builder.h"
#include "support/test_data_file.h"
#include "support/test_host.h"

namespace dravex {
namespace {

constexpr int kEventsPerChunk = 100'000;
constexpr int kChunks = 100;
constexpr int kRange = 262144;

// Written a chunk at a time, so that the peak memory of the run is that of the reader.
Path WriteLargeFile(const TemporaryFolder& folder) {
  FcsBuilder fcs =
      FcsBuilder::ListMode({"A", "B", "C", "D", "E", "F", "G", "H"}, {kRange, 32, true});
  std::mt19937 random(1);
  std::uniform_real_distribution<double> value(0.0, kRange);
  for (int i = 0; i < 8 * kEventsPerChunk; ++i) fcs.AddValues({value(random)});
  const std::string chunk = std::exchange(fcs.data, {});

  fcs.data_offsets_in_header = false;
  fcs.Set("$ENDDATA", "000000000000");
  fcs.Set("$ENDDATA", Format("%012u", fcs.Build().size() + kChunks * chunk.size() - 1));
  Path path = folder.Write("large.fcs", fcs.Build());
  for (int i = 0; i < kChunks; ++i) AppendToFile(path, AsBytes(chunk));
  return path;
}

const Path& LargeFile() {
  static const TemporaryFolder folder;
  static const Path path = WriteLargeFile(folder);
  return path;
}

void ReadTheFile(benchmark::State& state) {
  const InputFile file(LargeFile());
  Bytes block(std::size_t{128} * 1024);
  for ([[maybe_unused]] auto iteration : state) {
    for (std::uint64_t offset = 0; offset < file.Size();) offset += file.ReadAt(offset, block);
  }
}
BENCHMARK(ReadTheFile)->Unit(benchmark::kMillisecond);

void MakeHistogramWithGates(benchmark::State& state) {
  const TestHost host;
  const Path& path = LargeFile();
  TestDataFile data;
  for (int gate = 0; gate < state.range(0); ++gate) {
    data.SetGate(gate, 2 * gate, 2 * gate + 1, {5, 5, 120, 120});
  }
  for ([[maybe_unused]] auto iteration : state) {
    if (data.file.OpenDataFile(path, 256) != OpenResult::kOk) state.SkipWithError("Not read");
  }
  state.counters["events"] = static_cast<double>(data.file.histogram().Total());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_resident_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(MakeHistogramWithGates)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
