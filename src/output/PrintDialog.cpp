#include "output/PrintDialog.h"

#include "output/PrinterExt.h"

#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace zeb::output {

std::optional<PrintRequest> ChoosePrint(QPrinter& printer, const PrintRequest& initial, QWidget* parent)
{
    printer.setCopyCount(initial.copies);
    printer.setCollateCopies(initial.collate);
    printer.setFromTo(initial.firstPage, initial.lastPage);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrder(initial.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(initial.firstPage, initial.lastPage);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintRequest request = initial;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        request.firstPage = std::clamp(printer.fromPage(), initial.firstPage, initial.lastPage);
        request.lastPage = std::clamp(printer.toPage(), request.firstPage, initial.lastPage);
    }
    request.copies = std::max(1, printer.copyCount());
    request.collate = printer.collateCopies();
    request.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    // Qt's dialog leaves odd or even for the printing system, which counts the pages it is handed
    // from 1: when the pages chosen start at an even page it writes the other one. The program
    // picks the pages by their number in the document and turns it back.
    const std::string pageSet = DialogJobOption(printer, "page-set");
    const bool countedFromEvenPage = printer.printRange() == QPrinter::PageRange && printer.fromPage() % 2 == 0;
    const bool odd = pageSet == (countedFromEvenPage ? "even" : "odd");
    const bool even = pageSet == (countedFromEvenPage ? "odd" : "even");
    request.pageSet = odd ? PageSet::Odd : even ? PageSet::Even : PageSet::All;
    for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
        request.pageRanges.emplace_back(range.from, range.to);
    return request;
}

} // namespace zeb::output
