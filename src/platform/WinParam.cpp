/*
 * Turns each process argument after the first into switch flags and values on the TWinParam
 * fields. The first argument is used only as the program file for the default PDF name. Parse
 * picks the switch from an upper-cased copy of the argument but takes each value from the original
 * text, so file names keep their case. Arguments are handled in order, so a later switch
 * overwrites the values of an earlier one.
 */
#include "WinParam.h"

#include "FileRoutines.h"
#include "StringRoutines.h"

#include <charconv>

namespace zeb {

TWinParam::TWinParam(const std::vector<std::string>& arguments)
{
    // With no arguments at all, "zeb" stands in as the program file, so /F can still build a
    // default name.
    const std::string programFile = arguments.empty() ? std::string("zeb") : arguments.front();
    for (std::size_t i = 1; i < arguments.size(); ++i)
        Parse(arguments[i], programFile);
}

void TWinParam::Parse(const std::string& argument, const std::string& programFile)
{
    if (argument.size() < 2 || argument[0] != '/')
        return;
    const std::string upper = UpperCase(argument);
    const char first = upper[1];
    const char second = upper.size() > 2 ? upper[2] : '\0';
    // from3 is the text after the first switch letter ("/Iin.txt" gives "in.txt"); from4 skips two
    // letters ("/DOdata" gives "data"), and is empty when nothing follows them.
    const std::string from3 = argument.substr(2);
    const std::string from4 = argument.size() > 3 ? argument.substr(3) : std::string();

    switch (first) {
    case 'D':
        if (second == 'N') {
            SwitchNewDatabase = true;
            DatabaseName = from4;
        } else if (second == 'O') {
            SwitchOpenDatabase = true;
            DatabaseName = from4;
        }
        break;
    case 'O':
        if (second == 'N') {
            SwitchNewOutput = true;
            OutputName = from4;
        } else if (second == 'O') {
            SwitchOpenOutput = true;
            OutputName = from4;
        }
        break;
    case 'I':
        SwitchImport = true;
        ImportName = from3;
        break;
    case 'T':
        SwitchExport = true;
        ExportName = from3;
        break;
    case 'E':
        SwitchEdit = true;
        break;
    case 'A':
        SwitchAdminister = true;
        break;
    case 'L': {
        SwitchLanguage = true;
        int number = 0;
        const auto [end, ec] = std::from_chars(from3.data(), from3.data() + from3.size(), number);
        // The whole value must be a single digit: "/L3" gives 3, while "/L12", "/L" or "/Lx" give
        // 0 but still set SwitchLanguage.
        const bool valid = ec == std::errc() && end == from3.data() + from3.size() && number >= 0 && number <= 9;
        LanguageNumber = valid ? number : 0;
        break;
    }
    case 'R':
        if (second == 'S' || second == 'V')
            SwitchReportDevelopment = true;
        else if (second == 'B')
            SwitchReportBasic = true;
        else if (second == 'D')
            SwitchReportData = true;
        break;
    case 'P':
        // /P and /F share ReportDestination, so whichever comes last decides.
        ReportDestination = 1;
        break;
    case 'F': {
        ReportDestination = 2;
        // /F alone names the PDF after the program file: "zeb" gives "ZEB Report", then ".PDF" is
        // set as its extension.
        const std::string name = from3.empty() ? UpperCase(FileNameNoExt(programFile)) + " Report" : from3;
        PdfName = ChangeFileExt(name, ".PDF");
        break;
    }
    case 'X':
        SwitchExit = true;
        if (second == 'A')
            AutoConfirm = true;
        break;
    default:
        break;
    }
}

} // namespace zeb
