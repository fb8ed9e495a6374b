// The record-file engine against SQLite, on the same data in the same run and the same folder:
//   add   100 000 records of 227 bytes, each with a 5-character key, into a new table
//         engine: AddRecord + AddKey on a table opened exclusively, no safe mode, closed at the
//                 end (which writes the dirty pages);
//         SQLite: one table (k TEXT PRIMARY KEY, v BLOB), one transaction, synchronous OFF;
//   find  100 000 finds by key in random order, each reading its record, two ways alike:
//         each coordinated  engine: the table opened as the program opens it (network and safe
//                           mode), a read lock for the find and one for the record;
//                           SQLite: autocommit, a shared lock taken and dropped per SELECT;
//         one transaction   engine: the same, all finds under one table lock;
//                           SQLite: all finds between BEGIN and COMMIT;
//   walk  every entry in key order, each reading its record (the engine as the program walks its
//         list: the table opened as the program opens it, the walk under one table lock).
//   locked add  20 000 records added the way the program's keyed store adds them, into a new
//         table:
//         engine: the table opened as the program opens it (network engine, read-write,
//                 network and safe mode); for every add LockTable, the next identifier read
//                 from the last entry of the key, AddRecord and AddKey in one transaction,
//                 UnlockTable;
//         SQLite: the same table in autocommit mode, one transaction per INSERT, synchronous
//                 OFF (so neither side waits for the disk), in each journal mode: the rollback
//                 journals DELETE, TRUNCATE and PERSIST, and WAL.
// Keys are the numbers 0..99 999 written with five digits, added in two orders: random (/0), and
// ascending (/1) as the keyed store adds its identifiers. The finds always come in random order.
// The engine has the program's page buffers; SQLite keeps its default page cache (2 MB). Files
// stay in the operating system's cache, so neither side waits for the disk; times are CPU time
// (user and system) of one whole pass.
//
// The store add pass is timed in real time as well as CPU time: much of SQLite's work in that
// mode is creating and deleting its journal file, part of which the file system does in its own
// kernel thread, outside the process's CPU time. The summary divides real times for it.
//
// Where the time goes (strace -c and perf on the development machine, the engine with the
// program's page buffers; system calls counted over one whole pass):
//   - Add: the whole index stays in the page cache and is written once, at the close; what is
//     left is one pwrite per record: 1.04 system calls an add in either order (with 8 buffers it
//     was about 4: nearly every random add missed an inner page and a leaf). SQLite writes 4 KB
//     pages, 0.07 calls a row, and spends the difference on its own B-tree and record format.
//   - Walk, ascending: records are read ahead in blocks while the cursor walks them in record
//     order and index pages are read once: 0.024 system calls a record (SQLite 0.067); it was
//     one read call a record.
//   - Locked add: 10.3 system calls an add (it was 13.2 while the log was cut at the lock too
//     and each operation of the change wrote and cut a log of its own):
//       LockTable    fcntl (the slots' region), pread (tag and slots in one read)
//       NextID       none (the key's rightmost pages stay cached; nothing was announced)
//       transaction  pwrite of the log (every before-image of the change in one write), pwrite
//                    of the record, of the leaf, of the key header and of the data header,
//                    ftruncate at the commit (the log cut back: a crash after it finds no log)
//       UnlockTable  pwrite of the tag and the slots (over the cut log), fcntl
//     SQLite makes 35.4 calls an insert with its DELETE journal (it creates, writes, chowns and
//     deletes the journal file every time and takes and drops its locks through 9 fcntl calls)
//     and 10.6 with WAL (6 fcntl on its shared-memory locks, 4.5 pwrite).

#include "engine/Engine.h"

#include "BenchFolder.h"
#include "BenchTimes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zeb::engine;

constexpr int RecordCount = 100000;
constexpr int RecordBytes = 227;

enum Order { Random = 0, Ascending = 1 };

