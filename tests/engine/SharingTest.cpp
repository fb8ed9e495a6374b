// Stations sharing a table inside one process: the coordination file's bytes, station
// numbers, the table lock and the reload of what other stations changed, record locks, the
// waits of refused locks, and the no-coordination and single-user variants.

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/PageCache.h"
#include "engine/RegionLocks.h"
#include "engine/TableState.h"

#include "FaultFileSystem.h"
#include "NetworkFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace zeb::test {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int FixedStation17(int) { return 17; }

class SharingTest : public NetworkTest {};

TEST_F(SharingTest, TheCoordinationFileHoldsATagAndOneSlotPerStation)
{
    CreateStoreTable();
    SetStationChooser(&FixedStation17);
    TableHandle a = OpenStation();
    ASSERT_TRUE(IsTableOpen(a));
    EXPECT_EQ(Station(a), 17);

    // One key: slots of 1 byte, 51 of them after the tag. Slot 0 and every other station's
    // slot all ones (reload everything), the opener's own slot clear.
    std::string dia = ReadFileBytes(CoordinationFile());
    ASSERT_EQ(dia.size(), 54u);
    EXPECT_EQ(dia[0], '\0');
    EXPECT_EQ(UInt16At(dia, 1), 2000);
    for (int s = 0; s <= 50; ++s)
        EXPECT_EQ(static_cast<uint8_t>(dia[3 + s]), s == 17 ? 0x00 : 0xFF) << "slot " << s;

    // The next station finds 17 taken and steps down.
    TableHandle b = OpenStation();
    EXPECT_EQ(Station(b), 16);
    EXPECT_EQ(ReadFileBytes(CoordinationFile()), dia) << "joining an active table writes nothing";
    Close(b);
    Close(a);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 54);

    // Nine keys need two bytes a slot: bits 0..9.
    std::vector<KeyDescription> nine(9, KeyDescription{5, false});
    CreateTable(Table("NINE"), 30, nine);
    TableHandle wide = OpenStation("NINE");
    EXPECT_EQ(FileSizeOf(CoordinationFile("NINE")), 3 + 2 * 51);
    Close(wide);
}

TEST_F(SharingTest, StationNumbersRunOutAtFifty)
{
    CreateStoreTable();
    std::vector<TableHandle> stations;
    std::set<int> numbers;
    for (int i = 0; i < 50; ++i) {
        stations.push_back(OpenStation());
        ASSERT_TRUE(Status().ok) << "station " << i;
        numbers.insert(Station(stations.back()));
    }
    EXPECT_EQ(numbers.size(), 50u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 50);

    TableHandle extra = nullptr;
    OpenTable(extra, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::NoStationNumber);
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(ErrorClass(Code()), 2);

    // A station that leaves gives its number back.
    int freed = Station(stations[20]);
    Close(stations[20]);
    extra = OpenStation();
    EXPECT_EQ(Station(extra), freed);
}

TEST_F(SharingTest, ChangesNeedTheTableLock)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    std::string record = RecordFor("00001");
    struct Case {
        const char* what;
        void (*call)(TableHandle, const std::string&);
    };
    const Case cases[] = {
        {"AddRecord", [](TableHandle t, const std::string& r) { AddRecord(t, r.data()); }},
        {"DeleteRecord", [](TableHandle t, const std::string&) { DeleteRecord(t, 1); }},
        {"AddKey", [](TableHandle t, const std::string&) { AddKey(t, 1, 1, "00001"); }},
        {"DeleteKey", [](TableHandle t, const std::string&) { DeleteKey(t, 1, 1, "00001"); }},
        {"WriteRecord unlocked", [](TableHandle t, const std::string& r) { WriteRecord(t, 1, r.data(), false); }},
    };
    for (const Case& c : cases) {
        c.call(a, record);
        EXPECT_EQ(Code(), Code::NeedsTableLock) << c.what;
    }
    ASSERT_EQ(AddUnderLock(a, "00001"), 1);
    // Writing a record its caller has locked needs no table lock.
    LockRecord(a, 1);
    std::string changed = RecordFor("CHG01");
    WriteRecord(a, 1, changed.data(), true);
    EXPECT_TRUE(Status().ok) << Code();
    UnlockRecord(a, 1);
    Close(a);
    EXPECT_EQ(ReadFileBytes(DataFile()).substr(RecordBytes, RecordBytes), changed);
}

TEST_F(SharingTest, AnotherStationsChangesAreAnnouncedAndReadAgain)
{
    CreateTable(Table(), RecordBytes, {{5, false}, {5, false}});
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    for (int i = 1; i <= 70; ++i) {
        LockTable(a);
        std::string record = RecordFor(Id(i));
        int32_t number = AddRecord(a, record.data());
        AddKey(a, 1, number, Id(i));
        AddKey(a, 2, number, Id(i));
        UnlockTable(a);
        ASSERT_TRUE(Status().ok) << Code();
    }
    // B reads key 1; it read everything again on its first read (its slot was all ones), and
    // keeps the pages it read in the cache.
    EXPECT_EQ(FindKey(b, 1, Id(70)), 70);
    EXPECT_TRUE(KeyChangedElsewhere(b, 1)) << "still set: B has not released a table lock since";
    LockTable(b);
    EXPECT_FALSE(KeyChangedElsewhere(b, 1)) << "false while a lock is held";
    UnlockTable(b);
    EXPECT_FALSE(KeyChangedElsewhere(b, 1));
    EXPECT_FALSE(KeyChangedElsewhere(b, 2));
    EXPECT_EQ(FindKey(b, 1, Id(70)), 70);
    int bPagesOfKey1 = 0;
    for (const PageBuffer* buffer : Cache().Ring())
        bPagesOfKey1 += buffer->table == b && buffer->keyNumber == 1;
    EXPECT_GT(bPagesOfKey1, 0);

    // A changes key 1 (and the data file) only.
    LockTable(a);
    EXPECT_FALSE(KeyChangedElsewhere(a, 1));
    std::string record = RecordFor("00071");
    int32_t number = AddRecord(a, record.data());
    AddKey(a, 1, number, "00071");
    UnlockTable(a);
    ASSERT_TRUE(Status().ok);
    EXPECT_FALSE(KeyChangedElsewhere(a, 1)) << "a station's own changes are not news to it";
    EXPECT_TRUE(KeyChangedElsewhere(b, 1));
    EXPECT_FALSE(KeyChangedElsewhere(b, 2)) << "only what was changed is announced";
    EXPECT_EQ(b->Key(1).entryCount, 70) << "nothing is read before B's next lock";

    // B's next read takes a read lock, which reads key 1's header and the data header again
    // and forgets B's pages of key 1.
    EXPECT_EQ(FindKey(b, 1, "00071"), 71);
    EXPECT_EQ(b->Key(1).entryCount, 71);
    EXPECT_EQ(RecordSlots(b), 72);
    std::string read(RecordBytes, '\0');
    ReadRecord(b, 71, read.data(), false);
    EXPECT_EQ(read, record);

    // A lock period that changes nothing announces nothing.
    LockTable(b);
    UnlockTable(b);
    LockTable(a);
    UnlockTable(a);
    EXPECT_FALSE(KeyChangedElsewhere(b, 1));
    EXPECT_FALSE(KeyChangedElsewhere(b, 2));
    Close(a);
    Close(b);
}

// The records a station's walk read ahead are what the file held under its lock: after another
// station's change between two of its lock periods, the walk reads them again.
TEST_F(SharingTest, AWalkReadsAgainWhatAnotherStationChangedBetweenItsLocks)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    LockTable(a);
    for (int i = 1; i <= 1000; ++i)
        AddRecord(a, RecordFor(Id(i)).data());
    UnlockTable(a);
    ASSERT_TRUE(Status().ok) << Code();

    std::string buffer(RecordBytes, '?');
    auto walk = [&](int32_t from, int32_t to, int32_t changedNumber, const std::string& changed) {
        LockTable(b);
        for (int32_t n = from; n <= to; ++n) {
            ReadRecordPastLock(b, n, buffer.data());
            ASSERT_TRUE(Status().ok) << n << ": " << Code();
            ASSERT_EQ(buffer, n == changedNumber ? changed : RecordFor(Id(n))) << "record " << n;
        }
        UnlockTable(b);
    };
    walk(1, 300, 0, "");
    const std::string changed = RecordFor("CHNGD");
    LockTable(a);
    WriteRecord(a, 400, changed.data(), false);
    UnlockTable(a);
    ASSERT_TRUE(Status().ok) << Code();
    walk(301, 1000, 400, changed);
    Close(a);
    Close(b);
}

