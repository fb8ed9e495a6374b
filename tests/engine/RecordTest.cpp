/*
 * Tests the record calls against the raw bytes of a keyless table's data file. The tests cover
 * slot layout, the free chain, record-number checks, the in-use mark, read-only refusal,
 * damaged-chain detection, failed writes, reads past a lock and block reads during a walk. The
 * fixture creates and opens a table of 40-byte records before each test and closes it afterwards
 * if it is still open. The helpers add records, read records, and slice the file on disk by slot.
 * Tests that close m_table must reopen it before using it again. Faults come from a
 * FaultFileSystem that is active only while its ScopedFileSystem lives.
 */
#include "engine/Engine.h"
#include "engine/FileLayer.h"

#include "EngineFixture.h"
#include "FaultFileSystem.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

namespace zeb::test {
namespace {

using namespace engine;

// Slot 0 holds the header, so record n starts at byte n * Length of the data file; record 3, for
// example, starts at byte 120.
constexpr int Length = 40;

class RecordTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // An empty key list gives a table with no index file.
        CreateTable(Table(), Length, {});
        ASSERT_TRUE(Status().ok) << Code();
        m_table = Open();
    }
    void TearDown() override
    {
        if (IsTableOpen(m_table))
            CloseTable(m_table);
        EngineTest::TearDown();
    }

    // EXPECT instead of ASSERT, so a failed add is reported and the caller still gets the returned
    // number, which is 0 on refusal.
    int32_t Add(char fill)
    {
        std::string record = Record(Length, fill);
        int32_t number = AddRecord(m_table, record.data());
        EXPECT_TRUE(Status().ok) << Code();
        return number;
    }
    std::string Read(int32_t number)
    {
        // The '?' fill shows which bytes a read left untouched.
        std::string buffer(Length, '?');
        ReadRecord(m_table, number, buffer.data(), true);
        return buffer;
    }
    // Reads the file again on each call, so it shows only what the engine has already written to
    // disk.
    std::string Slot(int32_t number) { return ReadFileBytes(DataFile()).substr(static_cast<size_t>(number * Length), Length); }

    TableHandle m_table = nullptr;
};

TEST_F(RecordTest, NewTableIsOneZeroSlotWithItsHeader)
{
    std::string bytes = ReadFileBytes(DataFile());
    // A new table is exactly one slot long: the header.
    ASSERT_EQ(bytes.size(), size_t(Length));
    std::string expected(Length, '\0');
    expected.replace(0, 4, "\xff\xff\xff\xff", 4); // FirstFree -1
    expected[12] = Length;                         // RecordLength; FreeCount, HighestRecord, KeyCount, InUse 0
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(FileExists(IndexFile())) << "a table without keys has no index file";
    // RecordSlots counts the header slot, so an empty table has 1.
    EXPECT_EQ(RecordSlots(m_table), 1);
    EXPECT_EQ(RecordLength(m_table), Length);
    EXPECT_EQ(TableName(m_table), Table());
}

TEST_F(RecordTest, RecordsGoToTheirSlotsAndReadBack)
{
    EXPECT_EQ(Add('a'), 1);
    EXPECT_EQ(Add('b'), 2);
    // Header plus two records gives 3 slots, which is 120 bytes on disk.
    EXPECT_EQ(RecordSlots(m_table), 3);
    EXPECT_EQ(Read(2), Record(Length, 'b'));
    EXPECT_EQ(Slot(1), Record(Length, 'a'));
    EXPECT_EQ(FileSizeOf(DataFile()), 3 * Length);

    std::string changed = Record(Length, 'c');
    WriteRecord(m_table, 1, changed.data(), true);
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(Read(1), changed);
}

