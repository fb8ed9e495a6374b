// The zeb program run as a real process: without a display (the offscreen platform, or none at
// all) and on a private X display.

#include "ui/SingleInstance.h"

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace zeb {
namespace {

using test::BinPath;
using test::PrivateDisplay;
using test::ProcessOptions;
using test::ReadFileBytes;
using test::RunningProcess;
using test::RunProcess;
using test::TempDir;

ProcessOptions Options(const std::string& programData)
{
    ProcessOptions options;
    options.environment = {{"ProgramData", programData}, {"QT_QPA_PLATFORM", "offscreen"}};
    options.timeoutSeconds = 30;
    return options;
}

std::string SettingsFile(const TempDir& dir) { return dir.Path() + "/Talvex for Windows/KORVAZEB.INI"; }

// Keys of a profile file in their order, as "Section/Key".
std::vector<std::string> Keys(const std::string& content)
{
    std::vector<std::string> keys;
    std::istringstream lines(content);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[')
            section = line.substr(1, line.find(']') - 1);
        else if (line.find('=') != std::string::npos)
            keys.push_back(section + "/" + line.substr(0, line.find('=')));
    }
    return keys;
}

TEST(Program, UnattendedRunWritesEveryKeyAndEnds)
{
    TempDir dir;
    const auto result = RunProcess(BinPath("zeb"), {"/XA"}, Options(dir.Path()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_LT(result.seconds, 10);
    const std::vector<std::string> expected = {
        "Screen/Width", "Screen/Height", "Directories/Data", "Directories/Import", "Directories/Output",
        "Screen Font/Name", "Screen Font/Height", "Screen Font/Color", "Screen Font/Bold", "Screen Font/Italic",
        "Admin Font/Name", "Admin Font/Height", "Admin Font/Color", "Admin Font/Bold", "Admin Font/Italic",
        "Admin Font/Resolution", "Images/Show", "Output Font/Name", "Output Font/Size", "Output Font/Color",
        "Output Font/Bold", "Output Font/Italic", "Data Files/1", "Data Files/2", "Data Files/3", "Data Files/4",
        "Output Files/1", "Output Files/2", "Output Files/3", "Output Files/4", "Backup/Enabled", "Backup/Days",
        "Administration/Language", "Reports/Last Type", "Reports/Language", "Reports/Missing Responses",
        "Reports/Maximum Missing Items", "Reports/LeftMargin", "Reports/RightMargin", "Reports/TopMargin",
        "Reports/BottomMargin", "Reports/PaperType", "Reports/Orientation", "Reports/PaperBin", "Reports/Duplex",
        "Reports/Copies", "Reports/DefaultPrinter", "Reports/Collate", "Reports/SendToPrinter"};
    const std::string content = ReadFileBytes(SettingsFile(dir));
    EXPECT_EQ(Keys(content), expected);
    EXPECT_NE(content.find("Maximum Missing Items=10\n"), std::string::npos);
}

TEST(Program, SettingsOfOneRunAreThoseOfTheNext)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/Talvex for Windows");
    test::WriteFileBytes(SettingsFile(dir), "[Screen]\nWidth=700\nHeight=500\n[Reports]\nDefaultPrinter=' PDF '\n"
                                            "PaperType=9\n[Data Files]\n1=/x/one.DAT\n");
    ASSERT_EQ(RunProcess(BinPath("zeb"), {"/XA"}, Options(dir.Path())).exitCode, 0);
    const std::string content = ReadFileBytes(SettingsFile(dir));
    EXPECT_NE(content.find("Width=700\nHeight=500\n"), std::string::npos) << content;
    EXPECT_NE(content.find("DefaultPrinter=' PDF '\n"), std::string::npos);
    EXPECT_NE(content.find("PaperType='A4'\n"), std::string::npos);
    EXPECT_NE(content.find("1=/x/one.DAT\n"), std::string::npos);
}

// No display at all: neither an X nor a Wayland display, and no platform asked for.
ProcessOptions WithoutDisplay(const std::string& programData)
{
    ProcessOptions options = Options(programData);
    options.environment["QT_QPA_PLATFORM"] = "";
    options.environment["DISPLAY"] = "";
    options.environment["WAYLAND_DISPLAY"] = "";
    return options;
}

// A numbered message's "<number>|" form is for the program, never for the reader.
bool ShowsRawNumber(const std::string& text) { return std::regex_search(text, std::regex("[0-9]+\\|")); }

TEST(Program, MissingProgramDataFolderIsAnErrorThatNamesIt)
{
    TempDir dir;
    const std::string missing = dir.Path() + "/no/such";
    const auto result = RunProcess(BinPath("zeb"), {"/XA"}, Options(missing));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Error: Save Error: " + missing + "/Talvex for Windows/KORVAZEB.INI (the folder " +
                              missing + " named by ProgramData does not exist)"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(ShowsRawNumber(result.err)) << result.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Program, FreshAccountGetsItsDataFolder)
{
    TempDir dir;
    const std::string home = dir.Path() + "/home";
    std::filesystem::create_directories(home);
    ProcessOptions options = Options("");
    options.environment["HOME"] = home;
    options.environment["XDG_DATA_HOME"] = "";
    const auto result = RunProcess(BinPath("zeb"), {"/XA"}, options);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/Talvex for Windows/KORVAZEB.INI"));
    // Folders of the user's own data are the user's alone.
    const auto permissions = std::filesystem::status(home + "/.local/share").permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// Each of these runs meets an error: without a display it is written to standard error, and the
// run ends with exit status 1 instead of waiting for someone to read it. The run still ends
// normally: its settings are saved.
TEST(Program, FailingUnattendedRunsEndWithAnError)
{
    TempDir dir;
    test::WriteFileBytes(dir.File("data.XYZ"), "Adams,Ann\r\n");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } runs[] = {
        {{"/DO" + dir.File("missing.DAT"), "/XA"}, ""},
        {{"/I" + dir.File("data.XYZ"), "/XA"}, "Unknown import file format"},
        {{"/T" + dir.Path() + "/no/such/out.CSV", "/XA"}, ""},
        {{"/A", "/XA"}, "administered"},
        {{"/OO" + dir.File("missing.RTF"), "/XA"}, dir.File("missing.RTF") + " does not exist."},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.front());
        TempDir data;
        ProcessOptions options = Options(data.Path());
        options.timeoutSeconds = 30;
        const auto result = RunProcess(BinPath("zeb"), run.arguments, options);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("Error"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(run.message), std::string::npos) << result.err;
        EXPECT_FALSE(ShowsRawNumber(result.err)) << result.err;
        EXPECT_TRUE(std::filesystem::exists(SettingsFile(data)));
    }
}

TEST(Program, HelpAndVersionPrintWithoutADisplay)
{
    TempDir dir;
    const auto help = RunProcess(BinPath("zeb"), {"--help"}, WithoutDisplay(dir.Path()));
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("/XA"), std::string::npos);
    EXPECT_NE(help.out.find("/DOfile"), std::string::npos);
    const auto version = RunProcess(BinPath("zeb"), {"--version"}, WithoutDisplay(dir.Path()));
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "Talvex ZEB for Windows 2.72\n");
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(dir)));
}

