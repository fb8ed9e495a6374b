/*
 * Builds the Find or Replace dialog as a grid of text fields and a match-case box beside a column
 * of buttons, and turns the button clicks into FindNextRequested or ReplaceRequested(all) signals
 * for the window to act on. The replace field and both replace buttons are created only when
 * replace is true; in the Find dialog those pointers stay null, which UpdateButtons and
 * ReplaceText check. The getters read the widgets at the moment the window handles a signal, so
 * edits made between clicks are picked up.
 */
#include "output/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zeb::output {

FindReplaceDialog::FindReplaceDialog(bool replace, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    auto* grid = new QGridLayout;
    auto* findLabel = new QLabel(tr("Fi&nd what:"));
    m_find = new QLineEdit;
    findLabel->setBuddy(m_find);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    if (replace) {
        auto* replaceLabel = new QLabel(tr("Re&place with:"));
        m_replace = new QLineEdit;
        replaceLabel->setBuddy(m_replace);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(m_replace, 1, 1);
    }
    m_matchCase = new QCheckBox(tr("Match &case"));
    // The check box spans both columns of row 2, so in the Find dialog row 1 stays empty.
    grid->addWidget(m_matchCase, 2, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(tr("&Find Next"));
    // As the default button, Find Next is what Enter triggers.
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::FindNextRequested);
    if (replace) {
        m_replaceOne = new QPushButton(tr("&Replace"));
        m_replaceAll = new QPushButton(tr("Replace &All"));
        buttons->addWidget(m_replaceOne);
        buttons->addWidget(m_replaceAll);
        connect(m_replaceOne, &QPushButton::clicked, this, [this] { emit ReplaceRequested(false); });
        connect(m_replaceAll, &QPushButton::clicked, this, [this] { emit ReplaceRequested(true); });
    }
    auto* cancel = new QPushButton(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Run once at the end as well, so that the buttons start disabled while the search text is
    // empty.
    connect(m_find, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    UpdateButtons();
}

void FindReplaceDialog::UpdateButtons()
{
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    // Both replace buttons are created together, so checking one covers the other.
    if (m_replaceOne) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}

QString FindReplaceDialog::FindText() const
{
    return m_find->text();
}

QString FindReplaceDialog::ReplaceText() const
{
    // The Find dialog has no replace field and answers with an empty string.
    return m_replace ? m_replace->text() : QString();
}

bool FindReplaceDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}

} // namespace zeb::output
