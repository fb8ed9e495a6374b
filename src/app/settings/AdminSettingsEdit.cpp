/*
 * Keeps the dialog's current choices beside the values it was filled from. Each setter stores the
 * new value and tells NoteChange whether it differs from the filled one. GetSettings and
 * GetSecurity merge the current choices back.
 */
#include "AdminSettingsEdit.h"

namespace zeb {

void AdminSettingsEdit::Fill(const TDefaults& settings, const TSecurity& security)
{
    m_working.Assign(settings);
    m_givenSecurity = security;
    m_language = m_languages.CheckedFor(settings.AdminLanguage);
    m_images = settings.ShowImages;
    m_adminEnd = security.CheckAtAdminEnd;
    m_keyLock = security.DisableWindowsKeys;
}

void AdminSettingsEdit::ChooseLanguage(int value)
{
    m_language = value;
    // The widening cast keeps a negative choice unequal to the unsigned saved language: without
    // it, -1 would compare equal to 4294967295.
    NoteChange(static_cast<long long>(value) != m_working.AdminLanguage);
}

void AdminSettingsEdit::SetImages(bool checked)
{
    m_images = checked;
    NoteChange(checked != m_working.ShowImages);
}

void AdminSettingsEdit::SetAdminEndCheck(bool checked)
{
    m_adminEnd = checked;
    NoteChange(checked != m_givenSecurity.CheckAtAdminEnd);
}

void AdminSettingsEdit::SetKeyLock(bool checked)
{
    m_keyLock = checked;
    NoteChange(checked != m_givenSecurity.DisableWindowsKeys);
}

TDefaults AdminSettingsEdit::GetSettings() const
{
    TDefaults settings = m_working;
    settings.AdminLanguage = static_cast<uint32_t>(LanguageChoices::ValueOf(m_language));
    settings.ShowImages = m_images;
    return settings;
}

TSecurity& AdminSettingsEdit::GetSecurity(TSecurity& security) const
{
    // Only these two switches are written; every other field of the caller's object keeps its
    // value.
    security.CheckAtAdminEnd = m_adminEnd;
    security.DisableWindowsKeys = m_keyLock;
    return security;
}

} // namespace zeb
