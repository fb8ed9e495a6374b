#include "Process.h"
#include "TempDir.h"
#include "ZebdbRun.h"

#include "engine/Engine.h"
#include "model/RespData.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"
#include "store/Export.h"
#include "store/ImportExport.h"
#include "store/ZEBStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zeb {
namespace {

using test::BinPath;
using test::ProcessResult;
using test::ReadFileBytes;
using test::TempDir;
using test::Zebdb;

TRespData Person(const std::string& last, const std::string& first, const std::string& id, int age,
                 const std::string& gender, const std::string& responses)
{
    TRespData r;
    r.LastName = last;
    r.FirstName = first;
    r.IDNumber = id;
    r.Age = static_cast<std::int16_t>(age);
    r.Gender = gender;
    r.Responses = responses;
    return r;
}

std::vector<TRespData> People()
{
    return {Person("O\"Neil", "Ann", "123", 45, "F", std::string(96, '3')),
            Person("M\xfcller", "Bo", "77", 30, "M", "12345"),
            Person("Smith, Jr.", "", "", 0, "", std::string(96, '5'))};
}

void WriteExport(const std::string& fileName, const std::vector<TRespData>& people)
{
    auto exporter = NewExport(TImportExport::FileType(fileName));
    exporter->Open(fileName);
    for (const TRespData& r : people)
        exporter->WriteRespondent(r);
    exporter->Close();
}

TEST(Zebdb, CommandLineMistakes)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message; // in standard error, or in standard output for --help
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: zebdb"},
        {{"list", "--help"}, 0, "export DB FILE"},
        {{}, 2, "zebdb: no command given"},
        {{"frob", "db"}, 2, "zebdb: unknown command frob"},
        {{"list"}, 2, "zebdb: list takes a database name"},
        {{"dump", "db"}, 2, "zebdb: dump takes a database name and an identifier"},
        {{"import", "db", "a", "b"}, 2, "zebdb: import takes a database name and a file name"},
        {{"--bogus", "list", "db"}, 2, "zebdb: unknown option --bogus"},
        {{"list", "missing"}, 3, "zebdb: missing.DAT does not exist."},
        {{"stat", "missing.dat"}, 3, "missing.DAT"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Zebdb(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.message), std::string::npos) << c.message << "\n" << r.err;
    }
}

