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

// Long work reports its progress every so many respondents: often enough for the bar to move,
// seldom enough to cost nothing.
constexpr int ProgressStep = 64;

// Ends the progress display when the work ends, however it ends.
class ProgressScope {
public:
    explicit ProgressScope(TDBPrompts& prompts) : m_prompts(prompts) {}
    ~ProgressScope() { End(); }
    void End()
    {
        if (!m_ended)
            m_prompts.EndProgress();
        m_ended = true;
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    TDBPrompts& m_prompts;
    bool m_ended = false;
};

// The answer of a confirmation dialog, as the walks act on it.
enum class Answer { Process, Skip, Stop };

// Yes processes this one; All this and every following one without asking; No skips it;
// Abort (and the close box) stops.
Answer Decide(int result, bool& all)
{
    switch (result) {
    case ConfirmResult::Yes: return Answer::Process;
    case ConfirmResult::All: all = true; return Answer::Process;
    case ConfirmResult::Cancel: return Answer::Stop;
    default: return Answer::Skip;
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

    const int selected = SelectedCount();
    const bool several = selected > 1;
    bool all = false;
    int deleted = 0;
    int walked = 0;
    ProgressScope progress(m_prompts);
    Walk(
        [&](WalkItem& item) {
            ++walked;
            if (!all) {
                const Answer answer = Decide(m_prompts.Confirm(item.respondent, TConfirmUse::Delete, several), all);
                if (answer == Answer::Stop)
                    return WalkStep::Stop;
                if (answer == Answer::Skip)
                    return WalkStep::Next;
                if (all)
                    m_prompts.ShowBusy();
            } else if (walked % ProgressStep == 0 && !m_prompts.Progress("Deleting respondents ...", walked, selected)) {
                return WalkStep::Stop;
            }
            if (backup) {
                try {
                    backup->WriteRespondent(item.respondent);
                } catch (...) {
                    // Without its backup line no respondent is deleted: the walk ends here.
                    Report(std::current_exception());
                    return WalkStep::Stop;
                }
            }
            m_store.Delete(item.key, item.recordNumber);
            ++deleted;
            return WalkStep::Next;
        },
        true);
    progress.End();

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

    const int selected = SelectedCount();
    const bool several = selected > 1;
    bool all = noQuestions;
    int exported = 0;
    int walked = 0;
    ProgressScope progress(m_prompts);
    Walk(
        [&](WalkItem& item) {
            ++walked;
            if (!all) {
                const Answer answer = Decide(m_prompts.Confirm(item.respondent, TConfirmUse::Export, several), all);
                if (answer == Answer::Stop)
                    return WalkStep::Stop;
                if (answer == Answer::Skip)
                    return WalkStep::Next;
            } else if (walked % ProgressStep == 0 && !m_prompts.Progress("Exporting respondents ...", walked, selected)) {
                return WalkStep::Stop;
            }
            try {
                exporter->WriteRespondent(item.respondent);
            } catch (...) {
                // A file that cannot be written fails for every further respondent as well.
                Report(std::current_exception());
                return WalkStep::Stop;
            }
            ++exported;
            return WalkStep::Next;
        },
        false);
    progress.End();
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
    bool all = noQuestions;
    std::exception_ptr error;
    ProgressScope progress(m_prompts);
    try {
        TRespData respondent;
        while (importer->ReadRespondent(respondent)) {
            ++read;
            if (!all) {
                const Answer answer = Decide(m_prompts.Confirm(respondent, TConfirmUse::Import, noQuestions), all);
                if (answer == Answer::Stop)
                    break;
                if (answer == Answer::Skip)
                    continue;
            } else if (read % ProgressStep == 0 &&
                       !m_prompts.Progress("Importing respondents ...", importer->BytesRead(), importer->FileSize())) {
                break;
            }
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
    progress.End();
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
