/*
 * Checks that ErrorClass puts each status code in its class: 0 for success, 1 for not found, 2 for
 * lock conflicts and access, 3 for rolled-back operations and 4 for everything else. Bare numbers
 * stand beside the named codes in each class.
 */
#include "engine/EngineCodes.h"

#include <gtest/gtest.h>

namespace zeb::engine {
namespace {

TEST(ErrorClass, SortsCodesIntoTheirClasses)
{
    struct Case {
        int32_t code;
        int expected;
    };
    // Codes this engine never sets are listed too, so the classing is checked for them as well.
    const Case cases[] = {
        {0, 0},
        // not found
        {Code::FileNotFound, 1}, {Code::KeyNotFound, 1}, {Code::RecordReadPastLock, 1}, {Code::NoNextKey, 1},
        {Code::NoPrevKey, 1}, {10299, 1}, {Code::RestructureNoDataFile, 1},
        // lock conflicts and access, including codes this engine never sets
        {Code::PathNotFound, 2}, {Code::ReadOnlyTable, 2}, {10110, 2}, {Code::NoStationNumber, 2},
        {Code::TableLockRefused, 2}, {10332, 2}, {Code::RecordLockRefused, 2}, {Code::OpenGuardRefused, 2},
        {Code::RecoveryWhileActive, 2}, {10390, 2}, {Code::SharedFileSystemError, 2}, {Code::ReadLockFileSystemError, 2},
        // rolled back
        {Code::AddRecordRolledBack, 3}, {Code::DeleteKeyRolledBack, 3}, {10009, 3},
        // everything else
        {Code::FreeChainDamaged, 4}, {Code::FileSystemError, 4}, {Code::TooFewPageBuffers, 4}, {10010, 4},
        {Code::TooManyOpenFiles, 4}, {Code::AccessRefused, 4}, {Code::MessageFileBase + 101, 4}, {10199, 4},
        {10300, 4}, {Code::NeedsTableLock, 4},
    };
    // The case table has no labels, so the code is streamed into the failure message to name the
    // case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorClass(c.code), c.expected) << c.code;
}

} // namespace
} // namespace zeb::engine
