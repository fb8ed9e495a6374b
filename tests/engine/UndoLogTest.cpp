// Safe mode: the undo log's bytes, rollback of a failed operation, recovery after a crash at
// every single write and flush of an operation, recovery by another station, torn and
// unreadable logs.

#include "engine/Engine.h"
#include "engine/TableState.h"

#include "FaultFileSystem.h"
#include "NetworkFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zeb::test {
namespace {

using namespace engine;

// One lock period's change, as a sequence of them builds up the table below. A failure inside
// it is rolled back with one of the codes given.
struct Step {
    const char* what;
    std::function<void(TableHandle)> change;
    std::vector<int32_t> rolledBackCodes;
};

std::string LiveRecord(char fill)
{
    std::string record(30, fill);
    record.replace(0, 4, 4, '\0');
    return record;
}

// A record and its key as one change, as the keyed store adds a record; stops at a failure.
void AddAsOne(TableHandle t, char fill, const std::string& key)
{
    BeginTransaction(t);
    const int32_t number = Status().ok ? AddRecord(t, LiveRecord(fill).data()) : 0;
    if (Status().ok)
        AddKey(t, 1, number, key);
    if (Status().ok)
        CommitTransaction(t);
}

// Base table: identifiers 00002, 00004, .. 00124 for records 1..62, all in the root page.
const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"record added at the end", [](TableHandle t) { AddRecord(t, LiveRecord('a').data()); }, {Code::AddRecordRolledBack}},
        {"key added: the root splits, the file grows", [](TableHandle t) { AddKey(t, 1, 63, "00001"); }, {Code::AddKeyRolledBack}},
        {"key deleted: the pages merge, two go to the free chain", [](TableHandle t) { DeleteKey(t, 1, 63, "00001"); },
            {Code::DeleteKeyRolledBack}},
        {"key added: the split takes both pages from the free chain", [](TableHandle t) { AddKey(t, 1, 63, "00001"); },
            {Code::AddKeyRolledBack}},
        {"record deleted", [](TableHandle t) { DeleteRecord(t, 5); }, {Code::DeleteRecordRolledBack}},
        {"record taken from the free chain", [](TableHandle t) { AddRecord(t, LiveRecord('b').data()); },
            {Code::AddRecordRolledBack}},
        {"inner entry deleted: predecessor, merge", [](TableHandle t) { DeleteKey(t, 1, 31, "00062"); }, {Code::DeleteKeyRolledBack}},
        {"key added into a leaf with room", [](TableHandle t) { AddKey(t, 1, 64, "00003"); }, {Code::AddKeyRolledBack}},
        {"record and key added as one transaction", [](TableHandle t) { AddAsOne(t, 'c', "00005"); },
            {Code::AddRecordRolledBack, Code::AddKeyRolledBack}},
        {"key and record deleted as one transaction",
            [](TableHandle t) {
                BeginTransaction(t);
                if (Status().ok)
                    DeleteKey(t, 1, 64, "00005");
                if (Status().ok)
                    DeleteRecord(t, 64);
                if (Status().ok)
                    CommitTransaction(t);
            },
            {Code::DeleteKeyRolledBack, Code::DeleteRecordRolledBack}},
        {"record from the free chain and its key as one transaction, a split on the way",
            [](TableHandle t) { AddAsOne(t, 'd', "00007"); }, {Code::AddRecordRolledBack, Code::AddKeyRolledBack}},
        {"1 200 records and keys as one transaction: the records go out in blocks, pages split",
            [](TableHandle t) {
                BeginTransaction(t);
                for (int i = 0; i < 1200 && Status().ok; ++i) {
                    const int32_t number = AddRecord(t, LiveRecord(static_cast<char>('A' + i % 26)).data());
                    if (Status().ok)
                        AddKey(t, 1, number, "2" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i));
                }
                if (Status().ok)
                    CommitTransaction(t);
            },
            {Code::AddRecordRolledBack, Code::AddKeyRolledBack}},
    };
    return steps;
}

class UndoLogTest : public NetworkTest {
protected:
    struct Files {
        std::string data, index, coordination;
        bool coordinationPresent = false;
    };

