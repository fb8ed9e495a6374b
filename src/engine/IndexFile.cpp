/*
 * Reads and writes a table's index file: key headers in row 0 and B-tree pages laid out in per-key
 * columns of each row. CreateIndexFile lays out the columns and writes row 0; ReadKeyHeaders
 * derives each key's length, column offset and the row width from the stored headers, and the rest
 * of the engine then addresses pages through PageOffset. ReadPage and WritePage convert between a
 * page column and a PageBuffer through one shared scratch array, so its contents last only for a
 * single call. AllocatePage and FreePage keep each key's free chain in memory and mark the header
 * dirty; the header reaches disk later through WriteKeyHeader.
 */
#include "engine/IndexFile.h"

#include "engine/Bytes.h"
#include "engine/ChangeJournal.h"
#include "engine/EngineCodes.h"
#include "engine/EngineState.h"
#include "engine/EngineStatus.h"

#include <algorithm>
#include <cstring>

namespace zeb::engine {

namespace {

// Scratch space for encoding and decoding one page column (the largest has 62 items of 39 bytes).
uint8_t g_pageBytes[PageHeaderBytes + DefaultPageCapacity * (MaxKeyLength + ItemOverheadBytes)];

// Calls the journal's BeforeHeaderChange hook before a key header changes; link is the free-chain
// successor being taken, or NoLink. With no journal attached there is nothing to call, and it
// reports success.
bool JournalHeader(TableState& table, int keyNumber, int32_t link)
{
    return !table.journal || table.journal->BeforeHeaderChange(table, keyNumber, link);
}

} // namespace

void EncodeKeyHeader(const KeyDescriptor& key, uint8_t* out)
{
    std::memset(out, 0, KeyHeaderBytes);
    bytes::PutInt32(out + 0, key.firstFree);
    bytes::PutInt32(out + 4, key.freeCount);
    bytes::PutInt32(out + 8, key.highestPage);
    bytes::PutInt32(out + 12, key.pageBytes);
    bytes::PutInt32(out + 16, key.rootPage);
    out[20] = key.allowDuplicates ? 1 : 0;
    out[21] = 0;
    bytes::PutInt32(out + 22, key.entryCount);
    bytes::PutUInt16(out + 26, static_cast<uint16_t>(key.pageCapacity));
}

void DecodeKeyHeader(const uint8_t* header, KeyDescriptor& key)
{
    key.firstFree = bytes::GetInt32(header + 0);
    key.freeCount = bytes::GetInt32(header + 4);
    key.highestPage = bytes::GetInt32(header + 8);
    key.pageBytes = bytes::GetInt32(header + 12);
    key.rootPage = bytes::GetInt32(header + 16);
    key.allowDuplicates = header[20] != 0;
    key.entryCount = bytes::GetInt32(header + 22);
    key.pageCapacity = bytes::GetUInt16(header + 26);
    // A stored capacity of 0 becomes DefaultPageCapacity here, so later divisions by pageCapacity
    // never see zero.
    if (key.pageCapacity == 0)
        key.pageCapacity = DefaultPageCapacity;
}

// pageBytes is not copied: RereadKeyHeader compares it first and refuses a mismatch, so taking it
// over could never change anything.
void TakeChangingFields(KeyDescriptor& to, const KeyDescriptor& from)
{
    to.firstFree = from.firstFree;
    to.freeCount = from.freeCount;
    to.highestPage = from.highestPage;
    to.rootPage = from.rootPage;
    to.allowDuplicates = from.allowDuplicates;
    to.entryCount = from.entryCount;
}

bool CreateIndexFile(const std::string& path, const std::vector<KeyDescription>& keys)
{
    std::vector<KeyDescriptor> headers(keys.size());
    int64_t rowWidth = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyDescriptor& key = headers[i];
        key.pageCapacity = DefaultPageCapacity;
        key.pageBytes = PageBytesFor(DefaultPageCapacity, keys[i].keyLength);
        key.allowDuplicates = keys[i].allowDuplicates;
        // Each column starts where the previous one ended: keys of length 5 and 30 at capacity 62
        // get columns of 874 and 2424 bytes at offsets 0 and 874, giving a row width of 3298.
        key.columnOffset = rowWidth;
        rowWidth += key.pageBytes;
    }

