#pragma once
// Hints of controls: a short part for the tool tip and a long part for the status line,
// separated by "|"; a hint without "|" serves as both.

#include <QString>

class QWidget;

namespace zeb {

void SetHint(QWidget* widget, const QString& hint);

} // namespace zeb
