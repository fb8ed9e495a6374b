#pragma once
// TResponseChoice: the choices a response cell cycles through, held as one text of entries
// separated by "|". In each entry the first character is the key (the character the record
// stores for the choice), the second a separator (":"), and the rest the label shown. The edit
// dialog uses " : |1:1|2:2|3:3|4:4|5:5": a blank choice and the answers "1" to "5".
//
//   Count       the number of "|" plus 1; 0 for an empty text
//   Entry(n)    the n-th entry from 1 (n = 0 gives the first); empty beyond Count
//   Key(n)      the first character of Entry(n); a blank for an empty entry
//   Label(n)    Entry(n) from its third character on, at most 252 characters

#include <string>

namespace zeb {

class TResponseChoice {
public:
    static constexpr const char* Standard = " : |1:1|2:2|3:3|4:4|5:5";
    static constexpr std::size_t MaxLabel = 252;

    TResponseChoice() = default;
    explicit TResponseChoice(std::string text) : m_text(std::move(text)) {}

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    int Count() const;
    std::string Entry(int n) const;
    char Key(int n) const;
    std::string Label(int n) const;
    // The first choice whose key is the character, or 0 when there is none.
    int IndexOfKey(char key) const;

private:
    std::string m_text;
};

} // namespace zeb
