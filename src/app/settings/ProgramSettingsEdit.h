#pragma once
// The values and rules of the "Program Settings" dialog: the three working folders, the screen
// font, the security password with the check at program start, and the backup policy.
//
// The password is never shown: the security record keeps only its hash. While a password is
// set, the box shows a fixed placeholder; whatever the user types replaces the placeholder, and
// emptying the box removes the password. The placeholder itself is never taken as a password.

#include "SettingsEdit.h"

#include "platform/security/Security.h"

#include <string>

namespace zeb {

enum class FolderKind { Data, Import, Output };

class ProgramSettingsEdit : public SettingsEdit {
public:
    static constexpr const char* PasswordPlaceholder = "********";
    static constexpr int PasswordLength = 12;
    static constexpr int DaysLength = 8;
    static constexpr int MinDays = 0;
    static constexpr int MaxDays = 90;
    static constexpr const char* DaysWarning = "Number of days must be between 0 and 90";

    // Takes the settings and the security values the dialog starts from.
    void Fill(const TDefaults& settings, const TSecurity& security);

    // ---- Folders and font (kept in the working copy at once)
    const std::string& Folder(FolderKind kind) const;
    // The folder picker, starting at the folder's setting; true when another folder was chosen
    // (it is then in the working copy). The current directory is the same afterwards.
    bool ChooseFolder(FolderKind kind);
    void TakeScreenFont(const TFontSetting& font) { TakeFont(m_working.ScreenFont, font); }

    // ---- Security
    // The user edited the password box, which now holds `text` (UTF-8); returns what the box is
    // to show. An edit of the placeholder keeps only what the user added to it.
    std::string EditPassword(const std::string& text);
    const std::string& PasswordText() const { return m_password; }
    // True while the placeholder stands for the password that is set.
    bool PasswordKept() const { return m_kept; }
    void SetStartCheck(bool checked);
    bool StartCheck() const { return m_startCheck; }
    bool StartCheckEnabled() const { return !m_password.empty(); }

    // ---- Backup
    void SetBackup(bool checked);
    bool Backup() const { return m_backup; }
    // The number box changed; a number outside 0..90 is warned about at once (and kept).
    void EditDays(const std::string& text);
    const std::string& DaysText() const { return m_days; }
    bool DaysEnabled() const { return m_backup; }

    // The dependent controls at each idle moment: without a password the start check is
    // switched off (and its box disabled, see StartCheckEnabled).
    void Idle();

    // The working copy with the backup values of the controls.
    TDefaults GetSettings() const;
    // Writes the password (when it was edited) and the start check into `security`; without a
    // password both checks are off. Returns `security`.
    TSecurity& GetSecurity(TSecurity& security) const;

private:
    std::string& FolderRef(FolderKind kind);

    TSecurity m_givenSecurity;
    std::string m_password;
    bool m_kept = false;
    bool m_startCheck = false;
    bool m_backup = true;
    std::string m_days = "10";
};

// The title of the folder picker for each folder.
const char* FolderPickerTitle(FolderKind kind);

} // namespace zeb
