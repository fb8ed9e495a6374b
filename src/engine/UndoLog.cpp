#include "engine/UndoLog.h"

#include "engine/Bytes.h"
#include "engine/DataFile.h"
#include "engine/EngineCodes.h"
#include "engine/EngineState.h"
#include "engine/EngineStatus.h"
#include "engine/IndexFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zeb::engine {

namespace {

// One entry of a log being replayed; `body` points into the log's bytes.
struct Entry {
    uint16_t tag = 0;
    int descriptor = 0;
    const uint8_t* body = nullptr; // page: the items; header: the 28-byte image
    int32_t page = 0;
    int32_t leftChild = 0;
    int32_t link = ChangeJournal::NoLink;
};

bool Unreadable() { return status::Fail(Code::UndoLogUnreadable); }

// What the files hold: the record slots after the header, the page rows after row 0.
struct FileExtent {
    int64_t dataSlots = 0;
    int64_t indexRows = 0;
};

// A header entry must describe this table: same record length and key count, same page
// geometry, no more records or pages than the files hold (a before-image never names more than
// the file had), and a free-chain head (and link) that lies inside the file.
bool FitsTable(const TableState& table, const FileExtent& extent, const Entry& entry)
{
    const int32_t link = entry.link;
    if (entry.descriptor == 0) {
        DataDescriptor image;
        DecodeDataHeader(entry.body, image);
        if (image.recordLength != table.dataHeader.recordLength || image.keyCount != table.dataHeader.keyCount
            || image.highestRecord < 0 || image.highestRecord > extent.dataSlots || image.freeCount < 0)
            return false;
        bool headInRange = image.firstFree >= 1 && image.firstFree <= image.highestRecord;
        if (!headInRange && image.firstFree != -1)
            return false;
        return link == ChangeJournal::NoLink || (headInRange && link >= -1 && link <= image.highestRecord);
    }
    if (entry.descriptor > table.KeyCount())
        return false;
    const KeyDescriptor& key = table.keys[static_cast<size_t>(entry.descriptor - 1)];
    KeyDescriptor image;
    DecodeKeyHeader(entry.body, image);
    if (image.pageBytes != key.pageBytes || image.pageCapacity != key.pageCapacity || image.highestPage < 0
        || image.highestPage > extent.indexRows || image.freeCount < 0 || image.rootPage < 0 || image.rootPage > image.highestPage)
        return false;
    bool headInRange = image.firstFree >= 1 && image.firstFree <= image.highestPage;
    if (!headInRange && image.firstFree != -1)
        return false;
    return link == ChangeJournal::NoLink || (headInRange && link >= -1 && link <= image.highestPage);
}

// Splits a log into its entries, checking each against the table. Stops at the end tag, or
// where the log breaks off inside an entry (that entry was being written when the station
// stopped; what it describes was not changed yet).
bool ParseLog(const TableState& table, const FileExtent& extent, const uint8_t* log, size_t size, std::vector<Entry>& entries)
{
    size_t at = 0;
    while (at + 2 <= size) {
        Entry entry;
        entry.tag = bytes::GetUInt16(log + at);
        if (entry.tag == undo::EndTag)
            return true;
        if (entry.tag == undo::HeaderTag) {
            if (at + undo::HeaderEntryBytes > size)
                return true;
            entry.descriptor = bytes::GetUInt16(log + at + 2);
            entry.body = log + at + 4;
            entry.link = bytes::GetInt32(log + at + 4 + undo::HeaderImageBytes);
            if (!FitsTable(table, extent, entry))
                return Unreadable();
            entries.push_back(entry);
            at += undo::HeaderEntryBytes;
            continue;
        }
        if (entry.tag < 1 || entry.tag > DefaultPageCapacity)
            return Unreadable();
        if (at + 4 > size)
            return true;
        entry.descriptor = bytes::GetUInt16(log + at + 2);
        if (entry.descriptor < 1 || entry.descriptor > table.KeyCount())
            return Unreadable();
        const KeyDescriptor& key = table.keys[static_cast<size_t>(entry.descriptor - 1)];
        if (entry.tag > key.pageCapacity)
            return Unreadable();
        const size_t stride = static_cast<size_t>(key.keyLength + ItemOverheadBytes);
        const size_t items = entry.tag * stride;
        if (at + 6 + items + 8 > size)
            return true;
        entry.body = log + at + 6;
        entry.page = bytes::GetInt32(log + at + 6 + items);
        entry.leftChild = bytes::GetInt32(log + at + 6 + items + 4);
        if (entry.page < 1 || entry.page > extent.indexRows)
            return Unreadable();
        for (int i = 0; i < entry.tag; ++i) {
            if (entry.body[static_cast<size_t>(i) * stride + 8] > key.keyLength)
                return Unreadable();
        }
        entries.push_back(entry);
        at += 6 + items + 8;
    }
    return true;
}

bool Apply(TableState& table, const Entry& entry)
{
    if (entry.tag != undo::HeaderTag) {
        const KeyDescriptor& key = table.Key(entry.descriptor);
        const size_t items = entry.tag * static_cast<size_t>(key.keyLength + ItemOverheadBytes);
        std::vector<uint8_t> page(PageHeaderBytes + items);
        bytes::PutUInt16(page.data(), entry.tag);
        bytes::PutInt32(page.data() + 2, entry.leftChild);
        std::memcpy(page.data() + PageHeaderBytes, entry.body, items);
        return FileWrite(table.index, PageOffset(table, entry.descriptor, entry.page), page.data(), page.size());
    }
    uint8_t link[4];
    bytes::PutInt32(link, entry.link);
    if (entry.descriptor == 0) {
        DataDescriptor image;
        DecodeDataHeader(entry.body, image);
        if (entry.link != ChangeJournal::NoLink && !FileWrite(table.data, SlotOffset(table, image.firstFree), link, 4))
            return false;
        TakeChangingFields(table.dataHeader, image);
        return WriteDataHeader(table, false);
    }
    KeyDescriptor& key = table.Key(entry.descriptor);
    KeyDescriptor image;
    DecodeKeyHeader(entry.body, image);
    if (entry.link != ChangeJournal::NoLink
        && !FileWrite(table.index, PageOffset(table, entry.descriptor, image.firstFree), link, 4))
        return false;
    TakeChangingFields(key, image);
    return WriteKeyHeader(table, entry.descriptor);
}

bool WithoutNetwork(const TableState& table) { return !table.options.network; }

// Puts a log's before-images back (see UndoLog.h).
bool Replay(TableState& table, const uint8_t* log, size_t size)
{
    const bool flushes = WithoutNetwork(table);
    FileExtent extent;
    int64_t dataSize = 0;
    if (!FileSize(table.data, dataSize))
        return false;
    extent.dataSlots = dataSize / table.dataHeader.recordLength - 1;
    if (table.KeyCount() > 0) {
        int64_t indexSize = 0;
        if (!FileSize(table.index, indexSize))
            return false;
        extent.indexRows = indexSize / table.rowWidth - 1;
    }
    std::vector<Entry> entries;
    try {
        if (!ParseLog(table, extent, log, size, entries))
            return false;
    } catch (const std::bad_alloc&) {
        return Unreadable();
    }
    // What is not in the log is taken as the files hold it now.
    Cache().DropTable(table);
    table.readAhead.Drop();
    ForgetAppendedRecords(table);
    if (!ReloadAllHeaders(table))
        return false;
    const uint8_t zero = 0;
    if (!FileWrite(table.coordination, 0, &zero, 1))
        return false;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!Apply(table, *entry))
            return false;
    }
    // An interrupted addition may have grown the data file past the restored header.
    const int64_t slotsEnd = SlotOffset(table, table.dataHeader.highestRecord + 1);
    if (!FileSize(table.data, dataSize) || (dataSize > slotsEnd && !FileWrite(table.data, slotsEnd, nullptr, 0)))
        return false;
    if (!WriteDataHeader(table, false))
        return false;
    if (flushes && !(FileFlush(table.data, false) && (!table.index.IsOpen() || FileFlush(table.index, false))))
        return false;
    if (!TruncateUndoLog(table) || (flushes && !FileFlush(table.coordination, false)))
        return false;
    return ReloadAllHeaders(table);
}

} // namespace

