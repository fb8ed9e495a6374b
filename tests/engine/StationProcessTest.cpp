// Stations in separate processes (engine_station, started with fork and exec so that each
// opens the files itself): changes and locks seen across processes, a station killed with
// SIGKILL at random moments while it adds records, and several stations adding at once.

#include "engine/Engine.h"
#include "engine/TableState.h"

#include "NetworkFixture.h"
#include "Process.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace zeb::test {
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

std::string StationProgram()
{
    // Built beside the test runner.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "engine_station").string();
}

struct Reported {
    std::vector<std::pair<std::string, int32_t>> adds;
    std::vector<std::string> errors;
};

Reported ReadReport(const std::string& path)
{
    Reported reported;
    if (!std::filesystem::exists(path))
        return reported;
    std::istringstream lines(ReadFileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("ERROR", 0) == 0) {
            reported.errors.push_back(line);
            continue;
        }
        std::istringstream fields(line);
        std::string id;
        int32_t number = 0;
        fields >> id >> number;
        reported.adds.emplace_back(id, number);
    }
    return reported;
}

bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class StationProcessTest : public NetworkTest {
protected:
    std::string Report(const std::string& name) const { return Dir().File(name); }

    // Every reported add is in the table: its identifier finds its record, which holds it.
    void ExpectReportedAddsPresent(TableHandle table, const Reported& reported)
    {
        std::string buffer(RecordBytes, '\0');
        for (const auto& [id, number] : reported.adds) {
            EXPECT_EQ(FindKey(table, 1, id), number) << id << " (code " << Code() << ")";
            ReadRecord(table, number, buffer.data(), false);
            EXPECT_EQ(buffer, RecordFor(id)) << id;
        }
    }
};

TEST_F(StationProcessTest, AnotherProcessesChangesAndLocksReachThisOne)
{
    CreateStoreTable();
    TableHandle table = OpenStation();
    ProcessResult added = RunProcess(StationProgram(), {"add", Table(), "20", Report("added")}, {{}, "", "", 60});
    ASSERT_EQ(added.exitCode, 0) << ReadFileBytes(Report("added"));

    EXPECT_TRUE(KeyChangedElsewhere(table, 1));
    std::vector<std::string> keys = Keys(table);
    ASSERT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys.front(), "00001");
    EXPECT_EQ(keys.back(), "00020");
    ExpectReportedAddsPresent(table, ReadReport(Report("added")));

    // A record lock held by another process keeps this station out for the short wait, and
    // goes away with the process.
    RunningProcess holder(StationProgram(), {"hold-record", Table(), "5", Report("ready")});
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Report("ready")); }, 30));
    auto start = Clock::now();
    LockRecord(table, 5);
    double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(Code(), Code::RecordLockRefused);
    EXPECT_GE(waited, 0.65);
    LockRecord(table, 6);
    EXPECT_TRUE(Status().ok);
    holder.Stop(SIGKILL);
    LockRecord(table, 5);
    EXPECT_TRUE(Status().ok) << Code();
    Close(table);
}

TEST_F(StationProcessTest, AProgramThatEndsWithTablesOpenClosesThem)
{
    CreateStoreTable();
    TableHandle table = OpenStation();
    ProcessResult ended = RunProcess(StationProgram(), {"add-and-end", Table(), "00007"}, {{}, "", "", 60});
    ASSERT_EQ(ended.exitCode, 0);
    // The table lock was given up and the change announced, not left for a recovery.
    EXPECT_EQ(UInt16At(ReadFileBytes(CoordinationFile()), 1), 2000);
    EXPECT_TRUE(KeyChangedElsewhere(table, 1));
    EXPECT_EQ(FindKey(table, 1, "00007"), 1);
    Close(table);
}

