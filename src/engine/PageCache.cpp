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
    try {
        for (int i = 0; i < count; ++i) {
            m_buffers.push_back(std::make_unique<PageBuffer>());
            m_ring.push_back(m_buffers.back().get());
        }
    } catch (const std::bad_alloc&) {
        // Keep what could be had; the caller decides whether it is enough.
        m_ring.resize(m_buffers.size());
    }
    return BufferCount();
}

void PageCache::Release()
{
    m_ring.clear();
    m_buffers.clear();
}

void PageCache::Promote(size_t position)
{
    if (position == 0)
        return;
    PageBuffer* buffer = m_ring[position];
    std::copy_backward(m_ring.begin(), m_ring.begin() + static_cast<std::ptrdiff_t>(position),
        m_ring.begin() + static_cast<std::ptrdiff_t>(position) + 1);
    m_ring[0] = buffer;
}

PageBuffer* PageCache::Peek(const TableState& table, int keyNumber, int32_t page)
{
    for (PageBuffer* buffer : m_ring) {
        if (buffer->table == &table && buffer->page == page && buffer->keyNumber == keyNumber)
            return buffer;
    }
    return nullptr;
}

// The least recently used buffer that is not pinned, written out first when dirty and then
// emptied; null when every buffer is pinned or the write fails.
PageBuffer* PageCache::TakeVictim()
{
    for (size_t i = m_ring.size(); i-- > 0;) {
        PageBuffer* buffer = m_ring[i];
        if (buffer->pins > 0)
            continue;
        if (buffer->table && buffer->dirty && !WritePage(*buffer))
            return nullptr;
        buffer->table = nullptr;
        buffer->dirty = false;
        buffer->logged = false;
        buffer->freed = false;
        Promote(i);
        return buffer;
    }
    // Operations pin at most four pages, and there are at least eight buffers.
    status::Fail(Code::TooFewPageBuffers);
    return nullptr;
}

PageBuffer* PageCache::Fetch(TableState& table, int keyNumber, int32_t page)
{
    for (size_t i = 0; i < m_ring.size(); ++i) {
        PageBuffer* buffer = m_ring[i];
        if (buffer->table == &table && buffer->page == page && buffer->keyNumber == keyNumber) {
            Promote(i);
            if (buffer->freed) {
                // A tree link leads to a page on the free chain.
                status::Fail(Code::MustRebuild);
                return nullptr;
            }
            return buffer;
        }
    }
    PageBuffer* buffer = TakeVictim();
    if (!buffer)
        return nullptr;
    if (!ReadPage(table, keyNumber, page, *buffer))
        return nullptr;
    buffer->table = &table;
    buffer->keyNumber = keyNumber;
    buffer->page = page;
    return buffer;
}

PageBuffer* PageCache::Create(TableState& table, int keyNumber, int32_t page)
{
    PageBuffer* buffer = nullptr;
    for (size_t i = 0; i < m_ring.size(); ++i) {
        if (m_ring[i]->table == &table && m_ring[i]->page == page && m_ring[i]->keyNumber == keyNumber) {
            buffer = m_ring[i];
            Promote(i);
            break;
        }
    }
    if (!buffer) {
        buffer = TakeVictim();
        if (!buffer)
            return nullptr;
        buffer->table = &table;
        buffer->keyNumber = keyNumber;
        buffer->page = page;
        buffer->logged = false;
    }
    buffer->freed = false;
    buffer->count = 0;
    buffer->leftChild = 0;
    buffer->dirty = true;
    return buffer;
}

bool PageCache::WriteTable(TableState& table)
{
    for (PageBuffer* buffer : m_ring) {
        if (buffer->table == &table && buffer->dirty && !WritePage(*buffer))
            return false;
    }
    return true;
}

void PageCache::DropTable(const TableState& table)
{
    for (PageBuffer* buffer : m_ring) {
        if (buffer->table == &table) {
            buffer->table = nullptr;
            buffer->dirty = false;
            buffer->logged = false;
            buffer->freed = false;
            buffer->pins = 0;
        }
    }
}

void PageCache::DropKey(const TableState& table, int keyNumber)
{
    for (PageBuffer* buffer : m_ring) {
        if (buffer->table == &table && buffer->keyNumber == keyNumber) {
            buffer->table = nullptr;
            buffer->dirty = false;
            buffer->logged = false;
            buffer->freed = false;
        }
    }
}

} // namespace zeb::engine
