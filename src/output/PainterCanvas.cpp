/*
 * Draws the canvas's text, rules, fills, frames and pictures through a QPainter on a paged device,
 * with every coordinate given in inches and scaled to device pixels by one resolution. Font
 * metrics are built on the device itself, so measured widths match what is drawn. SetFont keeps
 * one QFont and its metrics until a different font is set. NewPage moves the device on and counts
 * pages from 1.
 */
#include "output/PainterCanvas.h"

#include "output/OutputUnits.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace zeb::output {

namespace {

// Rules and frames are 0.01 inch wide.
constexpr double LineWidthInches = 0.01;

} // namespace

// The horizontal resolution scales both axes.
PainterCanvas::PainterCanvas(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device), m_dpi(device.logicalDpiX())
{
    // Points are 1/72 inch, so Letter's 612 by 792 points give 8.5 by 11 inches.
    const QSizeF page = device.pageLayout().fullRectPoints().size();
    m_pageWidth = page.width() / 72.0;
    m_pageHeight = page.height() / 72.0;
    m_painter.setRenderHint(QPainter::LosslessImageRendering);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This first call always builds the metrics, because m_metrics is still empty.
    SetFont(CanvasFont{});
}

void PainterCanvas::SetFont(const CanvasFont& font)
{
    if (m_metrics && font == m_font)
        return;
    m_font = font;
    m_qfont = QFont(FromUtf8(font.name));
    // A size of zero or less becomes 1 point.
    m_qfont.setPointSizeF(font.size > 0 ? font.size : 1);
    m_qfont.setBold(font.bold);
    m_qfont.setItalic(font.italic);
    m_qfont.setUnderline(font.underline);
    m_metrics.emplace(m_qfont, &m_device);
    m_painter.setFont(m_qfont);
}

double PainterCanvas::TextWidth(const std::string& text)
{
    return m_metrics->horizontalAdvance(FromCp1252(text)) / m_dpi;
}

double PainterCanvas::LineHeight()
{
    return m_metrics->lineSpacing() / m_dpi;
}

double PainterCanvas::Ascent()
{
    return m_metrics->ascent() / m_dpi;
}

void PainterCanvas::DrawText(double x, double top, const std::string& text)
{
    m_painter.setPen(ColourFromWindows(m_font.colour));
    // `top` is the top of the line; adding the ascent in pixels moves it down to the baseline that
    // drawText expects.
    m_painter.drawText(QPointF(x * m_dpi, top * m_dpi + m_metrics->ascent()), FromCp1252(text));
}

void PainterCanvas::DrawLine(double x1, double y1, double x2, double y2, int32_t colour)
{
    QPen pen(ColourFromWindows(colour));
    // At 600 dpi the pen is 6 pixels wide; below 100 dpi it would be under one pixel, so it is
    // held at 1.
    pen.setWidthF(std::max(1.0, LineWidthInches * m_dpi));
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1 * m_dpi, y1 * m_dpi), QPointF(x2 * m_dpi, y2 * m_dpi));
}

void PainterCanvas::FillRect(double x, double y, double width, double height, int32_t colour)
{
    m_painter.fillRect(QRectF(x * m_dpi, y * m_dpi, width * m_dpi, height * m_dpi), ColourFromWindows(colour));
}

void PainterCanvas::OutlineRect(double x, double y, double width, double height)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, LineWidthInches * m_dpi));
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(x * m_dpi, y * m_dpi, width * m_dpi, height * m_dpi));
}

void PainterCanvas::DrawPicture(const QImage& image, double x, double y, double width, double height)
{
    m_painter.drawImage(QRectF(x * m_dpi, y * m_dpi, width * m_dpi, height * m_dpi), image);
}

void PainterCanvas::NewPage()
{
    m_device.newPage();
    ++m_pages;
    m_painter.setFont(m_qfont);
}

} // namespace zeb::output
