#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/command_line.h"
#include "app/dravex_app.h"
#include "app/ui/bus/bus_servers.h"
#include "app/ui/desktop_host.h"
#include "app/ui/embedding/embedding_adaptor.h"
#include "app/ui/qt_document_services.h"
#include "app/ui/window/about.h"
#include "app/ui/window/main_frame.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/session_bus.h"
#include "propertyui/lists/object_display.h"

namespace dravex {
namespace {

// Without this, Qt would end the program on a machine that has no display.
void FallBackToNoDisplay() {
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(variable)) return;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Started by another program, which then has no way to reach this one.
constexpr int kExitWithoutBus = 2;
constexpr int kExitWithoutOwnFolder = 3;

// A normal start goes on without a session bus, and says so; one for another program cannot.
bool MayStartWith(const SessionBus& bus, bool is_normal) {
  if (bus.IsConnected()) return true;
  if (!is_normal) {
    std::fprintf(stderr, "%s: started for another program, but there is no session bus: %s\n",
                 kProgramName, bus.ErrorText().c_str());
    return false;
  }
  std::fprintf(stderr, "%s: no session bus, so other programs cannot reach this one: %s\n",
               kProgramName, bus.ErrorText().c_str());
  return true;
}

int Run(const CommandLine& command_line) {
  SetShowAll(command_line.show_all);
  const bool is_normal = command_line.launch_mode == LaunchMode::kNormal;
  SessionBus bus;
  if (!MayStartWith(bus, is_normal)) return kExitWithoutBus;

  std::optional<CSplashWnd> splash;
  if (is_normal) splash.emplace();

  // Without its own folders the program could keep nothing of the user's work.
  std::optional<DesktopHost> host;
  try {
    host.emplace();
  } catch (const FileError& error) {
    splash.reset();
    ShowMessageBox(
        {WithSystemReason("Dravex cannot use its own folder, and does not start.", error),
         kProgramName, MessageIcon::kError});
    return kExitWithoutOwnFolder;
  }
  QtDocumentServices services;
  CDravexApp app(services.For(command_line.launch_mode));
  CMainFrame frame(app);
  host->status().SetPaneWriter(std::bind_front(&FrameStatusBar::SetPaneText, &frame.status_bar()));
  if (is_normal) frame.show();
  splash.reset();

  BusServers servers(bus, app.document(), [&frame] { frame.close(); });
  std::optional<EmbeddingAdaptor> embedding;
  if (command_line.launch_mode == LaunchMode::kEmbedded) {
    // What was not saved belongs to the container, which has gone.
    embedding.emplace(servers.document_object(), bus, frame, app.document().services().display,
                      [&] {
                        app.document().SetModified(false);
                        frame.close();
                      });
  }
  if (bus.IsConnected() && !servers.Start()) {
    std::fprintf(stderr, "%s: cannot serve other programs on the session bus: %s\n", kProgramName,
                 bus.ErrorText().c_str());
    if (!is_normal) return kExitWithoutBus;
  }

  // From inside the event loop, so that the window is up before the login asks.
  Host().events.Defer([&] { app.Start(command_line.report); });
  const int exit_code = QApplication::exec();
  host->status().SetPaneWriter({});
  return exit_code;
}

}  // namespace
}  // namespace dravex

int main(int argc, char** argv) {
  using namespace dravex;
  // A file that outgrows its limit is a failed write, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  FallBackToNoDisplay();

  QApplication application(argc, argv);
  QApplication::setApplicationName(kProgramName);
  QApplication::setApplicationVersion(kProgramVersion);
  QApplication::setDesktopFileName("dravex");
  // A script may show and hide the main window, and the program goes on.
  QApplication::setQuitOnLastWindowClosed(false);
  SetUnattended(QApplication::platformName() == "offscreen");

  return Run(CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc)));
}
