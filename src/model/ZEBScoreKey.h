#pragma once
// TZEBScoreKey: the fixed tables of scoring, filled from the built-in instrument content
// (ZEBContent.cpp) when the key is constructed; and the percentile table shared by all groups.

#include "model/ScaleValues.h"
#include "model/ZEBContent.h"

#include <array>
#include <cstdint>

namespace zeb {

class TZEBScoreKey {
public:
    // Filled from the built-in content.
    TZEBScoreKey();
    // Filled from other content of the same shape (tests score against keys of their own).
    explicit TZEBScoreKey(const TInstrumentContent& content);

    // Item 1 first (ItemScale[0] is item 1). |value| is the item's content scale 1..6; a
    // negative value marks a reverse-keyed item.
    std::array<std::int32_t, ItemCount> ItemScale{};
    // Item 1 first; 1 when the item counts toward Scale A (index 7), else 0.
    std::array<std::int32_t, ItemCount> ItemComposite{};
    // Group 1 (male) first, index 1 first: NormMean[0][0] is the male mean of Impatience.
    std::array<std::array<double, ScaleCount>, NormGroupCount> NormMean{};
    std::array<std::array<double, ScaleCount>, NormGroupCount> NormSD{};

    // The same, with the numbers the tables are known by: item 1..96, group 1..3, index 1..8.
    std::int32_t Scale(int item) const { return ItemScale[static_cast<std::size_t>(item - 1)]; }
    std::int32_t Composite(int item) const { return ItemComposite[static_cast<std::size_t>(item - 1)]; }
    double Mean(int group, int index) const { return NormMean[static_cast<std::size_t>(group - 1)][static_cast<std::size_t>(index - 1)]; }
    double SD(int group, int index) const { return NormSD[static_cast<std::size_t>(group - 1)][static_cast<std::size_t>(index - 1)]; }
};

// Percentile rank of each whole T-score from 20 to 80 (PercentileTable[0] is T 20).
inline constexpr int PercentileFirstT = 20;
inline constexpr int PercentileLastT = 80;
extern const std::array<std::int32_t, PercentileLastT - PercentileFirstT + 1> PercentileTable;

// 0 below T 20, 99 above T 80, the table between.
inline std::int32_t PercentileOfT(std::int32_t t)
{
    if (t < PercentileFirstT)
        return 0;
    if (t > PercentileLastT)
        return 99;
    return PercentileTable[static_cast<std::size_t>(t - PercentileFirstT)];
}

} // namespace zeb
