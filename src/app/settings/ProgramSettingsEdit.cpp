/*
 * Holds the Program Settings values between Fill and the Get calls. Folders and the screen font go
 * straight into the working copy. The password, start check, backup switch and day count are kept
 * as control values and are folded in only by GetSettings and GetSecurity. Every edit method
 * reports through NoteChange, so Changed stays set once any edit differs from what Fill was given.
 * Idle keeps the start check off while the password box is empty.
 */
#include "ProgramSettingsEdit.h"

#include "platform/Interaction.h"
#include "platform/StringRoutines.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace zeb {

namespace {

// Puts the current directory back when it goes out of scope (a folder picker may move it).
class CurrentDirectoryGuard {
public:
    // getcwd with a null buffer returns a malloc'd copy of the path, released here by std::free;
    // if it fails the pointer is null and the destructor moves nowhere.
    CurrentDirectoryGuard() : m_path(getcwd(nullptr, 0), &std::free) {}
    ~CurrentDirectoryGuard()
    {
        if (m_path && chdir(m_path.get()) != 0) {
            // The folder has gone meanwhile; nothing better to return to.
        }
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::unique_ptr<char, decltype(&std::free)> m_path;
};

} // namespace

const char* FolderPickerTitle(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Data: return "Data Folder";
    case FolderKind::Import: return "Import Folder";
    case FolderKind::Output: return "Output Folder";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

void ProgramSettingsEdit::Fill(const TDefaults& settings, const TSecurity& security)
{
    m_working.Assign(settings);
    m_givenSecurity = security;
    // With a password set, the box starts on the placeholder and m_kept marks that the stored hash
    // stands behind it.
    m_kept = security.HasPassword();
    m_password = m_kept ? PasswordPlaceholder : "";
    m_startCheck = security.CheckAtStart;
    m_backup = settings.BackupEnabled;
    m_days = std::to_string(settings.BackupDays);
}

std::string& ProgramSettingsEdit::FolderRef(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Import: return m_working.ImportDir;
    case FolderKind::Output: return m_working.OutputDir;
    case FolderKind::Data: break;
    }
    // Data and any value outside the enumerators both resolve to the data folder.
    return m_working.DataDir;
}

const std::string& ProgramSettingsEdit::Folder(FolderKind kind) const
{
    // Reuses the non-const lookup; FolderRef only selects a member and writes nothing.
    return const_cast<ProgramSettingsEdit*>(this)->FolderRef(kind);
}

bool ProgramSettingsEdit::ChooseFolder(FolderKind kind)
{
    // Declared first so the directory is restored on every return path, including the early false.
    const CurrentDirectoryGuard keep;
    std::string& folder = FolderRef(kind);
    const std::optional<std::string> chosen = CurrentInteraction().ChooseFolder(FolderPickerTitle(kind), folder);
    // A cancelled picker, an empty path or the same folder leaves the working copy and Changed
    // untouched.
    if (!chosen || chosen->empty() || *chosen == folder)
        return false;
    folder = *chosen;
    m_changed = true;
    return true;
}

std::string ProgramSettingsEdit::EditPassword(const std::string& text)
{
    std::string typed = text;
    if (m_kept) {
        // What the edit added is what lies between the placeholder's untouched beginning and
        // end; an edit that only removed characters leaves nothing, and the box is emptied.
        const std::string placeholder = PasswordPlaceholder;
        // Example with the placeholder "********": typing "a" at the end gives "********a", prefix
        // 8, suffix 0, so "a" is kept. Typing "ab" in the middle gives "****ab****", prefix 4,
        // suffix 4, so "ab" is kept. Deleting one star gives "*******", prefix 7, so the result is
        // empty.
        const std::size_t limit = std::min(text.size(), placeholder.size());
        std::size_t prefix = 0;
        while (prefix < limit && text[prefix] == placeholder[prefix])
            ++prefix;
        std::size_t suffix = 0;
        while (prefix + suffix < limit && text[text.size() - 1 - suffix] == placeholder[placeholder.size() - 1 - suffix])
            ++suffix;
        typed = text.substr(prefix, text.size() - prefix - suffix);
        // Only the first edit is trimmed; later edits take the box text as typed.
        m_kept = false;
    }
    m_password = typed;
    // Typing over a password that is set always replaces it; without one, any text is new.
    NoteChange(m_givenSecurity.HasPassword() || !m_password.empty());
    return m_password;
}

void ProgramSettingsEdit::SetStartCheck(bool checked)
{
    m_startCheck = checked;
    NoteChange(checked != m_givenSecurity.CheckAtStart);
}

void ProgramSettingsEdit::SetBackup(bool checked)
{
    m_backup = checked;
    NoteChange(checked != m_working.BackupEnabled);
}

void ProgramSettingsEdit::EditDays(const std::string& text)
{
    m_days = text;
    // The text is read with 0 as the default. Example: "120" shows the warning, the text stays as
    // typed, and it still counts as a change if it differs from the stored days.
    const int32_t days = StrToIntDef(text, 0);
    if (days < MinDays || days > MaxDays)
        ShowMessage(MessageType::Warning, DaysWarning, ButtonOk);
    NoteChange(days != m_working.BackupDays);
}

void ProgramSettingsEdit::Idle()
{
    // Switching the check off goes through SetStartCheck, so it counts as a change when the check
    // was given on.
    if (m_password.empty() && m_startCheck)
        SetStartCheck(false);
}

TDefaults ProgramSettingsEdit::GetSettings() const
{
    TDefaults settings = m_working;
    settings.BackupEnabled = m_backup;
    // An out-of-range count that was warned about is still returned as typed.
    settings.BackupDays = StrToIntDef(m_days, 0);
    return settings;
}

TSecurity& ProgramSettingsEdit::GetSecurity(TSecurity& security) const
{
    // While the placeholder still stands, the stored password is left alone; an emptied box passes
    // an empty text.
    if (!m_kept)
        security.SetPassword(m_password);
    security.CheckAtStart = m_startCheck;
    // Called after both fields are written, so it sees the final password and check.
    security.ApplyInvariant();
    return security;
}

} // namespace zeb
