// The integrity check. It reads the table as the engine sees it (headers from the open table,
// pages from the cache when they are there, otherwise from the index file) without changing
// anything: no page is read into the cache, nothing is written. On a shared table it runs
// under a read lock like any other read.
//
// Checked:
//   data file  size = (HighestRecord + 1) * RecordLength; the free chain: links in range, no
//              loop, as long as FreeCount; every record either live (first 4 bytes 0) or on
//              the chain
//   each key   header fields in range; index file long enough for its rows; the tree: links
//              to allocated pages, no page reached twice, entries in strictly ascending order
//              (by string, and by record number with duplicates), every page at most full and
//              every page but the root at least half full, the root not empty, leaves all at
//              the same depth, a leaf's items without children and an inner page's with;
//              EntryCount; the free chain: links in range, no loop, not into the tree, as long
//              as FreeCount; every page up to HighestPage in the tree or on the chain
//   on request every live record exactly once in every key, and no entry naming anything but
//              a live record

#include "engine/BTree.h"
#include "engine/Bytes.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/IndexFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zeb::engine {

namespace {

constexpr size_t MaxProblems = 200;
// Deeper trees than this cannot come from the engine (the cursor holds 8 levels); the walk
// stops there rather than follow a damaged index down.
constexpr int MaxWalkDepth = MaxCursorDepth;

struct PageView {
    int count = 0;
    int32_t leftChild = 0;
    std::vector<PageItem> items;
    int32_t Child(int i) const { return i == 0 ? leftChild : items[static_cast<size_t>(i - 1)].child; }
};

class Verifier {
public:
    Verifier(TableState& table, std::vector<std::string>& problems) : m_table(table), m_problems(problems) {}

    bool CheckData();
    bool CheckKey(int keyNumber, bool recordsInKeys);

private:
    void Problem(const std::string& text)
    {
        if (m_problems.size() < MaxProblems)
            m_problems.push_back(m_prefix + text);
        else if (m_problems.size() == MaxProblems)
            m_problems.push_back("more problems not listed");
    }

    bool LoadPage(int keyNumber, int32_t page, PageView& view, bool& usable);
    bool Walk(int keyNumber, int32_t page, int depth, bool isRoot);
    bool FreeLink(int keyNumber, int32_t page, int32_t& link);

    TableState& m_table;
    std::vector<std::string>& m_problems;
    std::string m_prefix;

    // Data file: the first 4 bytes of every slot, and which records are live.
    std::vector<int32_t> m_links;
    std::vector<bool> m_live;
    bool m_dataReadable = false;

    // Per key while it is walked.
    std::vector<uint8_t> m_seen; // page reached in the tree
    int m_leafDepth = -1;
    int64_t m_entries = 0;
    bool m_havePrevious = false;
    KeyValue m_previous;
    std::vector<uint16_t> m_uses; // per record: how often the key names it
    bool m_countUses = false;
};

bool Verifier::CheckData()
{
    m_prefix = "data: ";
    const DataDescriptor& header = m_table.dataHeader;
    const int64_t length = header.recordLength;
    int64_t size = 0;
    if (!FileSize(m_table.data, size))
        return false;
    // Records added and still waiting to be written count as there, right after the file.
    const RecordAppends& appends = m_table.appends;
    const int64_t fileSize = size;
    if (appends.count > 0 && static_cast<int64_t>(appends.first) * length == size)
        size += static_cast<int64_t>(appends.count) * length;
    if (header.highestRecord < 0) {
        Problem("HighestRecord " + std::to_string(header.highestRecord) + " is negative");
        return true;
    }
    const int64_t expected = (static_cast<int64_t>(header.highestRecord) + 1) * length;
    if (size != expected)
        Problem("the file holds " + std::to_string(size) + " bytes, its header names " + std::to_string(expected));
    // Only the records the file holds are looked at (a damaged header may name far more).
    const int32_t slots = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(header.highestRecord, size / length - 1)));

    // The first 4 bytes of every record present, read in large blocks.
    m_links.assign(static_cast<size_t>(slots) + 1, 0);
    std::vector<uint8_t> block(static_cast<size_t>(std::max<int64_t>(length, 256 * 1024 / length * length)));
    const int32_t perBlock = static_cast<int32_t>(block.size() / static_cast<size_t>(length));
    const int32_t fileSlots = static_cast<int32_t>(std::min<int64_t>(slots, fileSize / length - 1));
    for (int32_t first = 1; first <= fileSlots; first += perBlock) {
        const int32_t count = std::min(perBlock, fileSlots - first + 1);
        if (!FileRead(m_table.data, SlotOffset(m_table, first), block.data(), static_cast<size_t>(count * length)))
            return false;
        for (int32_t i = 0; i < count; ++i)
            m_links[static_cast<size_t>(first + i)] = bytes::GetInt32(block.data() + i * length);
    }
    for (int32_t n = fileSlots + 1; n <= slots; ++n)
        m_links[static_cast<size_t>(n)] = bytes::GetInt32(appends.bytes.data() + static_cast<size_t>(n - appends.first) * static_cast<size_t>(length));
    m_dataReadable = true;

    std::vector<bool> onChain(static_cast<size_t>(slots) + 1, false);
    int32_t chainLength = 0;
    for (int32_t link = header.firstFree; link != -1;) {
        if (link < 1 || link > slots) {
            Problem("free chain link " + std::to_string(link) + " out of range");
            break;
        }
        if (onChain[static_cast<size_t>(link)]) {
            Problem("free chain loops at record " + std::to_string(link));
            break;
        }
        onChain[static_cast<size_t>(link)] = true;
        ++chainLength;
        link = m_links[static_cast<size_t>(link)];
    }
    if (chainLength != header.freeCount)
        Problem("free chain holds " + std::to_string(chainLength) + " records, FreeCount says " + std::to_string(header.freeCount));
    m_live.assign(static_cast<size_t>(slots) + 1, false);
    for (int32_t n = 1; n <= slots; ++n) {
        if (onChain[static_cast<size_t>(n)])
            continue;
        if (m_links[static_cast<size_t>(n)] == 0)
            m_live[static_cast<size_t>(n)] = true;
        else
            Problem("record " + std::to_string(n) + " is neither live nor on the free chain");
    }
    return true;
}