TEST(Zebdb, DatabaseFromStartToEnd)
{
    TempDir dir;
    const std::vector<TRespData> people = People();
    WriteExport(dir.File("people.CSV"), people);

    ProcessResult r = Zebdb(dir, {"create", "clinic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(FileExists(dir.File("clinic.DAT")));
    // Creating never replaces a database.
    r = Zebdb(dir, {"create", "clinic.DAT"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("already exists"), std::string::npos);

    r = Zebdb(dir, {"import", "clinic", "people"}); // ".CSV" added
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 respondents imported from people.CSV\n");
    EXPECT_EQ(r.err, ""); // no progress bar without a terminal

    r = Zebdb(dir, {"list", "clinic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "00001  O\"Neil, Ann : Female [123]\n"
                     "00002  M\xc3\xbcller, Bo : Male [77]\n"
                     "00003  Smith, Jr., \n");

    r = Zebdb(dir, {"dump", "clinic", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Identifier:   00002\n"
                     "Last name:    M\xc3\xbcller\n"
                     "First name:   Bo\n"
                     "Middle name:  \n"
                     "ID number:    77\n"
                     "Gender:       M\n"
                     "Age:          30\n"
                     "Responses:    12345" + std::string(91, '*') + "\n"
                     "Scale scores: 0 0 0 0 0 0 0 0\n");

    r = Zebdb(dir, {"stat", "clinic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"  record length:    227\n", "  live records:     3\n", "  in use:           no\n",
                             "  key 1:            length 5, unique, 3 entries\n", "  open by stations: none\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;

    r = Zebdb(dir, {"check", "clinic"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "No problems found (3 respondents).\n");

    // Through the database and out again, every format gives the file the exporter writes for
    // the same respondents.
    for (const char* name : {"back.CSV", "back.tab", "back.TXT"}) {
        r = Zebdb(dir, {"export", "clinic", name});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "3 respondents exported to " + std::string(name) + "\n");
        WriteExport(dir.File(std::string("direct-") + name), people);
        EXPECT_EQ(ReadFileBytes(dir.File(name)), ReadFileBytes(dir.File(std::string("direct-") + name))) << name;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("back.CSV")), ReadFileBytes(dir.File("people.CSV")));

    r = Zebdb(dir, {"delete", "clinic", "00002"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Deleted 00002  M\xc3\xbcller, Bo : Male [77]\n");
    r = Zebdb(dir, {"delete", "clinic", "00002"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("There is no respondent 00002 in clinic.DAT."), std::string::npos) << r.err;

    r = Zebdb(dir, {"rebuild", "clinic"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Rebuild of clinic.DAT successful.\n");
    r = Zebdb(dir, {"list", "clinic"});
    EXPECT_EQ(r.out, "00001  O\"Neil, Ann : Female [123]\n"
                     "00002  Smith, Jr., \n");
    EXPECT_EQ(Zebdb(dir, {"check", "clinic"}).exitCode, 0);
}

TEST(Zebdb, FailuresSayWhatAndExitNonZero)
{
    TempDir dir;
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    test::WriteFileBytes(dir.File("bad.csv"), "header\r\n\"A\",\"B\",,,1,F,\r\nno delimiter\r\n");
    test::WriteFileBytes(dir.File("header.csv"), "header only\r\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"import", "db", "bad.csv"}, 3,
         "zebdb: Error 3526: Unknown import file type (line 3 of bad.csv; 1 respondent imported before it)\n"},
        {{"import", "db", "nothing.csv"}, 3, "zebdb: nothing.csv does not exist.\n"},
        {{"import", "db", "bad.doc"}, 3, "zebdb: Unknown import file format: bad.doc\n"},
        {{"import", "db", "header.csv"}, 1, "zebdb: No respondent information was found in header.csv\n"},
        {{"export", "db", "out.pdf"}, 3, "zebdb: Unknown export file format: out.pdf\n"},
        {{"export", "db", "missing/out.csv"}, 3, "zebdb: Error 3521: Error creating missing/out.csv: No such file or directory\n"},
        {{"dump", "db", "99"}, 3, "zebdb: There is no respondent 00099 in db.DAT.\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Zebdb(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
    // A folder is no missing file, and a file the system refuses gives the system's reason.
    std::filesystem::create_directory(dir.File("folder.DAT"));
    std::filesystem::create_directory(dir.File("folder.csv"));
    const Case files[] = {
        {{"list", "folder"}, 3, "zebdb: folder.DAT is a folder, not a file.\n"},
        {{"stat", "folder"}, 3, "zebdb: folder.DAT is a folder, not a file.\n"},
        {{"import", "db", "folder.csv"}, 3, "zebdb: folder.csv is a folder, not a file.\n"},
        {{"list", "db.DAT/inner"}, 3, "zebdb: Cannot open db.DAT/inner.DAT: Not a directory\n"},
        {{"export", "db", "folder.csv"}, 3, "zebdb: Error 3521: Error creating folder.csv: Is a directory\n"},
    };
    for (const Case& c : files) {
        const ProcessResult r = Zebdb(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
    // Nothing exported, nothing written.
    ASSERT_EQ(Zebdb(dir, {"delete", "db", "1"}).exitCode, 0);
    const ProcessResult r = Zebdb(dir, {"export", "db", "none.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(FileExists(dir.File("none.csv")));
}

// A user who may only read a database's files (and their folder) can list, dump, export, check
// and stat it; what would change it fails with the system's reason. Run as root, the tool is run
// as an unprivileged user, whom the permissions bind.
TEST(Zebdb, ADatabaseTheUserMayOnlyRead)
{
    TempDir dir;
    TempDir out;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    ASSERT_EQ(Zebdb(dir, {"import", "db", "people.CSV"}).exitCode, 0);
    const std::string lister = Zebdb(dir, {"list", "db"}).out;
    namespace fs = std::filesystem;
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(out.Path(), fs::perms::all);
    const auto reader = [&](const std::vector<std::string>& args) {
        std::vector<std::string> command = args;
        std::string program = BinPath("zebdb");
        if (::geteuid() == 0) {
            command.insert(command.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        }
        test::ProcessOptions options;
        options.workingDirectory = dir.Path();
        return test::RunProcess(program, command, options);
    };
    // With the coordination file the program leaves behind, and without one.
    for (bool coordinationFile : {true, false}) {
        SCOPED_TRACE(coordinationFile ? "with a coordination file" : "without a coordination file");
        if (!coordinationFile)
            fs::remove(dir.File("db.DIA"));
        for (const char* name : {"db.DAT", "db.IX", "db.DIA", "people.CSV"})
            if (fs::exists(dir.File(name)))
                fs::permissions(dir.File(name), readable);
        fs::permissions(dir.Path(), readable | enterable);

        ProcessResult r = reader({"list", "db"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, lister);
        r = reader({"dump", "db", "2"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Last name:    M\xc3\xbcller\n"), std::string::npos) << r.out;
        r = reader({"check", "db"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "No problems found (3 respondents).\n");
        r = reader({"stat", "db"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        r = reader({"export", "db", out.File("back.CSV")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadFileBytes(out.File("back.CSV")), ReadFileBytes(dir.File("people.CSV")));

        for (const std::vector<std::string>& change : {std::vector<std::string>{"delete", "db", "1"},
                                                        std::vector<std::string>{"import", "db", "people.CSV"},
                                                        std::vector<std::string>{"rebuild", "db"}}) {
            r = reader(change);
            EXPECT_EQ(r.exitCode, 3) << change[0];
            EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << change[0] << ": " << r.err;
        }
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(Zebdb(dir, {"list", "db"}).out, lister) << "nothing changed";
    }
}

// Import files that begin with the UTF-8 byte order mark are UTF-8: names arrive in the
// program's character set, and what it lacks becomes "?", counted in a warning.
TEST(Zebdb, ImportOfUtf8Files)
{
    TempDir dir;
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    test::WriteFileBytes(dir.File("utf8.csv"), "\xEF\xBB\xBFLast Name,First Name,\r\n"
                                              "\"M\xC3\xBCller\",\"Zo\xC3\xAB\",\"\",\"\xE2\x82\xAC 5\",40,F,\r\n"
                                              "\"\xC5\x81uk\xC3\xA1\xC5\xA1\",\"\xE4\xB8\xAD\",\"?\",\"\",41,M,\r\n");
    ProcessResult r = Zebdb(dir, {"import", "db", "utf8.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "zebdb: 2 characters of utf8.csv have no form in the program's character set (Windows-1252) "
                     "and were imported as \"?\"\n");
    r = Zebdb(dir, {"list", "db"});
    EXPECT_EQ(r.out, "00001  M\xc3\xbcller, Zo\xc3\xab : Female [\xe2\x82\xac 5]\n"
                     "00002  ?uk\xc3\xa1\xc5\xa1, ? ? : Male \n");
}

// The identifiers end at 99999: an import into a full database says so and how to go on.
TEST(Zebdb, ImportIntoAFullDatabase)
{
    TempDir dir;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    {
        // One respondent under the last identifier there is.
        TZEBStore store;
        store.OpenDatabase(dir.File("db.DAT"));
        std::string id;
        store.Add(People()[0], id);
        const int32_t record = store.Find(id);
        engine::LockTable(store.Handle());
        engine::DeleteKey(store.Handle(), 1, record, id);
        engine::AddKey(store.Handle(), 1, record, "99999");
        engine::UnlockTable(store.Handle());
        ASSERT_TRUE(engine::Status().ok);
        store.Close();
    }
    ProcessResult r = Zebdb(dir, {"import", "db", "people.CSV"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "zebdb: Error 3511: Error updating database: db.DAT is full: its identifiers end at 99999, and 99999 "
                     "is taken (line 2 of people.CSV; 0 respondents imported before it). 'zebdb rebuild db.DAT' renumbers "
                     "the respondents from 00001, which frees the identifiers of deleted respondents; beyond 99 999 "
                     "respondents, use another database.\n");
    ASSERT_EQ(Zebdb(dir, {"rebuild", "db"}).exitCode, 0);
    r = Zebdb(dir, {"import", "db", "people.CSV"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Zebdb(dir, {"list", "db"}).out.substr(0, 7), "00001  ");
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).out, "No problems found (4 respondents).\n");
}

TEST(Zebdb, CheckReportsDamage)
{
    TempDir dir;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    ASSERT_EQ(Zebdb(dir, {"import", "db", "people.CSV"}).exitCode, 0);
    // The key header's entry count (offset 22 of the index file) no longer matches the tree.
    std::string index = ReadFileBytes(dir.File("db.IX"));
    index[22] = 9;
    test::WriteFileBytes(dir.File("db.IX"), index);

    ProcessResult r = Zebdb(dir, {"check", "db"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_FALSE(r.out.empty());
    EXPECT_NE(r.err.find("found; 'zebdb rebuild' rebuilds the database"), std::string::npos) << r.err;

    r = Zebdb(dir, {"rebuild", "db"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Zebdb(dir, {"check", "db"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "No problems found (3 respondents).\n");

    // A data file left in use (its byte 20) cannot be opened until it is rebuilt: a problem.
    std::string data = ReadFileBytes(dir.File("db.DAT"));
    data[20] = 1;
    test::WriteFileBytes(dir.File("db.DAT"), data);
    r = Zebdb(dir, {"check", "db"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "db.DAT cannot be opened until it is rebuilt: Open error: Unable to open db.DAT (ISAM ERROR 10010)\n");
    ASSERT_EQ(Zebdb(dir, {"rebuild", "db"}).exitCode, 0);
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).exitCode, 0);

    // So is an index page the first read cannot use (its item count beyond the page's
    // capacity), although the table opens.
    index = ReadFileBytes(dir.File("db.IX"));
    index[874] = 63;
    test::WriteFileBytes(dir.File("db.IX"), index);
    r = Zebdb(dir, {"check", "db"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "db.DAT cannot be opened until it is rebuilt: Open error: Unable to open db.DAT (ISAM ERROR 10010)\n");
    ASSERT_EQ(Zebdb(dir, {"rebuild", "db"}).exitCode, 0);
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).exitCode, 0);

    // So is a lost index file, which stat shows as missing.
    std::remove(dir.File("db.IX").c_str());
    r = Zebdb(dir, {"stat", "db"});
    EXPECT_NE(r.out.find("Index file:         db.IX (none)\n"), std::string::npos) << r.out;
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).exitCode, 1);
    ASSERT_EQ(Zebdb(dir, {"rebuild", "db"}).exitCode, 0);
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).out, "No problems found (3 respondents).\n");
}

TEST(Zebdb, WorksWhileAWorkstationHasTheDatabaseOpen)
{
    TempDir dir;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);

    // This process is a workstation with the database open, as the program keeps it.
    TZEBStore station;
    station.OpenDatabase(dir.File("db.DAT"));

    ProcessResult r = Zebdb(dir, {"import", "db", "people.CSV"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(station.ChangedElsewhere());
    TRespData read;
    station.ReadPastLock(read, station.Find("00003"));
    EXPECT_EQ(read.LastName.Str(), "Smith, Jr.");

    r = Zebdb(dir, {"stat", "db"});
    EXPECT_NE(r.out.find("  open by stations: "), std::string::npos);
    EXPECT_EQ(r.out.find("  open by stations: none"), std::string::npos) << r.out;

    // While the workstation holds a respondent, zebdb waits for it, then gives up.
    const int32_t held = station.Find("00001");
    station.LockRec(held);
    const auto start = std::chrono::steady_clock::now();
    r = Zebdb(dir, {"--wait=1", "delete", "db", "1"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("another workstation kept the database locked"), std::string::npos) << r.err;
    station.UnlockRec(held);
    EXPECT_EQ(Zebdb(dir, {"list", "db"}).out.substr(0, 6), "00001 ");

    r = Zebdb(dir, {"delete", "db", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THROW(station.Find("00001"), ZebError);
    station.Close();
}

// An import commits in batches and gives the table lock back between them, for long enough
// that a workstation waiting for the lock gets it while the import goes on.
TEST(Zebdb, AnImportLetsOtherWorkstationsInBetweenItsBatches)
{
    TempDir dir;
    std::vector<TRespData> many(99999, People()[0]);
    WriteExport(dir.File("many.CSV"), many);
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    TZEBStore station;
    station.OpenDatabase(dir.File("db.DAT"));

    test::ProcessOptions options;
    options.workingDirectory = dir.Path();
    test::RunningProcess import(BinPath("zebdb"), {"import", "db", "many.CSV"}, options);
    // Each time this workstation gets the lock, it looks how far the import has come.
    int lockedWhileImporting = 0;
    while (import.Running()) {
        engine::LockTable(station.Handle());
        if (engine::Status().ok) {
            int32_t record = 0;
            std::string key;
            const std::string last = station.Last(record, key);
            lockedWhileImporting += !last.empty() && last != "99999";
        }
        engine::UnlockTable(station.Handle());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int exitCode = -1;
    ASSERT_TRUE(import.WaitExit(60, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(lockedWhileImporting, 0);
    station.Close();
    EXPECT_EQ(Zebdb(dir, {"check", "db"}).out, "No problems found (99999 respondents).\n");
}

// On a terminal an import draws its progress bar on standard error and wipes it at the end;
// --quiet draws none. script(1) gives zebdb a terminal.
TEST(Zebdb, ProgressBarOnlyOnATerminal)
{
    TempDir dir;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    const auto onTerminal = [&](const std::string& options) {
        test::ProcessOptions processOptions;
        processOptions.workingDirectory = dir.Path();
        return test::RunProcess("/usr/bin/script", {"-qec", BinPath("zebdb") + options + " import db people.CSV", "/dev/null"},
            processOptions);
    };
    ProcessResult r = onTerminal("");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\rImporting ["), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\033[K3 respondents imported"), std::string::npos) << r.out;
    r = onTerminal(" --quiet");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "3 respondents imported from people.CSV\r\n");
}

// --wait is the time for one lock: a workstation that holds a respondent and then the whole
// table, each for less than the wait but for longer than it together, is waited for both times.
TEST(Zebdb, EachLockGetsTheWholeWait)
{
    TempDir dir;
    WriteExport(dir.File("people.CSV"), People());
    ASSERT_EQ(Zebdb(dir, {"create", "db"}).exitCode, 0);
    ASSERT_EQ(Zebdb(dir, {"import", "db", "people.CSV"}).exitCode, 0);
    TZEBStore station;
    station.OpenDatabase(dir.File("db.DAT"));
    const int32_t held = station.Find("00001");
    station.LockRec(held);

    test::ProcessOptions options;
    options.workingDirectory = dir.Path();
    const auto start = std::chrono::steady_clock::now();
    test::RunningProcess zebdb(BinPath("zebdb"), {"--wait=2", "delete", "db", "1"}, options);
    // zebdb asks about the record from about 0.8 s on; the table lock it needs next is refused
    // for the engine's 3 s before it asks again, long after the first question.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(1500));
    engine::LockTable(station.Handle());
    ASSERT_TRUE(engine::Status().ok);
    station.UnlockRec(held);
    std::this_thread::sleep_until(start + std::chrono::milliseconds(5500));
    engine::UnlockTable(station.Handle());

    int exitCode = -1;
    ASSERT_TRUE(zebdb.WaitExit(30, exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_THROW(station.Find("00001"), ZebError);
    station.Close();
}

} // namespace
} // namespace zeb
