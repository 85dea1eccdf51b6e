#include "objectmodel/tree/interval_timer.h"

#include <algorithm>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr double kShortestInterval = 1.0;
constexpr double kLongestInterval = 4294967294.0;

double MillisecondsOf(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::kSecond:
      return 1000.0;
    case TimeUnit::kMinute:
      return 60'000.0;
    case TimeUnit::kHour:
      return 3'600'000.0;
    case TimeUnit::kDay:
      return 86'400'000.0;
  }
  return 1.0;
}

}  // namespace

void CIntervalTimer::SetRate(double ticks, TimeUnit per) {
  const double interval = MillisecondsOf(per) / ticks;
  interval_ms_ =
      interval >= kShortestInterval ? std::min(interval, kLongestInterval) : kShortestInterval;
}

void CIntervalTimer::SetDuration(double amount, TimeUnit unit) {
  duration_ms_ = amount * MillisecondsOf(unit);
}

void CIntervalTimer::Start() {
  if (IsRunning()) return;
  tick_limit_ = TruncateToInt(duration_ms_ / interval_ms_);
  ticks_ = 0;
  const std::chrono::milliseconds interval(static_cast<std::int64_t>(interval_ms_));
  timer_ = Host().events.StartTimer(interval, [this] { Tick(); });
}

void CIntervalTimer::Stop() {
  if (!IsRunning()) return;
  timer_.reset();
}

void CIntervalTimer::Tick() {
  const bool last = IsDone() || (tick_limit_ >= 0 && ++ticks_ >= tick_limit_);
  if (!in_tick_) {
    const ScopedValue ticking(in_tick_, true);
    OnTick(last);
  }
  if (last) Stop();
}

TimerPause::TimerPause(CIntervalTimer* timer)
    : paused_(timer && timer->IsRunning() ? timer : nullptr) {
  if (paused_) paused_->Stop();
}

TimerPause::~TimerPause() {
  if (paused_) paused_->Start();
}

}  // namespace dravex
