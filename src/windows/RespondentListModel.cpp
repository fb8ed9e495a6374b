#include "windows/RespondentListModel.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace zeb {

namespace {

constexpr std::string_view BusyMark = ">> ";

// Windows-1252 bytes folded to one letter case: a-z and the accented small letters of the code
// page (0xE0..0xFE but the division sign, and the small s, z and oe with caron or ligature)
// compare as their capitals.
constexpr std::array<unsigned char, 256> MakeFold()
{
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 32);
    fold[0x9A] = 0x8A;
    fold[0x9C] = 0x8C;
    fold[0x9E] = 0x8E;
    fold[0xFF] = 0x9F;
    return fold;
}

constexpr std::array<unsigned char, 256> Fold = MakeFold();

} // namespace

// ---- TListLines

void TListLines::Clear()
{
    m_texts.clear();
    m_lines.clear();
}

void TListLines::Reserve(std::size_t lines)
{
    m_lines.reserve(lines);
    m_texts.reserve(lines * 40);
}

namespace {

// Eight bytes of a line's text from `start`, letter case folded, as one number (big-endian, so
// that the first byte weighs most); bytes past the end of the text count as zero, so that a text
// orders before every longer text that begins with it. Eight plain ASCII bytes are folded at
// once; others go through the table.
std::uint64_t FoldedWord(const char* text, std::size_t length, std::size_t start)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t HighBits = 0x80 * Ones;
    std::uint64_t word = 0;
    if (start + 8 <= length)
        std::memcpy(&word, text + start, 8);
    else if (start < length)
        std::memcpy(&word, text + start, length - start);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    if ((word & HighBits) == 0) {
        // Each byte below 0x80: a byte from 'a' to 'z' loses 0x20.
        const std::uint64_t fromA = (word + (0x80 - 'a') * Ones) & HighBits;
        const std::uint64_t pastZ = (word + (0x80 - 'z' - 1) * Ones) & HighBits;
        return word - ((fromA & ~pastZ) >> 2);
    }
    std::uint64_t folded = 0;
    for (int shift = 56; shift >= 0; shift -= 8)
        folded = (folded << 8) | Fold[(word >> shift) & 0xFF];
    return folded;
}

} // namespace

