// Rebuilding tables: RestructureTable and ReindexTable, with their record blocks.

#include "engine/Engine.h"
#include "engine/FileLayer.h"
#include "engine/Rebuild.h"
#include "engine/RecordBlocks.h"

#include "EngineFixture.h"
#include "FaultFileSystem.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace zeb::test {
namespace {

using namespace engine;

std::string Id(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

// Record n of a test table: the four zero bytes, "R" and n in five digits, then `fill`.
std::string RecordOf(int n, int length, char fill = '.')
{
    std::string record(static_cast<size_t>(length), fill);
    record.replace(0, 4, 4, '\0');
    record.replace(4, 6, "R" + Id(n));
    return record;
}

// The program's filter: live records kept unchanged, deleted ones dropped.
FilterResult KeepLive(const uint8_t* oldRecord, int32_t oldLength, uint8_t* newRecord, int32_t newLength)
{
    static const uint8_t zero[4] = {};
    if (std::memcmp(oldRecord, zero, 4) != 0)
        return FilterResult::Drop;
    std::memcpy(newRecord, oldRecord, static_cast<size_t>(std::min(oldLength, newLength)));
    return FilterResult::Keep;
}

// A builder giving each record the five characters after its "R".
bool IdFromRecord(const uint8_t* record, int32_t, int, std::string& key)
{
    key.assign(reinterpret_cast<const char*>(record) + 5, 5);
    return true;
}

// Silences the progress hook a test installed, whatever the test's outcome.
struct HookGuard {
    ~HookGuard() { SetProgressHook({}); }
};

class RebuildTest : public EngineTest {
protected:
    void TearDown() override
    {
        SetFileSystem(nullptr);
        SetProgressHook({});
        EngineTest::TearDown();
    }

    // A table of `count` records with one key (their identifiers); the records in `deleted`
    // deleted again, record and key.
    void MakeTable(int length, int count, const std::set<int>& deleted = {}, const std::string& base = "RESP")
    {
        CreateTable(Table(base), length, {{5, false}});
        ASSERT_TRUE(Status().ok) << Code();
        TableHandle table = Open(base);
        for (int n = 1; n <= count; ++n) {
            std::string record = RecordOf(n, length);
            int32_t number = AddRecord(table, record.data());
            ASSERT_EQ(number, n);
            AddKey(table, 1, number, Id(n));
            ASSERT_TRUE(Status().ok) << Code();
        }
        for (int n : deleted) {
            DeleteKey(table, 1, n, Id(n));
            DeleteRecord(table, n);
            ASSERT_TRUE(Status().ok) << Code();
        }
        Close(table);
    }

    // The record slots 1.. of a data file.
    static std::vector<std::string> Slots(const std::string& path, int length)
    {
        std::string bytes = ReadFileBytes(path);
        std::vector<std::string> slots;
        for (size_t at = static_cast<size_t>(length); at + static_cast<size_t>(length) <= bytes.size(); at += static_cast<size_t>(length))
            slots.push_back(bytes.substr(at, static_cast<size_t>(length)));
        return slots;
    }

    std::string SaveFile() const { return Dir().File("RESP.SAV"); }
    std::string MessageFile() const { return Dir().File("RESP.MSG"); }
    std::string CoordinationFile() const { return Dir().File("RESP.DIA"); }
};

TEST_F(RebuildTest, RestructureCompactsLiveRecordsAndReindexFillsTheKey)
{
    MakeTable(30, 5, {2, 4});
    ASSERT_TRUE(FileExists(IndexFile()));

    RestructureTable(Table(), 30, 30, KeepLive);
    ASSERT_TRUE(Status().ok) << Code();
    DataReport data = ExamineDataFile(DataFile());
    EXPECT_TRUE(data.problems.empty());
    EXPECT_EQ(data.firstFree, -1);
    EXPECT_EQ(data.freeCount, 0);
    EXPECT_EQ(data.highestRecord, 3);
    EXPECT_EQ(data.keyCount, 0);
    EXPECT_EQ(data.inUse, 0);
    EXPECT_EQ(Slots(DataFile(), 30), (std::vector<std::string>{RecordOf(1, 30), RecordOf(3, 30), RecordOf(5, 30)}));
    EXPECT_FALSE(FileExists(IndexFile()));
    EXPECT_FALSE(FileExists(SaveFile()));
    EXPECT_FALSE(FileExists(CoordinationFile()));

    bool messages = true;
    ReindexTable(Table(), {{5, false}}, IdFromRecord, true, &messages);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(messages);
    EXPECT_FALSE(FileExists(MessageFile()));
    EXPECT_EQ(ExamineDataFile(DataFile()).keyCount, 1);
    std::vector<KeyReport> keys = ExamineIndexFile(IndexFile(), 1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].entryCount, 3);
    EXPECT_EQ(keys[0].entries, (std::vector<KeyEntry>{{"00001", 1}, {"00003", 2}, {"00005", 3}}));
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");

    TableHandle table = Open();
    EXPECT_TRUE(VerifyTable(table, true).empty());
    Close(table);
}

// Blocks of records (32 KB) for short records; one record at a time above 16384 bytes. Counts
// that do not fill the last block, and deleted records at block edges.
TEST_F(RebuildTest, RecordsCrossBlockEdgesInEveryBufferSize)
{
    struct Case {
        int length;
        int count;
        std::set<int> deleted;
    };
    const Case cases[] = {
        {30, 2500, {1, 1092, 1093, 2500}},  // 1092 records to a block
        {227, 300, {144, 145, 288, 299}},   // 144 to a block
        {16384, 7, {2, 7}},                 // 2 to a block
        {20000, 5, {1}},                    // no block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MakeTable(c.length, c.count, c.deleted);
        std::vector<std::string> expected;
        for (int n = 1; n <= c.count; ++n) {
            if (!c.deleted.count(n))
                expected.push_back(RecordOf(n, c.length));
        }
        RestructureTable(Table(), c.length, c.length, KeepLive);
        ASSERT_TRUE(Status().ok) << Code();
        EXPECT_EQ(Slots(DataFile(), c.length), expected);
        EXPECT_EQ(ExamineDataFile(DataFile()).highestRecord, static_cast<int32_t>(expected.size()));

        ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
        ASSERT_TRUE(Status().ok) << Code();
        std::vector<KeyReport> keys = ExamineIndexFile(IndexFile(), 1);
        ASSERT_EQ(keys.size(), 1u);
        ASSERT_EQ(keys[0].entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(keys[0].entries[i].record, static_cast<int32_t>(i + 1));
        EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    }
}

TEST_F(RebuildTest, RestructureCanChangeTheRecordLength)
{
    MakeTable(30, 4, {3});
    RestructureTable(Table(), 30, 50, [](const uint8_t* oldRecord, int32_t oldLength, uint8_t* newRecord, int32_t newLength) {
        if (KeepLive(oldRecord, oldLength, newRecord, newLength) == FilterResult::Drop)
            return FilterResult::Drop;
        std::memset(newRecord + oldLength, 'x', static_cast<size_t>(newLength - oldLength));
        return FilterResult::Keep;
    });
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(ExamineDataFile(DataFile()).recordLength, 50);
    EXPECT_EQ(Slots(DataFile(), 50),
        (std::vector<std::string>{RecordOf(1, 30) + std::string(20, 'x'), RecordOf(2, 30) + std::string(20, 'x'),
            RecordOf(4, 30) + std::string(20, 'x')}));
}

TEST_F(RebuildTest, BothSaveAndDataFilePresentTouchesNothing)
{
    MakeTable(30, 3);
    WriteFileBytes(SaveFile(), "left by an earlier run");
    const std::string data = ReadFileBytes(DataFile());
    const std::string index = ReadFileBytes(IndexFile());

    RestructureTable(Table(), 30, 30, KeepLive);
    EXPECT_EQ(Code(), Code::SaveAndDataFilePresent);
    EXPECT_EQ(ReadFileBytes(DataFile()), data);
    EXPECT_EQ(ReadFileBytes(IndexFile()), index);
    EXPECT_EQ(ReadFileBytes(SaveFile()), "left by an earlier run");
}

TEST_F(RebuildTest, NeitherDataNorSaveFile)
{
    RestructureTable(Table(), 30, 30, KeepLive);
    EXPECT_EQ(Code(), Code::RestructureNoDataFile);
    ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
    EXPECT_EQ(Code(), Code::FileNotFound);
}

// A run that stopped part of the way (the program died while copying) leaves the save file and
// a partial data file: the next run drops the partial copy, continues from the save file and
// gives what the first run would have given. A data file with keys beside a save file is not a
// restructure's copy: nothing is touched.
TEST_F(RebuildTest, InterruptedRestructureContinuesFromItsSaveFile)
{
    MakeTable(227, 300, {10, 200});
    const std::string original = ReadFileBytes(DataFile());
    {
        FaultFileSystem faults;
        ScopedFileSystem scoped(faults);
        faults.CrashAtWrite(5); // data file made (2 writes), in use (1), first block out, the rest lost
        RestructureTable(Table(), 227, 227, KeepLive);
        EngineExit();
    }
    EngineInit(SingleUserMode, 8);
    ASSERT_TRUE(FileExists(SaveFile()));
    ASSERT_TRUE(FileExists(DataFile()));
    EXPECT_EQ(ReadFileBytes(SaveFile()), original);

    const std::string partial = ReadFileBytes(DataFile());
    EXPECT_LT(partial.size(), original.size());
    std::string withKeys = partial;
    withKeys[16] = 1;
    WriteFileBytes(DataFile(), withKeys);
    RestructureTable(Table(), 227, 227, KeepLive);
    EXPECT_EQ(Code(), Code::SaveAndDataFilePresent);
    EXPECT_EQ(ReadFileBytes(DataFile()), withKeys);
    EXPECT_EQ(ReadFileBytes(SaveFile()), original);

    WriteFileBytes(DataFile(), partial);
    RestructureTable(Table(), 227, 227, KeepLive);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(FileExists(SaveFile()));
    std::vector<std::string> slots = Slots(DataFile(), 227);
    ASSERT_EQ(slots.size(), 298u);
    EXPECT_EQ(slots[8], RecordOf(9, 227));
    EXPECT_EQ(slots[9], RecordOf(11, 227));
    EXPECT_EQ(slots[297], RecordOf(300, 227));
    EXPECT_TRUE(ExamineDataFile(DataFile()).problems.empty());
}

// Every failure after the rename gives the old data file back under its own name and removes
// what the run made.
TEST_F(RebuildTest, FailedRestructurePutsTheOldDataFileBack)
{
    struct Case {
        const char* what;
        int32_t code;
    };
    const Case cases[] = {
        {"filter fails", Code::RecordFilterFailed},
        {"progress hook stops", Code::StoppedByProgressHook},
        {"write fails", Code::FileSystemError},
        // The copy is flushed to the disk before the save file goes; when it cannot be, the
        // save file must not go.
        {"flush fails", Code::FileSystemError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTable(30, 2000, {5});
        const std::string original = ReadFileBytes(DataFile());
        FaultFileSystem faults;
        ScopedFileSystem scoped(faults);
        HookGuard hookGuard;
        RecordFilter filter = KeepLive;
        if (c.code == Code::RecordFilterFailed) {
            filter = [](const uint8_t* oldRecord, int32_t oldLength, uint8_t* newRecord, int32_t newLength) {
                return std::memcmp(oldRecord + 4, "R01500", 6) == 0 ? FilterResult::Fail
                                                                     : KeepLive(oldRecord, oldLength, newRecord, newLength);
            };
        } else if (c.code == Code::StoppedByProgressHook) {
            SetProgressHook([](const RebuildProgress& progress) { return progress.recordsRead < 1500; });
        } else if (std::string(c.what) == "write fails") {
            faults.FailWrite(3); // the first block of records
        } else {
            faults.FailFlush(1);
        }
        RestructureTable(Table(), 30, 30, filter);
        EXPECT_EQ(Code(), c.code);
        EXPECT_EQ(ReadFileBytes(DataFile()), original);
        EXPECT_FALSE(FileExists(SaveFile()));
        EXPECT_EQ(faults.OpenHandles(), 0);
        EXPECT_EQ(faults.Flushes(), c.what == std::string("flush fails") ? 1 : 0);
    }
}

TEST_F(RebuildTest, FailedContinuationKeepsTheSaveFileForTheNextRun)
{
    MakeTable(30, 10);
    std::rename(DataFile().c_str(), SaveFile().c_str());
    const std::string saved = ReadFileBytes(SaveFile());
    RestructureTable(Table(), 30, 30, [](const uint8_t*, int32_t, uint8_t*, int32_t) { return FilterResult::Fail; });
    EXPECT_EQ(Code(), Code::RecordFilterFailed);
    EXPECT_FALSE(FileExists(DataFile()));
    EXPECT_EQ(ReadFileBytes(SaveFile()), saved);
}

// The system would rename or replace files that a station has open; a rebuild must not pull a
// table away from under a station that works in it.
TEST_F(RebuildTest, TableInUseIsNotRebuilt)
{
    MakeTable(30, 3);
    const std::string data = ReadFileBytes(DataFile());
    const std::string index = ReadFileBytes(IndexFile());
    TableHandle table = Open();

    RestructureTable(Table(), 30, 30, KeepLive);
    EXPECT_EQ(Code(), Code::ReadLockFileSystemError);
    EXPECT_FALSE(FileExists(SaveFile()));
    ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
    EXPECT_FALSE(Status().ok);
    EXPECT_EQ(ReadFileBytes(DataFile()), data);
    EXPECT_EQ(ReadFileBytes(IndexFile()), index);

    EXPECT_EQ(FindKey(table, 1, "00003"), 3);
    Close(table);
}

TEST_F(RebuildTest, ReindexRefusesAnInconsistentDataFile)
{
    struct Case {
        const char* what;
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"size not a whole number of records", [](const std::string& p) { ShrinkFile(p, FileSizeOf(p) - 1); }},
        {"HighestRecord beyond the file", [](const std::string& p) { PatchInt32(p, 8, 5); }},
        {"HighestRecord short of the file", [](const std::string& p) { PatchInt32(p, 8, 3); }},
        {"FirstFree names a live record", [](const std::string& p) { PatchInt32(p, 0, 2); }},
        {"FirstFree out of range", [](const std::string& p) { PatchInt32(p, 0, 9); }},
        {"record length 0", [](const std::string& p) { PatchInt32(p, 12, 0); }},
        {"header cut short", [](const std::string& p) { ShrinkFile(p, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTable(30, 4);
        c.damage(DataFile());
        const std::string data = ReadFileBytes(DataFile());
        const std::string index = ReadFileBytes(IndexFile());
        ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
        EXPECT_EQ(Code(), Code::DataFileInconsistent);
        EXPECT_EQ(ReadFileBytes(DataFile()), data);
        EXPECT_EQ(ReadFileBytes(IndexFile()), index);
    }
}

TEST_F(RebuildTest, RecordLengthLimits)
{
    RestructureTable(Table(), 30, 65536, KeepLive);
    EXPECT_EQ(Code(), Code::RebuildRecordTooLong);
    CreateTable(Table(), 65536, {});
    ASSERT_TRUE(Status().ok);
    ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
    EXPECT_EQ(Code(), Code::RebuildRecordTooLong);
}

// Keys built from the fill letter: a, b, a, c, b. The second "a" and "b" are duplicates.
class DuplicateTest : public RebuildTest {
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        CreateTable(Table(), 24, {});
        TableHandle table = Open();
        for (char fill : std::string("abacb")) {
            std::string record = Record(24, fill);
            AddRecord(table, record.data());
        }
        Close(table);
    }
    static bool ByLetter(const uint8_t* record, int32_t, int, std::string& key)
    {
        key.assign(1, static_cast<char>(record[4]));
        return true;
    }
    static std::string Dump(char fill) { return "Data record deleted - Dump follows\r\n" + Record(24, fill) + "\r\n\r\n"; }
};

TEST_F(DuplicateTest, DeletedWithTheirDumpInTheMessageFile)
{
    bool messages = false;
    ReindexTable(Table(), {{1, false}}, ByLetter, true, &messages);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_TRUE(messages);
    EXPECT_EQ(ReadFileBytes(MessageFile()),
        "Key:<a> KeyNr: 1 Ref: 3 not added\r\n" + Dump('a') + "Key:<b> KeyNr: 1 Ref: 5 not added\r\n" + Dump('b'));
    DataReport data = ExamineDataFile(DataFile());
    EXPECT_EQ(data.liveRecords, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(data.freeChain, (std::vector<int32_t>{5, 3}));
    std::vector<KeyReport> keys = ExamineIndexFile(IndexFile(), 1);
    EXPECT_EQ(keys[0].entries, (std::vector<KeyEntry>{{"a", 1}, {"b", 2}, {"c", 4}}));
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
}

TEST_F(DuplicateTest, KeptWithoutTheirKeyWhenNotDeleted)
{
    ReindexTable(Table(), {{1, false}}, ByLetter, false);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(ReadFileBytes(MessageFile()), "Key:<a> KeyNr: 1 Ref: 3 not added\r\nKey:<b> KeyNr: 1 Ref: 5 not added\r\n");
    EXPECT_EQ(ExamineDataFile(DataFile()).liveRecords, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ExamineIndexFile(IndexFile(), 1)[0].entryCount, 3);

    // The next reindex starts a new message file, and one without duplicates leaves none.
    ReindexTable(Table(), {{5, false}}, [](const uint8_t*, int32_t number, int, std::string& key) {
        key = Id(number);
        return true;
    }, true);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(FileExists(MessageFile()));
}

// A duplicate met in the second key takes the record's entry out of the first key again.
TEST_F(DuplicateTest, DuplicateInALaterKeyTakesTheEarlierEntriesOut)
{
    auto builder = [](const uint8_t* record, int32_t number, int keyNumber, std::string& key) {
        if (keyNumber == 1)
            key = Id(number);
        else
            key.assign(1, static_cast<char>(record[4]));
        return true;
    };
    ReindexTable(Table(), {{5, false}, {1, false}}, builder, true);
    ASSERT_TRUE(Status().ok) << Code();
    std::vector<KeyReport> keys = ExamineIndexFile(IndexFile(), 2);
    EXPECT_EQ(keys[0].entries, (std::vector<KeyEntry>{{"00001", 1}, {"00002", 2}, {"00004", 4}}));
    EXPECT_EQ(keys[1].entries, (std::vector<KeyEntry>{{"a", 1}, {"b", 2}, {"c", 4}}));
    EXPECT_EQ(ExamineDataFile(DataFile()).liveRecords, (std::vector<int32_t>{1, 2, 4}));
    TableHandle table = Open();
    EXPECT_TRUE(VerifyTable(table, true).empty());
    Close(table);
}

TEST_F(DuplicateTest, MessageFileThatCannotBeWritten)
{
    ASSERT_EQ(::mkdir(MessageFile().c_str(), 0700), 0);
    ReindexTable(Table(), {{1, false}}, ByLetter, true);
    EXPECT_EQ(Code(), Code::MessageFileBase + EISDIR);
}

TEST_F(DuplicateTest, KeyBuilderThatFails)
{
    ReindexTable(Table(), {{1, false}}, [](const uint8_t*, int32_t number, int, std::string& key) {
        key = "k";
        return number < 2;
    }, true);
    EXPECT_EQ(Code(), Code::KeyBuilderFailed);
    // The partly filled index is never opened as if it were whole: the table must be rebuilt.
    TableHandle table = nullptr;
    OpenTable(table, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::MustRebuild);
    // The next reindex replaces it.
    ReindexTable(Table(), {{5, false}}, IdFromRecord, true);
    EXPECT_TRUE(Status().ok) << Code();
}

TEST_F(DuplicateTest, ProgressIsReportedAfterEveryRecord)
{
    HookGuard hookGuard;
    std::vector<std::string> calls;
    SetProgressHook([&calls](const RebuildProgress& p) {
        calls.push_back(std::to_string(p.keyNumber) + ":" + std::to_string(p.recordsRead) + "/" + std::to_string(p.recordsDone)
            + ":" + std::to_string(p.recordLength) + ":" + static_cast<char>(p.record[4]));
        return true;
    });
    // Records a, b, a, c, b; delete the second one and restructure, then key by letter.
    TableHandle table = Open();
    DeleteRecord(table, 2);
    Close(table);
    RestructureTable(Table(), 24, 24, KeepLive);
    ASSERT_TRUE(Status().ok) << Code();
    ReindexTable(Table(), {{1, false}}, ByLetter, true);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1/1:24:a", "0:2/1:24:b", "0:3/2:24:a", "0:4/3:24:c", "0:5/4:24:b",
                         "1:1/1:24:a", "1:2/1:24:a", "1:3/2:24:c", "1:4/3:24:b"}));
}

TEST(RecordBlocks, BlockSizeShrinksUnderMemoryPressure)
{
    struct Case {
        int32_t length;
        size_t available; // the largest allocation that succeeds
        int records;
    };
    const Case cases[] = {
        {227, 1 << 20, 144},    // 32768 / 227
        {227, 10000, 40},       // 32768 - 23 KB = 9216 bytes: 40 records
        {227, 500, 0},          // not even 2 records: one at a time
        {16384, 1 << 20, 2},
        {16384, 32767, 0},      // 1 KB less holds a single record
        {16385, 1 << 20, 0},    // records above 16 KB never get a block
        {30, 1 << 20, 1092},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " / " + std::to_string(c.available));
        EXPECT_EQ(BlockRecords(c.length, [&c](size_t bytes) { return bytes <= c.available; }), c.records);
    }
}

} // namespace
} // namespace zeb::test
