#pragma once
// The lines of the respondent list: one per respondent, its list text (Windows-1252, as the
// record holds it) and its TDBKey. A model for a QListView, so that a database of 99 999
// respondents is shown without one widget item per line; the view asks only for the lines it
// paints. The selection lives beside it in a QItemSelectionModel (TRespondentDatabase).
//
// The texts of all lines are kept one after the other in one buffer, so that filling the list
// costs one allocation per few thousand lines rather than one per line; a line being worked on
// shows ">> " in front of its text.

#include "windows/DBKey.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class TRespData;

// The lines of a list being built, before they are shown.
class TListLines {
public:
    void Add(const TRespData& respondent, std::string_view key);
    void Reserve(std::size_t lines);
    // Empties the list and keeps its memory for the next fill.
    void Clear();
    std::size_t Count() const { return m_lines.size(); }
    // Alphabetical order: list texts compared without regard to letter case; lines of equal
    // text keep the order they had (the order of entry).
    void Sort();

private:
    friend class TRespondentListModel;
    struct Line {
        std::uint64_t prefix; // the first eight bytes of the text, letter case folded, for sorting
        std::uint32_t offset;
        std::uint32_t length;
        TDBKey key;
        bool busy;
    };
    // A line's place while the lines are sorted: eight folded bytes of its text, its index, and
    // where its text is (so that the next bytes are found without looking at the line).
    struct SortItem {
        std::uint64_t key;
        std::uint32_t line;
        std::uint32_t offset;
        std::uint32_t length;
    };
    // Sorts `count` items, which agree in their first 8 * `depth` folded bytes, by the rest.
    void SortGroup(SortItem* items, std::size_t count, std::size_t depth, SortItem* scratch) const;
    static void StableSortByKey(SortItem* items, std::size_t count, SortItem* scratch);

    std::string m_texts;
    std::vector<Line> m_lines;
    // Sorting's working memory, kept for the next sort.
    std::vector<SortItem> m_sortItems;
    std::vector<Line> m_sorted;
};

class TRespondentListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The view asks for the index of every line when it lays the list out: made here without
    // asking the model for its row and column counts each time.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(m_lines.m_lines.size()); }
    // The line's text as shown (with ">> " while it is worked on).
    std::string Text(int row) const;
    // The line's text without the mark.
    std::string_view ListText(int row) const;
    const TDBKey& Key(int row) const { return m_lines.m_lines[static_cast<std::size_t>(row)].key; }
    bool Busy(int row) const { return m_lines.m_lines[static_cast<std::size_t>(row)].busy; }
    void SetBusy(int row, bool busy);

    // Replaces every line at once (the view and the selection are reset); gives back the lines
    // it held, so that the next fill can use their memory.
    TListLines Reset(TListLines lines);

    // The text with its letters in one case, as sorting and finding compare them (Windows-1252).
    static std::string FoldCase(std::string_view text);

private:
    TListLines m_lines;
};

} // namespace zeb
