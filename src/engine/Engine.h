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
//   Lifecycle        EngineInit/EngineExit, CreateTable, DeleteTableFiles, OpenTable,
//                    CloseTable, the commit of a table's changes
//   Records, Keys    the public record and key operations
//
// Seams left for sharing between stations and for safe mode (the coordination file, the
// locks and the undo log):
//   - OpenTable refuses a network open and a safe-mode open with 10310 until that code is in;
//     the coordination-file steps of the open go where Lifecycle.cpp marks them.
//   - TableState::network (NetworkData) carries the lock state; TableOperation already refuses
//     modifications without the table lock on such a table (10398) and remaps 10140 to 10397;
//     the temporary read lock belongs in TableOperation's constructor and destructor.
//   - TableState::journal (ChangeJournal.h) receives every header and page change before it
//     happens, every write of a logged page, and the end of every modifying operation, where
//     it commits or rolls back (then the codes 10001..10004 are reported).
//   - CommitTableChanges (Lifecycle.h) writes dirty pages and headers; UnlockTable will call it
//     as CloseTable does. KeyDescriptor::changedHere marks the keys to announce.
//   - PageCache::DropKey forgets a key's pages when another station changed it.
//   - The file layer gets the region-lock routines (OS operations 0x5C00, 0x5C01).

#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::engine {

inline constexpr int SingleUserMode = 0;
inline constexpr int NetworkMode = 2;

// Starts the engine with the given mode and number of page buffers (at least 8).
// 10450 already started; 10451 fewer than 8 buffers; 10310 unknown mode; 10000 fewer than 8
// buffers could be allocated.
void EngineInit(int mode, int pageBuffers);
// Closes every open table (keeping the first failure) and frees the page buffers.
void EngineExit();
bool EngineStarted();

// Creates a table's data file and, with keys, its index file, replacing existing files of that
// name; the files are closed afterwards. 10020 record length below 21; 10050 more than 100
// keys; 10055 a key length not in 1..30 (checked before anything is touched).
void CreateTable(const std::string& name, int32_t recordLength, const std::vector<KeyDescription>& keys);
// Deletes the index, coordination and data files; only the last deletion's failure counts.
void DeleteTableFiles(const std::string& name);

// Opens a table. noCoordination forces read-only; read-only forces safe mode off.
void OpenTable(TableHandle& handle, const std::string& name, bool readOnly, bool network, bool safeMode,
    bool noCoordination);
// Commits and closes; the handle becomes empty. 10080 when the handle is not open.
void CloseTable(TableHandle& handle);
bool IsTableOpen(TableHandle handle);

int32_t RecordLength(TableHandle handle);
// HighestRecord + 1: the slots of the data file, header included.
int32_t RecordSlots(TableHandle handle);
std::string TableName(TableHandle handle);

// Record operations; a record is RecordLength bytes, whose first 4 bytes the client keeps 0.
int32_t AddRecord(TableHandle handle, const void* record);
void DeleteRecord(TableHandle handle, int32_t recordNumber);
void ReadRecord(TableHandle handle, int32_t recordNumber, void* buffer, bool locked);
// As ReadRecord; when another station's lock keeps the first 4 bytes from being read, the
// rest is read and the status is ok false with 10205, and the buffer may be used.
void ReadRecordPastLock(TableHandle handle, int32_t recordNumber, void* buffer);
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
