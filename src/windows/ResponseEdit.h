#pragma once
// TResponseEdit: one response cell of the response editor. It shows the item number on its left
// half and the current choice on its right half (green with the label when a choice is set, red
// and empty when none is), and is set with the keyboard or the mouse:
//   - a click on a cell that has the focus steps to the next choice (after the last comes the
//     first, never "no choice" again); a click on a cell without the focus only focuses it;
//   - a typed character, upper-cased, selects the first choice with that key; the key of the
//     choice already set does nothing; a character that is no key steps on like a click
//     (Space therefore sets the blank choice, "1" to "5" those answers, any other key steps).
//   - Tab moves on and Enter reaches the dialog's default button, as everywhere.
// Modified is set whenever the user changes the value; setting Value from code does not set it.

#include "windows/ResponseChoice.h"

#include <QWidget>

namespace zeb {

class TResponseEdit : public QWidget {
    Q_OBJECT

public:
    explicit TResponseEdit(QWidget* parent = nullptr);

    int Item() const { return m_item; }
    // Also sets Display.
    void SetItem(int item);
    int Display() const { return m_display; }
    void SetDisplay(int display);
    // Index of the current choice, 0 for none.
    int Value() const { return m_value; }
    // A value above the number of choices, or below 0, becomes 1.
    void SetValue(int value);
    const std::string& Choices() const { return m_choice.Text(); }
    void SetChoices(const std::string& choices);
    const TResponseChoice& Choice() const { return m_choice; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Label(Value), or " " when there is no choice.
    QString Text() const { return m_text; }

    // A click as the mouse gives it (see above).
    void Click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TResponseChoice m_choice;
    int m_item = 0;
    int m_display = 0;
    int m_value = 0;
    bool m_modified = false;
    QString m_text = QStringLiteral(" ");
};

} // namespace zeb
