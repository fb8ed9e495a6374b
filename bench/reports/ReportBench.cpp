// Report run speed, on a real respondent database of 1 000 respondents scored from responses.
//
//   BM_BasicReportsToPdfThroughTheRun   the whole run as the report switches make it: each
//                                       respondent found, locked and read from the store,
//                                       scored, shown in the "Generating report" dialog, which
//                                       All drives, and written by the page writer to its own
//                                       PDF file
//   BM_BasicReportsToPdfPageWriterOnly  the anchor: the same 1 000 Basic reports written by the
//                                       page writer alone, from records read and scored
//                                       beforehand
//   BM_BasicReportsAppendedToTheWindow  200 Basic reports run into one visible Output window;
//                                       the last 10 against the first 10 shows whether
//                                       appending slows down as the document grows
//
// Goals: the run adds at most 30 percent to the page writer alone; the last 10 window reports
// take at most 1.2 times the first 10.

#include "StoreWalk.h"

#include "reports/BasicReportHandler.h"
#include "reports/ReportRun.h"

#include "output/OutputForm.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"
#include "platform/Interaction.h"
#include "store/ZEBStore.h"

#include "BenchFolder.h"
#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace zeb;
using Clock = std::chrono::steady_clock;

constexpr int PdfReports = 1000;
constexpr int WindowReports = 200;
constexpr int Sample = 10;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The processor time of this thread, in milliseconds: on a machine shared with other work the
// elapsed time of one report says more about the others than about the report.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Answers every question with its default button, as an unattended run does (the count box).
class Unattended : public Interaction {
public:
    MessageResult ShowMessage(const MessageRequest& request) override { return DefaultResult(request.buttons); }
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

// A database of respondents with varied answers, made once.
struct Database {
    TZEBStore store;
    std::vector<std::string> keys;

    Database(const std::string& name, int count)
    {
        store.NewDatabase(bench::BenchFolder::Path() + "/" + name);
        std::mt19937 rng(7);
        const char* names[] = {"Okafor", "Lund", "Ito", "Marsh", "Quist", "Varga"};
        for (int i = 0; i < count; ++i) {
            TRespData r;
            r.LastName = names[i % 6];
            r.FirstName = "Kim";
            r.Gender = i % 2 ? "M" : "F";
            r.Age = static_cast<int16_t>(20 + i % 45);
            r.IDNumber = std::to_string(1000 + i);
            std::string responses(ItemCount, '3');
            for (char& c : responses)
                c = static_cast<char>('1' + rng() % 5);
            r.Responses = responses;
            std::string id;
            store.Add(r, id);
            keys.push_back(id);
        }
    }
};

Database& PdfDatabase()
{
    static Database database("PDFRUN.DAT", PdfReports);
    return database;
}

void Prepare(output::TOutputForm& form)
{
    TDefaults& s = Settings();
    s.OutputFont = {"Times New Roman", 0, 11, 0, false, false};
    s.LeftMargin = s.RightMargin = 1;
    s.TopMargin = s.BottomMargin = 0.75f;
    s.MaxMissingItems = 10;
    s.MissingResponses = 1;
    form.resize(900, 1000);
}

void BM_BasicReportsToPdfThroughTheRun(benchmark::State& state)
{
    Database& db = PdfDatabase();
    const std::string out = bench::BenchFolder::Path();
    Unattended ui;
    ScopedInteraction scoped(ui);
    for (auto _ : state) {
        output::TOutputForm form;
        Prepare(form);
        test::StoreWalk walk(db.store, db.keys);
        ReportRunRequest request;
        request.type = 2;
        request.runAll = true;
        request.destination = 2;
        request.pdfName = out + "/Run.pdf";
        RunReports(form, walk, request);
    }
}

void BM_BasicReportsToPdfPageWriterOnly(benchmark::State& state)
{
    Database& db = PdfDatabase();
    const std::string out = bench::BenchFolder::Path();
    // The same respondents, read and scored before the clock starts.
    struct Scored {
        TRespData record;
        TZEBScoreResp scores;
    };
    std::vector<std::unique_ptr<Scored>> scored;
    for (const std::string& key : db.keys) {
        auto item = std::make_unique<Scored>();
        db.store.ReadPastLock(item->record, db.store.Find(key));
        item->scores.Attach(item->record);
        item->scores.Score();
        scored.push_back(std::move(item));
    }
    for (auto _ : state) {
        output::TOutputForm form;
        Prepare(form);
        TBasicReportHandler handler(form);
        int n = 0;
        for (auto& item : scored) {
            handler.Attach(item->record, item->scores, Settings());
            handler.SetDestination(2);
            form.SetDestination(2);
            form.PrepareOutput(&handler);
            form.SetPDFFileName(out + "/Alone_" + std::to_string(++n) + ".pdf");
            form.RunPageReport();
        }
    }
}

struct WindowFigures {
    double first10 = 0;
    double last10 = 0;
    double first10Cpu = 0;
    double last10Cpu = 0;
} g_window;

void BM_BasicReportsAppendedToTheWindow(benchmark::State& state)
{
    Database db("WINDOW.DAT", WindowReports);
    Unattended ui;
    ScopedInteraction scoped(ui);
    for (auto _ : state) {
        output::TOutputForm form;
        Prepare(form);
        form.show();
        form.SetActive(true);
        test::StoreWalk walk(db.store, db.keys);
        std::vector<double> times, cpuTimes;
        Clock::time_point start;
        double cpuStart = 0;
        walk.Timer = [&](bool started) {
            if (started) {
                start = Clock::now();
                cpuStart = ThreadMilliseconds();
            } else {
                times.push_back(Milliseconds(Clock::now() - start));
                cpuTimes.push_back(ThreadMilliseconds() - cpuStart);
            }
        };
        ReportRunRequest request;
        request.type = 2;
        request.runAll = true;
        request.destination = 0;
        RunReports(form, walk, request);
        if (times.size() != static_cast<size_t>(WindowReports)) {
            state.SkipWithError("not every report was written");
            return;
        }
        auto mean = [](const std::vector<double>& values, size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + Sample; ++i)
                sum += values[i];
            return sum / Sample;
        };
        const size_t last = WindowReports - Sample;
        g_window.first10 = mean(times, 0);
        g_window.last10 = mean(times, last);
        g_window.first10Cpu = mean(cpuTimes, 0);
        g_window.last10Cpu = mean(cpuTimes, last);
        state.counters["ratio"] = g_window.last10 / g_window.first10;
        state.counters["cpu_ratio"] = g_window.last10Cpu / g_window.first10Cpu;
    }
}

