#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/batch/file_processor.h"
#include "app/settings/smart_log.h"
#include "platform/host/log.h"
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

// Count lists of a diploid cycle in the data folder, each a little apart from the others.
std::vector<std::string> WriteBatchFiles(TestDocument& program, int count) {
  std::vector<std::string> names;
  for (int file = 0; file < count; ++file) {
    names.push_back("s" + std::to_string(file) + ".fcs");
    program.host.folder.Write(Path("data") / names.back(),
                              CountListText(RoundedGaussians(
                                  {{50.0 + file % 7, 2, 10000}, {100.0 + file % 5, 4, 1000}})));
  }
  return names;
}

// Runs an automatic batch of 1000 data files from the root's timer, one tick at a time, and reports
// the time each file takes, which must stay below the tick of 100 ms for the batch to keep the
// timer's rate, and how much the memory grows over the batch.
void RunFileBatch(benchmark::State& state, const char* analysis) {
  TestDocument program;
  const std::vector<std::string> names = WriteBatchFiles(program, kFiles);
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
  }
}
BENCHMARK_CAPTURE(RunFileBatch, no_analysis, "No analysis")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(RunFileBatch, auto_analyze, "Auto-analyze")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A batch of files with the log on against the same batch with it off, in turns, so that the load
// of the machine falls on both alike; the quickest run of each counts. Every step of the fitter and
// of the batch writes a line, and the log must not cost the batch 1.3 times its time.
void LoggedFileBatch(benchmark::State& state) {
  constexpr int kBatchFiles = 200;
  constexpr int kRuns = 3;
  TestDocument program;
  const std::vector<std::string> names = WriteBatchFiles(program, kBatchFiles);
  CDVFileProcessor& batch = program.doc().file_processor();
  CSmartLog log("DRVXLog", "Logging System");
  // Counts the lines on their way to the log.
  struct LineCounter : LogSink {
    void WriteLine(std::string_view text) override {
      ++lines;
      log->WriteLine(text);
    }
    LogSink* log = nullptr;
    long lines = 0;
  } counter;
  counter.log = &log;
  SetLogSink(&counter);

  const auto milliseconds_per_file = [&](bool logged) {
    log.SetFlag("LogActive", logged);
    program.doc().data_dialog().SetSelectedFiles((program.host.folder / "data").native(), names);
    batch.SetInt(batch_property::kAnalysisMode, 0);
    batch.ProcessBatchItem(0, kBatchFiles);
    batch.SetFlag(batch_property::kAutoMode, true);
    program.doc().root().Start();
    const auto start = std::chrono::steady_clock::now();
    while (batch.auto_mode()) program.host.events.Tick();
    const std::chrono::duration<double, std::milli> total =
        std::chrono::steady_clock::now() - start;
    program.doc().root().Stop();
    return total.count() / (kBatchFiles - 1);
  };

  for (auto _ : state) {
    double off = std::numeric_limits<double>::infinity();
    double on = off;
    counter.lines = 0;
    for (int run = 0; run < kRuns; ++run) {
      off = std::min(off, milliseconds_per_file(false));
      on = std::min(on, milliseconds_per_file(true));
    }
    state.counters["ms_per_file_log_off"] = off;
    state.counters["ms_per_file_log_on"] = on;
    state.counters["on_over_off"] = on / off;
    // Each step logs whether the log is on or not.
    state.counters["lines_per_file"] =
        static_cast<double>(counter.lines) / (2 * kRuns * kBatchFiles);
    if (on > 1.3 * off) state.SkipWithError("The log costs the batch more than 1.3 times its time");
  }
  SetLogSink(nullptr);
}
BENCHMARK(LoggedFileBatch)->Iterations(1)->Unit(benchmark::kSecond);

// One line of the log, in a file that holds its 21 lines and as much again beyond them as the
// argument says: a line costs the log's own lines, whatever else the file holds.
void WriteLogLine(benchmark::State& state) {
  TestDocument program;
  CSmartLog log("DRVXLog", "Logging System");
  log.SetFlag("LogActive", true);
  for (int line = 0; line < 21; ++line) log.WriteEntry("Filling");
  AppendToFile(log.GetFilePath(),
               AsBytes(std::string(static_cast<std::size_t>(state.range(0)), 'x')));
  for (auto _ : state) {
    if (!log.WriteEntry("CalculateModel")) state.SkipWithError("The log could not be written");
  }
}
BENCHMARK(WriteLogLine)->Arg(0)->Arg(50'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravex
