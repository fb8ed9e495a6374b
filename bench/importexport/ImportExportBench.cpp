// zebdb against the sqlite3 shell, on the same rows in the same run:
//   import  a comma-delimited file of 100 000 lines (the header and 99 999 respondents, the
//           most a respondent database holds) into a new, empty database
//           zebdb:   zebdb import DB FILE (the database made beforehand with zebdb create)
//           sqlite3: .import --csv --skip 1 FILE into a table made beforehand with one column
//                    per field and the ID number column as its primary key
//   export  every respondent to a comma-delimited file
//           zebdb:   zebdb export DB FILE (each respondent read, scored and written)
//           sqlite3: .headers on, .mode csv, .once FILE, SELECT * in rowid order
//   list    every respondent's list line in key order to standard output (a file)
//           zebdb:   zebdb list DB (identifier and list text)
//           sqlite3: the same line made by SQL from each row, ORDER BY its primary key; and,
//                    as a second anchor, only the fields the line is made of, selected in key
//                    order and printed as the shell prints them (no SQL string work)
// Times are wall-clock milliseconds of the whole process, start to exit, and beside them the
// processor time of the program (user and system, from wait4); the files stay in the operating
// system's cache. Each pass is run several times, one process each, and the summary divides the
// medians (zebdb / sqlite3; goal: at or below 1.0), so that a moment in which the machine is busy
// with other work does not decide a ratio.
//
// Run: build/bin/importexport_bench  (finds zebdb beside itself and sqlite3 on the PATH)

#include "model/RespData.h"
#include "store/ExportDelim.h"

#include "BenchFolder.h"
#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int RespondentCount = 99999;

fs::path Folder() { return zeb::bench::BenchFolder::Path(); }

std::string ZebdbPath()
{
    static const std::string path = [] {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        return (self.parent_path() / "zebdb").string();
    }();
    return path;
}

// What a run of a program took: wall-clock seconds, and the processor seconds (user and
// system) of the program itself, the steadier measure on a machine busy with other work.
struct RunTimes {
    double wall = -1;
    double cpu = -1;
};

// Runs a program to its end with standard output to `outFile` (or /dev/null) and standard
// error to a log; its times, or wall -1 when it failed.
RunTimes RunProgram(const std::vector<std::string>& args, const std::string& outFile = "/dev/null")
{
    const std::string log = (Folder() / "child.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    struct rusage usage {};
    pid_t waited = 0;
    do
        waited = wait4(pid, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        std::fprintf(stderr, "%s: waiting for it failed: %s\n", args[0].c_str(), std::strerror(errno));
        return {};
    }
    RunTimes times;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed:\n", args[0].c_str());
        std::system(("cat " + log + " >&2").c_str());
        return {};
    }
    return times;
}

// Takes a run's times into the benchmark: the wall-clock time as the iteration's time, the
// program's processor time as the counter "cpu_ms". False when the run failed.
bool Timed(benchmark::State& state, const RunTimes& times)
{
    if (times.wall < 0)
        return false;
    state.SetIterationTime(times.wall);
    state.counters["cpu_ms"] = times.cpu * 1000.0;
    return true;
}

// The import file, written once by the program's own comma exporter.
const std::string& ImportFile()
{
    static const std::string path = [] {
        const std::string file = (Folder() / "RESPONDENTS.CSV").string();
        const char* lasts[] = {"Smith", "O'Neil", "Nguyen", "M\xfcller", "Garc\xed" "a", "Brown", "Lee", "Okafor"};
        const char* firsts[] = {"Ann", "Bo", "Carla", "Dev", "Eli", "Fay", "Gus", "Hana"};
        std::mt19937 random(20240607);
        zeb::TExportCommaDelim exporter;
        exporter.SetBuffered(true);
        exporter.Open(file);
        for (int i = 1; i <= RespondentCount; ++i) {
            zeb::TRespData r;
            r.LastName = std::string(lasts[random() % 8]) + std::to_string(i % 997);
            r.FirstName = firsts[random() % 8];
            r.MiddleName = (random() % 3 == 0) ? "Q" : "";
            char id[8];
            std::snprintf(id, sizeof id, "%05d", i);
            r.IDNumber = id;
            r.Age = static_cast<std::int16_t>(18 + random() % 50);
            r.Gender = (random() % 2) ? "M" : "F";
            for (int item = 1; item <= zeb::ItemCount; ++item)
                r.Responses[item] = random() % 50 == 0 ? '*' : static_cast<char>('1' + random() % 5);
            exporter.WriteRespondent(r);
        }
        exporter.Close();
        return file;
    }();
    return path;
}

