/*
 * Tests importing respondents from comma, tab and fixed-column files: the field rule of the
 * delimited reader, how bad or missing values become zeros, asterisks or cut text, where lines end
 * and an import stops, the fixed columns and the test column check, round trips through the
 * exporters, numbered errors, and byte-count progress. ImportAll reads a whole file and
 * ImportError turns a failure into its number, so tables can list each input with its error or 0;
 * cases expecting 0 read the file again to count or check respondents.
 */
#include "TransferTestSupport.h"

#include "TempDir.h"

#include "platform/ZebError.h"
#include "store/ExportDelim.h"
#include "store/ExportFixedAscii.h"
#include "store/ImportDelim.h"
#include "store/ImportFixedAscii.h"

#include <gtest/gtest.h>

#include <optional>

namespace zeb {
namespace {

using test::ImportAll;
using test::TempDir;
using test::WriteFileBytes;

// The number of the error reading the file raises, 0 when it reads without one.
int ImportError(const std::string& fileName)
{
    // Only ZebError is turned into a number; any other exception leaves the test.
    try {
        ImportAll(fileName);
    } catch (const ZebError& e) {
        return e.Number();
    }
    return 0;
}

// Joins n copies of a field, as in Repeat("2,", 96) for 96 responses.
std::string Repeat(const std::string& field, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += field;
    return s;
}

TEST(ImportDelim, FieldRule)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields; // the fields read one after the other
    };
    const Case cases[] = {
        {R"("a,b",c,)", {"a,b", "c"}},                 // a quoted comma stays in the value
        {R"(a b ,  c,)", {"a b", "c"}},                // spaces trimmed, inner spaces kept
        {R"("",x,)", {"", "x"}},                       // empty quoted field
        {R"("O""Neil","Ann",)", {"O\"Neil", "Ann"}},   // doubled quote stands for one
        {R"("""",z)", {"\"", "z"}},                    // a value that is one quote
        {R"("ab"Xc,d)", {"ab", "c", "d"}},             // the character after a closing quote is skipped
        {R"(x"y,z"w,v)", {"xy,z", "", "v"}},           // a quoted part inside a bare field ends it too
        {"last", {"last", "", ""}},                    // the end of the line ends every field
        {R"("open,no close)", {"open,no close", ""}},
        {"\t,a", {"\t", "a"}},                         // only spaces are trimmed
    };
    // pos carries over between calls, so each NextField returns the next field of the same line;
    // once the line is used up, further calls give empty fields, as the "last" case shows.
    for (const Case& c : cases) {
        std::size_t pos = 0;
        const std::string line = c.line;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(TImportDelim::NextField(line, pos, ','), c.fields[i]) << c.line << " field " << i + 1;
    }
}

TEST(ImportDelim, CommaExampleReadsBack)
{
    TempDir dir;
    const TRespData r = test::Respondent("O'Neil", "Ann", "", "123", 45, "F", std::string(96, '3'));
    test::ExportAll(dir.File("x.csv"), {r});
    const std::vector<TRespData> back = ImportAll(dir.File("x.csv"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].LastName.Str(), "O'Neil");
    EXPECT_EQ(back[0].FirstName.Str(), "Ann");
    EXPECT_EQ(back[0].MiddleName.Str(), "");
    EXPECT_EQ(back[0].IDNumber.Str(), "123");
    EXPECT_EQ(back[0].Age, 45);
    EXPECT_EQ(back[0].Gender.Str(), "F");
    EXPECT_EQ(back[0].Responses.Str(), std::string(96, '3'));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(back[0].Reserved[k], 0);
}

// One data line after a header, read with the comma importer.
struct LineCase {
    const char* what;
    std::string line;
    // Expected fields of the first respondent.
    std::string last, first, id;
    int age;
    std::string gender;
    std::string responsesPrefix;
    // ScaleScores[1], read from the first field after the 96 responses; "plain" puts 5 there.
    int scale1;
};

TEST(ImportDelim, LineCases)
{
    const std::string answers = Repeat("2,", 96);
    // In "responses out of range", a response field counts by its first character only when that
    // is 1 to 5: 7, a blank, *, x, 0, an empty field and -1 give *, and 12 gives 1, so the prefix
    // is ****51***3; the 87 threes complete the 96, and no scale field follows, so scale 1 is 0.
    const LineCase cases[] = {
        {"plain", "\"Doe\",\"Jo\",\"\",\"77\",31,M," + answers + "5,", "Doe", "Jo", "77", 31, "M", "22", 5},
        {"responses out of range", "A,B,C,D,1,F,7, ,*,x,5,12,0,,-1," + Repeat("3,", 87), "A", "B", "D", 1, "F", "****51***3", 0},
        {"missing fields at the end", "Short,,,9,", "Short", "", "9", 0, "", std::string(96, '*'), 0},
        {"non-numeric age and scores", "A,,,,4x,M," + answers + "1.5,0-7,", "A", "", "", 0, "M", "2222", 0},
        {"age outside 16 bits", "A,,,,40000,M," + answers + "40000,", "A", "", "", 0, "M", "2", 40000},
        {"negative age", "A,,,,-3,MF," + answers, "A", "", "", -3, "M", "2", 0},
        {"names cut to capacity", std::string(30, 'L') + "," + std::string(30, 'F') + ",," + std::string(20, '9') + ",",
         std::string(25, 'L'), std::string(25, 'F'), std::string(15, '9'), 0, "", "*", 0},
        {"binary bytes", std::string("\x01\xff\x00q,\x80", 6) + ",,,5,", std::string("\x01\xff\x00q", 4), "\x80", "", 5, "", "*", 0},
        {"3000-character line", "Long,,,," + std::string(2990, '4') + ",F," + answers, "Long", "", "", 0, "F", "2", 0},
    };
    // Numbers must be whole: "4x", "1.5" and a 2990-digit age read as 0, age 40000 reads as 0
    // while scale 1 keeps 40000, and -3 is kept. Gender keeps only its first character ("MF" gives
    // "M"), names and ID are cut to 25, 25 and 15, and NUL and high bytes pass through.
    TempDir dir;
    for (const LineCase& c : cases) {
        WriteFileBytes(dir.File("in.CSV"), "header\r\n" + c.line + "\r\n");
        std::vector<TRespData> read;
        ASSERT_NO_THROW(read = ImportAll(dir.File("in.CSV"))) << c.what;
        ASSERT_EQ(read.size(), 1u) << c.what;
        const TRespData& r = read[0];
        EXPECT_EQ(r.LastName.Str(), c.last) << c.what;
        EXPECT_EQ(r.FirstName.Str(), c.first) << c.what;
        EXPECT_EQ(r.IDNumber.Str(), c.id) << c.what;
        EXPECT_EQ(r.Age, c.age) << c.what;
        EXPECT_EQ(r.Gender.Str(), c.gender) << c.what;
        EXPECT_EQ(r.Responses.Str().substr(0, c.responsesPrefix.size()), c.responsesPrefix) << c.what;
        EXPECT_EQ(r.ScaleScores[1], c.scale1) << c.what;
        // Every imported record gets signature ZEB and version 1, whatever the line held.
        EXPECT_EQ(r.Signature.Str(), "ZEB") << c.what;
        EXPECT_EQ(r.Version, 1) << c.what;
    }
}

TEST(ImportDelim, LinesAndEndings)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t count;
        int error;
    };
    const std::string a = "\"A\",,,,1,,";
    const std::string b = "\"B\",,,,2,,";
    // The empty line stops the import, so B is never read; a line of spaces is not empty, and like
    // any line without the delimiter (a tab file read as comma, say) it fails with 3526.
    const Case cases[] = {
        {"CRLF", "h\r\n" + a + "\r\n" + b + "\r\n", 2, 0},
        {"LF", "h\n" + a + "\n" + b + "\n", 2, 0},
        {"no line end at the end", "h\n" + a + "\n" + b, 2, 0},
        {"empty second line ends the import", "h\r\n" + a + "\r\n\r\n" + b + "\r\n", 1, 0},
        {"header only", "Last Name,First Name,\r\n", 0, 0},
        {"empty file", "", 0, 0},
        {"no delimiter", "h\r\nno delimiter here\r\n", 0, 3526},
        {"tab file read as comma", "h\r\nA\tB\tC\r\n", 0, 3526},
        {"blank line of spaces", "h\r\n   \r\n", 0, 3526},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFileBytes(dir.File("in.csv"), c.bytes);
        // A failing file is not read again; a good one is read a second time from the start.
        EXPECT_EQ(ImportError(dir.File("in.csv")), c.error) << c.what;
        if (c.error == 0) {
            const auto read = ImportAll(dir.File("in.csv"));
            EXPECT_EQ(read.size(), c.count) << c.what;
            if (c.count > 0) {
                EXPECT_EQ(read[0].LastName.Str(), "A") << c.what;
            }
            if (c.count > 1) {
                EXPECT_EQ(read[1].Age, 2) << c.what;
            }
        }
    }
}

TEST(ImportDelim, RespondentIsClearedBeforeEachLine)
{
    TempDir dir;
    // The first line gives A, age 33, M and responses 1 and 2; the second holds only B, so its age
    // 0, empty gender and all-asterisk responses show that nothing of A carries over.
    WriteFileBytes(dir.File("in.TAB"), "h\r\nA\t\t\t\t33\tM\t1\t2\r\nB\t\r\n");
    const auto read = ImportAll(dir.File("in.TAB"));
    ASSERT_EQ(read.size(), 2u);
    // Responses fill from the front, and the rest are *.
    EXPECT_EQ(read[0].Responses.Str().substr(0, 3), "12*");
    EXPECT_EQ(read[1].LastName.Str(), "B");
    EXPECT_EQ(read[1].Age, 0);
    EXPECT_EQ(read[1].Gender.Str(), "");
    EXPECT_EQ(read[1].Responses.Str(), std::string(96, '*'));
}

TEST(ImportFixed, Columns)
{
    // Columns: 45 sheet, 5 test, 25 each for last, first (spaces trimmed on both sides) and
    // middle, 15 ID, 2 age ("9 "), 1 gender, 96 responses where a space and 7 become *, then eight
    // 3-wide scales "010", "0-7", "abc", "480" and blanks, giving 10, -7, 0, 480 and 0;
    // "99999trailing" is not checked.
    std::string line = std::string(45, 'x') + "ZEB  " + "Smith" + std::string(20, ' ') + "  John   " + std::string(16, ' ') +
                       std::string(25, ' ') + "   12345       " + "9 " + "M" + "12345 7*" + std::string(88, '3') +
                       "0100-7abc480" + std::string(12, ' ') + "99999" + "trailing";
    TempDir dir;
    WriteFileBytes(dir.File("in.TXT"), line + "\r\n");
    const auto read = ImportAll(dir.File("in.TXT"));
    ASSERT_EQ(read.size(), 1u);
    const TRespData& r = read[0];
    EXPECT_EQ(r.LastName.Str(), "Smith");
    EXPECT_EQ(r.FirstName.Str(), "John");
    EXPECT_EQ(r.MiddleName.Str(), "");
    EXPECT_EQ(r.IDNumber.Str(), "12345");
    EXPECT_EQ(r.Age, 9);
    EXPECT_EQ(r.Gender.Str(), "M");
    EXPECT_EQ(r.Responses.Str(), "12345***" + std::string(88, '3'));
    EXPECT_EQ(r.ScaleScores[1], 10);
    EXPECT_EQ(r.ScaleScores[2], -7);
    EXPECT_EQ(r.ScaleScores[3], 0);
    EXPECT_EQ(r.ScaleScores[4], 480);
    EXPECT_EQ(r.ScaleScores[5], 0);
}

TEST(ImportFixed, TestColumnAndShortLines)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t count;
        int error;
    };
    const std::string sheet(45, ' ');
    // The test column must be blank or exactly ZEB, case included, or the import fails with 3525;
    // a line too short to reach it still reads as one respondent. After a data line, a line with
    // the header labels is checked like data, and its error fails the whole import.
    const Case cases[] = {
        {"blank test column", sheet + "     Lee\r\n", 1, 0},
        {"ZEB", sheet + "ZEB  Lee\n", 1, 0},
        {"other test", sheet + "XYZ  Lee\r\n", 0, 3525},
        {"lower case is another test", sheet + "zeb  Lee\r\n", 0, 3525},
        {"line shorter than the sheet", "abc\r\n", 1, 0},
        {"second line empty", sheet + "ZEB  A\r\n\r\n" + sheet + "ZEB  B\r\n", 1, 0},
        {"a later data line labelled Test", sheet + "ZEB  A\r\nSheet" + std::string(40, ' ') + "Test \r\n", 0, 3525},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFileBytes(dir.File("in.txt"), c.bytes);
        EXPECT_EQ(ImportError(dir.File("in.txt")), c.error) << c.what;
        if (c.error == 0) {
            EXPECT_EQ(ImportAll(dir.File("in.txt")).size(), c.count) << c.what;
        }
    }
}

TEST(ImportFixed, OwnExportHeaderIsSkipped)
{
    TempDir dir;
    const std::vector<TRespData> people = {test::Respondent("First", "", "", "1", 20, "M", "12345"),
                                           test::Respondent("Second", "", "", "2", 30, "F", "54321")};
    // The exported fixed file starts with its header line, which the importer skips, so exactly
    // the two respondents come back.
    test::ExportAll(dir.File("out.TXT"), people);
    const auto read = ImportAll(dir.File("out.TXT"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].LastName.Str(), "First");
    EXPECT_EQ(read[1].Responses.Str().substr(0, 5), "54321");
}

TEST(Import, FailuresAreNumbered)
{
    TempDir dir;
    TImportCommaDelim importer;
    try {
        // This text names the file with no system message after it, unlike the export Open error.
        importer.Open(dir.File("absent.CSV"));
        FAIL() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.Number(), 3523);
        EXPECT_EQ(e.Text(), "Error opening " + dir.File("absent.CSV"));
    }
    // A folder opens but cannot be read.
    importer.Open(dir.Path());
    TRespData r;
    try {
        importer.ReadRespondent(r);
        FAIL() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.Number(), 3524);
        EXPECT_EQ(e.Text(), "Error while importing: Is a directory");
    }
    importer.Close();
}

TEST(Import, LineBeyondAnyImportLineIsAnError)
{
    // A file without line ends (a binary file, say) is not read into memory whole.
    TempDir dir;
    WriteFileBytes(dir.File("huge.TXT"), std::string(TImport::MaxLineLength + 10, 'x'));
    try {
        ImportAll(dir.File("huge.TXT"));
        FAIL() << "no error";
    } catch (const ZebError& e) {
        EXPECT_EQ(e.Number(), 3524);
        // The message gives the line number and the length limit.
        EXPECT_EQ(e.Text(), "Error while importing: line 1 is longer than 1048576 characters");
    }
}

TEST(Import, ProgressCountsBytes)
{
    TempDir dir;
    const std::string bytes = "h\r\n\"A\",,,,1,,\r\n\"B\",,,,2,,\r\n";
    WriteFileBytes(dir.File("p.CSV"), bytes);
    TImportCommaDelim importer;
    importer.Open(dir.File("p.CSV"));
    // FileSize is the whole file in bytes, header included.
    EXPECT_EQ(importer.FileSize(), bytes.size());
    TRespData r;
    ASSERT_TRUE(importer.ReadRespondent(r));
    // 3 bytes for "h\r\n" plus 12 for the first data line with its CR LF: the header counts as
    // read along with the first respondent.
    EXPECT_EQ(importer.BytesRead(), 3u + 12u);
    ASSERT_TRUE(importer.ReadRespondent(r));
    // The third call finds the end of the file and returns false; BytesRead then equals FileSize,
    // so progress ends at the full size.
    EXPECT_FALSE(importer.ReadRespondent(r));
    EXPECT_EQ(importer.BytesRead(), bytes.size());
}

} // namespace
} // namespace zeb
