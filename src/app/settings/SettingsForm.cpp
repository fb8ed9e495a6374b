/*
 * Implements the shared dialog frame: a column of sections on the left, the Yes/No action column
 * on the right, and an idle handler that refreshes dependents and the Yes button. Every way of
 * closing goes through done, which asks SettingsEdit::MayClose first. Font choosing goes through a
 * replaceable chooser and converts between TFontSetting and QFont.
 */
#include "SettingsForm.h"

#include "SettingsEdit.h"

#include "ui/ActionPanel.h"
#include "ui/DialogHints.h"
#include "ui/FontConversion.h"
#include "ui/Idle.h"
#include "ui/SectionPanel.h"

#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb {

namespace {

std::optional<QFont> StandardFontDialog(const QFont& initial, QWidget* parent)
{
    bool ok = false;
    // Cancel clears ok, and the dialog's returned font is then ignored.
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    return chosen;
}

} // namespace

TSettingsForm::TSettingsForm(const QString& title, int helpContext, SettingsEdit& edit, QWidget* parent)
    : QDialog(parent), m_edit(edit), m_chooseFont(StandardFontDialog)
{
    setWindowTitle(title);
    setProperty("helpContext", helpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_sections = new QVBoxLayout;
    m_sections->setSpacing(2);

    m_actions = new TActionPanel(this);
    m_actions->SetHeading("Save changes?");
    m_yes = m_actions->AddButton("&Yes");
    SetHint(m_yes, "Save changes");
    m_no = m_actions->AddButton("&No");
    SetHint(m_no, "Exit without saving changes");
    // Yes starts disabled; the first idle pass that finds Changed set enables it.
    m_yes->setEnabled(false);
    m_no->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the close box reject the dialog as No does.
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_sections, 1);
    layout->addWidget(m_actions);

    m_idle = std::make_unique<ScopedIdleHandler>([this] {
        // The handler runs only while this dialog is the active window.
        if (isActiveWindow())
            UpdateControls();
        return true;
    });
}

TSettingsForm::~TSettingsForm() = default;

QFrame* TSettingsForm::AddSection(const QString& heading, QFrame* panel)
{
    return zeb::AddSection(m_sections, heading, this, panel);
}

void TSettingsForm::FinishSections()
{
    m_sections->addStretch();
    // The dialog follows its contents: a hidden section gives its room back.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TSettingsForm::UpdateControls()
{
    // Dependents are updated first, so a change they make in this pass, such as switching off the
    // start check, enables Yes in the same pass.
    UpdateDependents();
    const bool changed = m_edit.Changed();
    m_yes->setEnabled(changed);
    m_yes->setDefault(changed);
    m_no->setDefault(!changed);
}

void TSettingsForm::done(int result)
{
    // Yes, No, Escape and the close box all reach done; if MayClose refuses, the dialog simply
    // stays open.
    if (!m_edit.MayClose(result == Yes))
        return;
    QDialog::done(result);
}

std::optional<TFontSetting> TSettingsForm::ChooseFont(const TFontSetting& current, bool usesHeight)
{
    const std::optional<QFont> chosen = m_chooseFont(FontForDialog(current, usesHeight), this);
    if (!chosen)
        return std::nullopt;
    // The current setting is passed along together with the chosen font.
    return FontSettingFromDialog(*chosen, current, usesHeight);
}

} // namespace zeb