// Sorts items by key; items of equal key keep their order. A few are sorted by insertion, some
// hundreds by comparison (the index deciding between equal keys), and many a byte at a time (a
// pass only for a byte in which keys differ): 99 999 lines take a few linear passes instead of
// some two million comparisons.
void TListLines::StableSortByKey(SortItem* items, std::size_t count, SortItem* scratch)
{
    if (count < 2)
        return;
    if (count <= 48) {
        for (std::size_t i = 1; i < count; ++i) {
            const SortItem item = items[i];
            std::size_t j = i;
            for (; j > 0 && items[j - 1].key > item.key; --j)
                items[j] = items[j - 1];
            items[j] = item;
        }
        return;
    }
    if (count <= 1024) {
        std::sort(items, items + count, [](const SortItem& a, const SortItem& b) {
            return a.key != b.key ? a.key < b.key : a.line < b.line;
        });
        return;
    }
    // Only the bytes in which some keys differ take a pass.
    std::uint64_t varying = 0;
    for (std::size_t i = 1; i < count; ++i)
        varying |= items[i].key ^ items[0].key;
    if (varying == 0)
        return;
    if (count > 4096) {
        // Too many to pass over eight times in the processor's cache: they are first parted by
        // their most significant differing byte, and each part is sorted on its own.
        unsigned shift = 56;
        while (((varying >> shift) & 0xFF) == 0)
            shift -= 8;
        std::array<std::uint32_t, 256> places{};
        for (std::size_t i = 0; i < count; ++i)
            ++places[(items[i].key >> shift) & 0xFF];
        std::array<std::uint32_t, 257> starts{};
        for (std::size_t byte = 0; byte < 256; ++byte)
            starts[byte + 1] = starts[byte] + places[byte];
        std::copy(starts.begin(), starts.end() - 1, places.begin());
        for (std::size_t i = 0; i < count; ++i)
            scratch[places[(items[i].key >> shift) & 0xFF]++] = items[i];
        std::copy(scratch, scratch + count, items);
        for (std::size_t byte = 0; byte < 256; ++byte)
            StableSortByKey(items + starts[byte], starts[byte + 1] - starts[byte], scratch + starts[byte]);
        return;
    }
    SortItem* from = items;
    SortItem* to = scratch;
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0)
            continue;
        std::array<std::uint32_t, 256> places{};
        for (std::size_t i = 0; i < count; ++i)
            ++places[(from[i].key >> shift) & 0xFF];
        std::uint32_t next = 0;
        for (std::uint32_t& place : places)
            next += std::exchange(place, next);
        for (std::size_t i = 0; i < count; ++i)
            to[places[(from[i].key >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + count, items);
}

void TListLines::Add(const TRespData& respondent, std::string_view key)
{
    const std::size_t offset = m_texts.size();
    respondent.AppendListText(m_texts);
    const std::size_t length = m_texts.size() - offset;
    m_lines.push_back({FoldedWord(m_texts.data() + offset, length, 0), static_cast<std::uint32_t>(offset),
                       static_cast<std::uint32_t>(length), TDBKey(key), false});
}

void TListLines::SortGroup(SortItem* items, std::size_t count, std::size_t depth, SortItem* scratch) const
{
    // The items agree in their first 8 * depth folded bytes (and are in the order of entry).
    const std::size_t start = 8 * depth;
    if (depth > 0)
        for (std::size_t i = 0; i < count; ++i)
            items[i].key = FoldedWord(m_texts.data() + items[i].offset, items[i].length, start);
    StableSortByKey(items, count, scratch);
    // Each run of equal keys is sorted on by the next eight bytes; a run whose texts all end
    // here holds texts equal but for their length, the shorter first.
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && items[end].key == items[first].key)
            ++end;
        if (end - first > 1) {
            bool longer = false;
            for (std::size_t i = first; i < end && !longer; ++i)
                longer = items[i].length > start + 8;
            if (longer) {
                SortGroup(items + first, end - first, depth + 1, scratch);
            } else {
                for (std::size_t i = first; i < end; ++i)
                    items[i].key = items[i].length;
                StableSortByKey(items + first, end - first, scratch);
            }
        }
        first = end;
    }
}

void TListLines::Sort()
{
    // The first eight folded bytes settle most places; only lines that share them are compared
    // further, eight bytes at a time. The order of entry decides between equal texts.
    const std::size_t count = m_lines.size();
    if (m_sortItems.size() < 2 * count)
        m_sortItems.resize(2 * count);
    SortItem* const items = m_sortItems.data();
    for (std::size_t i = 0; i < count; ++i)
        items[i] = {m_lines[i].prefix, static_cast<std::uint32_t>(i), m_lines[i].offset, m_lines[i].length};
    SortGroup(items, count, 0, items + count);
    m_sorted.clear();
    m_sorted.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        m_sorted.push_back(m_lines[items[i].line]);
    m_lines.swap(m_sorted);
}

// ---- TRespondentListModel

int TRespondentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QModelIndex TRespondentListModel::index(int row, int column, const QModelIndex& parent) const
{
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
    const TListLines::Line& line = m_lines.m_lines[static_cast<std::size_t>(row)];
    return std::string_view(m_lines.m_texts).substr(line.offset, line.length);
}

std::string TRespondentListModel::Text(int row) const
{
    std::string text(Busy(row) ? BusyMark : std::string_view());
    text += ListText(row);
    return text;
}

void TRespondentListModel::SetBusy(int row, bool busy)
{
    m_lines.m_lines[static_cast<std::size_t>(row)].busy = busy;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

TListLines TRespondentListModel::Reset(TListLines lines)
{
    beginResetModel();
    std::swap(m_lines, lines);
    endResetModel();
    return lines;
}

std::string TRespondentListModel::FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(Fold[static_cast<unsigned char>(c)]);
    return folded;
}

} // namespace zeb
