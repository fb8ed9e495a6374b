/*
 * Carries out the writer contract against the Output window's document: text with character
 * styles, paragraph formats, tab stops, page breaks, shapes and pictures, all given in inches and
 * stored in twips. Writes go through the host's cursor unless a batch is open. Inside a batch, the
 * first write opens one undo edit block on a private cursor copy. CloseEdit ends that block and
 * hands the cursor back to the host when the outermost batch ends, or when painting or a refresh
 * is requested. Prepare should run before writing, because it sets the base character values that
 * WriteText starts from.
 */
#include "output/DocumentWriter.h"

#include "output/OutputUnits.h"
#include "output/ReportPicture.h"

#include "platform/Defaults.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zeb::output {

namespace {

QList<QTextOption::Tab> SortedTabs(QList<QTextOption::Tab> tabs)
{
    // The sort is stable, so tabs at the same position keep the order in which they were added.
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
    return tabs;
}

} // namespace

void DocumentWriter::Prepare(const TDefaults& settings)
{
    QTextDocument* document = m_host.Document();
    PageMargins margins;
    margins.leftTwips = InchesToTwips(settings.LeftMargin);
    margins.rightTwips = InchesToTwips(settings.RightMargin);
    margins.topTwips = InchesToTwips(settings.TopMargin);
    margins.bottomTwips = InchesToTwips(settings.BottomMargin);
    // Changing the margins or the default font lays the whole document out again, so this is
    // done only when they change, not for every report appended.
    if (!(GetPageMargins(document) == margins))
        SetPageMargins(document, margins);

    m_base = CharacterValues{};
    m_base.face = settings.OutputFont.Name;
    // A font size of zero or less falls back to 12 points.
    m_base.points = settings.OutputFont.Size > 0 ? settings.OutputFont.Size : 12;
    m_base.colour = settings.OutputFont.Color;
    QFont font(FromUtf8(m_base.face));
    font.setPointSizeF(m_base.points);
    // Setting the default font triggers a relayout, so it is only set when the font differs.
    if (document->defaultFont() != font)
        document->setDefaultFont(font);
}

void DocumentWriter::BeginBatch()
{
    ++m_batchDepth;
}

void DocumentWriter::EndBatch()
{
    // Batches nest, so only the end of the outermost one closes the edit. An EndBatch call with no
    // open batch is ignored.
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        CloseEdit();
}

QTextCursor DocumentWriter::Cursor()
{
    // While an edit block is open, writes must go through the private cursor that owns the block;
    // otherwise they use the host's cursor.
    return m_editOpen ? m_cursor : m_host.Cursor();
}

void DocumentWriter::SetCursor(const QTextCursor& cursor)
{
    if (m_editOpen)
        m_cursor = cursor;
    else
        m_host.SetCursor(cursor);
}

void DocumentWriter::OpenEdit()
{
    // Outside a batch, no edit block is opened and each write acts on the host cursor on its own.
    if (m_batchDepth == 0 || m_editOpen)
        return;
    m_cursor = m_host.Cursor();
    m_cursor.beginEditBlock();
    m_editOpen = true;
}

void DocumentWriter::CloseEdit()
{
    if (!m_editOpen)
        return;
    // The flag is cleared first, so the cursor returned to the host is the one that just ended the
    // block.
    m_editOpen = false;
    m_cursor.endEditBlock();
    m_host.SetCursor(m_cursor);
}

void DocumentWriter::ApplyBlockFormat(const QTextBlockFormat& format)
{
    OpenEdit();
    QTextCursor cursor = Cursor();
    cursor.setBlockFormat(format);
    SetCursor(cursor);
}

void DocumentWriter::SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent,
                                  double leftIndent, double firstIndent)
{
    ParagraphValues values;
    values.alignment = alignment;
    values.borders = borders;
    values.shading = shading;
    values.rightTwips = InchesToTwips(rightIndent);
    values.leftTwips = InchesToTwips(leftIndent);
    values.firstTwips = InchesToTwips(firstIndent);
    // Starting from the current block format preserves the page break and tab stops, which
    // ApplyParagraphValues leaves in place.
    QTextBlockFormat format = Cursor().blockFormat();
    ApplyParagraphValues(format, values);
    ApplyBlockFormat(format);
}

