/*
 * Paints the parts of the output document that Qt leaves undrawn: rules, bars and pictures that
 * sit in the text as object characters, and the borders, shading and page-break marks of
 * paragraphs. Qt calls DocumentObjectHandler for each object character: intrinsicSize reserves
 * room in the line, then drawObject paints into that room. PaintParagraphDecorations is called
 * once with the Under layer and once with the Over layer, and it walks the laid-out blocks that
 * meet the clip. Every length is converted with the layout's resolution, so the same code serves
 * the screen, printers and PDF pages.
 */
#include "output/DocumentObjects.h"

#include "output/DocumentFormats.h"
#include "output/OutputUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace zeb::output {

namespace {

// Rules, borders and frames are 0.01 inch wide, as on paper; never thinner than one pixel.
constexpr double LineWidthInches = 0.01;
// Boxes stand this far outside the text they surround.
constexpr double BoxPaddingInches = 0.02;
// Decoded pictures kept for repainting.
constexpr int ImageCacheLimit = 32;

double Scale(const QTextDocument* document)
{
    // The ratio that turns document units, such as frame and block margins, into layout device
    // units.
    return LayoutDpi(document) / DocumentDpi();
}

QPen LinePen(const QColor& colour, double dpi)
{
    QPen pen(colour);
    // At 96 dpi, 0.01 inch is 0.96 px and is raised to 1 px; at 600 dpi it is 6 px. The flat cap
    // makes a line stop exactly at its end points.
    pen.setWidthF(std::max(1.0, LineWidthInches * dpi));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Left edge of the page's text area in layout coordinates.
double ContentLeft(const QTextDocument* document)
{
    const QTextFrameFormat root = document->rootFrame()->frameFormat();
    // The root frame's margin, border and padding are in document units, so their sum is scaled
    // before use.
    return (root.leftMargin() + root.border() + root.padding()) * Scale(document);
}

double ContentRight(const QTextDocument* document)
{
    const QTextFrameFormat root = document->rootFrame()->frameFormat();
    return document->pageSize().width() - (root.rightMargin() + root.border() + root.padding()) * Scale(document);
}

} // namespace

double LayoutDpi(const QTextDocument* document)
{
    const QPaintDevice* device = document ? document->documentLayout()->paintDevice() : nullptr;
    // Falls back to the document resolution when there is no document or the layout has no paint
    // device, which makes the scale 1.
    return device ? device->logicalDpiY() : DocumentDpi();
}

QImage DocumentObjectHandler::Decoded(const QByteArray& data)
{
    // The cache is keyed by the encoded bytes, so identical pictures share one decoded image.
    auto found = m_images.constFind(data);
    if (found != m_images.constEnd())
        return *found;
    // A full cache is emptied outright rather than trimmed one entry at a time.
    if (m_images.size() >= ImageCacheLimit)
        m_images.clear();
    QImage image = QImage::fromData(data);
    // A failed decode is stored too, so bytes that cannot be decoded are not parsed again on every
    // repaint.
    m_images.insert(data, image);
    return image;
}

QSizeF DocumentObjectHandler::intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format)
{
    if (!IsPicture(format)) {
        // A shape takes no room in its line; alone in its paragraph it stands for an empty line,
        // as high as the size the line was ended in, as on paper.
        const QTextBlock block = document->findBlock(positionInDocument);
        // A length of 2 means the block holds only this object character plus the paragraph
        // separator.
        if (block.length() != 2)
            return QSizeF(0, 0);
        // The paragraph mark's character format gives the height. The writer sets that format when
        // it ends a line, so an empty line keeps the size it was written in.
        return QSizeF(0, QFontMetricsF(block.charFormat().font(), document->documentLayout()->paintDevice()).height());
    }
    const PictureValues picture = ReadPicture(format);
    const double dpi = LayoutDpi(document);
    return QSizeF(TwipsToInches(picture.widthTwips) * dpi, TwipsToInches(picture.heightTwips) * dpi);
}

void DocumentObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                       const QTextFormat& format)
{
    const double dpi = LayoutDpi(document);
    painter->save();
    if (IsShape(format)) {
        const ShapeValues shape = ReadShape(format);
        // Horizontal placement counts from the page's text area, not from the character's own
        // rectangle, so shapes line up regardless of where in the line they were inserted.
        const double x = ContentLeft(document) + TwipsToInches(shape.leftTwips) * dpi;
        const double y = rect.top() + TwipsToInches(shape.topTwips) * dpi;
        const double width = TwipsToInches(shape.widthTwips) * dpi;
        const QColor colour = ColourFromWindows(shape.colour);
        if (shape.kind == ShapeKind::Rule) {
            painter->setPen(LinePen(colour, dpi));
            painter->drawLine(QPointF(x, y), QPointF(x + width, y));
        } else {
            const double height = TwipsToInches(shape.heightTwips) * dpi;
            painter->fillRect(QRectF(x, y, width, height), colour);
        }
    } else if (IsPicture(format)) {
        const PictureValues picture = ReadPicture(format);
        const QImage image = Decoded(picture.data);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::LosslessImageRendering);
        // If the image cannot be decoded, only the frame, if any, is drawn.
        if (!image.isNull())
            painter->drawImage(rect, image);
        if (picture.framed) {
            const QPen pen = LinePen(Qt::black, dpi);
            const double half = pen.widthF() / 2;
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // Insetting by half the pen width keeps the whole stroke inside the picture's
            // rectangle.
            painter->drawRect(rect.adjusted(half, half, -half, -half));
        }
    }
    painter->restore();
}

namespace {

bool SameBox(const QTextBlockFormat& a, const QTextBlockFormat& b)
{
    // Only b's page break is tested: a block that starts a new page opens a new box, even when its
    // format matches the block above.
    return BorderBits(a) == BorderBits(b) && ShadingPercent(a) == ShadingPercent(b) &&
           a.leftMargin() == b.leftMargin() && a.rightMargin() == b.rightMargin() &&
           !(b.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

} // namespace

void PaintParagraphDecorations(QPainter& painter, const QTextDocument* document, const QRectF& clip,
                               DecorationLayer layer, bool pageBreakMarks)
{
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const double dpi = LayoutDpi(document);
    const double scale = Scale(document);
    const double padding = BoxPaddingInches * dpi;
    const double contentLeft = ContentLeft(document);
    const double contentRight = ContentRight(document);

    // The fuzzy hit test can return -1 when nothing is hit, which is why the result is clamped to
    // 0 below.
    int position = layout->hitTest(clip.topLeft(), Qt::FuzzyHit);
    QTextBlock block = document->findBlock(std::max(0, position));
    // The block above may be the top of a box that reaches into the clip.
    if (block.previous().isValid())
        block = block.previous();

    painter.save();
    for (; block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        // The padding allowance lets a box whose top padding pokes up into the clip still be
        // painted.
        if (rect.top() > clip.bottom() + padding)
            break;
        const QTextBlockFormat format = block.blockFormat();
        if (layer == DecorationLayer::Over && pageBreakMarks &&
            (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && block.previous().isValid()) {
            QPen pen(QColor(128, 128, 128));
            pen.setStyle(Qt::DashLine);
            painter.setPen(pen);
            // The dash goes one pixel above the block and across the full page width. The first
            // block is skipped because no break marks it.
            const double y = rect.top() - 1;
            painter.drawLine(QPointF(0, y), QPointF(document->pageSize().width(), y));
        }
        const int32_t borders = BorderBits(format);
        const int32_t shading = ShadingPercent(format);
        if (borders == 0 && shading == 0)
            continue;
        // A run of consecutive blocks that share a box is treated as one box. Only its first block
        // gets top padding and a top border, and only its last block gets a bottom border.
        const bool first = !block.previous().isValid() || !SameBox(block.previous().blockFormat(), format);
        const bool last = !block.next().isValid() || !SameBox(format, block.next().blockFormat());
        const double left = contentLeft + format.leftMargin() * scale - padding;
        const double right = contentRight - format.rightMargin() * scale + padding;
        const double top = first ? rect.top() - padding : rect.top();
        // Middle blocks stretch down to the next block's top, so shading and side lines bridge the
        // spacing between paragraphs without gaps.
        const double bottom = last ? rect.bottom() : layout->blockBoundingRect(block.next()).top();
        if (layer == DecorationLayer::Under) {
            if (shading > 0) {
                // The grey level is rounded to the nearest value. For 25%, (6375 + 50) / 100 = 64,
                // so grey is 191. At 100% or more it is 0, which is black.
                const int grey = 255 - (255 * std::min(shading, 100) + 50) / 100;
                painter.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)), QColor(grey, grey, grey));
            }
            continue;
        }
        painter.setPen(LinePen(Qt::black, dpi));
        // Side lines are drawn on every block of the box. This keeps them continuous across
        // blocks.
        if (borders & BorderLeftBit)
            painter.drawLine(QPointF(left, top), QPointF(left, bottom));
        if (borders & BorderRightBit)
            painter.drawLine(QPointF(right, top), QPointF(right, bottom));
        if ((borders & BorderTopBit) && first)
            painter.drawLine(QPointF(left, top), QPointF(right, top));
        if ((borders & BorderBottomBit) && last)
            painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    }
    painter.restore();
}

} // namespace zeb::output