TEST_F(RecordTest, FreeChainIsLastInFirstOut)
{
    for (char fill : std::string("abcdef"))
        Add(fill);
    DeleteRecord(m_table, 3);
    DeleteRecord(m_table, 5);
    ASSERT_TRUE(Status().ok);
    // Closed first so the header, which is written at the close, is on disk for the examiner.
    Close(m_table);

    DataReport data = ExamineDataFile(DataFile());
    // Last in, first out. Deleting 3 sets FirstFree to 3 and puts link -1 in slot 3. Deleting 5
    // sets FirstFree to 5 and puts link 3 in slot 5.
    EXPECT_EQ(data.firstFree, 5);
    EXPECT_EQ(data.freeCount, 2);
    EXPECT_EQ(Int32At(Slot(5), 0), 3);
    EXPECT_EQ(Int32At(Slot(3), 0), -1);
    // Only the first 4 bytes are overwritten by the link.
    EXPECT_EQ(Slot(5).substr(4), Record(Length, 'e').substr(4)) << "a deleted record keeps its bytes";
    EXPECT_TRUE(data.problems.empty());

    m_table = Open();
    // Adds take 5, then 3. Once the chain is empty, the next add appends 7 after the highest
    // record, 6.
    EXPECT_EQ(Add('x'), 5);
    EXPECT_EQ(Add('y'), 3);
    EXPECT_EQ(Add('z'), 7);
    EXPECT_EQ(Read(3), Record(Length, 'y'));
}

TEST_F(RecordTest, RecordNumberChecks)
{
    Add('a');
    Add('b');
    std::string before = ReadFileBytes(DataFile());
    // 0, anything above the highest record (3), and negative numbers are all out of range for a
    // delete.
    for (int32_t number : {0, 3, -1}) {
        DeleteRecord(m_table, number);
        EXPECT_EQ(Code(), Code::RecordNumberOutOfRange) << number;
    }
    // Deleting a deleted record again would tie the free chain into a loop.
    DeleteRecord(m_table, 2);
    ASSERT_TRUE(Status().ok);
    // Captured again after the valid delete, so the refused delete and write that follow must
    // leave these exact bytes.
    before = ReadFileBytes(DataFile());
    DeleteRecord(m_table, 2);
    EXPECT_EQ(Code(), Code::RecordNumberOutOfRange);
    // Writing over it would cut the chain and bring the deleted record back.
    std::string record = Record(Length, 'w');
    WriteRecord(m_table, 2, record.data(), true);
    EXPECT_EQ(Code(), Code::RecordNumberOutOfRange);
    EXPECT_EQ(ReadFileBytes(DataFile()), before);
    Close(m_table);
    // The chain holds 2 once only, so no loop formed.
    EXPECT_EQ(ExamineDataFile(DataFile()).freeChain, std::vector<int32_t>{2});
    m_table = Open();

    WriteRecord(m_table, 0, record.data(), true);
    // Writing record 0 has its own code, while deleting record 0 reported out of range.
    EXPECT_EQ(Code(), Code::RecordNumberZero);
    // Beyond HighestRecord there is no slot to write: the file would outgrow its header.
    before = ReadFileBytes(DataFile());
    for (int32_t number : {3, 100, -1}) {
        WriteRecord(m_table, number, record.data(), true);
        EXPECT_EQ(Code(), Code::RecordNumberOutOfRange) << number;
    }
    EXPECT_EQ(ReadFileBytes(DataFile()), before);
    EXPECT_EQ(VerifyTable(m_table), std::vector<std::string>{});

    std::string buffer(Length, '\0');
    // Reading past the end is not number-checked; it fails as a short read.
    ReadRecord(m_table, 3, buffer.data(), true);
    EXPECT_EQ(Code(), Code::ShortRead);
}

TEST_F(RecordTest, TheTableIsMarkedInUseFromTheFirstChangeToTheClose)
{
    // Byte 20 of the header is InUse.
    EXPECT_EQ(ReadFileBytes(DataFile())[20], 0);
    // Reads the header slot itself.
    Read(0);
    EXPECT_EQ(ReadFileBytes(DataFile())[20], 0) << "reading is no change";
    Add('a');
    EXPECT_EQ(ReadFileBytes(DataFile())[20], 1);
    // The field at offset 8 still reads 0 on disk, although the examiner reports HighestRecord 1
    // after the close.
    EXPECT_EQ(Int32At(ReadFileBytes(DataFile()), 8), 0) << "the header itself waits for the close";
    Close(m_table);
    DataReport data = ExamineDataFile(DataFile());
    EXPECT_EQ(data.inUse, 0);
    EXPECT_EQ(data.highestRecord, 1);

    // A table left in use (the program stopped before closing it) must be rebuilt.
    PatchByte(DataFile(), 20, 1);
    OpenTable(m_table, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::MustRebuild);
    // A refused open leaves the handle null.
    EXPECT_EQ(m_table, nullptr);
}