TEST_F(SharingTest, KeyChangedElsewhereChecksItsKeyNumber)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    EXPECT_FALSE(KeyChangedElsewhere(a, 2));
    EXPECT_EQ(Code(), Code::BadKeyNumber);
    EXPECT_FALSE(KeyChangedElsewhere(nullptr, 1));
    EXPECT_EQ(Code(), Code::InvalidHandle);
}

TEST_F(SharingTest, ARecordLockKeepsOtherStationsOutForAShortWait)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(AddUnderLock(a, Id(i)), i);

    LockRecord(a, 2);
    ASSERT_TRUE(Status().ok);
    LockRecord(a, 2);
    EXPECT_TRUE(Status().ok) << "a record the station holds already";
    auto start = Clock::now();
    LockRecord(b, 2);
    double waited = SecondsSince(start);
    EXPECT_EQ(Code(), Code::RecordLockRefused);
    EXPECT_GE(waited, 0.65);
    EXPECT_LT(waited, 2.5);
    EXPECT_EQ(ErrorClass(Code()), 2);

    // The locks are advisory: B still reads the record.
    std::string buffer(RecordBytes, '\0');
    ReadRecordPastLock(b, 2, buffer.data());
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(buffer, RecordFor(Id(2)));
    // Other records are free; the table lock is independent of record locks.
    LockRecord(b, 3);
    EXPECT_TRUE(Status().ok);
    LockTable(b);
    EXPECT_TRUE(Status().ok);
    UnlockTable(b);

    UnlockRecord(a, 2);
    EXPECT_TRUE(Status().ok);
    LockRecord(b, 2);
    EXPECT_TRUE(Status().ok) << Code();
    UnlockAllRecords(b);
    EXPECT_TRUE(Status().ok);
    EXPECT_TRUE(b->network->lockedRecords.empty());

    // Closing gives a station's record locks up.
    LockRecord(a, 1);
    Close(a);
    CountedSleeps noWait;
    LockRecord(b, 1);
    EXPECT_TRUE(Status().ok) << Code();
    EXPECT_EQ(CountedSleeps::count, 0);
}

TEST_F(SharingTest, TheTableLockKeepsOutLockersReadersAndOpeners)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    ASSERT_EQ(AddUnderLock(a, "00001"), 1);
    EXPECT_EQ(FindKey(b, 1, "00001"), 1);

    LockTable(a);
    ASSERT_TRUE(Status().ok);
    // Another table lock waits the long wait.
    auto start = Clock::now();
    LockTable(b);
    double waited = SecondsSince(start);
    EXPECT_EQ(Code(), Code::TableLockRefused);
    EXPECT_GE(waited, 2.8);
    EXPECT_LT(waited, 5.0);
    EXPECT_FALSE(b->network->tableLocked);

    // A read waits the short wait for its read lock.
    start = Clock::now();
    FindKey(b, 1, "00001");
    waited = SecondsSince(start);
    EXPECT_EQ(Code(), Code::ReadLockFileSystemError);
    EXPECT_GE(waited, 0.65);
    EXPECT_LT(waited, 2.5);
    EXPECT_FALSE(b->network->readLocked);
    // A read of a record its caller locked takes no read lock.
    std::string buffer(RecordBytes, '\0');
    ReadRecord(b, 1, buffer.data(), true);
    EXPECT_TRUE(Status().ok);

    // An opening station waits for the open guard, which lies under the table lock: 48
    // attempts (counted, not waited for).
    {
        CountedSleeps counted;
        TableHandle c = nullptr;
        OpenTable(c, Table(), false, true, true, false);
        EXPECT_EQ(Code(), Code::OpenGuardRefused);
        EXPECT_EQ(CountedSleeps::count, 47);
        EXPECT_EQ(CountedSleeps::milliseconds, 47 * 64);
        EXPECT_EQ(c, nullptr);
    }

    UnlockTable(a);
    EXPECT_EQ(FindKey(b, 1, "00001"), 1);
    LockTable(b);
    EXPECT_TRUE(Status().ok);
    UnlockTable(b);
}

TEST_F(SharingTest, RequestsRetryInStepsUpToTheirBudget)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    ASSERT_EQ(AddUnderLock(a, "00001"), 1);
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    fs.RefuseLocks(true);
    CountedSleeps counted;

    struct Case {
        const char* what;
        void (*call)(TableHandle);
        int32_t code;
        int attempts;
    };
    const Case cases[] = {
        {"record lock", [](TableHandle t) { LockRecord(t, 1); }, Code::RecordLockRefused, 12},
        {"read lock", [](TableHandle t) { FindKey(t, 1, "00001"); }, Code::ReadLockFileSystemError, 12},
        {"table lock", [](TableHandle t) { LockTable(t); }, Code::TableLockRefused, 48},
    };
    for (const Case& c : cases) {
        fs.Reset();
        fs.RefuseLocks(true);
        CountedSleeps::count = 0;
        c.call(a);
        EXPECT_EQ(Code(), c.code) << c.what;
        EXPECT_EQ(fs.Locks(), c.attempts) << c.what;
        EXPECT_EQ(CountedSleeps::count, c.attempts - 1) << c.what;
    }
    // Polling for changes makes one attempt and does not wait.
    fs.Reset();
    fs.RefuseLocks(true);
    CountedSleeps::count = 0;
    EXPECT_FALSE(KeyChangedElsewhere(a, 1));
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(fs.Locks(), 1);
    EXPECT_EQ(CountedSleeps::count, 0);

    // A lock refused twice and then granted.
    fs.Reset();
    fs.FailLock(1);
    fs.FailLock(2);
    LockRecord(a, 1);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(fs.Locks(), 3);
    UnlockRecord(a, 1);
}

TEST_F(SharingTest, LocksThatCannotBeGivenBackAreReported)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    ASSERT_EQ(AddUnderLock(a, "00001"), 1);
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    // The open guard of a station joining the table. (A refused release leaves the region
    // locked, so this comes before the table lock's cases.)
    TableHandle b = nullptr;
    fs.FailUnlock(1);
    OpenTable(b, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::OpenGuardUnlockFailed);
    EXPECT_EQ(b, nullptr);

    struct Case {
        const char* what;
        void (*before)(TableHandle);
        void (*call)(TableHandle&);
        int32_t code;
        bool stillOpen;
    };
    const Case cases[] = {
        {"temporary read lock", nullptr, [](TableHandle& t) { FindKey(t, 1, "00001"); }, Code::SlotUnlockFailed, true},
        {"table lock", [](TableHandle t) { LockTable(t); }, [](TableHandle& t) { UnlockTable(t); }, Code::TableUnlockFailed, true},
        {"record lock", [](TableHandle t) { LockRecord(t, 1); }, [](TableHandle& t) { UnlockRecord(t, 1); }, Code::RecordUnlockFailed, true},
        {"record lock at the close", [](TableHandle t) { LockRecord(t, 1); }, [](TableHandle& t) { CloseTable(t); },
            Code::CloseUnlockRecordFailed, true},
        {"table lock at the close", [](TableHandle t) { LockTable(t); }, [](TableHandle& t) { CloseTable(t); },
            Code::CloseUnlockTableFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) {
            c.before(a);
            ASSERT_TRUE(Status().ok);
        }
        fs.Reset();
        fs.FailUnlock(1);
        c.call(a);
        EXPECT_EQ(Code(), c.code);
        EXPECT_EQ(IsTableOpen(a), c.stillOpen);
        EXPECT_FALSE(a->network->tableLocked || a->network->readLocked);
        EXPECT_TRUE(a->network->lockedRecords.empty());
    }
    fs.Reset();
    Close(a);
}

TEST_F(SharingTest, TheRegionTableCountsUsesPerHandle)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    DiskFile& data = a->data;

    ASSERT_TRUE(LockRegionOnce(data, 300, 4));
    ASSERT_TRUE(LockRegionOnce(data, 300, 4));
    EXPECT_EQ(fs.Locks(), 1) << "the second request only counts up";
    EXPECT_EQ(RegionUseCount(data.handle, 300), 2);
    EXPECT_FALSE(LockRegionOnce(data, 300, 8)) << "same offset, other length";
    EXPECT_EQ(fs.Locks(), 1);
    ASSERT_TRUE(UnlockRegion(data, 300, 4));
    EXPECT_EQ(fs.Unlocks(), 0);
    ASSERT_TRUE(UnlockRegion(data, 300, 4));
    EXPECT_EQ(fs.Unlocks(), 1);
    EXPECT_EQ(RegionUseCount(data.handle, 300), 0);

    // The table holds at most 4000 regions of one handle; the request past that fails
    // without asking the system.
    for (int32_t n = 1; n <= 4000; ++n) {
        LockRecord(a, n);
        ASSERT_TRUE(Status().ok) << n;
    }
    int locks = fs.Locks();
    LockRecord(a, 4001);
    EXPECT_EQ(Code(), Code::RecordLockRefused);
    EXPECT_EQ(fs.Locks(), locks);
    UnlockAllRecords(a);
    EXPECT_TRUE(Status().ok);
    LockRecord(a, 4001);
    EXPECT_TRUE(Status().ok);
}

TEST_F(SharingTest, ClosingWithTheTableLockCommitsAndAnnounces)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    LockTable(a);
    std::string record = RecordFor("00001");
    int32_t number = AddRecord(a, record.data());
    AddKey(a, 1, number, "00001");
    LockRecord(a, number);
    Close(a);
    EXPECT_TRUE(KeyChangedElsewhere(b, 1));
    EXPECT_EQ(FindKey(b, 1, "00001"), 1);
    LockTable(b);
    EXPECT_TRUE(Status().ok);
    LockRecord(b, number);
    EXPECT_TRUE(Status().ok);
    UnlockTable(b);
    Close(b);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
}

TEST_F(SharingTest, WithoutSafeModeTheTableIsMarkedInUseOnlyWhileItChanges)
{
    CreateStoreTable();
    TableHandle a = nullptr;
    OpenTable(a, Table(), false, true, false, false);
    ASSERT_TRUE(Status().ok);
    TableHandle b = OpenStation();

    LockTable(a);
    std::string record = RecordFor("00001");
    int32_t number = AddRecord(a, record.data());
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 1);
    AddKey(a, 1, number, "00001");
    UnlockTable(a);
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 0);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "") << "everything is written at the unlock";
    EXPECT_TRUE(KeyChangedElsewhere(b, 1));
    EXPECT_EQ(FindKey(b, 1, "00001"), 1);

    // A record written under a record lock marks the table in use until the next commit; the
    // close commits it under a short table lock, so the mark does not outlive the station.
    LockRecord(a, number);
    std::string changed = RecordFor("CHG01");
    WriteRecord(a, number, changed.data(), true);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 1);
    Close(a);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 0);
    Close(b);
    a = OpenStation();
    EXPECT_TRUE(IsTableOpen(a));
}

// Without safe mode a change that fails half-way is not taken back; the pages it changed are
// written at the unlock even though no header changed, so every station must read everything.
TEST_F(SharingTest, AHalfDoneChangeWithoutSafeModeIsAnnouncedInFull)
{
    CreateStoreTable();
    TableHandle a = nullptr;
    OpenTable(a, Table(), false, true, false, false);
    ASSERT_TRUE(Status().ok);
    for (int i = 1; i <= 63; ++i)
        ASSERT_EQ(AddUnderLock(a, Id(i)), i) << Code();
    Close(a);
    OpenTable(a, Table(), false, true, false, false); // pages 1 (1..31), 2 (33..63), root 3
    TableHandle b = OpenStation();
    LockTable(b);
    UnlockTable(b);
    ASSERT_FALSE(KeyChangedElsewhere(b, 1));

    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    LockTable(a);
    fs.Reset();
    fs.FailRead(3, EIO); // the root, page 1, then page 2 as the emptied page 1 is balanced
    DeleteKey(a, 1, 32, Id(32));
    EXPECT_EQ(Code(), Code::SharedFileSystemError);
    UnlockTable(a);
    fs.Reset();
    EXPECT_TRUE(KeyChangedElsewhere(b, 1));
    Close(a);
    Close(b);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 1);
}

// A lock period that only reads (a walk over the list under the table lock) writes nothing: the
// slots stay as the lock found them. One that finds an announcement clears it; one that
// changes something announces it.
TEST_F(SharingTest, ALockPeriodThatOnlyReadsWritesNothing)
{
    CreateStoreTable();
    TableHandle a = OpenStation();
    TableHandle b = OpenStation();
    ASSERT_EQ(AddUnderLock(a, "00001"), 1);
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    const auto lockPeriod = [&](TableHandle table, bool change) {
        fs.Reset();
        LockTable(table);
        EXPECT_EQ(FindKey(table, 1, "00001"), 1);
        if (change)
            AddKey(table, 1, 1, "00002");
        UnlockTable(table);
        EXPECT_TRUE(Status().ok) << Code();
        return fs.Writes();
    };
    EXPECT_EQ(lockPeriod(b, false), 1) << "B clears what A announced";
    EXPECT_FALSE(KeyChangedElsewhere(b, 1));
    const std::string slots = ReadFileBytes(CoordinationFile());
    EXPECT_EQ(lockPeriod(b, false), 0);
    EXPECT_EQ(lockPeriod(a, false), 0);
    EXPECT_EQ(ReadFileBytes(CoordinationFile()), slots);
    EXPECT_GT(lockPeriod(a, true), 0);
    EXPECT_TRUE(KeyChangedElsewhere(b, 1));
    Close(a);
    Close(b);
}

TEST_F(SharingTest, ReadOnlyStationsNeedNoCoordination)
{
    CreateStoreTable();
    TableHandle reader = nullptr;
    // With coordination a read-only open is refused whether the file exists or not.
    OpenTable(reader, Table(), true, true, false, false);
    EXPECT_EQ(Code(), Code::ReadOnlyOpenRefused);
    EXPECT_FALSE(FileExists(CoordinationFile()));

    // Without coordination: no coordination file is made, nothing is locked but records.
    OpenTable(reader, Table(), false, true, true, true);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(FileExists(CoordinationFile()));
    EXPECT_TRUE(reader->options.readOnly);
    EXPECT_EQ(Station(reader), 0);
    LockTable(reader);
    EXPECT_TRUE(Status().ok);
    std::string record = RecordFor("00001");
    AddRecord(reader, record.data());
    EXPECT_EQ(Code(), Code::ReadOnlyTable);
    UnlockTable(reader);
    Close(reader);

    // Beside stations that have the table open (an active coordination file) it reads what
    // they committed; while it has the table open no station can open or change the table (a
    // reader takes no lock per read), and afterwards they go on.
    TableHandle writer = OpenStation();
    ASSERT_EQ(AddUnderLock(writer, "00001"), 1);
    LockTable(writer);
    SetLockSleeper([](int) {});
    OpenTable(reader, Table(), false, true, true, true);
    EXPECT_EQ(Code(), Code::TableLockRefused) << "not while a station is changing the table";
    UnlockTable(writer);
    OpenTable(reader, Table(), false, true, true, true);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(FindKey(reader, 1, "00001"), 1);
    LockTable(writer);
    EXPECT_EQ(Code(), Code::TableLockRefused);
    TableHandle late = nullptr;
    OpenTable(late, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::OpenGuardRefused);
    Close(reader);
    EXPECT_EQ(AddUnderLock(writer, "00002"), 2);
    Close(writer);

    // A change a crashed station left half done must be put back first, which a reader cannot.
    WriteFileBytes(CoordinationFile(), std::string("\0\x01\x00", 3));
    OpenTable(reader, Table(), false, true, true, true);
    EXPECT_EQ(Code(), Code::ReadOnlyOpenRefused);
}

TEST_F(SharingTest, ASingleUserEngineLocksWithoutTheSystem)
{
    EngineExit();
    EngineInit(SingleUserMode, 8);
    ASSERT_TRUE(Status().ok);
    CreateStoreTable();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);

    // Network asked for in a single-user engine: network data without a station; with safe
    // mode the coordination file holds exactly one slot.
    TableHandle a = nullptr;
    OpenTable(a, Table(), false, true, true, false);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(Station(a), 0);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 3 + 1);
    EXPECT_EQ(AddUnderLock(a, "00001"), 1) << Code();
    std::string record = RecordFor("00002");
    AddRecord(a, record.data());
    EXPECT_EQ(Code(), Code::NeedsTableLock);
    LockRecord(a, 1);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(fs.Locks(), 0) << "no region is locked through the system";
    Close(a);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 4);

    // Reopened the same way: the one-slot file is active, nothing to recover.
    OpenTable(a, Table(), false, true, true, false);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_EQ(Keys(a), (std::vector<std::string>{"00001"}));
    Close(a);

    // Without safe mode no coordination file is needed: the leftover one is deleted.
    OpenTable(a, Table(), false, true, false, false);
    ASSERT_TRUE(Status().ok) << Code();
    EXPECT_FALSE(FileExists(CoordinationFile()));
    EXPECT_EQ(AddUnderLock(a, "00002"), 2) << Code();
    Close(a);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 0);
}

} // namespace
} // namespace zeb::test
