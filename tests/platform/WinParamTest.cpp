/*
 * Checks how TWinParam reads command-line switches into public flags and names. An argument
 * starting with '/' carries a switch letter, sometimes a second letter, then an optional value.
 * Parse puts a program path in front, since the first argument is the program and not a switch.
 */
#include "platform/WinParam.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TWinParam Parse(std::vector<std::string> switches)
{
    switches.insert(switches.begin(), "/opt/zeb/bin/zeb");
    return TWinParam(switches);
}

TEST(WinParam, SwitchLettersIgnoreCaseAndValuesKeepIt)
{
    // Letters match in any case but values keep theirs. /xa sets two flags, /do reads D with O as
    // its second letter, and /i takes no second letter, so on.csv is the import name.
    const TWinParam p = Parse({"/xa", "/rb", "/do/home/ann/Data/zeb.dat", "/ion.csv"});
    EXPECT_TRUE(p.SwitchExit);
    EXPECT_TRUE(p.AutoConfirm);
    EXPECT_TRUE(p.SwitchReportBasic);
    EXPECT_TRUE(p.SwitchOpenDatabase);
    EXPECT_EQ(p.DatabaseName, "/home/ann/Data/zeb.dat");
    EXPECT_TRUE(p.SwitchImport);
    EXPECT_EQ(p.ImportName, "on.csv");
}

TEST(WinParam, LaterSwitchOverwritesAndPairsShareTheirName)
{
    // DN and DO share DatabaseName and OO and ON share OutputName, so the last given wins while
    // both flags stay set; /L keeps its last number.
    const TWinParam p = Parse({"/DNa.dat", "/DOb.dat", "/OOx.rtf", "/ONy.rtf", "/L1", "/L3"});
    EXPECT_TRUE(p.SwitchNewDatabase);
    EXPECT_TRUE(p.SwitchOpenDatabase);
    EXPECT_EQ(p.DatabaseName, "b.dat");
    EXPECT_TRUE(p.SwitchNewOutput);
    EXPECT_TRUE(p.SwitchOpenOutput);
    EXPECT_EQ(p.OutputName, "y.rtf");
    EXPECT_EQ(p.LanguageNumber, 3);
}

TEST(WinParam, LanguageOutOfRangeGivesZero)
{
    const struct {
        const char* arg;
        int number;
    } cases[] = {{"/L12", 0}, {"/Lx", 0}, {"/L", 0}, {"/L-1", 0}, {"/L9", 9}, {"/L0", 0}, {"/L5", 5}};
    for (const auto& c : cases) {
        const TWinParam p = Parse({c.arg});
        EXPECT_TRUE(p.SwitchLanguage) << c.arg;
        EXPECT_EQ(p.LanguageNumber, c.number) << c.arg;
    }
}

TEST(WinParam, PdfNames)
{
    // A bare /F gives a default PDF name. A given name has its extension replaced by .PDF, or gets
    // it added, and dots in folders are left alone.
    EXPECT_EQ(Parse({"/F"}).PdfName, "ZEB Report.PDF");
    EXPECT_EQ(Parse({"/Fout.txt"}).PdfName, "out.PDF");
    EXPECT_EQ(Parse({"/F/tmp/r.d/out"}).PdfName, "/tmp/r.d/out.PDF");
    // ReportDestination follows the last of /F and /P: 2 after /F, 1 after /P, 0 when neither
    // appears.
    EXPECT_EQ(Parse({"/F"}).ReportDestination, 2);
    EXPECT_EQ(Parse({"/F", "/P"}).ReportDestination, 1);
    EXPECT_EQ(Parse({"/P", "/Fa"}).ReportDestination, 2);
    EXPECT_EQ(Parse({}).ReportDestination, 0);
}

TEST(WinParam, ReportSwitchesAndIgnoredArguments)
{
    // Arguments without a slash, a lone slash and letters with no meaning here are skipped. RS and
    // RV set development and RD sets data, but none of these sets basic.
    const TWinParam p = Parse({"/RS", "/RD", "/RC", "/RE", "/RN", "/S", "/C", "/Q", "plain", "/", "/X"});
    EXPECT_TRUE(p.SwitchReportDevelopment);
    EXPECT_TRUE(p.SwitchReportData);
    EXPECT_FALSE(p.SwitchReportBasic);
    EXPECT_TRUE(p.SwitchExit);
    EXPECT_FALSE(p.AutoConfirm);
    EXPECT_TRUE(Parse({"/RV"}).SwitchReportDevelopment);
    EXPECT_TRUE(Parse({"/Ayes"}).SwitchAdminister);
    EXPECT_TRUE(Parse({"/e"}).SwitchEdit);
    const TWinParam t = Parse({"/T"});
    EXPECT_TRUE(t.SwitchExport);
    EXPECT_EQ(t.ExportName, "");
}

} // namespace
} // namespace zeb
