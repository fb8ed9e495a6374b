#pragma once
// The respondent record as the respondent data file holds it: 227 bytes.
//
//   OFFSET  SIZE  FIELD        DESCRIPTION
//        0   205  (body)       bytes 0..204 of the in-memory body (RespData.h): engine link,
//                              Signature, Version, names, IDNumber, Gender, Age, Responses
//      205    16  ScaleScores  8 x signed 16-bit: the low 16 bits of each 32-bit scale score
//      221     6  Reserved     3 x signed 16-bit
//
// Reading sign-extends each 16-bit scale score, so a score outside -32768..32767 does not
// survive a store and read (40000 comes back as -25536). Strings are copied with their
// capacities (4, 25, 25, 25, 15, 1): a length byte above the capacity is cut to it. What the
// store does to these bytes on disk (scrambling, the engine's use of bytes 0..3) is its own
// business.

#include "model/RespData.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeb {

inline constexpr std::size_t StoredRespSize = 227;
inline constexpr std::size_t StoredScaleScoresOffset = 205;
inline constexpr std::size_t StoredReservedOffset = 221;

using TStoredResp = std::array<std::uint8_t, StoredRespSize>;

// `stored` points at StoredRespSize bytes.
void ToStored(const TRespData& respondent, std::uint8_t* stored);
// Fills the body of `respondent` from `stored`; ScoreSource, which is never stored, is left as
// it was.
void FromStored(const std::uint8_t* stored, TRespData& respondent);

// The start of the stored record up to the end of the fields of the respondent's list line
// (FreeLink, Signature, Version, the names, IDNumber, Gender): a walk that only lists reads no
// more.
inline constexpr std::size_t StoredListHeadSize = 107;
// Fills those fields of `respondent` from the first StoredListHeadSize bytes of a stored record,
// cutting each string to its capacity as FromStored does; the rest is left as it was.
void ListFieldsFromStored(const std::uint8_t* head, TRespData& respondent);

TStoredResp ToStored(const TRespData& respondent);
void FromStored(const TStoredResp& stored, TRespData& respondent);

} // namespace zeb
