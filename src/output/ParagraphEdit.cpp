#include "output/ParagraphEdit.h"

#include "platform/StringRoutines.h"

#include <algorithm>
#include <cstdio>

namespace zeb::output {

ParagraphEdit::ParagraphEdit(const ParagraphChoice& opened)
{
    firstText = IndentText(opened.firstIndent);
    leftText = IndentText(opened.leftIndent);
    rightText = IndentText(opened.rightIndent);
    alignmentIndex = std::clamp(opened.alignmentIndex, 0, AlignmentCount - 1);
    top = opened.top;
    bottom = opened.bottom;
    left = opened.left;
    right = opened.right;
    shadingPosition = std::clamp(opened.shading / ShadingStep, 0, ShadingPositions - 1);
    // Remembered as the controls show them: an indent that fifteen digits cannot show exactly,
    // or a shading between two list positions, is no change of the user's.
    m_remembered = Result();
}

std::string ParagraphEdit::IndentText(double inches)
{
    // Fifteen significant digits, as a general number format shows a double.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", inches);
    std::string text = buffer;
    // snprintf follows the C locale, which the program never changes; make sure of the point.
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

double ParagraphEdit::ReadIndent(const std::string& text) { return StrToFloatDef(text, 0, '.'); }

bool ParagraphEdit::FirstLineKeyAllowed(char32_t key)
{
    return key < 32 || key == 127 || key == '.' || (key >= '0' && key <= '9');
}

bool ParagraphEdit::Changed() const
{
    return Result() != m_remembered;
}

ParagraphChoice ParagraphEdit::Result() const
{
    ParagraphChoice result;
    result.firstIndent = ReadIndent(firstText);
    result.leftIndent = ReadIndent(leftText);
    result.rightIndent = ReadIndent(rightText);
    result.alignmentIndex = alignmentIndex;
    result.top = top;
    result.bottom = bottom;
    result.left = left;
    result.right = right;
    result.shading = shadingPosition * ShadingStep;
    return result;
}

} // namespace zeb::output
