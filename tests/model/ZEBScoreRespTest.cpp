#include "model/ZEBScoreResp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace zeb {
namespace {

// A key that is easy to work by hand: items 1-16 are scale 1, 17-32 scale 2, and so on; the
// last four items of each scale are reverse-keyed; Scale A is the first six items of scales 1..5
// and the first five of scale 6 (all forward-keyed). Norms, the same for every index:
// male 50/10 (T = raw), female 50/4 (T = 2.5 raw - 75), combined 60/10 (T = raw - 10).
TInstrumentContent HandKey()
{
    TInstrumentContent content{};
    for (int i = 0; i < ItemCount; ++i) {
        const int scale = i / 16 + 1;
        const int k = i % 16;
        content.itemKey[i].scale = static_cast<std::int8_t>(k >= 12 ? -scale : scale);
        content.itemKey[i].composite = (k < 6 && scale < 6) || (k < 5 && scale == 6) ? 1 : 0;
    }
    for (int j = 0; j < ScaleCount; ++j) {
        content.norms[0][j] = {50.0, 10.0};
        content.norms[1][j] = {50.0, 4.0};
        content.norms[2][j] = {60.0, 10.0};
    }
    return content;
}

TZEBScoreResp HandScorer() { return TZEBScoreResp(TZEBScoreKey(HandKey())); }

std::string Filled(char c) { return std::string(96, c); }
std::string With(std::string r, int item, char c)
{
    r[static_cast<std::size_t>(item - 1)] = c;
    return r;
}

TEST(ZEBScoreResp, StartsAtZero)
{
    TZEBScoreResp s;
    EXPECT_EQ(s.MissingCount, 0);
    EXPECT_EQ(s.PercentScorable, 0);
    for (const TScaleValues* v : {&s.RawScores, &s.MaleT, &s.MalePercentile, &s.FemaleT, &s.FemalePercentile, &s.CombinedT, &s.CombinedPercentile})
        EXPECT_EQ(*v, TScaleValues{});
    EXPECT_EQ(s.Respondent(), nullptr);
    EXPECT_THROW(s.Score(), std::logic_error);
}

TEST(ZEBScoreResp, RawScoringWithProration)
{
    std::string onlyTwo = Filled('*');
    onlyTwo[0] = '1';
    onlyTwo[1] = '2';
    std::string scale2Missing = Filled('3');
    for (int item = 17; item <= 32; ++item)
        scale2Missing[item - 1] = '*';

    const struct {
        const char* what;
        std::string responses;
        TScaleValues raw;
        int missing;
        int percent;
    } cases[] = {
        {"all 1: reverse items count 5", Filled('1'), {{32, 32, 32, 32, 32, 32, 35, 192}}, 0, 100},
        {"all 5: reverse items count 1", Filled('5'), {{64, 64, 64, 64, 64, 64, 175, 384}}, 0, 100},
        {"all 3, one item missing (45 x 16 / 15 = 48)", With(Filled('3'), 1, '*'), {{48, 48, 48, 48, 48, 48, 105, 288}}, 1, 99},
        // 59 x 16 / 15 = 62.93; 170 x 35 / 34 = 175; 379 x 96 / 95 = 382.99
        {"all 5, forward item 1 blank", With(Filled('5'), 1, ' '), {{63, 64, 64, 64, 64, 64, 175, 383}}, 1, 99},
        // 63 x 16 / 15 = 67.2; 383 x 96 / 95 = 387.03
        {"all 5, reverse item 13 out of range", With(Filled('5'), 13, '6'), {{67, 64, 64, 64, 64, 64, 175, 387}}, 1, 99},
        // Scale 2 gone: 0; Scale A 87 x 35 / 29 = 105; total 240 x 96 / 80 = 288; 80 / 96 = 83.3 %
        {"every item of scale 2 missing", scale2Missing, {{48, 0, 48, 48, 48, 48, 105, 288}}, 16, 83},
        // Scale A: 3 x 35 / 2 = 52.5 rounds away from zero
        {"two items answered", onlyTwo, {{24, 0, 0, 0, 0, 0, 53, 144}}, 94, 2},
        {"nothing answered", Filled('*'), {}, 96, 0},
        {"short text: unreached items are missing", "3333", {{48, 0, 0, 0, 0, 0, 105, 288}}, 92, 4},
    };
    for (const auto& c : cases) {
        TZEBScoreResp s = HandScorer();
        TScaleValues raw;
        raw.Fill(-1);
        s.ScoreResponses(c.responses, raw);
        EXPECT_EQ(raw, c.raw) << c.what;
        EXPECT_EQ(s.MissingCount, c.missing) << c.what;
        EXPECT_EQ(s.PercentScorable, c.percent) << c.what;
    }
}

TEST(ZEBScoreResp, TypedScaleScoresTAndPercentileBoundaries)
{
    TRespData r;
    r.ScaleScores = TScaleValues{{19, 20, 80, 81, 0, 50, 60, 999}};
    TZEBScoreResp s = HandScorer();
    s.Attach(r);
    s.Score();

    EXPECT_EQ(r.ScoreSource, ScoreSourceScaleScores);
    // Index 8 is the sum of 1..6, whatever was typed there.
    EXPECT_EQ(s.RawScores, (TScaleValues{{19, 20, 80, 81, 0, 50, 60, 250}}));
    EXPECT_EQ(s.MissingCount, 0);
    EXPECT_EQ(s.PercentScorable, 0);

    EXPECT_EQ(s.MaleT, (TScaleValues{{19, 20, 80, 81, 0, 50, 60, 250}}));
    EXPECT_EQ(s.MalePercentile, (TScaleValues{{0, 0, 99, 99, 0, 50, 84, 99}}));
    // Not clamped: negative and above 100. -27.5 and 127.5 round away from zero.
    EXPECT_EQ(s.FemaleT, (TScaleValues{{-28, -25, 125, 128, -75, 50, 75, 550}}));
    EXPECT_EQ(s.FemalePercentile, (TScaleValues{{0, 0, 99, 99, 0, 50, 99, 99}}));
    EXPECT_EQ(s.CombinedT, (TScaleValues{{9, 10, 70, 71, -10, 40, 50, 240}}));
    EXPECT_EQ(s.CombinedPercentile, (TScaleValues{{0, 0, 98, 98, 0, 16, 50, 99}}));
    EXPECT_EQ(&s.TScores(NormGroup::Female), &s.FemaleT);
    EXPECT_EQ(&s.Percentiles(NormGroup::Combined), &s.CombinedPercentile);
}

// Each case sits where one step of the T-score arithmetic decides the result.
TEST(ZEBScoreResp, TScoreArithmeticSteps)
{
    TInstrumentContent content = HandKey();
    // Mean and SD are first made single precision: 128.1f and 1.2f give T = 32.4999..., where
    // exact arithmetic would give 32.5 and so 33.
    content.norms[0][0] = {128.1, 1.2};
    // The quotient is rounded to single precision: z = 96.249992 gives T = 1012.49992; the
    // extended quotient 96.2499962 would round at four decimals to 1012.5 and so to 1013.
    content.norms[0][1] = {10.0, 2.4};
    // z = -0.15 is -0.1500000006 in single precision: T = 48.49999994 reaches 48.5 only through
    // the first rounding at four decimals, then rounds away from zero.
    content.norms[0][2] = {50.0, 20.0};

    TRespData r;
    r.ScaleScores = TScaleValues{{126, 241, 47, 0, 0, 0, 0, 0}};
    TZEBScoreResp s{TZEBScoreKey(content)};
    s.Attach(r);
    s.Score();
    EXPECT_EQ(s.MaleT[1], 32);
    EXPECT_EQ(s.MaleT[2], 1012);
    EXPECT_EQ(s.MaleT[3], 49);
}

TEST(ZEBScoreResp, ResponsesWinOverTypedScores)
{
    TRespData r;
    r.Responses = Filled('3');
    r.ScaleScores = TScaleValues{{10, 10, 10, 10, 10, 10, 10, 60}};
    TZEBScoreResp s = HandScorer();
    s.Attach(r);
    s.Score();
    EXPECT_EQ(r.ScoreSource, ScoreSourceResponses);
    EXPECT_EQ(s.RawScores, (TScaleValues{{48, 48, 48, 48, 48, 48, 105, 288}}));
    EXPECT_EQ(s.MaleT, s.RawScores);
    EXPECT_EQ(s.PercentScorable, 100);
}

TEST(ZEBScoreResp, NothingToScore)
{
    TRespData r;
    r.Responses = Filled(' ');
    r.ScaleScores[3] = -4; // negative scores count as none typed
    TZEBScoreResp s = HandScorer();
    s.Attach(r);
    s.Score();
    EXPECT_EQ(r.ScoreSource, ScoreSourceNone);
    EXPECT_EQ(s.RawScores, TScaleValues{});
    EXPECT_EQ(s.MissingCount, 96);
    EXPECT_EQ(s.PercentScorable, 0);
    EXPECT_EQ(s.FemaleT[1], -75);
    EXPECT_EQ(s.FemalePercentile[1], 0);
}

TEST(ZEBScoreResp, ScoringAgainResetsEveryResult)
{
    TRespData answered;
    answered.Responses = With(Filled('4'), 5, '*');
    TRespData typed;
    typed.ScaleScores[1] = 30;

    TZEBScoreResp s = HandScorer();
    s.Attach(answered);
    s.Score();
    ASSERT_EQ(s.PercentScorable, 99);
    ASSERT_EQ(s.MissingCount, 1);

    s.Attach(typed);
    s.Score();
    EXPECT_EQ(s.MissingCount, 0);
    EXPECT_EQ(s.PercentScorable, 0);
    EXPECT_EQ(s.RawScores, (TScaleValues{{30, 0, 0, 0, 0, 0, 0, 30}}));
}

TEST(ZEBScoreResp, BuiltInNormsByGroupAndIndex)
{
    // Cross-check against the content table with plain double arithmetic (no value here is
    // near a rounding edge).
    TRespData r;
    r.Responses = Filled('4');
    TZEBScoreResp s;
    s.Attach(r);
    s.Score();
    for (int g = 1; g <= NormGroupCount; ++g)
        for (int j = 1; j <= ScaleCount; ++j) {
            const TNormEntry& norm = ZEBContent.norms[g - 1][j - 1];
            const double t = 10 * (s.RawScores[j] - norm.mean) / norm.sd + 50;
            EXPECT_EQ(s.TScores(g)[j], static_cast<int>(std::floor(t + 0.5))) << "group " << g << " index " << j;
            EXPECT_EQ(s.Percentiles(g)[j], PercentileOfT(s.TScores(g)[j]));
        }
}

TEST(ZEBScoreResp, PercentileTable)
{
    const struct {
        int t;
        int percentile;
    } cases[] = {
        {-40, 0}, {19, 0}, {20, 0},  {23, 0},  {24, 1},  {28, 1},  {29, 2},   {30, 2},  {31, 3},
        {32, 4},  {33, 4}, {34, 5},  {35, 7},  {39, 14}, {40, 16}, {49, 46},  {50, 50}, {51, 54},
        {59, 82}, {60, 84}, {66, 95}, {67, 96}, {68, 96}, {69, 97}, {70, 98}, {71, 98}, {72, 99},
        {79, 99}, {80, 99}, {81, 99}, {250, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentileOfT(c.t), c.percentile) << "T " << c.t;
    for (int t = PercentileFirstT + 1; t <= PercentileLastT; ++t)
        EXPECT_LE(PercentileOfT(t - 1), PercentileOfT(t)) << "T " << t;
}

} // namespace
} // namespace zeb
