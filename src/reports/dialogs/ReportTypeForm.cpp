/*
 * Asks for the report type in a fixed-size dialog. The dialog has three radio buttons in a sunken
 * frame and a centred row with OK and Cancel. SetType and GetType map between the selected button
 * and the codes 1 to 3. The caller runs the dialog and reads GetType after accept.
 */
#include "reports/dialogs/ReportTypeForm.h"

#include "ui/DialogHints.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeb {

TReportTypeForm::TReportTypeForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Report Type");
    // The help context number is stored on the dialog as the dynamic property "helpContext".
    setProperty("helpContext", HelpContext);
    // Removes the title bar's context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_label = new QLabel("Select report type ...", this);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetHint(panel, "Select the kind of report you wish to process");
    m_panel = panel;

    // All three radio buttons have the frame as their parent, so Qt's auto-exclusivity keeps at
    // most one of them checked.
    m_development = new QRadioButton("De&velopment report", panel);
    SetHint(m_development, "Process a development report consisting of introductory text, profiles of scores, scale "
                           "descriptions, development advice and administrative indices");
    m_basic = new QRadioButton("&Basic report", panel);
    SetHint(m_basic, "Process a basic report consisting of introductory text, profiles of scores, scale descriptions "
                     "and administrative indices");
    m_data = new QRadioButton("&Data report", panel);
    SetHint(m_data, "Process a data report containing respondent information, responses and scores, but no text");
    // Because Development starts checked, GetType returns 1 until the caller or the user picks
    // another type.
    m_development->setChecked(true);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_development);
    panelLayout->addWidget(m_basic);
    panelLayout->addWidget(m_data);

    m_ok = new QPushButton("OK", this);
    SetHint(m_ok, "Process selected report type");
    m_ok->setDefault(true);
    m_cancel = new QPushButton("Cancel", this);
    SetHint(m_cancel, "Cancel report processing");
    // With auto-default off, Enter still triggers OK even while Cancel has focus.
    m_cancel->setAutoDefault(false);
    // Accepting makes exec() return Accepted; only then should the caller read GetType.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the close box reject the dialog as Cancel does.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    // Stretches on both sides centre the two buttons.
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The dialog is fixed at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TReportTypeForm::SetType(int type)
{
    switch (type) {
    case ReportTypeDevelopment: m_development->setChecked(true); break;
    case ReportTypeBasic: m_basic->setChecked(true); break;
    case ReportTypeData: m_data->setChecked(true); break;
    // An unknown code leaves whichever button was checked before.
    default: break;
    }
}

int TReportTypeForm::GetType() const
{
    // Only one button can be checked, so this order matters only when none is. In that case the
    // result falls through to Development.
    if (m_data->isChecked())
        return ReportTypeData;
    if (m_basic->isChecked())
        return ReportTypeBasic;
    return ReportTypeDevelopment;
}

} // namespace zeb
