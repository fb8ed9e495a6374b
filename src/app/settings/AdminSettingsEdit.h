#pragma once
// The values and rules of the "Administration Settings" dialog: the administration language,
// the administration font, the performance images (a section this program hides) and the two
// security switches of an administration. Checking the password at the end of an
// administration needs a password: without one that box is disabled.

#include "SettingsEdit.h"

#include "platform/security/Security.h"

namespace zeb {

class AdminSettingsEdit : public SettingsEdit {
public:
    LanguageChoices& Languages() { return m_languages; }
    const LanguageChoices& Languages() const { return m_languages; }

    void Fill(const TDefaults& settings, const TSecurity& security);

    void ChooseLanguage(int value);
    int Language() const { return m_language; } // LanguageChoices::None when none is checked
    void TakeAdminFont(const TFontSetting& font) { TakeFont(m_working.AdminFont, font); }
    void SetImages(bool checked);
    bool Images() const { return m_images; }
    void SetAdminEndCheck(bool checked);
    bool AdminEndCheck() const { return m_adminEnd; }
    bool AdminEndCheckEnabled() const { return m_givenSecurity.HasPassword(); }
    void SetKeyLock(bool checked);
    bool KeyLock() const { return m_keyLock; }

    // The working copy with the language and the images choice of the controls.
    TDefaults GetSettings() const;
    // Writes the two administration switches into `security` and returns it.
    TSecurity& GetSecurity(TSecurity& security) const;

private:
    LanguageChoices m_languages;
    TSecurity m_givenSecurity;
    int m_language = LanguageChoices::None;
    bool m_images = true;
    bool m_adminEnd = false;
    bool m_keyLock = false;
};

} // namespace zeb