struct Data {
    std::vector<std::string> keys;     // in the order they are added
    std::vector<std::string> records;  // record i belongs to keys[i]
    std::vector<int> findOrder;        // indexes into keys
};

const Data& TestData(Order order)
{
    static std::map<Order, Data> cache;
    auto it = cache.find(order);
    if (it != cache.end())
        return it->second;
    Data& d = cache[order];
    std::mt19937 rng(20260511);
    std::vector<int> numbers(RecordCount);
    for (int i = 0; i < RecordCount; ++i)
        numbers[static_cast<size_t>(i)] = i;
    if (order == Random)
        std::shuffle(numbers.begin(), numbers.end(), rng);
    char key[8];
    for (int n : numbers) {
        std::snprintf(key, sizeof key, "%05d", n);
        d.keys.push_back(key);
        std::string record(RecordBytes, '\0');
        for (int b = 4; b < RecordBytes; ++b)
            record[static_cast<size_t>(b)] = static_cast<char>(rng());
        d.records.push_back(record);
    }
    d.findOrder.resize(RecordCount);
    for (int i = 0; i < RecordCount; ++i)
        d.findOrder[static_cast<size_t>(i)] = i;
    std::shuffle(d.findOrder.begin(), d.findOrder.end(), rng);
    return d;
}

const std::string& Folder() { return zeb::bench::BenchFolder::Path(); }

std::string EnginePath(const std::string& name) { return Folder() + "/" + name; }
std::string SqlitePath(const std::string& name) { return Folder() + "/" + name + ".sqlite"; }

Order OrderOf(const benchmark::State& state) { return state.range(0) == 0 ? Random : Ascending; }
std::string OrderName(Order order) { return order == Random ? "R" : "A"; }

bool Check(benchmark::State& state, const char* what)
{
    if (Status().ok)
        return true;
    state.SkipWithError((std::string(what) + " failed with code " + std::to_string(Status().code)).c_str());
    return false;
}

// The engine in the mode a pass needs: single-user for the bulk passes, network for the store's
// path. Switching modes restarts it.
void EngineStart(int mode = SingleUserMode)
{
    static int started = -1;
    if (started == mode && EngineStarted())
        return;
    if (EngineStarted())
        EngineExit();
    EngineInit(mode, ProgramPageBuffers);
    started = Status().ok ? mode : -1;
}

// A new table of the benchmark's records with one 5-character key, opened exclusively or, with
// `shared`, as the program opens it (network and safe mode). Null on failure.
TableHandle CreateAndOpen(const std::string& name, bool shared)
{
    CreateTable(name, RecordBytes, {{5, false}});
    if (!Status().ok)
        return nullptr;
    TableHandle table = nullptr;
    OpenTable(table, name, false, shared, shared, false);
    return Status().ok ? table : nullptr;
}

// Builds the engine table; returns false on failure.
bool EngineBuild(const std::string& name, Order order)
{
    const Data& data = TestData(order);
    TableHandle table = CreateAndOpen(name, false);
    if (!table)
        return false;
    for (int i = 0; i < RecordCount; ++i) {
        int32_t number = AddRecord(table, data.records[static_cast<size_t>(i)].data());
        AddKey(table, 1, number, data.keys[static_cast<size_t>(i)]);
        if (!Status().ok)
            return false;
    }
    CloseTable(table);
    return Status().ok;
}

sqlite3* SqliteOpen(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3_open: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return db;
}

bool SqliteBuild(const std::string& path, Order order)
{
    const Data& data = TestData(order);
    std::filesystem::remove(path);
    sqlite3* db = SqliteOpen(path);
    bool ok = sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v BLOB)", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES(?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < RecordCount; ++i) {
        const std::string& key = data.keys[static_cast<size_t>(i)];
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, data.records[static_cast<size_t>(i)].data(), RecordBytes, SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The tables the find and walk passes read, built once per order.
const std::string& EngineReadTable(Order order)
{
    static std::map<Order, std::string> names;
    if (auto it = names.find(order); it != names.end())
        return it->second;
    EngineStart();
    std::string name = EnginePath("READ" + OrderName(order));
    if (!EngineBuild(name, order)) {
        std::fprintf(stderr, "building the engine table failed: %d\n", Status().code);
        std::exit(1);
    }
    return names[order] = name;
}

