#pragma once
// The eight score indexes of the questionnaire and the small array type that holds one value per
// index. Records, the scorer, export and reports all count the indexes from 1, in this order:
//   1 Impatience, 2 Anger, 3 Work Involvement, 4 Time Urgency, 5 Job Dissatisfaction,
//   6 Competitiveness, 7 Scale A (the composite), 8 Total Type A (all items).
// TScaleValues is indexed the same way, 1..8, so code reads like the tables it implements.

#include <array>
#include <cassert>
#include <cstdint>

namespace zeb {

inline constexpr int ItemCount = 96;   // items of the questionnaire, numbered 1..96
inline constexpr int ScaleCount = 8;   // score indexes, numbered 1..8
inline constexpr int ContentScaleCount = 6;

namespace Scale {
inline constexpr int Impatience = 1;
inline constexpr int Anger = 2;
inline constexpr int WorkInvolvement = 3;
inline constexpr int TimeUrgency = 4;
inline constexpr int JobDissatisfaction = 5;
inline constexpr int Competitiveness = 6;
inline constexpr int ScaleA = 7;
inline constexpr int TotalTypeA = 8;
} // namespace Scale

// Eight signed 32-bit values, index 1..8.
struct TScaleValues {
    std::array<std::int32_t, ScaleCount> values{};

    constexpr std::int32_t& operator[](int index)
    {
        assert(index >= 1 && index <= ScaleCount);
        return values[static_cast<std::size_t>(index - 1)];
    }
    constexpr std::int32_t operator[](int index) const
    {
        assert(index >= 1 && index <= ScaleCount);
        return values[static_cast<std::size_t>(index - 1)];
    }
    constexpr void Fill(std::int32_t value) { values.fill(value); }
    constexpr auto begin() { return values.begin(); }
    constexpr auto end() { return values.end(); }
    constexpr auto begin() const { return values.begin(); }
    constexpr auto end() const { return values.end(); }

    friend constexpr bool operator==(const TScaleValues&, const TScaleValues&) = default;
};

// Number of items behind each index: used for proration and for the range a typed scale score
// may take (0 .. 5 x the count).
inline constexpr TScaleValues ScaleItemCount{{16, 16, 16, 16, 16, 16, 35, 96}};

} // namespace zeb
