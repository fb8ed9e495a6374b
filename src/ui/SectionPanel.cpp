#include "ui/SectionPanel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace zeb {

namespace {
constexpr const char* HeadingProperty = "sectionHeading";
constexpr int SectionGap = 6;
} // namespace

void StyleSectionPanel(QFrame* panel)
{
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
}

QFrame* AddSection(QBoxLayout* column, const QString& heading, QWidget* parent, QFrame* panel)
{
    auto* label = new QLabel(heading, parent);
    if (!panel) {
        panel = new QFrame(parent);
        StyleSectionPanel(panel);
    }
    panel->setProperty(HeadingProperty, QVariant::fromValue<QObject*>(label));
    if (column->count() > 0)
        column->addSpacing(SectionGap);
    column->addWidget(label);
    column->addWidget(panel);
    return panel;
}

QLabel* SectionHeading(const QFrame* panel)
{
    return qobject_cast<QLabel*>(panel->property(HeadingProperty).value<QObject*>());
}

} // namespace zeb
