#include "output/PageWriter.h"

#include "output/OutputUnits.h"
#include "output/ReportPicture.h"

#include "platform/Defaults.h"

#include <algorithm>

namespace zeb::output {

namespace {

// Heading boxes stand this far outside the text on every side but the bottom.
constexpr double BoxPadding = 0.02;
// A lone tab written by itself moves the pen by the width of this text.
constexpr const char* LoneTabWidthText = "XXXXX";
// Where a tab goes when the paragraph has no stop left on the line.
constexpr double DefaultTabInterval = 0.5;

std::string TrimTrailingSpaces(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The text as it is measured for wrapping: without trailing spaces, and without its tabs, which
// move the pen to their stops rather than taking a glyph's width. A row laid out on tab stops
// (a table row, the dots under a chart's marks) is placed by its stops and is never wrapped
// because of the width the font gives a tab character.
std::string MeasuredText(std::string text)
{
    text = TrimTrailingSpaces(std::move(text));
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    return text;
}

} // namespace

void PageWriter::Reset()
{
    m_firstX = 0;
    m_contX = 0;
    m_alignment = AlignLeft;
    m_borders = 0;
    m_lineMaxSize = 0;
    m_pending.clear();
    m_continues = false;
    m_headingTop = 0;
    m_lastY = 0;
    m_savedX = 0;
    m_savedY = 0;
    m_tabs.clear();
    m_nextTab = 0;
}

void PageWriter::Begin(PageCanvas& canvas, const TDefaults& settings)
{
    m_canvas = &canvas;
    m_leftMargin = settings.LeftMargin;
    m_rightMargin = settings.RightMargin;
    m_topMargin = settings.TopMargin;
    m_bottomMargin = settings.BottomMargin;
    m_baseSize = settings.OutputFont.Size > 0 ? settings.OutputFont.Size : 12;
    m_font = CanvasFont{};
    m_font.name = settings.OutputFont.Name;
    m_font.size = m_baseSize;
    m_font.bold = settings.OutputFont.Bold;
    m_font.italic = settings.OutputFont.Italic;
    m_font.colour = settings.OutputFont.Color;
    m_canvas->SetFont(m_font);
    ResetParagraph();
    m_y = m_topMargin;
    m_lastY = m_y;
    m_penX = m_sectionLeft;
}

void PageWriter::End()
{
    m_canvas = nullptr;
}

void PageWriter::SetParagraph(int32_t alignment, int32_t borders, int32_t, double rightIndent, double leftIndent,
                              double firstIndent)
{
    if (borders != 0 && m_borders == 0)
        m_headingTop = m_y;
    m_firstX = firstIndent + m_leftMargin;
    m_contX = leftIndent + m_leftMargin;
    m_sectionLeft = m_firstX;
    m_penX = m_sectionLeft;
    const double pageWidth = m_canvas ? m_canvas->PageWidth() : LetterWidthInches;
    m_sectionRight = pageWidth - m_rightMargin - rightIndent;
    if (m_sectionLeft >= m_sectionRight)
        m_sectionRight = m_sectionLeft + 0.5;
    if (m_sectionRight < m_contX)
        m_contX = m_firstX;
    // Pages know left, centre and right; justified text (which the reports never put on
    // pages) and unknown codes are set flush left.
    m_alignment = alignment == AlignCentre || alignment == AlignRight ? alignment : AlignLeft;
    m_borders = borders;
}

void PageWriter::ResetParagraph()
{
    SetParagraph(AlignLeft, 0, 0, 0, 0, 0);
}

void PageWriter::BeginHeading()
{
    SetParagraph(AlignCentre, BorderBox, 0, 1, 1, 1);
    m_headingTop = m_y;
}

void PageWriter::EndParagraph()
{
    if (m_borders != 0 && m_canvas) {
        const double left = m_sectionLeft - BoxPadding;
        const double top = m_headingTop - BoxPadding;
        m_canvas->OutlineRect(left, top, m_sectionRight + BoxPadding - left, m_y - top);
    }
    ResetParagraph();
}

void PageWriter::SetTabStop(int32_t kind, bool clearFirst, double position)
{
    if (clearFirst) {
        m_tabs.clear();
        m_nextTab = 0;
    }
    m_tabs.push_back(TabStop{position + m_leftMargin, kind});
}

void PageWriter::WriteText(const std::string& text, int32_t size, bool endLine, int32_t style)
{
    if (!m_canvas)
        return;
    m_font.size = size <= 0 ? m_baseSize - size : size;
    m_font.bold = (style & StyleBold) != 0;
    m_font.italic = (style & StyleItalic) != 0;
    m_font.underline = (style & StyleUnderline) != 0;
    m_canvas->SetFont(m_font);
    m_lineMaxSize = std::max(m_lineMaxSize, m_font.size);
    if (!text.empty()) {
        PrintText(text, endLine);
    } else if (endLine) {
        // A centred line still held back is printed before the line ends, so that nothing
        // written is lost.
        if (!m_pending.empty() && m_pending != "\t")
            PrintCentred(m_pending);
        m_pending.clear();
        EndParagraphLine();
    }
}

size_t PageWriter::Fit(PageCanvas& canvas, const std::string& text, double available)
{
    // Candidate ends: after every space, and the whole text. Widths grow with the length, so
    // the largest fitting candidate is found by bisection.
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ')
            ends.push_back(i + 1);
    if (ends.empty() || ends.back() != text.size())
        ends.push_back(text.size());
    auto fits = [&](size_t end) { return canvas.TextWidth(MeasuredText(text.substr(0, end))) <= available; };
    if (fits(ends.back()))
        return ends.back();
    size_t low = 0;
    size_t high = ends.size() - 1; // ends[high] does not fit
    if (!fits(ends[0]))
        return 0;
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        if (fits(ends[middle]))
            low = middle;
        else
            high = middle;
    }
    return ends[low];
}

bool PageWriter::BelowBottom()
{
    return m_y + m_canvas->Ascent() > Bottom() + 1e-9;
}

double PageWriter::Bottom() const
{
    return m_canvas->PageHeight() - m_bottomMargin;
}

void PageWriter::NewPage()
{
    m_canvas->NewPage();
    m_canvas->SetFont(m_font);
    m_y = m_topMargin;
    m_lastY = m_y;
}

void PageWriter::PrintText(std::string text, bool endLine)
{
    int emptyLines = 0;
    while (!text.empty()) {
        size_t n = Fit(*m_canvas, text, m_sectionRight - m_penX);
        if (n == 0) {
            const std::string word = text.substr(0, text.find(' '));
            // A word wider than the whole section is cut at half its length plus one. The
            // half is the word's, not the whole text's: with text after the word, half of
            // everything would put the word and more on one line, far past the right edge.
            if (m_canvas->TextWidth(MeasuredText(word)) > m_sectionRight - m_sectionLeft)
                n = word.size() / 2 + 1;
            else if (++emptyLines > 1)
                n = std::max<size_t>(1, word.size()); // never give the same text an endless run of empty lines
        }
        bool lineBreak = false;
        const size_t crlf = text.find("\r\n");
        if (crlf != std::string::npos && crlf < n) {
            text.erase(crlf, 2);
            n = crlf;
            lineBreak = true;
        }
        if (BelowBottom()) {
            NewPage();
            if (m_continues)
                m_sectionLeft = m_contX;
            m_penX = m_sectionLeft;
        }
        std::string piece = text.substr(0, n);
        if (n < text.size() || endLine)
            piece = TrimTrailingSpaces(piece);
        OutputPiece(piece, endLine);
        const bool more = n < text.size();
        if (more || (lineBreak && !endLine)) {
            EndLine();
            if (m_sectionLeft == m_firstX)
                m_sectionLeft = m_contX;
            m_penX = m_sectionLeft;
            m_continues = false;
        } else if (endLine) {
            EndParagraphLine();
        } else {
            m_continues = true;
        }
        if (n > 0)
            emptyLines = 0;
        text.erase(0, n);
    }
}

void PageWriter::EndParagraphLine()
{
    m_sectionLeft = m_firstX;
    EndLine();
    m_penX = m_sectionLeft;
    m_continues = false;
}

void PageWriter::EndLine()
{
    if (m_lineMaxSize > 0 && m_lineMaxSize != m_font.size) {
        CanvasFont lineFont = m_font;
        lineFont.size = m_lineMaxSize;
        m_canvas->SetFont(lineFont);
        m_y += m_canvas->LineHeight();
        m_canvas->SetFont(m_font);
    } else {
        m_y += m_canvas->LineHeight();
    }
    m_lineMaxSize = 0;
    m_lastY = m_y;
    m_penX = m_sectionLeft;
    m_nextTab = 0;
}

void PageWriter::OutputPiece(const std::string& piece, bool endLine)
{
    if (piece == "\t" && !endLine) {
        m_pending.assign(1, '\t');
        m_penX += m_canvas->TextWidth(LoneTabWidthText);
        return;
    }
    if (piece.find('\t') != std::string::npos || (m_continues && m_alignment == AlignLeft)) {
        PrintTabbed(m_pending + piece);
        m_pending.clear();
        return;
    }
    switch (m_alignment) {
    case AlignCentre:
        if (m_continues || endLine) {
            std::string line = m_pending + piece;
            m_pending.clear();
            const double width = m_sectionRight - m_sectionLeft;
            if (m_canvas->TextWidth(line) > width) {
                const size_t n = Fit(*m_canvas, line, width);
                if (n > 0) {
                    PrintCentred(TrimTrailingSpaces(line.substr(0, n)));
                    EndLine();
                    line.erase(0, n);
                }
            }
            PrintCentred(line);
        } else {
            m_pending += piece;
        }
        break;
    case AlignRight:
        PrintAt(m_sectionRight - m_canvas->TextWidth(piece), piece);
        break;
    default:
        PrintAt(m_sectionLeft, piece);
        break;
    }
}

void PageWriter::PrintAt(double x, const std::string& text)
{
    if (!text.empty())
        m_canvas->DrawText(x, m_y, text);
    m_penX = x + m_canvas->TextWidth(text);
}

void PageWriter::PrintCentred(const std::string& text)
{
    PrintAt((m_sectionLeft + m_sectionRight) / 2 - m_canvas->TextWidth(text) / 2, text);
}

void PageWriter::PrintTabbed(const std::string& text)
{
    size_t start = 0;
    size_t tab = text.find('\t');
    PrintAt(m_penX, text.substr(0, tab));
    while (tab != std::string::npos) {
        start = tab + 1;
        tab = text.find('\t', start);
        const std::string segment = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        const double width = m_canvas->TextWidth(segment);
        double x;
        if (m_nextTab < m_tabs.size()) {
            const TabStop& stop = m_tabs[m_nextTab++];
            if (stop.kind == TabRight)
                x = stop.x - width;
            else if (stop.kind == TabCentre || stop.kind == TabDecimal)
                x = stop.x - width / 2;
            else
                x = stop.x;
        } else {
            const double steps = std::floor((m_penX - m_leftMargin) / DefaultTabInterval + 1e-9) + 1;
            x = m_leftMargin + steps * DefaultTabInterval;
        }
        PrintAt(x, segment);
    }
}

void PageWriter::DrawBox(int32_t colour, double height, double width, double top, double left)
{
    if (!m_canvas)
        return;
    const double x = left + m_leftMargin;
    const double y = m_y + top;
    if (x + width > m_sectionRight)
        width = m_sectionRight - x;
    if (height - 0.01 < 0.0001)
        m_canvas->DrawLine(x, y, x + width, y, colour);
    else
        m_canvas->FillRect(x, y, width, height, colour);
}

void PageWriter::InsertPicture(const std::string& fileName, bool framed, double height, double width)
{
    if (!m_canvas)
        return;
    const QImage image = LoadReportPicture(fileName);
    if (image.isNull())
        return;
    // A picture that would run past the bottom margin starts a new page, unless it already
    // stands at the top of one.
    if (m_y + height > Bottom() + 1e-9 && m_y > m_topMargin + 1e-9)
        NewPage();
    m_canvas->DrawPicture(image, m_penX, m_y, width, height);
    if (framed)
        m_canvas->OutlineRect(m_penX, m_y, width, height);
    m_y += height;
    m_lastY = m_y;
}

void PageWriter::SavePosition()
{
    m_savedX = m_penX;
    m_savedY = m_y;
}

void PageWriter::RestorePosition()
{
    m_penX = m_savedX;
    m_y = m_savedY;
}

void PageWriter::MoveToEnd()
{
    m_penX = m_sectionLeft;
    m_y = m_lastY;
}

void PageWriter::PageBreak()
{
    if (!m_canvas)
        return;
    NewPage();
    m_penX = m_sectionLeft;
    m_nextTab = 0;
}

double PageWriter::TextWidth()
{
    return m_sectionRight - m_sectionLeft;
}

double PageWriter::TextHeight()
{
    const double pageHeight = m_canvas ? m_canvas->PageHeight() : LetterHeightInches;
    return pageHeight - m_topMargin - m_bottomMargin;
}

} // namespace zeb::output
