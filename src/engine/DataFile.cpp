/*
 * Creates, reads and writes the data file's slot-0 header and hands out record numbers, either
 * from the free chain or by growing HighestRecord. Freed records are pushed onto the head of that
 * chain, and appended records are buffered so they go out in one combined write. The
 * DataDescriptor in TableState is the working copy of the header: each change sets headerDirty and
 * changedHere, and WriteDataHeader later puts it on disk. When the table has a journal, it is
 * asked first, so a refused journal call leaves the header unchanged. UndoRecordAllocation
 * reverses AllocateRecord, and WriteAppendedRecords or ForgetAppendedRecords ends what
 * KeepAppendedRecord collects.
 */
#include "engine/DataFile.h"

#include "engine/Bytes.h"
#include "engine/ChangeJournal.h"
#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/RecordBlocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace zeb::engine {

namespace {

// Writes `count` zero bytes from offset 0. Above 1024 bytes it tries one buffer and a single
// write, otherwise it writes 1024-byte chunks. For example, 2500 bytes with no memory for the big
// buffer are written as 1024, 1024 and 452.
bool WriteZeros(DiskFile& file, int64_t count)
{
    constexpr int64_t Chunk = 1024;
    if (count > Chunk) {
        try {
            std::vector<uint8_t> zeros(static_cast<size_t>(count));
            return FileWrite(file, 0, zeros.data(), zeros.size());
        } catch (const std::bad_alloc&) {
            // fall through to chunks
        }
    }
    uint8_t zeros[Chunk] = {};
    for (int64_t at = 0; at < count; at += Chunk) {
        if (!FileWrite(file, at, zeros, static_cast<size_t>(std::min(Chunk, count - at))))
            return false;
    }
    return true;
}

// Passes the header at offset 0 to the journal before it changes, along with the link that is
// about to become FirstFree. Without a journal this succeeds.
bool Journal(TableState& table, int32_t link)
{
    return !table.journal || table.journal->BeforeHeaderChange(table, 0, link);
}

} // namespace

void EncodeDataHeader(const DataDescriptor& header, bool inUse, uint8_t* out)
{
    bytes::PutInt32(out + 0, header.firstFree);
    bytes::PutInt32(out + 4, header.freeCount);
    bytes::PutInt32(out + 8, header.highestRecord);
    bytes::PutInt32(out + 12, header.recordLength);
    bytes::PutInt32(out + 16, header.keyCount);
    out[20] = inUse ? 1 : 0;
}

void DecodeDataHeader(const uint8_t* bytes, DataDescriptor& header)
{
    header.firstFree = bytes::GetInt32(bytes + 0);
    header.freeCount = bytes::GetInt32(bytes + 4);
    header.highestRecord = bytes::GetInt32(bytes + 8);
    header.recordLength = bytes::GetInt32(bytes + 12);
    header.keyCount = bytes[16];
}

bool CreateDataFile(const std::string& path, int32_t recordLength, int32_t keyCount)
{
    DiskFile file;
    if (!FileOpen(path, Access::ReadWrite, Share::Exclusive, Disposition::CreateAlways, file))
        return false;
    DataDescriptor header;
    header.recordLength = recordLength;
    header.keyCount = keyCount;
    uint8_t bytes[DataHeaderBytes];
    EncodeDataHeader(header, false, bytes);
    // The whole of slot 0 is zeroed first, then the 21 header bytes overwrite its start, so the
    // new file holds exactly one slot. The header is skipped if zeroing fails, but the file is
    // still closed.
    bool written = WriteZeros(file, recordLength) && FileWrite(file, 0, bytes, sizeof bytes);
    bool closed = FileClose(file);
    if (written && closed)
        return true;
    CurrentFileSystem().Delete(path);
    return false;
}

void TakeChangingFields(DataDescriptor& to, const DataDescriptor& from)
{
    to.firstFree = from.firstFree;
    to.freeCount = from.freeCount;
    to.highestRecord = from.highestRecord;
}

bool ReadDataHeader(DiskFile& file, DataDescriptor& header, uint8_t& inUse)
{
    uint8_t bytes[DataHeaderBytes];
    if (!FileRead(file, 0, bytes, sizeof bytes))
        return false;
    DecodeDataHeader(bytes, header);
    header.headerDirty = false;
    inUse = bytes[20];
    return true;
}

bool RereadDataHeader(TableState& table)
{
    DataDescriptor header;
    uint8_t inUse = 0;
    if (!ReadDataHeader(table.data, header, inUse))
        return false;
    // RecordLength and KeyCount are fixed for an open table, so only the fields that change as
    // records come and go are taken over.
    if (header.recordLength != table.dataHeader.recordLength || header.keyCount != table.dataHeader.keyCount)
        return status::Fail(Code::MustRebuild);
    TakeChangingFields(table.dataHeader, header);
    table.dataHeader.headerDirty = false;
    return true;
}

