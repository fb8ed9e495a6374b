// The operations of TRespondentDatabase on respondents: add, edit, delete (with its backup
// file), export, import, administer and the report run.

#include "windows/RespondentDatabase.h"

#include "engine/FileLayer.h"
#include "platform/Cp1252.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/HelpContexts.h"
#include "platform/Interaction.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "reports/dialogs/ConfirmForm.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/ImportExport.h"

#include <memory>

namespace zeb {

namespace {

// "3 respondents deleted.", "1 respondent added."
std::string CountText(int count, const std::string& rest)
{
    return std::to_string(count) + " respondent" + PluralSuffix(count != 1) + rest;
}

// What the multi-respondent operations ask before each respondent: the confirmation dialog
// until the user answers All (or when no questions are wanted), then nothing but the progress
// of the work, every so many respondents, which the user may stop. The progress display ends
// with the operation, however it ends (or earlier, with End).
class PerRespondent {
public:
    enum class Answer { Process, Skip, Stop };

    PerRespondent(TDBPrompts& prompts, TConfirmUse use, bool flag, bool all, const char* progressText)
        : m_prompts(prompts), m_use(use), m_flag(flag), m_all(all), m_progressText(progressText)
    {
    }
    ~PerRespondent() { End(); }
    PerRespondent(const PerRespondent&) = delete;
    PerRespondent& operator=(const PerRespondent&) = delete;

    // Yes processes this respondent; All this and every following one without asking; No skips
    // it; Abort (and the close box) stops. `done` of `total` measure the progress.
    Answer Ask(const TRespData& respondent, std::uint64_t done, std::uint64_t total)
    {
        if (m_all) {
            if (++m_unasked % ProgressStep == 0 && !m_prompts.Progress(m_progressText, done, total))
                return Answer::Stop;
            return Answer::Process;
        }
        switch (m_prompts.Confirm(respondent, m_use, m_flag)) {
        case ConfirmResult::Yes: return Answer::Process;
        case ConfirmResult::All:
            m_all = true;
            m_prompts.ShowBusy();
            return Answer::Process;
        case ConfirmResult::Cancel: return Answer::Stop;
        default: return Answer::Skip;
        }
    }

    void End()
    {
        if (!m_ended)
            m_prompts.EndProgress();
        m_ended = true;
    }

private:
    // Often enough for the bar to move, seldom enough to cost nothing.
    static constexpr int ProgressStep = 64;

    TDBPrompts& m_prompts;
    TConfirmUse m_use;
    bool m_flag;
    bool m_all;
    const char* m_progressText;
    int m_unasked = 0;
    bool m_ended = false;
};

// Walks the selected respondents asking before each one; `process` works on each one to process
// and returns false to end the walk.
void WalkAsking(TRespondentDatabase& database, PerRespondent& ask, bool lock,
                const std::function<bool(TRespondentDatabase::WalkItem&)>& process)
{
    const auto selected = static_cast<std::uint64_t>(database.SelectedCount());
    std::uint64_t walked = 0;
    database.Walk(
        [&](TRespondentDatabase::WalkItem& item) {
            const auto answer = ask.Ask(item.respondent, ++walked, selected);
            if (answer != PerRespondent::Answer::Process)
                return answer == PerRespondent::Answer::Stop ? WalkStep::Stop : WalkStep::Next;
            return process(item) ? WalkStep::Next : WalkStep::Stop;
        },
        lock);
    ask.End();
}

// A file write for one respondent of a walk: a failure is shown and ends the walk, since the file
// would fail for every further respondent as well (and a delete must not go on without its
// backup line).
template <typename Write>
bool Written(TDBPrompts& prompts, Write write)
{
    try {
        write();
        return true;
    } catch (...) {
        prompts.ReportError(std::current_exception());
        return false;
    }
}

} // namespace

void TRespondentDatabase::AddRespondent()
{
    TRespData respondent;
    if (m_prompts.EditRespondent(respondent, false) != EditResult::Yes)
        return;
    std::string id;
    bool added = false;
    try {
        m_store.Add(respondent, id);
        added = true;
    } catch (...) {
        Report(std::current_exception());
    }
    try {
        RefillList();
    } catch (...) {
        Report(std::current_exception());
    }
    // A respondent the store refused is not reported as added (the edit dialog's backup file
    // keeps what was typed).
    if (!added)
        return;
    SelectKeys({id});
    SetCurrentIndex(RowOfKey(id));
    UpdateStatus();
    Inform("1 respondent added.");
}

void TRespondentDatabase::EditSelected()
{
    const bool several = SelectedCount() > 1;
    int edited = 0;
    Walk(
        [&](WalkItem& item) {
            const EditResult result = m_prompts.EditRespondent(item.respondent, several);
            if (result == EditResult::Abort)
                return WalkStep::Stop;
            if (result == EditResult::Yes) {
                m_store.Save(item.respondent, item.recordNumber);
                ++edited;
            }
            return WalkStep::Next;
        },
        true);
    if (edited == 0)
        return;
    RefillList();
    Inform(CountText(edited, " edited."));
}

void TRespondentDatabase::DeleteSelected()
{
    // With backups on, every respondent is written to the delete-backup file before it goes;
    // when no backup file can be made, nothing is deleted.
    std::unique_ptr<TExport> backup;
    const TDefaults& settings = Settings();
    if (settings.BackupEnabled) {
        const std::string name = UniqueBackupName(settings.ImportDir, "DL", ".CSV");
        if (name.empty())
            throw ZebError("No delete backup file could be made in the import folder " +
                           ExpandFileName(settings.ImportDir.empty() ? "." : settings.ImportDir) +
                           "; no respondent was deleted.");
        backup = NewExport(FileTypeComma);
        backup->Open(name);
    }

    PerRespondent ask(m_prompts, TConfirmUse::Delete, SelectedCount() > 1, false, "Deleting respondents ...");
    int deleted = 0;
    WalkAsking(*this, ask, true, [&](WalkItem& item) {
        if (backup && !Written(m_prompts, [&] { backup->WriteRespondent(item.respondent); }))
            return false;
        m_store.Delete(item.key, item.recordNumber);
        ++deleted;
        return true;
    });

    if (backup) {
        try {
            backup->Close();
        } catch (...) {
            Report(std::current_exception());
        }
    }
    if (deleted == 0)
        return;
    RefillList();
    Inform(CountText(deleted, " deleted."));
}

void TRespondentDatabase::ExportSelected(const std::string& fileName, bool noQuestions)
{
    const std::string name = CompleteTransferFileName(fileName, Settings().ImportDir);
    const int type = TImportExport::FileType(name);
    if (type == FileTypeUnknown) {
        ShowMessage(MessageType::Error, "Unknown export file format", ButtonOk | ButtonHelp, help::UnknownExportFormat);
        return;
    }
    std::unique_ptr<TExport> exporter = NewExport(type);
    exporter->SetBuffered(true);
    exporter->Open(name);

    PerRespondent ask(m_prompts, TConfirmUse::Export, SelectedCount() > 1, noQuestions, "Exporting respondents ...");
    int exported = 0;
    WalkAsking(*this, ask, false, [&](WalkItem& item) {
        if (!Written(m_prompts, [&] { exporter->WriteRespondent(item.respondent); }))
            return false;
        ++exported;
        return true;
    });
    exporter->Close();
    if (exported > 0)
        Inform(CountText(exported, " exported to " + name));
}

void TRespondentDatabase::ImportFile(const std::string& fileName, bool noQuestions)
{
    // The extension matches whatever its letter case ("in" finds "in.csv").
    const std::string name = engine::ExistingCaseVariant(CompleteTransferFileName(fileName, Settings().ImportDir));
    if (!FileExists(name))
        return;
    const int type = TImportExport::FileType(name);
    if (type == FileTypeUnknown) {
        ShowMessage(MessageType::Error, "Unknown import file format", ButtonOk | ButtonHelp, help::UnknownImportFormat);
        return;
    }
    std::unique_ptr<TImport> importer = NewImport(type);
    importer->Open(name);

    int read = 0;
    std::vector<std::string> added;
    std::exception_ptr error;
    PerRespondent ask(m_prompts, TConfirmUse::Import, noQuestions, noQuestions, "Importing respondents ...");
    try {
        TRespData respondent;
        while (importer->ReadRespondent(respondent)) {
            ++read;
            const auto answer = ask.Ask(respondent, importer->BytesRead(), importer->FileSize());
            if (answer == PerRespondent::Answer::Stop)
                break;
            if (answer == PerRespondent::Answer::Skip)
                continue;
            std::string id;
            try {
                m_store.Add(respondent, id);
            } catch (const SilentAbort&) {
                throw;
            } catch (const std::exception& e) {
                throw ZebError(help::ErrorUpdatingDatabase,
                               "Error updating database: " + SplitNumberedMessage(e.what()).text + " (line " +
                                   std::to_string(importer->LineNumber()) + " of " + name + ")");
            }
            added.push_back(id);
        }
    } catch (...) {
        error = std::current_exception();
    }
    ask.End();
    importer->Close();

    // What was added before an error is shown and selected all the same.
    if (!added.empty()) {
        RefillList();
        SelectKeys(added);
        SetCurrentIndex(RowOfKey(added.front()));
        UpdateStatus();
    }
    if (error)
        std::rethrow_exception(error);
    if (!added.empty())
        Inform(CountText(static_cast<int>(added.size()), " imported from " + name));
    else if (read == 0)
        ShowMessage(MessageType::Warning, "No respondent information was found in " + name, ButtonOk | ButtonHelp,
                    help::NothingImported);
}

bool TRespondentDatabase::AdministerSelected()
{
    bool done = false;
    Walk(
        [&](WalkItem& item) {
            const std::string question = "Administer ZEB to " + Cp1252ToUtf8(item.respondent.FullName()) + "?";
            if (ShowMessage(MessageType::Confirmation, question, ButtonYes | ButtonNo) != MessageResult::Yes)
                return WalkStep::Next;
            // An administration that could not start leaves the record as it was.
            if (!m_prompts.Administer(item.respondent))
                return WalkStep::Next;
            done = true;
            m_store.Save(item.respondent, item.recordNumber);
            return WalkStep::Next;
        },
        true);
    return done;
}

bool TRespondentDatabase::RunReports(int type, bool runAll, int destination, const std::string& pdfName)
{
    if (!m_reportRun)
        throw ZebError("Reports cannot be produced: the report run is not part of this program.");
    return m_reportRun(*this, {type, runAll, destination, pdfName});
}

} // namespace zeb
