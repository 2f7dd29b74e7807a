#include "platform/forms/timer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QTimer>

#include "platform/runtime/rt_error.h"

namespace platform {

namespace forms_detail {

// One single-shot QTimer wakes the loop when the system clock's earliest callback is due.
void rearm_clock_pump() {
  if (!QCoreApplication::instance()) return;
  static QTimer* pump = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, [] {
      system_clock().run_due();
      rearm_clock_pump();
    });
    return t;
  }();
  const auto due = system_clock().next_due_ms();
  if (!due) {
    pump->stop();
    return;
  }
  const std::int64_t wait = std::max<std::int64_t>(0, *due - system_clock().monotonic_ms());
  pump->start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
}

}  // namespace forms_detail

Timer::Timer(int interval_ms, bool enabled) : enabled_(enabled) { set_Interval(interval_ms); }

Timer::~Timer() { stop(); }

void Timer::set_Interval(int ms) {
  if (ms < 0 || ms > 65535) throw rt::RuntimeError(380);
  interval_ = ms;
  restart();
}

void Timer::set_Enabled(bool enabled) {
  enabled_ = enabled;
  restart();
}

void Timer::stop() {
  if (pending_ && clock_) clock_->cancel(pending_);
  pending_ = 0;
  clock_ = nullptr;
}

void Timer::restart() {
  stop();
  if (!enabled_ || interval_ == 0) return;
  clock_ = &current_clock();
  const std::int64_t due = clock_->monotonic_ms() + std::max(interval_, kMinimumIntervalMs);
  pending_ = clock_->schedule(due, [this] { fire(); });
  if (clock_ == &system_clock()) forms_detail::rearm_clock_pump();
}

void Timer::fire() {
  pending_ = 0;
  // The next countdown starts now, before the handlers run, so a handler that takes longer
  // than the interval leaves one late tick rather than a burst.
  restart();
  Tick.raise();
}

}  // namespace platform
