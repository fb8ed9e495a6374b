#pragma once
// The two rounding rules of scoring. Both take a value computed in extended precision (long
// double: a 64-bit mantissa on x86-64), so that results do not depend on where intermediate
// values happen to be rounded.
//
// ScaledRound: multiply by 10000 and round to the nearest integer v, ties to even; then
// (v + 5000) / 10000 when v >= 0, (v - 5000) / 10000 when v < 0, truncating toward zero.
// That is rounding to the nearest whole number with halves away from zero, after a first
// rounding at four decimals, so 2.49996 gives 3 and -2.5 gives -3. Results beyond the 32-bit
// range are held at its ends.
//
// PercentRound: add 0.5 and truncate toward zero.

#include <cstdint>

namespace zeb {

std::int32_t ScaledRound(long double value);
std::int32_t PercentRound(long double value);

} // namespace zeb
