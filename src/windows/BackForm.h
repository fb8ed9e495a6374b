#pragma once
// TBackForm: the plain navy background that covers the whole screen behind the administration
// window, so that nothing of the desktop or the program distracts the respondent. It has no
// border, no caption buttons and no behaviour of its own.

#include <QWidget>

namespace zeb {

class TBackForm : public QWidget {
    Q_OBJECT

public:
    explicit TBackForm(QWidget* parent = nullptr);

    // Covers the screen the program's main window is on.
    void ShowBehind();
};

} // namespace zeb