    DiskFile file;
    if (!FileOpen(path, Access::ReadWrite, Share::Exclusive, Disposition::CreateAlways, file))
        return false;
    // Row 0 is built as a full row of zeros, and each header is encoded at its own column offset,
    // so the bytes after each 28-byte header stay zero.
    std::vector<uint8_t> row(static_cast<size_t>(rowWidth), 0);
    for (const KeyDescriptor& key : headers)
        EncodeKeyHeader(key, row.data() + key.columnOffset);
    // One write of the whole row 0, headers included: the same bytes as zeros then headers.
    bool written = FileWrite(file, 0, row.data(), row.size());
    // Close is attempted even after a failed write, so the handle is released before the file is
    // deleted.
    bool closed = FileClose(file);
    if (written && closed)
        return true;
    // Any failure of the write or the close deletes the file, so no index with an incomplete row 0
    // is left behind.
    CurrentFileSystem().Delete(path);
    return false;
}

bool ReadKeyHeaders(DiskFile& index, int keyCount, std::vector<KeyDescriptor>& keys, int64_t& rowWidth,
    int32_t& rowsPresent)
{
    keys.assign(static_cast<size_t>(keyCount), KeyDescriptor{});
    rowWidth = 0;
    rowsPresent = 0;
    for (KeyDescriptor& key : keys) {
        uint8_t header[KeyHeaderBytes];
        // Headers are read in key order at the running row width, which at this point equals this
        // key's column offset: key 1 at 0, key 2 at key 1's PageBytes, and so on.
        if (!FileRead(index, rowWidth, header, sizeof header))
            return false;
        DecodeKeyHeader(header, key);
        // This check runs after DecodeKeyHeader has turned a stored 0 into DefaultPageCapacity, so
        // the modulo below never divides by zero.
        if (key.pageCapacity > DefaultPageCapacity)
            return status::Fail(Code::CapacityTooLarge);
        int64_t itemBytes = static_cast<int64_t>(key.pageBytes) - PageHeaderBytes;
        if (itemBytes % key.pageCapacity != 0)
            return status::Fail(Code::KeyLengthNotWhole);
        // For PageBytes 874 and capacity 62: itemBytes is 868, 868 / 62 = 14, and 14 - 9 gives a
        // key length of 5.
        int64_t length = itemBytes / key.pageCapacity - ItemOverheadBytes;
        if (length < 1 || length > MaxKeyLength)
            return status::Fail(Code::KeyLengthOutOfRange);
        key.keyLength = static_cast<int>(length);
        key.columnOffset = rowWidth;
        // A freshly read key has nothing to write back and rests on the empty path. cursorValid is
        // true, so the first NextKey starts from outside the tree instead of searching.
        key.headerDirty = false;
        key.depth = 0;
        key.cursorValid = true;
        rowWidth += key.pageBytes;
        // Rows are shared by all keys, so the file holds a row for every page up to the largest
        // HighestPage of any key.
        rowsPresent = std::max(rowsPresent, key.highestPage);
    }
    return true;
}

bool WriteKeyHeader(TableState& table, int keyNumber)
{
    KeyDescriptor& key = table.Key(keyNumber);
    uint8_t header[KeyHeaderBytes];
    EncodeKeyHeader(key, header);
    if (!FileWrite(table.index, key.columnOffset, header, sizeof header))
        return false;
    key.headerDirty = false;
    return true;
}

