/*
 * Checks ToStored and FromStored, which convert a TRespData to and from its stored record. The
 * first 205 bytes, through the responses, are copied as they are. Each scale score is narrowed to
 * two bytes, and the reserved values follow at 221. FromStored fills the body back but leaves
 * ScoreSource alone, and both directions cut a damaged string length byte to its field's capacity.
 */
#include "model/StoredResp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zeb {
namespace {

// Fills every field. The responses cycle through "12345* " by item % 7, so answers, '*' and blanks
// all occur, and Reserved holds a negative value.
TRespData FullRecord()
{
    TRespData r;
    r.FreeLink = 0;
    r.LastName = "O'Neil";
    r.FirstName = "Ann";
    r.MiddleName = "Marie";
    r.IDNumber = "123456789012345";
    r.Gender = "F";
    r.Age = 45;
    for (int item = 1; item <= ItemCount; ++item)
        r.Responses[item] = "12345* "[item % 7];
    for (int i = 1; i <= ScaleCount; ++i)
        r.ScaleScores[i] = 10 * i;
    r.Reserved[0] = 1;
    r.Reserved[1] = -2;
    r.Reserved[2] = 3;
    return r;
}

TEST(StoredResp, LayoutAndRoundTrip)
{
    const TRespData r = FullRecord();
    const TStoredResp stored = ToStored(r);

    EXPECT_EQ(std::memcmp(stored.data(), r.BodyBytes(), 205), 0);
    for (int i = 1; i <= ScaleCount; ++i) {
        // Scale i takes two bytes from 205 + 2(i - 1), low byte first; 10 x i stays below 256, so
        // the high byte is 0.
        EXPECT_EQ(stored[205 + 2 * (i - 1)], 10 * i) << "scale " << i;
        EXPECT_EQ(stored[206 + 2 * (i - 1)], 0) << "scale " << i;
    }
    // Reserved values follow from 221, two bytes each, with -2 as FE FF.
    EXPECT_EQ(stored[221], 1);
    EXPECT_EQ(stored[223], 0xFE);
    EXPECT_EQ(stored[224], 0xFF);
    EXPECT_EQ(stored[225], 3);

    TRespData back;
    back.ScoreSource = ScoreSourceScaleScores;
    FromStored(stored, back);
    EXPECT_EQ(std::memcmp(back.BodyBytes(), r.BodyBytes(), RespBodySize), 0);
    EXPECT_EQ(back.ScoreSource, ScoreSourceScaleScores) << "never stored, so left alone";
}

// A typed 40000 reads back as 40000 - 65536 = -25536, 65536 keeps only zero bits, and 32768 wraps
// to -32768.
TEST(StoredResp, ScaleScoresKeepOnlyTheirLow16BitsSignExtended)
{
    const struct {
        std::int32_t typed;
        std::int32_t readBack;
    } cases[] = {
        {40000, -25536}, {-40000, 25536}, {32767, 32767}, {32768, -32768},
        {-32768, -32768}, {65536, 0},     {-1, -1},       {80, 80},
    };
    for (const auto& c : cases) {
        TRespData r;
        r.ScaleScores[4] = c.typed;
        TRespData back;
        FromStored(ToStored(r), back);
        EXPECT_EQ(back.ScaleScores[4], c.readBack) << c.typed;
    }
}

TEST(StoredResp, DamagedLengthBytesAreCutToCapacity)
{
    TStoredResp stored = ToStored(FullRecord());
    const struct {
        std::size_t offset;
        int capacity;
    } fields[] = {{4, 4}, {11, 25}, {37, 25}, {63, 25}, {89, 15}, {105, 1}};
    for (const auto& f : fields)
        stored[f.offset] = 0xF0;

    TRespData back;
    FromStored(stored, back);
    const std::uint8_t* body = back.BodyBytes();
    for (const auto& f : fields)
        EXPECT_EQ(body[f.offset], f.capacity) << "offset " << f.offset;

    // The same cut on the way to the disk.
    std::uint8_t damaged[RespBodySize];
    std::memcpy(damaged, FullRecord().BodyBytes(), RespBodySize);
    for (const auto& f : fields)
        damaged[f.offset] = 0xF0;
    TRespData damagedRecord;
    damagedRecord.SetBodyBytes(damaged);
    const TStoredResp written = ToStored(damagedRecord);
    for (const auto& f : fields)
        EXPECT_EQ(written[f.offset], f.capacity) << "offset " << f.offset;
}

} // namespace
} // namespace zeb
