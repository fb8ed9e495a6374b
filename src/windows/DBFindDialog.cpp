/*
 * Builds the Find dialog's widgets and layouts in the constructor and exposes its text and
 * direction through getters and setters. Find Next only emits FindNextRequested, leaving the
 * search to whoever listens, and Cancel rejects the dialog.
 */
#include "windows/DBFindDialog.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeb {

TDBFindDialog::TDBFindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Find"));
    setObjectName(QStringLiteral("FindDialog"));
    auto* label = new QLabel(tr("Fi&nd what:"));
    m_text = new QLineEdit;
    // The label's Alt+N mnemonic moves the focus to the text field.
    label->setBuddy(m_text);

    auto* direction = new QGroupBox(tr("Direction"));
    m_up = new QRadioButton(tr("&Up"));
    m_down = new QRadioButton(tr("&Down"));
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(direction, 1, 1);

    m_findNext = new QPushButton(tr("&Find Next"));
    m_findNext->setDefault(true);
    // Find Next stays disabled while the text is empty; the connection below enables it as soon as
    // there is text.
    m_findNext->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // This also runs when SetFindText changes the text, so a text set from code enables Find Next.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &TDBFindDialog::FindNextRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TDBFindDialog::FindText() const { return m_text->text(); }

void TDBFindDialog::SetFindText(const QString& text) { m_text->setText(text); }

bool TDBFindDialog::SearchDown() const { return m_down->isChecked(); }

// The two radio buttons share a parent and exclude each other, so checking one unchecks the other.
void TDBFindDialog::SetSearchDown(bool down) { (down ? m_down : m_up)->setChecked(true); }

} // namespace zeb
