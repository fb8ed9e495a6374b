#pragma once
// The installed printers and what each one offers, as the page set-up dialog lists them and
// printing selects them: printers by name, paper sizes and bins by the driver's names.

#include "output/CupsQueue.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <optional>
#include <string>
#include <vector>

namespace zeb::output {

std::vector<std::string> InstalledPrinters();

// The system's current printer: its default printer, else the first installed one; empty when
// no printer is installed.
std::string CurrentPrinter();

// The installed printer of that name, else the current printer; nothing when no printer is
// installed at all.
std::optional<QPrinterInfo> FindPrinter(const std::string& name);

// The paper sizes the printer offers (keyword "Letter", name "US Letter"), in its order.
std::vector<DriverChoice> PrinterPapers(const std::string& printer);
std::vector<DriverChoice> PaperChoices(const QList<QPageSize>& sizes);

std::vector<std::string> ChoiceNames(const std::vector<DriverChoice>& choices);

// Where a stored name stands in the list: the entry shown with exactly that name, else the first
// whose name or keyword equals it without regard to letter case (settings written on Windows say
// "LETTER", "UPPER"); -1 when none does.
int FindChoice(const std::vector<DriverChoice>& choices, const std::string& name);

// Where a stored paper name stands in the printer's papers (QPageSize keys as keywords): as
// FindChoice, else, for a Windows paper name ("A4 Sheet, 210- by 297-millimeters"), the paper of
// that size; -1 when none does.
int FindPaper(const std::vector<DriverChoice>& papers, const std::string& name);
// Where a paper stored for the page set-up dialog stands in the printer's papers: as FindPaper,
// else, for the names that mean the printer's own paper ("Default", "Custom"), its default paper;
// -1 when none does.
int FindStoredPaper(const std::string& printer, const std::vector<DriverChoice>& papers, const std::string& name);

} // namespace zeb::output
