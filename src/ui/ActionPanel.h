#pragma once
// TActionPanel: the framed heading panel on which dialogs put their Yes and No buttons under a
// heading such as "Save changes?". It lays out its heading label, a lowered bevel and a pale
// yellow area inside the bevel whenever it is resized or the heading changes.

#include <QFrame>

class QLabel;

namespace zeb {

class TActionPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Heading READ Heading WRITE SetHeading)

public:
    explicit TActionPanel(QWidget* parent = nullptr);

    QString Heading() const;
    void SetHeading(const QString& heading);

    QLabel* HeadingLabel() const { return m_heading; }
    QFrame* Bevel() const { return m_bevel; }
    QWidget* Shape() const { return m_shape; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QLabel* m_heading;
    QFrame* m_bevel;
    QWidget* m_shape;
};

} // namespace zeb
