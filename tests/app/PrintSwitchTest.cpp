// The command line "/DN.. /I.. /RB /P /X" run by the zeb program on a private display: the Basic
// report of every respondent goes to the settings' printer, a private cups-pdf queue, one job per
// report; the user confirms the counts and the program closes. Skipped without a print server or
// an X server.

#include "PrivateCups.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "SkippedRun.h"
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
    if (!cups.Available()) {
        test::ReportSkippedRun("no private print server: " + cups.Why());
        GTEST_SKIP() << "no private print server: " << cups.Why();
    }
    PrivateDisplay display;
    if (display.Name().empty()) {
        test::ReportSkippedRun("no private X server (xvfb)");
        GTEST_SKIP() << "no private X server (xvfb)";
    }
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
    // a question; the user confirms each count (of the imported respondents, of the reports)
    // with Enter, and the program closes.
    // There is no window manager: the test gives the dialog the keyboard focus itself, then
    // types Enter through the X server as a keyboard would. (A key sent to the window alone
    // arrives without its release when the window closes on the press; the program's next
    // dialogs then take the key as still held and close at once.)
    ProcessOptions x;
    x.environment = {{"DISPLAY", display.Name()}};
    x.timeoutSeconds = 10;
    const auto pressEnterIn = [&](const std::string& title) {
        if (RunProcess("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$", "windowfocus",
                                            "--sync", "%1"},
                       x)
                .exitCode != 0)
            return false;
        RunProcess("/usr/bin/xdotool", {"key", "Return"}, x);
        return true;
    };
    // What is on the screen when the program is not where the test expects it.
    const auto windows = [&] {
        return "its windows: \"" +
               RunProcess("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"}, x).out +
               "\"";
    };
    bool aboutSeen = false;
    int confirmed = 0;
    int exitCode = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!program.WaitExit(0, exitCode)) {
        ASSERT_LT(std::chrono::steady_clock::now(), end)
            << "the program did not close after its switches; " << windows() << "; About box seen: " << aboutSeen
            << "; counts confirmed: " << confirmed;
        if (pressEnterIn("Talvex ZEB for Windows"))
            aboutSeen = true;
        else if (aboutSeen && pressEnterIn("Information"))
            ++confirmed;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(aboutSeen);
    EXPECT_GE(confirmed, 1);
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
