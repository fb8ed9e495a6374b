// The main window's Options commands: the three settings dialogs, and what an accepted dialog
// changes in the global settings and security objects.

#include "MainForm.h"

#include "settings/AdminSetForm.h"
#include "settings/ProgramSetForm.h"
#include "settings/ReportSetForm.h"

#include "output/OutputForm.h"
#include "output/PageSetForm.h"
#include "platform/security/Security.h"
#include "ui/CommandBoundary.h"
#include "ui/FontConversion.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zeb {

namespace {

// The languages of this program's administration scripts and reports: choice k is value k - 1.
constexpr const char* LanguageUSA = "English (&U.S.A.)";
constexpr const char* LanguageInternational = "English (&International)";

// The printer and page set-up dialog on the report settings' working copy.
std::optional<TDefaults> PrinterAndPageSetup(const TDefaults& settings, QWidget* parent)
{
    output::TPageSetForm form(settings, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Settings();
}

} // namespace

void TMainForm::WireOptionsCommands()
{
    ConnectCommand(Action("OptionsProgram"), this, [this] { ProgramSettings(); });
    ConnectCommand(Action("OptionsAdministration"), this, [this] { AdministrationSettings(); });
    ConnectCommand(Action("OptionsReport"), this, [this] { ReportSettings(); });
}

void TMainForm::ApplyScreenFont()
{
    const QFont font = FontFromHeight(Settings().ScreenFont);
    setFont(font);
    // The children were given the frame's font explicitly; they take the new one the same way.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        child->setFont(font);
        if (QWidget* content = child->widget())
            content->setFont(font);
    }
}

void TMainForm::ProgramSettings()
{
    TProgramSetForm form(this);
    form.Fill(Settings(), Security());
    if (form.exec() != TSettingsForm::Yes || !form.Changed())
        return;
    Settings().Assign(form.GetSettings());
    ApplyScreenFont();
    // A failure to write the record reaches the error handler; the values stay changed in
    // memory for the rest of the run.
    form.GetSecurity(Security()).StoreSecurity();
}

void TMainForm::AdministrationSettings()
{
    TAdminSetForm form(this);
    form.SetLanguageChoice(1, LanguageUSA);
    form.SetLanguageChoice(2, LanguageInternational, true, false);
    form.Fill(Settings(), Security());
    if (form.exec() != TSettingsForm::Yes || !form.Changed())
        return;
    Settings().Assign(form.GetSettings());
    form.GetSecurity(Security()).StoreSecurity();
}

void TMainForm::ReportSettings()
{
    TReportSetForm form(this);
    form.SetLanguageChoice(1, LanguageUSA);
    form.SetLanguageChoice(2, LanguageInternational, true);
    form.SetPageSetup(PrinterAndPageSetup);
    form.Fill(Settings());
    // Yes takes the settings over even when nothing was changed, and the Output window starts
    // anew from them: its margins and default font, its own destination and no file name.
    if (form.exec() != TSettingsForm::Yes)
        return;
    Settings().Assign(form.GetSettings());
    if (m_output) {
        m_output->SetDestination(0);
        m_output->PrepareOutput(nullptr);
    }
}

} // namespace zeb
