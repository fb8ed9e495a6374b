#include "Commands.h"

#include "Progress.h"
#include "TableHeaders.h"
#include "ToolInteraction.h"

#include "engine/Engine.h"
#include "model/RespData.h"
#include "platform/Cp1252.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/ImportExport.h"
#include "store/ZEBStore.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace zeb::zebdb {
namespace {

// Record strings are Windows-1252; the terminal and scripts get UTF-8.
std::string Text(std::string_view recordText) { return Cp1252ToUtf8(std::string(recordText)); }

void Say(const std::string& text) { std::printf("%s\n", text.c_str()); }

// A database name as the program completes it: the extension ".DAT", replacing any other.
std::string DatabaseName(const std::string& name)
{
    return UpperCase(ExtractFileExt(name)) == ".DAT" ? name : ChangeFileExt(name, ".DAT");
}

// Opens an existing database through the store (with its identity check).
void OpenExisting(TZEBStore& store, const std::string& name, ToolInteraction& tool)
{
    if (!FileExists(TZEBStore::DataFileOf(name)))
        throw ZebError(name + " does not exist.");
    store.OpenDatabase(name);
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
    } catch (const ZebError&) {
        if (engine::Status().code == engine::Code::KeyNotFound)
            throw ZebError("There is no respondent " + id + " in " + store.FileName() + ".");
        throw;
    }
}

// Walks every respondent in identifier order.
void ForEachRespondent(TZEBStore& store, ToolInteraction& tool,
    const std::function<void(const std::string&, int32_t, TRespData&)>& visit)
{
    int32_t recordNumber = 0;
    std::string key;
    std::string id = store.First(recordNumber, key);
    TRespData respondent;
    while (store.LastOk()) {
        store.ReadPastLock(respondent, recordNumber);
        tool.EndWait();
        visit(id, recordNumber, respondent);
        key = id;
        id = store.Next(recordNumber, key);
    }
    const int code = engine::Status().code;
    if (code != engine::Code::NoNextKey && code != 0)
        throw ZebError(2542, "Read error: Unable to read record from " + store.FileName() + store.ErrorSuffix());
}

int Create(const CommandLine& line, ToolInteraction&)
{
    const std::string name = DatabaseName(line.arguments[0]);
    // Creating replaces the files of that name: an existing database is never overwritten here.
    if (FileExists(TZEBStore::DataFileOf(name)))
        throw ZebError(name + " already exists; nothing was changed.");
    TZEBStore store;
    store.NewDatabase(name);
    store.Close();
    Say("Created " + name);
    return ExitOk;
}

int Import(const CommandLine& line, ToolInteraction& tool)
{
    const std::string name = DatabaseName(line.arguments[0]);
    const std::string fileName = CompleteTransferFileName(line.arguments[1], "");
    const int type = TImportExport::FileType(fileName);
    if (type == FileTypeUnknown)
        throw ZebError("Unknown import file format: " + fileName);
    if (!FileExists(fileName))
        throw ZebError(fileName + " does not exist.");

    TZEBStore store;
    OpenExisting(store, name, tool);
    std::unique_ptr<TImport> importer = NewImport(type);
    importer->Open(fileName);
    Progress progress("Importing", importer->FileSize(), !line.quiet);
    progress.Update(0, 0);
    int read = 0;
    int added = 0;
    TRespData respondent;
    try {
        while (importer->ReadRespondent(respondent)) {
            ++read;
            std::string id;
            store.Add(respondent, id);
            tool.EndWait();
            ++added;
            progress.Update(importer->BytesRead(), static_cast<std::uint64_t>(added));
        }
    } catch (const ZebError& e) {
        progress.Finish();
        const std::string where = " (line " + std::to_string(importer->LineNumber()) + " of " + fileName + "; " +
                                  std::to_string(added) + " respondent" + PluralSuffix(added != 1) + " imported before it)";
        if (read > added) // the store refused the respondent just read
            throw ZebError(3511, "Error updating database: " + SplitNumberedMessage(e.what()).text + where);
        throw ZebError(e.what() + where);
    }
    progress.Finish();
    importer->Close();
    store.Close();
    if (read == 0) {
        std::fprintf(stderr, "zebdb: No respondent information was found in %s\n", fileName.c_str());
        return ExitOk;
    }
    Say(std::to_string(added) + " respondent" + PluralSuffix(added != 1) + " imported from " + fileName);
    return ExitOk;
}

int Export(const CommandLine& line, ToolInteraction& tool)
{
    const std::string name = DatabaseName(line.arguments[0]);
    const std::string fileName = CompleteTransferFileName(line.arguments[1], "");
    const int type = TImportExport::FileType(fileName);
    if (type == FileTypeUnknown)
        throw ZebError("Unknown export file format: " + fileName);

    TZEBStore store;
    OpenExisting(store, name, tool);
    TableInfo info;
    std::string ignored;
    const std::uint64_t total = InspectTable(store.FileName(), info, ignored) && !info.keys.empty()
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
    OpenExisting(store, DatabaseName(line.arguments[0]), tool);
    ForEachRespondent(store, tool, [](const std::string& id, int32_t, TRespData& respondent) {
        Say(id + "  " + Text(respondent.ListText()));
    });
    store.Close();
    return ExitOk;
}

int Stat(const CommandLine& line, ToolInteraction&)
{
    const std::string name = DatabaseName(line.arguments[0]);
    TableInfo info;
    std::string error;
    if (!InspectTable(TZEBStore::DataFileOf(name), info, error))
        throw ZebError(error);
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
    const std::string name = DatabaseName(line.arguments[0]);
    TZEBStore store;
    try {
        OpenExisting(store, name, tool);
    } catch (const ZebError& error) {
        // A table the engine refuses to open until it is rebuilt (left in use by a crash, or an
        // index it cannot read) is damage the check has found, not a failure of the check.
        if (engine::Status().code != engine::Code::MustRebuild)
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
            if (!(respondent.Signature == "ZEB") || (static_cast<int16_t>(respondent.Version) & 0xFF) != 1)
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
    const std::string name = DatabaseName(line.arguments[0]);
    if (!FileExists(TZEBStore::DataFileOf(name)))
        throw ZebError(name + " does not exist.");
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
    OpenExisting(store, DatabaseName(line.arguments[0]), tool);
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
    OpenExisting(store, DatabaseName(line.arguments[0]), tool);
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
