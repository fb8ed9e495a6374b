/*
 * Builds a frameless top-level window with a navy palette and shows it full screen; it keeps no
 * other state.
 */
#include "BackForm.h"

namespace zeb {

TBackForm::TBackForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("BackForm");
    setWindowTitle("Background");
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0x80));
    setPalette(palette);
    setAutoFillBackground(true);
}

void TBackForm::ShowBehind() { showFullScreen(); }

} // namespace zeb
