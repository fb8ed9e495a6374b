#pragma once
// The lines of the respondent list: one per respondent, its list text (Windows-1252, as the
// record holds it) and its TDBKey. A model for a QListView, so that a database of 99 999
// respondents is shown without one widget item per line; the view asks only for the lines it
// paints. The selection lives beside it in a QItemSelectionModel (TRespondentDatabase).

#include "windows/DBKey.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace zeb {

struct TListLine {
    std::string Text; // the respondent's ListText, with ">> " in front while it is worked on
    TDBKey Key;
};

class TRespondentListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(m_lines.size()); }
    const TListLine& Line(int row) const { return m_lines[static_cast<std::size_t>(row)]; }
    // Replaces every line at once (the view and the selection are reset).
    void Reset(std::vector<TListLine> lines);
    void SetText(int row, std::string text);

    // Alphabetical order of the list when sorting is on: list texts compared without regard to
    // letter case; lines of equal text keep the order they had (the order of entry).
    static void SortLines(std::vector<TListLine>& lines);
    // The text with its letters in one case, as sorting and finding compare them (Windows-1252).
    static std::string FoldCase(std::string text);

private:
    std::vector<TListLine> m_lines;
};

} // namespace zeb
