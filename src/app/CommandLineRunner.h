#pragma once
// Carries out the command-line switches, one per idle pass, in a fixed order:
//   new database, open database, new output, open output, import, edit, administer, language,
//   Data report, Basic report, Development report, export, exit.
// Each switch's flag is cleared when it is taken up. While an action runs no other may start;
// an action that fails (throws) leaves actions forbidden, so the rest of an unattended run is
// not carried out on a half-done state and the program stays open for the user. An
// administration that is cancelled ends the command-line run the same way. Without a display
// "/A" throws at once: nobody is there to answer the questionnaire.

#include "platform/WinParam.h"

#include <string>

namespace zeb {

// What the switches act on: the database and output windows, seen from the main window.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual void NewDatabase(const std::string& name) = 0;
    virtual void OpenDatabase(const std::string& name) = 0;
    virtual void NewOutput(const std::string& name) = 0;
    virtual void OpenOutput(const std::string& name) = 0;
    virtual bool RespondentListEmpty() = 0;
    virtual void SelectAllRespondents() = 0;
    // An empty name asks with the import (export) dialog in the import folder; Cancel does
    // nothing. Questions per respondent are not asked.
    virtual void ImportFile(const std::string& name) = 0;
    virtual void ExportSelected(const std::string& name) = 0;
    virtual void EditSelected() = 0;
    // True when the administration was done.
    virtual bool AdministerSelected() = 0;
    virtual void SetReportLanguage(int language) = 0;
    // Report type 1 Development, 2 Basic, 3 Data for the selected respondents, all of them
    // without asking, to destination 0 Output window, 1 printer, 2 the PDF file.
    virtual void RunReports(int type, int destination, const std::string& pdfName) = 0;
    virtual void CloseProgram() = 0;
    // After a report pass to the Output window: bring it to the front with the caret in view.
    virtual void ShowOutputWindow() = 0;
};

class CommandLineRunner {
public:
    explicit CommandLineRunner(TWinParam commandLine) : CommandLine(std::move(commandLine)) {}

    TWinParam CommandLine;
    bool CommandsAllowed = true;
    // Without a display nobody can answer the questionnaire: "/A" is then an error.
    bool WithoutDisplay = false;

    // Takes up the first pending switch when actions are allowed. Returns true when one was
    // taken, so that the caller asks for another idle pass for the next one.
    bool RunNext(CommandTarget& target);

    bool Pending() const;
};

} // namespace zeb
