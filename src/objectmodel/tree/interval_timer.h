#pragma once

#include <memory>

#include "platform/host/event_loop.h"

namespace dravex {

enum class TimeUnit { kSecond, kMinute, kHour, kDay };

// Calls OnTick at a rate until its duration is used up, IsDone says so, or it is stopped.
class CIntervalTimer {
 public:
  virtual ~CIntervalTimer() = default;

  // Both take effect at the next Start. A negative duration sets no limit.
  void SetRate(double ticks, TimeUnit per);
  void SetDuration(double amount, TimeUnit unit);

  void Start();
  void Stop();
  bool IsRunning() const { return timer_ != nullptr; }

 protected:
  virtual bool IsDone() { return false; }
  // A tick that arrives while the previous one is still pumping events is dropped.
  virtual void OnTick(bool /*last*/) {}

 private:
  void Tick();

  std::unique_ptr<Timer> timer_;
  double interval_ms_ = 1000.0;
  double duration_ms_ = 2000.0;
  int tick_limit_ = 0;  // Negative for none.
  int ticks_ = 0;
  bool in_tick_ = false;
};

// Keeps a timer stopped during its life, and starts it again if it was running.
class TimerPause {
 public:
  explicit TimerPause(CIntervalTimer* timer);
  TimerPause(const TimerPause&) = delete;
  TimerPause& operator=(const TimerPause&) = delete;
  ~TimerPause();

 private:
  CIntervalTimer* paused_;
};

}  // namespace dravex
