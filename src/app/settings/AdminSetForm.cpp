/*
 * Builds the Administration Settings dialog as four sections, each control wired so that a user
 * action goes straight into the AdminSettingsEdit held in m_edit, which the base form is also
 * given. Fill first loads the edit object and then copies its values into the controls.
 * SetLanguageChoice passes captions into the edit's language choices. Only on a call with arrange
 * set does it show them in the panel and show or hide the images section.
 */
#include "AdminSetForm.h"

#include "LanguagePanel.h"

#include "platform/HelpContexts.h"
#include "ui/DialogHints.h"
#include "ui/SectionPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb {

TAdminSetForm::TAdminSetForm(QWidget* parent)
    : TSettingsForm("Administration Settings", help::AdministrationSettings, m_edit, parent)
{
    m_languages = new TLanguagePanel(this);
    AddSection("Administration Language ...", m_languages);
    SetHint(m_languages, "Select language used in reports");
    // The panel emits value k - 1 for choice k; the edit object stores that value and marks a
    // change when it differs from the filled language.
    connect(m_languages, &TLanguagePanel::ValueChosen, this, [this](int value) { m_edit.ChooseLanguage(value); });

    QFrame* fontPanel = AddSection("Administration Font ...");
    SetHint(fontPanel, "Select font that will be used during administration");
    m_font = new QPushButton("Fon&t", fontPanel);
    (new QVBoxLayout(fontPanel))->addWidget(m_font);
    connect(m_font, &QPushButton::clicked, this, [this] {
        // When ChooseFont gives no font, both the edit object and the button caption stay as they
        // were.
        if (const std::optional<TFontSetting> font = ChooseFont(m_edit.Working().AdminFont, true)) {
            m_edit.TakeAdminFont(*font);
            m_font->setText(QString::fromStdString(FontCaption(font->Name)));
        }
    });

    m_imagesPanel = AddSection("Performance Images");
    m_images = new QCheckBox("&Show performance images", m_imagesPanel);
    (new QVBoxLayout(m_imagesPanel))->addWidget(m_images);
    connect(m_images, &QCheckBox::clicked, this, [this](bool checked) { m_edit.SetImages(checked); });

    QFrame* security = AddSection("Administration Security");
    SetHint(security, "If selected, password will be checked at end of administration");
    m_adminEnd = new QCheckBox("&Check password at administration end", security);
    m_keyLock = new QCheckBox("&Disable Windows keys (recommended)", security);
    auto* securityLayout = new QVBoxLayout(security);
    securityLayout->addWidget(m_adminEnd);
    securityLayout->addWidget(m_keyLock);
    connect(m_adminEnd, &QCheckBox::clicked, this, [this](bool checked) { m_edit.SetAdminEndCheck(checked); });
    connect(m_keyLock, &QCheckBox::clicked, this, [this](bool checked) { m_edit.SetKeyLock(checked); });

    FinishSections();
}

void TAdminSetForm::SetLanguageChoice(int choice, const QString& caption, bool arrange, bool showImages)
{
    m_edit.Languages().SetCaption(choice, caption.toStdString());
    // Earlier calls only store captions; the panel is laid out on the call with arrange, with
    // every caption given up to then.
    if (!arrange)
        return;
    m_languages->ShowChoices(m_edit.Languages());
    // Without the images section the security section moves up and the dialog shrinks.
    m_imagesPanel->setVisible(showImages);
    SectionHeading(m_imagesPanel)->setVisible(showImages);
}

void TAdminSetForm::Fill(const TDefaults& settings, const TSecurity& security)
{
    m_edit.Fill(settings, security);
    // CheckValue blocks the panel's signals, so showing the filled language is not taken for a
    // user's choice.
    m_languages->CheckValue(m_edit.Language());
    m_font->setText(QString::fromStdString(FontCaption(settings.AdminFont.Name)));
    m_images->setChecked(m_edit.Images());
    m_adminEnd->setChecked(m_edit.AdminEndCheck());
    // The start-of-administration check stays disabled when the given security has no password.
    m_adminEnd->setEnabled(m_edit.AdminEndCheckEnabled());
    m_keyLock->setChecked(m_edit.KeyLock());
}

} // namespace zeb