    Files Snapshot()
    {
        Files files{ReadFileBytes(DataFile()), ReadFileBytes(IndexFile()), "", FileExists(CoordinationFile())};
        if (files.coordinationPresent)
            files.coordination = ReadFileBytes(CoordinationFile());
        return files;
    }
    void Restore(const Files& files)
    {
        WriteFileBytes(DataFile(), files.data);
        WriteFileBytes(IndexFile(), files.index);
        if (files.coordinationPresent)
            WriteFileBytes(CoordinationFile(), files.coordination);
        else
            std::remove(CoordinationFile().c_str());
    }
    TableContent Content() { return ReadTableContent(DataFile(), IndexFile()); }

    // The table opened as the mode under test opens it: a network station, or safe mode alone.
    TableHandle OpenSafe()
    {
        if (m_network)
            return OpenStation();
        TableHandle handle = nullptr;
        OpenTable(handle, Table(), false, false, true, false);
        EXPECT_TRUE(Status().ok) << "open failed with " << Code();
        return handle;
    }
    void Restart()
    {
        if (EngineStarted())
            EngineExit();
        EngineInit(NetworkMode, 8);
    }

    void BuildBase()
    {
        CreateStoreTable();
        TableHandle table = OpenSafe();
        for (int i = 1; i <= 62; ++i) {
            LockTable(table);
            std::string record = RecordFor(Id(2 * i));
            int32_t number = AddRecord(table, record.data());
            AddKey(table, 1, number, Id(2 * i));
            UnlockTable(table);
            ASSERT_TRUE(Status().ok) << Code();
        }
        Close(table);
    }

    // One lock period with the change; the status after the change, and the lock's.
    struct Outcome {
        int32_t lock = 0;
        int32_t change = 0;
    };
    Outcome RunStep(TableHandle table, const Step& step)
    {
        Outcome outcome;
        LockTable(table);
        outcome.lock = Code();
        step.change(table);
        outcome.change = Code();
        UnlockTable(table);
        return outcome;
    }

    // A crash at every write (and flush) of the step's lock period: after each, the table opens,
    // verifies clean and holds what it held before the step or after it.
    void CrashThroughEveryStep()
    {
        BuildBase();
        FaultFileSystem fs;
        ScopedFileSystem installed(fs);
        for (const Step& step : Steps()) {
            SCOPED_TRACE(step.what);
            Files before = Snapshot();
            TableContent contentBefore = Content();
            Restart();
            TableHandle table = OpenSafe();
            fs.Reset();
            Outcome reference = RunStep(table, step);
            ASSERT_EQ(reference.change, 0);
            const int writes = fs.Writes();
            const int flushes = fs.Flushes();
            Close(table);
            Files after = Snapshot();
            TableContent contentAfter = Content();
            ASSERT_FALSE(contentAfter == contentBefore);
            if (!m_network)
                EXPECT_GT(flushes, 0) << "without network the log is flushed";
            else
                EXPECT_EQ(flushes, 0) << "network tables issue no flushes";

            int endedBefore = 0;
            int endedAfter = 0;
            for (int kind = 0; kind < 2; ++kind) {
                const int count = kind == 0 ? writes : flushes;
                for (int n = 1; n <= count; ++n) {
                    SCOPED_TRACE((kind == 0 ? "crash at write " : "crash at flush ") + std::to_string(n));
                    Restore(before);
                    Restart();
                    table = OpenSafe();
                    ASSERT_TRUE(IsTableOpen(table));
                    fs.Reset();
                    if (kind == 0)
                        fs.CrashAtWrite(n);
                    else
                        fs.CrashAtFlush(n);
                    RunStep(table, step);
                    ASSERT_TRUE(fs.Crashed());
                    // The program stops: its handles go, nothing more reaches the disk.
                    EngineExit();
                    fs.Reset();
                    Restart();
                    table = OpenSafe();
                    ASSERT_TRUE(IsTableOpen(table)) << Code();
                    EXPECT_EQ(VerifyTable(table), std::vector<std::string>{});
                    Close(table);
                    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
                    TableContent content = Content();
                    bool isBefore = content == contentBefore;
                    bool isAfter = content == contentAfter;
                    EXPECT_TRUE(isBefore || isAfter) << Describe(content) << "\nbefore: " << Describe(contentBefore)
                                                     << "\nafter:  " << Describe(contentAfter);
                    endedBefore += isBefore;
                    endedAfter += isAfter;
                }
            }
            EXPECT_GT(endedBefore, 0);
            EXPECT_GT(endedAfter, 0);
            Restore(after);
        }
    }