TEST_F(RecordTest, ReadOnlyTablesRefuseChanges)
{
    Add('a');
    Close(m_table);
    m_table = Open("RESP", true);
    std::string record = Record(Length, 'b');
    // A refused add returns 0, which is never a record number.
    EXPECT_EQ(AddRecord(m_table, record.data()), 0);
    EXPECT_EQ(Code(), Code::ReadOnlyTable);
    DeleteRecord(m_table, 1);
    EXPECT_EQ(Code(), Code::ReadOnlyTable);
    WriteRecord(m_table, 1, record.data(), true);
    EXPECT_EQ(Code(), Code::ReadOnlyTable);
    // Reads still work, and the refused changes left record 1 as it was.
    EXPECT_EQ(Read(1), Record(Length, 'a'));
    EXPECT_TRUE(Status().ok);
}

// A damaged free chain is reported when the next allocation would follow it, and nothing is
// changed; one case per way a link can be wrong.
TEST_F(RecordTest, DamagedFreeChainIsReportedNotFollowed)
{
    // offset is a byte position in the data file; value is the int32 written there.
    struct Case {
        const char* what;
        int64_t offset;
        int32_t value;
    };
    // Records 1..4, record 2 deleted: FirstFree 2, slot 2 holds -1.
    const Case cases[] = {
        {"FirstFree beyond HighestRecord", 0, 5},
        {"FirstFree zero", 0, 0},
        {"FirstFree below -1", 0, -7},
        {"link zero", 2 * Length, 0},
        {"link beyond HighestRecord", 2 * Length, 9},
        {"link below -1", 2 * Length, -2},
    };
    for (char fill : std::string("abcd"))
        Add(fill);
    DeleteRecord(m_table, 2);
    Close(m_table);
    // The undamaged bytes are restored before each case, so the damage from one case never carries
    // into the next.
    std::string sound = ReadFileBytes(DataFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(DataFile(), sound);
        PatchInt32(DataFile(), c.offset, c.value);
        std::string damaged = ReadFileBytes(DataFile());
        m_table = Open();
        std::string record = Record(Length, 'n');
        EXPECT_EQ(AddRecord(m_table, record.data()), 0);
        EXPECT_EQ(Code(), Code::FreeChainDamaged);
        // Header plus records 1..4; the refused add appended nothing.
        EXPECT_EQ(RecordSlots(m_table), 5);
        CloseTable(m_table);
        std::string after = ReadFileBytes(DataFile());
        // The InUse byte is left out of the comparison; every other byte must be unchanged.
        after[20] = damaged[20];
        EXPECT_EQ(after, damaged) << "nothing may be written";
    }
}

TEST_F(RecordTest, FailedRecordWriteGivesTheNumberBack)
{
    Add('a');
    Add('b');
    DeleteRecord(m_table, 1);
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    std::string record = Record(Length, 'n');

    // From the free chain.
    fs.FailWrite(1, EIO);
    // The failed write leaves the popped number at the head of the chain, so the next add gets
    // record 1 again.
    EXPECT_EQ(AddRecord(m_table, record.data()), 0);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_EQ(AddRecord(m_table, record.data()), 1);

    // From the end of the file, with a write that stops short.
    fs.ShortWrite(3, 10);
    EXPECT_EQ(AddRecord(m_table, record.data()), 0);
    EXPECT_EQ(Code(), Code::ShortWrite);
    // The chain is now empty. The failed append did not grow the table, so the next add gets 3.
    EXPECT_EQ(RecordSlots(m_table), 3);
    EXPECT_EQ(AddRecord(m_table, record.data()), 3);
    Close(m_table);
    // The failed adds left nothing the examiner finds wrong.
    EXPECT_TRUE(ExamineDataFile(DataFile()).problems.empty());
}

