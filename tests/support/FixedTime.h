#pragma once
// Fixing the program's clock in tests: a local calendar moment, and a guard that installs a
// clock standing still at it for the guard's lifetime.

#include "platform/Clock.h"

namespace zeb::test {

// The local time year-month-day hour:minute:30.
std::time_t LocalMoment(int year, int month, int day, int hour, int minute);

class ClockGuard {
public:
    explicit ClockGuard(std::time_t now) : m_clock(now) { SetClock(&m_clock); }
    ~ClockGuard() { SetClock(nullptr); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;
    FixedClock& Clock() { return m_clock; }

private:
    FixedClock m_clock;
};

} // namespace zeb::test
