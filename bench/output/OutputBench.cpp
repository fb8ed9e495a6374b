// Report output speed. The fixture report (heading, tab table, bars, picture, a word wider
// than the line, a long paragraph, closing notice) is appended 200 times into one Output
// window document, the way a run over 200 respondents fills the window; the anchor is the
// time of the first 10 appends, measured in the same run, and the ratio of the last 10 to it
// shows whether appending slows down as the document grows (the goal: at most 1.2). The same
// report is then written 200 times to PDF files through the page writer.

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "TempDir.h"

#include "output/OutputForm.h"

#include "platform/Defaults.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace zeb;
using Clock = std::chrono::steady_clock;

constexpr int Reports = 200;
constexpr int Sample = 10;

struct Figures {
    double first10 = 0;
    double last10 = 0;
    double pdf = 0;
} g_figures;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_AppendFixtureReportToWindow(benchmark::State& state)
{
    test::TempDir dir;
    test::WriteFixturePicture(dir.File("FIGURE.BMP"));
    for (auto _ : state) {
        output::TOutputForm form;
        form.resize(900, 1000);
        form.show();
        form.SetActive(true);
        std::vector<double> times;
        for (int i = 0; i < Reports; ++i) {
            test::FixtureReport report(form, dir.File("FIGURE.BMP"));
            const Clock::time_point start = Clock::now();
            test::RunReport(form, report);
            QApplication::processEvents();
            times.push_back(Milliseconds(Clock::now() - start));
        }
        double first = 0, last = 0;
        for (int i = 0; i < Sample; ++i) {
            first += times[i];
            last += times[Reports - Sample + i];
        }
        g_figures.first10 = first / Sample;
        g_figures.last10 = last / Sample;
        state.counters["first10_ms"] = g_figures.first10;
        state.counters["last10_ms"] = g_figures.last10;
        state.counters["ratio"] = g_figures.last10 / g_figures.first10;
        state.counters["blocks"] = form.Document()->blockCount();
    }
}

void BM_FixtureReportToPdf(benchmark::State& state)
{
    test::TempDir dir;
    test::WriteFixturePicture(dir.File("FIGURE.BMP"));
    output::TOutputForm form;
    form.SetDestination(2);
    int n = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        test::FixtureReport report(form, dir.File("FIGURE.BMP"));
        form.PrepareOutput(&report);
        form.SetPDFFileName(dir.File("report_" + std::to_string(++n) + ".pdf"));
        form.RunPageReport();
    }
    g_figures.pdf = Milliseconds(Clock::now() - start) / n;
    state.counters["ms_per_report"] = g_figures.pdf;
}

BENCHMARK(BM_AppendFixtureReportToWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixtureReportToPdf)->Iterations(Reports)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings().OutputFont = {"Times New Roman", 0, 11, 0, false, false};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures.first10 > 0) {
        std::printf("\nOutput window, %d fixture reports appended to one document:\n", Reports);
        std::printf("  first %d appends (anchor): %.2f ms/report\n", Sample, g_figures.first10);
        std::printf("  last %d appends:           %.2f ms/report\n", Sample, g_figures.last10);
        std::printf("  ratio (last / first):      %.2f   (goal: at most 1.2)\n", g_figures.last10 / g_figures.first10);
    }
    if (g_figures.pdf > 0)
        std::printf("PDF file per fixture report: %.2f ms/report\n", g_figures.pdf);
    return 0;
}
