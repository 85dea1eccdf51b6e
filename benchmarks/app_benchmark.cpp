#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch/file_processor.h"
#include "app/settings/smart_log.h"
#include "support/curves.h"
#include "support/test_document.h"

namespace dravex {
namespace {

constexpr int kFiles = 1000;
// Memory is compared from here on, once the program has settled.
constexpr int kSettledFile = 100;

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The program log, as the user switches it on.
std::unique_ptr<CSmartLog> StartLog() {
  auto log = std::make_unique<CSmartLog>("DRVXLog", "Logging System");
  log->SetFlag("LogActive", true);
  return log;
}

// Runs an automatic batch of 1000 data files from the root's timer, one tick at a time, and reports
// the time each file takes, which must stay below the tick of 100 ms for the batch to keep the
// timer's rate, and how much the memory grows over the batch. With the log on, every step of the
// fitter and of the batch writes a line, which must cost the batch no more than a third again.
void RunFileBatch(benchmark::State& state, const char* analysis, bool logged) {
  TestDocument program;
  const std::unique_ptr<CSmartLog> log = logged ? StartLog() : nullptr;
  std::vector<std::string> names;
  for (int file = 0; file < kFiles; ++file) {
    names.push_back("s" + std::to_string(file) + ".fcs");
    program.host.folder.Write(Path("data") / names.back(),
                              CountListText(RoundedGaussians(
                                  {{50.0 + file % 7, 2, 10000}, {100.0 + file % 5, 4, 1000}})));
  }
  CDVFileProcessor& batch = program.doc().file_processor();

  for (auto _ : state) {
    program.doc().data_dialog().SetSelectedFiles((program.host.folder / "data").native(), names);
    batch.SetInt(batch_property::kAnalysisMode, analysis == std::string("Auto-analyze") ? 0 : 2);
    batch.ProcessBatchItem(0, kFiles);
    batch.SetFlag(batch_property::kAutoMode, true);
    program.doc().root().Start();

    long settled_memory = 0;
    std::chrono::duration<double, std::milli> longest{0};
    const auto start = std::chrono::steady_clock::now();
    while (batch.auto_mode()) {
      const auto tick_start = std::chrono::steady_clock::now();
      program.host.events.Tick();
      longest = std::max<std::chrono::duration<double, std::milli>>(
          longest, std::chrono::steady_clock::now() - tick_start);
      if (batch.batch_index() == kSettledFile) settled_memory = ResidentKilobytes();
    }
    const std::chrono::duration<double, std::milli> total =
        std::chrono::steady_clock::now() - start;
    program.doc().root().Stop();

    state.counters["ms_per_file"] = total.count() / (kFiles - 1);
    state.counters["longest_tick_ms"] = longest.count();
    state.counters["memory_growth_kB"] = static_cast<double>(ResidentKilobytes() - settled_memory);
    if (log) {
      const Bytes lines = ReadFile(log->GetFilePath());
      state.counters["log_bytes"] = static_cast<double>(lines.size());
    }
  }
}
BENCHMARK_CAPTURE(RunFileBatch, no_analysis, "No analysis", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RunFileBatch, auto_analyze, "Auto-analyze", false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RunFileBatch, auto_analyze_logged, "Auto-analyze", true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One line of the log, in a file that holds its 21 lines and as much again beyond them as the
// argument says: a line costs the log's own lines, whatever else the file holds.
void WriteLogLine(benchmark::State& state) {
  TestDocument program;
  const std::unique_ptr<CSmartLog> log = StartLog();
  for (int line = 0; line < 21; ++line) log->WriteEntry("Filling");
  AppendToFile(log->GetFilePath(),
               AsBytes(std::string(static_cast<std::size_t>(state.range(0)), 'x')));
  for (auto _ : state) {
    if (!log->WriteEntry("CalculateModel")) state.SkipWithError("The log could not be written");
  }
}
BENCHMARK(WriteLogLine)->Arg(0)->Arg(50'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravex
