// Opening a table with its coordination file in each state it can be found in (missing,
// clean, active, left behind by a crash), with and without other stations present, and the
// combinations of the open's switches.

#include "engine/Engine.h"
#include "engine/TableState.h"

#include "FaultFileSystem.h"
#include "NetworkFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <functional>

namespace zeb::test {
namespace {

using namespace engine;

class OpenStatesTest : public NetworkTest {};

// The coordination file as the first station's open leaves it: the tag, own slot clear,
// every other one set.
bool FreshFile(const std::string& dia, int station)
{
    if (dia.size() != 54 || dia[0] != '\0' || UInt16At(dia, 1) != 2000)
        return false;
    for (int s = 0; s <= 50; ++s) {
        if (static_cast<uint8_t>(dia[static_cast<size_t>(3 + s)]) != (s == station ? 0 : 0xFF))
            return false;
    }
    return true;
}

TEST_F(OpenStatesTest, ANetworkOpenFindsTheFileInEveryState)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> prepare; // makes the coordination file
        int otherStation; // 0 none; 1 a station has the table open; 2 and is reading (holds its slot)
        int32_t code;
        bool fresh; // the open wrote fresh slots
    };
    const std::string activeLeftover = [] {
        std::string dia(54, '\0');
        dia[1] = static_cast<char>(2000 & 0xFF);
        dia[2] = static_cast<char>(2000 >> 8);
        return dia;
    }();
    auto write = [](const std::string& bytes) {
        return [bytes](const std::string& path) { WriteFileBytes(path, bytes); };
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string& path) { std::remove(path.c_str()); }, 0, 0, true},
        {"clean", write(std::string(1, '\0')), 0, 0, true},
        {"active, left by stations that closed", write(activeLeftover), 0, 0, false},
        {"too short to hold anything: recovered", write(std::string(2, '\0')), 0, 0, true},
        {"active, another station present", nullptr, 1, 0, false},
        // A station stopped inside a lock period while another had the table open: the idle
        // station holds no slot, so the opener may recover (and tells it to reload everything).
        {"clean while an idle station is present", write(std::string(1, '\0')), 1, 0, true},
        {"needing recovery while an idle station is present", write(std::string(2, '\0')), 1, 0, true},
        {"needing recovery while a station is reading", write(std::string(2, '\0')), 2, Code::RecoveryWhileActive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateStoreTable();
        TableHandle other = nullptr;
        if (c.otherStation) {
            other = OpenStation();
            ASSERT_EQ(AddUnderLock(other, "00001"), 1);
            if (c.otherStation == 2) {
                ASSERT_TRUE(LockRegionOnce(other->coordination, 3 + Station(other), 1));
            }
        }
        if (c.prepare)
            c.prepare(CoordinationFile());
        std::string before = FileExists(CoordinationFile()) ? ReadFileBytes(CoordinationFile()) : std::string();

        TableHandle table = nullptr;
        OpenTable(table, Table(), false, true, true, false);
        EXPECT_EQ(Code(), c.code);
        if (c.code == 0) {
            ASSERT_TRUE(IsTableOpen(table));
            std::string after = ReadFileBytes(CoordinationFile());
            if (c.fresh)
                EXPECT_TRUE(FreshFile(after, Station(table)));
            else
                EXPECT_EQ(after, before);
            EXPECT_EQ(AddUnderLock(table, "00002"), c.otherStation ? 2 : 1) << Code();
            Close(table);
            if (other) {
                EXPECT_TRUE(KeyChangedElsewhere(other, 1));
                EXPECT_EQ(Keys(other), (std::vector<std::string>{"00001", "00002"}));
            }
        } else {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(ReadFileBytes(CoordinationFile()), before) << "a refused open changes nothing";
        }
        if (other)
            Close(other);
        EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    }
}

TEST_F(OpenStatesTest, TheSwitchesDecideWhetherTheFileIsNeeded)
{
    struct Case {
        const char* what;
        bool readOnly, network, safeMode, noCoordination;
        int before;         // coordination file before: 0 missing, 1 clean, 2 active (one slot)
        int32_t code;
        int64_t after;      // its size afterwards, -1 missing
    };
    const std::string files[] = {"", std::string(1, '\0'), std::string("\0\xD0\x07\xFF", 4)};
    const Case cases[] = {
        {"exclusive, no file", false, false, false, false, 0, 0, -1},
        {"exclusive, a clean file is deleted", false, false, false, false, 1, 0, -1},
        {"safe mode alone creates a clean file", false, false, true, false, 0, 0, 1},
        {"safe mode alone keeps a clean file", false, false, true, false, 1, 0, 1},
        {"read-only, no file", true, false, false, false, 0, 0, -1},
        {"read-only keeps a clean file", true, false, false, false, 1, 0, 1},
        {"read-only refuses a file that is not clean", true, false, false, false, 2, Code::ReadOnlyOpenRefused, 4},
        {"read-only network with coordination, no file", true, true, false, false, 0, Code::ReadOnlyOpenRefused, -1},
        {"read-only network with coordination, a clean file", true, true, false, false, 1, Code::ReadOnlyOpenRefused, 1},
        {"no coordination with a clean file", false, true, true, true, 1, 0, 1},
        {"network without safe mode", false, true, false, false, 0, 0, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateStoreTable();
        std::remove(CoordinationFile().c_str());
        if (c.before != 0)
            WriteFileBytes(CoordinationFile(), files[c.before]);
        TableHandle table = nullptr;
        OpenTable(table, Table(), c.readOnly, c.network, c.safeMode, c.noCoordination);
        EXPECT_EQ(Code(), c.code);
        EXPECT_EQ(FileExists(CoordinationFile()) ? FileSizeOf(CoordinationFile()) : -1, c.after);
        if (table) {
            EXPECT_EQ(table->options.safeMode, c.safeMode && !c.readOnly && !c.noCoordination);
            EXPECT_EQ(table->journal != nullptr, table->options.safeMode);
            CloseTable(table);
            EXPECT_TRUE(Status().ok);
        }
    }
}

TEST_F(OpenStatesTest, AFailedOpenLeavesNoFileBehind)
{
    TableHandle table = nullptr;
    // No table at all: no coordination file is made for it.
    OpenTable(table, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::FileNotFound);
    EXPECT_FALSE(FileExists(CoordinationFile()));

    // A table that must be rebuilt: the file this open created goes again.
    CreateStoreTable();
    PatchByte(DataFile(), 20, 1);
    OpenTable(table, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::MustRebuild);
    EXPECT_FALSE(FileExists(CoordinationFile()));

    // An existing file is left as it was.
    WriteFileBytes(CoordinationFile(), std::string(1, '\0'));
    OpenTable(table, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::MustRebuild);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 1);

    // A failure after the station number was taken gives it back, and the open guard.
    PatchByte(DataFile(), 20, 0);
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    fs.FailWrite(1, EIO); // the fresh slots
    OpenTable(table, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_EQ(table, nullptr);
    fs.Reset();
    CountedSleeps noWait;
    table = OpenStation();
    EXPECT_EQ(CountedSleeps::count, 0) << "nothing was left locked";
    Close(table);
}

// A station creating the coordination file holds it exclusively until its one byte is written;
// a station opening the table at that moment waits for it as for a long lock.
TEST_F(OpenStatesTest, AStationCreatingTheFileIsWaitedFor)
{
    CreateStoreTable();
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    CountedSleeps counted;
    fs.FailOpen(1, ShareRefused);
    fs.FailOpen(2, ShareRefused);
    TableHandle table = OpenStation();
    EXPECT_TRUE(IsTableOpen(table));
    EXPECT_EQ(CountedSleeps::count, 2);
    Close(table);

    // Held for good: refused after the long wait, and nothing was created or left open.
    std::remove(CoordinationFile().c_str());
    WriteFileBytes(CoordinationFile(), std::string(1, '\0'));
    FileSystem::Handle holder = -1;
    ASSERT_EQ(fs.Open(CoordinationFile(), Access::ReadWrite, Share::Exclusive, Disposition::OpenExisting, holder), 0);
    CountedSleeps::count = 0;
    OpenTable(table, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_EQ(CountedSleeps::count, 47);
    EXPECT_EQ(fs.OpenHandles(), 1);
    fs.Close(holder);
}

TEST_F(OpenStatesTest, SharedAndExclusiveOpensExcludeEachOther)
{
    CreateStoreTable();
    TableHandle station = OpenStation();
    TableHandle exclusive = nullptr;
    OpenTable(exclusive, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::FileSystemError);
    EXPECT_EQ(FileSizeOf(CoordinationFile()), 54) << "the refused open deleted nothing";
    Close(station);

    exclusive = nullptr;
    OpenTable(exclusive, Table(), false, false, true, false);
    ASSERT_TRUE(Status().ok);
    TableHandle shared = nullptr;
    OpenTable(shared, Table(), false, true, true, false);
    EXPECT_EQ(Code(), Code::FileSystemError);
    Close(exclusive);
}

} // namespace
} // namespace zeb::test
