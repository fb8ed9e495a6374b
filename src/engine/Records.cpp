#include "engine/ChangeJournal.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"

#include "engine/Bytes.h"

#include <algorithm>
#include <cstring>

namespace zeb::engine {

namespace {

// The record is one the header counts (1..HighestRecord) and not on the free chain (its first
// 4 bytes are zero); else 10135.
bool LiveRecord(TableState& table, int32_t recordNumber)
{
    if (recordNumber < 1 || recordNumber > table.dataHeader.highestRecord)
        return status::Fail(Code::RecordNumberOutOfRange);
    uint8_t link[4];
    if (!FileRead(table.data, SlotOffset(table, recordNumber), link, sizeof link))
        return false;
    if (bytes::GetInt32(link) != 0)
        return status::Fail(Code::RecordNumberOutOfRange);
    return true;
}

bool HeldHere(const TableState& table, int32_t recordNumber)
{
    if (!table.network)
        return false;
    const auto& held = table.network->lockedRecords;
    return std::find(held.begin(), held.end(), recordNumber) != held.end();
}

bool MayReadAhead(const TableState& table)
{
    return !table.network || !table.network->coordination || table.network->tableLocked;
}

// The record from the walk's block when the block holds it, the next block read first when this
// read continues a walk in record order; null when the record is to be read from the file (a
// record this station holds locked is about to be changed here: it is read as it is now).
// `failed` tells that a block could not be read (status set).
const uint8_t* ReadAheadRecord(TableState& table, int32_t recordNumber, bool& failed)
{
    failed = false;
    if (HeldHere(table, recordNumber))
        return nullptr;
    const int32_t length = table.dataHeader.recordLength;
    RecordReadAhead& ahead = table.readAhead;
    const uint8_t* read = ahead.Find(recordNumber, length);
    // A block is worth reading only while it can outlive this read: not under a read lock that
    // ends with it.
    if (!read && ahead.Continues(recordNumber) && MayReadAhead(table)) {
        if (!ahead.Fill(table.data, length, recordNumber, table.dataHeader.highestRecord)) {
            failed = true;
            return nullptr;
        }
        read = ahead.Find(recordNumber, length);
    }
    ahead.Noted(recordNumber);
    return read;
}

} // namespace

int32_t AddRecord(TableHandle handle, const void* record)
{
    TableOperation op(handle, Needs::Modify | Needs::TableLock, 0, Code::AddRecordRolledBack);
    if (!op.Ok())
        return 0;
    TableState& table = op.Table();
    table.readAhead.Drop();
    if (!MarkModified(table))
        return 0;
    RecordAllocation allocation;
    if (!AllocateRecord(table, allocation))
        return 0;
    // In safe mode a record at the end waits with those after it for the commit (a full block
    // goes out first); one taken from the free chain is written now, after what waits. Without
    // an undo log every record is written at once, so that a failed write is the add's own.
    const bool kept = table.journal && !allocation.fromChain
        && (KeepAppendedRecord(table, allocation.number, record)
            || (table.appends.count > 0 && WriteAppendedRecords(table) && KeepAppendedRecord(table, allocation.number, record)));
    if (kept)
        return allocation.number;
    if (!status::Ok() || !WriteAppendedRecords(table) || (table.journal && !table.journal->BeforeTableWrite(table))
        || !FileWrite(table.data, SlotOffset(table, allocation.number), record,
            static_cast<size_t>(table.dataHeader.recordLength))) {
        UndoRecordAllocation(table, allocation);
        return 0;
    }
    return allocation.number;
}

void DeleteRecord(TableHandle handle, int32_t recordNumber)
{
    TableOperation op(handle, Needs::Modify | Needs::TableLock, 0, Code::DeleteRecordRolledBack);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    table.readAhead.Drop();
    // A record on the free chain pushed onto it again would tie the chain into a loop.
    if (!WriteAppendedRecords(table) || !LiveRecord(table, recordNumber) || !MarkModified(table))
        return;
    FreeRecord(table, recordNumber);
}

void ReadRecord(TableHandle handle, int32_t recordNumber, void* buffer, bool locked)
{
    TableOperation op(handle, locked ? Needs::Nothing : Needs::ReadShared);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!WriteAppendedRecords(table))
        return;
    const auto length = static_cast<size_t>(table.dataHeader.recordLength);
    bool failed = false;
    if (const uint8_t* read = ReadAheadRecord(table, recordNumber, failed)) {
        std::memcpy(buffer, read, length);
        return;
    }
    if (!failed)
        FileRead(table.data, SlotOffset(table, recordNumber), buffer, length);
}

void ReadRecordPastLock(TableHandle handle, int32_t recordNumber, void* buffer)
{
    TableOperation op(handle, Needs::Nothing);
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (!WriteAppendedRecords(table))
        return;
    const auto length = static_cast<size_t>(table.dataHeader.recordLength);
    // A walk (the respondent list) reads ahead as ReadRecord does. A block that cannot be read
    // (another station's lock inside it, say) leaves the record to be read on its own.
    bool blockFailed = false;
    if (const uint8_t* read = ReadAheadRecord(table, recordNumber, blockFailed)) {
        std::memcpy(buffer, read, length);
        return;
    }
    if (blockFailed)
        status::Clear();
    bool lockConflict = false;
    if (FileReadLocked(table.data, SlotOffset(table, recordNumber), buffer, length, lockConflict))
        return;
    // Any other failure is a failure: the record was not read.
    if (!lockConflict)
        return;
    // The first 4 bytes are under another station's record lock: read the rest.
    status::Clear();
    if (FileRead(table.data, SlotOffset(table, recordNumber) + 4, static_cast<uint8_t*>(buffer) + 4, length - 4))
        status::Fail(Code::RecordReadPastLock);
}

void WriteRecord(TableHandle handle, int32_t recordNumber, const void* record, bool locked)
{
    TableOperation op(handle, Needs::Modify | (locked ? Needs::Nothing : Needs::TableLock));
    if (!op.Ok())
        return;
    TableState& table = op.Table();
    if (recordNumber == 0) {
        status::Fail(Code::RecordNumberZero);
        return;
    }
    // Only a slot the header counts may be written: a record beyond HighestRecord would make
    // the file longer than its header says, a slot that is neither live nor free. A deleted
    // record holds the free chain's link in its first 4 bytes: writing over it would cut the
    // chain (every later addition would meet a damaged chain) and bring the deleted record back
    // at the next rebuild; a station that locked and read a record just as another station
    // deleted it would do exactly that.
    table.readAhead.Drop();
    if (!WriteAppendedRecords(table) || !LiveRecord(table, recordNumber) || !MarkModified(table))
        return;
    FileWrite(table.data, SlotOffset(table, recordNumber), record, static_cast<size_t>(table.dataHeader.recordLength));
}

} // namespace zeb::engine
