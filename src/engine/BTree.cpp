#include "engine/BTree.h"

#include "engine/ChangeJournal.h"
#include "engine/EngineCodes.h"
#include "engine/EngineState.h"
#include "engine/EngineStatus.h"
#include "engine/IndexFile.h"

#include <algorithm>
#include <cstring>

// Insertion (N = the key's page capacity):
//   1. Descend from the root as the search does; an equal entry stops the insertion (10230).
//   2. Put the new item into its leaf. A page that still holds at most N items is done.
//   3. A page that overflows (N + 1 items) and is not the root looks at one neighbour under
//      the same parent: the right one, or the left one when the page is its parent's last
//      child. When the neighbour has room, the items of both pages and the separator between
//      them are shared out again through the parent: of the T = N + 1 + neighbour's count
//      items besides the separator, the overflowing page keeps ceil(T / 2), the neighbour gets
//      floor(T / 2), and the item between them becomes the parent's separator. Nothing
//      propagates.
//   4. Otherwise the page splits: the lower N / 2 items stay, the middle item goes up into the
//      parent with the new page as its child, the rest move to the new page, whose leftmost
//      child is the middle item's former child. The parent takes the item as in step 2. A
//      split of the root makes a new root holding only that item.
// New pages are allocated before the first page is changed, so a failed allocation leaves the
// tree as it was.
//
// Deletion (N / 2 by integer division is the least fill of a page other than the root):
//   1. Find the entry. In a leaf it is removed; in an inner page it is replaced by its in-order
//      predecessor (the last item of the rightmost leaf of its left subtree), which is removed
//      from that leaf.
//   2. A page left with fewer than N / 2 items is balanced with a neighbour under the same
//      parent (the right one, or the left one for a last child). A neighbour with more than
//      N / 2 items lends k = (its count - N / 2 + 1) / 2 items through the parent's separator;
//      otherwise the two pages and their separator merge into one, the emptied page goes onto
//      the key's free chain and the parent loses an item, which may make it underflow in turn.
//   3. A root left with no items hands the root over to its leftmost child (none when the tree
//      is now empty) and goes onto the free chain.

namespace zeb::engine {

KeyValue KeyValue::From(const std::string& key, int32_t record)
{
    KeyValue value;
    value.length = static_cast<int>(std::min(key.size(), static_cast<size_t>(MaxKeyLength)));
    std::memcpy(value.bytes, key.data(), static_cast<size_t>(value.length));
    value.record = record;
    return value;
}

int CompareToItem(const KeyValue& value, const PageItem& item, bool duplicates)
{
    int common = std::min(value.length, static_cast<int>(item.length));
    int order = std::memcmp(value.bytes, item.key, static_cast<size_t>(common));
    if (order != 0)
        return order;
    if (value.length != item.length)
        return value.length < item.length ? -1 : 1;
    if (!duplicates || value.record == item.record)
        return 0;
    return value.record < item.record ? -1 : 1;
}

int SearchPage(const PageBuffer& page, const KeyValue& value, bool duplicates, bool& found)
{
    int lo = 1;
    int hi = page.count;
    int mid = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        int order = CompareToItem(value, page.Item(mid), duplicates);
        if (order <= 0)
            hi = mid - 1;
        if (order >= 0)
            lo = mid + 1;
    }
    found = lo - hi > 1;
    return found ? mid : hi;
}

namespace {

PageItem ItemOf(const KeyValue& value)
{
    PageItem item;
    item.record = value.record;
    item.child = 0;
    item.length = static_cast<uint8_t>(value.length);
    std::memcpy(item.key, value.bytes, static_cast<size_t>(value.length));
    return item;
}

// What every step of a change needs.
struct Change {
    TableState& table;
    int keyNumber;
    KeyDescriptor& key;
    const KeyValue& value;
    bool& changed;

