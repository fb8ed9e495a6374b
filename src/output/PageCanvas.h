#pragma once
// The drawing surface of the page writer: one page after another, positions in inches from
// the page's top left corner, text in Windows-1252. PainterCanvas draws on a printer or a PDF
// file; tests use a canvas with fixed character widths to check the page writer's layout.

#include <QImage>

#include <cstdint>
#include <string>

namespace zeb::output {

struct CanvasFont {
    std::string name;   // face, UTF-8
    double size = 12;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t colour = 0; // Windows colour number

    bool operator==(const CanvasFont&) const = default;
};

class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;

    virtual void SetFont(const CanvasFont& font) = 0;
    virtual const CanvasFont& Font() const = 0;
    // Width of a text in the current font.
    virtual double TextWidth(const std::string& text) = 0;
    // Line advance and ascent of the current font.
    virtual double LineHeight() = 0;
    virtual double Ascent() = 0;

    // Text in the current font whose line top is at `top` (its baseline one ascent lower).
    virtual void DrawText(double x, double top, const std::string& text) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, int32_t colour) = 0;
    virtual void FillRect(double x, double y, double width, double height, int32_t colour) = 0;
    virtual void OutlineRect(double x, double y, double width, double height) = 0;
    virtual void DrawPicture(const QImage& image, double x, double y, double width, double height) = 0;
    virtual void NewPage() = 0;
};

} // namespace zeb::output
