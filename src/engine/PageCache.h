#pragma once
// The ring of index page buffers shared by every open table. A buffer holds one page of one
// key of one table in a fixed in-memory layout (every item room for a 30-byte key); the ring is
// kept in order of use, most recently used first. A miss takes the least recently used buffer
// that is not pinned, writing it first when it is dirty. Changed pages are only marked dirty;
// they reach the index file when the buffer is reused or when the table's changes are
// committed.
//
// The number of buffers is a tuning value: the program asks for many (a whole index of a full
// respondent database fits), so a page is found by a hash of its tag, the ring is a linked list
// (promotion costs nothing), the dirty buffers are listed for the commit, and buffers beyond the
// engine's minimum of 8 are allocated only as pages come in.

#include "engine/TableState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zeb::engine {

struct PageItem {
    int32_t record = 0;
    int32_t child = 0; // subtree of the entries between this item and the next; 0 in a leaf
    uint8_t length = 0;
    uint8_t key[MaxKeyLength] = {};
};

struct PageBuffer {
    // Tag; table null while the buffer is empty.
    TableState* table = nullptr;
    int keyNumber = 0;
    int32_t page = 0;
    uint64_t generation = 0; // the key's cache generation when the page was read
    // Neighbours in the ring (more and less recently used); the cache keeps them.
    PageBuffer* newer = nullptr;
    PageBuffer* older = nullptr;

    bool dirty = false;
    bool logged = false; // its before-image is in the undo log (see ChangeJournal.h)
    int pins = 0;
    // A page on the key's free chain: only the link is meaningful, and only it is written.
    bool freed = false;
    int32_t freeLink = -1;

    int count = 0;
    int32_t leftChild = 0;
    // Items 1..count live in items[0..count-1]; one spare slot holds the extra item of a page
    // that overflows while an insertion places it.
    PageItem items[DefaultPageCapacity + 1];

    PageItem& Item(int i) { return items[i - 1]; }
    const PageItem& Item(int i) const { return items[i - 1]; }
    // The child left of item i + 1: the leftmost child for 0, else item i's child.
    int32_t Child(int i) const { return i == 0 ? leftChild : items[i - 1].child; }
    void SetChild(int i, int32_t child)
    {
        if (i == 0)
            leftChild = child;
        else
            items[i - 1].child = child;
    }
};

class PageCache {
public:
    PageCache() = default;
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Makes room for `count` buffers: the engine's minimum is allocated at once, the rest as
    // pages come in. Returns how many of the minimum could be allocated (the whole count when it
    // is smaller).
    int Allocate(int count);
    void Release();
    // The buffers the cache may hold.
    int BufferCount() const { return m_capacity; }

    // The buffer holding the page, read from the index file on a miss. Null on failure.
    PageBuffer* Fetch(TableState& table, int keyNumber, int32_t page);
    // A buffer for a page that has just been allocated: empty (no items, no children), dirty,
    // nothing read. Null on failure.
    PageBuffer* Create(TableState& table, int keyNumber, int32_t page);
    // The buffer holding the page when it is in the ring, without touching the order.
    PageBuffer* Peek(const TableState& table, int keyNumber, int32_t page);
    // Marks a buffer changed: it is written at the table's commit or when it is reused.
    void MarkDirty(PageBuffer& buffer);

    // Writes every dirty buffer of the table. Stops at the first failure.
    bool WriteTable(TableState& table);
    // Forgets the table's buffers (or one key's) without writing them. Forgetting a key's needs
    // no walk over the cache: its generation moves on, and its buffers are taken for empty when
    // next met; only the dirty list is walked, so that its changes are never written.
    void DropTable(const TableState& table);
    void DropKey(TableState& table, int keyNumber);

    // For tests and the integrity checks: the buffers in use, in ring order.
    std::vector<PageBuffer*> Ring() const;

private:
    struct Tag {
        const TableState* table;
        int keyNumber;
        int32_t page;
        bool operator==(const Tag& other) const = default;
    };
    struct TagHash {
        size_t operator()(const Tag& tag) const
        {
            return std::hash<const void*>()(tag.table) ^ (static_cast<size_t>(tag.keyNumber) << 40)
                ^ (static_cast<size_t>(static_cast<uint32_t>(tag.page)) * 0x9E3779B97F4A7C15ull);
        }
    };

    // The buffer holds the key's current generation (else it is emptied).
    bool Current(PageBuffer* buffer, const TableState& table);
    PageBuffer* TakeVictim();
    PageBuffer* NewBuffer();
    void Tagged(PageBuffer* buffer, TableState& table, int keyNumber, int32_t page);
    void Emptied(PageBuffer* buffer);
    void Unlink(PageBuffer* buffer);
    void PushFront(PageBuffer* buffer);
    void Promote(PageBuffer* buffer);

    int m_capacity = 0;
    std::vector<std::unique_ptr<PageBuffer>> m_buffers;
    PageBuffer* m_newest = nullptr;
    PageBuffer* m_oldest = nullptr;
    std::unordered_map<Tag, PageBuffer*, TagHash> m_tags;
    std::vector<PageBuffer*> m_dirty; // may hold buffers cleaned since; the commit skips them
    bool m_dirtyListLost = false;     // the list could not grow: the commit looks at every buffer
};

// Keeps a buffer pinned (not reusable) while an operation holds a pointer to it.
class PinnedPage {
public:
    PinnedPage() = default;
    explicit PinnedPage(PageBuffer* buffer) : m_buffer(buffer)
    {
        if (m_buffer)
            ++m_buffer->pins;
    }
    ~PinnedPage()
    {
        if (m_buffer)
            --m_buffer->pins;
    }
    PinnedPage(const PinnedPage&) = delete;
    PinnedPage& operator=(const PinnedPage&) = delete;

    explicit operator bool() const { return m_buffer != nullptr; }
    PageBuffer* operator->() const { return m_buffer; }
    PageBuffer& operator*() const { return *m_buffer; }

private:
    PageBuffer* m_buffer = nullptr;
};

} // namespace zeb::engine
