// The main window's idle pass and the command-line actions it carries out.

#include "MainForm.h"

#include "platform/Defaults.h"
#include "QtInteraction.h"

#include "ui/CommandBoundary.h"
#include "ui/Idle.h"

#include <QAction>
#include <QApplication>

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

    // The end waits until the action that failed has returned (a nested loop inside it brings
    // idle passes too) and no dialog is open.
    if (m_endPending && !m_actionRunning && !QApplication::activeModalWidget()) {
        m_endPending = false;
        close();
        return done;
    }

    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return done;

    // Command-line actions wait while the About box is open. Each runs at the command boundary:
    // one that fails leaves further actions forbidden.
    const bool aboutOpen = m_aboutOpen && m_aboutOpen();
    bool taken = false;
    if (!aboutOpen && !m_actionRunning) {
        m_actionRunning = true;
        if (!RunCommand([&] { taken = m_commandLine.RunNext(*this); }))
            taken = true;
        m_actionRunning = false;
    }
    if (taken)
        done = false;

    // Unattended runs confirm every dialog an action opens with its default button.
    if (m_commandLine.CommandLine.AutoConfirm) {
        QWidget* active = QApplication::activeModalWidget();
        if (!active)
            active = QApplication::activeWindow();
        // The frame itself (and so its two child windows) has no default button to press.
        if (active && active != this)
            PressDefaultButton(active);
    }

    UpdateCommandStates();
    return done;
}

void TMainForm::SetReportLanguage(int language) { Settings().ReportLanguage = language; }

void TMainForm::CloseProgram() { close(); }

void TMainForm::EndRun()
{
    m_commandLine.CommandsAllowed = false;
    if (m_closing)
        return;
    m_endPending = true;
    IdleDriver::Instance().RequestPass();
}

} // namespace zeb
