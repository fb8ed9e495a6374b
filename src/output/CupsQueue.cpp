#include "output/CupsQueue.h"

#include "platform/ZebError.h"

#include <cups/cups.h>
// The bins are read from the printer's driver description (PPD): it is where CUPS keeps the
// driver's own bin names, for PPD printers and for the driverless ones it describes with one.
// Its functions are marked deprecated in favour of IPP attributes, which give only generic
// keywords without the names the driver shows.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

namespace zeb::output {

namespace {

constexpr int PrinterErrorNumber = 2512;

} // namespace

std::vector<DriverChoice> PrinterBins(const std::string& printer)
{
    std::vector<DriverChoice> bins;
    if (printer.empty())
        return bins;
    const char* ppdName = cupsGetPPD2(CUPS_HTTP_DEFAULT, printer.c_str());
    if (!ppdName)
        return bins;
    const std::string ppdFile = ppdName; // libcups's own buffer: copy before the next call
    if (ppd_file_t* ppd = ppdOpenFile(ppdFile.c_str())) {
        if (ppd_option_t* option = ppdFindOption(ppd, "InputSlot"))
            for (int i = 0; i < option->num_choices; ++i) {
                const ppd_choice_t& choice = option->choices[i];
                bins.push_back({choice.choice, choice.text[0] ? choice.text : choice.choice});
            }
        ppdClose(ppd);
    }
    unlink(ppdFile.c_str());
    return bins;
}

#pragma GCC diagnostic pop

int SubmitPrintFile(const std::string& printer, const std::string& fileName, const std::string& title,
                    const JobOptions& options)
{
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), fileName.c_str(), title.c_str(), count,
                                   cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0)
        throw ZebError(PrinterErrorNumber,
                       "The printer " + printer + " did not accept the print job: " + cupsLastErrorString());
    return job;
}

} // namespace zeb::output
