#include <benchmark/benchmark.h>

#include "support/desktop_session.h"
#include "support/test_host.h"

namespace dravex {
namespace {

// From the start of the process to the login page on the screen, with the memory that the program
// then holds. The targets are 0.5 s and 150 MB.
void StartToTheLogin(benchmark::State& state) {
  const TemporaryFolder home;
  DesktopSession session(home.path());
  double megabytes = 0.0;
  for ([[maybe_unused]] auto iteration : state) {
    session.StartProgram(DRAVEX_PROGRAM, home.path());
    if (!session.WaitForWindow("User Login")) {
      state.SkipWithError("The login page did not show");
      break;
    }
    state.PauseTiming();
    megabytes = session.ProgramResidentMegabytes();
    session.StopProgram();
    state.ResumeTiming();
  }
  state.counters["resident_MB"] = megabytes;
}
BENCHMARK(StartToTheLogin)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace dravex
