#pragma once
// The administration script: the plain lines of an administration text file (ZEBADMIN.USA,
// ZEBADMIN.CDN), read as numbered steps. Plain C++, no Qt.
//
//   line                       meaning
//   "@#<n>"                    the marker of step n; the whole line must be exactly this (letters
//                              without regard to case), so "@#12 " is not the marker of step 12
//   lines after a marker       the step's body, up to the next line containing "@#" anywhere
//                              (also in the middle of a text) or the end of the script
//   lines before the first     the closing section, run when the administration moves past its
//   line containing "@#"       last step
//
// In a body only lines longer than one character that begin with "@" are commands; every other
// line is a comment. The second character is the command's group. In the groups D, H and I the
// third character selects the target and the text begins at the fourth; in group C the text
// begins at the third. A text may be empty. Lines are 8-bit Windows-1252 text, as stored.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeb {

struct TAdminCommand {
    char group = 0;  // upper case: 'C', 'D', 'H', 'I', ...
    char target = 0; // upper case; 0 in group C
    std::string text;
};

// The command a body line holds, or nothing for a line that is not one.
std::optional<TAdminCommand> ParseAdminCommand(const std::string& line);

// A part of the script: the lines [first, end).
struct TScriptRange {
    int first = 0;
    int end = 0;
};

class TAdminScript {
public:
    TAdminScript() = default;
    explicit TAdminScript(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return m_lines; }

    // The body of step `step`, or nothing when the script has no marker for it (the first of
    // several equal markers counts).
    std::optional<TScriptRange> StepBody(int step) const;
    // The lines before the first line containing "@#".
    TScriptRange ClosingSection() const;

private:
    TScriptRange BodyAfter(int markerLine) const;

    std::vector<std::string> m_lines;
    // Marker text (upper case) -> index of its first line.
    std::unordered_map<std::string, int> m_markers;
    int m_firstMarker = 0;
};

} // namespace zeb
