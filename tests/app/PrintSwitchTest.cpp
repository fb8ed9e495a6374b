// The command line "/DN.. /I.. /RB /P /X" run by the zeb program on a private display: the Basic
// report of every respondent goes to the settings' printer, a private cups-pdf queue, one job per
// report; the user confirms the count and the program closes. Skipped without a print server or
// an X server.

#include "PrivateCups.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zeb {
namespace {

using test::BinPath;
using test::PrivateCups;
using test::PrivateDisplay;
using test::ProcessOptions;
using test::RunProcess;
using test::TempDir;

std::string PageText(const std::string& pdf)
{
    return RunProcess("/usr/bin/pdftotext", {"-layout", pdf, "-"}).out;
}

TEST(PrintSwitch, BasicReportsOfEveryRespondentGoToThePrinter)
{
    PrivateCups cups;
    if (!cups.Available())
        GTEST_SKIP() << "no private print server: " << cups.Why();
    PrivateDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << "no private X server (xvfb)";
    cups.AddQueue("Halvard_Laser");

    TempDir dir;
    const std::string settings = dir.Path() + "/Talvex for Windows";
    std::filesystem::create_directories(settings);
    test::WriteFileBytes(settings + "/KORVAZEB.INI", "[Directories]\r\nData=" + dir.Path() + "\r\nImport=" +
                                                         dir.Path() + "\r\n[Reports]\r\nDefaultPrinter='Halvard_Laser'"
                                                                      "\r\nPaperType='US Letter'\r\nCopies=1\r\n");
    std::string responses;
    for (int item = 0; item < 96; ++item)
        responses += std::to_string(1 + item % 5) + ",";
    std::string people = "Last Name,First Name,Middle Name,ID Number,Age,Gender\r\n";
    for (const char* name : {"Ames", "Bode", "Cole"})
        people += std::string("\"") + name + "\",\"Kim\",\"\",\"5\",33,F," + responses + "\r\n";
    test::WriteFileBytes(dir.File("people.CSV"), people);

    ProcessOptions options;
    options.environment = {{"ProgramData", dir.Path()}, {"DISPLAY", display.Name()}, {"QT_QPA_PLATFORM", "xcb"},
                           {"CUPS_SERVER", cups.Socket()}};
    options.endsWithTest = true;
    test::RunningProcess program(BinPath("zeb"), {"/DNr", "/Ipeople", "/RB", "/P", "/X"}, options);

    // The user closes the About box with Enter; the switches run and the reports print without
    // a question; the count waits for its reader, who presses Enter again.
    // Enter goes to the dialog's window itself: there is no window manager to give it the
    // keyboard. It is pressed again until the dialog is gone (a key that comes while the dialog
    // is still settling may be lost).
    const auto pressEnterIn = [&](const std::string& title) {
        ProcessOptions x;
        x.environment = {{"DISPLAY", display.Name()}};
        bool seen = false;
        int goneChecks = 0; // the dialog counts as gone when two looks in a row do not find it
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            const auto shown =
                RunProcess("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, x);
            goneChecks = shown.exitCode != 0 && seen ? goneChecks + 1 : 0;
            if (goneChecks == 2)
                return true;
            if (shown.exitCode == 0) {
                seen = true;
                const std::string window = shown.out.substr(0, shown.out.find('\n'));
                RunProcess("/usr/bin/xdotool", {"key", "--window", window, "Return"}, x);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return false;
    };
    ASSERT_TRUE(pressEnterIn("Talvex ZEB for Windows")) << "no About box";
    ASSERT_TRUE(pressEnterIn("Information")) << "no count of the reports";
    int exitCode = -1;
    ProcessOptions x;
    x.environment = {{"DISPLAY", display.Name()}};
    ASSERT_TRUE(program.WaitExit(30, exitCode))
        << "the program did not close after its switches; its windows: "
        << RunProcess("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"}, x).out;
    EXPECT_EQ(exitCode, 0);

    const std::vector<PrivateCups::Job> jobs = cups.WaitForJobs();
    ASSERT_EQ(jobs.size(), 3u);
    const char* names[] = {"Kim Ames", "Kim Bode", "Kim Cole"};
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].state, "completed");
        EXPECT_EQ(jobs[i].attributes.at("job-name"), "Talvex for Windows");
        const std::string text = PageText(jobs[i].output);
        EXPECT_NE(text.find("Basic Report"), std::string::npos) << text;
        EXPECT_NE(text.find(names[i]), std::string::npos) << text;
    }
}

} // namespace
} // namespace zeb
