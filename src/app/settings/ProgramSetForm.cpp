/*
 * Builds the Program Settings dialog in four sections: three folder buttons, the screen font, the
 * password with its start check, and the backup switch with its days field. Every control writes
 * into the ProgramSettingsEdit in m_edit. Fill loads the edit object and copies its values into
 * the controls. UpdateDependents then has the edit object settle and brings the start check and
 * the days field into line with it.
 */
#include "ProgramSetForm.h"

#include "FolderButton.h"

#include "platform/HelpContexts.h"
#include "ui/DialogHints.h"
#include "ui/FEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zeb {

TProgramSetForm::TProgramSetForm(QWidget* parent) : TSettingsForm("Program Settings", help::ProgramSettings, m_edit, parent)
{
    QFrame* folders = AddSection("Program Directories ...");
    // The layout must exist before the folder buttons, because AddFolderButton adds each button to
    // the panel's layout.
    new QVBoxLayout(folders);
    // The folder captions leave 20 pixels of the Data button free and 25 of the other two.
    m_data = AddFolderButton(folders, FolderKind::Data, "&Data: ", 20, "Change location of data files");
    m_import = AddFolderButton(folders, FolderKind::Import, "&Import: ", 25, "Change location of import files");
    m_output = AddFolderButton(folders, FolderKind::Output, "&Output: ", 25, "Change ocation of output files");

    QFrame* fontPanel = AddSection("Screen Font ...");
    m_font = new QPushButton("&Font:", fontPanel);
    SetHint(m_font, "Change font used in most windows");
    (new QVBoxLayout(fontPanel))->addWidget(m_font);
    connect(m_font, &QPushButton::clicked, this, [this] {
        if (const std::optional<TFontSetting> font = ChooseFont(m_edit.Working().ScreenFont, true)) {
            m_edit.TakeScreenFont(*font);
            m_font->setText(QString::fromStdString(FontCaption(font->Name)));
        }
    });

    QFrame* security = AddSection("Security ...");
    auto* securityLayout = new QGridLayout(security);
    auto* passwordLabel = new QLabel("&Password", security);
    m_password = new TFEdit(security);
    m_password->SetMaxLength(ProgramSettingsEdit::PasswordLength);
    m_password->SetFormat("U");
    SetHint(m_password, "Change security password");
    passwordLabel->setBuddy(m_password);
    m_startCheck = new QCheckBox("&Check password at program start", security);
    SetHint(m_startCheck, "If selected, password will be checked when software starts");
    securityLayout->addWidget(passwordLabel, 0, 0);
    securityLayout->addWidget(m_password, 0, 1);
    securityLayout->addWidget(m_startCheck, 1, 0, 1, 2);
    securityLayout->setColumnStretch(1, 1);
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Pasted text is upper-cased like typed text.
        const QString shown = QString::fromStdString(m_edit.EditPassword(text.toUpper().toStdString()));
        if (shown != text) {
            // The cursor moves by the difference in length: a cursor at 6 in a 6-character text
            // shortened to 5 goes to 5. A longer result moves it forward, and the clamp keeps it
            // within the text.
            const int cursor = m_password->cursorPosition() - static_cast<int>(text.size() - shown.size());
            m_password->setText(shown);
            m_password->setCursorPosition(std::clamp(cursor, 0, static_cast<int>(shown.size())));
        }
    });
    connect(m_startCheck, &QCheckBox::clicked, this, [this](bool checked) { m_edit.SetStartCheck(checked); });

    QFrame* backup = AddSection("Backup ...");
    auto* backupLayout = new QGridLayout(backup);
    m_backup = new QCheckBox("&Backup files", backup);
    SetHint(m_backup, "If selected, backups will be made when changing data");
    m_daysLabel = new QLabel("Nu&mber of days to keep backups", backup);
    m_days = new TFEdit(backup);
    m_days->SetMaxLength(ProgramSettingsEdit::DaysLength);
    m_days->setText("10");
    // The field is as wide as eight zeros plus 12 pixels, whatever the dialog's width.
    m_days->setFixedWidth(m_days->fontMetrics().horizontalAdvance("00000000") + 12);
    SetHint(m_days, "Number of days to keep backups");
    m_daysLabel->setBuddy(m_days);
    backupLayout->addWidget(m_backup, 0, 0, 1, 2);
    backupLayout->addWidget(m_daysLabel, 1, 0);
    backupLayout->addWidget(m_days, 1, 1, Qt::AlignLeft);
    backupLayout->setColumnStretch(1, 1);
    connect(m_backup, &QCheckBox::clicked, this, [this](bool checked) { m_edit.SetBackup(checked); });
    // The typed days go to the edit object as they stand; nothing is written back into the field
    // here.
    connect(m_days, &QLineEdit::textEdited, this, [this](const QString& text) { m_edit.EditDays(text.toStdString()); });

    FinishSections();
}

TFolderButton* TProgramSetForm::AddFolderButton(QFrame* panel, FolderKind kind, const QString& prefix, int margin,
                                                const QString& hint)
{
    auto* button = new TFolderButton(prefix, margin, panel);
    SetHint(button, hint);
    panel->layout()->addWidget(button);
    // The lambda keeps its own button and kind, so one handler serves all three buttons. The
    // caption changes only when ChooseFolder returns true.
    connect(button, &QPushButton::clicked, this, [this, button, kind] {
        if (m_edit.ChooseFolder(kind))
            button->SetFolder(QString::fromStdString(m_edit.Folder(kind)));
    });
    return button;
}

TFolderButton* TProgramSetForm::FolderButton(FolderKind kind) const
{
    switch (kind) {
    case FolderKind::Import: return m_import;
    case FolderKind::Output: return m_output;
    case FolderKind::Data: break;
    }
    // Data is also the result for any kind the switch does not return from.
    return m_data;
}

void TProgramSetForm::Fill(const TDefaults& settings, const TSecurity& security)
{
    m_edit.Fill(settings, security);
    for (FolderKind kind : {FolderKind::Data, FolderKind::Import, FolderKind::Output})
        FolderButton(kind)->SetFolder(QString::fromStdString(m_edit.Folder(kind)));
    m_font->setText(QString::fromStdString(FontCaption(settings.ScreenFont.Name)));
    m_password->setText(QString::fromStdString(m_edit.PasswordText()));
    m_startCheck->setChecked(m_edit.StartCheck());
    m_backup->setChecked(m_edit.Backup());
    m_days->setText(QString::fromStdString(m_edit.DaysText()));
    // Runs after every control is filled, so the enabled states follow the filled values.
    UpdateDependents();
}

void TProgramSetForm::UpdateDependents()
{
    // Idle comes first so the dependent values are worked out before they are read. The start
    // check may be re-checked here, not only enabled or disabled.
    m_edit.Idle();
    m_startCheck->setChecked(m_edit.StartCheck());
    m_startCheck->setEnabled(m_edit.StartCheckEnabled());
    m_days->setEnabled(m_edit.DaysEnabled());
    // The label dims with the days field, so both always show the same state.
    m_daysLabel->setEnabled(m_edit.DaysEnabled());
}

} // namespace zeb
