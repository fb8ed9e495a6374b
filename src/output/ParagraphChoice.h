#pragma once
// The values the Format Paragraph dialog shows and returns, and how the Output window maps
// them to and from its paragraph format. The dialog itself plugs into TOutputForm through
// SetParagraphChooser.

#include "output/DocumentFormats.h"

#include <functional>
#include <optional>

namespace zeb::output {

struct ParagraphChoice {
    int alignmentIndex = 0; // 0 Left, 1 Right, 2 Center, 3 Justify
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    int shading = 0;        // percent, a multiple of 10
    double firstIndent = 0; // inches from the margin
    double leftIndent = 0;  // inches
    double rightIndent = 0; // inches

    bool operator==(const ParagraphChoice&) const = default;
};

ParagraphChoice ToParagraphChoice(const ParagraphValues& values);
// Alignment code, border bits and indents for SetParagraph.
struct ParagraphRequest {
    int32_t alignment = 1024;
    int32_t borders = 0;
    int32_t shading = 0;
    double rightIndent = 0;
    double leftIndent = 0;
    double firstIndent = 0;
};
ParagraphRequest FromParagraphChoice(const ParagraphChoice& choice);

// Shows the dialog opened with the current values; nothing when the user declined.
using ParagraphChooser = std::function<std::optional<ParagraphChoice>(const ParagraphChoice&)>;

} // namespace zeb::output
