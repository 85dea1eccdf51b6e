// Saving a 200 KB report into a folder of 10,000 files. The folder is read for drafts of killed
// saves only when it changed since this process last saved there, so a save should cost about as
// much as one into an empty folder; a draft that another process is writing meanwhile is looked at
// again with every save, and should add next to nothing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/numbers.h"
#include "support/test_host.h"

namespace dravex {
namespace {

constexpr int kFiles = 10'000;
const Bytes kReport(200'000, 'x');

void SaveIntoAFolder(benchmark::State& state) {
  const TemporaryFolder folder;
  for (int file = 0; file < state.range(0); ++file) folder.Write(Format("s%d.fcs", file), "");
  for ([[maybe_unused]] auto iteration : state) ReplaceFile(folder / "report.dvx", kReport);
}
BENCHMARK(SaveIntoAFolder)->Arg(0)->Arg(kFiles)->Unit(benchmark::kMillisecond);

// The draft's writer is process 1, which runs as long as the machine does.
void SaveBesideADraftBeingWritten(benchmark::State& state) {
  const TemporaryFolder folder;
  for (int file = 0; file < kFiles; ++file) folder.Write(Format("s%d.fcs", file), "");
  folder.Write(".dravex-1-0.tmp", "");
  for ([[maybe_unused]] auto iteration : state) ReplaceFile(folder / "report.dvx", kReport);
}
BENCHMARK(SaveBesideADraftBeingWritten)->Unit(benchmark::kMillisecond);

// Every path is walked one folder at a time by descriptor: a save and a read of a small file six
// folders deep, where the walk is the most of the cost next to the disk.
const Path kSixDeep = "a/b/c/d/e/f/report.dvx";

void SaveSixFoldersDeep(benchmark::State& state) {
  const TemporaryFolder folder;
  folder.Write(kSixDeep, "");
  const Bytes report(2'000, 'x');
  for ([[maybe_unused]] auto iteration : state) ReplaceFile(folder / kSixDeep, report);
}
BENCHMARK(SaveSixFoldersDeep)->Unit(benchmark::kMicrosecond);

void ReadSixFoldersDeep(benchmark::State& state) {
  const TemporaryFolder folder;
  folder.Write(kSixDeep, std::string(2'000, 'x'));
  for ([[maybe_unused]] auto iteration : state)
    benchmark::DoNotOptimize(ReadFile(folder / kSixDeep));
}
BENCHMARK(ReadSixFoldersDeep)->Unit(benchmark::kMicrosecond);

// A folder of 100,000 files that another user changes before every save, so that it is read again
// each time: empty files named as drafts of a process that runs (Arg 0), or ordinary files (Arg 1).
// The save reads a part of the folder only, going on where the last one stopped.
void SaveIntoACrowdedFolderChangedBeforeEachSave(benchmark::State& state) {
  constexpr int kTheirs = 100'000;
  constexpr uid_t kOtherUser = 65534;
  const bool drafts = state.range(0) == 0;
  const TemporaryFolder folder;
  for (int file = 0; file < kTheirs; ++file) {
    const std::string name = folder / Format(drafts ? ".dravex-1-%d.tmp" : "s%d.fcs", file);
    const int made = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    std::ignore = fchown(made, kOtherUser, kOtherUser);
    close(made);
  }
  const std::string touched = folder / "touched";
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    close(open(touched.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    unlink(touched.c_str());
    state.ResumeTiming();
    ReplaceFile(folder / "report.dvx", kReport);
  }
}
BENCHMARK(SaveIntoACrowdedFolderChangedBeforeEachSave)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace dravex
