// The Output window's Print command: the document printed page by page on the report settings'
// printer and paper, with the page range, copies and collation of the print dialog.

#include "output/OutputForm.h"

#include "output/OutputTextEdit.h"
#include "output/Pagination.h"
#include "output/PaperNames.h"
#include "output/PrintForm.h"
#include "output/PrinterExt.h"

#include "platform/Defaults.h"

#include <QTextDocument>

#include <algorithm>

namespace zeb::output {

namespace {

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
        // The paper and its orientation are those of the page set-up. Paper names written on
        // Windows give their paper by code; any other name is the printer's own name for a
        // paper (the page set-up dialog lists those), Letter when the printer does not have it.
        const auto setPaper = [&] {
            printer.SetOrientation(static_cast<int32_t>(std::min<uint32_t>(settings.Orientation, INT32_MAX)));
            if (const std::optional<int> code = FindPaperCode(settings.PaperType))
                printer.SetPaperCode(*code);
            else
                printer.SetPaperName(settings.PaperType);
        };
        setPaper();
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
        setPaper();
        pages = PrinterPages(*m_edit->document(), printer.Printer());
        PrintRequest chosen = *request;
        chosen.lastPage = std::min(request->lastPage, pages->pageCount());
        chosen.firstPage = std::min(request->firstPage, chosen.lastPage);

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
