/*
 * Checks TRespData's fixed-size body: the byte layout of its fields, what Clear writes, how string
 * fields are cut to capacity and guarded against damaged length bytes, the derived display texts,
 * and the static helpers that classify responses and scale scores. The offsets used below show the
 * layout. A four-byte FreeLink sits at 0, mostly length-prefixed strings fill bytes 4 to 106, and
 * a two-byte Age sits at 107. The 96 responses take bytes 109 to 204, four-byte scale scores start
 * at 205, and two-byte reserved values follow them.
 */
#include "model/RespData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

// Copies the RespBodySize bytes of the body, so whole bodies compare and print as vectors.
std::vector<std::uint8_t> Body(const TRespData& r) { return {r.BodyBytes(), r.BodyBytes() + RespBodySize}; }

// Clear must leave every body byte zero except these: a length of 3 with three characters at
// offset 4, a 1 at byte 9, and '*' in every response byte. It must also reset ScoreSource, which
// lies outside the body.
TEST(RespData, ClearedRecordBytes)
{
    TRespData r;
    r.LastName = "Someone";
    r.ScaleScores[3] = 12;
    r.ScoreSource = ScoreSourceResponses;
    r.Clear();

    std::vector<std::uint8_t> expected(RespBodySize, 0);
    expected[4] = 3;
    expected[5] = 'Z';
    expected[6] = 'E';
    expected[7] = 'B';
    expected[9] = 1;
    for (int i = 109; i < 205; ++i)
        expected[i] = '*';
    EXPECT_EQ(Body(r), expected);
    EXPECT_EQ(r.ScoreSource, ScoreSourceNone);
    EXPECT_EQ(r.ListText(), "");
    EXPECT_EQ(r.FullName(), "");
    EXPECT_FALSE(TRespData::HasResponses(r.Responses));
    EXPECT_FALSE(TRespData::HasScaleScores(r.ScaleScores));
}

