/*
 * Holds the rules shared by the settings dialogs: the close question, taking over a chosen font,
 * the language choice table and the shortened font caption.
 */
#include "SettingsEdit.h"

#include "platform/Interaction.h"

namespace zeb {

bool SettingsEdit::MayClose(bool closedWithYes) const
{
    if (closedWithYes || !m_changed)
        return true;
    // Cancel, or any answer other than OK, keeps the dialog open.
    return ShowMessage(MessageType::Warning, ExitQuestion, ButtonOk | ButtonCancel) == MessageResult::Ok;
}

void SettingsEdit::TakeFont(TFontSetting& target, const TFontSetting& chosen)
{
    target = chosen;
    m_changed = true;
}

void LanguageChoices::SetCaption(int choice, const std::string& caption)
{
    if (choice >= 1 && choice <= Count)
        m_captions[choice - 1] = caption;
}

int LanguageChoices::ShownCount() const
{
    int shown = 0;
    for (int choice = 1; choice <= Count; ++choice)
        shown += Shown(choice) ? 1 : 0;
    return shown;
}

int LanguageChoices::CheckedFor(long long stored) const
{
    // Example: a stored value of 3 is checked only if choice 4 has a caption; otherwise no
    // language is checked.
    if (stored < 0 || stored >= Count || !Shown(static_cast<int>(stored) + 1))
        return None;
    return static_cast<int>(stored);
}

std::string FontCaption(const std::string& face, std::size_t limit)
{
    // The face is UTF-8: count characters, not bytes, and never cut one in half.
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < face.size(); ++end) {
        // Continuation bytes (10xxxxxx) are not counted, so a multibyte character stays whole.
        // Example: "Times" with limit 2 counts T and i, then stops at m, giving "Fon&t: Ti".
        const bool starts = (static_cast<unsigned char>(face[end]) & 0xC0) != 0x80;
        if (starts && characters++ == limit)
            break;
    }
    return "Fon&t: " + face.substr(0, end);
}

} // namespace zeb
