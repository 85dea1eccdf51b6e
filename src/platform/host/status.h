#pragma once

#include <string_view>

namespace dravex {

// What the program says about its progress without asking anything. By default nothing shows.
class StatusTexts {
 public:
  static constexpr int kMessagePane = 0;
  static constexpr int kProgressPane = 1;

  virtual ~StatusTexts() = default;

  // The pane is repainted at once, since the caller may be in the middle of a long operation.
  virtual void SetPaneText(int /*pane*/, std::string_view /*text*/) {}
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// Shows the wait cursor during its life.
class WaitCursor {
 public:
  WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor();
};

}  // namespace dravex
