#pragma once
// The B-tree of one key: comparison, search, insertion with redistribution before splitting,
// deletion with borrowing and merging, and the key cursor's steps. Works on cached pages; the
// public key operations (Keys.cpp) wrap these with the entry and exit checks.

#include "engine/PageCache.h"
#include "engine/TableState.h"

#include <cstdint>
#include <string>

namespace zeb::engine {

// An entry as the tree orders it: a key string (at most 30 bytes) and a record number.
struct KeyValue {
    int length = 0;
    uint8_t bytes[MaxKeyLength] = {};
    int32_t record = 0;

    static KeyValue From(const std::string& key, int32_t record);
    std::string Key() const { return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)); }
};

// Byte strings compared as unsigned bytes over their common length, the shorter one smaller
// when that part is equal. With duplicates allowed, equal strings are ordered by record number.
// Negative, 0 or positive as `value` lies before, on or after `item`.
int CompareToItem(const KeyValue& value, const PageItem& item, bool duplicates);

// Binary search in one page. Returns the index of the equal item (found) or of the greatest
// item smaller than the value (0 when there is none): the child to follow.
int SearchPage(const PageBuffer& page, const KeyValue& value, bool duplicates, bool& found);

// Inserts the entry. An equal entry already present: DuplicateKey (10230), nothing changed.
// `changed` becomes true once anything was changed.
bool TreeInsert(TableState& table, int keyNumber, const KeyValue& value, bool& changed);
// Removes the entry (with duplicates the record number must match; without, the string alone
// decides). Not present: DeleteKeyNotFound (10220), nothing changed.
bool TreeDelete(TableState& table, int keyNumber, const KeyValue& value, bool& changed);

// Searches for the value and leaves the key's cursor on it when found; when not found,
// `found` is false (status ok) and the cursor rests on the greatest entry smaller than the
// value (empty when there is none). `record` gets the found entry's record number.
bool TreeSearch(TableState& table, int keyNumber, const KeyValue& value, bool& found, int32_t& record);

// Cursor steps: the entry after (before) the cursor's position, which the cursor then rests
// on. An empty cursor path means before the first and after the last entry. Past the end:
// NoNextKey (10250) / NoPrevKey (10260), and the cursor is cleared.
bool CursorNext(TableState& table, int keyNumber, KeyValue& entry);
bool CursorPrev(TableState& table, int keyNumber, KeyValue& entry);
// The entry the cursor rests on (the cursor path must not be empty).
bool CursorEntry(TableState& table, int keyNumber, KeyValue& entry);

} // namespace zeb::engine
