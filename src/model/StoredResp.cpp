/*
 * Converts a respondent record between its in-memory body and the 227-byte stored layout. Both
 * directions copy the first 205 bytes unchanged, except that string length bytes are cut to their
 * capacities. They then move the eight scale scores and three reserved values as little-endian
 * 16-bit pairs. The static_asserts tie the stored offsets to the in-memory layout so that the raw
 * copies line up.
 */
#include "model/StoredResp.h"

#include <cstring>

namespace zeb {
namespace {

// The strings of the first 205 bytes: where each starts and its capacity.
struct StringField {
    std::size_t offset;
    int capacity;
};
// Each string begins with a length byte at its offset; only that byte is checked and lowered,
// never the characters after it.
constexpr StringField StringFields[] = {
    {offsetof(TRespBody, Signature), 4},  {offsetof(TRespBody, LastName), 25},
    {offsetof(TRespBody, FirstName), 25}, {offsetof(TRespBody, MiddleName), 25},
    {offsetof(TRespBody, IDNumber), 15},  {offsetof(TRespBody, Gender), 1},
};

// The raw copies of 205 and 107 bytes depend on these offsets, so a change to the body layout
// stops the build here instead of shifting fields.
static_assert(offsetof(TRespBody, ScaleScores) == StoredScaleScoresOffset);
static_assert(offsetof(TRespBody, Age) == StoredListHeadSize);
static_assert(StoredReservedOffset + 3 * 2 == StoredRespSize);

// Cuts each string of the first 205 bytes to its capacity.
void CutStrings(std::uint8_t* body)
{
    for (const auto& field : StringFields)
        if (body[field.offset] > field.capacity)
            body[field.offset] = static_cast<std::uint8_t>(field.capacity);
}

// Copies the shared first 205 bytes, cutting each string to its capacity.
void CopyCommonPart(const std::uint8_t* from, std::uint8_t* to)
{
    std::memcpy(to, from, StoredScaleScoresOffset);
    CutStrings(to);
}

// Keeps only the low 16 bits, low byte first: -2 is written as FE FF.
void PutInt16(std::uint8_t* at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(bits);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetInt16(const std::uint8_t* at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

} // namespace

void ToStored(const TRespData& respondent, std::uint8_t* stored)
{
    CopyCommonPart(respondent.BodyBytes(), stored);
    for (int i = 1; i <= ScaleCount; ++i)
        PutInt16(stored + StoredScaleScoresOffset + 2 * (i - 1), respondent.ScaleScores[i]);
    for (int i = 0; i < 3; ++i)
        PutInt16(stored + StoredReservedOffset + 2 * i, respondent.Reserved[i]);
}

void FromStored(const std::uint8_t* stored, TRespData& respondent)
{
    // Zeroed so that body bytes past the shared 205 carry no old data into SetBodyBytes; the
    // scores and reserved values are set after it.
    std::uint8_t body[RespBodySize] = {};
    CopyCommonPart(stored, body);
    respondent.SetBodyBytes(body);
    for (int i = 1; i <= ScaleCount; ++i)
        respondent.ScaleScores[i] = GetInt16(stored + StoredScaleScoresOffset + 2 * (i - 1));
    for (int i = 0; i < 3; ++i)
        respondent.Reserved[i] = GetInt16(stored + StoredReservedOffset + 2 * i);
}

TStoredResp ToStored(const TRespData& respondent)
{
    TStoredResp stored{};
    ToStored(respondent, stored.data());
    return stored;
}

void FromStored(const TStoredResp& stored, TRespData& respondent) { FromStored(stored.data(), respondent); }

void ListFieldsFromStored(const std::uint8_t* head, TRespData& respondent)
{
    // Copies over the start of the respondent's own body in place, so every field past the first
    // 107 bytes keeps its value.
    auto* body = reinterpret_cast<std::uint8_t*>(static_cast<TRespBody*>(&respondent));
    std::memcpy(body, head, StoredListHeadSize);
    CutStrings(body);
}

} // namespace zeb
