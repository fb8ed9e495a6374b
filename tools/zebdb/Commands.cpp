#include "Commands.h"

#include "ImportBatches.h"
#include "Progress.h"
#include "StatReport.h"
#include "ToolInteraction.h"

#include "engine/Engine.h"
#include "engine/TableHeaders.h"
#include "model/RespData.h"
#include "platform/Cp1252.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/ImportExport.h"
#include "store/ZEBStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb::zebdb {
namespace {

// Record strings are Windows-1252; the terminal and scripts get UTF-8.
std::string Text(std::string_view recordText) { return Cp1252ToUtf8(std::string(recordText)); }

void Say(const std::string& text) { std::printf("%s\n", text.c_str()); }

// Prints the respondent's list line: identifier, two spaces, list text. The two strings are
// kept by the caller from line to line, so that a long list makes no string per line.
void SayListLine(const std::string& id, const TRespData& respondent, std::string& line, std::string& recordText)
{
    recordText.clear();
    respondent.AppendListText(recordText);
    line.assign(id);
    line += "  ";
    AppendCp1252AsUtf8(line, recordText);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Why `path` cannot be read as a file: empty when it can be. A folder is no missing file.
std::string NotAFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? path + " does not exist." : "Cannot open " + path + ": " + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return path + " is a folder, not a file.";
    return {};
}

// The user may not write the database's files (or their folder): the open that writes failed.
bool WriteRefused(const ZebError& error)
{
    const int system = error.SystemError();
    return error.EngineCode() == engine::Code::AccessRefused || system == EACCES || system == EPERM || system == EROFS;
}

enum class Use { Change, Read };

// Opens an existing database through the store (with its identity check). A command that only
// reads works on a database the user may only read: it is then opened for reading only.
void OpenExisting(TZEBStore& store, const std::string& name, ToolInteraction& tool, Use use)
{
    if (const std::string problem = NotAFile(TZEBStore::DataFileOf(name)); !problem.empty())
        throw ZebError(problem);
    try {
        store.OpenDatabase(name);
    } catch (const ZebError& error) {
        if (use != Use::Read || !WriteRefused(error))
            throw;
        store.OpenDatabaseForReading(name);
    }
    tool.EndWait();
}

// An identifier as typed ("7" or "00007") in the store's five-digit form.
std::string Identifier(const std::string& typed)
{
    if (IsAllDigits(typed) && typed.size() < 5)
        return PadLeft(typed, '0', 5);
    return typed;
}

// The record number of an identifier, or a clear error when there is none.
int32_t FindRespondent(TZEBStore& store, const std::string& id, ToolInteraction& tool)
{
    try {
        const int32_t recordNumber = store.Find(id);
        tool.EndWait();
        return recordNumber;
    } catch (const ZebError& error) {
        if (error.EngineCode() == engine::Code::KeyNotFound)
            throw ZebError("There is no respondent " + id + " in " + store.FileName() + ".");
        throw;
    }
}

// Walks every respondent in identifier order. The walk reads in stretches under the table lock
// (no read lock for each respondent, and the records read ahead) and gives the lock back
// between them, so that other workstations do not wait while the respondents are written out.
// A walk for the list reads only the fields of the list line.
enum class Fields { All, ListLine };
void ForEachRespondent(TZEBStore& store, ToolInteraction& tool,
    const std::function<void(const std::string&, int32_t, TRespData&)>& visit, Fields fields = Fields::All)
{
    constexpr std::size_t Stretch = 1000;
    struct Entry {
        std::string id;
        int32_t recordNumber = 0;
        TRespData respondent;
    };
    std::vector<Entry> stretch;
    int32_t recordNumber = 0;
    std::string key;
    bool started = false;
    for (bool more = true; more;) {
        stretch.clear();
        int32_t code = 0;
        {
            TStoreTableLock lock(store);
            tool.EndWait();
            std::string id = started ? store.Next(recordNumber, key) : store.First(recordNumber, key);
            started = true;
            while (store.LastOk()) {
                Entry& entry = stretch.emplace_back();
                if (fields == Fields::ListLine)
                    store.ReadListFields(entry.respondent, recordNumber);
                else
                    store.ReadPastLock(entry.respondent, recordNumber);
                entry.id = id;
                entry.recordNumber = recordNumber;
                key = id;
                if (stretch.size() == Stretch)
                    break;
                id = store.Next(recordNumber, key);
            }
            more = store.LastOk();
            code = engine::Status().code;
        }
        if (!more && code != engine::Code::NoNextKey && code != 0)
            throw ZebError(2542, "Read error: Unable to read record from " + store.FileName() +
                                     (engine::ErrorClass(code) >= 3 ? " (ISAM ERROR " + std::to_string(code) + ")" : ""),
                           code);
        for (Entry& entry : stretch)
            visit(entry.id, entry.recordNumber, entry.respondent);
    }
}

int Create(const CommandLine& line, ToolInteraction&)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    // Creating replaces the files of that name: an existing database is never overwritten here.
    struct stat info {};
    if (::stat(TZEBStore::DataFileOf(name).c_str(), &info) == 0)
        throw ZebError(name + " already exists; nothing was changed.");
    TZEBStore store;
    store.NewDatabase(name);
    store.Close();
    Say("Created " + name);
    return ExitOk;
}