    bool m_network = true;
};

TEST_F(UndoLogTest, ACrashAtAnyWriteLeavesTheTableAsBeforeOrAfterTheChange)
{
    CrashThroughEveryStep();
}

TEST_F(UndoLogTest, WithoutNetworkACrashAtAnyWriteOrFlushLeavesTheTableAsBeforeOrAfter)
{
    m_network = false;
    CrashThroughEveryStep();
}

TEST_F(UndoLogTest, AFailedChangeIsRolledBackAtOnceAndTheStationGoesOn)
{
    BuildBase();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.what);
        Files before = Snapshot();
        TableContent contentBefore = Content();
        Restart();
        TableHandle table = OpenSafe();
        fs.Reset();
        RunStep(table, step);
        const int writes = fs.Writes();
        Close(table);
        Files after = Snapshot();
        TableContent contentAfter = Content();

        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            Restore(before);
            Restart();
            table = OpenSafe();
            fs.Reset();
            fs.FailWrite(n, n % 2 ? EIO : ENOSPC);
            Outcome outcome = RunStep(table, step);
            fs.Reset();
            if (outcome.change != 0) {
                // Refused (the table lock could not be taken) or rolled back: nothing changed,
                // in the files or in the station's memory, and the station can try again.
                if (outcome.lock == 0)
                    EXPECT_NE(std::find(step.rolledBackCodes.begin(), step.rolledBackCodes.end(), outcome.change),
                        step.rolledBackCodes.end()) << outcome.change;
                else
                    EXPECT_EQ(outcome.change, Code::NeedsTableLock);
                EXPECT_EQ(ErrorClass(outcome.change), outcome.lock == 0 ? 3 : 4);
                EXPECT_EQ(Content(), contentBefore);
                Outcome again = RunStep(table, step);
                EXPECT_EQ(again.change, 0);
            }
            EXPECT_EQ(VerifyTable(table), std::vector<std::string>{});
            Close(table);
            EXPECT_EQ(Content(), contentAfter) << Describe(Content());
        }
        Restore(after);
    }
}

