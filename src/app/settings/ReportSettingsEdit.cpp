/*
 * Converts stored report settings to control values and back. Fill maps stored numbers that no
 * button represents to -1 (or None for language), meaning nothing is checked. Each choice is
 * compared with the working copy. GetSettings maps unchecked states to fixed values.
 */
#include "ReportSettingsEdit.h"

#include "platform/StringRoutines.h"

namespace zeb {

void ReportSettingsEdit::Fill(const TDefaults& settings)
{
    m_working.Assign(settings);
    m_language = m_languages.CheckedFor(settings.ReportLanguage);
    // Example: a stored value of 2 gives -1, so neither missing-response button is checked.
    m_missing = settings.MissingResponses <= 1 ? static_cast<int>(settings.MissingResponses) : -1;
    m_maxMissing = std::to_string(settings.MaxMissingItems);
    m_destination = settings.SendToPrinter >= 0 && settings.SendToPrinter <= 2 ? settings.SendToPrinter : -1;
}

void ReportSettingsEdit::ChooseLanguage(int value)
{
    m_language = value;
    NoteChange(value != m_working.ReportLanguage);
}

void ReportSettingsEdit::TakePageSetup(const TDefaults& settings)
{
    m_working.Assign(settings);
    // Any Yes from the page set-up dialog counts as a change, even if nothing differs.
    m_changed = true;
}

void ReportSettingsEdit::ChooseMissing(int value)
{
    m_missing = value;
    NoteChange(static_cast<long long>(value) != m_working.MissingResponses);
}

void ReportSettingsEdit::EditMaxMissing(const std::string& text)
{
    m_maxMissing = text;
    NoteChange(text != std::to_string(m_working.MaxMissingItems));
}

void ReportSettingsEdit::ChooseDestination(int value)
{
    m_destination = value;
    NoteChange(value != m_working.SendToPrinter);
}

TDefaults ReportSettingsEdit::GetSettings() const
{
    TDefaults settings = m_working;
    settings.ReportLanguage = LanguageChoices::ValueOf(m_language);
    // Any value other than 0, including -1, is stored as 1 (warn on screen).
    settings.MissingResponses = m_missing == 0 ? 0 : 1;
    settings.MaxMissingItems = StrToIntDef(m_maxMissing, 0);
    // -1, meaning no button is checked, is stored as 0 (Output Window).
    settings.SendToPrinter = m_destination == 2 ? 2 : m_destination == 1 ? 1 : 0;
    return settings;
}

} // namespace zeb
