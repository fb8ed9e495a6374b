/*
 * A flat list model over TListLines: the view asks only for display text, built from each line's
 * stored text with the busy mark in front and converted from CP1252 to UTF-8; SetBusy repaints one
 * row and Reset swaps in a whole new set of lines.
 */
#include "windows/RespondentListModel.h"

#include "platform/Cp1252.h"

#include <utility>

namespace zeb {

namespace {

constexpr std::string_view BusyMark = ">> ";

} // namespace

int TRespondentListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, so the view never looks for children.
    return parent.isValid() ? 0 : Count();
}

QModelIndex TRespondentListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Any other row, column or parent gets an invalid index, so a stale row number from the view
    // finds nothing.
    if (row < 0 || row >= Count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

QVariant TRespondentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count() || role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(Cp1252ToUtf8(Text(index.row())));
}

std::string_view TRespondentListModel::ListText(int row) const
{
    return m_lines.Text(static_cast<std::size_t>(row));
}

std::string TRespondentListModel::Text(int row) const
{
    // A busy row 5 with text "Smith" shows as ">> Smith".
    std::string text(Busy(row) ? BusyMark : std::string_view());
    text += ListText(row);
    return text;
}

void TRespondentListModel::SetBusy(int row, bool busy)
{
    m_lines.SetBusy(static_cast<std::size_t>(row), busy);
    const QModelIndex changed = index(row);
    // Only this row's DisplayRole changes, so the view repaints one line.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

TListLines TRespondentListModel::Reset(TListLines lines)
{
    beginResetModel();
    // The swap sits between the reset calls so that views drop every old index before the lines
    // change.
    std::swap(m_lines, lines);
    endResetModel();
    return lines;
}

} // namespace zeb
