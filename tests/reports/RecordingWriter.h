#pragma once
// A writer that records every call of the writer contract as one line of text, so that a test
// can compare what a handler wrote with what it should have written. TextWidth and TextHeight
// answer a Letter page with one-inch side margins and 0.75-inch top and bottom margins.

#include "writer/ReportWriter.h"

#include <string>
#include <vector>

namespace zeb::test {

class RecordingWriter : public ReportWriter {
public:
    std::vector<std::string> Calls;
    double Width = 6.5;
    double Height = 9.5;
    int32_t Cursor = 0;

    void SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double right, double left,
                      double first) override;
    void ResetParagraph() override { Calls.push_back("ResetParagraph"); }
    void BeginHeading() override { Calls.push_back("BeginHeading"); }
    void EndParagraph() override { Calls.push_back("EndParagraph"); }
    void SetTabStop(int32_t kind, bool clearFirst, double position) override;
    void WriteText(const std::string& text, int32_t size, bool endLine, int32_t style) override;
    void BlankLine() override { Calls.push_back("BlankLine"); }
    void DrawBox(int32_t colour, double height, double width, double top, double left) override;
    void InsertPicture(const std::string& fileName, bool framed, double height, double width) override;
    void SavePosition() override { Calls.push_back("SavePosition"); }
    void RestorePosition() override { Calls.push_back("RestorePosition"); }
    void MoveToEnd() override { Calls.push_back("MoveToEnd"); }
    void PageBreak() override { Calls.push_back("PageBreak"); }
    double TextWidth() override { return Width; }
    double TextHeight() override { return Height; }
    void PaintOff() override { Calls.push_back("PaintOff"); }
    void PaintOn() override { Calls.push_back("PaintOn"); }
    void Refresh() override { Calls.push_back("Refresh"); }
    void Flush() override { Calls.push_back("Flush"); }
    int32_t CursorPosition() override { return Cursor; }
};

// A length as the recorder writes it: up to three decimals, no trailing zeros ("3.25", "1").
std::string Inches(double value);

} // namespace zeb::test
