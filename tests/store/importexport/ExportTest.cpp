/*
 * Tests exporting respondents to comma, tab and fixed-column text files: the extension rule that
 * picks the format, the exact bytes of header and data lines, quoting, fixed column widths with
 * their zero-padded signed numbers, file creation and removal, numbered errors, and that export
 * leaves the record as it was. Expected score columns come from ScoresOf, which runs the scorer
 * itself, so the tests follow the scorer rather than fixed numbers. CommaHeader spells out the
 * header that both delimited formats share, the tab one with tabs in place of commas.
 */
#include "TransferTestSupport.h"

#include "TempDir.h"

#include "model/ZEBScoreResp.h"
#include "platform/ZebError.h"
#include "store/ExportDelim.h"
#include "store/ExportFixedAscii.h"

#include <gtest/gtest.h>

#include "platform/FileRoutines.h"

#include <algorithm>
#include <cstring>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::Respondent;
using test::TempDir;

// The 34 score values of a respondent as the scorer gives them, in export order.
std::vector<std::int32_t> ScoresOf(const TRespData& respondent)
{
    // The caller's record is const, so the scorer is attached to a copy.
    TRespData copy = respondent;
    TZEBScoreResp scorer;
    scorer.Attach(copy);
    scorer.Score();
    std::vector<std::int32_t> scores;
    // The order is male T, male percentile, female T, female percentile, then the missing count
    // and the percent scorable; with eight per group, as in CommaHeader, that makes the 34 values.
    for (const TScaleValues* group : {&scorer.MaleT, &scorer.MalePercentile, &scorer.FemaleT, &scorer.FemalePercentile})
        scores.insert(scores.end(), group->begin(), group->end());
    scores.push_back(scorer.MissingCount);
    scores.push_back(scorer.PercentScorable);
    return scores;
}

// A score as the fixed format writes it: six characters, zeros in front, a minus sign after them.
std::string ZeroPadded(std::int32_t value)
{
    const std::string text = std::to_string(value);
    // For example 45 gives "000045" and -12 gives "000-12", because the zeros go in front of the
    // whole text, sign included; a text of six or more characters is left whole.
    return text.size() >= 6 ? text : std::string(6 - text.size(), '0') + text;
}

std::string CommaHeader()
{
    std::string h = "Last Name,First Name,Middle Name,ID Number,Age,Gender,";
    // Every label is followed by a comma, the last one (PSC) too.
    for (int i = 1; i <= 96; ++i)
        h += "R" + std::to_string(i) + ",";
    for (int i = 1; i <= 8; ++i)
        h += "S" + std::to_string(i) + ",";
    h += "Check1,Check2,Check3,";
    for (const char* g : {"MTS", "MPC", "FTS", "FPC"})
        for (int i = 1; i <= 8; ++i)
            h += g + std::to_string(i) + ",";
    return h + "MIS,PSC,";
}

TEST(ImportExportFileType, ExtensionDecides)
{
    struct Case {
        const char* name;
        int type;
    };
    // The match ignores case, and the extension only has to start with csv, tab or txt ("a.CSVX",
    // "a.txt2"); only the part after the last dot counts ("a.b.TAB"), and a dot in a folder name
    // does not ("dir.csv/a").
    for (const Case& c : {Case{"a.csv", FileTypeComma}, Case{"A.CSV", FileTypeComma}, Case{"x/a.Tab", FileTypeTab},
                          Case{"a.TXT", FileTypeFixed}, Case{"a.CSVX", FileTypeComma}, Case{"a.txt2", FileTypeFixed},
                          Case{"a.DAT", FileTypeUnknown}, Case{"a", FileTypeUnknown}, Case{"a.cs", FileTypeUnknown},
                          Case{"dir.csv/a", FileTypeUnknown}, Case{"a.b.TAB", FileTypeTab}})
        EXPECT_EQ(TImportExport::FileType(c.name), c.type) << c.name;
}