int Import(const CommandLine& line, ToolInteraction& tool)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    const std::string fileName = CompleteTransferFileName(line.arguments[1], "");
    const int type = TImportExport::FileType(fileName);
    if (type == FileTypeUnknown)
        throw ZebError("Unknown import file format: " + fileName);
    if (const std::string problem = NotAFile(fileName); !problem.empty())
        throw ZebError(problem);

    TZEBStore store;
    OpenExisting(store, name, tool, Use::Change);
    std::unique_ptr<TImport> importer = NewImport(type);
    importer->Open(fileName);
    Progress progress("Importing", importer->FileSize(), !line.quiet);
    progress.Update(0, 0);
    int read = 0;
    // What is listed is stored, whatever happens next.
    std::string listLine;
    std::string recordText;
    ImportBatches batches(store, tool, [&](const std::vector<std::string>& ids, const std::vector<TRespData>& respondents) {
        if (!line.verbose)
            return;
        for (std::size_t i = 0; i < ids.size(); ++i)
            SayListLine(ids[i], respondents[i], listLine, recordText);
        std::fflush(stdout);
    });
    TRespData respondent;
    bool storing = false; // a failure now is the store's (else the import file's)
    try {
        try {
            for (;;) {
                storing = false;
                if (!importer->ReadRespondent(respondent))
                    break;
                ++read;
                storing = true;
                batches.Add(respondent);
                progress.Update(importer->BytesRead(), static_cast<std::uint64_t>(batches.Added()));
            }
            storing = true;
            batches.Finish();
        } catch (const ZebError&) {
            // What was read before a line the format cannot hold is stored all the same.
            if (!storing) {
                storing = true;
                batches.Finish();
                storing = false;
            }
            throw;
        }
        // What is listed is stored, whatever happens next.
        std::fflush(stdout);
    } catch (const ZebError& e) {
        std::fflush(stdout);
        progress.Finish();
        const int added = batches.Committed();
        const std::string where = " (line " + std::to_string(importer->LineNumber()) + " of " + fileName + "; " +
                                  std::to_string(added) + " respondent" + PluralSuffix(added != 1) + " imported before it)";
        const std::string text = SplitNumberedMessage(e.what()).text;
        if (dynamic_cast<const SilentAbort*>(&e))
            throw SilentAbort(e.Number(), text + where, e.EngineCode(), e.SystemError());
        // The identifiers end at 99999: the database is full until a rebuild renumbers it.
        if (e.EngineCode() == engine::Code::KeyTooLong)
            throw ZebError(3511, "Error updating database: " + name + " is full: its identifiers end at 99999, and 99999 is taken" +
                                     where + ". 'zebdb rebuild " + name + "' renumbers the respondents from 00001, which frees " +
                                     "the identifiers of deleted respondents; beyond 99 999 respondents, use another database.",
                           e.EngineCode());
        if (storing)
            throw ZebError(3511, "Error updating database: " + text + where, e.EngineCode(), e.SystemError());
        throw ZebError(e.Number(), text + where, e.EngineCode(), e.SystemError());
    }
    progress.Finish();
    importer->Close();
    store.Close();
    const int added = batches.Committed();
    if (importer->UnconvertedCharacters() > 0)
        std::fprintf(stderr, "zebdb: %zu character%s of %s ha%s no form in the program's character set (Windows-1252) and "
                             "%s imported as \"?\"\n",
                     importer->UnconvertedCharacters(), PluralSuffix(importer->UnconvertedCharacters() != 1), fileName.c_str(),
                     importer->UnconvertedCharacters() != 1 ? "ve" : "s", importer->UnconvertedCharacters() != 1 ? "were" : "was");
    if (read == 0) {
        std::fprintf(stderr, "zebdb: No respondent information was found in %s\n", fileName.c_str());
        return ExitNothingDone;
    }
    Say(std::to_string(added) + " respondent" + PluralSuffix(added != 1) + " imported from " + fileName);
    return ExitOk;
}

