#pragma once
// The two things the printing system is asked directly, past Qt's printer support: the paper
// bins of a printer (Qt has no portable list of them) and the hand-over of a finished print
// file to a printer's queue (Qt hands it over without telling whether the queue took it).
// Both go to the CUPS server of the session (CUPS_SERVER, client.conf, or the local one).

#include <string>
#include <utility>
#include <vector>

namespace zeb::output {

// One choice the printer's driver offers (a paper size, a bin): the keyword a job selects it
// with and the text people read ("Upper", "Upper Tray").
struct DriverChoice {
    std::string keyword;
    std::string name;

    bool operator==(const DriverChoice&) const = default;
};

// The printer's bins, in the driver's order; empty when it offers no choice of bin.
std::vector<DriverChoice> PrinterBins(const std::string& printer);

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// Hands a print file (PDF) to the printer's queue under the job title. Returns the job number.
// Throws ZebError 2512 naming the printer when the queue refuses the job.
int SubmitPrintFile(const std::string& printer, const std::string& fileName, const std::string& title,
                    const JobOptions& options);

} // namespace zeb::output
