#include "model/Rounding.h"

#include <cmath>
#include <limits>

namespace zeb {
namespace {

// Nearest integer to value, ties to even, for |value| below 2^62. Done by hand rather than with
// nearbyint so that it does not depend on the floating-point rounding mode of the moment.
std::int64_t RoundHalfEven(long double value)
{
    const long double floor = std::floor(value);
    const long double fraction = value - floor; // always exact in floating point
    auto result = static_cast<std::int64_t>(floor);
    if (fraction > 0.5L || (fraction == 0.5L && (result & 1) != 0))
        ++result;
    return result;
}

std::int32_t Clamp32(long double value)
{
    constexpr auto lo = static_cast<long double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
    if (std::isnan(value))
        return 0;
    if (value <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t ScaledRound(long double value)
{
    // Anything this large is far outside the 32-bit range anyway; the limit keeps value x 10000
    // and the integer arithmetic below inside 64 bits.
    constexpr long double Limit = 1e14L;
    if (std::isnan(value))
        return 0;
    if (value > Limit || value < -Limit)
        return Clamp32(value);
    const std::int64_t v = RoundHalfEven(value * 10000.0L);
    const std::int64_t whole = v >= 0 ? (v + 5000) / 10000 : (v - 5000) / 10000;
    return Clamp32(static_cast<long double>(whole));
}

std::int32_t PercentRound(long double value) { return Clamp32(std::trunc(value + 0.5L)); }

} // namespace zeb
