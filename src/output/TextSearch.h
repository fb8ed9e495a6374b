#pragma once
// Find and Replace on the Output window's document, apart from their dialog: the search
// starts at the caret (just after the start of the current match, so Find Next moves on),
// runs forward only, and every message and question goes through the interaction.

#include <QString>
#include <QTextCursor>

namespace zeb::output {

struct SearchText {
    QString text;
    QString replacement;
    bool matchCase = false;
};

// Selects the next occurrence after the caret; "\"text\" not found." when there is none.
bool FindNext(QTextCursor& caret, const SearchText& search);

// Replace (replaceAll false) asks about the next occurrence and replaces at most one. Replace
// All asks about each occurrence in turn (Yes, No, Cancel, All: All replaces the rest without
// asking) and reports how many were replaced. Returns the number replaced.
int Replace(QTextCursor& caret, const SearchText& search, bool replaceAll);

} // namespace zeb::output
