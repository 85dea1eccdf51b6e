/*
 * Times the file dialog on a folder of 10,000 files, first the browser alone and then with its
 * window painted. The folder is written once before the timed loop, while the browser is built
 * anew in each iteration.
 */
#include <benchmark/benchmark.h>

#include <fstream>

#include <QApplication>

#include "datafiles/ui/file_dialog_window.h"
#include "platform/text/numbers.h"
#include "support/test_host.h"

namespace dravex {
namespace {

constexpr int kFiles = 10'000;

struct LargeFolder {
  LargeFolder() {
    for (int i = 0; i < kFiles; ++i) {
      // Two alternating prefixes, "Sample 0.fcs" then "control 1.fcs", so the files are not
      // created in the order of their names.
      std::ofstream(folder / Format("%s %d.fcs", i % 2 == 0 ? "Sample" : "control", i)) << i;
    }
    dialog.SetInitialFolder(folder.path().native());
  }

  TestHost host;
  TemporaryFolder folder;
  CFileTreeDlg dialog{FileDialogMode::kOpenSeveral};
};

// The target is 200 ms.
void ListAndSortTenThousandFiles(benchmark::State& state) {
  LargeFolder large;
  for ([[maybe_unused]] auto iteration : state) {
    FileBrowser browser(large.dialog);
    if (browser.list().GetItemCount() != kFiles) state.SkipWithError("Files are missing");
  }
}
BENCHMARK(ListAndSortTenThousandFiles)->Unit(benchmark::kMillisecond);

void ShowTenThousandFiles(benchmark::State& state) {
  // Qt reads this when the application is constructed, so it must be set before.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argument_count = 0;
  const QApplication application(argument_count, nullptr);
  LargeFolder large;
  for ([[maybe_unused]] auto iteration : state) {
    FileBrowser browser(large.dialog);
    FileDialogWindow window(browser);
    window.show();
    window.repaint();
  }
}
BENCHMARK(ShowTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace dravex