bool Verifier::LoadPage(int keyNumber, int32_t page, PageView& view, bool& usable)
{
    const KeyDescriptor& key = m_table.Key(keyNumber);
    usable = true;
    if (const PageBuffer* cached = Cache().Peek(m_table, keyNumber, page)) {
        if (cached->freed) {
            Problem("the tree leads to page " + std::to_string(page) + ", which is on the free chain");
            usable = false;
            return true;
        }
        view.count = cached->count;
        view.leftChild = cached->leftChild;
        view.items.assign(cached->items, cached->items + cached->count);
        return true;
    }
    const size_t stride = static_cast<size_t>(key.keyLength + ItemOverheadBytes);
    std::vector<uint8_t> bytes(PageHeaderBytes + static_cast<size_t>(key.pageCapacity) * stride);
    if (!FileRead(m_table.index, PageOffset(m_table, keyNumber, page), bytes.data(), bytes.size()))
        return false;
    view.count = bytes::GetUInt16(bytes.data());
    view.leftChild = bytes::GetInt32(bytes.data() + 2);
    if (view.count > key.pageCapacity) {
        Problem("page " + std::to_string(page) + " holds " + std::to_string(view.count) + " items, more than "
            + std::to_string(key.pageCapacity));
        usable = false;
        return true;
    }
    view.items.resize(static_cast<size_t>(view.count));
    for (int i = 0; i < view.count; ++i) {
        const uint8_t* at = bytes.data() + PageHeaderBytes + static_cast<size_t>(i) * stride;
        PageItem& item = view.items[static_cast<size_t>(i)];
        item.record = bytes::GetInt32(at);
        item.child = bytes::GetInt32(at + 4);
        item.length = at[8];
        if (item.length > key.keyLength) {
            Problem("page " + std::to_string(page) + " has a key string longer than the key");
            usable = false;
            return true;
        }
        std::memcpy(item.key, at + 9, item.length);
    }
    return true;
}

bool Verifier::Walk(int keyNumber, int32_t page, int depth, bool isRoot)
{
    const KeyDescriptor& key = m_table.Key(keyNumber);
    const std::string where = "page " + std::to_string(page);
    if (page < 1 || page > key.highestPage) {
        Problem("link to page " + std::to_string(page) + ", which is not allocated");
        return true;
    }
    if (m_seen[static_cast<size_t>(page)]) {
        Problem(where + " is reached twice");
        return true;
    }
    m_seen[static_cast<size_t>(page)] = 1;
    if (depth >= MaxWalkDepth) {
        Problem("the tree is deeper than " + std::to_string(MaxWalkDepth) + " levels");
        return true;
    }
    PageView view;
    bool usable = true;
    if (!LoadPage(keyNumber, page, view, usable))
        return false;
    if (!usable)
        return true;
    if (isRoot && view.count == 0)
        Problem("the root page is empty");
    if (!isRoot && view.count < key.pageCapacity / 2)
        Problem(where + " is less than half full (" + std::to_string(view.count) + " items)");
    const bool leaf = view.leftChild == 0;
    if (leaf) {
        if (m_leafDepth == -1)
            m_leafDepth = depth;
        else if (m_leafDepth != depth)
            Problem("leaves at different depths (" + where + ")");
    }
    for (int i = 0; i <= view.count; ++i) {
        if (i > 0) {
            const PageItem& item = view.items[static_cast<size_t>(i - 1)];
            KeyValue entry;
            entry.length = item.length;
            std::memcpy(entry.bytes, item.key, item.length);
            entry.record = item.record;
            if (m_havePrevious && CompareToItem(m_previous, item, key.allowDuplicates) >= 0)
                Problem("entries out of order at " + where);
            m_previous = entry;
            m_havePrevious = true;
            ++m_entries;
            if (m_countUses) {
                if (item.record < 1 || item.record >= static_cast<int32_t>(m_live.size()) || !m_live[static_cast<size_t>(item.record)])
                    Problem("an entry names record " + std::to_string(item.record) + ", which is not a live record");
                else if (m_uses[static_cast<size_t>(item.record)] < 2)
                    ++m_uses[static_cast<size_t>(item.record)];
            }
            if ((item.child == 0) != leaf) {
                Problem(where + " mixes leaf and inner items");
                continue;
            }
        }
        const int32_t child = view.Child(i);
        if (child != 0 && !Walk(keyNumber, child, depth + 1, false))
            return false;
    }
    return true;
}

