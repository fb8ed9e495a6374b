#pragma once
// TOneRowList: a list exactly one item high (item height + 2) with a vertical scroll bar; the
// item in view is its value, and the user scrolls through the items with the bar or the arrow
// keys. The Format Paragraph dialog's alignment and shading lists are of this kind.

#include <QListWidget>

namespace zeb::output {

class TOneRowList : public QListWidget {
    Q_OBJECT

public:
    TOneRowList(const QStringList& items, QWidget* parent = nullptr);

    // The index of the item in view.
    int Value() const;
    void SetValue(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void ValueChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitHeight();
};

} // namespace zeb::output
