/*
 * Holds the process-wide clock pointer, which defaults to a static SystemClock, and turns moments
 * into local calendar values. SetClock keeps the pointer without owning it, so an installed clock
 * must outlive its use.
 */
#include "Clock.h"

namespace zeb {

namespace {
const SystemClock g_systemClock;
const Clock* g_clock = &g_systemClock;
} // namespace

const Clock& CurrentClock() { return *g_clock; }

void SetClock(const Clock* clock) { g_clock = clock ? clock : &g_systemClock; }

std::tm LocalTime(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

long LocalDayNumber(std::time_t moment)
{
    const std::tm local = LocalTime(moment);
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    // sys_days counts from 1970-01-01, so a local date of 1970-01-02 gives 1.
    return sys_days(date).time_since_epoch().count();
}

} // namespace zeb
