#pragma once
// TWinParam: the parsed command line. Built from the process arguments (the first is the
// program file); cheap, so the main window and the report run each build their own.
//
// Each argument must start with "/"; its switch letters (the second and, for some switches,
// the third character) are read without regard to letter case, and the rest of the argument is
// the switch's value. Unknown switches are ignored; a later switch of the same kind overwrites
// an earlier value. File names keep the letter case they were given in, because on this
// system's file systems case matters.

#include <string>
#include <vector>

namespace zeb {

class TWinParam {
public:
    TWinParam() = default;
    explicit TWinParam(const std::vector<std::string>& arguments);

    bool SwitchNewDatabase = false;      // /DN file
    bool SwitchOpenDatabase = false;     // /DO file
    std::string DatabaseName;
    bool SwitchNewOutput = false;        // /ON file
    bool SwitchOpenOutput = false;       // /OO file
    std::string OutputName;
    bool SwitchImport = false;           // /I [file]
    std::string ImportName;
    bool SwitchExport = false;           // /T [file]
    std::string ExportName;
    bool SwitchEdit = false;             // /E
    bool SwitchAdminister = false;       // /A
    bool SwitchLanguage = false;         // /L digits
    int LanguageNumber = 0;              // 0..9; anything else gives 0
    bool SwitchReportDevelopment = false; // /RS or /RV
    bool SwitchReportBasic = false;      // /RB
    bool SwitchReportData = false;       // /RD
    int ReportDestination = 0;           // 0 Output window, 1 printer (/P), 2 PDF file (/F)
    std::string PdfName;
    bool SwitchExit = false;             // /X
    bool AutoConfirm = false;            // /XA

private:
    void Parse(const std::string& argument, const std::string& programFile);
};

} // namespace zeb
