#pragma once
// The writer contract on pages (printer and PDF): the page writer lays a report out line by
// line on a PageCanvas with its own word wrapping.
//
// Its model, in inches from the page's top left corner:
//   section     the band between the paragraph's current left and right edges; the first
//               line of a paragraph starts at the first-line x, later lines at the
//               continuation x (the left indent)
//   pen         where the next text goes: x along the line, y the top of the current line
//   last y      the y below the last line or picture written (MoveToEnd goes there)
//   pending     text held back: a lone tab, or the first pieces of a centred line, which is
//               printed only when it is complete so that it is centred as a whole
// Tab stops are taken in order along a line, as the report sections lay out their columns;
// a tab beyond the last stop goes to the next half inch.

#include "writer/ReportWriter.h"

#include "output/PageCanvas.h"

#include <string>
#include <vector>

namespace zeb {
class TDefaults;
}

namespace zeb::output {

class PageWriter : public ReportWriter {
public:
    // Forgets the state of the previous report (PrepareOutput).
    void Reset();
    // Starts writing on a canvas whose first page is open: margins and font from the settings,
    // the pen at the top left of the printable area.
    void Begin(PageCanvas& canvas, const TDefaults& settings);
    // Stops writing; the canvas is no longer used.
    void End();
    bool Active() const { return m_canvas != nullptr; }

    void SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent, double leftIndent,
                      double firstIndent) override;
    void ResetParagraph() override;
    void BeginHeading() override;
    void EndParagraph() override;
    void SetTabStop(int32_t kind, bool clearFirst, double position) override;
    void WriteText(const std::string& text, int32_t size, bool endLine, int32_t style) override;
    void DrawBox(int32_t colour, double height, double width, double top, double left) override;
    void InsertPicture(const std::string& fileName, bool framed, double height, double width) override;
    void SavePosition() override;
    void RestorePosition() override;
    void MoveToEnd() override;
    void PageBreak() override;
    double TextWidth() override;
    double TextHeight() override;
    void PaintOff() override {}
    void PaintOn() override {}
    void Refresh() override {}
    void Flush() override {}
    int32_t CursorPosition() override { return 0; }

    // The largest count of leading characters of `text` that is the whole text or ends with a
    // space and, without its trailing spaces, is no wider than `available`; 0 when not even
    // the first word fits.
    static size_t Fit(PageCanvas& canvas, const std::string& text, double available);

    // The pen and section, for tests.
    double PenX() const { return m_penX; }
    double PenY() const { return m_y; }
    double LastY() const { return m_lastY; }
    double SectionLeft() const { return m_sectionLeft; }
    double SectionRight() const { return m_sectionRight; }

private:
    struct TabStop {
        double x;     // from the page edge
        int32_t kind; // as SetTabStop
    };

    void PrintText(std::string text, bool endLine);
    void OutputPiece(const std::string& piece, bool endLine);
    void PrintTabbed(const std::string& text);
    void PrintCentred(const std::string& text);
    void PrintAt(double x, const std::string& text);
    void EndLine();
    void EndParagraphLine();
    void NewPage();
    bool BelowBottom();
    double Bottom() const;

    PageCanvas* m_canvas = nullptr;
    double m_leftMargin = 1;
    double m_rightMargin = 1;
    double m_topMargin = 0.75;
    double m_bottomMargin = 0.75;
    double m_baseSize = 12;
    CanvasFont m_font;

    double m_firstX = 0;
    double m_contX = 0;
    double m_sectionLeft = 0;
    double m_sectionRight = 0;
    double m_penX = 0;
    double m_y = 0;
    double m_lastY = 0;
    double m_headingTop = 0;
    double m_savedX = 0;
    double m_savedY = 0;
    int32_t m_alignment = AlignLeft;
    int32_t m_borders = 0;
    double m_lineMaxSize = 0;
    std::string m_pending;
    bool m_continues = false;
    std::vector<TabStop> m_tabs;
    size_t m_nextTab = 0;
};

} // namespace zeb::output