TEST_F(StationProcessTest, AStationKilledWhileAddingLosesNothingItReported)
{
    CreateStoreTable();
    // A station of this process keeps the table open all along, idle: the station opening after
    // a kill recovers the table while it is present, and it reads everything again.
    TableHandle watcher = OpenStation();
    std::mt19937 random(20260512);
    const int rounds = 30;
    int reportedTotal = 0;
    int killedInsideALockPeriod = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string report = Report("round" + std::to_string(round));
        {
            RunningProcess station(StationProgram(), {"add", Table(), "1000000", report});
            // Killed at a random moment once it is adding.
            ASSERT_TRUE(WaitFor([&] { return FileExists(report) && FileSizeOf(report) > 0; }, 30));
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
            station.Stop(SIGKILL);
        }
        Reported reported = ReadReport(report);
        ASSERT_TRUE(reported.errors.empty()) << reported.errors.front();
        reportedTotal += static_cast<int>(reported.adds.size());
        killedInsideALockPeriod += UInt16At(ReadFileBytes(CoordinationFile()) + std::string(3, '\0'), 1) != 2000;

        // The next station opens the table (recovering it when needed) and finds it sound.
        TableHandle table = OpenStation();
        ASSERT_TRUE(IsTableOpen(table));
        // A record and its key are added in one transaction: never one without the other.
        EXPECT_EQ(VerifyTable(table, true), std::vector<std::string>{});
        ExpectReportedAddsPresent(table, reported);
        DataReport data = ExamineDataFile(DataFile());
        KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
        EXPECT_EQ(data.liveRecords.size(), key.entries.size());
        std::vector<std::string> keys = Keys(table);
        Close(table);
        // The watcher reads its list again the way the store should: under the table lock, whose
        // release also clears what was announced to it.
        EXPECT_TRUE(KeyChangedElsewhere(watcher, 1));
        LockTable(watcher);
        EXPECT_EQ(Keys(watcher), keys);
        UnlockTable(watcher);
        EXPECT_FALSE(KeyChangedElsewhere(watcher, 1));
        EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
    }
    EXPECT_GT(reportedTotal, rounds);
    EXPECT_GT(killedInsideALockPeriod, 0) << "no kill fell inside a change";
    EXPECT_EQ(VerifyTable(watcher), std::vector<std::string>{});
    Close(watcher);
}

TEST_F(StationProcessTest, SeveralStationsAddingAtOnceKeepEveryRecord)
{
    CreateStoreTable();
    constexpr int Stations = 4;
    constexpr int Each = 250;
    std::vector<std::unique_ptr<RunningProcess>> stations;
    // All open the table first, then start together; a short pause after each add lets the
    // others' lock attempts in between.
    for (int s = 0; s < Stations; ++s) {
        stations.push_back(std::make_unique<RunningProcess>(StationProgram(),
            std::vector<std::string>{"add", Table(), std::to_string(Each), Report("station" + std::to_string(s)), Report("go"), "300"}));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WriteFileBytes(Report("go"), "");
    for (int s = 0; s < Stations; ++s) {
        int exitCode = -1;
        ASSERT_TRUE(stations[static_cast<size_t>(s)]->WaitExit(120, exitCode)) << "station " << s << " did not finish";
        EXPECT_EQ(exitCode, 0) << ReadFileBytes(Report("station" + std::to_string(s)));
    }

    TableHandle table = OpenStation();
    EXPECT_EQ(VerifyTable(table, true), std::vector<std::string>{});
    std::vector<std::string> keys = Keys(table);
    ASSERT_EQ(keys.size(), static_cast<size_t>(Stations * Each));
    for (int i = 0; i < Stations * Each; ++i)
        EXPECT_EQ(keys[static_cast<size_t>(i)], Id(i + 1));
    std::map<std::string, int> owner;
    for (int s = 0; s < Stations; ++s) {
        Reported reported = ReadReport(Report("station" + std::to_string(s)));
        EXPECT_EQ(reported.adds.size(), static_cast<size_t>(Each));
        ExpectReportedAddsPresent(table, reported);
        for (const auto& add : reported.adds)
            EXPECT_TRUE(owner.emplace(add.first, s).second) << add.first << " given twice";
    }
    EXPECT_EQ(owner.size(), static_cast<size_t>(Stations * Each));
    // The stations really took turns: identifiers in order change hands many times.
    int turns = 0;
    for (int i = 2; i <= Stations * Each; ++i)
        turns += owner[Id(i)] != owner[Id(i - 1)];
    EXPECT_GT(turns, 2 * Stations);
    Close(table);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");
}

} // namespace
} // namespace zeb::test
