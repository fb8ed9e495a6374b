#include "engine/BTree.h"

#include "engine/EngineCodes.h"
#include "engine/EngineState.h"
#include "engine/EngineStatus.h"

#include <cstring>

// A key's cursor is the path from the root to the entry it rests on: on every level but the
// last, the child that was followed (0 the leftmost, i the child of item i); on the last level
// the item the cursor rests on. An empty path is the position before the first and after the
// last entry, so that the next step from it gives the first entry and the previous step the
// last.

namespace zeb::engine {

namespace {

bool Push(KeyDescriptor& key, int32_t page, int index)
{
    if (page < 1 || page > key.highestPage || key.depth >= MaxCursorDepth) {
        key.depth = 0;
        return status::Fail(Code::MustRebuild);
    }
    key.path[key.depth++] = CursorStep{page, index};
    return true;
}

PageBuffer* PageAt(TableState& table, int keyNumber, int level)
{
    KeyDescriptor& key = table.Key(keyNumber);
    PageBuffer* page = Cache().Fetch(table, keyNumber, key.path[level].page);
    if (!page)
        key.depth = 0;
    return page;
}

bool EntryAt(const PageBuffer& page, int index, KeyValue& entry)
{
    if (index < 1 || index > page.count)
        return status::Fail(Code::MustRebuild);
    const PageItem& item = page.Item(index);
    entry.length = item.length;
    std::memcpy(entry.bytes, item.key, item.length);
    entry.record = item.record;
    return true;
}

// Goes down from the page on the last level to the first (leftmost) or last (rightmost) entry
// of its subtree, leaving the cursor on it.
bool Descend(TableState& table, int keyNumber, bool leftmost, KeyValue& entry)
{
    KeyDescriptor& key = table.Key(keyNumber);
    for (;;) {
        PageBuffer* page = PageAt(table, keyNumber, key.depth - 1);
        if (!page)
            return false;
        if (page->count == 0) {
            key.depth = 0;
            return status::Fail(Code::MustRebuild);
        }
        int index = leftmost ? 0 : page->count;
        key.path[key.depth - 1].index = index;
        int32_t child = page->Child(index);
        if (child == 0) {
            if (leftmost)
                key.path[key.depth - 1].index = 1;
            return EntryAt(*page, key.path[key.depth - 1].index, entry);
        }
        if (!Push(key, child, 0))
            return false;
    }
}

// From the empty path (before the first and after the last entry): the first entry when going
// forward, the last when going back.
bool FromOutside(TableState& table, int keyNumber, bool forward, KeyValue& entry)
{
    KeyDescriptor& key = table.Key(keyNumber);
    if (key.rootPage == 0)
        return status::Fail(forward ? Code::NoNextKey : Code::NoPrevKey);
    return Push(key, key.rootPage, 0) && Descend(table, keyNumber, forward, entry);
}

} // namespace

bool CursorEntry(TableState& table, int keyNumber, KeyValue& entry)
{
    KeyDescriptor& key = table.Key(keyNumber);
    if (key.depth == 0)
        return status::Fail(Code::MustRebuild);
    PageBuffer* page = PageAt(table, keyNumber, key.depth - 1);
    return page && EntryAt(*page, key.path[key.depth - 1].index, entry);
}

bool CursorNext(TableState& table, int keyNumber, KeyValue& entry)
{
    KeyDescriptor& key = table.Key(keyNumber);
    key.cursorValid = true;
    if (key.depth == 0)
        return FromOutside(table, keyNumber, true, entry);
    PageBuffer* page = PageAt(table, keyNumber, key.depth - 1);
    if (!page)
        return false;
    CursorStep& step = key.path[key.depth - 1];
    int32_t child = page->Child(step.index);
    if (child != 0) {
        if (!Push(key, child, 0))
            return false;
        return Descend(table, keyNumber, true, entry);
    }
    if (step.index < page->count) {
        ++step.index;
        return EntryAt(*page, step.index, entry);
    }
    // The last entry of a leaf: the next one is the first separator above that lies to the
    // right of the path.
    while (--key.depth > 0) {
        PageBuffer* parent = PageAt(table, keyNumber, key.depth - 1);
        if (!parent)
            return false;
        CursorStep& up = key.path[key.depth - 1];
        if (up.index < parent->count) {
            ++up.index;
            return EntryAt(*parent, up.index, entry);
        }
    }
    return status::Fail(Code::NoNextKey);
}

bool CursorPrev(TableState& table, int keyNumber, KeyValue& entry)
{
    KeyDescriptor& key = table.Key(keyNumber);
    key.cursorValid = true;
    if (key.depth == 0)
        return FromOutside(table, keyNumber, false, entry);
    PageBuffer* page = PageAt(table, keyNumber, key.depth - 1);
    if (!page)
        return false;
    CursorStep& step = key.path[key.depth - 1];
    if (step.index < 1) {
        key.depth = 0;
        return status::Fail(Code::MustRebuild);
    }
    int32_t child = page->Child(step.index - 1);
    if (child != 0) {
        step.index -= 1;
        if (!Push(key, child, 0))
            return false;
        return Descend(table, keyNumber, false, entry);
    }
    if (step.index > 1) {
        --step.index;
        return EntryAt(*page, step.index, entry);
    }
    // The first entry of a leaf: the previous one is the first separator above that lies to
    // the left of the path.
    while (--key.depth > 0) {
        PageBuffer* parent = PageAt(table, keyNumber, key.depth - 1);
        if (!parent)
            return false;
        CursorStep& up = key.path[key.depth - 1];
        if (up.index >= 1)
            return EntryAt(*parent, up.index, entry);
    }
    return status::Fail(Code::NoPrevKey);
}

} // namespace zeb::engine
