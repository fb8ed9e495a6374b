#include "model/ZEBScoreResp.h"

#include "model/Rounding.h"

#include <cassert>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace zeb {
namespace {

// The scored value of a response character: [0] forward-keyed, [1] reverse-keyed (6 - value);
// 0 for a missing response either way. One look-up instead of two branches per item.
struct TScoredValueTable {
    std::uint8_t value[2][256]{};
    constexpr TScoredValueTable()
    {
        for (int c = 0; c < 256; ++c) {
            const int v = detail::ResponseValueOf.value[c];
            value[0][c] = static_cast<std::uint8_t>(v);
            value[1][c] = static_cast<std::uint8_t>(v == 0 ? 0 : 6 - v);
        }
    }
};
constexpr TScoredValueTable ScoredValue{};

} // namespace

void TZEBScoreResp::ScoreResponses(std::string_view responses, TScaleValues& rawScores)
{
    // Sums and missing counts of the six content scales, then Scale A and the total. Kept in
    // separate locals rather than one array so the loop carries no dependency through memory.
    std::int32_t sums[ContentScaleCount] = {};
    std::int32_t missing[ContentScaleCount] = {};
    std::int64_t sumA = 0;
    std::int32_t sumTotal = 0;
    std::int32_t missingA = 0;
    std::int32_t missingTotal = 0;

    const std::size_t answered = responses.size() < static_cast<std::size_t>(ItemCount) ? responses.size() : ItemCount;
    for (std::size_t i = 0; i < static_cast<std::size_t>(ItemCount); ++i) {
        const std::int32_t s = m_key.ItemScale[i];
        const std::int32_t w = m_key.ItemComposite[i];
        const int scale = (s < 0 ? -s : s) - 1;
        assert(scale >= 0 && scale < ContentScaleCount);
        const int v = i < answered ? ScoredValue.value[s < 0][static_cast<unsigned char>(responses[i])] : 0;
        const int isMissing = v == 0;
        sums[scale] += v;
        sumA += static_cast<std::int64_t>(v) * w;
        sumTotal += v;
        missing[scale] += isMissing;
        missingA += isMissing & (w > 0);
        missingTotal += isMissing;
    }
    MissingCount = missingTotal;

    const auto prorate = [](std::int64_t sum, std::int32_t n, std::int32_t m) {
        return n == m ? 0 : ScaledRound(static_cast<long double>(sum) * n / (n - m));
    };
    for (int j = 1; j <= ContentScaleCount; ++j)
        rawScores[j] = prorate(sums[j - 1], ScaleItemCount[j], missing[j - 1]);
    rawScores[Scale::ScaleA] = prorate(sumA, ScaleItemCount[Scale::ScaleA], missingA);
    rawScores[Scale::TotalTypeA] = prorate(sumTotal, ScaleItemCount[Scale::TotalTypeA], missingTotal);
    PercentScorable = PercentRound(static_cast<long double>(ItemCount - MissingCount) / ItemCount * 100);
}

void TZEBScoreResp::Score()
{
    if (m_respondent == nullptr)
        throw std::logic_error("No respondent is attached to the scorer");
    TRespData& record = *m_respondent;

    // PercentScorable is reset too, so that a scorer used again for a record of typed scale
    // scores does not keep the previous respondent's percentage.
    MissingCount = 0;
    PercentScorable = 0;
    for (TScaleValues* values : {&RawScores, &MaleT, &MalePercentile, &FemaleT, &FemalePercentile, &CombinedT, &CombinedPercentile})
        values->Fill(0);

    if (TRespData::HasResponses(record.Responses))
        record.ScoreSource = ScoreSourceResponses;
    else if (TRespData::HasScaleScores(record.ScaleScores))
        record.ScoreSource = ScoreSourceScaleScores;
    else
        record.ScoreSource = ScoreSourceNone;

    if (record.ScoreSource == ScoreSourceScaleScores) {
        std::int64_t total = 0;
        for (int j = 1; j <= Scale::ScaleA; ++j)
            RawScores[j] = record.ScaleScores[j];
        for (int j = 1; j <= ContentScaleCount; ++j)
            total += RawScores[j];
        // Typed scores come from 16-bit storage, but a record straight from an import may hold
        // anything: keep the sum inside 32 bits instead of letting it wrap.
        if (total > std::numeric_limits<std::int32_t>::max())
            total = std::numeric_limits<std::int32_t>::max();
        if (total < std::numeric_limits<std::int32_t>::min())
            total = std::numeric_limits<std::int32_t>::min();
        RawScores[Scale::TotalTypeA] = static_cast<std::int32_t>(total);
    } else {
        ScoreResponses(record.Responses, RawScores);
    }

    struct GroupResults {
        int group;
        TScaleValues& t;
        TScaleValues& percentile;
    };
    for (const GroupResults& r : {GroupResults{NormGroup::Male, MaleT, MalePercentile},
                                  GroupResults{NormGroup::Female, FemaleT, FemalePercentile},
                                  GroupResults{NormGroup::Combined, CombinedT, CombinedPercentile}}) {
        const int g = r.group;
        for (int j = 1; j <= ScaleCount; ++j) {
            const float mean = static_cast<float>(m_key.Mean(g, j));
            const float sd = static_cast<float>(m_key.SD(g, j));
            const float z = static_cast<float>((static_cast<long double>(RawScores[j]) - mean) / sd);
            r.t[j] = ScaledRound(10.0L * z + 50.0L);
            r.percentile[j] = PercentileOfT(r.t[j]);
        }
    }
}

const TScaleValues& TZEBScoreResp::TScores(int group) const
{
    switch (group) {
    case NormGroup::Male: return MaleT;
    case NormGroup::Female: return FemaleT;
    case NormGroup::Combined: return CombinedT;
    }
    throw std::out_of_range("Norm group must be 1, 2 or 3");
}

const TScaleValues& TZEBScoreResp::Percentiles(int group) const
{
    switch (group) {
    case NormGroup::Male: return MalePercentile;
    case NormGroup::Female: return FemalePercentile;
    case NormGroup::Combined: return CombinedPercentile;
    }
    throw std::out_of_range("Norm group must be 1, 2 or 3");
}

} // namespace zeb
