/*
 * Dialog that shows a respondent in a panel beside an action panel of four buttons, each closing
 * the dialog with its own result code. Prepare sets the caption, heading and button set for one
 * use, and Ask wraps Prepare and a modal run. Escape is routed through CancelKeyButton, and every
 * other way of rejecting the dialog answers Cancel.
 */
#include "reports/dialogs/ConfirmForm.h"

#include "reports/dialogs/ProcessPanel.h"
#include "reports/dialogs/RespondentPanel.h"
#include "ui/ActionPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zeb {
namespace {


} // namespace

TConfirmForm::TConfirmForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Confirm processing");
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_info = new RespondentPanel(this);

    // MakeProcessPanel supplies the panel and its four buttons; the abort caption is passed in.
    const ProcessPanel process = MakeProcessPanel(this, "A&bort");
    m_actionPanel = process.panel;
    m_yes = process.yes;
    m_no = process.no;
    m_all = process.all;
    m_abort = process.abort;
    const std::pair<QPushButton*, int> results[] = {{m_yes, ConfirmResult::Yes},
                                                    {m_no, ConfirmResult::No},
                                                    {m_all, ConfirmResult::All},
                                                    {m_abort, ConfirmResult::Cancel}};
    for (const auto& [button, result] : results)
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_info, 1);
    layout->addWidget(m_actionPanel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Until Prepare changes it, the dialog shows only Yes and No, and No answers Escape.
    SetButtons(false, true);
}

QLineEdit* TConfirmForm::LastNameEdit() const { return m_info->LastNameEdit(); }
QLineEdit* TConfirmForm::FirstNameEdit() const { return m_info->FirstNameEdit(); }
QLineEdit* TConfirmForm::MiddleNameEdit() const { return m_info->MiddleNameEdit(); }
QLineEdit* TConfirmForm::IDNumberEdit() const { return m_info->IDNumberEdit(); }
QLineEdit* TConfirmForm::GenderEdit() const { return m_info->GenderEdit(); }
QLineEdit* TConfirmForm::AgeEdit() const { return m_info->AgeEdit(); }
QWidget* TConfirmForm::InfoPanel() const { return m_info; }

void TConfirmForm::LoadRespondent(const TRespData& respondent) { m_info->LoadRespondent(respondent); }

void TConfirmForm::SetHeading(const QString& heading) { m_actionPanel->SetHeading(heading); }

QString TConfirmForm::Heading() const { return m_actionPanel->Heading(); }

void TConfirmForm::SetButtons(bool allAndAbortVisible, bool noIsCancelKey)
{
    m_all->setVisible(allAndAbortVisible);
    m_abort->setVisible(allAndAbortVisible);
    m_noIsCancelKey = noIsCancelKey;
}

// With No not the cancel key and Abort hidden, this returns nullptr and Escape does nothing.
QPushButton* TConfirmForm::CancelKeyButton() const
{
    if (m_noIsCancelKey)
        return m_no;
    // A hidden button does not answer keys.
    return m_abort->isVisibleTo(const_cast<TConfirmForm*>(this)) ? m_abort : nullptr;
}

void TConfirmForm::Prepare(const TRespData& respondent, TConfirmUse use, bool flag)
{
    LoadRespondent(respondent);
    switch (use) {
    case TConfirmUse::Delete:
        setWindowTitle("Delete respondent data");
        SetHeading("Delete?");
        // When several respondents are selected, All and Abort show and Abort answers Escape; for
        // one respondent both are hidden and No answers Escape.
        SetButtons(flag, !flag);
        break;
    case TConfirmUse::Export:
        setWindowTitle("Export respondent data");
        SetHeading("Export?");
        SetButtons(flag, !flag);
        break;
    case TConfirmUse::Import:
        setWindowTitle("Import respondent data");
        SetHeading("Import?");
        // Import always shows All and Abort; a false flag makes No the Escape key.
        SetButtons(true, !flag);
        break;
    }
}

int TConfirmForm::Ask(const TRespData& respondent, TConfirmUse use, bool flag, QWidget* parent)
{
    TConfirmForm form(parent);
    form.Prepare(respondent, use, flag);
    return form.exec();
}

// This gives Cancel instead of QDialog's default rejected code of 0.
void TConfirmForm::reject() { done(ConfirmResult::Cancel); }

void TConfirmForm::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified Escape is intercepted. It is accepted even when no button applies, so
    // QDialog's own Escape handling, which would reject and answer Cancel, never runs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (QPushButton* button = CancelKeyButton())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zeb