int Export(const CommandLine& line, ToolInteraction& tool)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    const std::string fileName = CompleteTransferFileName(line.arguments[1], "");
    const int type = TImportExport::FileType(fileName);
    if (type == FileTypeUnknown)
        throw ZebError("Unknown export file format: " + fileName);

    TZEBStore store;
    OpenExisting(store, name, tool, Use::Read);
    engine::TableFilesInfo info;
    const std::uint64_t total = engine::ReadTableHeaders(store.FileName(), info) && !info.keys.empty()
                                    ? static_cast<std::uint64_t>(info.keys[0].entryCount)
                                    : 0;
    std::unique_ptr<TExport> exporter = NewExport(type);
    exporter->SetBuffered(true);
    exporter->Open(fileName);
    Progress progress("Exporting", total, !line.quiet);
    int exported = 0;
    ForEachRespondent(store, tool, [&](const std::string&, int32_t, TRespData& respondent) {
        exporter->WriteRespondent(respondent);
        ++exported;
        progress.Update(static_cast<std::uint64_t>(exported), static_cast<std::uint64_t>(exported));
    });
    progress.Finish();
    exporter->Close();
    store.Close();
    if (exported == 0) {
        std::fprintf(stderr, "zebdb: %s holds no respondents; no file was written\n", name.c_str());
        return ExitOk;
    }
    Say(std::to_string(exported) + " respondent" + PluralSuffix(exported != 1) + " exported to " + fileName);
    return ExitOk;
}

int List(const CommandLine& line, ToolInteraction& tool)
{
    TZEBStore store;
    OpenExisting(store, TZEBStore::DatabaseFileName(line.arguments[0]), tool, Use::Read);
    // Into a file or a pipe the lines go out in large writes; a terminal still sees each line.
    static char outputBuffer[1 << 16];
    if (!isatty(fileno(stdout)))
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    std::string listLine;
    std::string recordText;
    ForEachRespondent(
        store, tool, [&](const std::string& id, int32_t, TRespData& respondent) { SayListLine(id, respondent, listLine, recordText); },
        Fields::ListLine);
    store.Close();
    return ExitOk;
}

int Stat(const CommandLine& line, ToolInteraction&)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    if (const std::string problem = NotAFile(TZEBStore::DataFileOf(name)); !problem.empty())
        throw ZebError(problem);
    engine::TableFilesInfo info;
    if (!engine::ReadTableHeaders(name, info)) {
        const engine::EngineStatus status = engine::Status();
        throw ZebError(status.code == engine::Code::ShortRead
                           ? TZEBStore::DataFileOf(name) + " is too short for a data header"
                           : "Cannot read " + TZEBStore::DataFileOf(name) + ": " + std::strerror(static_cast<int>(status.systemError)));
    }
    std::fputs(FormatTableInfo(info).c_str(), stdout);
    return ExitOk;
}

// The problems found, printed, and the hint that a rebuild mends them.
int ReportProblems(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        Say(problem);
    std::fprintf(stderr, "zebdb: %zu problem%s found; 'zebdb rebuild' rebuilds the database\n", problems.size(),
                 problems.size() == 1 ? "" : "s");
    return ExitProblems;
}

