#include "windows/ListLines.h"

#include "model/RespData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace zeb {

namespace {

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

unsigned char Folded(char c) { return Fold[static_cast<unsigned char>(c)]; }

// Folds `length` bytes of `from` into `to`: eight plain ASCII bytes at once (a byte from 'a' to
// 'z' loses 0x20), others through the table.
void FoldBytes(const char* from, std::size_t length, char* to)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t HighBits = 0x80 * Ones;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, from + i, 8);
        if ((word & HighBits) == 0) {
            const std::uint64_t fromA = (word + (0x80 - 'a') * Ones) & HighBits;
            const std::uint64_t pastZ = (word + (0x80 - 'z' - 1) * Ones) & HighBits;
            word -= (fromA & ~pastZ) >> 2;
            std::memcpy(to + i, &word, 8);
        } else {
            for (std::size_t j = i; j < i + 8; ++j)
                to[j] = static_cast<char>(Folded(from[j]));
        }
    }
    for (; i < length; ++i)
        to[i] = static_cast<char>(Folded(from[i]));
}

// Past the end of each folded text: zero bytes, so that eight bytes can be read from any place
// in the text, and a text orders before every longer text that begins with it.
constexpr std::size_t Padding = 8;

} // namespace

std::string FoldCase(std::string_view text)
{
    std::string folded(text.size(), '\0');
    FoldBytes(text.data(), text.size(), folded.data());
    return folded;
}

void TListLines::Clear()
{
    m_texts.clear();
    m_lines.clear();
    m_sorted = false;
    m_entryLines.clear();
    m_order.clear();
}

void TListLines::Reserve(std::size_t lines)
{
    m_lines.reserve(lines);
    m_texts.reserve(lines * 40);
}

void TListLines::Add(const TRespData& respondent, std::string_view key)
{
    const std::size_t offset = m_texts.size();
    respondent.AppendListText(m_texts);
    m_lines.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(m_texts.size() - offset),
                       TDBKey(key), false});
}

// ---- Sorting

// Eight folded bytes of a text from `start` as one number, the first byte weighing most. A word
// whose last byte is zero holds the end of its text, or a zero byte of it (a damaged record's
// name may hold some): FoldedAfter settles such texts.
std::uint64_t TListLines::FoldedWord(std::uint32_t folded, std::size_t start) const
{
    std::uint64_t word;
    std::memcpy(&word, m_folded.data() + folded + start, 8);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

TListLines::SortItem* TListLines::PrepareSort(const std::uint32_t* entries, std::size_t count)
{
    std::size_t folded = 0;
    for (std::size_t i = 0; i < count; ++i)
        folded += m_lines[entries ? entries[i] : i].length + Padding;
    m_folded.resize(folded);
    if (m_sortItems.size() < 2 * count)
        m_sortItems.resize(2 * count);
    SortItem* const items = m_sortItems.data();
    char* const to = m_folded.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t entry = entries ? entries[i] : static_cast<std::uint32_t>(i);
        const Line& line = m_lines[entry];
        FoldBytes(m_texts.data() + line.offset, line.length, to + at);
        std::memset(to + at + line.length, 0, Padding);
        items[i] = {FoldedWord(static_cast<std::uint32_t>(at), 0), entry, static_cast<std::uint32_t>(at)};
        at += line.length + Padding;
    }
    return items;
}