TEST(Program, WithoutADisplayOnlyUnattendedRunsStart)
{
    TempDir dir;
    // No display at all, a display that does not answer, and the offscreen platform asked for.
    ProcessOptions deadDisplay = WithoutDisplay(dir.Path());
    deadDisplay.environment["DISPLAY"] = ":59999";
    for (const ProcessOptions& options : {WithoutDisplay(dir.Path()), deadDisplay, Options(dir.Path())}) {
        const auto refused = RunProcess(BinPath("zeb"), {"/RB"}, options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find("needs a display"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.err.find("Aborted"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(SettingsFile(dir)));
    }
    for (const ProcessOptions& options : {WithoutDisplay(dir.Path()), deadDisplay}) {
        const auto unattended = RunProcess(BinPath("zeb"), {"/XA"}, options);
        EXPECT_EQ(unattended.exitCode, 0) << unattended.err;
        EXPECT_TRUE(std::filesystem::exists(SettingsFile(dir)));
    }
}

// With a display the program keeps its interactive way: a command-line run that stops (here the
// administration finds nobody to give the questionnaire to) leaves the program open for the user.
TEST(Program, WithADisplayAStoppedRunLeavesTheProgramOpen)
{
    TempDir dir;
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    ProcessOptions options = Options(dir.Path());
    options.environment["QT_QPA_PLATFORM"] = "";
    options.environment["DISPLAY"] = display.Name();
    RunningProcess program(BinPath("zeb"), {"/A", "/XA"}, options);
    int exitCode = 0;
    EXPECT_FALSE(program.WaitExit(4, exitCode));
    program.Stop(SIGTERM);
}

// The first copy is ready once its socket shows in the system's list of local sockets.
bool Listening(const std::string& socketName)
{
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line))
        if (line.size() > socketName.size() && line.compare(line.size() - socketName.size() - 1, std::string::npos,
                                                            "@" + socketName) == 0)
            return true;
    return false;
}

TEST(Program, SecondCopyBringsTheFirstForwardAndEnds)
{
    TempDir dir;
    setenv("ProgramData", dir.Path().c_str(), 1);
    const std::string socketName = SingleInstance::SocketName("Talvex ZEB for Windows - Version 2.72").toStdString();
    unsetenv("ProgramData");

    // The first copy waits for its user, so it needs a display.
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    ProcessOptions options = Options(dir.Path());
    options.environment["QT_QPA_PLATFORM"] = "";
    options.environment["DISPLAY"] = display.Name();
    RunningProcess first(BinPath("zeb"), {}, options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Listening(socketName) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Listening(socketName));

    const auto second = RunProcess(BinPath("zeb"), {"/XA"}, options);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_LT(second.seconds, 2.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(first.Running());
    // The second copy wrote nothing: the first has not ended yet.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(dir)));
    first.Stop(SIGTERM);
}

} // namespace
} // namespace zeb
