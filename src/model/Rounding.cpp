#include "model/Rounding.h"

#include <cmath>
#include <limits>

namespace zeb {
namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(value < Int32Min ? Int32Min : value > Int32Max ? Int32Max : value);
}

// For values whose result is far outside the 32-bit range anyway (and NaN, which arises only
// from a zero standard deviation).
std::int32_t Saturate(long double value)
{
    if (std::isnan(value))
        return 0;
    return value < 0 ? static_cast<std::int32_t>(Int32Min) : static_cast<std::int32_t>(Int32Max);
}

} // namespace

std::int32_t ScaledRound(long double value)
{
    // The limit keeps value x 10000 and the integer arithmetic below inside 64 bits.
    constexpr long double Limit = 1e14L;
    if (!(value > -Limit && value < Limit))
        return Saturate(value);
    // Nearest integer, ties to even: the default rounding mode, which nothing in the program
    // changes. llrint rounds in one step; floor() or a truncating cast would switch the x87
    // rounding mode back and forth, which made scoring several times slower.
    const std::int64_t v = std::llrint(value * 10000.0L);
    const std::int64_t whole = v >= 0 ? (v + 5000) / 10000 : (v - 5000) / 10000;
    return Clamp32(whole);
}

std::int32_t PercentRound(long double value)
{
    constexpr long double Limit = 1e14L;
    if (!(value > -Limit && value < Limit))
        return Saturate(value);
    return Clamp32(static_cast<std::int64_t>(std::trunc(value + 0.5L)));
}

} // namespace zeb