const std::string& SqliteReadTable(Order order)
{
    static std::map<Order, std::string> paths;
    if (auto it = paths.find(order); it != paths.end())
        return it->second;
    std::string path = SqlitePath("READ" + OrderName(order));
    if (!SqliteBuild(path, order)) {
        std::fprintf(stderr, "building the SQLite table failed\n");
        std::exit(1);
    }
    return paths[order] = path;
}

void BM_EngineAdd(benchmark::State& state)
{
    EngineStart();
    const Order order = OrderOf(state);
    TestData(order);
    for (auto _ : state) {
        if (!EngineBuild(EnginePath("ADD"), order) && !Check(state, "engine add"))
            return;
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}

void BM_SqliteAdd(benchmark::State& state)
{
    const Order order = OrderOf(state);
    TestData(order);
    for (auto _ : state) {
        if (!SqliteBuild(SqlitePath("ADD"), order)) {
            state.SkipWithError("SQLite add failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}

// How a find pass reads: every find on its own, coordinated as the program's finds are (the
// engine as the program opens its table, a read lock for the find and one for the record;
// SQLite in autocommit, a shared lock taken and dropped by every SELECT), or the whole pass
// inside one read transaction (the engine under one table lock, as the program reads a whole
// list; SQLite between BEGIN and COMMIT).
enum FindMode { EachFind = 0, OneTransaction = 1 };

void BM_EngineFind(benchmark::State& state)
{
    const Order order = OrderOf(state);
    const std::string& name = EngineReadTable(order);
    const Data& data = TestData(order);
    const bool oneTransaction = state.range(1) == OneTransaction;
    EngineStart(NetworkMode);
    std::string buffer(RecordBytes, '\0');
    for (auto _ : state) {
        TableHandle table = nullptr;
        OpenTable(table, name, false, true, true, false);
        if (!Check(state, "engine open"))
            return;
        if (oneTransaction)
            LockTable(table);
        for (int i : data.findOrder) {
            int32_t number = FindKey(table, 1, data.keys[static_cast<size_t>(i)]);
            ReadRecord(table, number, buffer.data(), false);
            if (!Status().ok || buffer != data.records[static_cast<size_t>(i)]) {
                state.SkipWithError("engine find gave a wrong record");
                return;
            }
        }
        if (oneTransaction)
            UnlockTable(table);
        CloseTable(table);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
    EngineStart(SingleUserMode);
}

void BM_SqliteFind(benchmark::State& state)
{
    const std::string& path = SqliteReadTable(OrderOf(state));
    const Data& data = TestData(OrderOf(state));
    const bool oneTransaction = state.range(1) == OneTransaction;
    std::string buffer(RecordBytes, '\0');
    for (auto _ : state) {
        sqlite3* db = SqliteOpen(path);
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &find, nullptr);
        if (oneTransaction)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i : data.findOrder) {
            const std::string& key = data.keys[static_cast<size_t>(i)];
            sqlite3_bind_text(find, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(find) != SQLITE_ROW || sqlite3_column_bytes(find, 0) != RecordBytes) {
                state.SkipWithError("SQLite find failed");
                return;
            }
            std::memcpy(buffer.data(), sqlite3_column_blob(find, 0), RecordBytes);
            sqlite3_reset(find);
        }
        if (oneTransaction)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(find);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}

void BM_EngineWalk(benchmark::State& state)
{
    const std::string& name = EngineReadTable(OrderOf(state));
    EngineStart(NetworkMode);
    std::string buffer(RecordBytes, '\0');
    for (auto _ : state) {
        // As the program walks its list: the table opened as the program opens it, the whole
        // walk under one table lock.
        TableHandle table = nullptr;
        OpenTable(table, name, false, true, true, false);
        if (!Check(state, "engine open"))
            return;
        LockTable(table);
        ResetKeyCursor(table, 1);
        int32_t number = 0;
        std::string key;
        int count = 0;
        for (;;) {
            NextKey(table, 1, number, key);
            if (!Status().ok)
                break;
            ReadRecord(table, number, buffer.data(), true);
            ++count;
        }
        UnlockTable(table);
        CloseTable(table);
        if (count != RecordCount) {
            state.SkipWithError("engine walk missed entries");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
    EngineStart(SingleUserMode);
}

void BM_SqliteWalk(benchmark::State& state)
{
    const std::string& path = SqliteReadTable(OrderOf(state));
    std::string buffer(RecordBytes, '\0');
    std::string key;
    for (auto _ : state) {
        sqlite3* db = SqliteOpen(path);
        sqlite3_stmt* walk = nullptr;
        sqlite3_prepare_v2(db, "SELECT k, v FROM t ORDER BY k", -1, &walk, nullptr);
        int count = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(walk, 0)),
                static_cast<size_t>(sqlite3_column_bytes(walk, 0)));
            std::memcpy(buffer.data(), sqlite3_column_blob(walk, 1), RecordBytes);
            ++count;
        }
        sqlite3_finalize(walk);
        sqlite3_close(db);
        if (count != RecordCount) {
            state.SkipWithError("SQLite walk missed rows");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * RecordCount);
}

constexpr int StoreAdds = 20000;

std::string StoreId(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

// The keyed store's add, StoreAdds times, on a new table opened as the program opens it.
bool EngineStoreAdds(const std::string& name)
{
    const Data& data = TestData(Ascending);
    TableHandle table = CreateAndOpen(name, true);
    if (!table)
        return false;
    for (int i = 0; i < StoreAdds; ++i) {
        LockTable(table);
        if (!Status().ok)
            return false;
        // The next identifier: one more than the last entry of the key.
        ResetKeyCursor(table, 1);
        int32_t last = 0;
        std::string key;
        PrevKey(table, 1, last, key);
        const std::string id = StoreId((Status().ok ? std::atoi(key.c_str()) : 0) + 1);
        BeginTransaction(table);
        int32_t number = Status().ok ? AddRecord(table, data.records[static_cast<size_t>(i)].data()) : 0;
        if (Status().ok)
            AddKey(table, 1, number, id);
        if (Status().ok)
            CommitTransaction(table);
        if (!Status().ok)
            return false;
        UnlockTable(table);
        if (!Status().ok)
            return false;
    }
    CloseTable(table);
    return Status().ok;
}

// SQLite's journal modes for the locked add: its three rollback journals and its write-ahead log.
const char* const JournalModes[] = {"DELETE", "TRUNCATE", "PERSIST", "WAL"};
constexpr int JournalModeCount = 4;

bool SqliteStoreAdds(const std::string& path, const char* journalMode)
{
    const Data& data = TestData(Ascending);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    sqlite3* db = SqliteOpen(path);
    bool ok = sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journalMode).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY, v BLOB)", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES(?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < StoreAdds; ++i) {
        // Autocommit: every INSERT is a transaction of its own, with its own journal file.
        const std::string key = StoreId(i + 1);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, data.records[static_cast<size_t>(i)].data(), RecordBytes, SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

void BM_EngineStoreAdd(benchmark::State& state)
{
    EngineStart(NetworkMode);
    TestData(Ascending);
    for (auto _ : state) {
        if (!EngineStoreAdds(EnginePath("STORE")) && !Check(state, "engine store add"))
            return;
    }
    state.SetItemsProcessed(state.iterations() * StoreAdds);
    EngineStart(SingleUserMode);
}

void BM_SqliteStoreAdd(benchmark::State& state)
{
    TestData(Ascending);
    const char* mode = JournalModes[state.range(0)];
    for (auto _ : state) {
        if (!SqliteStoreAdds(SqlitePath(std::string("STORE-") + mode), mode)) {
            state.SkipWithError("SQLite store add failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * StoreAdds);
}

BENCHMARK(BM_EngineStoreAdd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteStoreAdd)->DenseRange(0, JournalModeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineAdd)->Arg(Random)->Arg(Ascending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteAdd)->Arg(Random)->Arg(Ascending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFind)->ArgsProduct({{Random, Ascending}, {EachFind, OneTransaction}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFind)->ArgsProduct({{Random, Ascending}, {EachFind, OneTransaction}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Arg(Random)->Arg(Ascending)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWalk)->Arg(Random)->Arg(Ascending)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    if (EngineStarted())
        EngineExit();

    bool headed = false;
    bool findShown = false;
    const auto line = [&](const char* pass, int order, const std::string& args, const char* reads) {
        const double engine = reporter.CpuTime(std::string("BM_Engine") + pass + args);
        const double sqlite = reporter.CpuTime(std::string("BM_Sqlite") + pass + args);
        if (!zeb::bench::BothMeasured(engine, sqlite))
            return;
        findShown = findShown || std::string(pass) == "Find";
        if (!headed)
            std::printf("\n%-6s %-10s %-16s %10s %10s %7s   (100 000 records, ms of CPU per pass)\n", "pass", "keys added",
                "reads", "engine", "SQLite", "ratio");
        headed = true;
        std::printf("%-6s %-10s %-16s %10.1f %10.1f %7.2f\n", pass, order == Random ? "random" : "ascending", reads, engine,
            sqlite, engine / sqlite);
    };
    for (int order : {Random, Ascending})
        line("Add", order, "/" + std::to_string(order), "");
    for (int order : {Random, Ascending}) {
        line("Find", order, "/" + std::to_string(order) + "/0", "each coordinated");
        line("Find", order, "/" + std::to_string(order) + "/1", "one transaction");
    }
    for (int order : {Random, Ascending})
        line("Walk", order, "/" + std::to_string(order), "");
    if (findShown)
        std::printf("  find, each coordinated: the engine as the program opens its table (a read lock for the find and\n"
                "  one for the record), SQLite in autocommit; one transaction: the engine under one table lock,\n"
                "  SQLite between BEGIN and COMMIT.\n");

    const double engineReal = reporter.RealTime("BM_EngineStoreAdd");
    const double engineCpu = reporter.CpuTime("BM_EngineStoreAdd");
    if (engineReal > 0) {
        std::printf("\nlocked add: 20 000 adds, a table lock around each (engine: network and safe mode; SQLite:\n"
                    "autocommit, synchronous OFF, in each journal mode); ms per pass, engine %.1f real, %.1f CPU\n",
            engineReal, engineCpu);
        std::printf("%-10s %10s %10s %12s %12s\n", "SQLite", "real", "CPU", "ratio real", "ratio CPU");
        for (int mode = 0; mode < JournalModeCount; ++mode) {
            const std::string name = "BM_SqliteStoreAdd/" + std::to_string(mode);
            const double sqliteReal = reporter.RealTime(name);
            const double sqliteCpu = reporter.CpuTime(name);
            if (zeb::bench::BothMeasured(engineReal, sqliteReal) && zeb::bench::BothMeasured(engineCpu, sqliteCpu))
                std::printf("%-10s %10.1f %10.1f %12.2f %12.2f\n", JournalModes[mode], sqliteReal, sqliteCpu,
                    engineReal / sqliteReal, engineCpu / sqliteCpu);
        }
        std::printf("  On a shared folder of a network only the rollback journals (DELETE, TRUNCATE, PERSIST) keep\n"
                    "  workstations apart: WAL coordinates through shared memory, which processes on different\n"
                    "  machines do not share. The engine's coordination file works across machines.\n");
    }
    return 0;
}
