#include "reports/dialogs/ConfirmForm.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"
#include "ui/ActionPanel.h"
#include "reports/dialogs/DialogHints.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zeb {
namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int PanelWidth = 115;

QString FromRecord(std::string_view text) { return QString::fromStdString(Cp1252ToUtf8(std::string(text))); }

} // namespace

TConfirmForm::TConfirmForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Confirm processing");
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_info = new QWidget(this);
    m_info->setAutoFillBackground(true);
    QPalette white = m_info->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_info->setPalette(white);
    SetHint(m_info, "Respondent information");
    auto* grid = new QGridLayout(m_info);
    m_lastName = AddField("Last name", 25, 0);
    m_firstName = AddField("First name", 25, 1);
    m_middleName = AddField("Middle name", 25, 2);
    m_idNumber = AddField("ID number", 15, 3);
    m_gender = AddField("Gender", 1, 4);
    m_age = AddField("Age", 5, 5);
    grid->setRowStretch(6, 1);

    m_actionPanel = new TActionPanel(this);
    m_actionPanel->SetHeading("Process?");
    auto makeButton = [this](const QString& caption, const QString& hint, int result) {
        auto* button = new QPushButton(caption, m_actionPanel);
        SetHint(button, hint);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    m_yes = makeButton("&Yes", "Process this respondent", ConfirmResult::Yes);
    m_no = makeButton("&No", "Do not process this respondent", ConfirmResult::No);
    m_all = makeButton("&All", "Process all selected respondents", ConfirmResult::All);
    m_abort = makeButton("A&bort", "Stop processing", ConfirmResult::Cancel);
    m_yes->setDefault(true);

    // The panel's heading takes its top; the buttons stand one under the other below it.
    const int headingBottom = 10 + m_actionPanel->HeadingLabel()->sizeHint().height() + 10;
    int top = headingBottom + 12;
    for (QPushButton* button : {m_yes, m_no, m_all, m_abort}) {
        button->setGeometry((PanelWidth - ButtonWidth) / 2, top, ButtonWidth, ButtonHeight);
        top += ButtonHeight + ButtonGap;
    }
    m_actionPanel->setFixedWidth(PanelWidth);
    m_actionPanel->setMinimumHeight(top + 10);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_info, 1);
    layout->addWidget(m_actionPanel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetButtons(false, true);
}

QLineEdit* TConfirmForm::AddField(const QString& label, int characters, int row)
{
    auto* grid = static_cast<QGridLayout*>(m_info->layout());
    auto* edit = new QLineEdit(m_info);
    edit->setReadOnly(true);
    edit->setMaxLength(characters);
    edit->setFocusPolicy(Qt::NoFocus);
    const QFontMetrics metrics(edit->font());
    edit->setFixedWidth(metrics.horizontalAdvance(QString(std::max(characters, 2), 'W')) * 3 / 4 + 12);
    auto* caption = new QLabel(label, m_info);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

void TConfirmForm::LoadRespondent(const TRespData& r)
{
    m_lastName->setText(FromRecord(r.LastName.View()));
    m_firstName->setText(FromRecord(r.FirstName.View()));
    m_middleName->setText(FromRecord(r.MiddleName.View()));
    m_idNumber->setText(FromRecord(r.IDNumber.View()));
    m_gender->setText(FromRecord(r.Gender.View()));
    m_age->setText(QString::number(static_cast<int>(r.Age)));
    for (QLineEdit* edit : {m_lastName, m_firstName, m_middleName, m_idNumber, m_gender, m_age})
        edit->setCursorPosition(0);
}

void TConfirmForm::SetHeading(const QString& heading) { m_actionPanel->SetHeading(heading); }

QString TConfirmForm::Heading() const { return m_actionPanel->Heading(); }

void TConfirmForm::SetButtons(bool allAndAbortVisible, bool noIsCancelKey)
{
    m_all->setVisible(allAndAbortVisible);
    m_abort->setVisible(allAndAbortVisible);
    m_noIsCancelKey = noIsCancelKey;
}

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

void TConfirmForm::reject() { done(ConfirmResult::Cancel); }

void TConfirmForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (QPushButton* button = CancelKeyButton())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zeb
