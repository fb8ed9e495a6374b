#include "output/Pagination.h"

#include "output/DocumentFormats.h"
#include "output/DocumentObjects.h"
#include "output/OutputUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace zeb::output {

namespace {

// Resolution at which pages are counted: that of an ordinary laser printer.
constexpr double CountingDpi = 600;

} // namespace

std::unique_ptr<QTextDocument> PaginatedCopy(const QTextDocument& document, QPaintDevice* device, QSizeF pageInches)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(device);
    InstallObjectHandlers(copy.get());
    SetPageMargins(copy.get(), GetPageMargins(&document));
    copy->setDefaultFont(document.defaultFont());
    const double dpi = device ? device->logicalDpiY() : DocumentDpi();
    copy->setPageSize(pageInches * dpi);
    return copy;
}

void PaintPage(QPainter& painter, QTextDocument& pages, int page)
{
    const QSizeF size = pages.pageSize();
    const QRectF view(0, (page - 1) * size.height(), size.width(), size.height());
    painter.save();
    const double scale = painter.device()->logicalDpiY() / LayoutDpi(&pages);
    painter.scale(scale, scale);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    // Paragraph shading and borders are not the layout's: they are painted under and over the
    // text as the window paints them, without its page-break marks.
    PaintParagraphDecorations(painter, &pages, view, DecorationLayer::Under, false);
    pages.documentLayout()->draw(&painter, context);
    PaintParagraphDecorations(painter, &pages, view, DecorationLayer::Over, false);
    painter.restore();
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
