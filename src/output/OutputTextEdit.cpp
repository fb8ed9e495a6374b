/*
 * This file implements the Output editor. The constructor fixes paragraph direction, installs
 * object handlers and sets the wrap width. SetZoomPercent swaps the layout's paint device for a
 * 1x1 image at the zoomed resolution, then lays out the whole document again. paintEvent draws
 * paragraph decorations under and over QTextEdit's own painting, in document coordinates shifted
 * by the scroll position. Enter is routed through DocumentWriter::NewParagraph, and the clipboard
 * carries RTF besides plain text and HTML.
 */
#include "output/OutputTextEdit.h"

#include "output/DocumentFormats.h"
#include "output/DocumentObjects.h"
#include "output/DocumentWriter.h"
#include "output/OutputUnits.h"
#include "output/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocumentFragment>

#include <cmath>

namespace zeb::output {

namespace {

// Copying writes RTF under both names. Pasting accepts either and prefers text/rtf.
const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeAlternative = QStringLiteral("application/rtf");

} // namespace

OutputTextEdit::OutputTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setAcceptRichText(true);
    // Paragraphs run left to right unless their format says otherwise. Left to Qt, the
    // direction of a paragraph without one is found by reading its text each time the
    // paragraph is laid out or drawn, which costs more the longer the document grows.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    InstallObjectHandlers(document());
    ApplyPageWidth();
}

void OutputTextEdit::ApplyPageWidth()
{
    // At 100 percent the layout has no device of its own and uses DocumentDpi. Otherwise the zoom
    // image's resolution is used: at 150 percent of 96 dpi, 144 x 8.5 gives a 1224 pixel wrap
    // width.
    const double dpi = m_zoom == 100 ? DocumentDpi() : m_zoomDevice.logicalDpiY();
    setLineWrapColumnOrWidth(static_cast<int>(std::lround(LetterWidthInches * dpi)));
}

void OutputTextEdit::SetZoomPercent(int percent)
{
    // Returning early avoids relaying the whole document for an unchanged zoom.
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (percent == 100) {
        layout->setPaintDevice(nullptr);
    } else {
        m_zoomDevice = QImage(1, 1, QImage::Format_RGB32);
        const double dotsPerMeter = DocumentDpi() * percent / 100.0 / 0.0254;
        m_zoomDevice.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMeter)));
        m_zoomDevice.setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMeter)));
        layout->setPaintDevice(&m_zoomDevice);
    }
    ApplyPageWidth();
    // Every block is marked dirty so all of them are laid out again at the new resolution.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void OutputTextEdit::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::FontChange) {
        QTextEdit::changeEvent(event);
        return;
    }
    // The document font is kept before QTextEdit handles the change and restored only when the
    // handler replaced it.
    const QFont documentFont = document()->defaultFont();
    QTextEdit::changeEvent(event);
    if (document()->defaultFont() != documentFont)
        document()->setDefaultFont(documentFont);
}

void OutputTextEdit::paintEvent(QPaintEvent* event)
{
    // Decorations are painted in document coordinates. The clip is shifted by the scroll offset,
    // and the painter is shifted back by the same amount.
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF clip = QRectF(event->rect()).translated(offset);
    {
        QPainter painter(viewport());
        painter.translate(-offset);
        PaintParagraphDecorations(painter, document(), clip, DecorationLayer::Under, true);
    }
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.translate(-offset);
    PaintParagraphDecorations(painter, document(), clip, DecorationLayer::Over, true);
}

void OutputTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified Return or Enter in an editable editor is handled here. Shift or Ctrl with
    // Enter goes to QTextEdit.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && !isReadOnly();
    if (!enter) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // A new paragraph does not inherit the page break that starts the one it was split from.
    QTextCursor cursor = textCursor();
    // One edit block makes deleting the selection and splitting the paragraph a single undo step.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    DocumentWriter::NewParagraph(cursor, cursor.charFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* OutputTextEdit::createMimeDataFromSelection() const
{
    // Qt's own mime data lists a fixed set of formats, so the RTF goes into plain mime data.
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    QString text = fragment.toPlainText();
    // Embedded objects appear as replacement characters in the plain text, so they are stripped
    // from it.
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    data->setHtml(fragment.toHtml());
    // The selection goes into a scratch document with the editor's default font and page margins,
    // so the RTF carries both.
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    SetPageMargins(&copy, GetPageMargins(document()));
    QTextCursor(&copy).insertFragment(fragment);
    const QByteArray rtf = WriteRtf(copy);
    data->setData(RtfMime, rtf);
    data->setData(RtfMimeAlternative, rtf);
    return data;
}

bool OutputTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(RtfMime) || source->hasFormat(RtfMimeAlternative) ||
           QTextEdit::canInsertFromMimeData(source);
}

void OutputTextEdit::insertFromMimeData(const QMimeData* source)
{
    // text/rtf is tried first. When neither RTF name is present, QTextEdit inserts HTML or text as
    // usual.
    const QString format = source->hasFormat(RtfMime) ? RtfMime : RtfMimeAlternative;
    if (!source->hasFormat(format)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    ReadRtf(source->data(format), cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zeb::output
