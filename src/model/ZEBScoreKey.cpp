/*
 * Copies an instrument content table into the key's flat arrays and defines the percentile table
 * that PercentileOfT reads.
 */
#include "model/ZEBScoreKey.h"

namespace zeb {

// The default key is the built-in content passed to the other constructor.
TZEBScoreKey::TZEBScoreKey() : TZEBScoreKey(ZEBContent) {}

// Widens each 8-bit key entry to 32 bits; both sides are zero-based with item 1 and group 1 first,
// so indexes copy across unchanged.
TZEBScoreKey::TZEBScoreKey(const TInstrumentContent& content)
{
    for (std::size_t i = 0; i < ItemCount; ++i) {
        ItemScale[i] = content.itemKey[i].scale;
        ItemComposite[i] = content.itemKey[i].composite;
    }
    // Groups are outer and indexes inner, as in the content: g 0 is male, and j 7 is Total Type A.
    for (std::size_t g = 0; g < NormGroupCount; ++g)
        for (std::size_t j = 0; j < ScaleCount; ++j) {
            NormMean[g][j] = content.norms[g][j].mean;
            NormSD[g][j] = content.norms[g][j].sd;
        }
}

// T:  20-23 24-28 29-30 31 32-33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49
// %:    0     1     2   3    4    5  7  8 10 12 14 16 18 21 24 27 31 34 38 42 46
// T:  50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67-68 69 70-71 72-80
// %:  50 54 58 62 66 69 73 76 79 82 84 86 88 90 92 93 95   96  97   98    99
const std::array<std::int32_t, PercentileLastT - PercentileFirstT + 1> PercentileTable = {
    0,  0,  0,  0,                      // 20-23
    1,  1,  1,  1,  1,                  // 24-28
    2,  2,                              // 29-30
    3,                                  // 31
    4,  4,                              // 32-33
    5,  7,  8,  10, 12, 14,             // 34-39
    16, 18, 21, 24, 27, 31, 34, 38, 42, 46, // 40-49
    50, 54, 58, 62, 66, 69, 73, 76, 79, 82, // 50-59
    84, 86, 88, 90, 92, 93, 95,         // 60-66
    96, 96,                             // 67-68
    97,                                 // 69
    98, 98,                             // 70-71
    99, 99, 99, 99, 99, 99, 99, 99, 99, // 72-80
};

} // namespace zeb