int Check(const CommandLine& line, ToolInteraction& tool)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    TZEBStore store;
    try {
        OpenExisting(store, name, tool, Use::Read);
    } catch (const ZebError& error) {
        // A table the engine refuses to open until it is rebuilt (left in use by a crash, or an
        // index it cannot read) is damage the check has found, not a failure of the check.
        if (error.EngineCode() != engine::Code::MustRebuild)
            throw;
        return ReportProblems({name + " cannot be opened until it is rebuilt: " + SplitNumberedMessage(error.what()).text});
    }
    std::vector<std::string> problems = engine::VerifyTable(store.Handle(), true);
    if (!engine::Status().ok)
        throw ZebError("Unable to check " + store.FileName() + store.ErrorSuffix());
    // Every record must also be one of this program's respondents.
    int respondents = 0;
    if (problems.empty()) {
        ForEachRespondent(store, tool, [&](const std::string& id, int32_t recordNumber, TRespData& respondent) {
            ++respondents;
            if (TZEBStore::IdentityOf(respondent) != TZEBStore::Identity::Ours)
                problems.push_back("Respondent " + id + " (record " + std::to_string(recordNumber) +
                                   ") does not hold ZEB data of version 1.");
        });
    }
    store.Close();
    if (!problems.empty())
        return ReportProblems(problems);
    Say("No problems found (" + std::to_string(respondents) + " respondent" + PluralSuffix(respondents != 1) + ").");
    return ExitOk;
}

int Rebuild(const CommandLine& line, ToolInteraction&)
{
    const std::string name = TZEBStore::DatabaseFileName(line.arguments[0]);
    // A rebuild that was stopped after it put the data aside in the save file is finished from
    // there, with or without the data file it had begun.
    const std::string data = TZEBStore::DataFileOf(name);
    const std::string save = TZEBStore::SaveFileOf(name);
    const bool fromSave = NotAFile(save).empty();
    if (const std::string problem = NotAFile(data); !problem.empty() && !fromSave)
        throw ZebError(problem);
    if (fromSave)
        std::fprintf(stderr, "zebdb: finishing the rebuild that stopped after saving the data in %s\n", save.c_str());
    TZEBStore store;
    store.RebuildDatabase(name);
    store.OpenDatabase(name);
    store.Close();
    Say("Rebuild of " + name + " successful.");
    return ExitOk;
}

int Dump(const CommandLine& line, ToolInteraction& tool)
{
    TZEBStore store;
    OpenExisting(store, TZEBStore::DatabaseFileName(line.arguments[0]), tool, Use::Read);
    const std::string id = Identifier(line.arguments[1]);
    const int32_t recordNumber = FindRespondent(store, id, tool);
    TRespData r;
    store.ReadPastLock(r, recordNumber);
    store.Close();
    std::string scales;
    for (int j = 1; j <= ScaleCount; ++j)
        scales += (j > 1 ? " " : "") + std::to_string(r.ScaleScores[j]);
    Say("Identifier:   " + id);
    Say("Last name:    " + Text(r.LastName.View()));
    Say("First name:   " + Text(r.FirstName.View()));
    Say("Middle name:  " + Text(r.MiddleName.View()));
    Say("ID number:    " + Text(r.IDNumber.View()));
    Say("Gender:       " + Text(r.Gender.View()));
    Say("Age:          " + std::to_string(static_cast<int>(r.Age)));
    Say("Responses:    " + Text(r.Responses.View()));
    Say("Scale scores: " + scales);
    return ExitOk;
}

int Delete(const CommandLine& line, ToolInteraction& tool)
{
    TZEBStore store;
    OpenExisting(store, TZEBStore::DatabaseFileName(line.arguments[0]), tool, Use::Change);
    const std::string id = Identifier(line.arguments[1]);
    const int32_t recordNumber = FindRespondent(store, id, tool);
    // Held like the database window holds a respondent it works on, so that no workstation is
    // editing it meanwhile.
    store.LockRec(recordNumber);
    tool.EndWait();
    TRespData r;
    try {
        store.ReadPastLock(r, recordNumber);
        store.Delete(id, recordNumber);
    } catch (...) {
        try {
            store.UnlockRec(recordNumber);
        } catch (const ZebError&) {
            // The first error is the one to report.
        }
        throw;
    }
    store.UnlockRec(recordNumber);
    store.Close();
    Say("Deleted " + id + "  " + Text(r.ListText()));
    return ExitOk;
}

} // namespace

int RunCommand(const CommandLine& line, ToolInteraction& interaction)
{
    static const std::map<std::string, int (*)(const CommandLine&, ToolInteraction&)> commands = {
        {"create", Create}, {"import", Import}, {"export", Export}, {"list", List},     {"stat", Stat},
        {"check", Check},   {"rebuild", Rebuild}, {"dump", Dump},     {"delete", Delete},
    };
    return commands.at(line.command)(line, interaction);
}

} // namespace zeb::zebdb
