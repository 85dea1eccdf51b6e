#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

// Whether `condition` came true within `timeout`; it is asked again every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A screen of its own with a window manager, and the real program on it, driven as a user would
// drive it: by keys and clicks through xdotool. Everything is ended when the session ends.
class DesktopSession {
 public:
  // `home` becomes the program's home and configuration; the program starts in `folder`.
  explicit DesktopSession(const Path& home);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession();

  void StartProgram(const Path& program, const Path& folder,
                    const std::vector<std::string>& arguments = {});
  void StopProgram();
  // Whether the program ended by itself within `timeout`, with exit code 0.
  bool WaitForExit(std::chrono::seconds timeout);

  // The resident memory of the program, in megabytes (10^6 bytes).
  double ProgramResidentMegabytes() const;

  // Waits for a shown window whose whole title is `title`. False when none appears in time, which
  // under the sanitizers on a loaded machine can take a good while.
  bool WaitForWindow(const std::string& title,
                     std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Whether a window whose whole title is `title` is shown now.
  bool IsShown(const std::string& title);
  // Gives the window whose whole title is `title` the keyboard, as a click on it would: a floating
  // bar that the program shows takes the focus from the main window on some window managers.
  bool Activate(const std::string& title);
  // Logs in as "Tester" and opens the first file that the Open Data dialog lists, in the folder the
  // program was started in.
  testing::AssertionResult LogInAndOpenTheFirstDataFile();
  // Keys as xdotool names them ("ctrl+f", "Return"), to the window that has the focus.
  void Keys(const std::string& keys);
  void Type(const std::string& text);
  void Screenshot(const std::string& name);
  // What the program wrote to standard output and error.
  std::string ProgramOutput() const;
  // Whether a menu of the program is open. Its window has no title of its own, so WaitForWindow
  // cannot find it; it is named after the program instead.
  bool MenuIsOpen();
  // Opens a menu and chooses an item, each by its key, and waits until the menu has closed.
  testing::AssertionResult ChooseFromMenu(const std::string& menu_key, const std::string& item_key);
  // Of the shown windows, one to a line: what a failed wait reports.
  std::string WindowTitles();

  const std::string& display() const { return display_; }

 private:
  // Standard output goes to `output`, or else is added to a log of the command's own.
  pid_t Spawn(const std::vector<std::string>& command, const Path& folder, int display_fd = -1,
              const Path& output = {});
  bool Run(const std::vector<std::string>& command);
  std::string Output(const std::vector<std::string>& command);
  // Until the window that was last waited for or activated has the keyboard.
  void WaitForFocus();
  std::vector<std::string> Environment() const;

  Path home_;
  std::string display_;
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  pid_t program_ = -1;
  // The title of the window that the next keys are meant for, which has just appeared or been
  // activated and gets the keyboard a moment later.
  std::string awaited_focus_;
};

}  // namespace dravex