void DocumentWriter::ResetParagraph()
{
    // The default paragraph: no indents, no borders, no tab stops; a page break stays.
    QTextBlockFormat format = Cursor().blockFormat();
    ApplyParagraphValues(format, ParagraphValues{});
    // ParagraphValues has no tab stops, so the tab stops are removed separately.
    format.clearProperty(QTextFormat::TabPositions);
    ApplyBlockFormat(format);
}

void DocumentWriter::BeginHeading()
{
    // The heading is centred and boxed, with 1-inch left and right indents. Its first-line indent
    // is also 1 inch from the margin, so the first line starts level with the rest.
    SetParagraph(AlignCentre, BorderBox, 0, 1, 1, 1);
}

void DocumentWriter::EndParagraph()
{
    ResetParagraph();
}

void DocumentWriter::SetTabStop(int32_t kind, bool clearFirst, double position)
{
    QTextBlockFormat format = Cursor().blockFormat();
    // Existing stops are read relative to the margin, the same measure the new stop uses, before
    // being merged.
    QList<QTextOption::Tab> tabs = clearFirst ? QList<QTextOption::Tab>{} : MarginTabs(format);
    QTextOption::Tab tab;
    tab.position = TwipsToDocument(InchesToTwips(position));
    switch (kind) {
    case TabRight:
        tab.type = QTextOption::RightTab;
        break;
    case TabCentre:
        tab.type = QTextOption::CenterTab;
        break;
    case TabDecimal:
        // A decimal stop aligns on the period character.
        tab.type = QTextOption::DelimiterTab;
        tab.delimiter = QLatin1Char('.');
        break;
    // Unknown kinds give a left tab.
    default:
        tab.type = QTextOption::LeftTab;
        break;
    }
    tabs.append(tab);
    SetMarginTabs(format, SortedTabs(tabs));
    ApplyBlockFormat(format);
}

void DocumentWriter::NewParagraph(QTextCursor& cursor, const QTextCharFormat& markFormat)
{
    // The mark of the paragraph being ended takes the format, so that an empty line is as
    // high as the size it was written in.
    cursor.setBlockCharFormat(markFormat);
    QTextBlockFormat format = cursor.blockFormat();
    // Without this, the new paragraph would inherit a page break from the one being ended and
    // would start another page.
    format.clearProperty(QTextFormat::PageBreakPolicy);
    cursor.insertBlock(format, markFormat);
}

