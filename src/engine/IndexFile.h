#pragma once
// The index file: the B-tree pages of every key of a table.
//
// The file is a grid of rows. Every key owns a column of PageBytes bytes in every row; the
// columns lie side by side in key order, so a row is as wide as the sum of all keys' PageBytes
// and key k's column starts at the sum of the PageBytes of keys 1..k-1. Row 0 holds each key's
// header at the start of its column (the rest of row 0 is zero). Row p (p >= 1) holds page p of
// every key: key k's page p lies at p * row width + column offset of k. Each key numbers its
// pages on its own (own free chain and HighestPage); the file grows by whole zero-filled rows
// when any key needs a page beyond the rows present.
//
//   PageBytes = PageCapacity * (key length + 9) + 6; the engine creates capacity 62, so a key
//   of length 5 has PageBytes 874 and one of length 30 has 2424.
//
// Key header (28 bytes at the start of the key's column in row 0; integers little-endian):
//
//   OFFSET  SIZE  DESCRIPTION
//        0     4  FirstFree: first page of the key's free chain, -1 when empty
//        4     4  FreeCount: pages on the free chain
//        8     4  HighestPage: highest page number allocated for this key
//       12     4  PageBytes: bytes of one page column
//       16     4  RootPage: page number of the root, 0 when the tree is empty
//       20     1  AllowDuplicates: 1 when equal key strings may occur
//       21     1  reserved: written as 0, ignored on read
//       22     4  EntryCount: entries in the tree
//       26     2  PageCapacity: items per page; 0 is read as 62
//
// The key length is not stored: it is (PageBytes - 6) / PageCapacity - 9, which must come out
// whole (else 10120) and in 1..30 (else 10121); a capacity above 62 is refused (10122).
//
// Page (at the page's place in its column):
//
//   OFFSET  SIZE                    DESCRIPTION
//        0     2                    item count, 0..PageCapacity
//        2     4                    leftmost child page (0 in a leaf)
//        6     count * (length + 9) items
//
// Item (key length + 9 bytes):
//
//   OFFSET  SIZE        DESCRIPTION
//        0     4        record number
//        4     4        child page: the subtree of the entries greater than this item and
//                       smaller than the next item; 0 in a leaf
//        8     1        length of the key string
//        9     length   key string bytes; bytes after the string's length are written as 0
//
// Only the page header and the used items are written when a page is stored; the rest of the
// column keeps older bytes and is never read as items. A page on the free chain holds the next
// free page number (or -1) in its first 4 bytes.

#include "engine/EngineTypes.h"
#include "engine/PageCache.h"
#include "engine/TableState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::engine {

inline constexpr int KeyHeaderBytes = 28;
inline constexpr int PageHeaderBytes = 6;
inline constexpr int ItemOverheadBytes = 9;

inline int32_t PageBytesFor(int capacity, int keyLength)
{
    return capacity * (keyLength + ItemOverheadBytes) + PageHeaderBytes;
}

// Creates (replacing) the index file of the given keys: row 0 with every key's empty header.
// Key lengths must already be checked. The file is closed again; on failure it is deleted.
bool CreateIndexFile(const std::string& path, const std::vector<KeyDescription>& keys);

// Reads and checks the headers of keys 1..keyCount, working out each key's length and column
// and the width of a row. `rowsPresent` becomes the largest HighestPage.
bool ReadKeyHeaders(DiskFile& index, int keyCount, std::vector<KeyDescriptor>& keys, int64_t& rowWidth,
    int32_t& rowsPresent);

// Rewrites key k's header from its descriptor; clears headerDirty.
bool WriteKeyHeader(TableState& table, int keyNumber);
// The 28 header bytes from a descriptor, and back (only the stored fields; a PageCapacity of 0
// is read as 62).
void EncodeKeyHeader(const KeyDescriptor& key, uint8_t* out);
void DecodeKeyHeader(const uint8_t* bytes, KeyDescriptor& key);
// Takes over the fields a key's header keeps for its tree (FirstFree, FreeCount, HighestPage,
// RootPage, AllowDuplicates, EntryCount) from a header read again or put back; the key's
// geometry, cursor and flags stay.
void TakeChangingFields(KeyDescriptor& to, const KeyDescriptor& from);
// Reads key k's header of an open table again (another station or a replayed undo log changed
// it): the key's cursor is invalidated and the rows known to be present grow to its
// HighestPage. A header whose PageBytes or PageCapacity differs is an unusable index (10010).
bool RereadKeyHeader(TableState& table, int keyNumber);

inline int64_t PageOffset(const TableState& table, int keyNumber, int32_t page)
{
    return static_cast<int64_t>(page) * table.rowWidth + table.keys[static_cast<size_t>(keyNumber - 1)].columnOffset;
}

// Reads a page into a buffer (tag set by the caller). A page whose count or key lengths do not
// fit the key is reported as an unusable index (10010).
bool ReadPage(TableState& table, int keyNumber, int32_t page, PageBuffer& buffer);
// Writes the buffer's page: header and used items, or only the link of a freed page.
bool WritePage(PageBuffer& buffer);

// Takes a page number for key k: the head of the key's free chain (checked: 10170 when
// damaged) or HighestPage + 1, appending a zero-filled row when the file has no row for it.
bool AllocatePage(TableState& table, int keyNumber, int32_t& page);
// Puts the page held by the buffer onto the key's free chain.
bool FreePage(TableState& table, int keyNumber, PageBuffer& buffer);

} // namespace zeb::engine
