/*
 * A framed column of buttons under a centred heading, placed by hand rather than by a layout.
 * Arrange sets the heading, a sunken bevel filled with a fixed colour, and the buttons stacked and
 * centred over the bevel. sizeHint computes the size that arrangement needs. Each change of
 * heading, buttons, size or font reruns Arrange, and updateGeometry makes an enclosing layout ask
 * sizeHint again.
 */
#include "ActionPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace zeb {

namespace {
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int NarrowestColumn = 115;

// At least 75 by 25 pixels, larger when the caption needs more.
QSize ButtonSize(const QPushButton* button)
{
    return {std::max(ButtonWidth, button->sizeHint().width()), std::max(ButtonHeight, button->sizeHint().height())};
}
} // namespace

TActionPanel::TActionPanel(QWidget* parent) : QFrame(parent)
{
    // Raised outside, lowered inside, no caption of its own.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setMidLineWidth(1);

    m_bevel = new QFrame(this);
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_shape = new QWidget(m_bevel);
    m_shape->setAutoFillBackground(true);
    QPalette palette = m_shape->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 204));
    m_shape->setPalette(palette);

    m_heading = new QLabel(QStringLiteral("Action"), this);
    m_heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_heading->setWordWrap(false);
    m_heading->setAttribute(Qt::WA_TranslucentBackground);
    Arrange();
}

QString TActionPanel::Heading() const { return m_heading->text(); }

void TActionPanel::SetHeading(const QString& heading)
{
    m_heading->setText(heading);
    Arrange();
    updateGeometry();
}

QPushButton* TActionPanel::AddButton(const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    // Not auto-default, so a button taking focus does not take the default role that
    // ShowYesWhileChanged assigns.
    button->setAutoDefault(false);
    m_buttons << button;
    Arrange();
    updateGeometry();
    return button;
}

QSize TActionPanel::sizeHint() const
{
    int width = std::max(NarrowestColumn, m_heading->sizeHint().width() + 20);
    // The margins Arrange uses: 10 above and below the heading, 12 into the bevel, each button
    // plus 8, and 10 at the bottom. With a 16-high heading and two 25-high buttons that gives 48 +
    // 66 + 10 = 124.
    int height = 10 + m_heading->sizeHint().height() + 10 + 12;
    for (const QPushButton* button : m_buttons) {
        width = std::max(width, ButtonSize(button).width() + 30);
        height += ButtonSize(button).height() + ButtonGap;
    }
    return {width, height + 10};
}

void TActionPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Another font: the heading and the buttons need another size.
    if (event->type() == QEvent::FontChange) {
        Arrange();
        updateGeometry();
    }
}

void TActionPanel::ShowYesWhileChanged(QPushButton* yes, QPushButton* no, bool changed)
{
    // With nothing changed Yes is disabled and No becomes the default, so Enter answers No.
    yes->setEnabled(changed);
    yes->setDefault(changed);
    no->setDefault(!changed);
}

void TActionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Arrange();
}

void TActionPanel::Arrange()
{
    const int inner = width() - 20;
    const int labelHeight = m_heading->sizeHint().height();
    m_heading->setGeometry(10, 10, inner, labelHeight);
    const int bevelTop = 10 + labelHeight + 10;
    // Clamped at zero when the panel is shorter than its heading area.
    m_bevel->setGeometry(10, bevelTop, inner, std::max(0, height() - 10 - bevelTop));
    m_shape->setGeometry(1, 1, std::max(0, m_bevel->width() - 2), std::max(0, m_bevel->height() - 2));
    // The buttons the dialog puts on the panel stay above the drawing.
    m_bevel->lower();

    int top = bevelTop + 12;
    for (QPushButton* button : std::as_const(m_buttons)) {
        const QSize size = ButtonSize(button);
        // Centred: a 75-wide button on a 115-wide panel lands at x = 20.
        button->setGeometry((width() - size.width()) / 2, top, size.width(), size.height());
        top += size.height() + ButtonGap;
    }
}

} // namespace zeb
