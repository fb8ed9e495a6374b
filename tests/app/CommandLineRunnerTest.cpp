/*
 * Drives CommandLineRunner against a target that logs each call as a string, so the tests can
 * check the exact order of actions one RunNext pass at a time. The cases cover the fixed switch
 * order, the refusal of administration without a display, reports to the output window, a
 * cancelled administration, a failing action, an out-of-range language and the CommandsAllowed
 * gate. RunAll counts passes until the runner reports that nothing was taken up.
 */
#include "app/CommandLineRunner.h"
#include "platform/ZebError.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// Records what the switches asked for, in order.
class RecordingTarget : public CommandTarget {
public:
    std::vector<std::string> calls;
    // Two respondents by default, so the list is not empty; setting it to 0 makes
    // RespondentListEmpty true.
    int respondents = 2;
    bool administrationDone = true;
    // When set, ImportFile throws ZebError 3521 instead of logging the call.
    bool failImport = false;

    void NewDatabase(const std::string& n) override { calls.push_back("NewDatabase " + n); }
    void OpenDatabase(const std::string& n) override { calls.push_back("OpenDatabase " + n); }
    void NewOutput(const std::string& n) override { calls.push_back("NewOutput " + n); }
    void OpenOutput(const std::string& n) override { calls.push_back("OpenOutput " + n); }
    bool RespondentListEmpty() override { return respondents == 0; }
    void SelectAllRespondents() override { calls.push_back("SelectAll"); }
    void ImportFile(const std::string& n) override
    {
        if (failImport)
            throw ZebError(3521, "Import failed");
        calls.push_back("Import " + n);
    }
    void ExportSelected(const std::string& n) override { calls.push_back("Export " + n); }
    void EditSelected() override { calls.push_back("Edit"); }
    bool AdministerSelected() override
    {
        calls.push_back("Administer");
        return administrationDone;
    }
    void SetReportLanguage(int l) override { calls.push_back("Language " + std::to_string(l)); }
    void RunReports(int type, int destination, const std::string& pdf) override
    {
        calls.push_back("Reports " + std::to_string(type) + " to " + std::to_string(destination) + " " + pdf);
    }
    void CloseProgram() override { calls.push_back("Close"); }
    void ShowOutputWindow() override { calls.push_back("ShowOutput"); }
};

// Puts a program name first as argv[0], so each test lists only its switches.
TWinParam Line(std::vector<std::string> args)
{
    args.insert(args.begin(), "zeb");
    return TWinParam(args);
}

// Runs passes until nothing is taken up; returns the number of passes that took a switch.
int RunAll(CommandLineRunner& runner, CommandTarget& target)
{
    int passes = 0;
    while (runner.RunNext(target))
        ++passes;
    return passes;
}

TEST(CommandLineRunner, OneSwitchPerPassInTheFixedOrder)
{
    CommandLineRunner runner(Line({"/X", "/T/o/out.csv", "/RV", "/RB", "/RD", "/L1", "/A", "/E", "/I/in.csv",
                                   "/OOr.rtf", "/DOdb.dat", "/F/o/rep"}));
    RecordingTarget target;
    // Twelve switches make 11 passes, because "/F/o/rep" only names the PDF file and carries out
    // nothing of its own.
    EXPECT_EQ(RunAll(runner, target), 11);
    // Each action on respondents is preceded by SelectAll; /F sends each report to destination 2
    // with ".PDF" appended to the name, and /RV, /RB and /RD map to report types 3, 2 and 1.
    const std::vector<std::string> expected = {
        "OpenOutput r.rtf", "OpenDatabase db.dat", "Import /in.csv", "SelectAll", "Edit", "SelectAll", "Administer",
        "Language 1", "SelectAll", "Reports 3 to 2 /o/rep.PDF", "SelectAll", "Reports 2 to 2 /o/rep.PDF",
        "SelectAll", "Reports 1 to 2 /o/rep.PDF", "SelectAll", "Export /o/out.csv", "Close"};
    // Database before output: "/DO" is taken up before "/OO" whatever the order on the line.
    std::vector<std::string> reordered = expected;
    std::swap(reordered[0], reordered[1]);
    EXPECT_EQ(target.calls, reordered);
    // A run with no failures leaves the gate open.
    EXPECT_TRUE(runner.CommandsAllowed);
}

