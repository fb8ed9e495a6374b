// The zeb program run as a real process under the offscreen platform.

#include "ui/SingleInstance.h"

#include "Process.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zeb {
namespace {

using test::BinPath;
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

TEST(Program, UnwritableSettingsFolderIsReportedAndTheRunEndsNormally)
{
    TempDir dir;
    const std::string missing = dir.Path() + "/no/such";
    const auto result = RunProcess(BinPath("zeb"), {"/XA"}, Options(missing));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("2543|Save Error: " + missing + "/Talvex for Windows/KORVAZEB.INI"), std::string::npos)
        << result.err;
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

    RunningProcess first(BinPath("zeb"), {}, Options(dir.Path()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Listening(socketName) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Listening(socketName));

    const auto second = RunProcess(BinPath("zeb"), {"/XA"}, Options(dir.Path()));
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