void DocumentWriter::InsertPageBreak(QTextCursor& cursor)
{
    // Mid-paragraph, the paragraph is split first, so the break falls before the text that
    // follows. At the start of a block, the break goes on that block and no empty paragraph is
    // added.
    if (!cursor.atBlockStart()) {
        QTextBlockFormat format = cursor.blockFormat();
        format.clearProperty(QTextFormat::PageBreakPolicy);
        cursor.insertBlock(format, cursor.charFormat());
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

void DocumentWriter::WriteText(const std::string& text, int32_t size, bool endLine, int32_t style)
{
    CharacterValues values = m_base;
    // A size of zero or less is relative to the base size. With a base of 10, a size of -2 gives
    // 12 points and a size of 0 gives 10.
    values.points = size <= 0 ? m_base.points - size : size;
    values.bold = (style & StyleBold) != 0;
    values.italic = (style & StyleItalic) != 0;
    values.underline = (style & StyleUnderline) != 0;
    const QTextCharFormat format = CharacterFormat(values);

    OpenEdit();
    QTextCursor cursor = Cursor();
    const QString all = FromCp1252(text);
    qsizetype start = 0;
    bool changed = false;
    // The loop uses <= so that a piece after the last newline, even an empty one, is still
    // visited. For "a\r\nb", the carriage return is dropped, "a" ends one paragraph and "b" starts
    // the next. For empty text, the loop runs once and inserts nothing.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        const bool lineBreak = end >= 0;
        if (!lineBreak)
            end = all.size();
        QString piece = all.mid(start, end - start);
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        if (!piece.isEmpty()) {
            cursor.insertText(piece, format);
            changed = true;
        }
        if (!lineBreak)
            break;
        NewParagraph(cursor, format);
        changed = true;
        start = end + 1;
    }
    if (endLine) {
        NewParagraph(cursor, format);
        changed = true;
    } else {
        // Without a line end, the caret keeps this format, so an object inserted next sits in the
        // text's format.
        cursor.setCharFormat(format);
    }
    SetCursor(cursor);
    if (changed)
        m_host.MarkChanged();
}

void DocumentWriter::DrawBox(int32_t colour, double height, double width, double top, double left)
{
    // This closes any open edit block and lets the view repaint before the shape is inserted.
    Flush();
    ShapeValues shape;
    // Heights below about 0.0101 inch become a rule. A height of 0.01 gives a rule, while 0.02
    // gives a bar.
    shape.kind = height - 0.01 < 0.0001 ? ShapeKind::Rule : ShapeKind::Bar;
    shape.leftTwips = InchesToTwips(left);
    shape.topTwips = InchesToTwips(top);
    shape.widthTwips = InchesToTwips(width);
    shape.heightTwips = InchesToTwips(height);
    shape.colour = colour;
    InsertObject(ShapeFormat(shape));
}

void DocumentWriter::InsertPicture(const std::string& fileName, bool framed, double height, double width)
{
    const QImage image = LoadReportPicture(fileName);
    // A picture that cannot be loaded is skipped without any change to the document.
    if (image.isNull())
        return;
    PictureValues picture;
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the source format, the picture is stored as PNG. The size stored is the one
    // requested, not the image's own size.
    image.save(&buffer, "PNG");
    picture.type = "png";
    picture.widthTwips = InchesToTwips(width);
    picture.heightTwips = InchesToTwips(height);
    picture.framed = framed;
    InsertObject(PictureFormat(picture));
}

void DocumentWriter::InsertObject(const QTextCharFormat& objectFormat)
{
    // The object takes one character at the caret; the text after it keeps the caret's format.
    OpenEdit();
    QTextCursor cursor = Cursor();
    const QTextCharFormat textFormat = cursor.charFormat();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat);
    // Restoring the caret's format keeps following text from taking on the object's format.
    cursor.setCharFormat(textFormat);
    SetCursor(cursor);
    m_host.MarkChanged();
}

void DocumentWriter::SavePosition()
{
    m_savedPosition = Cursor().position();
}

void DocumentWriter::RestorePosition()
{
    QTextCursor cursor = Cursor();
    // The document may have shrunk since the position was saved. The last valid position is one
    // less than characterCount, because characterCount includes the final paragraph separator.
    cursor.setPosition(std::clamp(m_savedPosition, 0, m_host.Document()->characterCount() - 1));
    SetCursor(cursor);
}

void DocumentWriter::MoveToEnd()
{
    QTextCursor cursor = Cursor();
    cursor.movePosition(QTextCursor::End);
    SetCursor(cursor);
}

void DocumentWriter::PageBreak()
{
    OpenEdit();
    QTextCursor cursor = Cursor();
    InsertPageBreak(cursor);
    SetCursor(cursor);
    m_host.MarkChanged();
    Refresh();
}

double DocumentWriter::TextWidth()
{
    const PageMargins margins = GetPageMargins(m_host.Document());
    // With 1440-twip margins on both sides, 2 inches are subtracted from the Letter width.
    return LetterWidthInches - TwipsToInches(margins.leftTwips) - TwipsToInches(margins.rightTwips);
}

double DocumentWriter::TextHeight()
{
    const PageMargins margins = GetPageMargins(m_host.Document());
    // With the default 1080-twip top and bottom margins, 1.5 inches are subtracted from the Letter
    // height.
    return LetterHeightInches - TwipsToInches(margins.topTwips) - TwipsToInches(margins.bottomTwips);
}

void DocumentWriter::PaintOff()
{
    m_host.SetPainting(false);
}

void DocumentWriter::PaintOn()
{
    // The edit block is closed before painting is enabled, so the view paints finished text.
    CloseEdit();
    m_host.SetPainting(true);
}

void DocumentWriter::Refresh()
{
    CloseEdit();
    m_host.RefreshView();
}

void DocumentWriter::Flush()
{
    // The sequence is: close the edit, repaint, let pending events run, then turn painting off
    // again for the writes that follow.
    PaintOn();
    Refresh();
    m_host.ProcessEvents();
    PaintOff();
}

int32_t DocumentWriter::CursorPosition()
{
    return Cursor().position();
}

} // namespace zeb::output
