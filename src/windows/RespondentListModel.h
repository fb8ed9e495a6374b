#pragma once
// The respondent list for a QListView: one line per respondent (TListLines), so that a database
// of 99 999 respondents is shown without one widget item per line; the view asks only for the
// lines it paints. The selection lives beside it in a QItemSelectionModel (TRespondentDatabase).
// A line being worked on shows ">> " in front of its text.

#include "windows/ListLines.h"

#include <QAbstractListModel>

#include <string>
#include <string_view>

namespace zeb {

class TRespondentListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The view asks for the index of every line when it lays the list out: made here without
    // asking the model for its row and column counts each time.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(m_lines.Count()); }
    // The lines shown, which the next fill sorts by.
    const TListLines& Lines() const { return m_lines; }
    // The line's text as shown (with ">> " while it is worked on).
    std::string Text(int row) const;
    // The line's text without the mark.
    std::string_view ListText(int row) const;
    const TDBKey& Key(int row) const { return m_lines.Key(static_cast<std::size_t>(row)); }
    bool Busy(int row) const { return m_lines.Busy(static_cast<std::size_t>(row)); }
    void SetBusy(int row, bool busy);

    // Replaces every line at once (the view and the selection are reset); gives back the lines
    // it held, so that the next fill can use their memory.
    TListLines Reset(TListLines lines);

private:
    TListLines m_lines;
};

} // namespace zeb
