/*
 * Builds and runs the scale-score dialog: seven digit-only edits with right-aligned labels in a
 * sunken grid, and a Yes/No action panel beside them. LoadScores keeps the loaded values and fills
 * the edits; GetScores reads the edits back and recomputes the total, so IsModified always
 * compares full value sets. An idle handler keeps Yes shown only while something differs. done()
 * is the one way out: Yes validates the ranges and refocuses the first bad edit, and any other
 * result asks before changes are dropped.
 */
#include "windows/ScaleEditForm.h"

#include "platform/HelpContexts.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"
#include "ui/DialogHints.h"
#include "ui/ActionPanel.h"
#include "ui/ErrorDisplay.h"
#include "ui/FEdit.h"
#include "windows/SelectOnEntry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zeb {

namespace {

// Entry i-1 labels the edit of value index i, so this order has to follow the scale numbering,
// with Scale A as index 7.
constexpr const char* ScaleNames[TScaleEditForm::EditCount] = {
    "Impatience", "Anger", "Work Involvement", "Time Urgency", "Job Dissatisfaction", "Competitiveness", "Scale A",
};

// Text that is empty or not a number reads as 0, so an empty edit gives a score of 0 rather than
// an error.
int ValueOf(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Indexes are checked from 1 upward, so the lowest bad index wins, and 0 is free to mean that all
// are in range; a scale of 4 items accepts 0..20, so either 21 or -1 returns its index.
int FirstScaleScoreOutOfRange(const TScaleValues& values)
{
    for (int index = 1; index <= TScaleEditForm::EditCount; ++index)
        if (values[index] < 0 || values[index] > 5 * ScaleItemCount[index])
            return index;
    return 0;
}

void CheckScaleScoreRanges(const TScaleValues& values)
{
    // The if-initialiser throws only when an index was found, and the bound in the message comes
    // from the same 5 x items formula.
    if (const int index = FirstScaleScoreOutOfRange(values))
        throw ZebError(help::ScaleScoreRange, "Value must fall between 0 and " + std::to_string(5 * ScaleItemCount[index]));
}

TScaleEditForm::TScaleEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScaleEditForm"));
    setWindowTitle(QStringLiteral("Edit scale scores"));
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* editPanel = new QFrame;
    editPanel->setObjectName(QStringLiteral("EditPanel"));
    editPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetHint(editPanel, "Enter raw scores for each scale");
    auto* grid = new QGridLayout(editPanel);
    for (int index = 1; index <= EditCount; ++index) {
        auto* edit = new TFEdit(editPanel);
        // Two-digit zero padding: index 7 gives "Scale07FEdit", and its label becomes
        // "Scale07Label".
        edit->setObjectName(QStringLiteral("Scale%1FEdit").arg(index, 2, 10, QLatin1Char('0')));
        edit->SetFormat(QStringLiteral("9"));
        // Only the last edit (Scale A) takes three digits; the six content scales take two.
        edit->SetMaxLength(index == EditCount ? 3 : 2);
        SelectTextOnEntry(edit);
        // Wide enough for four digits, plus a margin for the frame.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        auto* label = new QLabel(QString::fromLatin1(ScaleNames[index - 1]), editPanel);
        label->setObjectName(QStringLiteral("Scale%1Label").arg(index, 2, 10, QLatin1Char('0')));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(edit);
        grid->addWidget(label, index - 1, 0);
        grid->addWidget(edit, index - 1, 1);
        m_edits[static_cast<std::size_t>(index - 1)] = edit;
        m_labels[static_cast<std::size_t>(index - 1)] = label;
    }

    m_actionPanel = new TActionPanel;
    m_actionPanel->SetHeading(QStringLiteral("Keep changes?"));
    m_yes = m_actionPanel->AddButton(QStringLiteral("&Yes"));
    SetHint(m_yes, "Exit, keeping changes");
    // As the default button, Enter goes through the Yes path, including the range check.
    m_yes->setDefault(true);
    m_no = m_actionPanel->AddButton(QStringLiteral("&No"));
    SetHint(m_no, "Exit without keeping changes");
    // Both buttons go through done(), as reject() does, so validation and the discard warning
    // apply however the dialog is closed.
    connect(m_yes, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(ResultNo); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(editPanel, 1);
    layout->addWidget(m_actionPanel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // m_idle is the last member declared, so it is destroyed before the other members.
    m_idle = std::make_unique<ScopedIdleHandler>([this] { return IdlePass(); });
}

TScaleEditForm::~TScaleEditForm() = default;

void TScaleEditForm::LoadScores(const TScaleValues& scores)
{
    m_loaded = scores;
    for (int index = 1; index <= EditCount; ++index)
        ScaleEdit(index)->setText(QString::number(scores[index]));
}

TScaleValues TScaleEditForm::GetScores() const
{
    TScaleValues scores;
    for (int index = 1; index <= EditCount; ++index)
        scores[index] = ValueOf(ScaleEdit(index)->text());
    // Only the first ContentScaleCount values are summed, so Scale A stays out of the total:
    // content scores 3, 4, 5, 6, 7 and 8 give 33, whatever Scale A holds.
    int total = 0;
    for (int index = 1; index <= ContentScaleCount; ++index)
        total += scores[index];
    scores[Scale::TotalTypeA] = total;
    return scores;
}

bool TScaleEditForm::IsModified() const { return GetScores() != m_loaded; }

bool TScaleEditForm::IdlePass()
{
    // Runs on every idle pass and rereads all seven edits each time; it is skipped while another
    // window, such as the error or warning box, is active.
    if (QApplication::activeWindow() == this)
        TActionPanel::ShowYesWhileChanged(m_yes, m_no, IsModified());
    return true;
}

void TScaleEditForm::done(int result)
{
    // On an out-of-range Yes, the error is shown, and the first bad edit is focused and selected
    // so that typing replaces it; the dialog stays open.
    if (result == ResultYes) {
        try {
            CheckScaleScoreRanges(GetScores());
        } catch (...) {
            ShowException(std::current_exception(), font());
            if (const int index = FirstScaleScoreOutOfRange(GetScores())) {
                ScaleEdit(index)->setFocus();
                ScaleEdit(index)->selectAll();
            }
            return;
        }
    } else if (IsModified() && ShowMessage(MessageType::Warning, "Your changes will not be saved",
                                           ButtonOk | ButtonCancel) != MessageResult::Ok) {
        // Any answer to the warning other than Ok leaves the dialog open with its edits as they
        // are.
        return;
    }
    // Reached on a valid Yes, on No with nothing changed, or on No after the loss was confirmed.
    QDialog::done(result);
}

} // namespace zeb