std::string SqliteCreateTable()
{
    std::string sql = "CREATE TABLE resp(\"Last Name\" TEXT, \"First Name\" TEXT, \"Middle Name\" TEXT, "
                      "\"ID Number\" TEXT PRIMARY KEY, Age INTEGER, Gender TEXT";
    for (int i = 1; i <= 96; ++i)
        sql += ", R" + std::to_string(i) + " TEXT";
    for (int i = 1; i <= 8; ++i)
        sql += ", S" + std::to_string(i) + " INTEGER";
    sql += ", Check1 INTEGER, Check2 INTEGER, Check3 INTEGER";
    for (const char* g : {"MTS", "MPC", "FTS", "FPC"})
        for (int i = 1; i <= 8; ++i)
            sql += std::string(", ") + g + std::to_string(i) + " INTEGER";
    // Every line ends with a comma, so each row has one empty field more.
    sql += ", MIS INTEGER, PSC INTEGER, Rest TEXT)";
    return sql;
}

std::string ZebDatabase() { return (Folder() / "BENCH.DAT").string(); }
std::string SqliteDatabase() { return (Folder() / "bench.sqlite").string(); }

void RemoveDatabases()
{
    for (const char* ext : {".DAT", ".IX", ".DIA"})
        fs::remove(Folder() / (std::string("BENCH") + ext));
    fs::remove(SqliteDatabase());
}

bool MakeEmptyZeb() { return RunProgram({ZebdbPath(), "create", ZebDatabase()}).wall >= 0; }
bool MakeEmptySqlite() { return RunProgram({"sqlite3", SqliteDatabase(), SqliteCreateTable()}).wall >= 0; }
RunTimes ZebImport() { return RunProgram({ZebdbPath(), "import", ZebDatabase(), ImportFile()}); }
RunTimes SqliteImport() { return RunProgram({"sqlite3", SqliteDatabase(), ".import --csv --skip 1 " + ImportFile() + " resp"}); }

