/*
 * Reads a TResponseChoice text by searching it for "|" on every call, with no cached split; Key,
 * Label and IndexOfKey all go through Entry.
 */
#include "windows/ResponseChoice.h"

#include <algorithm>

namespace zeb {

int TResponseChoice::Count() const
{
    if (m_text.empty())
        return 0;
    return static_cast<int>(std::count(m_text.begin(), m_text.end(), '|')) + 1;
}

std::string TResponseChoice::Entry(int n) const
{
    std::size_t start = 0;
    // Each pass skips one entry: with "a:x|b:y", n = 2 starts at 4; n = 3 finds no bar and gives
    // an empty entry.
    for (int i = 1; i < n; ++i) {
        const std::size_t bar = m_text.find('|', start);
        if (bar == std::string::npos)
            return {};
        start = bar + 1;
    }
    const std::size_t end = m_text.find('|', start);
    return m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

char TResponseChoice::Key(int n) const
{
    const std::string entry = Entry(n);
    return entry.empty() ? ' ' : entry[0];
}

std::string TResponseChoice::Label(int n) const
{
    const std::string entry = Entry(n);
    // From " : " the label is " ", from "1:1" it is "1"; an entry of two characters or fewer has
    // none.
    return entry.size() > 2 ? entry.substr(2, MaxLabel) : std::string();
}

int TResponseChoice::IndexOfKey(char key) const
{
    for (int n = 1; n <= Count(); ++n)
        if (Key(n) == key)
            return n;
    return 0;
}

} // namespace zeb