bool RereadKeyHeader(TableState& table, int keyNumber)
{
    KeyDescriptor& key = table.Key(keyNumber);
    uint8_t header[KeyHeaderBytes];
    if (!FileRead(table.index, key.columnOffset, header, sizeof header))
        return false;
    KeyDescriptor read;
    DecodeKeyHeader(header, read);
    // Only PageBytes and PageCapacity are compared. They fix keyLength and columnOffset, which the
    // row width and every later key's column depend on.
    if (read.pageBytes != key.pageBytes || read.pageCapacity != key.pageCapacity)
        return status::Fail(Code::MustRebuild);
    TakeChangingFields(key, read);
    key.headerDirty = false;
    // A false cursorValid makes the next NextKey or PrevKey search again for the caller's entry
    // instead of following the stored path.
    key.cursorValid = false;
    table.rowsPresent = std::max(table.rowsPresent, key.highestPage);
    return true;
}

bool ReadPage(TableState& table, int keyNumber, int32_t page, PageBuffer& buffer)
{
    const KeyDescriptor& key = table.Key(keyNumber);
    // Every item takes keyLength + 9 bytes, whatever the length of its own string. Item i
    // (counting from 0) starts at 6 + i * stride, so for key length 5 the items start at 6, 20, 34
    // and so on.
    const int stride = key.keyLength + ItemOverheadBytes;
    // Only the part that can hold items is decoded; a column is never larger in a valid file.
    size_t size = static_cast<size_t>(PageHeaderBytes + key.pageCapacity * stride);
    // The whole decodable part is read, because the item count is known only after reading.
    if (!FileRead(table.index, PageOffset(table, keyNumber, page), g_pageBytes, size))
        return false;
    int count = bytes::GetUInt16(g_pageBytes);
    // A count above the capacity, or an item length above the key length, would index past the
    // buffer's items or key bytes. Either one makes the index unusable; neither is clamped.
    if (count > key.pageCapacity)
        return status::Fail(Code::MustRebuild);
    buffer.count = count;
    buffer.leftChild = bytes::GetInt32(g_pageBytes + 2);
    const uint8_t* at = g_pageBytes + PageHeaderBytes;
    for (int i = 0; i < count; ++i, at += stride) {
        PageItem& item = buffer.items[i];
        item.record = bytes::GetInt32(at);
        item.child = bytes::GetInt32(at + 4);
        item.length = at[8];
        if (item.length > key.keyLength)
            return status::Fail(Code::MustRebuild);
        std::memcpy(item.key, at + 9, item.length);
    }
    // A page just read matches the disk: it is not freed, not dirty, and not yet logged, and the
    // logged flag decides which journal hook WritePage calls.
    buffer.freed = false;
    buffer.dirty = false;
    buffer.logged = false;
    return true;
}

bool WritePage(PageBuffer& buffer)
{
    TableState& table = *buffer.table;
    // The journal hook runs before any byte is written. A refusal returns with dirty still set.
    if (table.journal
        && !(buffer.logged ? table.journal->BeforeLoggedPageWrite(table) : table.journal->BeforeTableWrite(table)))
        return false;
    int64_t offset = PageOffset(table, buffer.keyNumber, buffer.page);
    // A freed page writes only its 4-byte successor link at the start of its column. The rest of
    // the column keeps its old bytes, because a page on the free chain is read only for that link.
    if (buffer.freed) {
        uint8_t link[4];
        bytes::PutInt32(link, buffer.freeLink);
        if (!FileWrite(table.index, offset, link, sizeof link))
            return false;
        buffer.dirty = false;
        return true;
    }
    const KeyDescriptor& key = table.Key(buffer.keyNumber);
    const int stride = key.keyLength + ItemOverheadBytes;
    bytes::PutUInt16(g_pageBytes, static_cast<uint16_t>(buffer.count));
    bytes::PutInt32(g_pageBytes + 2, buffer.leftChild);
    uint8_t* at = g_pageBytes + PageHeaderBytes;
    for (int i = 0; i < buffer.count; ++i, at += stride) {
        const PageItem& item = buffer.items[i];
        bytes::PutInt32(at, item.record);
        bytes::PutInt32(at + 4, item.child);
        at[8] = item.length;
        std::memcpy(at + 9, item.key, item.length);
        // The bytes after the string are zeroed up to the full stride, so no bytes of a longer key
        // that was stored there before stay in the item.
        std::memset(at + 9 + item.length, 0, static_cast<size_t>(key.keyLength - item.length));
    }
    // Only the header and the used items are written: 3 items of key length 5 make 6 + 3 * 14 = 48
    // bytes.
    if (!FileWrite(table.index, offset, g_pageBytes, static_cast<size_t>(at - g_pageBytes)))
        return false;
    buffer.dirty = false;
    return true;
}

