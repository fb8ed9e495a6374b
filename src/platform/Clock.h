#pragma once
// The source of the current time. Backup names, old-file deletion, report dates and the
// maintenance code read the time through it, so that tests can fix the date.

#include <chrono>
#include <ctime>

namespace zeb {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::time_t Now() const = 0;
};

class SystemClock : public Clock {
public:
    std::time_t Now() const override { return std::time(nullptr); }
};

// A clock that stands still at the time it is given.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::time_t now) : m_now(now) {}
    std::time_t Now() const override { return m_now; }
    void Set(std::time_t now) { m_now = now; }

private:
    std::time_t m_now;
};

// The clock in use; the system clock unless a test installs another.
const Clock& CurrentClock();
void SetClock(const Clock* clock); // nullptr restores the system clock

// Local calendar time of a moment.
std::tm LocalTime(std::time_t moment);

// Days since 1970-01-01 of the local calendar date of a moment (the time of day cut off).
long LocalDayNumber(std::time_t moment);

} // namespace zeb
