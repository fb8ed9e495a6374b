// Speed of one step of the on-screen administration with the shipped U.S. file: microseconds
// per Next (choose an answer, press Next) in the administration window at the size it has on a
// 1024 x 768 screen, the new item drawn into the controls and laid out; the same with the window
// painted; and the script runner alone. The anchor, measured in the same run, is one repaint of
// the unchanged window: the least any step must cost on screen. A step feels instant well below
// one frame of a 60 Hz screen (16 667 microseconds).

#include "platform/security/EncryptedStringList.h"
#include "windows/AdminForm.h"
#include "windows/AdminSession.h"

#include "BenchTimes.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace zeb;

std::string ShippedFile()
{
    const char* bin = std::getenv("ZEB_BIN_DIR");
    const std::string folder = bin ? bin : QCoreApplication::applicationDirPath().toStdString();
    return folder + "/ZEBADMIN.USA";
}

// The administration window on the item page, as a respondent sees it.
std::unique_ptr<TAdminForm> ShownForm()
{
    auto form = std::make_unique<TAdminForm>();
    form->SetAnswers(std::string(AdminItemCount, ' '));
    if (!form->LoadScript(ShippedFile()))
        return nullptr;
    form->SetItemCount(AdminItemCount);
    form->resize(918, 684);
    form->show();
    form->MiddleButtonClick();
    QApplication::processEvents();
    return form;
}

// One step: an answer and Next; after the last item the walk starts again at item 1.
void Step(TAdminForm& form, int& item)
{
    form.ChoiceButtonClick(item % 5 + 1);
    form.RightButtonClick();
    if (++item > AdminItemCount) {
        // Blank answers again, so that the next walk chooses rather than takes answers back.
        item = 1;
        form.SetAnswers(std::string(AdminItemCount, ' '));
        form.Session().RunStep(1);
        form.MiddleButtonClick();
    }
}

void BM_AdminNextWithLayout(benchmark::State& state)
{
    auto form = ShownForm();
    if (!form) {
        state.SkipWithError("the administration file cannot be read");
        return;
    }
    int item = 1;
    for (auto _ : state)
        Step(*form, item);
    form->close();
}

void BM_AdminNextPainted(benchmark::State& state)
{
    auto form = ShownForm();
    if (!form) {
        state.SkipWithError("the administration file cannot be read");
        return;
    }
    int item = 1;
    for (auto _ : state) {
        Step(*form, item);
        form->repaint();
    }
    form->close();
}

void BM_AdminSessionNext(benchmark::State& state)
{
    TEncryptedStringList list;
    list.LoadFromFile(ShippedFile());
    TAdminSession session;
    session.SetScript(TAdminScript(list.Lines()));
    session.SetAnswers(std::string(AdminItemCount, ' '));
    session.SetItemCount(AdminItemCount);
    session.RunStep(1);
    session.MiddleButtonClick();
    int item = 1;
    for (auto _ : state) {
        session.ChoiceButtonClick(item % 5 + 1);
        session.RightButtonClick();
        if (++item > AdminItemCount) {
            item = 1;
            session.SetAnswers(std::string(AdminItemCount, ' '));
            session.RunStep(1);
            session.MiddleButtonClick();
        }
    }
    benchmark::DoNotOptimize(session.GetAnswers());
}

void BM_AnchorRepaint(benchmark::State& state)
{
    auto form = ShownForm();
    if (!form) {
        state.SkipWithError("the administration file cannot be read");
        return;
    }
    for (auto _ : state)
        form->repaint();
    form->close();
}

BENCHMARK(BM_AdminNextWithLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdminNextPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdminSessionNext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // CPU time rather than wall time: the machine is shared.
    zeb::bench::TimesReporter reporter;
    if (!zeb::bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    const double withLayout = reporter.CpuTime("BM_AdminNextWithLayout");
    const double painted = reporter.CpuTime("BM_AdminNextPainted");
    const double session = reporter.CpuTime("BM_AdminSessionNext");
    const double anchor = reporter.CpuTime("BM_AnchorRepaint");
    if (zeb::bench::BothMeasured(painted, anchor)) {
        std::printf("\nNext with layout (answer, next item drawn and laid out): %8.1f us/step\n", withLayout);
        std::printf("Next with layout and a repaint of the window:            %8.1f us/step\n", painted);
        std::printf("Next in the script runner alone:                          %8.2f us/step\n", session);
        std::printf("anchor, one repaint of the unchanged window:              %8.1f us\n", anchor);
        std::printf("ratio (painted Next / anchor):                            %8.2f\n", painted / anchor);
        std::printf("share of one 60 Hz frame (16 667 us) per painted Next:    %8.1f %%\n", painted / 16667.0 * 100);
    }
    return 0;
}
