/*
 * Exports a fixed set of respondents to a CSV, a tab-separated and a text file through the test
 * helpers, imports each file back, and compares every field plus the raw record body. Expected
 * models the one change the trip is allowed to make to a record, so everything else must survive
 * byte for byte. The second test looks at the CSV bytes themselves: a quote inside a last name
 * must be doubled, and the line must then read back with every later field in its own place.
 */
#include "TransferTestSupport.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zeb {
namespace {

using test::Respondent;
using test::TempDir;

// What an import gives back for an exported respondent: the same record, except that every
// response outside "12345" comes back as "*".
TRespData Expected(const TRespData& exported)
{
    TRespData r = exported;
    // Items are numbered from 1 up to and including ItemCount; any item whose ResponseValue is
    // zero is replaced by NoResponse.
    for (int i = 1; i <= ItemCount; ++i)
        if (TRespData::ResponseValue(r.Responses[i]) == 0)
            r.Responses[i] = NoResponse;
    return r;
}

// Six respondents chosen to stress quoting and field limits: apostrophes, commas, embedded and
// doubled quotes, a tab, non-ASCII bytes, long names and identifier, zero and negative ages,
// negative and large scale scores, and an entirely empty record.
std::vector<TRespData> People()
{
    std::vector<TRespData> people;
    people.push_back(Respondent("O'Neil", "Ann", "", "123", 45, "F", std::string(96, '3')));
    people.push_back(Respondent("Smith, Jr.", "Mary \"Mo\"", "\"", "0042", 0, "", "12345 *7x" + std::string(40, '5')));
    people.push_back(Respondent("M\xfcller", "Zo\xeb", "A\tB", "", 99, "M", ""));
    // Only this respondent and the next get scale scores; the others keep the default values,
    // which must also survive the trip.
    people.back().ScaleScores = TScaleValues{{10, 20, 30, 40, 50, 60, 70, 280}};
    people.push_back(Respondent(std::string(25, 'L'), std::string(25, 'F'), std::string(25, 'M'), std::string(15, '9'), 7, "F",
                                std::string(48, '1') + std::string(48, '4')));
    people.back().ScaleScores = TScaleValues{{-7, 0, 999, 1, 2, 3, 4, 5}};
    people.push_back(Respondent("\"\"", ",", "a\"\"b", "\"1\"", -5, "M", "5"));
    people.push_back(Respondent("", "", "", "", 0, "", ""));
    return people;
}

TEST(ImportExportRoundTrip, EveryFormatGivesTheRespondentsBack)
{
    TempDir dir;
    const std::vector<TRespData> people = People();
    // The exporter and importer are picked from the file name's extension, so one loop covers all
    // three formats against the same respondents.
    for (const char* name : {"all.CSV", "all.TAB", "all.TXT"}) {
        test::ExportAll(dir.File(name), people);
        const std::vector<TRespData> back = test::ImportAll(dir.File(name));
        // ASSERT rather than EXPECT, so a short or long result stops the format before back[k] is
        // indexed out of range.
        ASSERT_EQ(back.size(), people.size()) << name;
        for (std::size_t k = 0; k < people.size(); ++k) {
            const TRespData expected = Expected(people[k]);
            EXPECT_EQ(back[k].LastName.Str(), expected.LastName.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].FirstName.Str(), expected.FirstName.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].MiddleName.Str(), expected.MiddleName.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].IDNumber.Str(), expected.IDNumber.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].Age, expected.Age) << name << " #" << k;
            EXPECT_EQ(back[k].Gender.Str(), expected.Gender.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].Responses.Str(), expected.Responses.Str()) << name << " #" << k;
            EXPECT_EQ(back[k].ScaleScores.Values(), expected.ScaleScores.Values()) << name << " #" << k;
            // Nothing else differs: signature, version, reserved fields.
            EXPECT_EQ(std::memcmp(back[k].BodyBytes(), expected.BodyBytes(), RespBodySize), 0) << name << " #" << k;
        }
    }
}

TEST(ImportExportRoundTrip, QuoteInNameNoLongerShiftsTheLine)
{
    // Written unescaped, the quote in the last name closed the quoted part early and every
    // later field landed one item off; doubled, the line reads back field for field.
    TempDir dir;
    TRespData r = Respondent("O\"Neil", "Ann", "", "5", 33, "F", "12345");
    // A score at the far end of the record shows up wrong if any field before it had shifted.
    r.ScaleScores[1] = 44;
    test::ExportAll(dir.File("q.CSV"), {r});
    const std::string bytes = test::ReadFileBytes(dir.File("q.CSV"));
    // Text fields are quoted and the inner quote doubled, while age, gender and each response are
    // bare fields; "12345" holds five items, so the sixth is written as "*".
    EXPECT_NE(bytes.find("\r\n\"O\"\"Neil\",\"Ann\",\"\",\"5\",33,F,1,2,3,4,5,*,"), std::string::npos);
    const auto back = test::ImportAll(dir.File("q.CSV"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].LastName.Str(), "O\"Neil");
    EXPECT_EQ(back[0].FirstName.Str(), "Ann");
    EXPECT_EQ(back[0].Age, 33);
    EXPECT_EQ(back[0].Responses.Str().substr(0, 6), "12345*");
    EXPECT_EQ(back[0].ScaleScores[1], 44);
}

} // namespace
} // namespace zeb
