/*
 * Tests the daily maintenance code. A key file kept readable by its owner only is combined with
 * the local date to give a fixed-length code of capital letters. TodaysMaintenanceCode reads the
 * key, creates it only when asked, and can explain a refusal. MaintenanceCodeFor computes the code
 * for any key and moment, and IsMaintenanceCode accepts only today's code for the stored key.
 * ClockGuard pins the clock so today is a known day.
 */
#include "platform/Clock.h"
#include "platform/security/MaintenanceCode.h"

#include "FixedTime.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// 2024-03-<day> around noon, in local time.
std::time_t Noon(int day) { return test::LocalMoment(2024, 3, day, 12, 0); }

using test::ClockGuard;

TEST(MaintenanceCode, NoKeyNoCodeUntilTheKeyIsMadeOwnerOnly)
{
    TempDir dir;
    const std::string keyPath = dir.File("sub/KORVAZEB.KEY");
    std::string why;
    // With false a missing key is not created, and why says so.
    EXPECT_FALSE(TodaysMaintenanceCode(keyPath, false, &why));
    EXPECT_NE(why.find("no maintenance key"), std::string::npos) << why;

    // With true the key is created, along with its missing sub folder.
    const auto code = TodaysMaintenanceCode(keyPath, true);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), MaintenanceCodeLength);
    for (char c : *code)
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << *code;

    struct stat info {};
    ASSERT_EQ(::stat(keyPath.c_str(), &info), 0);
    // Only the owner may read and write the new key, which has exactly MaintenanceKeySize bytes.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(MaintenanceKeySize));

    // The key is kept: a second use gives the same code.
    EXPECT_EQ(TodaysMaintenanceCode(keyPath, false), code);
}

TEST(MaintenanceCode, ChangesWithTheDateAndTheKey)
{
    ClockGuard clock(Noon(5));
    const std::string keyA(MaintenanceKeySize, 'a');
    const std::string keyB(MaintenanceKeySize, 'b');
    const std::string today = MaintenanceCodeFor(keyA, Noon(5));
    // Eleven hours before noon is 01:00 on the same day, so the code is unchanged; the next day or
    // another key changes it.
    EXPECT_EQ(MaintenanceCodeFor(keyA, Noon(5) - 11 * 3600), today) << "same calendar day";
    EXPECT_NE(MaintenanceCodeFor(keyA, Noon(6)), today);
    EXPECT_NE(MaintenanceCodeFor(keyB, Noon(5)), today);

    TempDir dir;
    const std::string keyPath = dir.File("KORVAZEB.KEY");
    ASSERT_TRUE(EnsureMaintenanceKey(keyPath).key);
    const std::string key = *LoadMaintenanceKey(keyPath).key;
    EXPECT_TRUE(IsMaintenanceCode(MaintenanceCodeFor(key, Noon(5)), keyPath));
    EXPECT_FALSE(IsMaintenanceCode(MaintenanceCodeFor(key, Noon(4)), keyPath)) << "yesterday's code";
    // An empty text never counts as a code.
    EXPECT_FALSE(IsMaintenanceCode("", keyPath));
    // Moving the pinned clock to the 6th makes the code for the 5th stale.
    clock.Clock().Set(Noon(6));
    EXPECT_FALSE(IsMaintenanceCode(MaintenanceCodeFor(key, Noon(5)), keyPath));
}

TEST(MaintenanceCode, UnsafeOrDamagedKeyGivesNoCodeAndIsNotReplaced)
{
    TempDir dir;
    const std::string keyPath = dir.File("KORVAZEB.KEY");
    ASSERT_TRUE(EnsureMaintenanceKey(keyPath).key);
    const std::string bytes = ReadFileBytes(keyPath);

    ::chmod(keyPath.c_str(), 0644);
    std::string why;
    // A key readable by group or others gives no code even when creation is allowed, and the file
    // is not rewritten.
    EXPECT_FALSE(TodaysMaintenanceCode(keyPath, true, &why));
    EXPECT_NE(why.find("other users"), std::string::npos) << why;
    EXPECT_EQ(ReadFileBytes(keyPath), bytes);

    ::chmod(keyPath.c_str(), 0600);
    // A key cut to 10 bytes is reported as damaged and left at 10 bytes rather than replaced.
    WriteFileBytes(keyPath, bytes.substr(0, 10));
    EXPECT_FALSE(TodaysMaintenanceCode(keyPath, true, &why));
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    EXPECT_EQ(ReadFileBytes(keyPath).size(), 10u);
}

} // namespace
} // namespace zeb
