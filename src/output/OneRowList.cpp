/*
 * Shows a list one item high whose vertical bar scrolls one item per step, so the bar's value is
 * also the selected index. Moving the bar selects that row and emits ValueChanged; SetValue goes
 * the other way, selecting and scrolling to an index. FitHeight fixes the height from the first
 * row and reruns whenever the font changes.
 */
#include "output/OneRowList.h"

#include <QEvent>
#include <QScrollBar>

namespace zeb::output {

TOneRowList::TOneRowList(const QStringList& items, QWidget* parent) : QListWidget(parent)
{
    addItems(items);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Scrolled item by item, the bar's value is the index of the item in view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int index) {
        // SetValue has already selected the row before it moves the bar, so the row is not set a
        // second time.
        if (currentRow() != index)
            setCurrentRow(index);
        emit ValueChanged(index);
    });
    FitHeight();
    // On an empty list SetValue ignores index 0, leaving nothing selected.
    SetValue(0);
}

int TOneRowList::Value() const { return verticalScrollBar()->value(); }

void TOneRowList::SetValue(int index)
{
    // An index outside the items leaves the selection and the bar as they were.
    if (index < 0 || index >= count())
        return;
    setCurrentRow(index);
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
    verticalScrollBar()->setValue(index);
}

QSize TOneRowList::sizeHint() const
{
    // The widest item, the bar, both frame sides and 8 spare pixels; the height stays the fixed
    // one.
    return {sizeHintForColumn(0) + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 8, height()};
}

void TOneRowList::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitHeight();
}

void TOneRowList::FitHeight()
{
    // One item and the two frame lines.
    const int row = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    setFixedHeight(row + 2 * frameWidth());
    updateGeometry();
}

} // namespace zeb::output
