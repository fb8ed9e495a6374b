#pragma once
// ReportWriter: the writer contract through which every report writes. Report handlers build a
// report call by call against this interface and never learn where it goes: the Output window
// document (rich text) and the page writer (printer and PDF pages) both implement it.
//
// Units and encodings:
//   lengths      inches; horizontal positions are measured from the left page margin
//   sizes        points; a size of 0 or less means the report font size minus the value
//                (so -3 is three points above it), a positive size is absolute
//   text         Windows-1252 bytes, like every record string; a tab moves to the next tab stop
//   colours      Windows colour numbers 0x00BBGGRR (0 is black)
//   file names   native paths

#include <cstdint>
#include <string>

namespace zeb {

// Paragraph alignment codes.
enum ReportAlignment : int32_t {
    AlignCentre = 1,
    AlignRight = 2,
    AlignLeft = 1024,
    AlignJustify = 2048,
};

// Paragraph border bits; BorderBox is all four sides.
enum ReportBorder : int32_t {
    BorderTop = 16,
    BorderBottom = 32,
    BorderLeft = 64,
    BorderRight = 128,
    BorderBox = 240,
};

// Tab stop kinds.
enum ReportTabKind : int32_t {
    TabLeft = 0,
    TabRight = 1,
    TabCentre = 2,
    TabDecimal = 3,
};

// Character style bits of WriteText.
enum ReportStyle : int32_t {
    StylePlain = 0,
    StyleBold = 1,
    StyleItalic = 2,
    StyleUnderline = 4,
};

constexpr int32_t ColourBlack = 0;

class ReportWriter {
public:
    virtual ~ReportWriter() = default;

    // Paragraph format for what follows. The first-line indent is absolute (from the margin),
    // not relative to the left indent. Shading is a percentage 0..100.
    virtual void SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double rightIndent,
                              double leftIndent, double firstIndent) = 0;
    // SetParagraph(AlignLeft, 0, 0, 0, 0, 0).
    virtual void ResetParagraph() = 0;
    // A centred paragraph boxed on all four sides, indented one inch on both sides.
    virtual void BeginHeading() = 0;
    // Closes the current paragraph (drawing the box of a bordered one where that is the
    // writer's job) and resets the paragraph format.
    virtual void EndParagraph() = 0;
    // Adds a tab stop at `position`; with clearFirst every tab stop of the paragraph goes first.
    virtual void SetTabStop(int32_t kind, bool clearFirst, double position) = 0;
    // Writes text (may be empty) at `size` with the style bits; endLine ends the line after it.
    virtual void WriteText(const std::string& text, int32_t size, bool endLine, int32_t style) = 0;
    // An empty line 8 points high, then Flush.
    virtual void BlankLine()
    {
        WriteText(std::string(), 8, true, StylePlain);
        Flush();
    }
    // A filled rectangle `top` below the current line and `left` from the margin; a height of
    // 0.01 inch is a rule. The profile chart draws its bars over the line just written.
    virtual void DrawBox(int32_t colour, double height, double width, double top, double left) = 0;
    // A picture from a bitmap file scaled to width x height, optionally framed.
    virtual void InsertPicture(const std::string& fileName, bool framed, double height, double width) = 0;
    virtual void SavePosition() = 0;
    virtual void RestorePosition() = 0;
    // Continue after the last thing written.
    virtual void MoveToEnd() = 0;
    virtual void PageBreak() = 0;
    // Usable width and height of the page between the margins.
    virtual double TextWidth() = 0;
    virtual double TextHeight() = 0;
    // Window only (nothing on pages): stop or resume repainting, repaginate and repaint, and
    // let the user see the report grow.
    virtual void PaintOff() = 0;
    virtual void PaintOn() = 0;
    virtual void Refresh() = 0;
    virtual void Flush() = 0;
    // The caret as a character offset from the start of the document; 0 on pages.
    virtual int32_t CursorPosition() = 0;
};

} // namespace zeb
