// One fit with the Modeler Status window against one with a window that shows nothing. The window
// may cost its opening and closing, and no more: it paints at most 30 times a second.
//
// In the program the window opens after other work, with its code and pixels gone from the
// processor's caches; so its opening is measured after a fit of the same size, as well as over and
// over on its own. It is built once and kept between fits: what building it costs shows apart.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "model/fitter/modeler_status.h"
#include "model/ui/modeler_status_dlg.h"
#include "support/test_fit.h"
#include "support/test_host.h"

namespace dravex {
namespace {

enum class Window { kNone, kModelerStatus, kOpenedAfterAFit, kOnlyOpened, kBuiltAndOpened };

// As by a fit that is over within its first frame.
void OpenShowAndClose(CModelerStatus& status) {
  status.Show();
  status.SetLine1("Fit with Initial Estimates");
  status.SetLine2("Calculating Linear Coefficients");
  status.Close();
}

void Fit(benchmark::State& state, Window window) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argument_count = 0;
  const QApplication application(argument_count, nullptr);
  TestHost host;
  // The window paints by the real clock.
  SystemClock clock;
  const HostScope real_time(
      {host.prompts, host.profile, clock, host.events, host.status, host.shell, Host().folders});

  const int channels = static_cast<int>(state.range(0));
  const double g1 = 0.29 * channels;
  TestFit fit;
  fit.SetHistogram(WithDebrisAndNoise(CycleCurve({{g1, 35000, 7000, 7000, 1.98}}, channels)));
  fit.BuildModel({CycleAt(RoundHalfAway(0.98 * g1))});
  fit.model.SetLinearity(1.98);

  ScriptedFitObserver silent;
  CModelerStatusDlg dialog;
  fit.fitter.status().SetObserver(window == Window::kNone ? static_cast<FitObserver*>(&silent)
                                                          : &dialog);
  for ([[maybe_unused]] auto _ : state) {
    if (window == Window::kOpenedAfterAFit) {
      state.PauseTiming();
      fit.fitter.status().SetObserver(&silent);
      fit.Run();
      fit.fitter.status().SetObserver(&dialog);
      state.ResumeTiming();
      OpenShowAndClose(fit.fitter.status());
    } else if (window == Window::kOnlyOpened) {
      OpenShowAndClose(fit.fitter.status());
    } else if (window == Window::kBuiltAndOpened) {
      CModelerStatusDlg new_dialog;
      fit.fitter.status().SetObserver(&new_dialog);
      OpenShowAndClose(fit.fitter.status());
      fit.fitter.status().SetObserver(&dialog);
    } else {
      fit.Run();
    }
  }
  state.counters["iterations"] = fit.fitter.iterations();
}

void AtBothResolutions(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Fit, WithoutWindow, Window::kNone)->Apply(AtBothResolutions);
BENCHMARK_CAPTURE(Fit, WithModelerStatus, Window::kModelerStatus)->Apply(AtBothResolutions);
BENCHMARK_CAPTURE(Fit, OpeningTheWindowAfterAFit, Window::kOpenedAfterAFit)
    ->Apply(AtBothResolutions);
BENCHMARK_CAPTURE(Fit, OpeningTheWindowOnly, Window::kOnlyOpened)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fit, BuildingAndOpeningTheWindow, Window::kBuiltAndOpened)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