    int Capacity() const { return key.pageCapacity; }
    int Half() const { return key.pageCapacity / 2; }
};

// A link to a page must name an allocated page; anything else is a damaged index.
bool CheckLink(const KeyDescriptor& key, int32_t page, int level)
{
    if (page < 1 || page > key.highestPage || level >= MaxCursorDepth)
        return status::Fail(Code::MustRebuild);
    return true;
}

PageBuffer* Fetch(Change& c, int32_t page) { return Cache().Fetch(c.table, c.keyNumber, page); }

// Announces a page's change to the undo log (before it happens) and marks it dirty.
bool Touch(Change& c, PageBuffer& page)
{
    if (c.table.journal && !c.table.journal->BeforePageChange(c.table, page))
        return false;
    Cache().MarkDirty(page);
    c.changed = true;
    return true;
}

bool TouchHeader(Change& c)
{
    if (c.table.journal && !c.table.journal->BeforeHeaderChange(c.table, c.keyNumber, ChangeJournal::NoLink))
        return false;
    c.key.headerDirty = true;
    c.changed = true;
    return true;
}

// Puts `item` after item `position`; the page may hold capacity + 1 items afterwards.
void PlaceItem(PageBuffer& page, int position, const PageItem& item)
{
    std::copy_backward(page.items + position, page.items + page.count, page.items + page.count + 1);
    page.items[position] = item;
    ++page.count;
}

void RemoveItem(PageBuffer& page, int index)
{
    std::copy(page.items + index, page.items + page.count, page.items + index - 1);
    --page.count;
}

bool Allocate(Change& c, int32_t& page)
{
    if (!AllocatePage(c.table, c.keyNumber, page))
        return false;
    c.changed = true;
    return true;
}

// Shares the items of an overflowing page and its neighbour out again (step 3 above).
// `separator` is the parent's item between the two pages.
void Redistribute(PageBuffer& page, PageBuffer& parent, PageBuffer& neighbour, int separator, bool neighbourIsRight)
{
    static PageItem sequence[2 * DefaultPageCapacity + 2];
    PageBuffer& left = neighbourIsRight ? page : neighbour;
    PageBuffer& right = neighbourIsRight ? neighbour : page;
    int n = 0;
    for (int i = 1; i <= left.count; ++i)
        sequence[n++] = left.Item(i);
    PageItem down = parent.Item(separator);
    down.child = right.leftChild;
    sequence[n++] = down;
    for (int i = 1; i <= right.count; ++i)
        sequence[n++] = right.Item(i);

    int total = n - 1;
    int keep = (total + 1) / 2; // the overflowing page's share
    int leftCount = neighbourIsRight ? keep : total - keep;
    std::copy(sequence, sequence + leftCount, left.items);
    left.count = leftCount;
    PageItem up = sequence[leftCount];
    right.leftChild = up.child;
    std::copy(sequence + leftCount + 1, sequence + n, right.items);
    right.count = n - leftCount - 1;
    up.child = right.page;
    parent.Item(separator) = up;
}

// Splits a page holding capacity + 1 items into itself and `fresh` (step 4 above); `up` gets
// the middle item with `fresh` as its child.
void Split(PageBuffer& page, PageBuffer& fresh, int capacity, PageItem& up)
{
    int stay = capacity / 2;
    up = page.items[stay];
    fresh.leftChild = up.child;
    std::copy(page.items + stay + 1, page.items + page.count, fresh.items);
    fresh.count = page.count - stay - 1;
    page.count = stay;
    up.child = fresh.page;
}

// Places `item` after item `position` of the page, balancing or splitting as needed. When the
// page splits and is not the root, `carry` is set and `up` must go into the parent.
bool PlaceInPage(Change& c, int32_t pageNumber, int32_t parentNumber, int childIndex, int position,
    const PageItem& item, bool& carry, PageItem& up)
{
    carry = false;
    PinnedPage page(Fetch(c, pageNumber));
    if (!page)
        return false;
    if (page->count < c.Capacity()) {
        if (!Touch(c, *page))
            return false;
        PlaceItem(*page, position, item);
        return true;
    }

    if (parentNumber != 0) {
        PinnedPage parent(Fetch(c, parentNumber));
        if (!parent)
            return false;
        bool neighbourIsRight = childIndex < parent->count;
        int32_t neighbourNumber = parent->Child(neighbourIsRight ? childIndex + 1 : childIndex - 1);
        if (!CheckLink(c.key, neighbourNumber, 0))
            return false;
        PinnedPage neighbour(Fetch(c, neighbourNumber));
        if (!neighbour)
            return false;
        if (neighbour->count < c.Capacity()) {
            if (!Touch(c, *page) || !Touch(c, *parent) || !Touch(c, *neighbour))
                return false;
            PlaceItem(*page, position, item);
            Redistribute(*page, *parent, *neighbour, neighbourIsRight ? childIndex + 1 : childIndex, neighbourIsRight);
            return true;
        }
    }

    // Every page the split needs is allocated and in the cache before the first change.
    const int32_t oldFirstFree = c.key.firstFree;
    const int32_t oldFreeCount = c.key.freeCount;
    const int32_t oldHighestPage = c.key.highestPage;
    const bool changedBefore = c.changed;
    int32_t freshNumber = 0;
    int32_t rootNumber = 0;
    if (!Allocate(c, freshNumber) || (parentNumber == 0 && !Allocate(c, rootNumber))) {
        if (freshNumber != 0) {
            // Give the first page back: nothing has been written to it yet, so its free-chain
            // link (if it came from the chain) is still on disk.
            c.key.firstFree = oldFirstFree;
            c.key.freeCount = oldFreeCount;
            c.key.highestPage = oldHighestPage;
            c.changed = changedBefore;
        }
        return false;
    }
    PinnedPage fresh(Cache().Create(c.table, c.keyNumber, freshNumber));
    PinnedPage root(parentNumber == 0 && fresh ? Cache().Create(c.table, c.keyNumber, rootNumber) : nullptr);
    if (!fresh || (parentNumber == 0 && !root) || !Touch(c, *page))
        return false;
    PlaceItem(*page, position, item);
    Split(*page, *fresh, c.Capacity(), up);
    if (parentNumber != 0) {
        carry = true;
        return true;
    }
    if (!TouchHeader(c))
        return false;
    root->leftChild = pageNumber;
    PlaceItem(*root, 0, up);
    c.key.rootPage = rootNumber;
    return true;
}

bool InsertInto(Change& c, int32_t pageNumber, int32_t parentNumber, int childIndex, int level, bool& carry, PageItem& up)
{
    carry = false;
    int position = 0;
    int32_t child = 0;
    {
        PageBuffer* page = Fetch(c, pageNumber);
        if (!page)
            return false;
        bool found = false;
        position = SearchPage(*page, c.value, c.key.allowDuplicates, found);
        if (found)
            return status::Fail(Code::DuplicateKey);
        child = page->Child(position);
    }
    PageItem item = ItemOf(c.value);
    if (child != 0) {
        if (!CheckLink(c.key, child, level + 1))
            return false;
        bool childSplit = false;
        if (!InsertInto(c, child, pageNumber, position, level + 1, childSplit, item))
            return false;
        if (!childSplit)
            return true;
    }
    return PlaceInPage(c, pageNumber, parentNumber, childIndex, position, item, carry, up);
}

// Balances the child at `childIndex` of the parent, which has fewer than N / 2 items.
bool Balance(Change& c, int32_t parentNumber, int childIndex)
{
    PinnedPage parent(Fetch(c, parentNumber));
    if (!parent)
        return false;
    bool neighbourIsRight = childIndex < parent->count;
    int separator = neighbourIsRight ? childIndex + 1 : childIndex;
    int32_t pageNumber = parent->Child(childIndex);
    int32_t neighbourNumber = parent->Child(neighbourIsRight ? childIndex + 1 : childIndex - 1);
    if (!CheckLink(c.key, neighbourNumber, 0))
        return false;
    PinnedPage page(Fetch(c, pageNumber));
    if (!page)
        return false;
    PinnedPage neighbour(Fetch(c, neighbourNumber));
    if (!neighbour || !Touch(c, *parent) || !Touch(c, *page) || !Touch(c, *neighbour))
        return false;

    PageItem down = parent->Item(separator);
    const int half = c.Half();
    bool lend = neighbour->count > half || page->count + 1 + neighbour->count > c.Capacity();
    PageBuffer& left = neighbourIsRight ? *page : *neighbour;
    PageBuffer& right = neighbourIsRight ? *neighbour : *page;
    down.child = right.leftChild;
    if (lend && neighbourIsRight) {
        int k = std::max(1, (right.count - half + 1) / 2);
        left.items[left.count++] = down;
        for (int j = 1; j < k; ++j)
            left.items[left.count++] = right.Item(j);
        PageItem up = right.Item(k);
        right.leftChild = up.child;
        up.child = right.page;
        parent->Item(separator) = up;
        std::copy(right.items + k, right.items + right.count, right.items);
        right.count -= k;
        return true;
    }
    if (lend) {
        int k = std::max(1, (left.count - half + 1) / 2);
        std::copy_backward(right.items, right.items + right.count, right.items + right.count + k);
        right.items[k - 1] = down;
        for (int j = 1; j < k; ++j)
            right.items[j - 1] = left.Item(left.count - k + 1 + j);
        PageItem up = left.Item(left.count - k + 1);
        right.leftChild = up.child;
        up.child = right.page;
        parent->Item(separator) = up;
        left.count -= k;
        right.count += k;
        return true;
    }
    // Merge: the separator and the right page's items join the left page; the right page goes.
    left.items[left.count++] = down;
    std::copy(right.items, right.items + right.count, left.items + left.count);
    left.count += right.count;
    RemoveItem(*parent, separator);
    return FreePage(c.table, c.keyNumber, right);
}

bool Underflows(Change& c, int32_t pageNumber, bool& underflow)
{
    PageBuffer* page = Fetch(c, pageNumber);
    if (!page)
        return false;
    underflow = page->count < c.Half();
    return true;
}

// Moves the last entry of the rightmost leaf under `pageNumber` into item `targetIndex` of the
// target page (keeping that item's child).
bool TakePredecessor(Change& c, int32_t pageNumber, int32_t targetNumber, int targetIndex, int level, bool& underflow)
{
    int32_t right = 0;
    int count = 0;
    {
        PageBuffer* page = Fetch(c, pageNumber);
        if (!page)
            return false;
        count = page->count;
        right = page->Child(count);
    }
    if (right != 0) {
        if (!CheckLink(c.key, right, level + 1))
            return false;
        bool childUnderflow = false;
        if (!TakePredecessor(c, right, targetNumber, targetIndex, level + 1, childUnderflow))
            return false;
        if (childUnderflow && !Balance(c, pageNumber, count))
            return false;
    } else {
        PinnedPage page(Fetch(c, pageNumber));
        if (!page)
            return false;
        PinnedPage target(Fetch(c, targetNumber));
        if (!target || page->count == 0)
            return page->count == 0 ? status::Fail(Code::MustRebuild) : false;
        if (!Touch(c, *page) || !Touch(c, *target))
            return false;
        const PageItem& last = page->Item(page->count);
        PageItem& replaced = target->Item(targetIndex);
        replaced.record = last.record;
        replaced.length = last.length;
        std::memcpy(replaced.key, last.key, last.length);
        --page->count;
    }
    return Underflows(c, pageNumber, underflow);
}

bool DeleteFrom(Change& c, int32_t pageNumber, int level, bool& underflow)
{
    underflow = false;
    bool found = false;
    int position = 0;
    int32_t child = 0;
    {
        PageBuffer* page = Fetch(c, pageNumber);
        if (!page)
            return false;
        position = SearchPage(*page, c.value, c.key.allowDuplicates, found);
        child = page->Child(found ? position - 1 : position);
    }
    if (found && child == 0) {
        PageBuffer* page = Fetch(c, pageNumber);
        if (!page || !Touch(c, *page))
            return false;
        RemoveItem(*page, position);
        underflow = page->count < c.Half();
        return true;
    }
    if (child == 0)
        return status::Fail(Code::DeleteKeyNotFound);
    if (!CheckLink(c.key, child, level + 1))
        return false;
    bool childUnderflow = false;
    int childIndex = found ? position - 1 : position;
    if (found ? !TakePredecessor(c, child, pageNumber, position, level + 1, childUnderflow)
              : !DeleteFrom(c, child, level + 1, childUnderflow))
        return false;
    if (childUnderflow && !Balance(c, pageNumber, childIndex))
        return false;
    return Underflows(c, pageNumber, underflow);
}

} // namespace

