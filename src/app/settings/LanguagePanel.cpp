/*
 * Creates ten radio buttons hidden, then takes their captions and visibility from the language
 * choices. It lays the visible ones out by hand in a column whose height the panel fixes for the
 * layout around it. Both ShowChoices and a resize lead to Arrange, and a user's check reaches the
 * caller as ValueChosen.
 */
#include "LanguagePanel.h"

#include "SettingsEdit.h"
#include "ui/SectionPanel.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace zeb {

TLanguagePanel::TLanguagePanel(QWidget* parent) : QFrame(parent)
{
    StyleSectionPanel(this);
    for (int k = 1; k <= LanguageChoices::Count; ++k) {
        auto* choice = new QRadioButton(this);
        choice->hide();
        connect(choice, &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                emit ValueChosen(k - 1);
        });
        m_choices[k - 1] = choice;
    }
    // Before any choice is shown, the panel is 10 pixels high, the height for zero shown choices.
    setFixedHeight(10);
}

void TLanguagePanel::ShowChoices(const LanguageChoices& choices)
{
    for (int k = 1; k <= LanguageChoices::Count; ++k) {
        m_choices[k - 1]->setText(QString::fromStdString(choices.Caption(k)));
        m_choices[k - 1]->setVisible(choices.Shown(k));
    }
    // Three shown choices make the panel 3 * 20 + 10 = 70 pixels high.
    setFixedHeight(ChoiceSpacing * choices.ShownCount() + 10);
    Arrange();
}

void TLanguagePanel::CheckValue(int value)
{
    // With the panel's signals blocked, a check made here emits no ValueChosen.
    const QSignalBlocker quiet(this);
    if (value >= 0 && value < LanguageChoices::Count && !m_choices[value]->isHidden()) {
        m_choices[value]->setChecked(true);
        return;
    }
    // Nothing checked: radio buttons of one group only uncheck when none may be checked.
    for (QRadioButton* choice : m_choices) {
        choice->setAutoExclusive(false);
        choice->setChecked(false);
        choice->setAutoExclusive(true);
    }
}

void TLanguagePanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Arrange();
}

void TLanguagePanel::Arrange()
{
    int top = ChoiceTop;
    for (QRadioButton* choice : m_choices) {
        if (choice->isHidden())
            continue;
        // Hidden choices take no row, so the shown ones stand 20 pixels apart without gaps.
        choice->setGeometry(ChoiceLeft, top, width() - 2 * ChoiceLeft, ChoiceSpacing);
        top += ChoiceSpacing;
    }
}

} // namespace zeb
