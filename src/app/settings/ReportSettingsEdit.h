#pragma once
// The values and rules of the "Report Settings" dialog: the report language, the report font,
// the printer and page set-up (edited in its own dialog on the working copy), the report
// destination and how missing responses are reported.

#include "SettingsEdit.h"

#include <string>

namespace zeb {

class ReportSettingsEdit : public SettingsEdit {
public:
    static constexpr int FontNameLimit = 20;

    LanguageChoices& Languages() { return m_languages; }
    const LanguageChoices& Languages() const { return m_languages; }

    void Fill(const TDefaults& settings);

    void ChooseLanguage(int value);
    int Language() const { return m_language; } // LanguageChoices::None when none is checked
    void TakeOutputFont(const TFontSetting& font) { TakeFont(m_working.OutputFont, font); }
    // The page set-up dialog, opened on the working copy, closed with Yes: its settings become
    // the working copy.
    void TakePageSetup(const TDefaults& settings);
    // 0 warn in the report file, 1 warn on screen; -1 when neither button is checked.
    void ChooseMissing(int value);
    int Missing() const { return m_missing; }
    void EditMaxMissing(const std::string& text);
    const std::string& MaxMissingText() const { return m_maxMissing; }
    // 0 Output window, 1 printer, 2 PDF file; -1 when no button is checked.
    void ChooseDestination(int value);
    int Destination() const { return m_destination; }

    // The working copy with the values of the controls.
    TDefaults GetSettings() const;

private:
    LanguageChoices m_languages;
    int m_language = LanguageChoices::None;
    int m_missing = 1;
    std::string m_maxMissing = "10";
    int m_destination = 0;
};

} // namespace zeb
