#pragma once
// Sections of a dialog as the settings and paragraph dialogs show them: a heading label (such
// as "Backup ...") over a white framed panel that holds the section's controls.

#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QWidget;

namespace zeb {

// The look of a section's panel: white, framed.
void StyleSectionPanel(QFrame* panel);

// Adds the heading and the panel (a new one, or the one given) to `column`; returns the panel.
QFrame* AddSection(QBoxLayout* column, const QString& heading, QWidget* parent, QFrame* panel = nullptr);
// The heading label of a section's panel (hide it with the panel to hide the section).
QLabel* SectionHeading(const QFrame* panel);

} // namespace zeb
