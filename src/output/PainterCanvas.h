#pragma once
// PageCanvas over a QPainter on a paged device (QPdfWriter, later QPrinter). Text is measured
// with the device's own font metrics: screen metrics would be a third too wide at 96 dpi.

#include "output/PageCanvas.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace zeb::output {

class PainterCanvas : public PageCanvas {
public:
    // The painter must be active on the device for the canvas's lifetime.
    PainterCanvas(QPainter& painter, QPagedPaintDevice& device);

    double PageWidth() const override { return m_pageWidth; }
    double PageHeight() const override { return m_pageHeight; }
    void SetFont(const CanvasFont& font) override;
    const CanvasFont& Font() const override { return m_font; }
    double TextWidth(const std::string& text) override;
    double LineHeight() override;
    double Ascent() override;
    void DrawText(double x, double top, const std::string& text) override;
    void DrawLine(double x1, double y1, double x2, double y2, int32_t colour) override;
    void FillRect(double x, double y, double width, double height, int32_t colour) override;
    void OutlineRect(double x, double y, double width, double height) override;
    void DrawPicture(const QImage& image, double x, double y, double width, double height) override;
    void NewPage() override;

    int PageCount() const { return m_pages; }

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_dpi;
    double m_pageWidth;
    double m_pageHeight;
    CanvasFont m_font;
    QFont m_qfont;
    std::optional<QFontMetricsF> m_metrics;
    int m_pages = 1;
};

} // namespace zeb::output
