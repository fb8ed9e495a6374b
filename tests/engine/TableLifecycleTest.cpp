/*
 * Tests the table lifecycle within one process: starting and stopping the engine, and creating,
 * replacing, deleting, opening and closing tables. Each entry point reports refusal through Code()
 * instead of failing hard. Each test builds tables with the EngineTest helpers, damages or holds
 * their files, calls the engine, then checks the code and inspects the files on disk with the
 * examiner functions. File-layer failures come from a FaultFileSystem installed for the scope of a
 * ScopedFileSystem. Several tests repeat a call after a refusal to show that the refusal changed
 * nothing.
 */
#include "engine/Engine.h"
#include "engine/FileLayer.h"

#include "EngineFixture.h"
#include "FaultFileSystem.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeb::test {
namespace {

using namespace engine;

// A single key whose length is 5, shared by most tests.
const std::vector<KeyDescription> OneKey = {{5, false}};

// A plain TEST, not the fixture, because it must begin with the engine not started: every call
// before EngineInit reports NotStarted, even EngineExit.
TEST(EngineStart, InitAndExitChecks)
{
    TableHandle table = nullptr;
    OpenTable(table, "/nowhere/T", false, false, false, false);
    EXPECT_EQ(Code(), Code::NotStarted);
    CreateTable("/nowhere/T", 30, {});
    EXPECT_EQ(Code(), Code::NotStarted);
    EXPECT_EQ(RecordLength(table), 0);
    EXPECT_EQ(Code(), Code::NotStarted);
    EngineExit();
    EXPECT_EQ(Code(), Code::NotStarted);

    // Neither failed init leaves the engine started, as EngineStarted() confirms.
    EngineInit(NetworkMode, 7);
    EXPECT_EQ(Code(), Code::TooFewBuffersRequested);
    EngineInit(1, 8);
    EXPECT_EQ(Code(), Code::NetworkStartFailed);
    EXPECT_FALSE(EngineStarted());

    EngineInit(NetworkMode, 8);
    ASSERT_TRUE(Status().ok);
    // A second init while started is refused with AlreadyStarted rather than restarting the
    // engine.
    EngineInit(SingleUserMode, 8);
    EXPECT_EQ(Code(), Code::AlreadyStarted);
    EngineExit();
    EXPECT_TRUE(Status().ok);
    EXPECT_FALSE(EngineStarted());
}

class TableLifecycleTest : public EngineTest {};

TEST_F(TableLifecycleTest, HandlesMustBeOpenTables)
{
    // A null handle gives InvalidHandle for queries, but CloseTable reports its own code,
    // CloseNotOpen.
    TableHandle none = nullptr;
    EXPECT_EQ(RecordSlots(none), 0);
    EXPECT_EQ(Code(), Code::InvalidHandle);
    CloseTable(none);
    EXPECT_EQ(Code(), Code::CloseNotOpen);

    CreateTable(Table(), 30, OneKey);
    TableHandle table = Open();
    // The copy keeps the pointer value after Close sets table to null, so the engine must reject a
    // stale handle, not only a null one.
    TableHandle copy = table;
    Close(table);
    EXPECT_EQ(table, nullptr);
    EXPECT_FALSE(IsTableOpen(copy));
    AddKey(copy, 1, 1, "00001");
    EXPECT_EQ(Code(), Code::InvalidHandle);
    CloseTable(copy);
    EXPECT_EQ(Code(), Code::CloseNotOpen);
}

TEST_F(TableLifecycleTest, CreateChecksComeBeforeAnythingIsTouched)
{
    CreateTable(Table(), 30, OneKey);
    std::string data = ReadFileBytes(DataFile());
    std::string index = ReadFileBytes(IndexFile());

    // None of these refused creates touches the existing table: its files are compared byte for
    // byte afterwards.
    CreateTable(Table(), 20, OneKey);
    EXPECT_EQ(Code(), Code::RecordLengthTooSmall);
    // 101 keys is one more than the 100 accepted below.
    CreateTable(Table(), 30, std::vector<KeyDescription>(101, {5, false}));
    EXPECT_EQ(Code(), Code::TooManyKeys);
    // 0 and 31 lie just outside the key lengths 1 to 30 that the later creates accept.
    for (int length : {0, 31}) {
        CreateTable(Table(), 30, {{5, false}, {length, false}});
        EXPECT_EQ(Code(), Code::BadKeyLength) << length;
    }
    EXPECT_EQ(ReadFileBytes(DataFile()), data);
    EXPECT_EQ(ReadFileBytes(IndexFile()), index);

    // Exactly 100 keys and the extreme lengths are fine.
    CreateTable(Table("WIDE"), 21, std::vector<KeyDescription>(100, {30, true}));
    EXPECT_TRUE(Status().ok);
    // The index size grows with key count and length: 100 keys of length 30 give 242,400 bytes,
    // and one key of length 1 gives 626.
    EXPECT_EQ(FileSizeOf(IndexFile("WIDE")), 100 * 2424);
    CreateTable(Table("NARROW"), 21, {{1, false}});
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(FileSizeOf(IndexFile("NARROW")), 62 * 10 + 6);
}

TEST_F(TableLifecycleTest, CreateReplacesAndDeleteRemovesEveryFile)
{
    CreateTable(Table(), 30, OneKey);
    TableHandle table = Open();
    std::string record = Record(30, 'a');
    AddRecord(table, record.data());
    Close(table);
    // A file with the table's base name but another extension is removed by both create and
    // delete.
    WriteFileBytes(Dir().File("RESP.DIA"), "x");

    // Recreating with no keys leaves a 30-byte data file and no index file.
    CreateTable(Table(), 30, {});
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(FileSizeOf(DataFile()), 30);
    EXPECT_FALSE(FileExists(IndexFile()));
    EXPECT_FALSE(FileExists(Dir().File("RESP.DIA")));

    CreateTable(Table(), 30, OneKey);
    WriteFileBytes(Dir().File("RESP.DIA"), "x");
    DeleteTableFiles(Table());
    EXPECT_TRUE(Status().ok);
    EXPECT_TRUE(std::filesystem::is_empty(Dir().Path()));
    // Only the data file's deletion counts.
    DeleteTableFiles(Table());
    EXPECT_EQ(Code(), Code::FileNotFound);
}

// The system would delete files another handle has open, and that station's later changes
// would go to files nobody can open again.
TEST_F(TableLifecycleTest, AnOpenTableIsNeitherReplacedNorDeleted)
{
    CreateTable(Table(), 30, OneKey);
    TableHandle table = Open();
    std::string record = Record(30, 'a');
    AddKey(table, 1, AddRecord(table, record.data()), "00001");
    ASSERT_TRUE(Status().ok);

    // While a handle is open, both create and delete are refused with FileSystemError and leave
    // both files in place.
    CreateTable(Table(), 30, OneKey);
    EXPECT_EQ(Code(), Code::FileSystemError);
    DeleteTableFiles(Table());
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_TRUE(FileExists(DataFile()));
    EXPECT_TRUE(FileExists(IndexFile()));

    // The open handle still works after the refusals.
    AddKey(table, 1, AddRecord(table, record.data()), "00002");
    Close(table);
    table = Open();
    EXPECT_EQ(FindKey(table, 1, "00002"), 2) << "the change after the refusals is in the table";
    Close(table);
    // Once the table is closed, replacing it succeeds.
    CreateTable(Table(), 30, OneKey);
    EXPECT_TRUE(Status().ok);
}

TEST_F(TableLifecycleTest, OpenRefusesFilesItCannotTrust)
{
    TableHandle table = nullptr;
    OpenTable(table, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::FileNotFound);

    CreateTable(Table(), 30, OneKey);
    std::string sound = ReadFileBytes(DataFile());
    struct Case {
        const char* what;
        void (*damage)(const std::string& data, const std::string& index);
        int32_t code;
    };
    // Each case damages a freshly created table, and open must then fail with the listed code and
    // leave the handle null.
    const Case cases[] = {
        {"data file shorter than its header", [](const std::string& d, const std::string&) { ShrinkFile(d, 20); }, Code::ShortRead},
        {"more than 100 keys", [](const std::string& d, const std::string&) { PatchByte(d, 16, 101); }, Code::HeaderTooManyKeys},
        {"record length below 21", [](const std::string& d, const std::string&) { PatchInt32(d, 12, 0); }, Code::MustRebuild},
        {"index file missing", [](const std::string&, const std::string& i) { std::filesystem::remove(i); }, Code::MustRebuild},
        {"index file shorter than its headers", [](const std::string&, const std::string& i) { ShrinkFile(i, 27); }, Code::MustRebuild},
        {"in use", [](const std::string& d, const std::string&) { PatchByte(d, 20, 1); }, Code::MustRebuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateTable(Table(), 30, OneKey);
        c.damage(DataFile(), IndexFile());
        OpenTable(table, Table(), false, false, false, false);
        EXPECT_EQ(Code(), c.code);
        EXPECT_EQ(table, nullptr);
    }
    // Only the key count's low byte is read.
    CreateTable(Table(), 30, OneKey);
    // 0x101 has low byte 1, the table's real key count, so open succeeds although the full field
    // reads 257.
    PatchInt32(DataFile(), 16, 0x101);
    table = Open();
    EXPECT_TRUE(IsTableOpen(table));
}

TEST_F(TableLifecycleTest, AnOpenTableIsNotOpenedTwice)
{
    CreateTable(Table(), 30, OneKey);
    TableHandle first = Open();
    TableHandle second = nullptr;
    // A second open of the same table in this process is refused and leaves the handle null. After
    // Close, opening works again.
    OpenTable(second, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_EQ(second, nullptr);
    Close(first);
    second = Open();
    EXPECT_TRUE(IsTableOpen(second));
}

TEST_F(TableLifecycleTest, NoCoordinationMeansReadOnlyWithoutSafeMode)
{
    CreateTable(Table(), 30, OneKey);
    TableHandle table = nullptr;
    // Read-only turns safe mode off, and no-coordination makes the open read-only.
    OpenTable(table, Table(), false, false, true, true);
    EXPECT_TRUE(Status().ok) << Code();
    std::string record = Record(30, 'a');
    // The open itself succeeds; only the first change is refused, with ReadOnlyTable.
    AddRecord(table, record.data());
    EXPECT_EQ(Code(), Code::ReadOnlyTable);
}

TEST_F(TableLifecycleTest, ExtensionsInAnotherLetterCaseAreFound)
{
    CreateTable(Table(), 30, OneKey);
    // The renamed files have lowercase extensions. Open, AddKey and delete all find them, and the
    // key lands in RESP.ix.
    std::filesystem::rename(DataFile(), Dir().File("RESP.dat"));
    std::filesystem::rename(IndexFile(), Dir().File("RESP.ix"));
    TableHandle table = Open();
    AddKey(table, 1, 1, "00001");
    EXPECT_TRUE(Status().ok);
    Close(table);
    EXPECT_EQ(ExamineIndexFile(Dir().File("RESP.ix"), 1)[0].entryCount, 1);
    DeleteTableFiles(Table());
    EXPECT_TRUE(Status().ok);
    EXPECT_TRUE(std::filesystem::is_empty(Dir().Path()));
}

TEST_F(TableLifecycleTest, FailedCommitKeepsTheTableOpen)
{
    CreateTable(Table(), 30, OneKey);
    TableHandle table = Open();
    AddKey(table, 1, 1, "00001");
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    // The injected EIO makes the commit inside CloseTable fail. The handle stays open, so a second
    // CloseTable can commit the pending key once the fault no longer triggers.
    fs.FailWrite(1, EIO);
    CloseTable(table);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_TRUE(IsTableOpen(table)) << "nothing is given up while changes are unwritten";
    CloseTable(table);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    EXPECT_EQ(ExamineIndexFile(IndexFile(), 1)[0].entryCount, 1);
}

TEST_F(TableLifecycleTest, EngineExitCommitsAndClosesEveryTable)
{
    CreateTable(Table("A"), 30, OneKey);
    CreateTable(Table("B"), 30, {});
    TableHandle a = Open("A");
    TableHandle b = Open("B");
    AddKey(a, 1, 7, "KEY");
    std::string record = Record(30, 'r');
    AddRecord(b, record.data());
    // EngineExit commits pending work on every open table before closing it: A's key and B's
    // record both reach disk, and B's in-use flag reads 0.
    EngineExit();
    EXPECT_TRUE(Status().ok);
    EXPECT_FALSE(IsTableOpen(a));
    EXPECT_EQ(ExamineIndexFile(IndexFile("A"), 1)[0].entries, (std::vector<KeyEntry>{{"KEY", 7}}));
    DataReport data = ExamineDataFile(DataFile("B"));
    EXPECT_EQ(data.highestRecord, 1);
    EXPECT_EQ(data.inUse, 0);
}

} // namespace
} // namespace zeb::test
