#pragma once
// TZEBScoreResp: scores one respondent. Create one per respondent, Attach the record, call
// Score, read the public results. Every result starts at zero.
//
// From responses: each content scale sums its items (reverse-keyed items as 6 - response),
// Scale A sums its 35 items, the total sums all 96; an index with missing items is prorated to
// its full item count (ScaledRound of sum x n / (n - missing)), and is 0 when all its items are
// missing. From typed scale scores (when the record has no answer at all): indexes 1..7 as typed,
// the total recomputed as the sum of 1..6. Then, for each norm group and index,
// z = (raw - mean) / SD in single precision, T = ScaledRound(10 z + 50), never clamped, and the
// percentile from the percentile table.

#include "model/RespData.h"
#include "model/ScaleValues.h"
#include "model/ZEBScoreKey.h"

#include <cstdint>
#include <string_view>

namespace zeb {

class TZEBScoreResp {
public:
    // Scores with the built-in key and norms.
    TZEBScoreResp() = default;
    // Scores with the given key instead.
    explicit TZEBScoreResp(const TZEBScoreKey& key) : m_key(key) {}

    // Refers to the record until the scorer is destroyed or another record is attached; the
    // scorer never owns it. Nothing is computed.
    void Attach(TRespData& respondent) { m_respondent = &respondent; }
    TRespData* Respondent() const { return m_respondent; }

    // Computes every result for the attached record and sets its ScoreSource. Throws
    // std::logic_error when no record is attached.
    void Score();

    // Raw scoring with proration of 96 response characters (items beyond the end of a shorter
    // text count as missing); also sets MissingCount and PercentScorable.
    void ScoreResponses(std::string_view responses, TScaleValues& rawScores);

    const TZEBScoreKey& Key() const { return m_key; }

    // T-scores and percentiles of norm group 1 (male), 2 (female) or 3 (combined).
    const TScaleValues& TScores(int group) const;
    const TScaleValues& Percentiles(int group) const;

    std::int32_t MissingCount = 0;    // items whose response is not "1".."5"
    std::int32_t PercentScorable = 0; // percentage of the 96 items that were scorable
    TScaleValues RawScores;
    TScaleValues MaleT, MalePercentile;
    TScaleValues FemaleT, FemalePercentile;
    TScaleValues CombinedT, CombinedPercentile;

private:
    TZEBScoreKey m_key;
    TRespData* m_respondent = nullptr;
};

} // namespace zeb
