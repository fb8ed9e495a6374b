#pragma once
// Painting of what QTextDocument does not draw by itself: the drawing objects (rules, bars,
// pictures) and the paragraph decorations (borders, shading, page-break marks).
//
// Qt hands an object painter its rectangle in the coordinates of the layout's paint device
// (the zoomed screen, a printer, a PDF page), so every length here is scaled with the layout's
// resolution rather than the screen's.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QPainter;
class QTextDocument;

namespace zeb::output {

// Device pixels per inch of the document's layout.
double LayoutDpi(const QTextDocument* document);

class DocumentObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit DocumentObjectHandler(QObject* parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int positionInDocument,
                    const QTextFormat& format) override;

private:
    QImage Decoded(const QByteArray& data);

    QHash<QByteArray, QImage> m_images;
};

// What ParagraphDecorations paints: shading goes under the text, borders and page-break marks
// over it.
enum class DecorationLayer { Under, Over };

// Paints the decorations of the blocks that meet `clip` (layout coordinates). pageBreakMarks
// draws a dashed line where a page break starts a block (the screen only).
void PaintParagraphDecorations(QPainter& painter, const QTextDocument* document, const QRectF& clip,
                               DecorationLayer layer, bool pageBreakMarks);

} // namespace zeb::output