bool TruncateUndoLog(TableState& table) { return FileWrite(table.coordination, undo::LogOffset, nullptr, 0); }

bool ReloadAllHeaders(TableState& table)
{
    if (!RereadDataHeader(table))
        return false;
    table.rowsPresent = 0;
    for (int k = 1; k <= table.KeyCount(); ++k) {
        if (!RereadKeyHeader(table, k))
            return false;
    }
    return true;
}

bool ReplayUndoLog(TableState& table)
{
    if (table.options.readOnly)
        return status::Fail(Code::UndoLogOnReadOnly);
    const bool wasOk = status::Ok();
    bool done = false;
    try {
        int64_t size = 0;
        if (FileSize(table.coordination, size)) {
            std::vector<uint8_t> log(static_cast<size_t>(std::max<int64_t>(size - undo::LogOffset, 0)));
            done = FileRead(table.coordination, undo::LogOffset, log.data(), log.size())
                && Replay(table, log.data(), log.size());
        }
    } catch (const std::bad_alloc&) {
        done = false;
    }
    if (!done) {
        if (wasOk && status::Ok())
            status::Fail(Code::UndoLogUnreadable);
        else if (wasOk)
            status::Remap(Code::UndoLogUnreadable);
    }
    return done;
}

bool UndoLog::BeforeHeaderChange(TableState& table, int descriptor, int32_t link)
{
    const bool logged = std::find(m_headers.begin(), m_headers.end(), descriptor) != m_headers.end();
    if (logged && link == NoLink)
        return true;
    try {
        uint8_t entry[undo::HeaderEntryBytes] = {};
        bytes::PutUInt16(entry, undo::HeaderTag);
        bytes::PutUInt16(entry + 2, static_cast<uint16_t>(descriptor));
        if (descriptor == 0)
            EncodeDataHeader(table.dataHeader, false, entry + 4);
        else
            EncodeKeyHeader(table.Key(descriptor), entry + 4);
        bytes::PutInt32(entry + 4 + undo::HeaderImageBytes, link);
        m_entries.insert(m_entries.end(), entry, entry + sizeof entry);
        if (!logged)
            m_headers.push_back(descriptor);
    } catch (const std::bad_alloc&) {
        return status::Fail(Code::NoMemoryForOpenTable);
    }
    return true;
}

