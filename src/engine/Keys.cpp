/*
 * Carries out the key operations on an open table: adding and deleting entries, looking up a key
 * string, and walking entries forward and back with the key's cursor. Each call first builds a
 * TableOperation, which checks the handle, the key number and the access the call asks for. Adding
 * or deleting clears the key's cursorValid flag. NextKey and PrevKey then search again for the
 * entry passed in before they step, so a caller walks the entries by passing back the record
 * number and string it was last given.
 */
#include "engine/BTree.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"

#include <algorithm>

namespace zeb::engine {

namespace {

// Makes the next NextKey or PrevKey search again for the caller's entry instead of stepping from
// the stored path.
void Invalidate(KeyDescriptor& key)
{
    key.cursorValid = false;
}

void Deliver(const KeyValue& entry, int32_t& recordNumber, std::string& key)
{
    recordNumber = entry.record;
    key = entry.Key();
}

} // namespace

void AddKey(TableHandle handle, int keyNumber, int32_t recordNumber, const std::string& key)
{
    TableOperation op(handle, Needs::Modify | Needs::TableLock | Needs::Key, keyNumber, Code::AddKeyRolledBack);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    KeyDescriptor& descriptor = table.Key(keyNumber);
    KeyValue value = KeyValue::From(key, recordNumber);
    // The length check comes before MarkModified, so a string that is too long leaves the table
    // unmarked.
    if (value.length > descriptor.keyLength) {
        status::Fail(Code::KeyTooLong);
        return;
    }
    if (!MarkModified(table))
        return;
    Invalidate(descriptor);
    bool changed = false;
    TreeInsert(table, keyNumber, value, changed);
    if (changed)
        op.Changing();
}

void DeleteKey(TableHandle handle, int keyNumber, int32_t recordNumber, const std::string& key)
{
    TableOperation op(handle, Needs::Modify | Needs::TableLock | Needs::Key, keyNumber, Code::DeleteKeyRolledBack);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!MarkModified(table))
        return;
    Invalidate(table.Key(keyNumber));
    bool changed = false;
    TreeDelete(table, keyNumber, KeyValue::From(key, recordNumber), changed);
    if (changed)
        op.Changing();
}

int32_t FindKey(TableHandle handle, int keyNumber, const std::string& key)
{
    TableOperation op(handle, Needs::ReadShared | Needs::Key, keyNumber);
    if (!op.Ok())
        return 0;
    TableState& table = op.Table();
    KeyDescriptor& descriptor = table.Key(keyNumber);
    KeyValue value = KeyValue::From(key, 0);
    bool found = false;
    int32_t record = 0;
    if (!TreeSearch(table, keyNumber, value, found, record))
        return 0;
    if (found)
        return record;
    if (descriptor.allowDuplicates) {
        // Record number 0 lies before every entry with this string; the first of them, if
        // any, is the next entry.
        KeyDescriptor saved = descriptor;
        KeyValue next;
        // A match needs both an equal length and equal bytes; a longer string that shares the
        // prefix does not match.
        if (CursorNext(table, keyNumber, next) && next.length == value.length
            && std::equal(next.bytes, next.bytes + next.length, value.bytes))
            return next.record;
        // A failure outside 10200..10299 is returned as it is. One inside that range is cleared
        // and replaced by KeyNotFound below.
        if (!status::Ok() && (Status().code < 10200 || Status().code > 10299))
            return 0;
        // Not there: the cursor goes back to rest before the first greater entry.
        status::Clear();
        std::copy(saved.path, saved.path + MaxCursorDepth, descriptor.path);
        descriptor.depth = saved.depth;
    }
    status::Fail(Code::KeyNotFound);
    return 0;
}

void ResetKeyCursor(TableHandle handle, int keyNumber)
{
    TableOperation op(handle, Needs::ReadShared | Needs::Key, keyNumber);
    if (!op.Ok())
        return;
    KeyDescriptor& key = op.Table().Key(keyNumber);
    // A depth of 0 with cursorValid set puts the cursor before the first and after the last entry,
    // so NextKey then gives the first entry and PrevKey the last.
    key.depth = 0;
    key.cursorValid = true;
}

void NextKey(TableHandle handle, int keyNumber, int32_t& recordNumber, std::string& key)
{
    TableOperation op(handle, Needs::ReadShared | Needs::Key, keyNumber);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    // The search only places the cursor at the caller's entry or where it would be. Whether it was
    // found does not matter, because the step that follows goes on from there.
    if (!table.Key(keyNumber).cursorValid) {
        bool found = false;
        int32_t record = 0;
        if (!TreeSearch(table, keyNumber, KeyValue::From(key, recordNumber), found, record))
            return;
    }
    KeyValue entry;
    if (CursorNext(table, keyNumber, entry))
        Deliver(entry, recordNumber, key);
}

void PrevKey(TableHandle handle, int keyNumber, int32_t& recordNumber, std::string& key)
{
    TableOperation op(handle, Needs::ReadShared | Needs::Key, keyNumber);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    KeyDescriptor& descriptor = table.Key(keyNumber);
    KeyValue entry;
    if (!descriptor.cursorValid) {
        bool found = false;
        int32_t record = 0;
        if (!TreeSearch(table, keyNumber, KeyValue::From(key, recordNumber), found, record))
            return;
        if (!found) {
            // The caller's entry is gone; the cursor rests on the greatest smaller entry, which
            // is therefore the one before it.
            if (descriptor.depth == 0) {
                // An empty path here means no smaller entry exists.
                status::Fail(Code::NoPrevKey);
                return;
            }
            if (CursorEntry(table, keyNumber, entry))
                Deliver(entry, recordNumber, key);
            return;
        }
    }
    if (CursorPrev(table, keyNumber, entry))
        Deliver(entry, recordNumber, key);
}

} // namespace zeb::engine
