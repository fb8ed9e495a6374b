/*
 * Splits a hint at its first "|": "Save|Saves the file" gives the tool tip "Save" and the status
 * tip "Saves the file".
 */
#include "ui/DialogHints.h"

#include <QWidget>

namespace zeb {

void SetHint(QWidget* widget, const QString& hint)
{
    const qsizetype bar = hint.indexOf('|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace zeb