bool UndoLog::BeforeRecordFreed(TableState& table, int32_t record)
{
    // Replayed from the last entry to the first, this entry comes before the data header's own
    // image: it writes 0 (a live record) into the record's first 4 bytes; the image logged
    // before it then restores the header.
    if (!BeforeHeaderChange(table, 0, NoLink))
        return false;
    DataDescriptor freed = table.dataHeader;
    freed.firstFree = record;
    try {
        uint8_t entry[undo::HeaderEntryBytes] = {};
        bytes::PutUInt16(entry, undo::HeaderTag);
        bytes::PutUInt16(entry + 2, 0);
        EncodeDataHeader(freed, false, entry + 4);
        bytes::PutInt32(entry + 4 + undo::HeaderImageBytes, 0);
        m_entries.insert(m_entries.end(), entry, entry + sizeof entry);
    } catch (const std::bad_alloc&) {
        return status::Fail(Code::NoMemoryForOpenTable);
    }
    return true;
}

bool UndoLog::BeforePageChange(TableState& table, PageBuffer& page)
{
    const std::pair<int, int32_t> tag{page.keyNumber, page.page};
    if (std::find(m_pages.begin(), m_pages.end(), tag) != m_pages.end())
        return true;
    try {
        m_pages.push_back(tag);
        // A page without items holds nothing to put back (only a page the operation itself
        // allocated can be empty), and an item count of 0 is no page tag.
        if (page.count == 0)
            return true;
        const KeyDescriptor& key = table.Key(page.keyNumber);
        const size_t stride = static_cast<size_t>(key.keyLength + ItemOverheadBytes);
        const size_t start = m_entries.size();
        m_entries.resize(start + 6 + page.count * stride + 8, 0);
        uint8_t* at = m_entries.data() + start;
        bytes::PutUInt16(at, static_cast<uint16_t>(page.count));
        bytes::PutUInt16(at + 2, static_cast<uint16_t>(page.keyNumber));
        at += 6;
        for (int i = 1; i <= page.count; ++i, at += stride) {
            const PageItem& item = page.Item(i);
            bytes::PutInt32(at, item.record);
            bytes::PutInt32(at + 4, item.child);
            at[8] = item.length;
            std::memcpy(at + 9, item.key, item.length);
        }
        bytes::PutInt32(at, page.page);
        bytes::PutInt32(at + 4, page.leftChild);
    } catch (const std::bad_alloc&) {
        return status::Fail(Code::NoMemoryForOpenTable);
    }
    page.logged = true;
    return true;
}

bool UndoLog::BeforeLoggedPageWrite(TableState& table) { return BeforeTableWrite(table); }

bool UndoLog::BeforeTableWrite(TableState& table)
{
    if (!WritePending(table))
        return false;
    m_tableWritten = true;
    return true;
}

bool UndoLog::WritePending(TableState& table)
{
    if (m_written == m_entries.size())
        return true;
    // Old bytes behind the log must never be taken for entries: a log that ends early is read
    // as complete. Without network the file is cut back before the first entry; on a shared
    // table every write ends with the end tag instead (see UndoLog.h).
    const bool endTag = !m_flushes;
    if (m_written == 0 && !m_fileEmpty && !endTag) {
        if (!TruncateUndoLog(table))
            return false;
        m_fileEmpty = true;
    }
    m_fileEmpty = false;
    m_fileChanged = true;
    const size_t size = m_entries.size() - m_written;
    bool written = false;
    if (endTag) {
        try {
            m_entries.resize(m_entries.size() + 2);
        } catch (const std::bad_alloc&) {
            return status::Fail(Code::NoMemoryForOpenTable);
        }
        bytes::PutUInt16(m_entries.data() + m_entries.size() - 2, undo::EndTag);
        written = FileWrite(table.coordination, undo::LogOffset + static_cast<int64_t>(m_written), m_entries.data() + m_written,
            size + 2);
        m_entries.resize(m_entries.size() - 2);
    } else {
        written = FileWrite(table.coordination, undo::LogOffset + static_cast<int64_t>(m_written), m_entries.data() + m_written,
            size);
    }
    if (!written)
        return false;
    m_written = m_entries.size();
    return !m_flushes || FileFlush(table.coordination, false);
}