TEST(RespData, FieldsAreLittleEndianAtTheirOffsets)
{
    TRespData r;
    r.FreeLink = 0x11223344;
    r.LastName = "Smith";
    r.Gender = "F";
    r.Age = 300;
    r.Responses[1] = '1';
    r.Responses[96] = '5';
    r.ScaleScores[1] = -2;
    r.ScaleScores[8] = 0x01020304;
    r.Reserved[2] = 7;

    const auto b = Body(r);
    EXPECT_EQ((std::vector<std::uint8_t>{b[0], b[1], b[2], b[3]}), (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(b[11], 5);
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 17), "Smith");
    EXPECT_EQ(b[17], 0);
    EXPECT_EQ(b[105], 1);
    EXPECT_EQ(b[106], 'F');
    // Age 300 is 0x012C, stored low byte first in bytes 107 and 108.
    EXPECT_EQ(b[107], 0x2C);
    EXPECT_EQ(b[108], 0x01);
    // Responses are indexed from 1: item 1 is byte 109 and item 96 is byte 204.
    EXPECT_EQ(b[109], '1');
    EXPECT_EQ(b[204], '5');
    // -2 in two's complement, low byte first.
    EXPECT_EQ((std::vector<std::uint8_t>{b[205], b[206], b[207], b[208]}), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    // ScaleScores[8] sits at 205 + 7 x 4 = 233.
    EXPECT_EQ((std::vector<std::uint8_t>{b[233], b[234], b[235], b[236]}), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    // Reserved[2] at 241 = 237 + 2 x 2, so each reserved value takes two bytes.
    EXPECT_EQ(b[241], 7);

    EXPECT_EQ(r.ScaleScores[1], -2);
    EXPECT_EQ(r.Age, 300);
    EXPECT_EQ(static_cast<std::int32_t>(r.FreeLink), 0x11223344);
}

TEST(RespData, StringsAreCutToCapacityAndTailsCleared)
{
    TRespData r;
    r.LastName = std::string(30, 'x');
    // Thirty characters are cut to LastName's 25.
    EXPECT_EQ(r.LastName.Str(), std::string(25, 'x'));
    r.LastName = "Li";
    EXPECT_EQ(r.LastName.Str(), "Li");
    const auto b = Body(r);
    // Byte 11 is the length and bytes 12 and 13 hold "Li", so bytes 14 to 36 must have been
    // cleared of the longer value's tail.
    for (int i = 11 + 1 + 2; i < 37; ++i)
        EXPECT_EQ(b[i], 0) << "byte " << i;

    r.Gender = "MF";
    // Gender holds one character and IDNumber fifteen.
    EXPECT_EQ(r.Gender.Str(), "M");
    r.IDNumber = "1234567890123456789";
    EXPECT_EQ(r.IDNumber.Str(), "123456789012345");

    // A damaged length byte never reads past the field.
    std::vector<std::uint8_t> bytes = Body(r);
    // A length of 200 is past the 25-byte capacity, and Length must report the capacity instead.
    bytes[11] = 200;
    r.SetBodyBytes(bytes.data());
    EXPECT_EQ(r.LastName.Length(), 25);
}

TEST(RespData, ResponsesAssignmentFillsUnreachedItems)
{
    // Shorter text leaves the remaining items '*' (5 + 91 = 96), and longer text is cut to 96.
    TRespData r;
    r.Responses = "12345";
    EXPECT_EQ(r.Responses.Str(), "12345" + std::string(91, '*'));
    r.Responses = std::string(100, '3');
    EXPECT_EQ(r.Responses.Str(), std::string(96, '3'));
}

// One row of the table below: the five fields to set, then the expected ListText and FullName.
struct Names {
    const char* last;
    const char* first;
    const char* middle;
    const char* gender;
    const char* id;
    const char* listText;
    const char* fullName;
};

TEST(RespData, ListTextAndFullName)
{
    // The rows show the rules. M and F become Male and Female, another gender letter is dropped,
    // an ID is bracketed, and blanks inside fields are kept. FullName joins the non-empty first,
    // middle and last names with single spaces, and the last row shows only the outer blanks of
    // the joined name removed.
    const Names cases[] = {
        {"Smith", "John", "A", "M", "1234", "Smith, John A : Male [1234]", "John A Smith"},
        {"Smith", "", "", "", "1234", "Smith, [1234]", "Smith"},
        {"", "", "", "M", "", "Male ", ""},
        {"", "", "", "F", "77", "Female [77]", ""},
        {"Doe", "Jane", "", "F", "", "Doe, Jane : Female ", "Jane Doe"},
        {"Doe", "", "", "X", "", "Doe, ", "Doe"},
        {"", "Ann", "B", "", "", "Ann B ", "Ann B"},
        {"", "", "", "", "", "", ""},
        {" Lee ", " Al", "", "", " 9 ", " Lee ,  Al [ 9 ]", "Al  Lee"},
    };
    for (const auto& c : cases) {
        TRespData r;
        r.LastName = c.last;
        r.FirstName = c.first;
        r.MiddleName = c.middle;
        r.Gender = c.gender;
        r.IDNumber = c.id;
        EXPECT_EQ(r.ListText(), c.listText) << c.listText;
        EXPECT_EQ(r.FullName(), c.fullName) << c.listText;
    }
}

TEST(RespData, IDTextTrimsBlanksOnly)
{
    TRespData r;
    r.IDNumber = "  0042 ";
    // Spaces are trimmed at both ends, but a tab is kept.
    EXPECT_EQ(r.IDText(), "0042");
    r.IDNumber = "\t1";
    EXPECT_EQ(r.IDText(), "\t1");
}

TEST(RespData, ResponseValues)
{
    // Only '1' to '5' give their value; '0', '*', '6', blank, '9', a letter and byte 0xFF all give
    // 0.
    const std::string chars = "012345*6 9a\xff";
    const int values[] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < chars.size(); ++i)
        EXPECT_EQ(TRespData::ResponseValue(chars[i]), values[i]) << "'" << chars[i] << "'";
}

TEST(RespData, ResponseComparisonsCountEveryNonAnswerAsMissing)
{
    const std::string stars(96, '*');
    std::string blanks(96, ' ');
    std::string mixed = stars;
    // Blank, '9' and '0' are non-answers, just like '*'.
    mixed[10] = ' ';
    mixed[20] = '9';
    mixed[30] = '0';

    EXPECT_FALSE(TRespData::HasResponses(stars));
    EXPECT_FALSE(TRespData::HasResponses(mixed));
    // Strings that differ only in which non-answer they hold compare equal, and an empty string
    // counts as 96 missing items.
    EXPECT_FALSE(TRespData::ResponsesDiffer(stars, blanks));
    EXPECT_FALSE(TRespData::ResponsesDiffer(stars, mixed));
    EXPECT_FALSE(TRespData::ResponsesDiffer(stars, ""));

    std::string one = stars;
    one[95] = '5';
    EXPECT_TRUE(TRespData::HasResponses(one));
    EXPECT_TRUE(TRespData::ResponsesDiffer(stars, one));
    // Item 96 is unreached in the 95-character string and so counts as missing, which differs from
    // the '5'.
    EXPECT_TRUE(TRespData::ResponsesDiffer(one, one.substr(0, 95)));
    std::string other = one;
    other[95] = '4';
    EXPECT_TRUE(TRespData::ResponsesDiffer(one, other));
    // Only the 96 items count.
    EXPECT_FALSE(TRespData::HasResponses(stars + "3"));
}

TEST(RespData, ScaleScoreChecks)
{
    // A default TScaleValues holds no scores, and all-negative values count as none; one positive
    // value at index 8 is enough.
    TScaleValues none;
    TScaleValues negative;
    negative.Fill(-5);
    TScaleValues one;
    one[8] = 1;

    EXPECT_FALSE(TRespData::HasScaleScores(none));
    EXPECT_FALSE(TRespData::HasScaleScores(negative));
    EXPECT_TRUE(TRespData::HasScaleScores(one));
    EXPECT_FALSE(TRespData::ScaleScoresDiffer(one, one));
    EXPECT_TRUE(TRespData::ScaleScoresDiffer(one, none));
    TScaleValues seven;
    seven[7] = 1;
    // The same number of scores at different indexes still differ.
    EXPECT_TRUE(TRespData::ScaleScoresDiffer(one, seven));
}

// Assign must copy the whole body, FreeLink and Reserved included, and also ScoreSource.
TEST(RespData, AssignCopiesBodyAndScoreSource)
{
    TRespData source;
    source.FreeLink = 9;
    source.LastName = "Roe";
    source.Age = 41;
    source.Responses = std::string(96, '2');
    source.ScaleScores[5] = 33;
    source.Reserved[0] = 4;
    source.ScoreSource = ScoreSourceScaleScores;

    TRespData copy;
    copy.Assign(source);
    EXPECT_EQ(Body(copy), Body(source));
    EXPECT_EQ(copy.ScoreSource, ScoreSourceScaleScores);
}

} // namespace
} // namespace zeb
