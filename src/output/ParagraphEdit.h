#pragma once
// The values and rules of the Format Paragraph dialog apart from its widgets: the values it was
// opened with, the values its controls show now, the change test that enables Yes, and the key
// rule of the first-line indent box.
//
// Indents are shown in general number notation with a point ("0.5", "0.25", "1") whatever the
// user's number format is, since the first-line box takes no other separator; text that is not a
// number counts as 0.

#include "output/ParagraphChoice.h"

#include <string>

namespace zeb::output {

class ParagraphEdit {
public:
    static constexpr int AlignmentCount = 4;
    static constexpr int ShadingPositions = 11; // 0, 10, ..., 100 percent
    static constexpr int ShadingStep = 10;

    // The dialog opened on a paragraph's values: the controls show them and they are remembered.
    explicit ParagraphEdit(const ParagraphChoice& opened);

    static std::string IndentText(double inches);
    static double ReadIndent(const std::string& text);
    // The first-line box takes control keys, "." and the digits; every other key is discarded.
    static bool FirstLineKeyAllowed(char32_t key);

    // What the controls show.
    std::string firstText;
    std::string leftText;
    std::string rightText;
    int alignmentIndex = 0;
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    int shadingPosition = 0;

    // Yes is enabled while this holds: some value differs from what the dialog was opened with.
    bool Changed() const;
    // The values saved on Yes.
    ParagraphChoice Result() const;

private:
    ParagraphChoice m_remembered;
};

} // namespace zeb::output
