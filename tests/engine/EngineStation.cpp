// A station for the engine's process tests: a program of its own, so that its files, handles
// and locks are its own, as another workstation's would be.
//
//   engine_station add <table> <count> <report> [<go> <pause-us>]
//       opens the table as the program does (network, safe mode), then adds <count> records
//       the way the keyed store adds them: under the table lock, the next identifier after the
//       last one in key 1, the record and its key in one transaction. After each add has been
//       committed it appends
//       "<identifier> <record number>" to <report>. With <go>, the adds start once that file
//       exists, and each is followed by a pause of <pause-us> microseconds outside the lock.
//       Exit 0 when done, 2 on an engine failure (the code is written to the report as
//       "ERROR <code> <what>").
//   engine_station hold-record <table> <record> <ready>
//       locks the record, creates <ready>, and waits to be killed.
//   engine_station add-and-end <table> <identifier>
//       takes the table lock, adds one record with its key, and ends without unlocking or
//       closing anything (the engine closes its tables at program end).

#include "engine/Engine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using namespace zeb::engine;

int g_report = -1;

void Report(const std::string& line)
{
    std::string text = line + "\n";
    // One write per line: a line is either in the file or not, whenever the process dies.
    if (g_report >= 0 && ::write(g_report, text.data(), text.size()) < 0)
        std::perror("report");
}

int Fail(const char* what)
{
    Report("ERROR " + std::to_string(Status().code) + " " + what);
    return 2;
}

std::string RecordFor(const std::string& id)
{
    std::string record(30, '.');
    record.replace(0, 4, 4, '\0');
    record.replace(4, id.size(), id);
    return record;
}

// The identifier after the last one of key 1, as the keyed store makes it.
std::string NextId(TableHandle table)
{
    ResetKeyCursor(table, 1);
    int32_t record = 0;
    std::string last;
    PrevKey(table, 1, record, last);
    int next = (Status().ok ? std::atoi(last.c_str()) : 0) + 1;
    char text[16];
    std::snprintf(text, sizeof text, "%05d", next);
    return text;
}

TableHandle Open(const char* name)
{
    EngineInit(NetworkMode, 8);
    if (!Status().ok)
        return nullptr;
    TableHandle table = nullptr;
    // Another station may hold the table lock (which covers the open guard) for a moment.
    for (int attempt = 0; attempt < 10; ++attempt) {
        OpenTable(table, name, false, true, true, false);
        if (Status().code != Code::OpenGuardRefused)
            break;
    }
    return Status().ok ? table : nullptr;
}

int Add(const char* name, int count, const char* go, int pauseMicroseconds)
{
    TableHandle table = Open(name);
    if (!table)
        return Fail("open");
    while (go && ::access(go, F_OK) != 0)
        ::usleep(1000);
    for (int i = 0; i < count; ++i) {
        do
            LockTable(table);
        while (Status().code == Code::TableLockRefused);
        if (!Status().ok)
            return Fail("lock");
        std::string id = NextId(table);
        std::string record = RecordFor(id);
        BeginTransaction(table);
        if (!Status().ok)
            return Fail("begin");
        int32_t number = AddRecord(table, record.data());
        if (!Status().ok)
            return Fail("add record");
        AddKey(table, 1, number, id);
        if (!Status().ok)
            return Fail("add key");
        CommitTransaction(table);
        if (!Status().ok)
            return Fail("commit");
        UnlockTable(table);
        if (!Status().ok)
            return Fail("unlock");
        Report(id + " " + std::to_string(number));
        if (pauseMicroseconds > 0)
            ::usleep(static_cast<useconds_t>(pauseMicroseconds));
    }
    CloseTable(table);
    if (!Status().ok)
        return Fail("close");
    EngineExit();
    return 0;
}

int HoldRecord(const char* name, int32_t record, const char* ready)
{
    TableHandle table = Open(name);
    if (!table)
        return Fail("open");
    LockRecord(table, record);
    if (!Status().ok)
        return Fail("lock record");
    int fd = ::open(ready, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    for (;;)
        ::pause();
}

int AddAndEnd(const char* name, const std::string& id)
{
    TableHandle table = Open(name);
    if (!table)
        return Fail("open");
    LockTable(table);
    std::string record = RecordFor(id);
    int32_t number = AddRecord(table, record.data());
    AddKey(table, 1, number, id);
    return Status().ok ? 0 : Fail("add");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "add") == 0) {
        g_report = ::open(argv[4], O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0644);
        return Add(argv[2], std::atoi(argv[3]), argc >= 7 ? argv[5] : nullptr, argc >= 7 ? std::atoi(argv[6]) : 0);
    }
    if (argc >= 5 && std::strcmp(argv[1], "hold-record") == 0)
        return HoldRecord(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc >= 4 && std::strcmp(argv[1], "add-and-end") == 0)
        return AddAndEnd(argv[2], argv[3]);
    std::fprintf(stderr, "usage: engine_station add <table> <count> <report> | hold-record <table> <record> <ready>\n");
    return 1;
}