bool UndoLog::Commit(TableState& table)
{
    if (!WritePending(table) || !WriteAppendedRecords(table))
        return false;
    m_tableWritten = true;
    if (!Cache().WriteTable(table))
        return false;
    for (int k = 1; k <= table.KeyCount(); ++k) {
        if (table.Key(k).headerDirty && !WriteKeyHeader(table, k))
            return false;
    }
    if (table.dataHeader.headerDirty && !WriteDataHeader(table, false))
        return false;
    if (m_flushes && !(FileFlush(table.data, false) && (!table.index.IsOpen() || FileFlush(table.index, false))))
        return false;
    if (!TruncateUndoLog(table) || (m_flushes && !FileFlush(table.coordination, false)))
        return false;
    m_fileEmpty = true;
    m_fileChanged = true;
    return true;
}

bool UndoLog::RollBack(TableState& table)
{
    // Records added and not yet written are not there at all once the header is put back.
    ForgetAppendedRecords(table);
    if (m_tableWritten) {
        // Some change may be in the files: put this operation's before-images back.
        if (!Replay(table, m_entries.data(), m_entries.size()))
            return false;
        m_fileEmpty = true;
        m_fileChanged = true;
        return true;
    }
    // Nothing reached the data or index file: the descriptors take back their first images and
    // the changed pages are forgotten.
    for (size_t at = 0; at + undo::HeaderEntryBytes <= m_entries.size();) {
        uint16_t tag = bytes::GetUInt16(m_entries.data() + at);
        if (tag != undo::HeaderTag) {
            const KeyDescriptor& key = table.Key(bytes::GetUInt16(m_entries.data() + at + 2));
            at += 6 + tag * static_cast<size_t>(key.keyLength + ItemOverheadBytes) + 8;
            continue;
        }
        const int descriptor = bytes::GetUInt16(m_entries.data() + at + 2);
        const uint8_t* image = m_entries.data() + at + 4;
        at += undo::HeaderEntryBytes;
        if (std::find(m_headers.begin(), m_headers.end(), descriptor) == m_headers.end())
            continue; // a later image of a header already put back
        m_headers.erase(std::find(m_headers.begin(), m_headers.end(), descriptor));
        if (descriptor == 0) {
            DataDescriptor header;
            DecodeDataHeader(image, header);
            TakeChangingFields(table.dataHeader, header);
            table.dataHeader.headerDirty = false;
        } else {
            KeyDescriptor& key = table.Key(descriptor);
            KeyDescriptor header;
            DecodeKeyHeader(image, header);
            TakeChangingFields(key, header);
            key.headerDirty = false;
            key.cursorValid = false;
        }
    }
    Cache().DropTable(table);
    // A log written but not followed by any change is harmless; cut it off when possible.
    if (m_written > 0) {
        m_fileEmpty = TruncateUndoLog(table);
        m_fileChanged = true;
    }
    return true;
}

void UndoLog::Forget()
{
    m_entries.clear();
    m_written = 0;
    m_tableWritten = false;
    m_headers.clear();
    m_pages.clear();
}

bool UndoLog::EndOperation(TableState& table, bool succeeded)
{
    // Inside a transaction a successful operation waits for the transaction's commit; a failed
    // one ends the transaction with everything it did.
    if (succeeded && m_transaction)
        return true;
    m_transaction = false;
    if (m_entries.empty()) {
        Forget();
        return true;
    }
    if (succeeded && Commit(table)) {
        Forget();
        return true;
    }
    const bool rolledBack = RollBack(table);
    if (!rolledBack && m_written > 0) {
        m_mustReplay = true;
        Cache().DropTable(table);
    }
    Forget();
    return rolledBack;
}

bool UndoLog::EndTransaction(TableState& table, bool commit)
{
    if (!m_transaction)
        return true;
    m_transaction = false;
    return EndOperation(table, commit);
}

bool UndoLog::ReplayNow(TableState& table)
{
    if (!ReplayUndoLog(table))
        return false;
    m_mustReplay = false;
    m_fileEmpty = true;
    m_fileChanged = true;
    return true;
}

} // namespace zeb::engine
