#pragma once
// The instrument content the scorer is built from: the scoring key of the 96 items and the norms
// of the three comparison groups. The values in use are the demonstration content of
// ZEBContent.cpp.

#include "model/ScaleValues.h"

#include <cstdint>

namespace zeb {

inline constexpr int NormGroupCount = 3;

namespace NormGroup {
inline constexpr int Male = 1;
inline constexpr int Female = 2;
inline constexpr int Combined = 3;
} // namespace NormGroup

struct TItemKeyEntry {
    // Content scale 1..6; negative for a reverse-keyed item (scored 6 - response).
    std::int8_t scale;
    // 1 when the item also counts toward Scale A (index 7), else 0.
    std::int8_t composite;
};

struct TNormEntry {
    double mean;
    double sd;
};

struct TInstrumentContent {
    TItemKeyEntry itemKey[ItemCount];          // item 1 first
    TNormEntry norms[NormGroupCount][ScaleCount]; // group 1 male, 2 female, 3 combined; index 1 first
};

// The content built into this program.
extern const TInstrumentContent ZEBContent;

} // namespace zeb
