/*
 * Shows one respondent in a white, read-only form. Captions are in the left column of a grid and
 * fields in the right. AddField creates each row and sizes the field for its stated number of
 * characters. LoadRespondent converts the record's Windows-1252 strings for display.
 */
#include "reports/dialogs/RespondentPanel.h"

#include "ui/DialogHints.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zeb {

namespace {

// The record's bytes become UTF-8 first and then a QString.
QString FromRecord(std::string_view text) { return QString::fromStdString(Cp1252ToUtf8(std::string(text))); }

} // namespace

RespondentPanel::RespondentPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    SetHint(this, "Respondent information");
    // The grid takes this widget as its parent, so it becomes layout(). It must exist before any
    // AddField call, because AddField fetches it from there.
    auto* grid = new QGridLayout(this);
    m_lastName = AddField("Last name", 25, 0);
    m_firstName = AddField("First name", 25, 1);
    m_middleName = AddField("Middle name", 25, 2);
    m_idNumber = AddField("ID number", 15, 3);
    m_gender = AddField("Gender", 1, 4);
    m_age = AddField("Age", 5, 5);
    // The stretch in the empty row 6 keeps the six fields packed at the top.
    grid->setRowStretch(6, 1);
}

QLineEdit* RespondentPanel::AddField(const QString& label, int characters, int row)
{
    // The cast relies on the layout being the grid made in the constructor.
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setMaxLength(characters);
    // Read-only fields with no focus stay out of the tab order.
    edit->setFocusPolicy(Qt::NoFocus);
    const QFontMetrics metrics(edit->font());
    // The width is three quarters of the width of that many 'W's, plus 12. With 10-pixel W's, 25
    // characters gives 250 × 3 / 4 + 12 = 199. Gender is given at least 2 W's, so a one-character
    // field is not too narrow.
    edit->setFixedWidth(metrics.horizontalAdvance(QString(std::max(characters, 2), 'W')) * 3 / 4 + 12);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

void RespondentPanel::LoadRespondent(const TRespData& r)
{
    m_lastName->setText(FromRecord(r.LastName.View()));
    m_firstName->setText(FromRecord(r.FirstName.View()));
    m_middleName->setText(FromRecord(r.MiddleName.View()));
    m_idNumber->setText(FromRecord(r.IDNumber.View()));
    m_gender->setText(FromRecord(r.Gender.View()));
    // Age is shown as a signed decimal through int.
    m_age->setText(QString::number(static_cast<int>(r.Age)));
    for (QLineEdit* edit : {m_lastName, m_firstName, m_middleName, m_idNumber, m_gender, m_age})
        edit->setCursorPosition(0);
}

} // namespace zeb