// Nobody can answer the questionnaire without a display: "/A" is an error there, which ends the
// run before the administration starts; the switches after it are not carried out.
TEST(CommandLineRunner, WithoutADisplayAdministrationIsAnError)
{
    CommandLineRunner runner(Line({"/A", "/RB", "/XA"}));
    runner.WithoutDisplay = true;
    RecordingTarget target;
    EXPECT_THROW(runner.RunNext(target), ZebError);
    EXPECT_FALSE(runner.CommandsAllowed);
    EXPECT_FALSE(runner.RunNext(target));
    // Not even SelectAll is logged, so the display check comes before any selection.
    EXPECT_TRUE(target.calls.empty());
}

TEST(CommandLineRunner, ReportsToTheOutputWindowBringItForward)
{
    CommandLineRunner runner(Line({"/RB"}));
    RecordingTarget target;
    // With no respondents, /RB neither selects nor reports; it only brings the output window
    // forward.
    target.respondents = 0;
    RunAll(runner, target);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"ShowOutput"}));

    // With /X also on the line, the window is not brought forward, and the report goes to
    // destination 0 with an empty file name.
    CommandLineRunner exiting(Line({"/RB", "/X"}));
    RecordingTarget second;
    exiting.RunNext(second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"SelectAll", "Reports 2 to 0 "}));
}

TEST(CommandLineRunner, CancelledAdministrationEndsTheRun)
{
    CommandLineRunner runner(Line({"/XA", "/A", "/RB"}));
    RecordingTarget target;
    target.administrationDone = false;
    EXPECT_TRUE(runner.RunNext(target));
    // The cancelled administration closes the gate, so /RB never runs, and the auto-confirmation
    // from /XA is withdrawn.
    EXPECT_FALSE(runner.RunNext(target));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"SelectAll", "Administer"}));
    EXPECT_FALSE(runner.CommandsAllowed);
    EXPECT_FALSE(runner.CommandLine.AutoConfirm);

    CommandLineRunner done(Line({"/XA", "/A"}));
    RecordingTarget ok;
    done.RunNext(ok);
    // A completed administration keeps both the auto-confirmation and the gate.
    EXPECT_TRUE(done.CommandLine.AutoConfirm);
    EXPECT_TRUE(done.CommandsAllowed);

    CommandLineRunner empty(Line({"/A", "/X"}));
    RecordingTarget none;
    none.respondents = 0;
    // With no respondents, /A still counts as a pass taken up, but it closes the gate, so /X is
    // left undone.
    EXPECT_TRUE(empty.RunNext(none));
    EXPECT_FALSE(empty.CommandsAllowed);
}

TEST(CommandLineRunner, AFailedActionStopsTheRemainingSwitches)
{
    CommandLineRunner runner(Line({"/Ia.csv", "/X"}));
    RecordingTarget target;
    target.failImport = true;
    // The target's error comes out of RunNext unchanged.
    EXPECT_THROW(runner.RunNext(target), ZebError);
    EXPECT_FALSE(runner.CommandsAllowed);
    EXPECT_FALSE(runner.RunNext(target));
    // SwitchExit is still set: /X was parsed but never carried out.
    EXPECT_TRUE(runner.CommandLine.SwitchExit);
}

TEST(CommandLineRunner, LanguageOutsideZeroAndOneIsIgnored)
{
    CommandLineRunner runner(Line({"/L5"}));
    RecordingTarget target;
    // /L5 uses up a pass but calls nothing on the target.
    EXPECT_EQ(RunAll(runner, target), 1);
    EXPECT_TRUE(target.calls.empty());
}

TEST(CommandLineRunner, ForbiddenActionsWait)
{
    CommandLineRunner runner(Line({"/X"}));
    RecordingTarget target;
    runner.CommandsAllowed = false;
    // While the gate is closed, RunNext returns false and keeps the switch, so the same /X runs
    // once CommandsAllowed is set again.
    EXPECT_FALSE(runner.RunNext(target));
    runner.CommandsAllowed = true;
    EXPECT_TRUE(runner.RunNext(target));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Close"}));
}

} // namespace
} // namespace zeb
