// Time for the whole platform. The system clock follows real time; the manual clock moves
// only when told, so that tests run timers and plays without sleeping. Every deadline
// (window timers, the end of a simulated play) is an alarm on the clock, so that a manual
// advance can fire them in time order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace rd {

using Millis = std::int64_t;

class Clock {
 public:
  using AlarmId = std::uint64_t;

  virtual ~Clock() = default;
  virtual Millis now() const = 0;
  virtual bool isManual() const { return false; }

  AlarmId schedule(Millis at, std::function<void()> action);
  void cancel(AlarmId id);
  std::optional<Millis> nextAlarm() const;
  // Runs every alarm that is due now, earliest first (equal times in scheduling order).
  void fireDue();

 protected:
  // Runs the earliest alarm if it falls at or before `limit`; returns its time.
  std::optional<Millis> fireNextUpTo(Millis limit);

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<Millis, AlarmId>, std::function<void()>> alarms_;
  std::map<AlarmId, Millis> times_;
  AlarmId nextId_ = 1;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  Millis now() const override;

 private:
  std::int64_t originNs_;
};

class ManualClock final : public Clock {
 public:
  Millis now() const override { return now_; }
  bool isManual() const override { return true; }
  // Moves time to the next alarm at or before `target` and fires it; returns false (and
  // moves time to `target`) when none is left before it.
  bool stepTowards(Millis target);
  void set(Millis t) { now_ = t; }

 private:
  Millis now_ = 0;
};

Clock& clock();
void setClock(std::unique_ptr<Clock> clock);

}  // namespace rd
