/*
 * Converts between the Output window's paragraph values and the Format Paragraph dialog's choice.
 * Alignment codes become list positions and back, border bits become four flags and back, and
 * indents go from twips to inches.
 */
#include "output/ParagraphChoice.h"

#include "output/OutputUnits.h"

namespace zeb::output {

ParagraphChoice ToParagraphChoice(const ParagraphValues& values)
{
    ParagraphChoice choice;
    // Code 2 shows as Right, 1 as Center and 2048 as Justify; any other code shows as Left.
    switch (values.alignment) {
    case 2:
        choice.alignmentIndex = 1;
        break;
    case 1:
        choice.alignmentIndex = 2;
        break;
    case 2048:
        choice.alignmentIndex = 3;
        break;
    default:
        choice.alignmentIndex = 0;
        break;
    }
    choice.top = (values.borders & BorderTopBit) != 0;
    choice.bottom = (values.borders & BorderBottomBit) != 0;
    choice.left = (values.borders & BorderLeftBit) != 0;
    choice.right = (values.borders & BorderRightBit) != 0;
    choice.shading = values.shading;
    // The values arrive in twips and leave in inches; the request keeps inches.
    choice.firstIndent = TwipsToInches(values.firstTwips);
    choice.leftIndent = TwipsToInches(values.leftTwips);
    choice.rightIndent = TwipsToInches(values.rightTwips);
    return choice;
}

ParagraphRequest FromParagraphChoice(const ParagraphChoice& choice)
{
    static constexpr int32_t Codes[] = {1024, 2, 1, 2048};
    ParagraphRequest request;
    // This is the inverse of the switch above. An index outside 0 to 3 falls back to 1024, the
    // code for Left.
    request.alignment = choice.alignmentIndex >= 0 && choice.alignmentIndex <= 3 ? Codes[choice.alignmentIndex] : 1024;
    request.borders = (choice.top ? BorderTopBit : 0) | (choice.bottom ? BorderBottomBit : 0) |
                      (choice.left ? BorderLeftBit : 0) | (choice.right ? BorderRightBit : 0);
    request.shading = choice.shading;
    request.rightIndent = choice.rightIndent;
    request.leftIndent = choice.leftIndent;
    request.firstIndent = choice.firstIndent;
    return request;
}

} // namespace zeb::output
