/*
 * Find and Replace over the document behind a caret cursor. Next searches forward from the caret
 * and returns either a null cursor or one that selects the match. FindNext moves the caret onto
 * that selection. Replace repeats the search, asks about each match through ShowMessage, and
 * leaves the caret after each inserted replacement so the next search starts past it. Every
 * failure and summary is reported as a message, not through the return value.
 */
#include "output/TextSearch.h"

#include "output/OutputUnits.h"

#include "platform/Interaction.h"

#include <QTextDocument>

namespace zeb::output {

namespace {

QTextCursor Next(const QTextCursor& caret, const SearchText& search)
{
    // With a selection, the search starts one past its start, so the current match is skipped but
    // an overlapping one is still found: in "aaa" with "aa" selected at 0, the search from 1 finds
    // "aa" at 1.
    const int from = caret.hasSelection() ? caret.selectionStart() + 1 : caret.position();
    QTextDocument::FindFlags flags;
    if (search.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    return caret.document()->find(search.text, from, flags);
}

std::string Quoted(const SearchText& search)
{
    return "\"" + ToUtf8(search.text) + "\"";
}

void NotFound(const SearchText& search)
{
    ShowMessage(MessageType::Error, Quoted(search) + " not found.", ButtonOk);
}

} // namespace

bool FindNext(QTextCursor& caret, const SearchText& search)
{
    // An empty search text returns false without any message.
    if (search.text.isEmpty())
        return false;
    const QTextCursor found = Next(caret, search);
    if (found.isNull()) {
        NotFound(search);
        return false;
    }
    caret = found;
    return true;
}

int Replace(QTextCursor& caret, const SearchText& search, bool replaceAll)
{
    if (search.text.isEmpty())
        return 0;
    // askEach turns false after All so later matches are replaced silently; the loop runs again
    // only while all is true.
    bool askEach = true;
    bool all = false;
    int count = 0;
    do {
        QTextCursor found = Next(caret, search);
        if (found.isNull()) {
            // The count is reported only in a repeating run that replaced something; a search that
            // finds nothing otherwise reports "not found".
            if (all && count > 0)
                ShowMessage(MessageType::Information,
                            std::to_string(count) + " occurence" + (count > 1 ? "s" : "") + " of " + Quoted(search) +
                                " replaced.",
                            ButtonOk);
            else
                NotFound(search);
            break;
        }
        if (!all)
            all = replaceAll;
        bool replace = true;
        if (askEach) {
            caret = found; // the occurrence in question is shown selected
            switch (ShowMessage(MessageType::Confirmation, "Replace this occurence of " + Quoted(search) + "?",
                                ButtonYes | ButtonNo | ButtonCancel | ButtonAll)) {
            case MessageResult::Yes:
                break;
            case MessageResult::All:
                askEach = false;
                all = true;
                break;
            case MessageResult::Cancel:
                replace = false;
                all = false;
                break;
            // No, or any other answer, skips this match; the caret stays on it so the next search
            // starts just past its start.
            default:
                replace = false;
                break;
            }
        }
        if (replace) {
            const int start = found.selectionStart();
            found.insertText(search.replacement);
            caret = QTextCursor(found.document());
            // The caret collapses after the inserted text, so the replacement is not searched
            // again: a match at 10 replaced by "abc" puts the caret at 13.
            caret.setPosition(start + static_cast<int>(search.replacement.size()));
            ++count;
        } else {
            caret = found;
        }
    } while (all);
    return count;
}

} // namespace zeb::output
