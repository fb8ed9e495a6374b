#pragma once
// TActionPanel: the framed heading panel on which dialogs put their Yes and No buttons under a
// heading such as "Save changes?". It lays out its heading label, a lowered bevel and a pale
// yellow area inside the bevel whenever it is resized or the heading changes; buttons added with
// AddButton stand one under the other below the heading, centred.

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;

namespace zeb {

class TActionPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Heading READ Heading WRITE SetHeading)

public:
    explicit TActionPanel(QWidget* parent = nullptr);

    QString Heading() const;
    void SetHeading(const QString& heading);

    // A button under the heading and under the buttons added before; the panel is at least as
    // high as its buttons need. The button does not take Enter by itself (no auto-default).
    QPushButton* AddButton(const QString& caption);

    // Wide enough for the heading and the buttons, high enough for the buttons.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QLabel* HeadingLabel() const { return m_heading; }

    // The Yes button of a dialog that edits something: enabled and the default button only
    // while something differs from what was loaded; No is the default otherwise.
    static void ShowYesWhileChanged(QPushButton* yes, QPushButton* no, bool changed);
    QFrame* Bevel() const { return m_bevel; }
    QWidget* Shape() const { return m_shape; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Arrange();

    QLabel* m_heading;
    QFrame* m_bevel;
    QWidget* m_shape;
    QList<QPushButton*> m_buttons;
};

} // namespace zeb
