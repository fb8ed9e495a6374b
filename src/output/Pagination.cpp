#include "output/Pagination.h"

#include "output/DocumentFormats.h"
#include "output/OutputUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

namespace zeb::output {

namespace {

// Resolution at which pages are counted: that of an ordinary laser printer.
constexpr double CountingDpi = 600;

} // namespace

std::unique_ptr<QTextDocument> PaginatedCopy(const QTextDocument& document, QPaintDevice* device)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(device);
    InstallObjectHandlers(copy.get());
    SetPageMargins(copy.get(), GetPageMargins(&document));
    copy->setDefaultFont(document.defaultFont());
    const double dpi = device ? device->logicalDpiY() : DocumentDpi();
    copy->setPageSize(QSizeF(LetterWidthInches * dpi, LetterHeightInches * dpi));
    return copy;
}

int PageCount(const QTextDocument& document)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(CountingDpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return PaginatedCopy(document, &device)->pageCount();
}

} // namespace zeb::output
