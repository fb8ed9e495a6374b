// The built-in instrument content must keep the shape the scorer and the reports rely on,
// whatever its values; and one property of scoring holds for any key of that shape.

#include "model/ZEBScoreResp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

namespace zeb {
namespace {

TEST(ZEBContent, KeyShape)
{
    const TZEBScoreKey key;
    int items[ContentScaleCount + 1] = {};
    int reversed[ContentScaleCount + 1] = {};
    int composite[ContentScaleCount + 1] = {};
    std::set<int> quarters[ContentScaleCount + 1];
    for (int item = 1; item <= ItemCount; ++item) {
        const int s = key.Scale(item);
        ASSERT_GE(std::abs(s), 1) << "item " << item;
        ASSERT_LE(std::abs(s), ContentScaleCount) << "item " << item;
        ASSERT_TRUE(key.Composite(item) == 0 || key.Composite(item) == 1) << "item " << item;
        ++items[std::abs(s)];
        reversed[std::abs(s)] += s < 0;
        composite[std::abs(s)] += key.Composite(item);
        quarters[std::abs(s)].insert((item - 1) / 24);
    }
    int compositeTotal = 0;
    for (int s = 1; s <= ContentScaleCount; ++s) {
        EXPECT_EQ(items[s], ScaleItemCount[s]) << "scale " << s;
        EXPECT_GT(reversed[s], 0) << "scale " << s << " has no reverse-keyed item";
        EXPECT_LT(reversed[s], items[s]) << "scale " << s << " has no forward-keyed item";
        EXPECT_GT(composite[s], 0) << "Scale A draws nothing from scale " << s;
        EXPECT_EQ(quarters[s].size(), 4u) << "scale " << s << " is not spread over the questionnaire";
        compositeTotal += composite[s];
    }
    // Scale A is exactly the composite items, and the content scales together make up the total.
    EXPECT_EQ(compositeTotal, ScaleItemCount[Scale::ScaleA]);
    EXPECT_EQ(std::accumulate(items + 1, items + 1 + ContentScaleCount, 0), ScaleItemCount[Scale::TotalTypeA]);
}

TEST(ZEBContent, NormsArePlausible)
{
    const TZEBScoreKey key;
    for (int j = 1; j <= ScaleCount; ++j) {
        // Responses score 1 to 5, so a 16-item scale spans 16 to 80, and its SD must lie between
        // 64 / 20 = 3.2 and 64 / 4 = 16.
        const double lowest = ScaleItemCount[j];
        const double highest = 5.0 * ScaleItemCount[j];
        for (int g = 1; g <= NormGroupCount; ++g) {
            const double mean = key.Mean(g, j);
            const double sd = key.SD(g, j);
            EXPECT_GT(mean, lowest + 2 * sd) << "group " << g << " index " << j;
            EXPECT_LT(mean, highest - 2 * sd) << "group " << g << " index " << j;
            EXPECT_GT(sd, (highest - lowest) / 20) << "group " << g << " index " << j;
            EXPECT_LT(sd, (highest - lowest) / 4) << "group " << g << " index " << j;
            // One decimal place, as published.
            EXPECT_NEAR(mean * 10, std::round(mean * 10), 1e-9) << "group " << g << " index " << j;
            EXPECT_NEAR(sd * 10, std::round(sd * 10), 1e-9) << "group " << g << " index " << j;
        }
        const double male = key.Mean(NormGroup::Male, j);
        const double female = key.Mean(NormGroup::Female, j);
        const double combined = key.Mean(NormGroup::Combined, j);
        // The sexes must differ by less than half the combined SD, and the combined mean and SD
        // must lie between theirs.
        EXPECT_NE(male, female) << "index " << j;
        EXPECT_LT(std::abs(male - female), key.SD(NormGroup::Combined, j) / 2) << "index " << j;
        EXPECT_GE(combined, std::min(male, female)) << "index " << j;
        EXPECT_LE(combined, std::max(male, female)) << "index " << j;
        EXPECT_GE(key.SD(NormGroup::Combined, j), std::min(key.SD(NormGroup::Male, j), key.SD(NormGroup::Female, j)));
        EXPECT_LE(key.SD(NormGroup::Combined, j), std::max(key.SD(NormGroup::Male, j), key.SD(NormGroup::Female, j)));
    }
    // The total is the sum of the content scales, so are its means.
    for (int g = 1; g <= NormGroupCount; ++g) {
        double sum = 0;
        for (int j = 1; j <= ContentScaleCount; ++j)
            sum += key.Mean(g, j);
        EXPECT_NEAR(sum, key.Mean(g, Scale::TotalTypeA), 1e-9) << "group " << g;
    }
}

// A random key of the fixed shape: 16 items per content scale, both keyings, 35 composite items.
TInstrumentContent RandomKey(std::mt19937& rng)
{
    TInstrumentContent content{};
    // A shuffled permutation of item indexes; the k-th shuffled item goes to scale k / 16 + 1,
    // giving six blocks of 16.
    std::vector<int> order(ItemCount);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (int k = 0; k < ItemCount; ++k) {
        const int scale = k / 16 + 1;
        // The threshold is drawn anew for each item, from 1 to 8. The first item of every block is
        // always reverse-keyed and its items 8 to 15 never are, so every scale gets both keyings
        // as KeyShape demands.
        const bool reverse = k % 16 < 1 + static_cast<int>(rng() % 8);
        content.itemKey[order[k]].scale = static_cast<std::int8_t>(reverse ? -scale : scale);
    }
    // A second shuffle picks the 35 composite items without regard to scale.
    std::shuffle(order.begin(), order.end(), rng);
    for (int k = 0; k < 35; ++k)
        content.itemKey[order[k]].composite = 1;
    // Uniform norms, since this test checks only raw scores.
    for (auto& group : content.norms)
        for (auto& norm : group)
            norm = {50.0, 10.0};
    return content;
}

TEST(ZEBContent, AllThreesScoreTheMiddleWhateverTheKey)
{
    // A fixed seed, so every run draws the same 20 random keys after the built-in one.
    std::mt19937 rng(1234);
    for (int round = 0; round <= 20; ++round) {
        // Round 0 is the built-in key.
        TZEBScoreResp s = round == 0 ? TZEBScoreResp() : TZEBScoreResp(TZEBScoreKey(RandomKey(rng)));
        TRespData r;
        r.Responses = std::string(96, '3');
        s.Attach(r);
        s.Score();
        // Every item scores 3 under either keying, so each content scale gets 16 x 3 = 48, Scale A
        // 35 x 3 = 105 and the total 96 x 3 = 288.
        EXPECT_EQ(s.RawScores, (TScaleValues{{48, 48, 48, 48, 48, 48, 105, 288}})) << "key " << round;
        EXPECT_EQ(s.MissingCount, 0) << "key " << round;
        EXPECT_EQ(s.PercentScorable, 100) << "key " << round;
        EXPECT_EQ(r.ScoreSource, ScoreSourceResponses) << "key " << round;
    }
}

} // namespace
} // namespace zeb
