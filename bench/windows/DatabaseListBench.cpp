// The respondent list of the database window over 99 999 respondents (the most the identifiers
// allow), against a bare walk of the store over the same database, measured in one run:
//   - filling the list (RefillList, with a list view attached to it), in key order and sorted,
//     and with every line selected (the selection is remembered and restored);
//   - switching sorting on, a fill that sorts every line anew (a refill of a sorted list sorts
//     only the lines that changed since);
//   - selecting all lines and deselecting them again;
//   - sorting the lines alone.
// The anchor reads every record in identifier order under the table lock and converts it to a
// respondent, which is what the list's walk does before it makes a line.
//
//   build/bin/windows_bench [benchmark options]
// Under no display it uses the offscreen platform. The database is made once in the benchmark's
// folder (this takes a while), which goes when the program ends.

#include "model/StoredResp.h"
#include "store/ZEBStore.h"
#include "windows/DBPrompts.h"
#include "windows/RespondentDatabase.h"

#include "BenchFolder.h"
#include "BenchTimes.h"

#include <QApplication>
#include <QListView>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zeb {
namespace {

constexpr int Respondents = 99999;

// The dialogs a benchmark never opens.
class SilentPrompts : public TDBPrompts {
public:
    int Confirm(const TRespData&, TConfirmUse, bool) override { return 2; }
    EditResult EditRespondent(TRespData&, bool) override { return EditResult::No; }
    bool Administer(TRespData&) override { return false; }
    void ReportError(std::exception_ptr) override {}
};

struct Fixture {
    std::string name;
    SilentPrompts prompts;
    std::unique_ptr<TRespondentDatabase> database;
    std::unique_ptr<QListView> view;

    Fixture()
    {
        name = bench::BenchFolder::Path() + "/BENCH.DAT";
        {
            TZEBStore store;
            store.NewDatabase(name);
            TRespData r;
            r.FirstName = "Pat";
            r.Gender = "F";
            const char* lastNames[] = {"Okafor", "lindqvist", "Moreau", "Tanaka", "Alvarez", "Brennan", "Novak"};
            for (int i = 0; i < Respondents; ++i) {
                r.LastName = std::string(lastNames[i % 7]) + std::to_string(i % 1013);
                r.IDNumber = std::to_string(100000 + i);
                std::string id;
                store.Add(r, id);
            }
            store.Close();
        }
        database = std::make_unique<TRespondentDatabase>(prompts);
        view = std::make_unique<QListView>();
        view->setUniformItemSizes(true);
        view->setModel(&database->Model());
        view->setSelectionModel(&database->Selection());
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->resize(400, 600);
        view->show();
        database->OpenDatabase(name);
    }
    ~Fixture() { view->setModel(nullptr); }
};

// Made in main before the benchmarks run, and gone before the application is.
std::unique_ptr<Fixture> g_fixture;

Fixture& Shared() { return *g_fixture; }

void Settle() { QApplication::processEvents(); }

void BM_AnchorBareStoreWalk(benchmark::State& state)
{
    TZEBStore& store = Shared().database->Store();
    for (auto _ : state) {
        TStoreTableLock lock(store);
        int32_t record = 0;
        std::string key;
        std::string id = store.First(record, key);
        TStoredResp stored{};
        TRespData respondent;
        int count = 0;
        while (store.LastOk()) {
            store.TWinStore::ReadPastLock(stored, record);
            FromStored(stored, respondent);
            ++count;
            key = id;
            id = store.Next(record, key);
        }
        if (count != Respondents)
            state.SkipWithError("the walk did not see every respondent");
    }
}

void BM_RefillList(benchmark::State& state)
{
    TRespondentDatabase& database = *Shared().database;
    database.SetSorted(state.range(0) == 1);
    if (state.range(0) == 2)
        database.SelectAll();
    else
        database.DeselectAll();
    Settle();
    for (auto _ : state) {
        database.RefillList();
        Settle();
    }
    if (database.LineCount() != Respondents)
        state.SkipWithError("the list does not hold every respondent");
    if (state.range(0) == 2 && database.SelectedCount() != Respondents)
        state.SkipWithError("the selection was not restored");
    database.DeselectAll();
    database.SetSorted(false);
}

// Switching sorting on: a fill whose lines are all sorted anew, as nothing sorted is shown yet
// (a refill sorts only the lines that changed since the list shown).
void BM_SortSwitchedOn(benchmark::State& state)
{
    TRespondentDatabase& database = *Shared().database;
    database.DeselectAll();
    for (auto _ : state) {
        state.PauseTiming();
        database.SetSorted(false);
        Settle();
        state.ResumeTiming();
        database.SetSorted(true);
        Settle();
    }
    if (database.LineCount() != Respondents)
        state.SkipWithError("the list does not hold every respondent");
    database.SetSorted(false);
}

void BM_SelectAllAndDeselect(benchmark::State& state)
{
    TRespondentDatabase& database = *Shared().database;
    for (auto _ : state) {
        database.SelectAll();
        database.UpdateStatus();
        Settle();
        database.DeselectAll();
        database.UpdateStatus();
        Settle();
    }
}

void BM_SortLines(benchmark::State& state)
{
    // The lines as the list's walk makes them, sorted afresh in each iteration.
    TZEBStore& store = Shared().database->Store();
    TListLines lines;
    {
        TStoreTableLock lock(store);
        int32_t record = 0;
        std::string key;
        std::string id = store.First(record, key);
        TRespData respondent;
        while (store.LastOk()) {
            store.ReadPastLock(respondent, record);
            lines.Add(respondent, id);
            key = id;
            id = store.Next(record, key);
        }
    }
    // Sorted in memory kept from the sort before, as the list's fills do.
    TListLines work;
    for (auto _ : state) {
        state.PauseTiming();
        work = lines;
        state.ResumeTiming();
        work.Sort();
        benchmark::DoNotOptimize(work.Count());
    }
}

BENCHMARK(BM_AnchorBareStoreWalk)->Unit(benchmark::kMillisecond)->MinTime(2);
// 0 key order, 1 sorted, 2 every line selected
BENCHMARK(BM_RefillList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SortSwitchedOn)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SelectAllAndDeselect)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace
} // namespace zeb

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::printf("Making a database of %d respondents ...\n", zeb::Respondents);
    std::fflush(stdout);
    zeb::g_fixture = std::make_unique<zeb::Fixture>();

    // CPU time: the machine is shared, and the walk's reads are system calls of this process.
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    const double walk = reporter.CpuTime("BM_AnchorBareStoreWalk");
    std::printf("\n%d respondents; anchor, bare store walk: %.1f ms\n", zeb::Respondents, walk);
    const struct {
        const char* name;
        const char* what;
    } rows[] = {
        {"BM_RefillList/0", "RefillList, key order"},
        {"BM_RefillList/1", "RefillList, sorted"},
        {"BM_RefillList/2", "RefillList, every line selected"},
        {"BM_SortSwitchedOn", "sorting switched on (all sorted)"},
        {"BM_SelectAllAndDeselect", "select all and deselect all"},
        {"BM_SortLines", "sorting the lines"},
    };
    for (const auto& row : rows) {
        const double time = reporter.CpuTime(row.name);
        if (zeb::bench::BothMeasured(time, walk))
            std::printf("%-34s %8.1f ms   ratio to the walk %.2f\n", row.what, time, time / walk);
    }
    zeb::g_fixture.reset();
    return 0;
}