// A transaction that is not committed leaves nothing behind: rolled back, given up with the
// table lock, or with the table (without network, where no lock ends it). Another station
// waiting for the table meanwhile sees none of it. Without safe mode nothing can be put back:
// the table is left to be rebuilt.
TEST_F(UndoLogTest, ATransactionNotCommittedLeavesNothing)
{
    BuildBase();
    const TableContent before = Content();
    struct Case {
        const char* what;
        bool network;
        std::function<void(TableHandle&)> end;
    };
    const Case cases[] = {
        {"rolled back", true, [](TableHandle& t) { RollbackTransaction(t); }},
        {"the table lock given up", true, [](TableHandle&) {}},
        {"the table closed", false, [](TableHandle& t) { CloseTable(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_network = c.network;
        TableHandle table = OpenSafe();
        LockTable(table);
        AddAsOne(table, 'x', "00001");
        ASSERT_TRUE(Status().ok) << Code();
        BeginTransaction(table);
        AddRecord(table, LiveRecord('y').data());
        AddKey(table, 1, 64, "00003");
        DeleteKey(table, 1, 1, "00002");
        ASSERT_TRUE(Status().ok) << Code();
        c.end(table);
        EXPECT_TRUE(Status().ok) << Code();
        if (IsTableOpen(table)) {
            UnlockTable(table);
            EXPECT_EQ(FindKey(table, 1, "00002"), 1);
            EXPECT_EQ(FindKey(table, 1, "00003"), 0);
            EXPECT_EQ(VerifyTable(table, true), std::vector<std::string>{});
            Close(table);
        }
        // The transaction committed before it stays.
        TableContent content = Content();
        EXPECT_EQ(content.keys[0].entries.size(), before.keys[0].entries.size() + 1);
        EXPECT_EQ(content.liveRecords.size(), before.liveRecords.size() + 1);
        Restart();
        table = OpenSafe();
        LockTable(table);
        DeleteKey(table, 1, 63, "00001");
        DeleteRecord(table, 63);
        UnlockTable(table);
        Close(table);
        EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    }

    // Without safe mode the rollback cannot undo: the table must be rebuilt before it opens.
    TableHandle plain = nullptr;
    OpenTable(plain, Table(), false, false, false, false);
    ASSERT_TRUE(Status().ok) << Code();
    BeginTransaction(plain);
    AddRecord(plain, LiveRecord('z').data());
    RollbackTransaction(plain);
    Close(plain);
    OpenTable(plain, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::MustRebuild);
}

TEST_F(UndoLogTest, ARollbackThatFailsIsRetriedBeforeAnythingElse)
{
    BuildBase();
    TableContent contentBefore = Content();
    TableHandle table = OpenSafe();
    TableHandle other = OpenSafe();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);

    // The split's first page write fails, and so does the rollback's first write: the change
    // is half in the files and its log stays.
    LockTable(table);
    fs.Reset();
    fs.FailWrite(4, EIO); // log, row, row, then the log's page entry at the commit
    fs.FailWrite(5, EIO); // the rollback's first write
    AddKey(table, 1, 63, "00001");
    EXPECT_EQ(Code(), Code::SharedFileSystemError) << "not rolled back: the operation's own code";
    // The next operation under the lock puts the before-images back first.
    fs.Reset();
    EXPECT_EQ(FindKey(table, 1, "00002"), 1);
    EXPECT_EQ(FindKey(table, 1, "00001"), 0);
    UnlockTable(table);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(Content(), contentBefore);

    // When the replay keeps failing, the unlock leaves the log for the next station to lock.
    LockTable(table);
    fs.Reset();
    fs.FailWrite(4, EIO);
    for (int n = 5; n < 40; ++n)
        fs.FailWrite(n, EIO);
    AddKey(table, 1, 63, "00001");
    UnlockTable(table);
    fs.Reset();
    EXPECT_NE(UInt16At(ReadFileBytes(CoordinationFile()), 1), 2000) << "the log is still there";
    EXPECT_EQ(FindKey(other, 1, "00124"), 62) << Code();
    EXPECT_EQ(VerifyTable(other), std::vector<std::string>{});
    EXPECT_EQ(Content(), contentBefore);
    // The station whose change failed finds the table as it was, too.
    EXPECT_EQ(FindKey(table, 1, "00001"), 0);
    EXPECT_EQ(AddUnderLock(table, "00200"), 63);
    Close(table);
    Close(other);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
}

TEST_F(UndoLogTest, TheLogHoldsBeforeImagesInItsFormat)
{
    BuildBase();
    std::string dataBefore = ReadFileBytes(DataFile());
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    TableHandle table = OpenSafe();

    // A lock period leaves the slots in the file until the first entry is written over them
    // (this station keeps them in memory): each write of the log ends with the end tag, so that
    // no slot byte behind it is taken for an entry.
    LockTable(table);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 54);

    // AddRecord at the end: the log write, the record, the header, the cut. Stopped before the
    // header is written, the log holds the data header's image with no link.
    fs.Reset();
    fs.CrashAtWrite(3);
    std::string record = RecordFor("00999");
    AddRecord(table, record.data());
    std::string log = ReadFileBytes(CoordinationFile());
    ASSERT_EQ(log.size(), 54u);
    EXPECT_EQ(UInt16At(log, 37), 2000) << "the end tag";
    EXPECT_EQ(log[0], '\0');
    EXPECT_EQ(UInt16At(log, 1), 1000);
    EXPECT_EQ(UInt16At(log, 3), 0) << "the data file";
    EXPECT_EQ(log.substr(5, 21), dataBefore.substr(0, 21)) << "the data header as it was";
    EXPECT_EQ(log.substr(26, 7), std::string(7, '\0'));
    EXPECT_EQ(Int32At(log, 33), -2);
    EXPECT_EQ(FileSizeOf(DataFile()), 64 * 30) << "the record reached the file";

    // The next open puts the header back and cuts the data file back to its slots.
    EngineExit();
    fs.Reset();
    Restart();
    table = OpenSafe();
    ASSERT_TRUE(IsTableOpen(table)) << Code();
    EXPECT_EQ(ReadFileBytes(DataFile()), dataBefore);

    // DeleteRecord: the header's image, then the record's way back: its first 4 bytes 0.
    LockTable(table);
    fs.Reset();
    fs.CrashAtWrite(3); // log, link into record 5, header
    DeleteRecord(table, 5);
    log = ReadFileBytes(CoordinationFile());
    ASSERT_EQ(log.size(), 1u + 2 * 36u + 2u);
    EXPECT_EQ(UInt16At(log, 73), 2000) << "the end tag";
    EXPECT_EQ(UInt16At(log, 37), 1000);
    EXPECT_EQ(UInt16At(log, 39), 0);
    EXPECT_EQ(Int32At(log, 41), 5) << "its image names record 5 as FirstFree";
    EXPECT_EQ(Int32At(log, 69), 0) << "and 0 as the link to put there";
    EXPECT_NE(Int32At(ReadFileBytes(DataFile()), 5 * 30), 0);
    EngineExit();
    fs.Reset();
    Restart();
    table = OpenSafe();
    EXPECT_EQ(ReadFileBytes(DataFile()), dataBefore);

    // AddKey into the full root page, which splits: the key header's image goes out before the
    // two rows for the new pages are appended, the root's image (62 items of 14 bytes) before
    // the first page is written.
    std::string indexBefore = ReadFileBytes(IndexFile());
    LockTable(table);
    fs.Reset();
    fs.CrashAtWrite(5); // log, row, row, log, then the first page
    AddKey(table, 1, 63, "00001");
    log = ReadFileBytes(CoordinationFile());
    const size_t pageEntry = 6 + 62 * 14 + 8;
    ASSERT_EQ(log.size(), 1 + 36 + pageEntry + 2);
    EXPECT_EQ(UInt16At(log, 37 + pageEntry), 2000) << "the end tag";
    EXPECT_EQ(UInt16At(log, 1), 1000);
    EXPECT_EQ(UInt16At(log, 3), 1) << "key 1";
    EXPECT_EQ(log.substr(5, 28), indexBefore.substr(0, 28)) << "the key header as it was";
    EXPECT_EQ(Int32At(log, 33), -2);
    const size_t page = 37;
    EXPECT_EQ(UInt16At(log, page), 62) << "tag: the item count";
    EXPECT_EQ(UInt16At(log, page + 2), 1) << "key 1";
    EXPECT_EQ(log.substr(page + 6, 62 * 14), indexBefore.substr(874 + 6, 62 * 14)) << "the items as the page held them";
    EXPECT_EQ(Int32At(log, page + 6 + 62 * 14), 1) << "page 1";
    EXPECT_EQ(Int32At(log, page + 10 + 62 * 14), 0) << "a leaf";
    EngineExit();
    fs.Reset();
    Restart();
    table = OpenSafe();
    EXPECT_EQ(ReadFileBytes(IndexFile()).substr(0, 2 * 874), indexBefore.substr(0, 2 * 874));
    EXPECT_EQ(VerifyTable(table), std::vector<std::string>{});

    // A completed change leaves an empty log; the unlock writes the slots again.
    LockTable(table);
    AddKey(table, 1, 63, "00001");
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 1);
    UnlockTable(table);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 54);
    Close(table);
}

