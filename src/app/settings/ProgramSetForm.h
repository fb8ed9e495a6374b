#pragma once
// TProgramSetForm, "Program Settings": the working folders, the screen font, the security
// password with the check at program start, and the backup policy. Its rules are in
// ProgramSettingsEdit; the caller fills it from the global settings and security objects and,
// on Yes, takes GetSettings and GetSecurity back.

#include "ProgramSettingsEdit.h"
#include "SettingsForm.h"

class QCheckBox;
class QLabel;

namespace zeb {

class TFEdit;
class TFolderButton;

class TProgramSetForm : public TSettingsForm {
    Q_OBJECT

public:
    explicit TProgramSetForm(QWidget* parent = nullptr);

    void Fill(const TDefaults& settings, const TSecurity& security);
    bool Changed() const { return m_edit.Changed(); }
    TDefaults GetSettings() const { return m_edit.GetSettings(); }
    // Writes the password and the start check into `security` (the global object) and returns it.
    TSecurity& GetSecurity(TSecurity& security) const { return m_edit.GetSecurity(security); }
    const ProgramSettingsEdit& Edit() const { return m_edit; }

    TFolderButton* FolderButton(FolderKind kind) const;
    QPushButton* FontButton() const { return m_font; }
    TFEdit* PasswordBox() const { return m_password; }
    QCheckBox* StartCheckBox() const { return m_startCheck; }
    QCheckBox* BackupCheckBox() const { return m_backup; }
    TFEdit* DaysBox() const { return m_days; }
    QLabel* DaysLabel() const { return m_daysLabel; }

protected:
    void UpdateDependents() override;

private:
    TFolderButton* AddFolderButton(QFrame* panel, FolderKind kind, const QString& prefix, int margin,
                                   const QString& hint);

    ProgramSettingsEdit m_edit;
    TFolderButton* m_data;
    TFolderButton* m_import;
    TFolderButton* m_output;
    QPushButton* m_font;
    TFEdit* m_password;
    QCheckBox* m_startCheck;
    QCheckBox* m_backup;
    QLabel* m_daysLabel;
    TFEdit* m_days;
};

} // namespace zeb