TEST(ExportDelim, CommaExampleByteForByte)
{
    TempDir dir;
    const TRespData r = Respondent("O'Neil", "Ann", "", "123", 45, "F", std::string(96, '3'));
    test::ExportAll(dir.File("out.CSV"), {r});

    // Text fields are quoted while age and gender are bare; each field ends in a comma and each
    // line in CR LF.
    std::string line = "\"O'Neil\",\"Ann\",\"\",\"123\",45,F,";
    for (int i = 0; i < 96; ++i)
        line += "3,";
    line += "0,0,0,0,0,0,0,0,"; // scale scores
    line += "0,0,0,";           // reserved
    const std::vector<std::int32_t> scores = ScoresOf(r);
    ASSERT_EQ(scores.size(), 34u);
    EXPECT_EQ(scores[32], 0);   // nothing missing
    EXPECT_EQ(scores[33], 100); // all scorable
    for (std::int32_t s : scores)
        line += std::to_string(s) + ",";
    EXPECT_EQ(ReadFileBytes(dir.File("out.CSV")), CommaHeader() + "\r\n" + line + "\r\n");
}

TEST(ExportDelim, TabFileUsesTabsAndTheSameFields)
{
    TempDir dir;
    const TRespData r = Respondent("Lee", "Bo", "K", "9", 30, "M", std::string(96, '1'));
    test::ExportAll(dir.File("out.tab"), {r});
    const std::string bytes = ReadFileBytes(dir.File("out.tab"));
    std::string header = CommaHeader();
    std::replace(header.begin(), header.end(), ',', '\t');
    // Swapping commas for tabs gives the expected tab line only because no field of r holds a
    // comma or a quote, so the two formats differ here only in the separator.
    std::string comma = TExportDelim::DelimDataLine(r, ',');
    std::replace(comma.begin(), comma.end(), ',', '\t');
    EXPECT_EQ(bytes, header + "\r\n" + comma + "\r\n");
}

TEST(ExportDelim, QuotesInsideValuesAreDoubled)
{
    TRespData r = Respondent("O\"Neil", "\"", "a,b", "1\"2\"", 7, "\"", "1,\"4");
    // Each response character is a field of its own: the responses 1, a comma, a quote and 4 give
    // 1, a quoted comma, a doubled quote and 4, and the fifth response is missing, which comes out
    // as *.
    const std::string comma = R"("O""Neil","""","a,b","1""2""",7,"""",1,",","""",4,*,)";
    EXPECT_EQ(TExportDelim::DelimDataLine(r, ',').substr(0, comma.size()), comma);
    // A tab file quotes only what a tab file must.
    std::string tab = R"("O""Neil"|""""|"a,b"|"1""2"""|7|""""|1|,|""""|4|*|)";
    // The '|' marks become tabs; in the tab line the comma response is bare, while quotes are
    // still doubled and names still quoted.
    std::replace(tab.begin(), tab.end(), '|', '\t');
    EXPECT_EQ(TExportDelim::DelimDataLine(r, '\t').substr(0, tab.size()), tab);
}

TEST(ExportFixed, HeaderLabelsAndWidths)
{
    const std::string h = TExportFixedAscii::FixedHeaderLine();
    // The first 50 characters are the sheet label in a 45-wide field and the test label in a
    // 5-wide field.
    EXPECT_EQ(h.substr(0, 50), std::string("Sheet") + std::string(40, ' ') + "Test ");
    // Three names of 25 characters each and an ID of 15 end at column 140.
    EXPECT_EQ(h.substr(50, 90), "Last Name                First Name               Middle Name              ID Number      ");
    // Age and Gender are longer than their widths and are written whole.
    EXPECT_EQ(h.substr(140, 14), "AgeGenderR1   ");
    // After "Age" (3) and "Gender" (6) the five-wide R labels start at 149, while data responses
    // start at 143 after a two-wide age and a one-wide gender.
    EXPECT_EQ(h.substr(149 + 95 * 5, 5), "R96  ");
    std::size_t at = 149 + 96 * 5;
    EXPECT_EQ(h.substr(at, 12), "S1    S2    ");
    // Eight S labels of six characters each.
    at += 8 * 6;
    EXPECT_EQ(h.substr(at, 18), "Check1Check2Check3");
    at += 18;
    EXPECT_EQ(h.substr(at, 6), "MTS1  ");
    // The label 24 places after MTS1 is the first of the fourth group, FTC1 here, while the
    // delimited header calls that group FPC.
    EXPECT_EQ(h.substr(at + 24 * 6, 6), "FTC1  ");
    // substr to the end shows that the header stops right after the 12 characters of MIS and PSC.
    EXPECT_EQ(h.substr(at + 32 * 6), "MIS   PSC   ");
}

