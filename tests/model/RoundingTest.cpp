/*
 * Checks the two rounding functions the scorer relies on. ScaledRound rounds first to four
 * decimals and then to an integer, with halves away from zero, and clamps at the int32 limits.
 * PercentRound turns a percentage into a whole number. Each case sits on an edge: 2.49996 becomes
 * 2.5000 and so 3, while 2.49994 becomes 2.4999 and so 2.
 */
#include "model/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace zeb {
namespace {

// Negative values mirror positive ones; out-of-range values clamp to the int32 limits instead of
// wrapping, and 3e9 is just past the maximum.
TEST(Rounding, ScaledRoundEdges)
{
    const struct {
        long double value;
        std::int32_t expected;
    } cases[] = {
        {0.0L, 0},
        {2.5L, 3},        {3.5L, 4},        {4.5L, 5}, // halves away from zero, never to even
        {2.49996L, 3},    {2.49994L, 2},    {2.4999L, 2},   {2.50004L, 3},
        {47.99999L, 48},  {47.49996L, 48},  {47.49994L, 47},
        {0.5L, 1},        {0.49996L, 1},    {0.4L, 0},
        {-0.4L, 0},       {-0.49996L, -1},  {-0.5L, -1},
        {-2.5L, -3},      {-2.49996L, -3},  {-2.49994L, -2}, {-72.5L, -73},
        {52.5L, 53},      {47.5L, 48},      {1e6L + 0.5L, 1000001},
        {1e20L, std::numeric_limits<std::int32_t>::max()},
        {-1e20L, std::numeric_limits<std::int32_t>::min()},
        {3e9L, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledRound(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(Rounding, ScaledRoundWorksInExtendedPrecision)
{
    // 16 x 47 / 15 = 50.1333..., 35 x 3 / 2 = 52.5, 96 x 375 / 95 = 378.947...
    EXPECT_EQ(ScaledRound(static_cast<long double>(47) * 16 / 15), 50);
    // Exactly 52.5 in extended precision, so the half goes up to 53.
    EXPECT_EQ(ScaledRound(static_cast<long double>(3) * 35 / 2), 53);
    EXPECT_EQ(ScaledRound(static_cast<long double>(375) * 96 / 95), 379);
    // A value a hair below k + 0.5 that the first rounding at four decimals lifts to it.
    EXPECT_EQ(ScaledRound(2.5L - 1e-12L), 3);
    EXPECT_EQ(ScaledRound(-2.5L + 1e-12L), -3);
}

// 95/96 x 100 = 98.96 gives 99 and 84/96 x 100 = 87.5 gives 88. Below zero the cases move toward
// zero: -0.6 gives 0 and -1.6 gives -1.
TEST(Rounding, PercentRound)
{
    const struct {
        long double value;
        std::int32_t expected;
    } cases[] = {
        {95.0L / 96 * 100, 99}, {84.0L / 96 * 100, 88}, {12.0L / 96 * 100, 13}, {100, 100},
        {0, 0},                 {99.4999L, 99},         {-0.4L, 0},             {-0.6L, 0},
        {-1.6L, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentRound(c.value), c.expected) << static_cast<double>(c.value);
}

} // namespace
} // namespace zeb
