#pragma once
// TDBForm: the MDI child window "Respondent Database". It shows the open database's file name,
// one line per respondent (a QListView over the list model, multi-select), the Action panel with
// Add, Edit, Delete and Report, the Sort check box and the status line, and it answers the
// questions its operations ask (TDBPrompts) with the real dialogs: the confirmation dialog, the
// edit dialog and, for command-line administration, an edit dialog that is not shown.
//
// Everything it does to respondents is TRespondentDatabase's; the window forwards its controls'
// events there. Its public operations are what the main window's commands and the command-line
// switches call; they raise errors to the caller (the command boundary). The window's own
// buttons show an error themselves and stay usable.

#include "windows/DBPrompts.h"
#include "windows/RespondentDatabase.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QListView;
class QProgressDialog;
class QPushButton;

namespace zeb {

class TActionPanel;
class TDBFindDialog;

class TDBForm : public QWidget, private TDBPrompts {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Respondent Database";
    static constexpr int HelpContext = 3021;
    // How often an open database is looked at for another workstation's changes while nothing
    // else happens (milliseconds).
    static constexpr int ChangeCheckMs = 2000;

    // Creates the store and opens the most recent database (an error there is shown).
    explicit TDBForm(QWidget* parent = nullptr);
    ~TDBForm() override;

    TRespondentDatabase& Database() { return *m_database; }

    // ---- Operations the main window and the command line call
    void NewDatabase(const std::string& fileName);
    void OpenDatabase(const std::string& fileName);
    void SaveDatabaseAs(const std::string& fileName);
    void RebuildAndReopen();
    void ExportSelected(const std::string& fileName, bool noQuestions);
    void ImportFile(const std::string& fileName, bool noQuestions);
    void SelectAll();
    void DeselectAll();
    // Shows the Find dialog.
    void FindRespondent();
    bool AdministerSelected();
    bool RunReports(int type, bool runAll, int destination, const std::string& pdfName = {});
    bool IsOpen() const { return m_database->IsOpen(); }
    bool ListEmpty() const { return m_database->LineCount() == 0; }
    int SelectedCount() const { return m_database->SelectedCount(); }
    std::string FileName() const { return m_database->FileName(); }

    // The button handlers (also the list's double-click for Edit).
    void AddButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();
    void ReportButtonClick();
    void SortCheckBoxClick();
    void SortPanelClick();
    void FindDialogFind();

    // The main window's idle pass, while this window is active: status line, file label, the
    // list reloaded when another workstation changed the database, enabled buttons.
    void IdleUpdate();
    void UpdateStatus();

    // The report run; the Output window's caret position before it, and bringing the Output
    // window to the front with the caret at a position after it.
    void SetReportRun(ReportRun run) { m_database->SetReportRun(std::move(run)); }
    void SetOutputHooks(std::function<int()> position, std::function<void(int)> showAt)
    {
        m_outputPosition = std::move(position);
        m_showOutputAt = std::move(showAt);
    }

    // Controls, for the main window and tests.
    QListView* RespListBox() const { return m_list; }
    QLabel* RespFileLabel() const { return m_fileLabel; }
    QLabel* StatusPanel() const { return m_status; }
    TActionPanel* ActionPanel() const { return m_actionPanel; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* ReportButton() const { return m_report; }
    QFrame* SortPanel() const { return m_sortPanel; }
    QCheckBox* SortCheckBox() const { return m_sort; }
    TDBFindDialog* FindDialog() const { return m_findDialog; }
    // The button Enter presses: Edit while it is enabled, else Add.
    QPushButton* DefaultButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // TDBPrompts
    int Confirm(const TRespData& respondent, TConfirmUse use, bool flag) override;
    EditResult EditRespondent(TRespData& record, bool several) override;
    bool Administer(TRespData& record) override;
    void ReportError(std::exception_ptr error) override;
    void ShowBusy() override;
    void LineMarked(int row) override;
    bool Progress(const std::string& what, std::uint64_t done, std::uint64_t total) override;
    void EndProgress() override;

    // Runs a control's action; an error is shown and the window stays usable.
    void Guarded(const std::function<void()>& action);
    // Runs an operation for the main window; its error goes on to the caller. The label, the
    // buttons and the status line show the outcome either way.
    template <typename Operation>
    auto Shown(Operation operation) -> decltype(operation());
    void ShowState();
    void UpdateFileLabel();
    void UpdateButtons();
    void Arrange();

    TRespondentDatabase* m_database = nullptr;
    QFrame* m_respPanel = nullptr;
    QLabel* m_fileLabel = nullptr;
    QListView* m_list = nullptr;
    TActionPanel* m_actionPanel = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_report = nullptr;
    QFrame* m_sortPanel = nullptr;
    QCheckBox* m_sort = nullptr;
    QLabel* m_status = nullptr;
    TDBFindDialog* m_findDialog = nullptr;
    QProgressDialog* m_progress = nullptr;
    std::function<int()> m_outputPosition;
    std::function<void(int)> m_showOutputAt;
};

} // namespace zeb
