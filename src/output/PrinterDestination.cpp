/*
 * Sends a page report to the printer. Open builds a TPrinterExt from the stored settings and the
 * bin, and returns its QPrinter for painting. Close submits the spooled pages as one job. Discard
 * destroys the set-up without submitting anything.
 */
#include "output/PrinterDestination.h"

#include "output/PrinterExt.h"

#include "platform/Defaults.h"

namespace zeb::output {

PrinterDestination::PrinterDestination(const TDefaults& settings, std::string bin)
    : m_settings(settings), m_bin(std::move(bin))
{
}

PrinterDestination::~PrinterDestination() = default;

QPagedPaintDevice& PrinterDestination::Open()
{
    m_printer = std::make_unique<TPrinterExt>(m_settings.DefaultPrinter);
    m_printer->SetJobTitle(PdfDestination::JobTitle);
    // Copies are stored unsigned, so they are clamped to INT32_MAX before the cast; a huge stored
    // count cannot wrap to a negative number.
    m_printer->SetCopies(static_cast<int32_t>(std::min<uint32_t>(m_settings.Copies, INT32_MAX)), m_settings.Collate);
    m_printer->SetBin(m_bin);
    m_printer->SetStoredPage(m_settings.PaperType, m_settings.Orientation);
    m_printer->SetDuplex(m_settings.Duplex);
    return m_printer->Printer();
}

void PrinterDestination::Close()
{
    if (m_printer)
        m_printer->Submit();
    m_printer.reset();
}

void PrinterDestination::Discard()
{
    m_printer.reset();
}

std::string PrinterDestination::OpenFailure() const
{
    return "Unable to start printing on " + (m_printer ? m_printer->PrinterName() : m_settings.DefaultPrinter) + ".";
}

} // namespace zeb::output
