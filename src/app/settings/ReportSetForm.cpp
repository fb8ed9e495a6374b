/*
 * Builds the Report Settings dialog as four sections: language, appearance, destination and
 * missing responses. Each control's signal forwards the user's choice to ReportSettingsEdit, which
 * judges whether it is a change. Fill first loads the edit, then pushes its values back into the
 * widgets without triggering those handlers, so filling never marks the dialog changed.
 * SetLanguageChoice and SetPageSetup shape the dialog before Fill; the base class handles Yes, No
 * and the close question.
 */
#include "ReportSetForm.h"

#include "LanguagePanel.h"

#include "platform/HelpContexts.h"
#include "ui/DialogHints.h"
#include "ui/FEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeb {

namespace {

// Checks the button of a value, or none when no button stands for it.
template <std::size_t N>
void CheckOne(const std::array<QRadioButton*, N>& buttons, int value)
{
    for (int i = 0; i < static_cast<int>(N); ++i) {
        // Blocks toggled so that Fill's checking does not reach ChooseMissing or ChooseDestination
        // and set Changed.
        const QSignalBlocker quiet(buttons[i]);
        // An auto-exclusive button cannot be unchecked directly; dropping exclusivity lets a value
        // of -1 leave every button unchecked.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == value);
        buttons[i]->setAutoExclusive(true);
    }
}

} // namespace

TReportSetForm::TReportSetForm(QWidget* parent) : TSettingsForm("Report Settings", help::ReportSettings, m_edit, parent)
{
    m_languages = new TLanguagePanel(this);
    AddSection("Report Language ...", m_languages);
    SetHint(m_languages, "Select language used in reports");
    connect(m_languages, &TLanguagePanel::ValueChosen, this, [this](int value) { m_edit.ChooseLanguage(value); });

    QFrame* appearance = AddSection("Report Appearance ...");
    SetHint(appearance, "Select default font used in reports");
    m_font = new QPushButton("Report &Font", appearance);
    m_page = new QPushButton("&Printer and Page Setup", appearance);
    // Stays disabled until SetPageSetup supplies a dialog.
    m_page->setEnabled(false);
    auto* appearanceLayout = new QVBoxLayout(appearance);
    appearanceLayout->addWidget(m_font);
    appearanceLayout->addWidget(m_page);
    connect(m_font, &QPushButton::clicked, this, [this] {
        if (const std::optional<TFontSetting> font = ChooseFont(m_edit.Working().OutputFont, false)) {
            m_edit.TakeOutputFont(*font);
            // The button caption is cut to FontNameLimit (20) characters of the chosen face.
            m_font->setText(QString::fromStdString(FontCaption(font->Name, ReportSettingsEdit::FontNameLimit)));
        }
    });
    connect(m_page, &QPushButton::clicked, this, [this] {
        // Without a page set-up dialog a click does nothing.
        if (!m_pageSetup)
            return;
        // A dialog closed with No returns nothing, leaving the working copy and Changed as they
        // were.
        if (const std::optional<TDefaults> settings = m_pageSetup(m_edit.Working(), this))
            m_edit.TakePageSetup(*settings);
    });

    QFrame* destination = AddSection("Report Destination ...");
    auto* destinationLayout = new QVBoxLayout(destination);
    const char* destinations[] = {"Output Window", "Printer", "PDF File"};
    // The button index is the destination value: 0 Output Window, 1 Printer, 2 PDF File.
    for (int value = 0; value < 3; ++value) {
        m_destinations[value] = new QRadioButton(destinations[value], destination);
        destinationLayout->addWidget(m_destinations[value]);
        connect(m_destinations[value], &QRadioButton::toggled, this, [this, value](bool checked) {
            // toggled fires for the button being unchecked as well; only the newly checked one
            // reports, so each choice is reported once.
            if (checked)
                m_edit.ChooseDestination(value);
        });
    }

    QFrame* missing = AddSection("Missing Responses ...");
    SetHint(missing, "Select how missing responses will be handled");
    auto* missingLayout = new QGridLayout(missing);
    const char* missingCaptions[] = {"Warn in report fi&le", "Warn on &screen"};
    for (int value = 0; value < 2; ++value) {
        m_missing[value] = new QRadioButton(missingCaptions[value], missing);
        // The radio buttons span both grid columns; row 2 holds the label and the number box.
        missingLayout->addWidget(m_missing[value], value, 0, 1, 2);
        connect(m_missing[value], &QRadioButton::toggled, this, [this, value](bool checked) {
            if (checked)
                m_edit.ChooseMissing(value);
        });
    }
    auto* maxLabel = new QLabel("Maximum &missing responses", missing);
    m_maxMissing = new TFEdit(missing);
    m_maxMissing->setText("10");
    // Wide enough for eight digits plus a 12-pixel margin.
    m_maxMissing->setFixedWidth(m_maxMissing->fontMetrics().horizontalAdvance("00000000") + 12);
    SetHint(m_maxMissing, "Set the maximum number of missing responses allowed");
    maxLabel->setBuddy(m_maxMissing);
    missingLayout->addWidget(maxLabel, 2, 0);
    missingLayout->addWidget(m_maxMissing, 2, 1, Qt::AlignLeft);
    missingLayout->setColumnStretch(1, 1);
    // textEdited fires only for user typing, so setText in the constructor and in Fill reports
    // nothing.
    connect(m_maxMissing, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_edit.EditMaxMissing(text.toStdString()); });

    FinishSections();
}

void TReportSetForm::SetLanguageChoice(int choice, const QString& caption, bool arrange)
{
    m_edit.Languages().SetCaption(choice, caption.toStdString());
    // Passing arrange false lets a caller set several captions and rebuild the panel once.
    if (arrange)
        m_languages->ShowChoices(m_edit.Languages());
}

void TReportSetForm::SetPageSetup(PageSetup pageSetup)
{
    m_pageSetup = std::move(pageSetup);
    // Enabled exactly when the stored function is non-empty.
    m_page->setEnabled(static_cast<bool>(m_pageSetup));
}

void TReportSetForm::Fill(const TDefaults& settings)
{
    // Must run first: the calls below read the values the edit has just derived.
    m_edit.Fill(settings);
    m_font->setText(QString::fromStdString(FontCaption(settings.OutputFont.Name)));
    m_languages->CheckValue(m_edit.Language());
    CheckOne(m_missing, m_edit.Missing());
    m_maxMissing->setText(QString::fromStdString(m_edit.MaxMissingText()));
    CheckOne(m_destinations, m_edit.Destination());
}

} // namespace zeb
