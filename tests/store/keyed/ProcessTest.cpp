// Two stores in two processes (store_station) adding and deleting respondents at once, every
// retry question answered Yes: afterwards the database holds exactly what each kept, under the
// identifiers each was given, and its files are sound.

#include "store/ZEBStore.h"

#include "engine/Engine.h"
#include "platform/Interaction.h"

#include "Process.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace zeb::test {
namespace {

// Finds store_station next to the running test binary through /proc/self/exe, so this lookup works
// only where that link exists.
std::string StationProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "store_station").string();
}

TEST(StoreProcesses, TwoStationsAddingAndDeletingEndConsistent)
{
    TempDir dir;
    const std::string db = dir.File("SHARED.DAT");
    const std::string go = dir.File("GO");
    ScriptedInteraction ui;
    ScopedInteraction scoped(ui);
    {
        // The store is scoped so that the new database is closed before either station opens it.
        TZEBStore store;
        store.NewDatabase(db);
    }

    // Each station deletes one respondent after every third add, so 600 adds leave 400 per
    // station.
    constexpr int Count = 600;
    std::vector<std::unique_ptr<RunningProcess>> stations;
    std::vector<std::string> outputs;
    for (const char* tag : {"A", "B"})
        outputs.push_back(dir.File(std::string("out") + tag));
    ProcessOptions options;
    options.timeoutSeconds = 120;
    for (size_t i = 0; i < 2; ++i) {
        const std::string tag = i == 0 ? "A" : "B";
        // The shell sends standard output and standard error to per-station files; "$0" is the
        // station program and "$@" its five arguments, in store_station's usage order.
        stations.push_back(std::make_unique<RunningProcess>("/bin/sh",
            std::vector<std::string>{"-c", "exec \"$0\" \"$@\" > " + outputs[i] + " 2> " + outputs[i] + ".err", StationProgram(), db, tag, std::to_string(Count), dir.File("READY" + tag), go},
            options));
    }
    // Both stations open before either begins, so that their work overlaps.
    for (const char* tag : {"A", "B"}) {
        // Polls every millisecond for the station's READY file, giving up after 30000 polls.
        for (int waited = 0; !std::filesystem::exists(dir.File(std::string("READY") + tag)); ++waited) {
            ASSERT_LT(waited, 30000) << "station " << tag << " did not start";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Creating GO releases both waiting stations at once.
    WriteFileBytes(go, "");

    std::map<std::string, std::string> kept; // identifier -> last name
    int questions = 0;
    for (size_t i = 0; i < 2; ++i) {
        int exitCode = -1;
        // Waits up to 120 seconds for each station; a nonzero exit shows the station's standard
        // error.
        ASSERT_TRUE(stations[i]->WaitExit(120, exitCode)) << "station still running";
        ASSERT_EQ(exitCode, 0) << ReadFileBytes(outputs[i] + ".err");
        std::istringstream lines(ReadFileBytes(outputs[i]));
        std::string word;
        int n = 0;
        // The first line is "QUESTIONS <n>"; each later line pairs an identifier with a last name.
        lines >> word >> n;
        ASSERT_EQ(word, "QUESTIONS");
        questions += n;
        std::string id;
        std::string name;
        // emplace fails on a repeat, which would mean both stations were given one identifier.
        while (lines >> id >> name)
            EXPECT_TRUE(kept.emplace(id, name).second) << "identifier " << id << " given twice";
    }
    // 2 * (600 - 200) = 800 respondents kept in all.
    EXPECT_EQ(kept.size(), size_t(2 * (Count - Count / 3)));
    // At least one retry question proves the two stations actually contended for a lock.
    EXPECT_GT(questions, 0) << "the stations never met a lock held by the other";

    TZEBStore store;
    store.OpenDatabase(db);
    std::map<std::string, std::string> present;
    int32_t record = 0;
    std::string key;
    // Walks the table from First through Next for as long as LastOk holds.
    for (std::string id = store.First(record, key); store.LastOk(); id = store.Next(record, key)) {
        TRespData r;
        // Reads without taking the record lock, so the walk does not depend on lock state left
        // behind.
        store.ReadPastLock(r, record);
        present.emplace(id, r.LastName.Str());
    }
    // Both the identifiers and the names must match what the stations reported, with nothing extra
    // or missing.
    EXPECT_EQ(present, kept);
    // VerifyTable returns an empty result when it finds no problems in the table's files.
    EXPECT_TRUE(engine::VerifyTable(store.Handle(), true).empty());
    // Every question went to the stations' own interactions; this process was asked nothing.
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
} // namespace zeb::test