bool WriteDataHeader(TableState& table, bool inUse)
{
    uint8_t bytes[DataHeaderBytes];
    EncodeDataHeader(table.dataHeader, inUse, bytes);
    if (!FileWrite(table.data, 0, bytes, sizeof bytes))
        return false;
    table.dataHeader.headerDirty = false;
    return true;
}

bool WriteInUseByte(TableState& table, bool inUse)
{
    uint8_t byte = inUse ? 1 : 0;
    return FileWrite(table.data, InUseOffset, &byte, 1);
}

bool AllocateRecord(TableState& table, RecordAllocation& allocation)
{
    DataDescriptor& header = table.dataHeader;
    allocation.oldFirstFree = header.firstFree;
    allocation.oldFreeCount = header.freeCount;
    allocation.fromChain = header.firstFree != -1;
    if (!allocation.fromChain) {
        // Journaled before HighestRecord grows, so the before-image holds the old value.
        if (!Journal(table, ChangeJournal::NoLink))
            return false;
        header.highestRecord += 1;
        allocation.number = header.highestRecord;
    } else {
        // The head must name an existing slot, 1..HighestRecord.
        if (header.firstFree < 1 || header.firstFree > header.highestRecord)
            return status::Fail(Code::FreeChainDamaged);
        uint8_t linkBytes[4];
        if (!FileRead(table.data, SlotOffset(table, header.firstFree), linkBytes, sizeof linkBytes))
            return false;
        int32_t link = bytes::GetInt32(linkBytes);
        // A valid link is -1 or 1..HighestRecord; 0 marks a live record. For example, head 5 whose
        // link is 9 while HighestRecord is 8 fails, and nothing has changed yet.
        if (link == 0 || link > header.highestRecord || link < -1)
            return status::Fail(Code::FreeChainDamaged);
        if (!Journal(table, link))
            return false;
        allocation.number = header.firstFree;
        header.firstFree = link;
        header.freeCount -= 1;
    }
    header.headerDirty = true;
    header.changedHere = true;
    return true;
}

// Only restores the in-memory fields from the saved values; headerDirty and changedHere stay set.
void UndoRecordAllocation(TableState& table, const RecordAllocation& allocation)
{
    DataDescriptor& header = table.dataHeader;
    if (allocation.fromChain) {
        header.firstFree = allocation.oldFirstFree;
        header.freeCount = allocation.oldFreeCount;
    } else {
        header.highestRecord -= 1;
    }
}

bool FreeRecord(TableState& table, int32_t number)
{
    DataDescriptor& header = table.dataHeader;
    if (!Journal(table, ChangeJournal::NoLink))
        return false;
    // The journal sees the record and the write before the link overwrites the record's first 4
    // bytes.
    if (table.journal && !(table.journal->BeforeRecordFreed(table, number) && table.journal->BeforeTableWrite(table)))
        return false;
    uint8_t linkBytes[4];
    bytes::PutInt32(linkBytes, header.firstFree);
    if (!FileWrite(table.data, SlotOffset(table, number), linkBytes, sizeof linkBytes))
        return false;
    header.firstFree = number;
    header.freeCount += 1;
    header.headerDirty = true;
    header.changedHere = true;
    return true;
}

bool KeepAppendedRecord(TableState& table, int32_t number, const void* record)
{
    RecordAppends& appends = table.appends;
    const auto length = static_cast<size_t>(table.dataHeader.recordLength);
    // Only a contiguous run is kept: with first 10 and count 3, only record 13 is accepted.
    if (appends.count > 0 && number != appends.first + appends.count)
        return false;
    if (appends.bytes.empty()) {
        // The block is allocated on first use at the size BlockRecords chooses; the lambda turns
        // an allocation failure into false.
        const int records = BlockRecords(table.dataHeader.recordLength, [&appends](size_t bytes) {
            try {
                appends.bytes.resize(bytes);
                return true;
            } catch (const std::bad_alloc&) {
                return false;
            }
        });
        if (records == 0)
            return false;
    }
    // A full block refuses the record, and the caller must write the waiting records first.
    if ((static_cast<size_t>(appends.count) + 1) * length > appends.bytes.size())
        return false;
    if (appends.count == 0)
        appends.first = number;
    std::memcpy(appends.bytes.data() + static_cast<size_t>(appends.count) * length, record, length);
    ++appends.count;
    return true;
}

bool WriteAppendedRecords(TableState& table)
{
    RecordAppends& appends = table.appends;
    if (appends.count == 0)
        return true;
    if (table.journal && !table.journal->BeforeTableWrite(table))
        return false;
    const auto length = static_cast<size_t>(table.dataHeader.recordLength);
    // One write at the first record's slot covers all waiting records, count × length bytes.
    if (!FileWrite(table.data, SlotOffset(table, appends.first), appends.bytes.data(), static_cast<size_t>(appends.count) * length))
        return false;
    // The count is reset only after a successful write; the buffer is kept for reuse.
    appends.count = 0;
    return true;
}

// Drops the waiting records but keeps the buffer's memory.
void ForgetAppendedRecords(TableState& table) { table.appends.count = 0; }

} // namespace zeb::engine