TEST_F(UndoLogTest, AnotherStationRecoversWhatACrashedStationLeft)
{
    BuildBase();
    TableContent contentBefore = Content();
    for (bool byReadLock : {true, false}) {
        SCOPED_TRACE(byReadLock ? "recovered by a read" : "recovered by the table lock");
        TableHandle a = OpenSafe();
        TableHandle b = OpenSafe();
        EXPECT_EQ(FindKey(b, 1, "00124"), 62); // B has pages of key 1 in its cache
        FaultFileSystem fs;
        ScopedFileSystem installed(fs);
        LockTable(a);
        fs.Reset();
        fs.CrashAtWrite(5); // the split: log, two rows, a page; the rest lost
        AddKey(a, 1, 63, "00001");
        ASSERT_TRUE(fs.Crashed());
        // A's program stops: its handles close, its locks go; nothing it writes arrives.
        CloseTable(a);
        fs.Reset();
        EXPECT_NE(UInt16At(ReadFileBytes(CoordinationFile()), 1), 2000);
        if (byReadLock) {
            EXPECT_EQ(FindKey(b, 1, "00001"), 0);
            EXPECT_EQ(Code(), Code::KeyNotFound);
            EXPECT_EQ(FindKey(b, 1, "00002"), 1);
        } else {
            LockTable(b);
            ASSERT_TRUE(Status().ok);
            UnlockTable(b);
        }
        EXPECT_EQ(VerifyTable(b), std::vector<std::string>{});
        EXPECT_EQ(Content(), contentBefore);
        std::string dia = ReadFileBytes(CoordinationFile());
        EXPECT_EQ(dia.size(), 54u);
        EXPECT_EQ(UInt16At(dia, 1), 2000);
        Close(b);
    }
}

