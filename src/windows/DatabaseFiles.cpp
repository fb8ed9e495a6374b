// The file commands of TRespondentDatabase: New, Open, Rebuild and Save as, the most recent
// database at start, and the recent-database list.

#include "windows/RespondentDatabase.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/Interaction.h"
#include "platform/StringRoutines.h"

#include <optional>

namespace zeb {

namespace {

constexpr const char* OpenTitle = "Open existing respondent database";

FileRequest DatabaseDialog(FileRequest::Mode mode, const char* title)
{
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = TRespondentDatabase::DatabaseFilter;
    request.folder = Settings().DataDir;
    request.defaultExtension = "DAT";
    request.mustExist = mode == FileRequest::Mode::Open;
    request.promptOverwrite = mode == FileRequest::Mode::Save;
    return request;
}

bool DatabaseExists(const std::string& name) { return FileExists(TZEBStore::DataFileOf(name)); }

// A database that exists is replaced only when the user agrees.
bool MayReplace(const std::string& name)
{
    return !DatabaseExists(name) ||
           ShowMessage(MessageType::Warning, "Replace " + name + "?", ButtonOk | ButtonCancel) == MessageResult::Ok;
}

} // namespace

std::optional<std::string> TRespondentDatabase::AskDatabaseName(const FileRequest& request)
{
    const std::optional<std::string> chosen = CurrentInteraction().ChooseFile(request);
    if (!chosen)
        return std::nullopt;
    return CompleteDatabaseName(*chosen);
}

std::string TRespondentDatabase::CompleteDatabaseName(const std::string& fileName)
{
    std::string name = TZEBStore::DatabaseFileName(fileName);
    const std::string& folder = Settings().DataDir;
    if (ExtractFileDir(name).empty() && !folder.empty())
        name = IncludeBackslash(folder) + name;
    return name;
}

void TRespondentDatabase::CloseCurrent()
{
    if (!m_store.IsOpen())
        return;
    Settings().AddRecentDataFile(m_store.FileName());
    try {
        m_store.Close();
    } catch (...) {
        Report(std::current_exception());
    }
}

void TRespondentDatabase::NewDatabase(const std::string& fileName)
{
    std::string name;
    if (fileName.empty()) {
        const auto chosen = AskDatabaseName(DatabaseDialog(FileRequest::Mode::Save, "Create new respondent database"));
        if (!chosen)
            return;
        name = *chosen;
    } else {
        // Creating replaces the files of that name (the file dialog asks the same for a chosen
        // name).
        name = CompleteDatabaseName(fileName);
        if (!MayReplace(name))
            return;
    }
    CloseCurrent();
    try {
        m_store.CreateFile(name, TZEBStore::RecordSize);
    } catch (...) {
        Report(std::current_exception());
        m_labelName = name;
        m_model.Reset({});
        RefillList();
        return;
    }
    OpenDatabase(name);
}

void TRespondentDatabase::OpenDatabase(const std::string& fileName)
{
    std::string name;
    if (fileName.empty()) {
        const auto chosen = AskDatabaseName(DatabaseDialog(FileRequest::Mode::Open, OpenTitle));
        if (!chosen)
            return;
        name = *chosen;
    } else {
        name = CompleteDatabaseName(fileName);
        if (!DatabaseExists(name)) {
            ShowMessage(MessageType::Error, name + " does not exist.", ButtonOk);
            return;
        }
    }
    CloseCurrent();
    try {
        m_store.OpenDatabase(name);
    } catch (...) {
        Report(std::current_exception());
    }
    m_labelName = name;
    // A new database: nothing of the old list's selection is kept.
    m_model.Reset({});
    RefillList();
}

bool TRespondentDatabase::RebuildDatabase(std::string& fileName)
{
    const auto chosen = AskDatabaseName(DatabaseDialog(FileRequest::Mode::Open, OpenTitle));
    if (!chosen)
        return false;
    fileName = *chosen;
    m_prompts.ShowBusy();
    CloseCurrent();
    RefillList();
    m_store.RebuildDatabase(fileName);
    return true;
}

void TRespondentDatabase::RebuildAndReopen()
{
    std::string name;
    if (!RebuildDatabase(name))
        return;
    OpenDatabase(name);
    Inform("Rebuild of " + name + " successful.");
}

void TRespondentDatabase::SaveDatabaseAs(const std::string& fileName)
{
    if (!m_store.IsOpen())
        return;
    std::string name;
    if (fileName.empty()) {
        FileRequest request = DatabaseDialog(FileRequest::Mode::Save, "Save respondent database as");
        // The question below asks about replacing a file; the dialog need not ask as well.
        request.promptOverwrite = false;
        const auto chosen = AskDatabaseName(request);
        if (!chosen)
            return;
        name = *chosen;
    } else {
        name = CompleteDatabaseName(fileName);
    }
    if (!MayReplace(name))
        return;
    const std::string current = m_store.FileName();
    if (TZEBStore::DataFileOf(name) == TZEBStore::DataFileOf(current))
        return;

    // The store copies the data file under the table lock, closes the database, rebuilds the
    // copy (which makes its index) and opens it; a copy that fails leaves this one open.
    m_prompts.ShowBusy();
    Settings().AddRecentDataFile(current);
    std::exception_ptr error;
    try {
        m_store.SaveDatabaseAs(name);
    } catch (...) {
        error = std::current_exception();
    }
    if (m_store.IsOpen())
        m_labelName = m_store.FileName();
    if (!m_store.IsOpen() || m_store.FileName() != current)
        m_model.Reset({}); // another database: the old selection means nothing there
    RefillList();
    if (error)
        std::rethrow_exception(error);
}

void TRespondentDatabase::OpenMostRecent()
{
    const std::string recent = Settings().DataFiles[0];
    if (!recent.empty() && DatabaseExists(recent))
        OpenDatabase(recent);
}

void TRespondentDatabase::CloseForShutdown() { CloseCurrent(); }

} // namespace zeb
