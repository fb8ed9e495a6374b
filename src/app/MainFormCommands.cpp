// The main window's commands: which child window each one reaches, and when it is enabled.

#include "MainForm.h"

#include "output/OutputForm.h"
#include "platform/Defaults.h"
#include "ui/CommandBoundary.h"
#include "windows/DBForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

namespace zeb {

namespace {

using Slot = void (output::TOutputForm::*)();

// One row of the Output window's command table: the name looked up in the action map, the member
// of the Output window it calls, and whether a wait cursor goes up first. The idle pass takes that
// cursor down again, since it restores every override cursor.
struct OutputCommand {
    const char* action;
    Slot slot;
    bool hourglass;
};

// Commands that act on the Output window while it is the active child.
const OutputCommand OutputCommands[] = {
    {"FileNew", &output::TOutputForm::NewDocument, false},
    {"ButtonNew", &output::TOutputForm::NewDocument, false},
    {"FileOpen", &output::TOutputForm::OpenDocument, false},
    {"ButtonOpen", &output::TOutputForm::OpenDocument, false},
    {"FileSave", &output::TOutputForm::SaveDocument, false},
    {"ButtonSave", &output::TOutputForm::SaveDocument, false},
    {"FileSaveAs", &output::TOutputForm::SaveDocumentAs, false},
    {"FileImport", &output::TOutputForm::InsertFile, false},
    {"FilePrint", &output::TOutputForm::Print, true},
    {"ButtonPrint", &output::TOutputForm::Print, true},
    {"EditCut", &output::TOutputForm::Cut, true},
    {"ButtonCut", &output::TOutputForm::Cut, true},
    {"EditCopy", &output::TOutputForm::Copy, true},
    {"ButtonCopy", &output::TOutputForm::Copy, true},
    {"EditPaste", &output::TOutputForm::Paste, false},
    {"ButtonPaste", &output::TOutputForm::Paste, false},
    {"EditSelectAll", &output::TOutputForm::SelectAll, false},
    {"EditDeselectAll", &output::TOutputForm::DeselectAll, false},
    {"EditFind", &output::TOutputForm::ShowFind, false},
    {"EditReplace", &output::TOutputForm::ShowReplace, false},
    {"EditFormatCharacter", &output::TOutputForm::FormatCharacter, true},
    {"ButtonFont", &output::TOutputForm::FormatCharacter, true},
    {"EditFormatParagraph", &output::TOutputForm::FormatParagraph, true},
    {"EditPageBreak", &output::TOutputForm::InsertPageBreak, true},
    {"ButtonBold", &output::TOutputForm::ToggleBold, true},
    {"ButtonItalic", &output::TOutputForm::ToggleItalic, true},
    {"ButtonUnderline", &output::TOutputForm::ToggleUnderline, true},
    {"EditZoomIn", &output::TOutputForm::ZoomIn, false},
    {"ButtonZoomIn", &output::TOutputForm::ZoomIn, false},
    {"EditZoomOut", &output::TOutputForm::ZoomOut, false},
    {"ButtonZoomOut", &output::TOutputForm::ZoomOut, false},
};

} // namespace

// Without an Output window, none of its commands, the recent items or the hint handler are
// connected. The same actions may also carry database handlers, and the active-window check lets
// only one of them act.
void TMainForm::WireOutputCommands()
{
    if (!m_output)
        return;
    for (const OutputCommand& command : OutputCommands) {
        // The table row is captured by value, so each handler keeps its own member pointer and
        // hourglass flag.
        ConnectCommand(Action(command.action), this, [this, command] {
            if (!OutputActive())
                return;
            if (command.hourglass)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            (m_output->*command.slot)();
        });
    }
    // The handler reads the item's text only when it is clicked, so it opens whatever name
    // UpdateRecentItems last put there. A cleared slot has empty text and does nothing.
    for (int i = 0; i < m_recentItems.size(); ++i)
        ConnectCommand(m_recentItems[i], this, [this, i] {
            const std::string name = m_recentItems[i]->text().toStdString();
            if (name.empty())
                return;
            // The name opens in whichever window is active; with neither window active the click
            // is ignored.
            if (OutputActive())
                m_output->Open(name);
            else if (DatabaseActive() && m_database)
                m_database->OpenDatabase(name);
        });
    m_output->SetHintHandler([this](const std::string& hint) { statusBar()->showMessage(QString::fromStdString(hint)); });
}

// Runs at the end of every idle pass. Each flag pairs the active child with a non-null pointer, so
// a missing window disables its commands. Every name listed here must have been created as an
// action, because the result of Action() is used without a check.
void TMainForm::UpdateCommandStates()
{
    const bool output = OutputActive() && m_output;
    const bool database = DatabaseActive() && m_database;
    // Commands that work on data, rather than on the window alone, also need a database file to be
    // open.
    const bool open = database && m_database->IsOpen();
    const auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* name : names)
            Action(name)->setEnabled(on);
    };

    // File menu and its buttons.
    enable({"FileNew", "ButtonNew", "FileOpen", "ButtonOpen"}, output || database);
    enable({"FilePrint", "ButtonPrint"}, output);
    // Save As and Import serve either window, but on the database window only once a file is open.
    enable({"FileSaveAs", "FileImport"}, output || open);
    enable({"FileSave", "ButtonSave"}, output && m_output->ReportChanged());
    enable({"FileRebuild"}, database);
    // Export needs at least one selected respondent.
    enable({"FileExport"}, open && m_database->SelectedCount() > 0);

    // Edit menu and its buttons.
    const bool selection = output && m_output->HasSelection();
    enable({"EditCut", "ButtonCut", "EditCopy", "ButtonCopy"}, selection);
    enable({"EditPaste", "ButtonPaste"}, output && m_output->CanPaste());
    enable({"EditSelectAll", "EditDeselectAll", "EditFind"}, output || open);
    enable({"EditReplace", "EditFormatCharacter", "ButtonFont", "EditFormatParagraph", "EditPageBreak", "ButtonBold",
            "ButtonItalic", "ButtonUnderline"},
           output);
    enable({"EditZoomIn", "ButtonZoomIn"}, output && m_output->CanZoomIn());
    enable({"EditZoomOut", "ButtonZoomOut"}, output && m_output->CanZoomOut());
    // The three toggles follow the style at the caret only while Output is active; otherwise they
    // keep their last checked state and stay disabled.
    if (output) {
        const int style = m_output->CurrentStyle();
        Action("ButtonBold")->setChecked(style & StyleBold);
        Action("ButtonItalic")->setChecked(style & StyleItalic);
        Action("ButtonUnderline")->setChecked(style & StyleUnderline);
    }
    UpdateRecentItems();
    // UpdateDatabaseState dereferences m_database without a check, so it runs only under this
    // guard.
    if (database)
        UpdateDatabaseState();
}