// Each pass in a fresh database.
void BM_ZebdbImport(benchmark::State& state)
{
    ImportFile();
    for (auto _ : state) {
        RemoveDatabases();
        if (!MakeEmptyZeb()) {
            state.SkipWithError("zebdb create failed");
            return;
        }
        if (!Timed(state, ZebImport())) {
            state.SkipWithError("zebdb import failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

void BM_SqliteImport(benchmark::State& state)
{
    ImportFile();
    for (auto _ : state) {
        RemoveDatabases();
        if (!MakeEmptySqlite()) {
            state.SkipWithError("sqlite3 create failed");
            return;
        }
        if (!Timed(state, SqliteImport())) {
            state.SkipWithError("sqlite3 import failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

// Lines of a file: the export must hold the header and every respondent.
long LineCount(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    long lines = 0;
    for (int c; (c = std::fgetc(f)) != EOF;)
        lines += c == '\n';
    std::fclose(f);
    return lines;
}

// Both databases filled once for the export and list passes. The files are then written out, so
// that the system's writing back of a freshly filled database does not fall into the passes
// that read it first.
bool FilledOnce()
{
    static const bool filled = [] {
        RemoveDatabases();
        const bool made = MakeEmptyZeb() && ZebImport().wall >= 0 && MakeEmptySqlite() && SqliteImport().wall >= 0;
        ::sync();
        return made;
    }();
    return filled;
}

void BM_ZebdbExport(benchmark::State& state)
{
    if (!FilledOnce()) {
        state.SkipWithError("filling the databases failed");
        return;
    }
    const std::string out = (Folder() / "ZEBOUT.CSV").string();
    for (auto _ : state) {
        if (!Timed(state, RunProgram({ZebdbPath(), "export", ZebDatabase(), out}))) {
            state.SkipWithError("zebdb export failed");
            return;
        }
    }
    if (LineCount(out) != RespondentCount + 1) {
        state.SkipWithError("zebdb export is missing respondents");
        return;
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

void BM_SqliteExport(benchmark::State& state)
{
    if (!FilledOnce()) {
        state.SkipWithError("filling the databases failed");
        return;
    }
    const std::string out = (Folder() / "sqliteout.csv").string();
    for (auto _ : state) {
        if (!Timed(state, RunProgram({"sqlite3", SqliteDatabase(), ".headers on", ".mode csv", ".once " + out,
                                    "SELECT * FROM resp ORDER BY rowid"}))) {
            state.SkipWithError("sqlite3 export failed");
            return;
        }
    }
    if (LineCount(out) != RespondentCount + 1) {
        state.SkipWithError("sqlite3 export is missing rows");
        return;
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

// Every respondent listed in identifier (key) order: zebdb list against the same lines made by
// the sqlite3 shell from its rows in key order (the ID number, the table's primary key).
std::string SqliteListQuery()
{
    return "SELECT printf('%05d', rowid) || '  ' || "
           "(CASE WHEN \"Last Name\" <> '' THEN \"Last Name\" || ', ' ELSE '' END) || "
           "(CASE WHEN \"First Name\" <> '' THEN \"First Name\" || ' ' ELSE '' END) || "
           "(CASE WHEN \"Middle Name\" <> '' THEN \"Middle Name\" || ' ' ELSE '' END) || "
           "(CASE Gender WHEN 'M' THEN ': Male ' WHEN 'F' THEN ': Female ' ELSE '' END) || "
           "(CASE WHEN \"ID Number\" <> '' THEN '[' || \"ID Number\" || ']' ELSE '' END) "
           "FROM resp ORDER BY \"ID Number\"";
}

// The second anchor of the list: the fields of the list line, as they are, in key order.
std::string SqliteFieldsQuery()
{
    return "SELECT \"ID Number\", \"Last Name\", \"First Name\", \"Middle Name\", Gender FROM resp ORDER BY \"ID Number\"";
}

void BM_ZebdbList(benchmark::State& state)
{
    if (!FilledOnce()) {
        state.SkipWithError("filling the databases failed");
        return;
    }
    const std::string out = (Folder() / "zeblist.txt").string();
    for (auto _ : state) {
        if (!Timed(state, RunProgram({ZebdbPath(), "list", ZebDatabase()}, out))) {
            state.SkipWithError("zebdb list failed");
            return;
        }
    }
    if (LineCount(out) != RespondentCount) {
        state.SkipWithError("zebdb list is missing respondents");
        return;
    }
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

void BM_SqliteList(benchmark::State& state)
{
    if (!FilledOnce()) {
        state.SkipWithError("filling the databases failed");
        return;
    }
    const std::string out = (Folder() / "sqlitelist.txt").string();
    const std::string query = state.range(0) == 0 ? SqliteListQuery() : SqliteFieldsQuery();
    for (auto _ : state) {
        if (!Timed(state, RunProgram({"sqlite3", SqliteDatabase(), query}, out))) {
            state.SkipWithError("sqlite3 list failed");
            return;
        }
    }
    if (LineCount(out) != RespondentCount) {
        state.SkipWithError("sqlite3 list is missing rows");
        return;
    }
    state.SetItemsProcessed(state.iterations() * RespondentCount);
}

// One process a repetition; the median of the repetitions goes into the summary.
BENCHMARK(BM_ZebdbImport)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteImport)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZebdbExport)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteExport)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZebdbList)->UseManualTime()->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteList)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%-7s %10s %10s %7s %10s %10s %7s   (%d respondents, ms per run: median)\n", "pass", "zebdb",
                "sqlite3", "ratio", "zebdb CPU", "sqlite CPU", "ratio", RespondentCount);
    const auto line = [&](const char* pass, const std::string& zebName, const std::string& sqliteName) {
        const double zeb = reporter.RealTime(zebName);
        const double sqlite = reporter.RealTime(sqliteName);
        const double zebCpu = reporter.Counter(zebName, "cpu_ms");
        const double sqliteCpu = reporter.Counter(sqliteName, "cpu_ms");
        if (!zeb::bench::BothMeasured(zeb, sqlite))
            return;
        std::printf("%-7s %10.1f %10.1f %7.2f", pass, zeb, sqlite, zeb / sqlite);
        if (zeb::bench::BothMeasured(zebCpu, sqliteCpu))
            std::printf(" %10.1f %10.1f %7.2f", zebCpu, sqliteCpu, zebCpu / sqliteCpu);
        std::printf("\n");
    };
    line("Import", "BM_ZebdbImport", "BM_SqliteImport");
    line("Export", "BM_ZebdbExport", "BM_SqliteExport");
    line("List", "BM_ZebdbList", "BM_SqliteList/0");
    line("List*", "BM_ZebdbList", "BM_SqliteList/1");
    std::printf("  The first ratio divides wall-clock times, the second the processor time of the programs\n"
                "  (user and system), the steadier one on a machine busy with other work. List: sqlite3 makes\n"
                "  the same line by SQL; List*: sqlite3 only selects and prints the fields.\n");
    return 0;
}