TEST(ExportFixed, DataLineColumns)
{
    TRespData r = Respondent("Brown", "Ann", "Q", "4711", 100, "", std::string(95, '2') + "5");
    r.ScaleScores[1] = -7; // scored from responses, so only written
    r.ScaleScores[2] = 480;
    r.ScaleScores[3] = 12;
    const std::string line = TExportFixedAscii::FixedDataLine(r);

    // The sheet field is blank and the test field holds ZEB in data lines.
    EXPECT_EQ(line.substr(0, 45), std::string(45, ' '));
    EXPECT_EQ(line.substr(45, 5), "ZEB  ");
    EXPECT_EQ(line.substr(50, 25), "Brown" + std::string(20, ' '));
    EXPECT_EQ(line.substr(75, 25), "Ann" + std::string(22, ' '));
    EXPECT_EQ(line.substr(100, 25), "Q" + std::string(24, ' '));
    EXPECT_EQ(line.substr(125, 15), "4711           ");
    // The three-digit age takes a third column and shifts everything after it by one.
    EXPECT_EQ(line.substr(140, 3), "100");
    EXPECT_EQ(line.substr(143, 1), " "); // empty gender
    EXPECT_EQ(line.substr(144, 96), std::string(95, '2') + "5");
    // Scale scores are three wide and zero-padded with the sign after the zeros: -7, 480 and 12
    // give "0-7", "480" and "012", and the five unset scales give zeros.
    EXPECT_EQ(line.substr(240, 24), "0-7480012000000000000000");
    // Three reserved fields of five zeros each.
    EXPECT_EQ(line.substr(264, 15), "000000000000000");
    const std::vector<std::int32_t> scores = ScoresOf(r);
    // 279 is the usual 278 plus the extra age column, followed by 34 six-wide scores.
    ASSERT_EQ(line.size(), 279u + 34 * 6);
    for (std::size_t k = 0; k < 34; ++k)
        EXPECT_EQ(line.substr(279 + 6 * k, 6), ZeroPadded(scores[k])) << "score column " << k;

    // A one-digit age is padded with a space on the right.
    r.Age = 7;
    r.Gender = "M";
    // The age is written left-justified, so 7 becomes "7 " followed by the gender.
    EXPECT_EQ(TExportFixedAscii::FixedDataLine(r).substr(140, 3), "7 M");
}

TEST(ExportFixed, NegativeScoresKeepTheirSignAfterTheZeros)
{
    // Typed scale scores far below every mean give negative T-scores.
    TRespData r = Respondent("Low", "", "", "", 40, "F", "");
    r.ScaleScores[1] = -60;
    r.ScaleScores[2] = 1;
    const std::vector<std::int32_t> scores = ScoresOf(r);
    // The bounds keep the magnitude at two to four digits, so 5 minus its length gives one to
    // three zeros.
    ASSERT_LT(scores[0], -9);
    ASSERT_GT(scores[0], -10000);
    const std::string line = TExportFixedAscii::FixedDataLine(r);
    // Scale 1 fills its three columns with "-60" and scale 2 gives "001"; with a two-character
    // age, scale 1 starts at 239.
    EXPECT_EQ(line.substr(239, 6), "-60001");
    // The sum of the widths: sheet, test, three names, ID, age, gender, responses, eight scales of
    // 3 and the reserved 15.
    const std::size_t scoreStart = 45 + 5 + 75 + 15 + 2 + 1 + 96 + 8 * 3 + 15;
    const std::string magnitude = std::to_string(-scores[0]);
    EXPECT_EQ(line.substr(scoreStart, 6), std::string(5 - magnitude.size(), '0') + "-" + magnitude);
}

