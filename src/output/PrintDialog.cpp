#include "output/PrintDialog.h"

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
    return request;
}

} // namespace zeb::output
