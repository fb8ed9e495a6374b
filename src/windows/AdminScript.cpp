/*
 * Splits the script into steps once, in the constructor. It records the index of the first line
 * containing "@#" and maps each exact marker line, upper-cased, to the index of its first
 * occurrence. StepBody and ClosingSection then return line ranges without searching again, and
 * ParseAdminCommand reads a single body line.
 */
#include "AdminScript.h"

#include "platform/StringRoutines.h"

namespace zeb {

namespace {

bool ContainsStepMark(const std::string& line) { return line.find("@#") != std::string::npos; }

// Only the ASCII letters a to z are raised; Windows-1252 letters above 127 pass through unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::optional<TAdminCommand> ParseAdminCommand(const std::string& line)
{
    if (line.size() < 2 || line[0] != '@')
        return std::nullopt;
    TAdminCommand command;
    command.group = Upper(line[1]);
    // Group C takes its text from the third character, so "@cHello" gives group 'C' and text
    // "Hello".
    if (command.group == 'C') {
        command.text = line.substr(2);
    } else if (line.size() >= 3) {
        command.target = Upper(line[2]);
        command.text = line.substr(3);
    }
    return command;
}

TAdminScript::TAdminScript(std::vector<std::string> lines) : m_lines(std::move(lines))
{
    // Starting at the line count means a script without any "@#" has all its lines as the closing
    // section; the test below uses the same value to mean "none found yet".
    m_firstMarker = static_cast<int>(m_lines.size());
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const std::string& line = m_lines[static_cast<std::size_t>(i)];
        if (!ContainsStepMark(line))
            continue;
        if (m_firstMarker == static_cast<int>(m_lines.size()))
            m_firstMarker = i;
        // Only lines that begin with the mark can equal a marker; the first of equal lines wins,
        // as a search from the top would find it.
        if (line.compare(0, 2, "@#") == 0)
            m_markers.emplace(UpperCase(line), i);
    }
}

std::optional<TScriptRange> TAdminScript::StepBody(int step) const
{
    const auto found = m_markers.find("@#" + std::to_string(step));
    if (found == m_markers.end())
        return std::nullopt;
    return BodyAfter(found->second);
}

TScriptRange TAdminScript::ClosingSection() const { return {0, m_firstMarker}; }

TScriptRange TAdminScript::BodyAfter(int markerLine) const
{
    int end = markerLine + 1;
    while (end < static_cast<int>(m_lines.size()) && !ContainsStepMark(m_lines[static_cast<std::size_t>(end)]))
        ++end;
    return {markerLine + 1, end};
}

} // namespace zeb