// Sorts items by key; items of equal key keep their order. A few are sorted by insertion, some
// hundreds by comparison (the entry deciding between equal keys), and many a byte at a time (a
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
    if (count <= 256) {
        std::sort(items, items + count, [](const SortItem& a, const SortItem& b) {
            return a.key != b.key ? a.key < b.key : a.entry < b.entry;
        });
        return;
    }
    // Only the bytes in which some keys differ take a pass.
    std::uint64_t varying = 0;
    for (std::size_t i = 1; i < count; ++i)
        varying |= items[i].key ^ items[0].key;
    if (varying == 0)
        return;
    if (count > 16384) {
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

bool TListLines::FoldedAfter(const SortItem& a, const SortItem& b, std::size_t start) const
{
    // Both texts are at least `start` long and agree that far; the shorter of two texts that
    // agree as far as it goes comes first.
    const std::size_t lengthA = m_lines[a.entry].length;
    const std::size_t lengthB = m_lines[b.entry].length;
    const int order = std::memcmp(m_folded.data() + a.folded + start, m_folded.data() + b.folded + start,
                                  std::min(lengthA, lengthB) - start);
    return order != 0 ? order > 0 : lengthA > lengthB;
}

// A few items that agree in their first `start` folded bytes, in the order of entry, sorted by
// the rest of their texts: insertion keeps equal texts in that order, and takes one comparison
// per item when they are in order already (lines of one name, in identifier order).
void TListLines::InsertionSort(SortItem* items, std::size_t count, std::size_t start) const
{
    const auto after = [this, start](const SortItem& a, const SortItem& b) {
        for (std::size_t at = start;; at += 8) {
            const std::uint64_t x = FoldedWord(a.folded, at);
            const std::uint64_t y = FoldedWord(b.folded, at);
            if (x != y)
                return x > y;
            if ((x & 0xFF) == 0)
                return FoldedAfter(a, b, at);
        }
    };
    for (std::size_t i = 1; i < count; ++i) {
        if (!after(items[i - 1], items[i]))
            continue;
        const SortItem item = items[i];
        std::size_t j = i;
        for (; j > 0 && after(items[j - 1], item); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

void TListLines::SortGroup(SortItem* items, std::size_t count, std::size_t start, SortItem* scratch) const
{
    // The items agree in their first `start` folded bytes (and are in the order of entry); their
    // keys hold the first eight bytes when `start` is 0.
    if (start > 0) {
        if (count <= 32) {
            InsertionSort(items, count, start);
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            items[i].key = FoldedWord(items[i].folded, start);
    }
    StableSortByKey(items, count, scratch);
    // Each run of equal keys is sorted on by the next eight bytes, unless its texts end here:
    // then they are equal, but where they hold zero bytes (and so differ in length).
    for (std::size_t first = 0; first < count;) {
        const std::uint64_t key = items[first].key;
        std::size_t end = first + 1;
        while (end < count && items[end].key == key)
            ++end;
        if (end - first > 1 && (key & 0xFF) != 0) {
            SortGroup(items + first, end - first, start + 8, scratch);
        } else if (end - first > 1) {
            // Texts of one length that end in this word are equal; others hold zero bytes.
            const std::uint32_t length = m_lines[items[first].entry].length;
            if (length > start + 8 ||
                std::any_of(items + first, items + end,
                            [this, length](const SortItem& item) { return m_lines[item.entry].length != length; }))
                std::stable_sort(items + first, items + end, [this, start](const SortItem& a, const SortItem& b) {
                    return FoldedAfter(b, a, start);
                });
        }
        first = end;
    }
}

void TListLines::Sort()
{
    // The first eight folded bytes settle most places; only lines that share them are compared
    // further, eight bytes at a time. The order of entry decides between equal texts.
    const std::size_t count = m_lines.size();
    SortItem* const items = PrepareSort(nullptr, count);
    SortGroup(items, count, 0, items + count);
    m_order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_order[i] = items[i].entry;
    TakeOrder();
}

bool TListLines::After(std::uint32_t a, std::uint32_t b) const
{
    const std::string_view x = Text(a);
    const std::string_view y = Text(b);
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < common; ++i)
        if (Folded(x[i]) != Folded(y[i]))
            return Folded(x[i]) > Folded(y[i]);
    return x.size() != y.size() ? x.size() > y.size() : a > b;
}

void TListLines::Sort(const TListLines& previous)
{
    if (!previous.m_sorted) {
        Sort();
        return;
    }
    // Both lists are in the order of entry (identifier order): walked side by side, a line of
    // the same key and text as before is kept, every other line is new or changed.
    const std::size_t count = m_lines.size();
    const std::vector<Line>& before = previous.m_entryLines;
    m_keptAs.assign(before.size(), -1);
    m_changed.clear();
    std::size_t i = 0;
    for (std::size_t j = 0; i < count && j < before.size();) {
        const Line& now = m_lines[i];
        const Line& then = before[j];
        const int order = std::memcmp(now.key.Key, then.key.Key, sizeof now.key.Key);
        if (order == 0) {
            if (now.length == then.length &&
                std::memcmp(m_texts.data() + now.offset, previous.m_texts.data() + then.offset, now.length) == 0)
                m_keptAs[j] = static_cast<std::int32_t>(i);
            else
                m_changed.push_back(static_cast<std::uint32_t>(i));
            ++i;
            ++j;
        } else if (order < 0) {
            m_changed.push_back(static_cast<std::uint32_t>(i++));
        } else {
            ++j;
        }
    }
    for (; i < count; ++i)
        m_changed.push_back(static_cast<std::uint32_t>(i));
    // Placing a changed line costs a search through the kept lines: past a quarter of the lines,
    // sorting them all is as quick.
    if (m_changed.size() > count / 4) {
        Sort();
        return;
    }

    // The kept lines in the order they had; equal texts stay in the order of entry, which the
    // walk side by side has not changed.
    m_kept.clear();
    for (const std::uint32_t entry : previous.m_order)
        if (m_keptAs[entry] >= 0)
            m_kept.push_back(static_cast<std::uint32_t>(m_keptAs[entry]));
    const std::size_t changed = m_changed.size();
    SortItem* const items = PrepareSort(m_changed.data(), changed);
    SortGroup(items, changed, 0, items + changed);

    // Each changed line goes before the first kept line that comes after it, found by steps of
    // growing length from the place of the one before, then halving.
    m_order.clear();
    std::size_t from = 0;
    for (std::size_t c = 0; c < changed; ++c) {
        const std::uint32_t entry = items[c].entry;
        std::size_t low = from;
        std::size_t step = 1;
        while (low + step <= m_kept.size() && !After(m_kept[low + step - 1], entry)) {
            low += step;
            step *= 2;
        }
        std::size_t high = std::min(low + step, m_kept.size());
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (After(m_kept[middle], entry))
                high = middle;
            else
                low = middle + 1;
        }
        m_order.insert(m_order.end(), m_kept.begin() + static_cast<std::ptrdiff_t>(from),
                       m_kept.begin() + static_cast<std::ptrdiff_t>(low));
        m_order.push_back(entry);
        from = low;
    }
    m_order.insert(m_order.end(), m_kept.begin() + static_cast<std::ptrdiff_t>(from), m_kept.end());
    TakeOrder();
}

void TListLines::TakeOrder()
{
    m_entryLines.swap(m_lines);
    m_lines.clear();
    m_lines.reserve(m_order.size());
    for (const std::uint32_t entry : m_order)
        m_lines.push_back(m_entryLines[entry]);
    m_sorted = true;
}

} // namespace zeb
