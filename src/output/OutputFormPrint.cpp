// The Output window's Print command: the document printed page by page on the report settings'
// printer and paper, with the page range, copies and collation of the print dialog.

#include "output/OutputForm.h"

#include "output/OutputTextEdit.h"
#include "output/Pagination.h"
#include "output/PrintForm.h"
#include "output/PrinterExt.h"

#include "platform/Defaults.h"
#include "platform/ZebError.h"

#include <QTextDocument>

#include <algorithm>

namespace zeb::output {

namespace {

constexpr int PrinterErrorNumber = 2512;

// The document laid out on the printer's paper as it stands now (the print dialog may change
// printer or paper). It is laid out as the window lays it out, at the screen's resolution, and
// scaled onto the printer: Qt's layout for a printer scales tab stops but not paragraph indents,
// which would move every indented line and hanging paragraph of a report.
std::unique_ptr<QTextDocument> PrinterPages(const QTextDocument& document, QPrinter& printer)
{
    return PaginatedCopy(document, nullptr, printer.pageLayout().fullRect(QPageLayout::Inch).size());
}

} // namespace

void TOutputForm::Print()
{
    try {
        const TDefaults& settings = Settings();
        TPrinterExt printer(settings.DefaultPrinter);
        printer.SetJobTitle(PdfDestination::JobTitle);
        // The paper and its orientation are those of the page set-up.
        printer.SetStoredPage(settings.PaperType, settings.Orientation);
        printer.SetDuplex(settings.Duplex);

        std::unique_ptr<QTextDocument> pages = PrinterPages(*m_edit->document(), printer.Printer());
        PrintRequest initial;
        initial.lastPage = pages->pageCount();
        initial.copies = static_cast<int>(std::clamp<uint32_t>(settings.Copies, 1, INT32_MAX));
        initial.collate = settings.Collate;
        const std::optional<PrintRequest> request = m_choosePrint ? m_choosePrint(printer.Printer(), initial)
                                                                  : ChoosePrint(printer.Printer(), initial, this);
        if (!request)
            return;
        printer.TakeDialogChoice();
        // The print dialog puts the printer's own default paper back (its driver settings start
        // from the driver's defaults): the page set-up's paper is set again, on the printer
        // chosen there, and the document laid out again for it; a range past its end is cut
        // there.
        printer.SetStoredPage(settings.PaperType, settings.Orientation);
        pages = PrinterPages(*m_edit->document(), printer.Printer());
        PrintRequest chosen = *request;
        chosen.lastPage = std::min(request->lastPage, pages->pageCount());
        chosen.firstPage = std::min(request->firstPage, chosen.lastPage);
        // Odd or even pages, or a list of pages, that the document does not have ("Even Pages"
        // of a one-page document): the user is told, rather than nothing printing unannounced.
        if (PrintOrder(chosen).empty())
            throw ZebError(PrinterErrorNumber, "Nothing was printed: the document has none of the pages chosen in "
                                               "the print dialog.");

        // The program makes the copies, so that collation is the same on every printer.
        printer.SetCopies(1, false);
        if (m_showHint)
            m_showHint("Printing Report");
        const bool changed = ReportChanged();
        int printed = 0;
        {
            TPrintForm form(*pages, printer.Printer(), chosen, this);
            form.exec();
            printed = form.PagesPrinted();
        }
        SetReportChanged(changed);
        // Cancelled before the first page: no job (an empty document would print a blank sheet).
        if (printed > 0)
            printer.Submit();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

} // namespace zeb::output
