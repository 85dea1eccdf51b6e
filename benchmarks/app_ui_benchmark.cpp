// The program on the screen: its start to the login page, and the repaint of a fitted report page.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "platform/qt/painter_surface.h"
#include "report/graph/drag_graph.h"
#include "support/desktop_session.h"
#include "support/fcs_builder.h"
#include "support/test_document.h"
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

// 20,000 events: scatter in two clouds, DNA as a diploid cycle with its G1 at channel 50.
std::string ListModeFile() {
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"}, {256, 16});
  std::mt19937 random(7);
  std::normal_distribution<double> g1(50.0, 2.0);
  std::normal_distribution<double> g2(100.0, 4.0);
  std::uniform_real_distribution<double> s_phase(55.0, 95.0);
  std::normal_distribution<double> scatter(0.0, 12.0);
  for (int event = 0; event < 20'000; ++event) {
    const int phase = event % 10;
    const double dna = phase < 7 ? g1(random) : phase < 9 ? s_phase(random) : g2(random);
    const double cloud = event % 3 == 0 ? 60.0 : 150.0;
    const auto clamp = [](double value) { return std::clamp(std::round(value), 0.0, 255.0); };
    fcs.AddValues(
        {clamp(cloud + scatter(random)), clamp(cloud + 20 + scatter(random)), clamp(dna)});
  }
  return fcs.Build();
}

// Repainting a fitted report page with three gate plots in a window of 1920 x 1080 pixels. Drags
// repaint the page at every move, so this should stay under 10 ms.
void RepaintAFittedPageWithThreeGatePlots(benchmark::State& state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argument_count = 0;
  const QApplication application(argument_count, nullptr);

  TestDocument document;
  const Path file = document.host.folder.Write("events.fcs", ListModeFile());
  document.list_mode_dialogs.parameter = 2;
  document.list_mode_dialogs.while_defining_gates = [](CFMListMode& reader) {
    const int parameters[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int gate = 0; gate < 3; ++gate) {
      reader.gate(gate).SetEnabled(true);
      reader.gate(gate).SetParameters(parameters[gate][0], parameters[gate][1]);
    }
  };
  if (document.command().OpenData(file, ReadErrors::kShown) != OpenResult::kOk ||
      !document.command().AutoAnalysis()) {
    state.SkipWithError("The sample could not be analysed");
    return;
  }
  if (document.page().objects().FindAll<CDragGraph>().size() != 4) {
    state.SkipWithError("The gate plots are not on the page");
    return;
  }

  QImage window(1920, 1080, QImage::Format_RGB32);
  const double scale = 1920.0 / document.page().PageRect().Width();
  for ([[maybe_unused]] auto iteration : state) {
    QPainter painter(&window);
    painter.fillRect(window.rect(), Qt::white);
    painter.scale(scale, scale);
    PainterSurface surface(painter, Surface::Medium::kScreen);
    document.page().Draw(surface);
  }
}
BENCHMARK(RepaintAFittedPageWithThreeGatePlots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravex
