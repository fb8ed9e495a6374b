#pragma once
// TMainForm: the program's MDI frame. It owns the menu bar, the speed bar and the status line,
// routes every command to the active one of its two permanent child windows (the respondent
// database window and the Output window), keeps the commands' state current at each idle pass,
// and carries out the command-line switches one per idle pass.

#include "CommandLineRunner.h"

#include "platform/Product.h"

#include <QMainWindow>
#include <QMap>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace zeb {

namespace output {
class TOutputForm;
}
class TDBForm;

class TMainForm : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    static constexpr const char* Caption = product::Caption;
    static constexpr const char* ApplicationTitle = product::Name;

    explicit TMainForm(const TWinParam& commandLine, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Puts the two permanent child windows into the frame and routes the commands to them. The
    // database window's commands reach it when it is a TDBForm.
    void SetChildWindows(QWidget* databaseWindow, output::TOutputForm* outputWindow);
    output::TOutputForm* OutputWindow() const { return m_output; }
    TDBForm* DatabaseWindow() const { return m_database; }
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QMdiSubWindow* DatabaseSubWindow() const { return m_databaseSub; }
    QMdiSubWindow* OutputSubWindow() const { return m_outputSub; }

    // Cascade: child i of n (counted from the front) at (n - 1 - i) * d, all of the same size.
    void ArrangeChildren();

    // One idle pass; returns true when no further pass is needed right away.
    bool IdlePass();

    // Ends the run: no further switch is carried out, and the first idle pass that finds no
    // modal window open closes the program. Used when an error happens without a display, so
    // that the operation that failed finishes first.
    void EndRun();
    bool EndPending() const { return m_endPending; }

    CommandLineRunner& CommandLine() { return m_commandLine; }
    bool ArrangePending = true;
    bool HideWaitPending = true;

    // The About box while it is open (the idle pass hides its wait panel).
    void SetAboutBoxHooks(std::function<void(bool wait)> show, std::function<bool()> isOpen,
                          std::function<void()> hideWait);
    void ShowAbout();

    // Opens the help viewer on a context number, or on the index for 0.
    void SetHelpHook(std::function<void(int context)> openHelp) { m_openHelp = std::move(openHelp); }

    // The output window's close question (unsaved document): true lets the program close.
    void SetCloseQuery(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }
    // Runs in the close step, before the windows go.
    void SetOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    // The Options commands: each settings dialog, and on Yes its values copied into the global
    // settings and security objects.
    void ProgramSettings();
    void AdministrationSettings();
    void ReportSettings();

    QAction* Action(const QString& name) const { return m_actions.value(name); }
    QLabel* HelpLabel() const { return m_helpLabel; }

    bool DatabaseActive() const;
    bool OutputActive() const;

    // CommandTarget: the command-line switches act through these.
    void NewDatabase(const std::string& name) override;
    void OpenDatabase(const std::string& name) override;
    void NewOutput(const std::string& name) override;
    void OpenOutput(const std::string& name) override;
    bool RespondentListEmpty() override;
    void SelectAllRespondents() override;
    void ImportFile(const std::string& name) override;
    void ExportSelected(const std::string& name) override;
    void EditSelected() override;
    bool AdministerSelected() override;
    void SetReportLanguage(int language) override;
    void RunReports(int type, int destination, const std::string& pdfName) override;
    void CloseProgram() override;
    void ShowOutputWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateSpeedBar();
    void CreateStatusLine();
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut, int helpContext,
                       const QString& hint);
    QAction* AddButton(const QString& name, const QString& caption, const QString& hint, bool checkable = false);
    void WireOutputCommands();
    void WireDatabaseCommands();
    // The import and export dialogs, in the import folder; nothing when cancelled.
    std::optional<std::string> ChooseImportFile();
    std::optional<std::string> ChooseExportFile();
    // Idle rule for the database window while it is active.
    void UpdateDatabaseState();
    void WireOptionsCommands();
    // The main window and every child window take the screen font of the settings.
    void ApplyScreenFont();
    void ActiveFormChange();
    void UpdateCommandStates();
    void UpdateRecentItems();
    void BringToFront(QMdiSubWindow* sub);
    [[noreturn]] void Unavailable(const char* what);

    CommandLineRunner m_commandLine;
    QMdiArea* m_mdiArea = nullptr;
    QMdiSubWindow* m_databaseSub = nullptr;
    QMdiSubWindow* m_outputSub = nullptr;
    output::TOutputForm* m_output = nullptr;
    TDBForm* m_database = nullptr;
    QToolBar* m_speedBar = nullptr;
    QLabel* m_helpLabel = nullptr;
    QMap<QString, QAction*> m_actions;
    QList<QAction*> m_recentItems;
    std::function<void(bool)> m_showAbout;
    std::function<bool()> m_aboutOpen;
    std::function<void()> m_hideWait;
    std::function<void(int)> m_openHelp;
    std::function<bool()> m_mayClose;
    std::function<void()> m_onClose;
    bool m_closing = false;
    bool m_endPending = false;
    bool m_actionRunning = false; // a command-line action is being carried out
};

} // namespace zeb
