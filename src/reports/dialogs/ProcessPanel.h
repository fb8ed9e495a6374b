#pragma once
// The action column the confirmation dialog and the report run dialog share: the heading panel
// "Process?" with the buttons Yes (the default button), No, All and Abort standing one under
// the other. The dialogs connect the buttons to their own work.

#include <QString>

class QPushButton;
class QWidget;

namespace zeb {

class TActionPanel;

struct ProcessPanel {
    TActionPanel* panel;
    QPushButton* yes;
    QPushButton* no;
    QPushButton* all;
    QPushButton* abort;
};

// The panel on `parent`; `abortCaption` is the Abort button's caption with its mnemonic.
ProcessPanel MakeProcessPanel(QWidget* parent, const QString& abortCaption);

} // namespace zeb
