#pragma once
// What the three settings dialogs keep apart from their widgets: the private working copy of the
// settings, the values their controls show, the Changed flag and the question before changes
// are lost. The dialogs bind their controls to these classes; the classes hold every rule, so
// that the rules are tested without a display.
//
// Each control that edits a value reports its new value here; the value is compared with the
// value the dialog was given (for security switches: the security values it was given), and a
// difference sets Changed. A change back to the first value does not clear it: once a user has
// touched something, leaving asks first.

#include "platform/Defaults.h"

#include <array>
#include <string>

namespace zeb {

class SettingsEdit {
public:
    static constexpr const char* ExitQuestion = "Exit without saving changes?";

    virtual ~SettingsEdit() = default;

    bool Changed() const { return m_changed; }
    // The working copy as the dialog has it now (fonts, folders and page set-up are kept in it
    // at once; the values of the other controls are folded in by GetSettings).
    const TDefaults& Working() const { return m_working; }

    // Close query: a dialog closed with Yes, or without changes, closes at once; otherwise the
    // user is asked "Exit without saving changes?" and only OK lets it close.
    bool MayClose(bool closedWithYes) const;

    // A font dialog closed with OK: the font is taken over and Changed is set, even when the same
    // font was chosen (the user said OK to a font).
    void TakeFont(TFontSetting& target, const TFontSetting& chosen);

protected:
    void NoteChange(bool differs) { m_changed = m_changed || differs; }

    TDefaults m_working;
    bool m_changed = false;
};

// The ten language choices of the administration and report dialogs. Choice k (1 to 10) stands
// for the language value k - 1 and is shown once the caller gives it a caption.
class LanguageChoices {
public:
    static constexpr int Count = 10;
    static constexpr int None = -1;

    // Gives choice k (1..10) its caption; choices out of range are ignored.
    void SetCaption(int choice, const std::string& caption);
    const std::string& Caption(int choice) const { return m_captions.at(choice - 1); }
    bool Shown(int choice) const { return choice >= 1 && choice <= Count && !m_captions[choice - 1].empty(); }
    int ShownCount() const;

    // The value a dialog checks for a stored language: the stored value when its choice is shown,
    // otherwise None (no choice checked).
    int CheckedFor(long long stored) const;
    // The value GetSettings takes: the checked one, 0 when none is.
    static int ValueOf(int checked) { return checked == None ? 0 : checked; }

private:
    std::array<std::string, Count> m_captions;
};

// "Fon&t: " and the face name (UTF-8), cut to `limit` characters when a limit is given.
std::string FontCaption(const std::string& face, std::size_t limit = std::string::npos);

} // namespace zeb