bool Verifier::FreeLink(int keyNumber, int32_t page, int32_t& link)
{
    if (const PageBuffer* cached = Cache().Peek(m_table, keyNumber, page); cached && cached->freed) {
        link = cached->freeLink;
        return true;
    }
    uint8_t bytes[4];
    if (!FileRead(m_table.index, PageOffset(m_table, keyNumber, page), bytes, sizeof bytes))
        return false;
    link = bytes::GetInt32(bytes);
    return true;
}

bool Verifier::CheckKey(int keyNumber, bool recordsInKeys)
{
    m_prefix = "key " + std::to_string(keyNumber) + ": ";
    const KeyDescriptor& key = m_table.Key(keyNumber);
    if (key.highestPage < 0 || key.rootPage < 0 || key.rootPage > key.highestPage || key.freeCount < 0 || key.entryCount < 0) {
        Problem("header fields out of range (HighestPage " + std::to_string(key.highestPage) + ", RootPage "
            + std::to_string(key.rootPage) + ", FreeCount " + std::to_string(key.freeCount) + ", EntryCount "
            + std::to_string(key.entryCount) + ")");
        return true;
    }
    int32_t rows = 0;
    for (const KeyDescriptor& other : m_table.keys)
        rows = std::max(rows, other.highestPage);
    int64_t size = 0;
    if (!FileSize(m_table.index, size))
        return false;
    if (size < (static_cast<int64_t>(rows) + 1) * m_table.rowWidth) {
        Problem("the index file is shorter than its " + std::to_string(rows) + " rows of pages");
        return true;
    }

    m_seen.assign(static_cast<size_t>(key.highestPage) + 1, 0);
    m_leafDepth = -1;
    m_entries = 0;
    m_havePrevious = false;
    m_countUses = recordsInKeys && m_dataReadable;
    if (m_countUses)
        m_uses.assign(m_live.size(), 0);
    if (key.rootPage != 0 && !Walk(keyNumber, key.rootPage, 0, true))
        return false;
    if (m_entries != key.entryCount)
        Problem("the tree holds " + std::to_string(m_entries) + " entries, EntryCount says " + std::to_string(key.entryCount));

    std::vector<uint8_t> free(static_cast<size_t>(key.highestPage) + 1, 0);
    int32_t chainLength = 0;
    for (int32_t link = key.firstFree; link != -1;) {
        if (link < 1 || link > key.highestPage) {
            Problem("free chain link " + std::to_string(link) + " out of range");
            break;
        }
        if (free[static_cast<size_t>(link)] || m_seen[static_cast<size_t>(link)]) {
            Problem("page " + std::to_string(link) + (free[static_cast<size_t>(link)] ? " is on the free chain twice" : " is in the tree and on the free chain"));
            break;
        }
        free[static_cast<size_t>(link)] = 1;
        ++chainLength;
        if (!FreeLink(keyNumber, link, link))
            return false;
    }
    if (chainLength != key.freeCount)
        Problem("free chain holds " + std::to_string(chainLength) + " pages, FreeCount says " + std::to_string(key.freeCount));
    int32_t lost = 0;
    for (int32_t page = 1; page <= key.highestPage; ++page) {
        if (!m_seen[static_cast<size_t>(page)] && !free[static_cast<size_t>(page)])
            ++lost;
    }
    if (lost > 0)
        Problem(std::to_string(lost) + " pages neither in the tree nor on the free chain");

    if (m_countUses) {
        for (size_t record = 1; record < m_live.size(); ++record) {
            if (!m_live[record])
                continue;
            if (m_uses[record] == 0)
                Problem("live record " + std::to_string(record) + " has no entry");
            else if (m_uses[record] > 1)
                Problem("live record " + std::to_string(record) + " has more than one entry");
        }
    }
    return true;
}

} // namespace

std::vector<std::string> VerifyTable(TableHandle handle, bool recordsInKeys)
{
    std::vector<std::string> problems;
    TableOperation op(handle, Needs::ReadShared);
    if (!op.Ok())
        return problems;
    try {
        Verifier verifier(op.Table(), problems);
        if (!verifier.CheckData())
            return problems;
        for (int k = 1; k <= op.Table().KeyCount(); ++k) {
            if (!verifier.CheckKey(k, recordsInKeys))
                return problems;
        }
    } catch (const std::bad_alloc&) {
        status::Fail(Code::NoMemoryForOpenTable);
    }
    return problems;
}

} // namespace zeb::engine
