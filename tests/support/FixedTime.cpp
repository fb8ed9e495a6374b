/*
 * Builds the time_t of a local calendar moment at second 30, with mktime deciding whether daylight
 * saving applies.
 */
#include "FixedTime.h"

namespace zeb::test {

std::time_t LocalMoment(int year, int month, int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace zeb::test
