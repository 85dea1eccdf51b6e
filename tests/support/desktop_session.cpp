#include "support/desktop_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace dravex {
namespace {

using namespace std::chrono_literals;

// Long enough for the sanitizer build on a loaded machine.
constexpr std::chrono::seconds kLongWait(30);

// xdotool matches titles as regular expressions.
std::string AsPattern(const std::string& text) {
  std::string pattern;
  for (const char letter : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(letter) != std::string_view::npos) pattern += '\\';
    pattern += letter;
  }
  return pattern;
}

void Stop(pid_t& process) {
  if (process <= 0) return;
  kill(process, SIGTERM);
  if (!WaitUntil([&] { return waitpid(process, nullptr, WNOHANG) != 0; }, 1s)) {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }
  process = -1;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

DesktopSession::DesktopSession(const Path& home) : home_(home) {
  std::array<int, 2> pipe_ends{};
  if (pipe(pipe_ends.data()) != 0) throw std::runtime_error("No pipe for the X server");
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                   "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                  home_, pipe_ends[1]);
  close(pipe_ends[1]);
  std::string number;
  char letter = 0;
  while (read(pipe_ends[0], &letter, 1) == 1 && letter != '\n') number += letter;
  close(pipe_ends[0]);
  if (number.empty()) throw std::runtime_error("The X server did not start");
  display_ = ":" + number;
  window_manager_ = Spawn({"openbox"}, home_);
  // A window that is shown before the window manager runs is never given the keyboard.
  if (!WaitUntil([this] { return Run({"xdotool", "get_num_desktops"}); }, kLongWait)) {
    throw std::runtime_error("The window manager did not start");
  }
}

DesktopSession::~DesktopSession() {
  Stop(program_);
  Stop(window_manager_);
  Stop(server_);
}

std::vector<std::string> DesktopSession::Environment() const {
  std::vector<std::string> variables;
  constexpr std::array kReplaced = {"DISPLAY=",        "HOME=",           "XDG_CONFIG_HOME=",
                                    "XDG_DATA_HOME=",  "XDG_CACHE_HOME=", "QT_QPA_PLATFORM=",
                                    "WAYLAND_DISPLAY="};
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (std::ranges::none_of(kReplaced, [&](const char* name) { return text.starts_with(name); }))
      variables.push_back(text);
  }
  variables.push_back("DISPLAY=" + display_);
  variables.push_back("HOME=" + home_.native());
  variables.push_back("XDG_CONFIG_HOME=" + (home_ / "config").native());
  variables.push_back("XDG_DATA_HOME=" + (home_ / "data").native());
  variables.push_back("XDG_CACHE_HOME=" + (home_ / "cache").native());
  return variables;
}

