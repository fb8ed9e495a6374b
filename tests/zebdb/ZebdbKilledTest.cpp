// zebdb stopped with SIGKILL at random moments, as a crash or a power cut would stop it: an import
// keeps every respondent it reported and leaves no respondent half added, and a rebuild that
// was cut off is finished by the next one with every respondent there.

#include "Process.h"
#include "TempDir.h"
#include "ZebdbRun.h"

#include "model/RespData.h"
#include "store/Export.h"
#include "store/ImportExport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zeb {
namespace {

using test::BinPath;
using test::ProcessResult;
using test::ReadFileBytes;
using test::TempDir;
using test::Zebdb;
using Clock = std::chrono::steady_clock;

// `count` respondents told apart by their last names.
void WritePeople(const std::string& fileName, int count)
{
    auto exporter = NewExport(TImportExport::FileType(fileName));
    exporter->SetBuffered(true);
    exporter->Open(fileName);
    TRespData r;
    r.FirstName = "Kim";
    r.Gender = "F";
    r.Responses = std::string(96, '2');
    for (int i = 1; i <= count; ++i) {
        r.LastName = "Person" + std::to_string(i);
        r.IDNumber = std::to_string(1000 + i);
        exporter->WriteRespondent(r);
    }
    exporter->Close();
}

// The list text of every respondent, without the identifiers (a rebuild renumbers).
std::multiset<std::string> Names(const std::string& listing)
{
    std::multiset<std::string> names;
    for (const std::string& line : test::TextLines(listing))
        names.insert(line.substr(line.find("  ") + 2));
    return names;
}

// `zebdb check` finds nothing wrong; gives the number of respondents it counted.
size_t CheckedClean(const TempDir& dir)
{
    const ProcessResult check = Zebdb(dir, {"check", "db"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::string prefix = "No problems found (";
    if (check.out.rfind(prefix, 0) != 0)
        return 0;
    return std::stoul(check.out.substr(prefix.size()));
}

bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The list line of respondent i of WritePeople, as zebdb lists it.
std::string ListedPerson(int i) { return "Person" + std::to_string(i) + ", Kim : Female [" + std::to_string(1000 + i) + "]"; }

TEST(ZebdbKilled, AnImportKeepsWhatItReportedAndLeavesNoHalfRespondent)
{
    TempDir dir;
    WritePeople(dir.File("people.CSV"), 1500);
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    std::mt19937 random(20260601);
    std::vector<std::string> listed;
    int reportedTotal = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string report = dir.File("report" + std::to_string(round));
        {
            test::ProcessOptions options;
            options.workingDirectory = dir.Path();
            options.outputFile = report;
            test::RunningProcess import(BinPath("zebdb"), {"--verbose", "import", "db", "people.CSV"}, options);
            // Killed at a random moment once it is adding.
            ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.File("db.DIA")); }, 30));
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
            import.Stop(SIGKILL);
        }
        const std::vector<std::string> before = listed;
        const size_t present = CheckedClean(dir);
        ASSERT_FALSE(HasFailure()) << "zebdb check found damage after the kill";
        const ProcessResult list = Zebdb(dir, {"list", "db"});
        ASSERT_EQ(list.exitCode, 0) << list.err;
        listed = test::TextLines(list.out);
        EXPECT_EQ(listed.size(), present);

        // Nothing that was there went; what came is the file's first respondents, each whole and
        // in order; what the import listed (whole lines) is the start of it, under the same
        // identifiers.
        ASSERT_GE(listed.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), listed.begin()));
        const std::vector<std::string> added(listed.begin() + static_cast<std::ptrdiff_t>(before.size()), listed.end());
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i].substr(added[i].find("  ") + 2), ListedPerson(static_cast<int>(i) + 1)) << added[i];
        std::string output = ReadFileBytes(report);
        output.erase(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1); // a line cut by the kill
        std::vector<std::string> reported = test::TextLines(output);
        if (!reported.empty() && reported.back().find("imported from") != std::string::npos)
            reported.pop_back(); // it finished before the kill
        ASSERT_LE(reported.size(), added.size()) << "reported but missing";
        EXPECT_TRUE(std::equal(reported.begin(), reported.end(), added.begin()));
        reportedTotal += static_cast<int>(reported.size());
    }
    EXPECT_GT(reportedTotal, 50);
}

TEST(ZebdbKilled, AnInterruptedRebuildIsFinishedByTheNextOne)
{
    TempDir dir;
    WritePeople(dir.File("people.CSV"), 8000);
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    ASSERT_EQ(Zebdb(dir, {"import", "db", "people.CSV"}).exitCode, 0);
    // Some deleted respondents give the rebuild something to compact.
    for (const char* id : {"2", "3", "500", "7999"})
        ASSERT_EQ(Zebdb(dir, {"delete", "db", id}).exitCode, 0);
    const std::multiset<std::string> everyone = Names(Zebdb(dir, {"list", "db"}).out);
    ASSERT_EQ(everyone.size(), 7996u);
    const std::string data = ReadFileBytes(dir.File("db.DAT"));
    const std::string index = ReadFileBytes(dir.File("db.IX"));
    const auto restore = [&] {
        for (const char* name : {"db.DAT", "db.IX", "db.DIA", "db.SAV", "db.MSG"})
            std::filesystem::remove(dir.File(name));
        test::WriteFileBytes(dir.File("db.DAT"), data);
        test::WriteFileBytes(dir.File("db.IX"), index);
    };

    // How long a rebuild takes here, so that the kills fall all over it.
    const ProcessResult whole = Zebdb(dir, {"rebuild", "db"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const int span = static_cast<int>(whole.seconds * 1e6);

    std::mt19937 random(20260602);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restore();
        {
            test::ProcessOptions options;
            options.workingDirectory = dir.Path();
            test::RunningProcess rebuild(BinPath("zebdb"), {"rebuild", "db"}, options);
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, span)(random)));
            rebuild.Stop(SIGKILL);
        }
        const ProcessResult again = Zebdb(dir, {"rebuild", "db"});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Names(Zebdb(dir, {"list", "db"}).out), everyone);
        EXPECT_EQ(CheckedClean(dir), everyone.size());
        EXPECT_FALSE(std::filesystem::exists(dir.File("db.SAV")));
    }
}

} // namespace
} // namespace zeb
