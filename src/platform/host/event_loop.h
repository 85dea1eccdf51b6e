#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace dravex {

// A running timer. Destroying it stops it, which its own callback may do.
class Timer {
 public:
  virtual ~Timer() = default;
};

// The program's one thread of events.
class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Calls `tick` every `interval`. Starting a timer runs no other event.
  [[nodiscard]] virtual std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval,
                                                          std::function<void()> tick) = 0;

  // Calls `task` once the event now being handled has returned.
  virtual void Defer(std::function<void()> task) = 0;

  // For long loops: whether Esc was pressed meanwhile. All other pending input is withheld.
  virtual bool PumpKeyMessages() = 0;
};

}  // namespace dravex
