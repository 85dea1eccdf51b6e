/*
 * Runs timers, deferred tasks and a poll for Esc on Qt's event loop, without state of its own.
 */
#pragma once

#include "platform/host/event_loop.h"

namespace dravex {

class QtEventLoop final : public EventLoop {
 public:
  std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval,
                                    std::function<void()> tick) override;
  void Defer(std::function<void()> task) override;
  bool PumpKeyMessages() override;
};

}  // namespace dravex
