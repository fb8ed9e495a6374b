// The main window's commands and switches that act on the respondent database window: the
// File and Edit commands while it is the active child, the import and export dialogs, its state
// at each idle pass, and the command-line switches carried out on it.

#include "MainForm.h"

#include "output/OutputForm.h"
#include "platform/Defaults.h"
#include "platform/HelpContexts.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"
#include "reports/ReportRun.h"
#include "ui/CommandBoundary.h"
#include "windows/DBForm.h"

#include <QAction>
#include <QMdiSubWindow>

namespace zeb {

namespace {

constexpr const char* TransferFilter = "Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|"
                                       "Fixed-Format ASCII (*.TXT)|*.TXT|All Files (*.*)|*.*";

FileRequest TransferDialog(FileRequest::Mode mode, const char* title)
{
    FileRequest request;
    request.mode = mode;
    request.title = title;
    request.filter = TransferFilter;
    request.folder = Settings().ImportDir;
    // A name typed without an extension takes the one of the chosen file type (the comma
    // format at first), so that it names a format the import and export know.
    request.defaultExtension = "CSV";
    request.mustExist = mode == FileRequest::Mode::Open;
    request.promptOverwrite = mode == FileRequest::Mode::Save;
    return request;
}

} // namespace

std::optional<std::string> TMainForm::ChooseImportFile()
{
    return CurrentInteraction().ChooseFile(TransferDialog(FileRequest::Mode::Open, "Import Data"));
}

std::optional<std::string> TMainForm::ChooseExportFile()
{
    return CurrentInteraction().ChooseFile(TransferDialog(FileRequest::Mode::Save, "Export Data"));
}

void TMainForm::WireDatabaseCommands()
{
    if (!m_database)
        return;
    // Each command acts while the database window is the active child.
    const auto wire = [this](std::initializer_list<const char*> names, std::function<void(TDBForm&)> command) {
        for (const char* name : names)
            ConnectCommand(Action(name), this, [this, command] {
                if (DatabaseActive())
                    command(*m_database);
            });
    };
    wire({"FileNew", "ButtonNew"}, [](TDBForm& db) { db.NewDatabase({}); });
    wire({"FileOpen", "ButtonOpen"}, [](TDBForm& db) { db.OpenDatabase({}); });
    wire({"FileSaveAs"}, [](TDBForm& db) { db.SaveDatabaseAs({}); });
    wire({"FileRebuild"}, [](TDBForm& db) { db.RebuildAndReopen(); });
    wire({"FileExport"}, [this](TDBForm& db) {
        if (const auto name = ChooseExportFile())
            db.ExportSelected(*name, false);
    });
    wire({"FileImport"}, [this](TDBForm& db) {
        if (const auto name = ChooseImportFile())
            db.ImportFile(*name, false);
    });
    wire({"EditSelectAll"}, [](TDBForm& db) { db.SelectAll(); });
    wire({"EditDeselectAll"}, [](TDBForm& db) { db.DeselectAll(); });
    wire({"EditFind"}, [](TDBForm& db) { db.FindRespondent(); });

    // The Report button and the report switches run the reports into the Output window, which
    // also writes the printer and PDF pages.
    m_database->SetReportRun([this](RespondentWalk& walk, const ReportRunRequest& request) {
        if (!m_output)
            throw ZebError("Reports cannot be produced without the Output window.");
        return zeb::RunReports(*m_output, walk, request, this);
    });

    // The Report button: the Output window's caret before the run, and the Output window brought
    // forward with its caret at the start of the new reports after it.
    m_database->SetOutputHooks([this] { return m_output ? m_output->CursorPosition() : 0; },
                               [this](int position) {
                                   BringToFront(m_outputSub);
                                   if (m_output)
                                       m_output->SetCursorPosition(position);
                               });
}

void TMainForm::UpdateDatabaseState()
{
    m_database->IdleUpdate();
    setProperty("helpContext", help::RespondentDatabase);
}

// ---- The command-line switches carried out on the database window

void TMainForm::NewDatabase(const std::string& name)
{
    if (!m_database)
        Unavailable("Creating a database");
    m_database->NewDatabase(name);
}

void TMainForm::OpenDatabase(const std::string& name)
{
    if (!m_database)
        Unavailable("Opening a database");
    m_database->OpenDatabase(name);
}

bool TMainForm::RespondentListEmpty() { return !m_database || m_database->ListEmpty(); }

void TMainForm::SelectAllRespondents()
{
    if (m_database)
        m_database->SelectAll();
}

void TMainForm::ImportFile(const std::string& name)
{
    if (!m_database)
        Unavailable("Import");
    std::string file = name;
    if (file.empty()) {
        const auto chosen = ChooseImportFile();
        if (!chosen)
            return;
        file = *chosen;
    }
    m_database->ImportFile(file, true);
}

void TMainForm::ExportSelected(const std::string& name)
{
    if (!m_database)
        Unavailable("Export");
    std::string file = name;
    if (file.empty()) {
        const auto chosen = ChooseExportFile();
        if (!chosen)
            return;
        file = *chosen;
    }
    m_database->ExportSelected(file, true);
}

void TMainForm::EditSelected()
{
    if (m_database)
        m_database->EditButtonClick();
}

bool TMainForm::AdministerSelected() { return m_database && m_database->AdministerSelected(); }

void TMainForm::RunReports(int type, int destination, const std::string& pdfName)
{
    if (m_database)
        m_database->RunReports(type, true, destination, pdfName);
}

} // namespace zeb
