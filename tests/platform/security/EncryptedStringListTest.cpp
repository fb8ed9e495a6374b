/*
 * Tests the enciphered line store. LineKey derives a per-line key from the file name and line
 * number. EncipherLine and DecipherLine turn one line into a stored record and back.
 * TEncryptedStringList saves its lines as NUL-terminated records and loads them again. Loading
 * stops with an error at a terminated record that does not decipher but keeps the lines read
 * before it, and a failed save leaves the old file in place.
 */
#include "platform/ZebError.h"
#include "platform/security/EncryptedStringList.h"
#include "platform/security/LineCipher.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::string EightBitLine()
{
    std::string line;
    for (int b = 1; b < 256; b += 2)
        line += static_cast<char>(b);
    return line; // 128 bytes, NUL excluded, every high byte of the code page present
}

std::vector<std::string> SampleLines()
{
    // 254 bytes is the longest line that enciphers; 255 is refused.
    return {"@T1 Work-style questionnaire", "", std::string(254, 'x'), EightBitLine(), "\xC9tape 2 \x95 fin"};
}

TEncryptedStringList SampleList()
{
    TEncryptedStringList list;
    for (const auto& line : SampleLines())
        list.Add(line);
    return list;
}

// Returns the ZebError text, or "no error" if nothing was thrown; other exception types pass
// through.
std::string Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZebError& error) {
        return error.what();
    }
    return "no error";
}

TEST(LineKey, FollowsThePositionRule)
{
    // N = "ZEBADMIN.USA", L = 12.
    const struct {
        int line;
        const char* key;
    } cases[] = {
        {1, "ZEBADMIN.USA"}, {2, "EBADMIN.USA"}, {9, ".USA"},         {10, "ZEBADMIN.USA"}, // 2 left: too few
        {11, "ZEBADMIN.USA"}, {12, "ZEBADMIN.USA"}, {13, "ZEBADMIN.USA"}, {14, "EBADMIN.USA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineKey("/some/Folder/zebadmin.usa", c.line), c.key) << "line " << c.line;
    EXPECT_EQ(LineKey("AB", 1), "AB");
}

TEST(LineCipher, RoundTripsAndNeverWritesNul)
{
    for (const auto& line : SampleLines()) {
        const auto stored = EncipherLine(line, "ZEBADMIN.USA");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->find('\0'), std::string::npos);
        // The first eight plain bytes must not appear in the record; for the empty line, finding
        // an empty string gives 0.
        EXPECT_EQ(stored->find(line.substr(0, 8)), line.empty() ? 0u : std::string::npos) << "no plain text shows";
        EXPECT_EQ(DecipherLine(*stored, "ZEBADMIN.USA"), line);
        // A wrong key is detected and yields no value rather than wrong text.
        EXPECT_FALSE(DecipherLine(*stored, "ZEBADMIN.CDN")) << "another key does not decipher";
    }
    // A 255-byte line is over the limit, and text that is not a record does not decipher.
    EXPECT_FALSE(EncipherLine(std::string(255, 'x'), "K"));
    EXPECT_FALSE(DecipherLine("not a stored line", "K"));
}

TEST(EncryptedStringList, SavesNulTerminatedRecordsAndLoadsThemBack)
{
    TempDir dir;
    const std::string path = dir.File("ZEBADMIN.USA");
    TEncryptedStringList list = SampleList();
    int progress = 0;
    // The callback runs once per saved line, five times here.
    list.SetProcessMessages([&progress] { ++progress; });
    list.SaveToFile(path);
    EXPECT_EQ(progress, 5);

    const std::string bytes = ReadFileBytes(path);
    // One NUL ends each of the five records, the file ends on a NUL, and no plain text shows.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), 5);
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_EQ(bytes.find("questionnaire"), std::string::npos);

    TEncryptedStringList loaded;
    // Loading replaces earlier contents, so the stale line is gone.
    loaded.Add("stale line");
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Lines(), SampleLines());

    list.SaveToFile(path);
    // Enciphering a given line with a given key always gives the same bytes.
    EXPECT_EQ(ReadFileBytes(path), bytes) << "saving the same lines gives the same file";

    TEncryptedStringList empty;
    empty.SaveToFile(dir.File("EMPTY.USA"));
    // No lines save as an empty file, and an empty file loads as no lines.
    EXPECT_EQ(ReadFileBytes(dir.File("EMPTY.USA")), "");
    loaded.LoadFromFile(dir.File("EMPTY.USA"));
    EXPECT_EQ(loaded.Count(), 0);
}

