/*
 * Filters each typed character through the effective format. The effective format is recomputed
 * from the format and the length limit whenever either of them changes.
 */
#include "FEdit.h"

#include "platform/FEditFormat.h"

#include <QApplication>
#include <QKeyEvent>

namespace zeb {

TFEdit::TFEdit(QWidget* parent) : QLineEdit(parent) {}

void TFEdit::SetFormat(const QString& format)
{
    m_format = format;
    m_effective = EffectiveFormat(format.toStdString(), m_maxLength);
}

void TFEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    // A limit of 0 maps to 32767, QLineEdit's own default.
    setMaxLength(length > 0 ? length : 32767);
    m_effective = EffectiveFormat(m_format.toStdString(), m_maxLength);
}

void TFEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typedCharacter = text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate());
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Control characters, DEL and keys held with Ctrl, Alt or Meta go to QLineEdit unfiltered, so
    // editing keys and shortcuts keep working. Empty text stops at typedCharacter before text[0]
    // is read.
    if (!typedCharacter || shortcut || text[0].unicode() < 32 || text[0].unicode() == 127) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char32_t key = text.toUcs4().value(0);
    // A selection is replaced by the key, so the format is checked at the selection's start.
    const int position = hasSelectedText() ? selectionStart() : cursorPosition();
    const auto accepted = FormatKey(m_effective, position, key);
    if (!accepted) {
        ++m_refused;
        QApplication::beep();
        event->accept();
        return;
    }
    // What is inserted is the character FormatKey gives back, not the raw key.
    insert(QString::fromUcs4(&*accepted, 1));
    event->accept();
}

} // namespace zeb
