#pragma once
// The record-file engine: fixed-length records in a data file, B-tree keys over them in an
// index file, one procedural interface over process-wide state. Every operation sets the
// engine status (EngineStatus.h: ok and code, codes in EngineCodes.h) instead of throwing;
// results are meaningful only when Status().ok is true. One engine per process, called from
// one thread.
//
// Modules (src/engine/):
//   EngineCodes      every code with its value, ErrorClass
//   EngineStatus     the status and the first-failure-wins helpers
//   FileSystem       the operating-system side of file access (PosixFileSystem), replaceable
//                    by tests (a fault-injecting wrapper lives in tests/engine/support)
//   FileLayer        one routine per file operation: records the failing operation, maps the
//                    OS error to a code; the only caller of FileSystem
//   TableNames       ";" parts and extensions of a table's file names
//   DataFile         data file format, header, record allocation and the free chain
//   IndexFile        index file format, key headers, page encoding, page allocation
//   PageCache        the ring of page buffers shared by all tables
//   BTree, KeyCursor search, insertion, deletion, cursor steps on cached pages
//   EngineState      engine-wide state, the entry and exit checks (TableOperation), the
//                    modified flag
//   Lifecycle        EngineInit/EngineExit, CreateTable, DeleteTableFiles, the commit of a
//                    table's changes
//   Records, Keys    the public record and key operations
//   RegionLocks      the retry rule (64 ms steps, 768 / 3072 ms budgets) and the in-process
//                    table of held regions with use counts
//   Coordination     the coordination file: station slots, file states, station numbers
//   Sharing          table lock, temporary read lock, record locks, change notification
//   UndoLog          safe mode: before-images logged ahead of every change, commit, rollback,
//                    replay after a crash
//   OpenClose        OpenTable in its twelve steps, CloseTable
//   VerifyTable      the integrity check
//   Rebuild          RestructureTable and ReindexTable (ReStruct, ReIndex), with their record
//                    blocks (RecordBlocks)
//
// How the program uses the engine (a network engine; its one table opened read-write with
// network and safe mode):
//   EngineInit(NetworkMode, ProgramPageBuffers); OpenTable(handle, name, false, true, true, false);
//   every change: LockTable; reads, AddRecord / AddKey / DeleteKey / DeleteRecord; UnlockTable
//     (each of the four changes is atomic: it commits at its end, or is rolled back at once and
//     reports 10001..10004; a crash inside one is undone by the next station to open, lock or
//     read); changes that belong together, such as a record and its key, run inside
//     BeginTransaction / CommitTransaction and are then one such unit;
//   reads outside a table lock take a temporary read lock by themselves (ReadRecord with the
//     locked flag false, FindKey, NextKey, PrevKey, ResetKeyCursor);
//   a record being edited: LockRecord, ReadRecord / WriteRecord with the locked flag true,
//     UnlockRecord;
//   polling: KeyChangedElsewhere(handle, 1) stays true until this station next releases a table
//     lock; reading a whole list under LockTable / UnlockTable both avoids a read lock per step
//     and clears the notice (a lock period that changes nothing announces nothing);
//   CloseTable; EngineExit.

#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTypes.h"
#include "engine/Rebuild.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::engine {

inline constexpr int SingleUserMode = 0;
inline constexpr int NetworkMode = 2;

// The page buffers the program asks for. The number is a tuning value, not part of any file: it
// holds the whole index of a full respondent database (about 3 300 pages of 62 identifiers), so
// that adds in any order and every walk find their pages in memory. Buffers beyond the
// engine's minimum of 8 are allocated only as pages come in.
inline constexpr int ProgramPageBuffers = 4096;

// Starts the engine with the given mode and number of page buffers (at least 8).
// 10450 already started; 10451 fewer than 8 buffers; 10310 unknown mode; 10000 fewer than 8
// buffers could be allocated.
void EngineInit(int mode, int pageBuffers);
// Closes every open table (keeping the first failure) and frees the page buffers.
void EngineExit();
bool EngineStarted();

// Creates a table's data file and, with keys, its index file, replacing existing files of that
// name; the files are closed afterwards. 10020 record length below 21; 10050 more than 100
// keys; 10055 a key length not in 1..30 (checked before anything is touched); 10140 while
// any of the table's files is held open (a station has the table open).
void CreateTable(const std::string& name, int32_t recordLength, const std::vector<KeyDescription>& keys);
// The path of one of a table's files: the ";" part that names it with the file's extension, in
// the letter case found on disk (as the engine names it when there is no such file). Sets no
// status.
std::string TableFilePath(const std::string& name, TableFile file);

// Keeps stations out of a closed table while the object lives: this process holds the table's
// data file exclusively, so that no station can open the table (for a client replacing the
// file's contents). When a station has the table open already, nothing is held and InUse() is
// true. Sets no status.
class TableExclusion {
public:
    explicit TableExclusion(const std::string& name);
    ~TableExclusion();
    TableExclusion(const TableExclusion&) = delete;
    TableExclusion& operator=(const TableExclusion&) = delete;

    bool InUse() const { return m_inUse; }

private:
    int m_handle = -1;
    bool m_inUse = false;
};

// Deletes the index, coordination and data files; only the last deletion's failure counts.
// 10140, and nothing deleted, while any of them is held open.
void DeleteTableFiles(const std::string& name);

