/*
 * Takes up the pending command-line switches one at a time and passes each to a CommandTarget.
 * Pending says whether any switch flag is still set. RunNext takes the first set flag in a fixed
 * if/else order, clears it, and forbids further actions while it runs. The caller keeps asking for
 * idle passes while RunNext returns true. CommandsAllowed and AutoConfirm are shared with the
 * owner, which may forbid actions or switch confirmation off between passes.
 */
#include "CommandLineRunner.h"

#include "platform/ZebError.h"

namespace zeb {

// Only the switch flags count; AutoConfirm, names, ReportDestination and LanguageNumber do not
// make anything pending.
bool CommandLineRunner::Pending() const
{
    const TWinParam& c = CommandLine;
    return c.SwitchNewDatabase || c.SwitchOpenDatabase || c.SwitchNewOutput || c.SwitchOpenOutput || c.SwitchImport ||
           c.SwitchEdit || c.SwitchAdminister || c.SwitchLanguage || c.SwitchReportData || c.SwitchReportBasic ||
           c.SwitchReportDevelopment || c.SwitchExport || c.SwitchExit;
}

bool CommandLineRunner::RunNext(CommandTarget& target)
{
    // False here both ends the passes when nothing is left and halts them for good after an action
    // threw or an administration was not done.
    if (!CommandsAllowed || !Pending())
        return false;
    TWinParam& c = CommandLine;
    bool reportStep = false;
    // Forbidden while the action runs; an exception leaves it forbidden.
    CommandsAllowed = false;

    // Every branch clears its flag before calling the target, so an action that throws is never
    // taken up again on a later pass.
    if (c.SwitchNewDatabase) {
        c.SwitchNewDatabase = false;
        target.NewDatabase(c.DatabaseName);
    } else if (c.SwitchOpenDatabase) {
        c.SwitchOpenDatabase = false;
        target.OpenDatabase(c.DatabaseName);
    } else if (c.SwitchNewOutput) {
        c.SwitchNewOutput = false;
        target.NewOutput(c.OutputName);
    } else if (c.SwitchOpenOutput) {
        c.SwitchOpenOutput = false;
        target.OpenOutput(c.OutputName);
    } else if (c.SwitchImport) {
        c.SwitchImport = false;
        target.ImportFile(c.ImportName);
    } else if (c.SwitchEdit) {
        c.SwitchEdit = false;
        // With an empty list the switch is still used up, and nothing is edited.
        if (!target.RespondentListEmpty()) {
            target.SelectAllRespondents();
            target.EditSelected();
        }
    } else if (c.SwitchAdminister) {
        c.SwitchAdminister = false;
        if (WithoutDisplay)
            throw ZebError("The questionnaire cannot be administered without a display; "
                           "the remaining switches are not carried out.");
        const bool autoConfirm = c.AutoConfirm;
        c.AutoConfirm = false;
        bool done = false;
        // An empty respondent list leaves done false, so it ends the run just as a cancelled
        // administration does.
        if (!target.RespondentListEmpty()) {
            target.SelectAllRespondents();
            done = target.AdministerSelected();
        }
        if (!done)
            return true; // the run ends here: actions stay forbidden, confirmation stays off
        c.AutoConfirm = autoConfirm;
    } else if (c.SwitchLanguage) {
        c.SwitchLanguage = false;
        // Any other number is ignored, but the switch is still used up.
        if (c.LanguageNumber == 0 || c.LanguageNumber == 1)
            target.SetReportLanguage(c.LanguageNumber);
    } else if (c.SwitchReportData || c.SwitchReportBasic || c.SwitchReportDevelopment) {
        // Several report switches take one pass each, Data first (type 3), then Basic (2), then
        // Development (1).
        int type = 1;
        if (c.SwitchReportData) {
            c.SwitchReportData = false;
            type = 3;
        } else if (c.SwitchReportBasic) {
            c.SwitchReportBasic = false;
            type = 2;
        } else {
            c.SwitchReportDevelopment = false;
        }
        if (!target.RespondentListEmpty()) {
            target.SelectAllRespondents();
            target.RunReports(type, c.ReportDestination, c.PdfName);
        }
        reportStep = true;
    } else if (c.SwitchExport) {
        c.SwitchExport = false;
        // Export is asked for even with an empty list, just without selecting anything first.
        if (!target.RespondentListEmpty())
            target.SelectAllRespondents();
        target.ExportSelected(c.ExportName);
    } else if (c.SwitchExit) {
        c.SwitchExit = false;
        // Actions are allowed again before CloseProgram, and the Output-window step below is
        // skipped.
        CommandsAllowed = true;
        target.CloseProgram();
        return true;
    }

    CommandsAllowed = true;
    // An exit still pending skips bringing the Output window forward; for example, a Data report
    // to destination 0 followed by exit shows nothing.
    if (!c.SwitchExit && reportStep && c.ReportDestination == 0)
        target.ShowOutputWindow();
    return true;
}

} // namespace zeb