bool AllocatePage(TableState& table, int keyNumber, int32_t& page)
{
    KeyDescriptor& key = table.Key(keyNumber);
    // A FirstFree of -1 means the chain is empty, so the new page number comes from past
    // HighestPage.
    if (key.firstFree == -1) {
        if (!JournalHeader(table, keyNumber, ChangeJournal::NoLink))
            return false;
        int32_t number = key.highestPage + 1;
        // A page number beyond the rows present needs a new row. A whole zero-filled row is
        // written at number * rowWidth, so another key that later grows to the same number finds
        // the row already there.
        if (number > table.rowsPresent) {
            static std::vector<uint8_t> zeros;
            zeros.assign(static_cast<size_t>(table.rowWidth), 0);
            if ((table.journal && !table.journal->BeforeTableWrite(table))
                || !FileWrite(table.index, static_cast<int64_t>(number) * table.rowWidth, zeros.data(), zeros.size()))
                return false;
            table.rowsPresent = number;
        }
        key.highestPage = number;
        page = number;
    } else {
        // The chain head must be an allocated page number; 0, a negative number or one above
        // HighestPage means the chain is damaged.
        if (key.firstFree < 1 || key.firstFree > key.highestPage)
            return status::Fail(Code::FreeChainDamaged);
        int32_t link = 0;
        // The link of a page freed but not yet written exists only in its cached buffer, so the
        // cache is checked first. Otherwise the link is the first 4 bytes of the page's column on
        // disk.
        if (PageBuffer* cached = Cache().Peek(table, keyNumber, key.firstFree); cached && cached->freed) {
            link = cached->freeLink;
        } else {
            uint8_t linkBytes[4];
            if (!FileRead(table.index, PageOffset(table, keyNumber, key.firstFree), linkBytes, sizeof linkBytes))
                return false;
            link = bytes::GetInt32(linkBytes);
        }
        // The successor must be -1 (end of chain) or a page number in 1..HighestPage. The journal
        // is called only after this check passes.
        if (link == 0 || link > key.highestPage || link < -1)
            return status::Fail(Code::FreeChainDamaged);
        if (!JournalHeader(table, keyNumber, link))
            return false;
        page = key.firstFree;
        key.firstFree = link;
        key.freeCount -= 1;
    }
    // The header change stays in memory; CommitTableChanges writes every dirty header.
    key.headerDirty = true;
    return true;
}

bool FreePage(TableState& table, int keyNumber, PageBuffer& buffer)
{
    KeyDescriptor& key = table.Key(keyNumber);
    // The page and the header both go to the journal before either one changes. A refusal leaves
    // both untouched.
    if (table.journal
        && !(table.journal->BeforePageChange(table, buffer) && table.journal->BeforeHeaderChange(table, keyNumber, ChangeJournal::NoLink)))
        return false;
    // The page is pushed onto the front of the chain: freeing page 7 while FirstFree is 3 makes
    // page 7 link to 3 and sets FirstFree to 7.
    buffer.freed = true;
    buffer.freeLink = key.firstFree;
    buffer.count = 0;
    buffer.leftChild = 0;
    // Only the cache is marked; because freed is set, WritePage later stores just the link.
    Cache().MarkDirty(buffer);
    key.firstFree = buffer.page;
    key.freeCount += 1;
    key.headerDirty = true;
    return true;
}

} // namespace zeb::engine