// Opens a table (see OpenClose.cpp for the steps). noCoordination forces read-only; read-only
// forces safe mode off; network applies only in a network engine. The program opens its table
// read-write with network and safe mode: the files shared, a station number taken, and every
// change logged so that a crash leaves the table as it was before the change.
void OpenTable(TableHandle& handle, const std::string& name, bool readOnly, bool network, bool safeMode,
    bool noCoordination);
// Gives up the table's locks, commits and closes; the handle becomes empty. 10080 when the
// handle is not open.
void CloseTable(TableHandle& handle);
bool IsTableOpen(TableHandle handle);

// Sharing (tables opened with network; no effect on other tables). See Sharing.h for the lock
// states and Coordination.h for the file and its regions.
//   LockTable     the table write lock, needed by AddRecord, DeleteRecord, AddKey, DeleteKey
//                 and unlocked WriteRecord; waits up to 3072 ms (10330). Reads again what
//                 other stations changed; replays a crashed station's undo log.
//   UnlockTable   commits, announces the changes to the other stations, gives the lock back
//                 (10340); without a table lock it gives back a held read lock.
//   LockRecord    locks the first 4 bytes of the record in the data file; waits up to 768 ms
//                 (10335); a record this table holds already succeeds at once.
//   UnlockRecord, UnlockAllRecords   (10345)
//   KeyChangedElsewhere   true when another station changed the key (1..KeyCount) since this
//                 station last released a table lock; false while this station holds a lock.
//   TableOpenElsewhere  another station has the table open (it may be waiting for the table
//                 lock): a station that holds the lock for long spells gives it up between them
//                 for a while then. One attempt at the other stations' bytes; false without
//                 coordination.
void LockTable(TableHandle handle);
void UnlockTable(TableHandle handle);
void LockRecord(TableHandle handle, int32_t recordNumber);
void UnlockRecord(TableHandle handle, int32_t recordNumber);
void UnlockAllRecords(TableHandle handle);
bool KeyChangedElsewhere(TableHandle handle, int keyNumber);
bool TableOpenElsewhere(TableHandle handle);

// Transactions (a table in safe mode; on a shared table under the table lock, 10398): the
// modifying operations between BeginTransaction and CommitTransaction are one change. Nothing
// is committed before CommitTransaction; a crash before it, a failed operation inside it (which
// then reports its rolled-back code 10001..10004 and ends the transaction), RollbackTransaction,
// or an UnlockTable or CloseTable while it is open put back everything it changed. On a table
// without safe mode the operations commit as they always do, and a rollback of a changed table
// leaves it to be rebuilt. A second BeginTransaction continues the open one; Commit and Rollback
// without an open transaction do nothing. 10065 on a read-only table.
void BeginTransaction(TableHandle handle);
void CommitTransaction(TableHandle handle);
void RollbackTransaction(TableHandle handle);

// An integrity check for tests and tools; changes nothing. Looks at the data header against
// the file's size, the data free chain, and for every key its header, free chain, tree order,
// page fill, leaf depth, EntryCount and that every page is in the tree or on the free chain;
// with `recordsInKeys`, also that every live record appears exactly once in every key and that
// every entry names a live record. Returns the problems found, one sentence each; empty when
// the table is sound. Status not ok only when the files could not be read.
std::vector<std::string> VerifyTable(TableHandle handle, bool recordsInKeys = false);

int32_t RecordLength(TableHandle handle);
// The number of keys (KeyCount of the data header).
int TableKeyCount(TableHandle handle);
// HighestRecord + 1: the slots of the data file, header included.
int32_t RecordSlots(TableHandle handle);
std::string TableName(TableHandle handle);

// Record operations; a record is RecordLength bytes, whose first 4 bytes the client keeps 0.
int32_t AddRecord(TableHandle handle, const void* record);
void DeleteRecord(TableHandle handle, int32_t recordNumber);
void ReadRecord(TableHandle handle, int32_t recordNumber, void* buffer, bool locked);
// As ReadRecord; when another station's lock keeps the first 4 bytes from being read (a system
// with mandatory locks refuses the read), the rest is read and the status is ok false with
// 10205, and the buffer may be used. Every other failure is reported as ReadRecord reports it.
void ReadRecordPastLock(TableHandle handle, int32_t recordNumber, void* buffer);
// Overwrites a record in place; 10130 for record 0; 10135 when the record is above
// HighestRecord or on the free chain (deleted).
void WriteRecord(TableHandle handle, int32_t recordNumber, const void* record, bool locked);

// Key operations on key 1..KeyCount. Key strings longer than 30 bytes are cut to 30.
void AddKey(TableHandle handle, int keyNumber, int32_t recordNumber, const std::string& key);
void DeleteKey(TableHandle handle, int keyNumber, int32_t recordNumber, const std::string& key);
// The record number of the entry with that key string (with duplicates, the smallest record
// number); the cursor rests on it. 10200 when there is none; the cursor then rests on the
// greatest smaller entry, so that NextKey gives the first greater one.
int32_t FindKey(TableHandle handle, int keyNumber, const std::string& key);
void ResetKeyCursor(TableHandle handle, int keyNumber);
// The entry after (before) the cursor. The caller passes the entry it last received; when the
// cursor was invalidated by a change since, the position is found again from it. The entry
// found replaces the caller's values. 10250 / 10260 past the last / before the first entry.
void NextKey(TableHandle handle, int keyNumber, int32_t& recordNumber, std::string& key);
void PrevKey(TableHandle handle, int keyNumber, int32_t& recordNumber, std::string& key);

} // namespace zeb::engine
