#pragma once
// Reports on the printer: the report settings' printer (the system's current printer when that
// one is not installed) with their copies, collation, paper, bin, orientation and duplex. The
// pages go to the printer's queue as one job when the report is complete; a report that fails
// half-way prints nothing.

#include "output/PageReport.h"

#include <memory>
#include <string>

namespace zeb {
class TDefaults;
}

namespace zeb::output {

class TPrinterExt;

class PrinterDestination : public PageDestination {
public:
    // The bin is the Output window's Bin, taken from the settings when the report was prepared.
    PrinterDestination(const TDefaults& settings, std::string bin);
    ~PrinterDestination() override;

    // Throws ZebError 2512 "No printer is installed." when there is no printer.
    QPagedPaintDevice& Open() override;
    // Hands the job to the queue; throws ZebError 2512 naming the printer when it is refused.
    void Close() override;
    void Discard() override;
    std::string OpenFailure() const override;

    // The printer set-up after Open, for tests and messages.
    const TPrinterExt* Printer() const { return m_printer.get(); }

private:
    const TDefaults& m_settings;
    std::string m_bin;
    std::unique_ptr<TPrinterExt> m_printer;
};

} // namespace zeb::output
