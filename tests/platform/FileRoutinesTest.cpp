/*
 * Exercises file and path helpers against a fresh temporary folder per test. They cover replacing
 * a file through a .part file, path splitting, the machine-wide data folder taken from environment
 * variables, timestamped backup names, deletion by age, checked copying and probe creation. Tests
 * that depend on the time pin the clock with ClockGuard so names and ages are fixed. SetModified
 * backdates files for the deletion rule.
 */
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"

#include "FixedTime.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <utime.h>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

using test::ClockGuard;
using test::LocalMoment;

// Sets both access and modification time to when. A failed ASSERT returns only from this helper,
// not from the calling test.
void SetModified(const std::string& path, std::time_t when)
{
    utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST(FileRoutines, ReplaceFileDurablyPutsTheWholeNewFileInPlaceOrLeavesTheOld)
{
    TempDir dir;
    const std::string target = dir.File("BK000001.CSV");
    WriteFileBytes(target, "old");
    WriteFileBytes(target + ".part", "new contents");
    std::string error;
    // On success the .part file is renamed over the target, so it is gone afterwards.
    EXPECT_TRUE(ReplaceFileDurably(target + ".part", target, &error)) << error;
    EXPECT_EQ(ReadFileBytes(target), "new contents");
    EXPECT_FALSE(FileExists(target + ".part"));

    // A temporary file that is not there changes nothing and says why.
    EXPECT_FALSE(ReplaceFileDurably(target + ".part", target, &error));
    // The error text is the system message for the missing source, and the target keeps its
    // contents.
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(ReadFileBytes(target), "new contents");

    // A target that cannot be replaced (a folder) keeps the temporary file from lingering.
    const std::string folder = dir.File("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFileBytes(folder + "/x", "x");
    WriteFileBytes(dir.File("y.part"), "y");
    // Replacing a non-empty folder fails, and the .part file is still removed.
    EXPECT_FALSE(ReplaceFileDurably(dir.File("y.part"), folder, &error));
    EXPECT_FALSE(FileExists(dir.File("y.part")));
}

TEST(FileRoutines, PathParts)
{
    EXPECT_EQ(IncludeBackslash(""), "");
    EXPECT_EQ(IncludeBackslash("/a"), "/a/");
    EXPECT_EQ(IncludeBackslash("/a/"), "/a/");
    // FileNameNoExt drops everything from the first dot of the name, so .tar.gz goes as a whole; a
    // dot in a folder name is ignored by both helpers.
    EXPECT_EQ(FileNameNoExt("/x.y/zeb.tar.gz"), "zeb");
    EXPECT_EQ(FileNameNoExt("zeb"), "zeb");
    EXPECT_EQ(ExtractFileExt("/x.y/ZEB.DAT"), ".DAT");
    EXPECT_EQ(ExtractFileExt("/x.y/ZEB"), "");
    EXPECT_EQ(ChangeFileExt("/x.y/out.txt", ".PDF"), "/x.y/out.PDF");
    EXPECT_EQ(ChangeFileExt("/x.y/out", ".PDF"), "/x.y/out.PDF");
    // ExpandFileName removes . and folds .. with the folder before it.
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
}

TEST(FileRoutines, CommonAppDataFolderPrefersProgramData)
{
    // The old ProgramData value is saved so it can be restored, since setenv changes the whole
    // process.
    const char* saved = std::getenv("ProgramData");
    const std::string previous = saved ? saved : "";
    setenv("ProgramData", "/srv/common", 1);
    // ProgramData wins and gets a trailing slash; with it unset, XDG_DATA_HOME is used.
    EXPECT_EQ(CommonAppDataFolder(), "/srv/common/");
    unsetenv("ProgramData");
    setenv("XDG_DATA_HOME", "/home/u/data", 1);
    EXPECT_EQ(CommonAppDataFolder(), "/home/u/data/");
    unsetenv("XDG_DATA_HOME");
    if (saved)
        setenv("ProgramData", previous.c_str(), 1);
}

TEST(FileRoutines, UniqueBackupNameSkipsExistingNames)
{
    TempDir dir;
    ClockGuard clock(LocalMoment(2026, 5, 11, 16, 27));
    // The name is built from the pinned time. The call creates the file empty, so a second call
    // finds the name taken and uses the next number, 114828.
    EXPECT_EQ(UniqueBackupName(dir.Path(), "BK", ".CSV"), dir.File("BK114827.CSV"));
    EXPECT_TRUE(FileExists(dir.File("BK114827.CSV")));
    EXPECT_EQ(UniqueBackupName(dir.Path(), "BK", ".CSV"), dir.File("BK114828.CSV"));
    EXPECT_EQ(ReadFileBytes(dir.File("BK114828.CSV")), "");
}

TEST(FileRoutines, UniqueBackupNamePadsToSixDigitsAndGivesUp)
{
    TempDir dir;
    ClockGuard clock(LocalMoment(2026, 5, 1, 0, 5));
    // For 1 May 00:05 the number is zero-padded to six digits; a missing folder makes the call
    // give up with an empty name.
    EXPECT_EQ(UniqueBackupName(dir.Path(), "DL", ".CSV"), dir.File("DL010005.CSV"));
    EXPECT_EQ(UniqueBackupName(dir.Path() + "/missing", "DL", ".CSV"), "");
}

TEST(FileRoutines, DeleteOldFilesKeepsTheBoundaryDay)
{
    TempDir dir;
    // Ages are counted back from a pinned 21 May 09:00 in whole days of 86400 seconds.
    const std::time_t now = LocalMoment(2026, 5, 21, 9, 0);
    ClockGuard clock(now);
    const struct {
        const char* name;
        int ageDays;
        bool kept;
    } files[] = {
        {"BK000001.CSV", 10, true}, {"BK000002.CSV", 11, false}, {"bk000003.csv", 30, false},
        {"DL000004.CSV", 30, true}, {"XBK00005.CSV", 30, true},  {"BK000006.TXT", 30, true},
    };
    for (const auto& f : files) {
        WriteFileBytes(dir.File(f.name), "x");
        SetModified(dir.File(f.name), now - f.ageDays * 86400L);
    }
    // Matching ignores case, so bk000003.csv is deleted, but it anchors at the start, so
    // XBK00005.CSV stays. A file exactly 10 days old is kept and an 11-day one is deleted.
    DeleteOldFiles(dir.Path(), "BK*.CSV", 10);
    for (const auto& f : files)
        EXPECT_EQ(FileExists(dir.File(f.name)), f.kept) << f.name;
}

TEST(FileRoutines, CopyFileCheckedCopiesAndReports)
{
    TempDir dir;
    // 5000 bytes with a different last byte, so a copy that loses its tail would show.
    std::string big(5000, 'a');
    big[4999] = 'z';
    WriteFileBytes(dir.File("a"), big);
    CopyFileChecked(dir.File("a"), dir.File("b"));
    EXPECT_EQ(ReadFileBytes(dir.File("b")), big);
    // Copying a file onto itself leaves its contents intact.
    CopyFileChecked(dir.File("a"), dir.File("a"));
    EXPECT_EQ(ReadFileBytes(dir.File("a")), big);

    try {
        CopyFileChecked(dir.File("none"), dir.File("c"));
        FAIL();
    } catch (const ZebError& e) {
        // The message gives the system reason and says whether reading the source or writing the
        // target failed.
        EXPECT_EQ(std::string(e.what()), "Error (No such file or directory) reading " + dir.File("none"));
    }
    try {
        CopyFileChecked(dir.File("a"), dir.File("no/such"));
        FAIL();
    } catch (const ZebError& e) {
        EXPECT_EQ(std::string(e.what()), "Error (No such file or directory) writing " + dir.File("no/such"));
    }
    WriteFileBytes(dir.File("empty"), "");
    CopyFileChecked(dir.File("empty"), dir.File("copy"));
    // An empty source produces no target file.
    EXPECT_FALSE(FileExists(dir.File("copy")));
}

TEST(FileRoutines, DeleteIfEmptyAndCanCreateFile)
{
    TempDir dir;
    // DeleteIfEmpty removes x whether or not the probe left it behind. A file with content stays,
    // and a missing name throws nothing.
    EXPECT_TRUE(CanCreateFile(dir.File("x")));
    DeleteIfEmpty(dir.File("x"));
    EXPECT_FALSE(FileExists(dir.File("x")));
    WriteFileBytes(dir.File("y"), "1");
    DeleteIfEmpty(dir.File("y"));
    EXPECT_TRUE(FileExists(dir.File("y")));
    DeleteIfEmpty(dir.File("none"));
    EXPECT_FALSE(CanCreateFile(dir.File("no/such")));
}

} // namespace
} // namespace zeb
