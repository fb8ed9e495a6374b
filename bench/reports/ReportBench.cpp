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
//   BM_DevelopmentReportsToPdfPageWriterOnly
//                                       the longest report (15 pages with the figure) for the
//                                       first 200 of those respondents, beside the Basic report
//   BM_DevelopmentReportsAppendedToTheWindow
//                                       30 Development reports run into one Output window,
//                                       each with its own copy of the figure
//
// Goals: the run adds at most 30 percent to the page writer alone; the last 10 window reports
// take at most 1.2 times the first 10. The Development report's milliseconds per report are
// printed beside the Basic report's.
//
// The figure is opened by its bare name, as the program does from its own folder: the benchmark
// runs in its folder, build/bin, where the build paints FIGURE.BMP.

#include "StoreWalk.h"

#include "reports/ReportRun.h"
#include "reports/ReportTypes.h"

#include "output/OutputForm.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/Interaction.h"
#include "store/ZEBStore.h"

#include "BenchFolder.h"
#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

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
constexpr int DevelopmentPdfReports = 200;
constexpr int DevelopmentWindowReports = 30;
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

// The first `reports` respondents of the PDF database written by the page writer alone, one
// PDF file each, from records read and scored before the clock starts.
void ReportsToPdfPageWriterOnly(benchmark::State& state, int32_t type, int reports)
{
    Database& db = PdfDatabase();
    const std::string out = bench::BenchFolder::Path();
    struct Scored {
        TRespData record;
        TZEBScoreResp scores;
    };
    std::vector<std::unique_ptr<Scored>> scored;
    for (int i = 0; i < reports; ++i) {
        auto item = std::make_unique<Scored>();
        db.store.ReadPastLock(item->record, db.store.Find(db.keys[static_cast<size_t>(i)]));
        item->scores.Attach(item->record);
        item->scores.Score();
        scored.push_back(std::move(item));
    }
    for (auto _ : state) {
        output::TOutputForm form;
        Prepare(form);
        const std::unique_ptr<TReportHandler> handler = CreateReportHandler(type, form);
        int n = 0;
        for (auto& item : scored) {
            handler->Attach(item->record, item->scores, Settings());
            handler->SetDestination(2);
            form.SetDestination(2);
            form.PrepareOutput(handler.get());
            form.SetPDFFileName(out + "/Alone_" + std::to_string(++n) + ".pdf");
            form.RunPageReport();
        }
    }
}

void BM_BasicReportsToPdfPageWriterOnly(benchmark::State& state)
{
    ReportsToPdfPageWriterOnly(state, ReportType::Basic, PdfReports);
}

void BM_DevelopmentReportsToPdfPageWriterOnly(benchmark::State& state)
{
    ReportsToPdfPageWriterOnly(state, ReportType::Development, DevelopmentPdfReports);
}

struct WindowFigures {
    double first10 = 0;
    double last10 = 0;
    double first10Cpu = 0;
    double last10Cpu = 0;
};
WindowFigures g_window;
WindowFigures g_developmentWindow;

// `reports` reports of one type run into one visible Output window.
void ReportsAppendedToTheWindow(benchmark::State& state, int32_t type, int reports, WindowFigures& figures)
{
    Database db(type == ReportType::Basic ? "WINDOW.DAT" : "DEVWINDOW.DAT", reports);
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
        request.type = type;
        request.runAll = true;
        request.destination = 0;
        RunReports(form, walk, request);
        if (times.size() != static_cast<size_t>(reports)) {
            state.SkipWithError("not every report was written");
            return;
        }
        auto mean = [](const std::vector<double>& values, size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + Sample; ++i)
                sum += values[i];
            return sum / Sample;
        };
        const size_t last = static_cast<size_t>(reports - Sample);
        figures.first10 = mean(times, 0);
        figures.last10 = mean(times, last);
        figures.first10Cpu = mean(cpuTimes, 0);
        figures.last10Cpu = mean(cpuTimes, last);
        state.counters["ratio"] = figures.last10 / figures.first10;
        state.counters["cpu_ratio"] = figures.last10Cpu / figures.first10Cpu;
    }
}

void BM_BasicReportsAppendedToTheWindow(benchmark::State& state)
{
    ReportsAppendedToTheWindow(state, ReportType::Basic, WindowReports, g_window);
}

void BM_DevelopmentReportsAppendedToTheWindow(benchmark::State& state)
{
    ReportsAppendedToTheWindow(state, ReportType::Development, DevelopmentWindowReports, g_developmentWindow);
}

BENCHMARK(BM_BasicReportsToPdfPageWriterOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BasicReportsToPdfThroughTheRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BasicReportsAppendedToTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DevelopmentReportsToPdfPageWriterOnly)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DevelopmentReportsAppendedToTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's folder, where the Development report finds its figure.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (!zeb::FileExists("FIGURE.BMP")) {
        std::fprintf(stderr, "report_bench: FIGURE.BMP is missing beside the benchmark; build the zeb_figure target\n");
        return 1;
    }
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
    const double development = reporter.RealTime("BM_DevelopmentReportsToPdfPageWriterOnly");
    const double developmentCpu = reporter.CpuTime("BM_DevelopmentReportsToPdfPageWriterOnly");
    if (zeb::bench::BothMeasured(development, alone) && zeb::bench::BothMeasured(developmentCpu, aloneCpu)) {
        std::printf("Development reports beside Basic reports (ms/report, elapsed and processor):\n");
        std::printf("  to PDF, page writer alone:  %7.2f  %7.2f   (Basic %.2f  %.2f; %d reports)\n",
                    development / DevelopmentPdfReports, developmentCpu / DevelopmentPdfReports, alone / PdfReports,
                    aloneCpu / PdfReports, DevelopmentPdfReports);
    }
    if (g_developmentWindow.first10 > 0 && g_window.first10 > 0) {
        std::printf("  to the Output window:       %7.2f  %7.2f   (Basic %.2f  %.2f; first %d of each, last %d / "
                    "first %d %.2f)\n",
                    g_developmentWindow.first10, g_developmentWindow.first10Cpu, g_window.first10, g_window.first10Cpu,
                    Sample, Sample, Sample, g_developmentWindow.last10 / g_developmentWindow.first10);
    }
    return 0;
}