pid_t DesktopSession::Spawn(const std::vector<std::string>& command, const Path& folder,
                            int display_fd, const Path& output) {
  std::vector<std::string> variables = Environment();
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (output.empty()) {
    const Path log = home_ / (Path(command.front()).filename().native() + ".log");
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  (void)display_fd;  // Inherited as it is: the pipe is not close-on-exec.
  pid_t process = -1;
  const int failed =
      posix_spawnp(&process, arguments[0], &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("Cannot start " + command.front());
  return process;
}

bool DesktopSession::Run(const std::vector<std::string>& command) {
  const pid_t process = Spawn(command, home_);
  int status = 0;
  waitpid(process, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string DesktopSession::Output(const std::vector<std::string>& command) {
  const Path output = home_ / "output.txt";
  waitpid(Spawn(command, home_, -1, output), nullptr, 0);
  return std::string(AsChars(TryReadFile(output).value_or(Bytes())));
}

void DesktopSession::StartProgram(const Path& program, const Path& folder,
                                  const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {program.native()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  program_ = Spawn(command, folder);
}

void DesktopSession::StopProgram() { Stop(program_); }

bool DesktopSession::WaitForExit(std::chrono::seconds timeout) {
  int status = 0;
  if (!WaitUntil([&] { return waitpid(program_, &status, WNOHANG) == program_; }, timeout)) {
    return false;
  }
  program_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopSession::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const bool shown = WaitUntil([&] { return IsShown(title); }, timeout);
  if (shown) awaited_focus_ = title;
  return shown;
}

bool DesktopSession::IsShown(const std::string& title) {
  return Run({"xdotool", "search", "--onlyvisible", "--name", "^" + AsPattern(title) + "$"});
}

// A window is shown some time before the window manager gives it the keyboard, and longer on a
// busy machine; keys sent in between go to the window that had it. A window that never takes the
// keyboard, such as a floating bar, is given up on after a while.
void DesktopSession::WaitForFocus() {
  const std::string title = std::exchange(awaited_focus_, {});
  if (title.empty()) return;
  WaitUntil(
      [&] {
        return Output({"xdotool", "getwindowfocus", "getwindowname"}) == title + "\n";
      },
      kLongWait);
}

testing::AssertionResult DesktopSession::LogInAndOpenTheFirstDataFile() {
  const auto missing = [this](const char* title) {
    return testing::AssertionFailure() << "no window \"" << title << "\" among " << WindowTitles();
  };
  if (!WaitForWindow("User Login")) return missing("User Login");
  Type("Tester");
  Keys("Return");
  if (!WaitForWindow("Untitled - Dravex")) return missing("Untitled - Dravex");
  Keys("ctrl+f");
  if (!WaitForWindow("Open Data")) return missing("Open Data");
  // Nothing is chosen when the list opens; the first key down chooses its first file.
  Keys("Down");
  Keys("Return");
  return testing::AssertionSuccess();
}

bool DesktopSession::Activate(const std::string& title) {
  awaited_focus_ = title;
  // The program may think that no window of its own has the keyboard when the window manager
  // thinks that this one has it: a dialog that closed as a short fit began hands it on to the
  // Modeler Status window, which is gone before it is shown. The keyboard is taken away first so
  // that the program is told anew which window gets it.
  // A window manager that is slow under load may refuse an activation while another window of
  // the program is still closing: it is asked again until a deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    Run({"xdotool", "search", "--maxdepth", "0", "", "windowfocus"});
    if (Run({"xdotool", "search", "--onlyvisible", "--name", "^" + AsPattern(title) + "$",
             "windowactivate", "--sync"})) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(200ms);
  }
}

void DesktopSession::Keys(const std::string& keys) {
  WaitForFocus();
  Run({"xdotool", "key", "--delay", "60", keys});
  std::this_thread::sleep_for(200ms);
}

void DesktopSession::Type(const std::string& text) {
  WaitForFocus();
  Run({"xdotool", "type", "--delay", "30", text});
}

void DesktopSession::Screenshot(const std::string& name) {
  const char* folder = std::getenv("DRAVEX_SCREENSHOTS");
  if (folder) Run({"import", "-window", "root", (Path(folder) / (name + ".png")).native()});
}

}  // namespace dravex

namespace dravex {

double DesktopSession::ProgramResidentMegabytes() const {
  std::ifstream status("/proc/" + std::to_string(program_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("VmRSS:")) continue;
    const std::size_t digits = line.find_first_of("0123456789");
    long kilobytes = 0;
    if (digits != std::string::npos) {
      std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
    }
    return static_cast<double>(kilobytes) * 1024.0 / 1e6;
  }
  return 0.0;
}

std::string DesktopSession::ProgramOutput() const {
  return std::string(AsChars(TryReadFile(home_ / "dravex.log").value_or(Bytes())));
}

bool DesktopSession::MenuIsOpen() {
  const std::string names = Output(
      {"xdotool", "search", "--onlyvisible", "--classname", "dravex", "getwindowname", "%@"});
  return ("\n" + names).find("\nDravex\n") != std::string::npos;
}

testing::AssertionResult DesktopSession::ChooseFromMenu(const std::string& menu_key,
                                                        const std::string& item_key) {
  Keys(menu_key);
  if (!WaitUntil([this] { return MenuIsOpen(); }, kLongWait)) {
    return testing::AssertionFailure() << "no menu opened for " << menu_key;
  }
  Keys(item_key);
  if (!WaitUntil([this] { return !MenuIsOpen(); }, kLongWait)) {
    return testing::AssertionFailure() << "the menu of " << menu_key << " stayed open";
  }
  return testing::AssertionSuccess();
}

std::string DesktopSession::WindowTitles() {
  return Output({"xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"});
}

}  // namespace dravex
