#include "output/PrinterExt.h"

#include "output/OutputUnits.h"
#include "output/PaperNames.h"
#include "output/Printers.h"

#include "platform/ZebError.h"

#include <QDir>
#include <QPageSize>
#include <QPrintEngine>

#include <algorithm>

namespace zeb::output {

namespace {

constexpr int PrinterErrorNumber = 2512;

// Where Qt's printer support keeps the job options of its print dialog for CUPS: a printer
// property of its own (names and values in turn).
constexpr auto DialogOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Options the program decides itself: the pages it prints (page set and list) and what
// Options() gives.
bool OwnOption(const std::string& name)
{
    for (const char* own :
         {"page-set", "page-ranges", "media", "copies", "Collate", "sides", "orientation-requested", "InputSlot"})
        if (name == own)
            return true;
    return false;
}

// The paper of a stored name the printer does not list (SetStoredPage).
QPageSize PaperNotListed(const QPrinterInfo& printer, const std::string& name)
{
    if (const std::optional<int> code = FindPaperCode(name)) {
        if (const std::optional<QPageSize> size = PaperSizeOfCode(*code))
            return *size;
        if (IsPrintersOwnPaper(*code) && printer.defaultPageSize().isValid())
            return printer.defaultPageSize();
    }
    return QPageSize(QPageSize::Letter);
}

} // namespace

JobOptions DialogJobOptions(QPrinter& printer)
{
    JobOptions options;
    const QStringList list = printer.printEngine()->property(DialogOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        options.emplace_back(ToUtf8(list[i]), ToUtf8(list[i + 1]));
    return options;
}

std::string DialogJobOption(QPrinter& printer, const std::string& name)
{
    for (const auto& [key, value] : DialogJobOptions(printer))
        if (key == name)
            return value;
    return {};
}

TPrinterExt::TPrinterExt(const std::string& printerName)
{
    const std::optional<QPrinterInfo> info = FindPrinter(printerName);
    if (!info)
        throw ZebError(PrinterErrorNumber, "No printer is installed.");
    m_printerName = ToUtf8(info->printerName());
    m_printer = std::make_unique<QPrinter>(*info, QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_spool.setFileTemplate(QDir::tempPath() + "/zeb-print-XXXXXX.prn");
    if (!m_spool.open())
        throw ZebError(PrinterErrorNumber, "Unable to create the print file for " + m_printerName + " in " +
                                               ToUtf8(QDir::tempPath()) + ".");
    m_spool.close();
    // A name that does not end in .pdf keeps the printer's own output: its pages, its margins.
    m_printer->setOutputFileName(m_spool.fileName());
}

TPrinterExt::~TPrinterExt() = default;

void TPrinterExt::SetStoredPage(const std::string& paperName, uint32_t orientation)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromUtf8(m_printerName));
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const int found = FindPaper(PaperChoices(sizes), paperName);
    m_printer->setPageSize(found >= 0 ? sizes[found] : PaperNotListed(info, paperName));
    m_printer->setPageOrientation(orientation > 0 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinterExt::SetBin(const std::string& name)
{
    const std::vector<DriverChoice> bins = PrinterBins(m_printerName);
    const int found = FindChoice(bins, name);
    m_binKeyword = found >= 0 ? bins[found].keyword : std::string();
}

void TPrinterExt::SetDuplex(int32_t duplex)
{
    m_duplexChosen = duplex >= 1 && duplex <= 3;
    switch (duplex) {
    case 1: m_printer->setDuplex(QPrinter::DuplexNone); break;
    case 2: m_printer->setDuplex(QPrinter::DuplexLongSide); break;
    case 3: m_printer->setDuplex(QPrinter::DuplexShortSide); break;
    default: break;
    }
}

void TPrinterExt::SetCopies(int32_t copies, bool collate)
{
    m_printer->setCopyCount(std::max(1, copies));
    m_printer->setCollateCopies(collate);
}

void TPrinterExt::SetJobTitle(const std::string& title)
{
    m_printer->setDocName(FromUtf8(title));
}

JobOptions TPrinterExt::Options() const
{
    JobOptions options;
    options.emplace_back("media", ToUtf8(m_printer->pageLayout().pageSize().key()));
    const int copies = m_printer->copyCount();
    options.emplace_back("copies", std::to_string(copies));
    if (copies > 1)
        options.emplace_back("Collate", m_printer->collateCopies() ? "True" : "False");
    if (m_duplexChosen) {
        // The printer's own answer: a printer that cannot print both sides stays one-sided.
        switch (m_printer->duplex()) {
        case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
        default: options.emplace_back("sides", "one-sided"); break;
        }
    }
    if (m_printer->pageLayout().orientation() == QPageLayout::Landscape)
        options.emplace_back("orientation-requested", "4");
    if (!m_binKeyword.empty())
        options.emplace_back("InputSlot", m_binKeyword);
    for (const auto& [name, value] : m_dialogOptions)
        if (!value.empty() && !OwnOption(name))
            options.emplace_back(name, value);
    return options;
}

void TPrinterExt::TakeDialogChoice()
{
    // The dialog clears the output file when a printer is chosen (Qt would then hand the job
    // over itself, unchecked) and sets one for "Print to File".
    m_toFile = m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
    if (m_toFile)
        return;
    m_printerName = ToUtf8(m_printer->printerName());
    m_dialogOptions = DialogJobOptions(*m_printer);
    m_printer->setOutputFileName(m_spool.fileName());
}

int TPrinterExt::Submit()
{
    if (m_toFile)
        return 0;
    return SubmitPrintFile(m_printerName, ToUtf8(m_spool.fileName()), ToUtf8(m_printer->docName()), Options());
}

} // namespace zeb::output
