// The main window's idle pass and the command-line actions it carries out.

#include "MainForm.h"

#include "platform/Defaults.h"
#include "QtInteraction.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zeb {

bool TMainForm::IdlePass()
{
    bool done = true;

    if (ArrangePending) {
        ArrangeChildren();
        ArrangePending = false;
        HideWaitPending = true;
    }
    if (HideWaitPending && m_aboutOpen && m_aboutOpen()) {
        if (m_hideWait)
            m_hideWait();
        HideWaitPending = false;
    }

    // Ends every hourglass a command has shown.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return done;

    // Command-line actions wait while the About box is open.
    const bool aboutOpen = m_aboutOpen && m_aboutOpen();
    if (!aboutOpen && m_commandLine.RunNext(*this))
        done = false;

    // Unattended runs confirm every dialog an action opens with its default button.
    if (m_commandLine.CommandLine.AutoConfirm) {
        QWidget* active = QApplication::activeModalWidget();
        if (!active)
            active = QApplication::activeWindow();
        if (active && active != this && active != m_databaseSub && active != m_outputSub)
            PressDefaultButton(active);
    }

    UpdateFileMenuState();
    UpdateEditState();
    return done;
}

void TMainForm::UpdateFileMenuState()
{
    // The recent items never show the file that is open in the active window.
    const TDefaults& settings = Settings();
    const std::array<std::string, 4>* list = nullptr;
    std::string open;
    if (DatabaseActive())
        list = &settings.DataFiles;
    else if (OutputActive())
        list = &settings.OutputFiles;
    if (!list)
        return;
    int item = 0;
    for (const std::string& name : *list) {
        if (item == 3)
            break;
        if (name.empty() || name == open)
            continue;
        m_recentItems[item]->setText(QString::fromStdString(name));
        m_recentItems[item]->setVisible(true);
        ++item;
    }
    for (; item < 3; ++item) {
        m_recentItems[item]->setText(QString());
        m_recentItems[item]->setVisible(false);
    }
}

void TMainForm::UpdateEditState() {}

void TMainForm::NewDatabase(const std::string&) { Unavailable("Creating a database"); }
void TMainForm::OpenDatabase(const std::string&) { Unavailable("Opening a database"); }
void TMainForm::NewOutput(const std::string&) { Unavailable("A new output document"); }
void TMainForm::OpenOutput(const std::string&) { Unavailable("Opening an output document"); }
bool TMainForm::RespondentListEmpty() { return true; }
void TMainForm::SelectAllRespondents() {}
void TMainForm::ImportFile(const std::string&) { Unavailable("Import"); }
void TMainForm::ExportSelected(const std::string&) { Unavailable("Export"); }
void TMainForm::EditSelected() {}
bool TMainForm::AdministerSelected() { return false; }

void TMainForm::SetReportLanguage(int language) { Settings().ReportLanguage = language; }

void TMainForm::RunReports(int, int, const std::string&) {}

void TMainForm::CloseProgram() { close(); }

void TMainForm::ShowOutputWindow()
{
    BringToFront(m_outputSub);
    if (m_outputSub && m_outputSub->widget())
        m_outputSub->widget()->setFocus();
}

} // namespace zeb
