#include "output/PrintDialog.h"

#include "output/PrinterExt.h"

#include <QPrintDialog>
#include <QStringList>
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
    const std::string pageSet = DialogJobOption(printer, "page-set");
    request.pageSet = pageSet == "odd" ? PageSet::Odd : pageSet == "even" ? PageSet::Even : PageSet::All;
    request.pageRanges = ParsePageRanges(DialogJobOption(printer, "page-ranges"));
    return request;
}

std::vector<std::pair<int, int>> ParsePageRanges(const std::string& text)
{
    std::vector<std::pair<int, int>> ranges;
    for (const QString& part : QString::fromStdString(text).split(',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.split('-');
        bool firstOk = false;
        bool lastOk = ends.size() == 1;
        const int first = ends.front().trimmed().toInt(&firstOk);
        const int last = ends.size() == 2 ? ends.back().trimmed().toInt(&lastOk) : first;
        if (ends.size() <= 2 && firstOk && lastOk && first >= 1 && last >= first)
            ranges.emplace_back(first, last);
    }
    return ranges;
}

} // namespace zeb::output
