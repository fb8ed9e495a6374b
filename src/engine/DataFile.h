#pragma once
// The data file: fixed-length records in slots, with the file's header in slot 0.
//
// The file is an array of slots of RecordLength bytes. Slot 0 holds the header; slot n (n >= 1)
// holds record number n at byte offset n * RecordLength. All integers are little-endian.
//
// Header (first 21 bytes of slot 0; the rest of slot 0 is zero):
//
//   OFFSET  SIZE  DESCRIPTION
//        0     4  FirstFree: record number at the head of the free chain, -1 when empty
//        4     4  FreeCount: records on the free chain
//        8     4  HighestRecord: highest record number ever allocated; the file holds
//                 slots 0..HighestRecord
//       12     4  RecordLength: bytes per slot, at least 21
//       16     4  KeyCount: keys in the index file, 0..100; written as a whole int32, only the
//                 low byte is read
//       20     1  InUse: 1 from the first change after an open until the header is rewritten
//                 at a clean close or at the end of a table lock; a table found with 1 was not
//                 closed cleanly and must be rebuilt
//
// Record slot:
//
//   OFFSET  SIZE  DESCRIPTION
//        0     4  0 in a live record; in a deleted record the number of the next record on
//                 the free chain, -1 at its end. Clients keep these bytes zero.
//        4   n-4  the client's bytes (a deleted record keeps its old bytes)
//
// Deleting pushes the record onto the head of the free chain; allocating takes the head, or
// grows the file by one slot when the chain is empty. A link is checked before it is followed:
// a damaged chain is reported (10170), never walked.

#include "engine/TableState.h"

#include <cstdint>
#include <string>

namespace zeb::engine {

inline constexpr int DataHeaderBytes = 21;
inline constexpr int64_t InUseOffset = 20;

// Creates (replacing) a data file with an empty header: slot 0 of `recordLength` zero bytes,
// then the header with InUse 0. The file is closed again; on failure it is deleted.
bool CreateDataFile(const std::string& path, int32_t recordLength, int32_t keyCount);

// The 21 header bytes from the descriptor, and back (KeyCount's low byte only).
void EncodeDataHeader(const DataDescriptor& header, bool inUse, uint8_t* out);
void DecodeDataHeader(const uint8_t* bytes, DataDescriptor& header);

// Takes over the fields that change as records come and go (FirstFree, FreeCount,
// HighestRecord) from a header read again or put back.
void TakeChangingFields(DataDescriptor& to, const DataDescriptor& from);

// Reads the 21 header bytes.
bool ReadDataHeader(DiskFile& file, DataDescriptor& header, uint8_t& inUse);
// Reads the header of an open table again (another station or a replayed undo log changed
// it). A header whose RecordLength or KeyCount differs from the open table's is an unusable
// table (10010).
bool RereadDataHeader(TableState& table);
// Rewrites the header from the descriptor with the given InUse value; clears headerDirty.
bool WriteDataHeader(TableState& table, bool inUse);
// Writes the single InUse byte.
bool WriteInUseByte(TableState& table, bool inUse);

// Takes a record number for a new record: the head of the free chain (checked) or
// HighestRecord + 1. The journal sees the header before it changes; `undo` lets the caller put
// things back when the record's write fails.
struct RecordAllocation {
    int32_t number = 0;
    int32_t oldFirstFree = -1;
    int32_t oldFreeCount = 0;
    bool fromChain = false;
};
bool AllocateRecord(TableState& table, RecordAllocation& allocation);
void UndoRecordAllocation(TableState& table, const RecordAllocation& allocation);

// Puts a record onto the free chain (its number must already be checked).
bool FreeRecord(TableState& table, int32_t number);

// In safe mode, records added at the end of the file wait in memory (TableState::appends) and
// go out in one write of up to 32 KB instead of one each: when the block is full, before
// anything else reads or writes the data file's records, and when the change is committed (the
// end of an operation, or of a transaction). The undo log sees the write first, as every other
// (ChangeJournal::BeforeTableWrite). A rollback forgets them: the restored header no longer
// counts them. A failed write fails the commit, which rolls the change back.
//
// Keeps the new record `number` (HighestRecord just grown to it) for the next write; false when
// it does not continue the waiting block (then nothing was kept).
bool KeepAppendedRecord(TableState& table, int32_t number, const void* record);
bool WriteAppendedRecords(TableState& table);
void ForgetAppendedRecords(TableState& table);

inline int64_t SlotOffset(const TableState& table, int32_t number)
{
    return static_cast<int64_t>(number) * table.dataHeader.recordLength;
}

} // namespace zeb::engine
