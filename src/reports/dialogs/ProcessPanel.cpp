/*
 * Builds the "Process?" action column that two dialogs share. It makes a TActionPanel with four
 * buttons owned by the panel and places them by hand at fixed pixel positions, without a layout.
 * The caller gets back plain pointers and connects the buttons itself.
 */
#include "reports/dialogs/ProcessPanel.h"

#include "ui/DialogHints.h"
#include "ui/ActionPanel.h"

#include <QLabel>
#include <QPushButton>

namespace zeb {

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int PanelWidth = 115;

} // namespace

ProcessPanel MakeProcessPanel(QWidget* parent, const QString& abortCaption)
{
    // Value-initialised, so every pointer is null until the lines below set it.
    ProcessPanel p{};
    p.panel = new TActionPanel(parent);
    p.panel->SetHeading("Process?");
    auto makeButton = [&p](const QString& caption, const QString& hint) {
        auto* button = new QPushButton(caption, p.panel);
        SetHint(button, hint);
        // Without this, a button with focus would take over Enter; turning it off keeps Enter on
        // the default button.
        button->setAutoDefault(false);
        return button;
    };
    p.yes = makeButton("&Yes", "Process this respondent");
    p.no = makeButton("&No", "Do not process this respondent");
    p.all = makeButton("&All", "Process all selected respondents");
    p.abort = makeButton(abortCaption, "Stop processing");
    p.yes->setDefault(true);

    // The panel's heading takes its top; the buttons stand one under the other below it.
    const int headingBottom = 10 + p.panel->HeadingLabel()->sizeHint().height() + 10;
    int top = headingBottom + 12;
    for (QPushButton* button : {p.yes, p.no, p.all, p.abort}) {
        // Each button is centred in the column at x = (115 − 75) / 2 = 20, and each one moves top
        // down by 25 + 8 = 33.
        button->setGeometry((PanelWidth - ButtonWidth) / 2, top, ButtonWidth, ButtonHeight);
        top += ButtonHeight + ButtonGap;
    }
    p.panel->setFixedWidth(PanelWidth);
    // After the loop, top is the last button's bottom plus the 8-pixel gap. Adding 10 leaves 18
    // pixels below Abort.
    p.panel->setMinimumHeight(top + 10);
    return p;
}

} // namespace zeb
