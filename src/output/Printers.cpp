/*
 * Lists the installed printers through QPrinterInfo and matches stored names against a printer's
 * papers and bins. FindPrinter falls back from the named printer to CurrentPrinter. FindChoice,
 * FindPaper and FindStoredPaper widen the match step by step: exact name, then name or keyword
 * regardless of case, then the size of a Windows paper name, then the printer's default paper.
 * Each returns an index into the list, or -1.
 */
#include "output/Printers.h"

#include "output/OutputUnits.h"
#include "output/PaperNames.h"

#include "platform/StringRoutines.h"

namespace zeb::output {

std::vector<std::string> InstalledPrinters()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(ToUtf8(name));
    return names;
}

std::string CurrentPrinter()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // An empty default name means no default printer is set, so the first installed printer stands
    // in.
    if (!name.isEmpty())
        return ToUtf8(name);
    const std::vector<std::string> names = InstalledPrinters();
    return names.empty() ? std::string() : names.front();
}

std::optional<QPrinterInfo> FindPrinter(const std::string& name)
{
    // An empty name skips the lookup and goes straight to the current printer.
    if (!name.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(name));
        if (!info.isNull())
            return info;
    }
    const std::string current = CurrentPrinter();
    if (current.empty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(current));
    // Null info for the current printer's name is treated the same as having no printer.
    if (info.isNull())
        return std::nullopt;
    return info;
}

std::vector<DriverChoice> PrinterPapers(const std::string& printer)
{
    if (printer.empty())
        return {};
    return PaperChoices(QPrinterInfo::printerInfo(FromUtf8(printer)).supportedPageSizes());
}

std::vector<DriverChoice> PaperChoices(const QList<QPageSize>& sizes)
{
    std::vector<DriverChoice> papers;
    for (const QPageSize& size : sizes)
        papers.push_back({ToUtf8(size.key()), ToUtf8(size.name())});
    return papers;
}

std::vector<std::string> ChoiceNames(const std::vector<DriverChoice>& choices)
{
    std::vector<std::string> names;
    for (const DriverChoice& choice : choices)
        names.push_back(choice.name);
    return names;
}

int FindChoice(const std::vector<DriverChoice>& choices, const std::string& name)
{
    // The exact pass runs first, so when a list holds both "Letter" and "LETTER", the entry
    // spelled as stored wins.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].name == name)
            return static_cast<int>(i);
    const std::string upper = UpperCase(name);
    for (size_t i = 0; i < choices.size(); ++i)
        if (UpperCase(choices[i].name) == upper || UpperCase(choices[i].keyword) == upper)
            return static_cast<int>(i);
    return -1;
}

int FindPaper(const std::vector<DriverChoice>& papers, const std::string& name)
{
    const int found = FindChoice(papers, name);
    if (found >= 0)
        return found;
    const std::optional<int> code = FindPaperCode(name);
    const std::optional<QPageSize> size = code ? PaperSizeOfCode(*code) : std::nullopt;
    if (!size)
        return -1;
    // PaperChoices stores the QPageSize key as the keyword, so a size found from a Windows paper
    // name is compared by key.
    for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i].keyword == ToUtf8(size->key()))
            return static_cast<int>(i);
    return -1;
}

int FindStoredPaper(const std::string& printer, const std::vector<DriverChoice>& papers, const std::string& name)
{
    const int found = FindPaper(papers, name);
    const std::optional<int> code = FindPaperCode(name);
    // Only names whose code means the printer's own paper go on to the default-paper lookup; every
    // other hit or miss is returned as FindPaper gave it.
    if (found >= 0 || !code || !IsPrintersOwnPaper(*code))
        return found;
    const QPageSize paper = QPrinterInfo::printerInfo(FromUtf8(printer)).defaultPageSize();
    return paper.isValid() ? FindChoice(papers, ToUtf8(paper.key())) : -1;
}

} // namespace zeb::output