TEST(Export, NothingExportedLeavesNoFile)
{
    TempDir dir;
    for (const char* name : {"none.CSV", "none.TAB", "none.TXT"}) {
        auto exporter = NewExport(TImportExport::FileType(name));
        exporter->Open(dir.File(name));
        // Open creates the file at once, even before anything is written.
        EXPECT_TRUE(FileExists(dir.File(name)));
        exporter->Close();
        EXPECT_FALSE(FileExists(dir.File(name))) << name;
    }
    // An exporter given up without Close still removes its empty file.
    {
        auto exporter = NewExport(FileTypeComma);
        exporter->Open(dir.File("dropped.CSV"));
    }
    // Destroying an exporter without Close removes the file it created but never wrote to.
    EXPECT_FALSE(FileExists(dir.File("dropped.CSV")));
}

TEST(Export, EachRespondentReachesTheFileAtOnce)
{
    // A delete backup writes the respondent and then deletes it from the database: the line
    // must be in the file before the exporter returns, not in a buffer.
    TempDir dir;
    TExportCommaDelim exporter;
    exporter.Open(dir.File("DL010203.CSV"));
    exporter.WriteRespondent(Respondent("Gone", "", "", "1", 50, "M", ""));
    const std::string onDisk = ReadFileBytes(dir.File("DL010203.CSV"));
    // The file is read before Close, so the header and the line must already be on disk.
    EXPECT_EQ(onDisk, CommaHeader() + "\r\n" + TExportDelim::DelimDataLine(Respondent("Gone", "", "", "1", 50, "M", ""), ',') + "\r\n");
    exporter.Close();
}

TEST(Export, FailuresAreNumbered)
{
    TempDir dir;
    TExportCommaDelim exporter;
    try {
        exporter.Open(dir.File("missing/out.CSV"));
        FAIL() << "no error";
    } catch (const ZebError& e) {
        // The text is "Error creating", the file name, then the system's message.
        EXPECT_EQ(e.Number(), 3521);
        EXPECT_EQ(e.Text(), "Error creating " + dir.File("missing/out.CSV") + ": No such file or directory");
    }

    // /dev/full accepts the open and refuses every write.
    TExportTabDelim full;
    full.Open("/dev/full");
    try {
        full.WriteRespondent(Respondent("A", "", "", "", 1, "", ""));
        FAIL() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.Number(), 3522);
        EXPECT_EQ(e.Text(), "Error while exporting: No space left on device");
    }
    // The failure was reported once; closing after it does not raise it again.
    EXPECT_NO_THROW(full.Close());

    // A bulk export finds out at Close.
    TExportFixedAscii bulk;
    // A buffered exporter does not fail on WriteRespondent; the write error comes at Close, and
    // the exporter is closed even so.
    bulk.SetBuffered(true);
    bulk.Open("/dev/full");
    bulk.WriteRespondent(Respondent("A", "", "", "", 1, "", ""));
    try {
        bulk.Close();
        FAIL() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.Number(), 3522);
    }
    EXPECT_FALSE(bulk.IsOpen());
}

TEST(Export, RecordIsNotChangedByExport)
{
    TempDir dir;
    TRespData r = Respondent("Same", "", "", "", 20, "F", std::string(96, '4'));
    const TRespData before = r;
    test::ExportAll(dir.File("x.TXT"), {r});
    // The record body bytes are compared whole, and the score source stays None after an export to
    // the fixed format, which writes scores.
    EXPECT_EQ(std::memcmp(r.BodyBytes(), before.BodyBytes(), RespBodySize), 0);
    EXPECT_EQ(r.ScoreSource, ScoreSourceNone);
}

} // namespace
} // namespace zeb
