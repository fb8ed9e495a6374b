#pragma once
// TRespondentDatabase: everything the respondent database window does that needs no widget. It
// owns the respondent store of the open database file, the list lines with their keys, the
// selection (a QItemSelectionModel, which the window's list view shares), the remembered
// selection and the cached status values, and it carries out every operation on respondents:
// add, edit, delete, export, import, administer, find, select, and the file commands New, Open,
// Save as and Rebuild. The window (TDBForm) only shows it and forwards its controls' events.
//
// Multi-respondent operations walk the selected lines in list order, one respondent at a time
// (WalkSelected, RespondentWalk.h), and report the outcome in one information box at the end.
// Messages, questions and file choices go through the interaction interface; the dialogs that
// show a respondent and the error display through TDBPrompts.
//
// Files: the list is refilled from the store under the table lock (one walk in identifier
// order), so another workstation never changes the table half-way through it, and reading the
// records does not stop at a respondent another workstation is editing.

#include "reports/RespondentWalk.h"
#include "store/ZEBStore.h"
#include "windows/DBKeySet.h"
#include "windows/DBPrompts.h"
#include "windows/RespondentListModel.h"

#include <QItemSelectionModel>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

class TExport;
struct FileRequest;

class TRespondentDatabase : public QObject, public RespondentWalk {
    Q_OBJECT

public:
    static constexpr const char* FilePrefix = "&File: ";
    static constexpr const char* NoDatabaseText = "You must open a respondent database file first.";
    static constexpr const char* DatabaseFilter = "Database Files|*.DAT";

    explicit TRespondentDatabase(TDBPrompts& prompts, QObject* parent = nullptr);
    ~TRespondentDatabase() override;

    TZEBStore& Store() { return m_store; }
    TRespondentListModel& Model() { return m_model; }
    QItemSelectionModel& Selection() { return m_selection; }
    bool IsOpen() const { return m_store.IsOpen(); }
    // What the window's file label shows: "&File: " and the name asked for last.
    std::string FileLabel() const { return FilePrefix + m_labelName; }
    const std::string& LabelName() const { return m_labelName; }
    // The open database's file name; empty when none is open.
    std::string FileName() const { return m_store.FileName(); }

    // ---- The list
    int LineCount() const { return m_model.Count(); }
    int SelectedCount() const override;
    // The current line, -1 when there is none.
    int CurrentIndex() const;
    void SetCurrentIndex(int row);
    bool IsSelected(int row) const;
    // Selected flags of every line, in list order.
    std::vector<char> SelectedRows() const;
    // Selects exactly the lines whose keys are given (all others deselected).
    void SelectKeys(const std::vector<std::string>& keys);
    void SelectKeys(const TDBKeySet& keys);
    // Keys of the selected lines, in list order.
    std::vector<std::string> SelectedKeys() const;
    std::string KeyOf(int row) const { return m_model.Key(row).Str(); }
    // -1 when no line has that key.
    int RowOfKey(const std::string& key) const;

    bool Sorted() const { return m_sorted; }
    // The list's alphabetical order follows the Sort check box; the selection is kept.
    void SetSorted(bool sorted);

    // Rebuilds the list from the store, keeping the selected respondents selected and the
    // current one current.
    void RefillList();
    void RememberSelection();
    void RestoreSelection();
    // "Record %d of %d, %d selected": current line + 1, line count, selected count.
    std::string StatusText() const;
    // Refreshes the cached status values; when one of them changed the new text is announced
    // (StatusChanged) and the result is true.
    bool UpdateStatus();

    // The line being worked on: made current, ">> " put in front of its text, selected.
    void MarkBusy(int row);
    void UnmarkBusy(int row);

    void SelectAll();
    void DeselectAll();
    // Searches from the line after the current one (before it when not `down`) for the text,
    // letter case ignored; the current line is deselected first and the match is selected and
    // made current. Without a match, an error box says the text was not found.
    bool FindRespondent(const std::string& text, bool down);

    // ---- Operations on respondents
    void AddRespondent();
    void EditSelected();
    void DeleteSelected();
    void ExportSelected(const std::string& fileName, bool noQuestions);
    void ImportFile(const std::string& fileName, bool noQuestions);
    // True when the questionnaire was administered to at least one respondent.
    bool AdministerSelected();
    // The report run over the selected respondents (SetReportRun); true when it ended with the
    // Output window as its destination.
    bool RunReports(int type, bool runAll, int destination, const std::string& pdfName = {});
    void SetReportRun(ReportRun run) { m_reportRun = std::move(run); }

signals:
    void StatusChanged(const QString& text);

public:
    // ---- File commands (an empty name asks with a file dialog)
    void NewDatabase(const std::string& fileName);
    void OpenDatabase(const std::string& fileName);
    // Asks for a database file and rebuilds it; false when the user cancelled. The chosen name is
    // returned in `fileName`; the rebuilt database is left closed.
    bool RebuildDatabase(std::string& fileName);
    // The main window's Rebuild: RebuildDatabase, then the rebuilt database opened and the
    // success reported.
    void RebuildAndReopen();
    void SaveDatabaseAs(const std::string& fileName);
    // At start: the most recent database, when it names an existing file.
    void OpenMostRecent();
    // At idle: when another workstation changed the respondents of the open database, the list
    // is reloaded (keeping the selection). True when it was.
    bool ReloadIfChangedElsewhere();
    // At shutdown: the open database goes to the top of the recent list and is closed.
    void CloseForShutdown();

    // ---- RespondentWalk
    void WalkSelected(const std::function<WalkStep(TRespData& respondent)>& work) override;

    // One respondent of a walk, for the walks of this class that change the store.
    struct WalkItem {
        TRespData& respondent;
        int32_t recordNumber;
        const std::string& key;
    };
    using WalkWork = std::function<WalkStep(WalkItem& item)>;
    // The walk of RespondentWalk; `lock` false reads each record without locking it.
    void Walk(const WalkWork& work, bool lock);

    // The name a database file operation is given: the extension ".DAT" (replacing any other)
    // and, without a folder, the data folder.
    static std::string CompleteDatabaseName(const std::string& fileName);

private:
    void Report(std::exception_ptr error) { m_prompts.ReportError(error); }
    // Closes the open database (if any) after putting it on the recent list; an error is
    // reported and the operation goes on.
    void CloseCurrent();
    void DeleteOne(WalkItem& item, TExport* backup);
    void Inform(const std::string& text);
    // A database name chosen with a file dialog and completed; nothing when cancelled.
    static std::optional<std::string> AskDatabaseName(const FileRequest& request);

    TDBPrompts& m_prompts;
    TZEBStore m_store;
    TRespondentListModel m_model;
    TListLines m_spareLines; // the lines the list showed before, kept for their memory
    QItemSelectionModel m_selection;
    std::string m_labelName;
    bool m_sorted = false;
    TDBKeySet m_remembered;
    std::string m_rememberedCurrent;
    int m_cachedCount = -1;
    int m_cachedSelected = -1;
    int m_cachedCurrent = -1;
    int m_walking = 0; // walks in progress
    ReportRun m_reportRun;
};

} // namespace zeb