bool TreeInsert(TableState& table, int keyNumber, const KeyValue& value, bool& changed)
{
    KeyDescriptor& key = table.Key(keyNumber);
    Change c{table, keyNumber, key, value, changed};
    if (key.rootPage == 0) {
        int32_t rootNumber = 0;
        if (!Allocate(c, rootNumber))
            return false;
        PinnedPage root(Cache().Create(table, keyNumber, rootNumber));
        if (!root || !TouchHeader(c))
            return false;
        PlaceItem(*root, 0, ItemOf(value));
        key.rootPage = rootNumber;
    } else {
        if (!CheckLink(key, key.rootPage, 0))
            return false;
        bool carry = false;
        PageItem up;
        if (!InsertInto(c, key.rootPage, 0, 0, 0, carry, up))
            return false;
    }
    if (!TouchHeader(c))
        return false;
    key.entryCount += 1;
    key.changedHere = true;
    return true;
}

bool TreeDelete(TableState& table, int keyNumber, const KeyValue& value, bool& changed)
{
    KeyDescriptor& key = table.Key(keyNumber);
    Change c{table, keyNumber, key, value, changed};
    if (key.rootPage == 0)
        return status::Fail(Code::DeleteKeyNotFound);
    if (!CheckLink(key, key.rootPage, 0))
        return false;
    bool underflow = false;
    if (!DeleteFrom(c, key.rootPage, 0, underflow))
        return false;
    PinnedPage root(Fetch(c, key.rootPage));
    if (!root)
        return false;
    if (root->count == 0) {
        if (!TouchHeader(c))
            return false;
        int32_t next = root->leftChild;
        if (!FreePage(table, keyNumber, *root))
            return false;
        key.rootPage = next;
    }
    if (!TouchHeader(c))
        return false;
    key.entryCount -= 1;
    key.changedHere = true;
    return true;
}

bool TreeSearch(TableState& table, int keyNumber, const KeyValue& value, bool& found, int32_t& record)
{
    KeyDescriptor& key = table.Key(keyNumber);
    found = false;
    key.depth = 0;
    key.cursorValid = true;
    int32_t pageNumber = key.rootPage;
    while (pageNumber != 0) {
        if (!CheckLink(key, pageNumber, key.depth)) {
            key.depth = 0;
            return false;
        }
        PageBuffer* page = Cache().Fetch(table, keyNumber, pageNumber);
        if (!page) {
            key.depth = 0;
            return false;
        }
        int index = SearchPage(*page, value, key.allowDuplicates, found);
        key.path[key.depth++] = CursorStep{pageNumber, index};
        if (found) {
            record = page->Item(index).record;
            return true;
        }
        pageNumber = page->Child(index);
    }
    while (key.depth > 0 && key.path[key.depth - 1].index == 0)
        --key.depth;
    return true;
}

} // namespace zeb::engine
