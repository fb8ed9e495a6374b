/*
 * One response cell drawn entirely by paintEvent. SetValue keeps m_text in step with the choice,
 * and SetChoices calls it again so the label follows new choices. A mouse press or a typed
 * character that is no key goes through Click, which cycles the value. A typed key jumps to its
 * choice. Both of these set m_modified. The focus and enabled events only trigger a repaint,
 * because colours depend on those states.
 */
#include "windows/ResponseEdit.h"

#include "platform/Cp1252.h"

#include <QKeyEvent>
#include <QPainter>

namespace zeb {

TResponseEdit::TResponseEdit(QWidget* parent) : QWidget(parent)
{
    // A click focuses the cell itself (Click), so that a click on an unfocused cell only
    // focuses it; Tab reaches it as a tab stop.
    setFocusPolicy(Qt::TabFocus);
    // paintEvent fills both halves completely, so Qt needn't erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TResponseEdit::SetItem(int item)
{
    m_item = item;
    SetDisplay(item);
}

void TResponseEdit::SetDisplay(int display)
{
    m_display = display;
    update();
}

void TResponseEdit::SetValue(int value)
{
    // With the standard six choices, 7 becomes 1, the blank choice; 0 stays 0 and is the only way
    // to show no choice.
    if (value > m_choice.Count() || value < 0)
        value = 1;
    m_value = value;
    m_text = value == 0 ? QStringLiteral(" ") : QString::fromStdString(Cp1252ToUtf8(m_choice.Label(value)));
    update();
}

void TResponseEdit::SetChoices(const std::string& choices)
{
    m_choice.SetText(choices);
    // The current value is reapplied to the new choices; if it is now out of range it becomes 1.
    SetValue(m_value);
}

void TResponseEdit::Click()
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    emit clicked();
    // Stepping past the last choice wraps to 1: with six choices, 6 + 1 gives 1, never 0.
    SetValue(m_value + 1);
    m_modified = true;
}

void TResponseEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        Click();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TResponseEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only one printable character without Ctrl, Alt or Meta counts as a choice key; Delete (127)
    // and control codes do not.
    const bool character = typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() != 127 &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!character) {
        // Enter, Escape, Tab and the movement keys belong to the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    // Keys are matched in CP1252 after upper-casing; a character that becomes more than one byte
    // matches nothing and steps on, as a click does.
    const std::string key = Utf8ToCp1252(typed.toUpper().toStdString());
    const int found = key.size() == 1 ? m_choice.IndexOfKey(key[0]) : 0;
    if (found > 0) {
        // Typing the key already set leaves Modified as it was.
        if (found != m_value) {
            SetValue(found);
            m_modified = true;
        }
    } else {
        Click();
    }
    event->accept();
}

void TResponseEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Redrawn so that the text and frame switch between black and white or gray.
    update();
}

void TResponseEdit::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TResponseEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TResponseEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int half = width() / 2;
    const bool focused = hasFocus();
    const bool enabled = isEnabled();

    // Left half: the item number, right-aligned.
    const QRect left(0, 0, half, height());
    painter.fillRect(left, Qt::white);
    if (m_display != 0) {
        QFont font = this->font();
        font.setBold(true);
        // The number is drawn at four fifths of the cell height: 20 pixels give 16.
        font.setPixelSize(std::max(1, height() / 5 * 4));
        painter.setFont(font);
        painter.setPen(focused ? Qt::black : Qt::gray);
        painter.drawText(left.adjusted(2, 2, -4, -2), Qt::AlignRight | Qt::AlignVCenter, QString::number(m_display) + '.');
    }

    // Right half: the choice on green, or red when there is none; gray while disabled.
    const QRect right(half, 0, width() - half, height());
    // Disabled cells are gray however they are set; otherwise green means a choice, red none.
    const QColor fill = !enabled ? QColor(Qt::gray) : m_value != 0 ? QColor(Qt::green) : QColor(Qt::red);
    // The frame matches the fill unless focused, so only the focused cell shows a black border.
    const QColor frame = !enabled ? QColor(Qt::gray) : focused ? QColor(Qt::black) : fill;
    painter.fillRect(right, frame);
    painter.fillRect(right.adjusted(3, 3, -3, -3), fill);
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, height() / 4 * 3));
    painter.setFont(font);
    painter.setPen(focused ? Qt::black : Qt::white);
    painter.drawText(right, Qt::AlignCenter, m_text);
}

} // namespace zeb
