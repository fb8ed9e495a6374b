#include "model/ZEBScoreResp.h"

#include "model/Rounding.h"

#include <cassert>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace zeb {

void TZEBScoreResp::ScoreResponses(std::string_view responses, TScaleValues& rawScores)
{
    std::int64_t sums[ScaleCount] = {};
    std::int32_t missing[ScaleCount] = {};
    constexpr int A = Scale::ScaleA - 1;
    constexpr int Total = Scale::TotalTypeA - 1;
    MissingCount = 0;

    for (std::size_t i = 0; i < static_cast<std::size_t>(ItemCount); ++i) {
        const std::int32_t s = m_key.ItemScale[i];
        const std::int32_t w = m_key.ItemComposite[i];
        const int scale = std::abs(s) - 1;
        assert(scale >= 0 && scale < ContentScaleCount);
        int v = i < responses.size() ? TRespData::ResponseValue(responses[i]) : 0;
        if (v == 0) {
            ++MissingCount;
            ++missing[scale];
            if (w > 0)
                ++missing[A];
            ++missing[Total];
        } else if (s < 0) {
            v = 6 - v;
        }
        sums[scale] += v;
        sums[A] += static_cast<std::int64_t>(v) * w;
        sums[Total] += v;
    }

    for (int j = 1; j <= ScaleCount; ++j) {
        const std::int32_t n = ScaleItemCount[j];
        const std::int32_t answered = n - missing[j - 1];
        rawScores[j] = answered == 0 ? 0 : ScaledRound(static_cast<long double>(sums[j - 1]) * n / answered);
    }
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