TEST(EncryptedStringList, BadFilesFailWithUnableToReadAndKeepLinesReadSoFar)
{
    TempDir dir;
    const std::string path = dir.File("ZEBADMIN.USA");
    SampleList().SaveToFile(path);
    const std::string bytes = ReadFileBytes(path);

    // A last record without its NUL is not a line.
    WriteFileBytes(dir.File("ZEBADMIN.USA"), bytes.substr(0, bytes.size() - 1));
    TEncryptedStringList loaded;
    loaded.LoadFromFile(path);
    // The unterminated fifth record is dropped without an error, leaving four lines.
    EXPECT_EQ(loaded.Count(), 4);
    EXPECT_EQ(loaded[3], EightBitLine());

    // Renamed: every key changes, nothing deciphers.
    WriteFileBytes(dir.File("ZEBADMIN.CDN"), bytes);
    // Keys come from the file name, so the renamed copy fails at its first record and the list is
    // left empty.
    EXPECT_EQ(Message([&] { loaded.LoadFromFile(dir.File("ZEBADMIN.CDN")); }),
              "Unable to read from " + dir.File("ZEBADMIN.CDN"));
    EXPECT_EQ(loaded.Count(), 0);

    // A damaged third record: the first two lines stay.
    std::string damaged = bytes;
    // One past the second NUL is the start of the third record; its fourth byte is flipped between
    // 'A' and 'B'.
    const auto third = damaged.find('\0', damaged.find('\0') + 1) + 1;
    damaged[third + 3] = damaged[third + 3] == 'A' ? 'B' : 'A';
    WriteFileBytes(path, damaged);
    EXPECT_EQ(Message([&] { loaded.LoadFromFile(path); }), "Unable to read from " + path);
    // The two lines before the damaged record are kept.
    EXPECT_EQ(loaded.Count(), 2);

    // A record far longer than any stored line: an error at its NUL, ignored without one.
    const std::string firstRecord = bytes.substr(0, bytes.find('\0') + 1);
    const std::string longRun(200000, 'A');
    WriteFileBytes(path, firstRecord + longRun);
    // 200000 bytes with no NUL are an unterminated record and are dropped quietly. With a NUL they
    // form a record that cannot be a line, so loading throws after the first line.
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Lines(), std::vector<std::string>{SampleLines()[0]});
    WriteFileBytes(path, firstRecord + longRun + '\0');
    EXPECT_EQ(Message([&] { loaded.LoadFromFile(path); }), "Unable to read from " + path);
    EXPECT_EQ(loaded.Count(), 1);

    // Random bytes and a missing file.
    std::string noise;
    // The formula gives the same filler bytes on every run.
    for (int i = 0; i < 3000; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 256);
    WriteFileBytes(path, noise);
    EXPECT_EQ(Message([&] { loaded.LoadFromFile(path); }), "Unable to read from " + path);
    // A missing file gives the same message as an unreadable one.
    EXPECT_EQ(Message([&] { loaded.LoadFromFile(dir.File("NONE.USA")); }), "Unable to read from " + dir.File("NONE.USA"));
}

TEST(EncryptedStringList, TooLongLineFailsWithItsNumberAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("ZEBADMIN.USA");
    WriteFileBytes(path, "old contents");
    TEncryptedStringList list;
    list.Add("fine");
    list.Add(std::string(255, 'y'));
    // The message names the 1-based line number and its text, and the old file is left as it was.
    EXPECT_EQ(Message([&] { list.SaveToFile(path); }),
              "Line 2: Unable to write " + std::string(255, 'y') + " to " + path);
    EXPECT_EQ(ReadFileBytes(path), "old contents");

    // An unwritable folder gives a message that starts with "Unable to write to"; rfind at
    // position 0 tests for that prefix.
    EXPECT_EQ(Message([&] { list.SaveToFile(dir.File("no/such/folder/X.USA")); }).rfind("Unable to write to ", 0), 0u);
}

} // namespace
} // namespace zeb
