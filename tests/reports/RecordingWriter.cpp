/*
 * Formats each writer call as one string in Calls, so a test can compare the whole sequence of
 * calls with an expected list. Every length passes through Inches, which rounds to thousandths and
 * drops trailing zeros, so equal lengths always compare equal as text.
 */
#include "RecordingWriter.h"

#include <cmath>
#include <cstdio>

namespace zeb::test {

std::string Inches(double value)
{
    char buffer[32];
    // Rounding to thousandths before printing with three decimals: 3.25 prints as 3.250 and the
    // loop below trims it to 3.25; 1.0 prints as 1.000 and ends as 1.
    std::snprintf(buffer, sizeof buffer, "%.3f", std::round(value * 1000) / 1000);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative length such as -0.0001 rounds to -0, prints as -0.000 and trims to -0; it is
    // returned as 0 so that it matches a zero length.
    return text == "-0" ? "0" : text;
}

void RecordingWriter::SetParagraph(int32_t alignment, int32_t borders, int32_t shading, double right, double left,
                                   double first)
{
    Calls.push_back("SetParagraph(" + std::to_string(alignment) + "," + std::to_string(borders) + "," +
                    std::to_string(shading) + "," + Inches(right) + "," + Inches(left) + "," + Inches(first) + ")");
}

void RecordingWriter::SetTabStop(int32_t kind, bool clearFirst, double position)
{
    Calls.push_back("SetTabStop(" + std::to_string(kind) + "," + (clearFirst ? "clear" : "keep") + "," +
                    Inches(position) + ")");
}

void RecordingWriter::WriteText(const std::string& text, int32_t size, bool endLine, int32_t style)
{
    Calls.push_back("WriteText(\"" + text + "\"," + std::to_string(size) + "," + (endLine ? "end" : "more") + "," +
                    std::to_string(style) + ")");
}

void RecordingWriter::DrawBox(int32_t colour, double height, double width, double top, double left)
{
    Calls.push_back("DrawBox(" + std::to_string(colour) + "," + Inches(height) + "," + Inches(width) + "," +
                    Inches(top) + "," + Inches(left) + ")");
}

void RecordingWriter::InsertPicture(const std::string& fileName, bool framed, double height, double width)
{
    Calls.push_back("InsertPicture(" + fileName + "," + (framed ? "framed" : "plain") + "," + Inches(height) + "," +
                    Inches(width) + ")");
}

} // namespace zeb::test
