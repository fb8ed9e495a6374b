#include "engine/PageCache.h"

#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/IndexFile.h"

#include <algorithm>
#include <new>

namespace zeb::engine {

int PageCache::Allocate(int count)
{
    Release();
    m_capacity = count;
    const int now = std::min(count, MinPageBuffers);
    for (int i = 0; i < now; ++i) {
        if (!NewBuffer())
            break;
    }
    return static_cast<int>(m_buffers.size()) < now ? static_cast<int>(m_buffers.size()) : now;
}

void PageCache::Release()
{
    m_tags.clear();
    m_dirty.clear();
    m_buffers.clear();
    m_newest = m_oldest = nullptr;
    m_capacity = 0;
}

PageBuffer* PageCache::NewBuffer()
{
    try {
        m_buffers.push_back(std::make_unique<PageBuffer>());
    } catch (const std::bad_alloc&) {
        // Keep what could be had: the ring reuses buffers instead.
        return nullptr;
    }
    PageBuffer* buffer = m_buffers.back().get();
    // A new buffer is empty: it goes to the old end, where the next miss takes it.
    buffer->newer = m_oldest;
    buffer->older = nullptr;
    if (m_oldest)
        m_oldest->older = buffer;
    m_oldest = buffer;
    if (!m_newest)
        m_newest = buffer;
    return buffer;
}

void PageCache::Unlink(PageBuffer* buffer)
{
    (buffer->newer ? buffer->newer->older : m_newest) = buffer->older;
    (buffer->older ? buffer->older->newer : m_oldest) = buffer->newer;
    buffer->newer = buffer->older = nullptr;
}

void PageCache::PushFront(PageBuffer* buffer)
{
    buffer->newer = nullptr;
    buffer->older = m_newest;
    if (m_newest)
        m_newest->newer = buffer;
    m_newest = buffer;
    if (!m_oldest)
        m_oldest = buffer;
}

void PageCache::Promote(PageBuffer* buffer)
{
    if (buffer == m_newest)
        return;
    Unlink(buffer);
    PushFront(buffer);
}

void PageCache::Tagged(PageBuffer* buffer, TableState& table, int keyNumber, int32_t page)
{
    buffer->table = &table;
    buffer->keyNumber = keyNumber;
    buffer->page = page;
    buffer->generation = table.Key(keyNumber).cacheGeneration;
    m_tags[Tag{&table, keyNumber, page}] = buffer;
}

bool PageCache::Current(PageBuffer* buffer, const TableState& table)
{
    if (buffer->generation == table.keys[static_cast<size_t>(buffer->keyNumber - 1)].cacheGeneration)
        return true;
    Emptied(buffer);
    return false;
}

void PageCache::Emptied(PageBuffer* buffer)
{
    if (buffer->table)
        m_tags.erase(Tag{buffer->table, buffer->keyNumber, buffer->page});
    buffer->table = nullptr;
    buffer->dirty = false;
    buffer->logged = false;
    buffer->freed = false;
}

PageBuffer* PageCache::Peek(const TableState& table, int keyNumber, int32_t page)
{
    // A descent and a walk keep asking for the few pages used last: they are looked at first.
    int looked = 0;
    for (PageBuffer* buffer = m_newest; buffer && looked < 2; buffer = buffer->older, ++looked) {
        if (buffer->table == &table && buffer->page == page && buffer->keyNumber == keyNumber)
            return Current(buffer, table) ? buffer : nullptr;
    }
    auto it = m_tags.find(Tag{&table, keyNumber, page});
    if (it == m_tags.end())
        return nullptr;
    return Current(it->second, table) ? it->second : nullptr;
}

void PageCache::MarkDirty(PageBuffer& buffer)
{
    if (buffer.dirty)
        return;
    buffer.dirty = true;
    try {
        m_dirty.push_back(&buffer);
    } catch (const std::bad_alloc&) {
        // The commit then looks at every buffer (see WriteTable).
        m_dirty.clear();
        m_dirtyListLost = true;
    }
}

// A buffer for a page that is not in the ring: a new one while there is room for more, else the
// least recently used one that is not pinned, written out first when dirty and then emptied;
// null when every buffer is pinned or the write fails.
PageBuffer* PageCache::TakeVictim()
{
    if (static_cast<int>(m_buffers.size()) < m_capacity) {
        if (PageBuffer* fresh = NewBuffer()) {
            Promote(fresh);
            return fresh;
        }
    }
    for (PageBuffer* buffer = m_oldest; buffer; buffer = buffer->newer) {
        if (buffer->pins > 0)
            continue;
        if (buffer->table && buffer->dirty && !WritePage(*buffer))
            return nullptr;
        Emptied(buffer);
        Promote(buffer);
        return buffer;
    }
    // Operations pin at most four pages, and there are at least eight buffers.
    status::Fail(Code::TooFewPageBuffers);
    return nullptr;
}

PageBuffer* PageCache::Fetch(TableState& table, int keyNumber, int32_t page)
{
    if (PageBuffer* buffer = Peek(table, keyNumber, page)) {
        Promote(buffer);
        if (buffer->freed) {
            // A tree link leads to a page on the free chain.
            status::Fail(Code::MustRebuild);
            return nullptr;
        }
        return buffer;
    }
    PageBuffer* buffer = TakeVictim();
    if (!buffer)
        return nullptr;
    if (!ReadPage(table, keyNumber, page, *buffer))
        return nullptr;
    Tagged(buffer, table, keyNumber, page);
    return buffer;
}

PageBuffer* PageCache::Create(TableState& table, int keyNumber, int32_t page)
{
    PageBuffer* buffer = Peek(table, keyNumber, page);
    if (buffer) {
        Promote(buffer);
    } else {
        buffer = TakeVictim();
        if (!buffer)
            return nullptr;
        Tagged(buffer, table, keyNumber, page);
        buffer->logged = false;
    }
    buffer->freed = false;
    buffer->count = 0;
    buffer->leftChild = 0;
    MarkDirty(*buffer);
    return buffer;
}

bool PageCache::WriteTable(TableState& table)
{
    if (m_dirtyListLost) {
        for (const auto& buffer : m_buffers) {
            if (buffer->table == &table && buffer->dirty && !WritePage(*buffer))
                return false;
        }
        m_dirtyListLost = false;
    }
    // Buffers of other tables, and buffers cleaned since they were listed, stay or go.
    size_t kept = 0;
    for (size_t i = 0; i < m_dirty.size(); ++i) {
        PageBuffer* buffer = m_dirty[i];
        if (!buffer->dirty)
            continue;
        if (buffer->table == &table) {
            if (!WritePage(*buffer)) {
                // What is not written yet stays listed.
                std::copy(m_dirty.begin() + static_cast<std::ptrdiff_t>(i), m_dirty.end(),
                    m_dirty.begin() + static_cast<std::ptrdiff_t>(kept));
                m_dirty.resize(kept + (m_dirty.size() - i));
                return false;
            }
            continue;
        }
        m_dirty[kept++] = buffer;
    }
    m_dirty.resize(kept);
    return true;
}

void PageCache::DropTable(const TableState& table)
{
    for (const auto& buffer : m_buffers) {
        if (buffer->table == &table) {
            Emptied(buffer.get());
            buffer->pins = 0;
        }
    }
}

void PageCache::DropKey(TableState& table, int keyNumber)
{
    ++table.Key(keyNumber).cacheGeneration;
    // A changed page of the key is forgotten too, never written later.
    for (PageBuffer* buffer : m_dirty) {
        if (buffer->table == &table && buffer->keyNumber == keyNumber)
            buffer->dirty = false;
    }
    if (m_dirtyListLost) {
        for (const auto& buffer : m_buffers) {
            if (buffer->table == &table && buffer->keyNumber == keyNumber)
                buffer->dirty = false;
        }
    }
}

std::vector<PageBuffer*> PageCache::Ring() const
{
    std::vector<PageBuffer*> ring;
    for (PageBuffer* buffer = m_newest; buffer; buffer = buffer->older)
        ring.push_back(buffer);
    return ring;
}

} // namespace zeb::engine