// Fills three menu slots from the active window's four stored names, skipping empty names and the
// one already open. For example, the names {"a", "", "b", "c"} with "b" open give "a" and "c", and
// the third slot is hidden. m_recentItems must hold at least three items. With neither window
// active, the slots are left as they were.
void TMainForm::UpdateRecentItems()
{
    // The recent items never show the file that is open in the active window.
    const TDefaults& settings = Settings();
    const std::array<std::string, 4>* list = nullptr;
    std::string open;
    if (DatabaseActive()) {
        list = &settings.DataFiles;
        if (m_database)
            open = m_database->FileName();
    } else if (OutputActive() && m_output) {
        list = &settings.OutputFiles;
        open = m_output->FileName();
    }
    if (!list)
        return;
    int item = 0;
    for (const std::string& name : *list) {
        // A fourth stored name appears only when an earlier one was skipped.
        if (item == 3)
            break;
        if (name.empty() || name == open)
            continue;
        m_recentItems[item]->setText(QString::fromStdString(name));
        m_recentItems[item]->setVisible(true);
        m_recentItems[item]->setEnabled(true);
        ++item;
    }
    // Unused slots are hidden, and their text is cleared so that their click handlers return
    // early.
    for (; item < 3; ++item) {
        m_recentItems[item]->setText(QString());
        m_recentItems[item]->setVisible(false);
    }
}

// Unlike the database switches, the Output switches do nothing, without an error, when there is no
// Output window.
void TMainForm::NewOutput(const std::string& name)
{
    if (m_output)
        m_output->New(name);
}

void TMainForm::OpenOutput(const std::string& name)
{
    if (m_output)
        m_output->Open(name);
}

void TMainForm::ShowOutputWindow()
{
    BringToFront(m_outputSub);
    if (m_output)
        m_output->SetCursorPosition(m_output->CursorPosition());
}

} // namespace zeb
