#pragma once
// The lines of the respondent list as a fill builds them: one per respondent, its list text
// (Windows-1252, as the record holds it) and its TDBKey, and the alphabetical order the list
// shows when sorting is on.
//
// The texts of all lines are kept one after the other in one buffer, so that filling the list
// costs one allocation per few thousand lines rather than one per line. A list that is cleared
// keeps its memory for the next fill.
//
// Sorting 99 999 lines anew takes a good part of a fill's time, while a refill (after an add, an
// edit, a delete or another workstation's change) usually finds almost every line as it was. So
// a sorted list remembers its lines in the order of entry and where each of them stands; the
// next fill takes the order of the lines it finds unchanged from there and sorts only the others.

#include "windows/DBKey.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

class TRespData;

// The text with its letters in one case, as sorting and finding compare them (Windows-1252).
std::string FoldCase(std::string_view text);

class TListLines {
public:
    void Add(const TRespData& respondent, std::string_view key);
    void Reserve(std::size_t lines);
    // Empties the list and keeps its memory for the next fill.
    void Clear();

    std::size_t Count() const { return m_lines.size(); }
    std::string_view Text(std::size_t line) const
    {
        return std::string_view(m_texts).substr(m_lines[line].offset, m_lines[line].length);
    }
    const TDBKey& Key(std::size_t line) const { return m_lines[line].key; }
    bool Busy(std::size_t line) const { return m_lines[line].busy; }
    void SetBusy(std::size_t line, bool busy) { m_lines[line].busy = busy; }

    // Alphabetical order: list texts compared without regard to letter case; lines of equal
    // text keep the order they had (the order of entry).
    void Sort();
    // The same order, found from `previous` (the list shown before this fill, of the same
    // database) where it is sorted: the lines found there with the same key and text keep the
    // order they had there, and only the new and changed lines are sorted and put in their
    // places. When many lines changed, or `previous` is not sorted, the lines are sorted anew.
    void Sort(const TListLines& previous);

private:
    struct Line {
        std::uint32_t offset;
        std::uint32_t length;
        TDBKey key;
        bool busy;
    };
    // A line's place while the lines are sorted: eight folded bytes of its text, its index in
    // the order of entry, and where its folded text is.
    struct SortItem {
        std::uint64_t key;
        std::uint32_t entry;
        std::uint32_t folded;
    };

    // Folds the texts of the lines named by `entries` into m_folded and makes their sort items.
    SortItem* PrepareSort(const std::uint32_t* entries, std::size_t count);
    // Sorts `count` items, which agree in their first `start` folded bytes, by the rest.
    void SortGroup(SortItem* items, std::size_t count, std::size_t start, SortItem* scratch) const;
    void InsertionSort(SortItem* items, std::size_t count, std::size_t start) const;
    static void StableSortByKey(SortItem* items, std::size_t count, SortItem* scratch);
    std::uint64_t FoldedWord(std::uint32_t folded, std::size_t start) const;
    // True when item `a`'s folded text comes after item `b`'s, both agreeing in their first
    // `start` bytes.
    bool FoldedAfter(const SortItem& a, const SortItem& b, std::size_t start) const;
    // True when entry `a`'s line comes after entry `b`'s (texts folded on the fly).
    bool After(std::uint32_t a, std::uint32_t b) const;
    // Shows the lines in the order of m_order (entries), keeping them in the order of entry for
    // the next fill.
    void TakeOrder();

    std::string m_texts;
    std::vector<Line> m_lines;
    // Once sorted: the lines in the order of entry, and for each line shown the index of its
    // line in that order.
    bool m_sorted = false;
    std::vector<Line> m_entryLines;
    std::vector<std::uint32_t> m_order;
    // Sorting's working memory, kept for the next sort: the folded texts, each followed by eight
    // zero bytes; the sort items and their scratch space; the lines kept from the previous list,
    // and the new or changed ones.
    std::string m_folded;
    std::vector<SortItem> m_sortItems;
    std::vector<std::int32_t> m_keptAs;
    std::vector<std::uint32_t> m_kept;
    std::vector<std::uint32_t> m_changed;
};

} // namespace zeb
