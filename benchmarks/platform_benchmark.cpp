// Saving a 200 KB report into a folder of 10,000 files. The folder is read for drafts of killed
// saves only when it changed since this process last saved there, so a save should cost about as
// much as one into an empty folder; a draft that another process is writing meanwhile is looked at
// again with every save, and should add next to nothing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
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

}  // namespace
}  // namespace dravex