TEST_F(RecordTest, ReadPastLockDeliversTheRestOfTheRecord)
{
    Add('a');
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    // The whole-record read is refused as a locked region would be; the second read skips the
    // first 4 bytes.
    fs.FailRead(1, EAGAIN);
    std::string buffer(Length, '?');
    ReadRecordPastLock(m_table, 1, buffer.data());
    EXPECT_FALSE(Status().ok);
    EXPECT_EQ(Code(), Code::RecordReadPastLock);
    EXPECT_EQ(buffer.substr(0, 4), "????");
    EXPECT_EQ(buffer.substr(4), Record(Length, 'a').substr(4));

    // The fault is used up, so the whole record is read and the status is ok.
    ReadRecordPastLock(m_table, 1, buffer.data());
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(buffer, Record(Length, 'a'));

    // A read past the end is no lock, nor is a failing disk: they stay errors.
    ReadRecordPastLock(m_table, 2, buffer.data());
    EXPECT_EQ(Code(), Code::ShortRead);
    fs.Reset();
    fs.FailRead(1, EIO);
    buffer.assign(Length, '?');
    ReadRecordPastLock(m_table, 1, buffer.data());
    EXPECT_EQ(Code(), Code::FileSystemError);
    // An EIO failure is not retried, and the buffer stays untouched.
    EXPECT_EQ(fs.Reads(), 1) << "nothing more is read";
    EXPECT_EQ(buffer, std::string(Length, '?'));
}

// A walk in record order (an export, the respondent list) reads its records in blocks, with
// either read, and is always given what the file holds, also after this station changed records
// ahead of it in the middle of the walk.
TEST_F(RecordTest, AWalkInRecordOrderReadsInBlocksAndGetsWhatTheFileHolds)
{
    constexpr int Count = 2000;
    for (int i = 1; i <= Count; ++i) {
        std::string record = Record(Length, 'r');
        const std::string number = std::to_string(i);
        // Writes i's decimal digits from byte 4, so every record differs from its neighbours.
        record.replace(4, number.size(), number);
        ASSERT_EQ(AddRecord(m_table, record.data()), i);
    }
    struct Case {
        const char* what;
        void (*read)(TableHandle, int32_t, void*);
    };
    // Lambdas without captures convert to the plain function pointers in Case.
    const Case cases[] = {
        {"ReadRecord", [](TableHandle t, int32_t n, void* b) { ReadRecord(t, n, b, true); }},
        {"ReadRecordPastLock", [](TableHandle t, int32_t n, void* b) { ReadRecordPastLock(t, n, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultFileSystem fs;
        ScopedFileSystem installed(fs);
        // Snapshot of the file; each record read must equal its slice.
        std::string file = ReadFileBytes(DataFile());
        std::string buffer(Length, '?');
        auto walk = [&](int32_t from, int32_t to) {
            for (int32_t n = from; n <= to; ++n) {
                c.read(m_table, n, buffer.data());
                ASSERT_TRUE(Status().ok) << n << ": " << Code();
                ASSERT_EQ(buffer, file.substr(static_cast<size_t>(n) * Length, Length)) << "record " << n;
            }
        };
        walk(1, Count);
        // 2000 records of 40 bytes each fit in at most 10 reads, so records come from blocks.
        EXPECT_LE(fs.Reads(), 10) << "blocks, not a read for each of " << Count << " records";

        // Changes ahead of the walk, made while it goes on.
        walk(1, 500);
        std::string changed = Record(Length, 'c');
        // Record 600 lies ahead of the walk, which stopped at 500. The walk must still see the new
        // bytes when it reaches 600, even if it read that block earlier.
        WriteRecord(m_table, 600, changed.data(), false);
        ASSERT_TRUE(Status().ok) << Code();
        file = ReadFileBytes(DataFile());
        ASSERT_EQ(file.substr(600 * Length, Length), changed);
        walk(501, 650);
        // Deleting 700 writes a link into its first 4 bytes. The walk must get those bytes exactly
        // as the file holds them.
        DeleteRecord(m_table, 700);
        ASSERT_TRUE(Status().ok) << Code();
        file = ReadFileBytes(DataFile());
        walk(651, Count);
        std::string restored = Record(Length, 'r');
        restored.replace(4, 3, "700");
        // 700 was the only free slot, so the add takes it again. Record 600 is put back too, so
        // the next case starts from the same file.
        ASSERT_EQ(AddRecord(m_table, restored.data()), 700) << "the freed slot is taken again";
        restored = Record(Length, 'r');
        restored.replace(4, 3, "600");
        WriteRecord(m_table, 600, restored.data(), false);
        ASSERT_TRUE(Status().ok) << Code();
    }
}

} // namespace
} // namespace zeb::test