BENCHMARK(BM_BasicReportsToPdfPageWriterOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BasicReportsToPdfThroughTheRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BasicReportsAppendedToTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    // Elapsed time and processor time of each: on a busy machine the second is the steadier.
    const double run = reporter.RealTime("BM_BasicReportsToPdfThroughTheRun");
    const double alone = reporter.RealTime("BM_BasicReportsToPdfPageWriterOnly");
    const double runCpu = reporter.CpuTime("BM_BasicReportsToPdfThroughTheRun");
    const double aloneCpu = reporter.CpuTime("BM_BasicReportsToPdfPageWriterOnly");
    if (zeb::bench::BothMeasured(run, alone) && zeb::bench::BothMeasured(runCpu, aloneCpu)) {
        std::printf("\n%d Basic reports to PDF files (ms/report, elapsed and processor):\n", PdfReports);
        std::printf("  page writer alone (anchor): %7.2f  %7.2f\n", alone / PdfReports, aloneCpu / PdfReports);
        std::printf("  whole run:                  %7.2f  %7.2f\n", run / PdfReports, runCpu / PdfReports);
        std::printf("  ratio (run / anchor):       %7.2f  %7.2f   (goal: at most 1.3)\n", run / alone, runCpu / aloneCpu);
    }
    if (g_window.first10 > 0) {
        std::printf("%d Basic reports run into one Output window (ms/report, elapsed and processor):\n",
                    WindowReports);
        std::printf("  first %d (anchor):          %7.2f  %7.2f\n", Sample, g_window.first10, g_window.first10Cpu);
        std::printf("  last %d:                    %7.2f  %7.2f\n", Sample, g_window.last10, g_window.last10Cpu);
        std::printf("  ratio (last / first):       %7.2f  %7.2f   (goal: at most 1.2)\n", g_window.last10 / g_window.first10,
                    g_window.last10Cpu / g_window.first10Cpu);
    }
    return 0;
}