TEST_F(UndoLogTest, ALogCutShortIsCompleteAndABrokenOneIsRefused)
{
    BuildBase();
    TableContent contentBefore = Content();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    auto crashInsideSplit = [&] {
        Restart();
        TableHandle table = OpenSafe();
        LockTable(table);
        fs.Reset();
        fs.CrashAtWrite(5); // the log and the new rows arrive, no page
        AddKey(table, 1, 63, "00001");
        EngineExit();
        fs.Reset();
    };
    crashInsideSplit();
    std::string log = ReadFileBytes(CoordinationFile());

    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        int32_t code;
    };
    const Case cases[] = {
        {"cut inside its last entry", [](const std::string& p) { ShrinkFile(p, FileSizeOf(p) - 5); }, 0},
        {"cut inside its first entry", [](const std::string& p) { ShrinkFile(p, 20); }, 0},
        {"an unknown tag", [](const std::string& p) { PatchUInt16(p, 1, 999); }, Code::UndoLogUnreadable},
        {"a page entry of a key the table lacks", [](const std::string& p) { PatchUInt16(p, 37 + 2, 7); }, Code::UndoLogUnreadable},
        {"a header image of another table", [](const std::string& p) { PatchInt32(p, 5 + 12, 999); }, Code::UndoLogUnreadable},
        {"a key header naming pages the index file lacks", [](const std::string& p) { PatchInt32(p, 5 + 8, 100000); },
            Code::UndoLogUnreadable},
        {"a data header naming records the data file lacks, its free-chain link far past the end",
            [&](const std::string& p) {
                // The first entry made a data header image: record length and key count right,
                // HighestRecord and FirstFree far beyond the file's slots.
                PatchUInt16(p, 3, 0);
                const std::string header = ReadFileBytes(DataFile()).substr(0, 21);
                std::string log = ReadFileBytes(p);
                log.replace(5, 28, header + std::string(7, '\0'));
                WriteFileBytes(p, log);
                PatchInt32(p, 5 + 0, 999999);
                PatchInt32(p, 5 + 4, 1);
                PatchInt32(p, 5 + 8, 1000000);
                PatchInt32(p, 33, -1);
            },
            Code::UndoLogUnreadable},
    };
    const int64_t dataSize = FileSizeOf(DataFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(CoordinationFile(), log);
        c.damage(CoordinationFile());
        Restart();
        TableHandle table = nullptr;
        OpenTable(table, Table(), false, true, true, false);
        EXPECT_EQ(Code(), c.code);
        EXPECT_EQ(FileSizeOf(DataFile()), dataSize);
        if (c.code == 0) {
            EXPECT_EQ(VerifyTable(table), std::vector<std::string>{});
            Close(table);
            EXPECT_EQ(Content(), contentBefore);
        } else {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(ErrorClass(c.code), 4);
        }
    }
    // A read-only open cannot replay a log.
    WriteFileBytes(CoordinationFile(), log);
    TableHandle reader = nullptr;
    OpenTable(reader, Table(), false, true, false, true);
    EXPECT_EQ(Code(), Code::ReadOnlyOpenRefused);
    OpenTable(reader, Table(), true, false, false, false);
    EXPECT_EQ(Code(), Code::ReadOnlyOpenRefused);
}

TEST_F(UndoLogTest, AnExclusiveOpenReplaysALogAndDropsTheFile)
{
    BuildBase();
    TableContent contentBefore = Content();
    {
        FaultFileSystem fs;
        ScopedFileSystem installed(fs);
        Restart();
        TableHandle table = OpenSafe();
        LockTable(table);
        fs.Reset();
        fs.CrashAtWrite(5);
        AddKey(table, 1, 63, "00001");
        EngineExit();
    }
    Restart();
    TableHandle table = nullptr;
    OpenTable(table, Table(), false, false, false, false);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(FileExists(CoordinationFile()));
    Close(table);
    EXPECT_EQ(Content(), contentBefore);
}

} // namespace
} // namespace zeb::test
