#pragma once
// The in-memory state of one open table: its files, the descriptor of the data file and of each
// key, the modified flag, the open options and the seams for sharing and safe mode. Internal to
// the engine; clients only hold a TableHandle.

#include "engine/ChangeJournal.h"
#include "engine/FileLayer.h"
#include "engine/ReadAhead.h"
#include "engine/TableNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zeb::engine {

inline constexpr int MaxKeys = 100;
inline constexpr int MaxKeyLength = 30;
inline constexpr int MinRecordLength = 21;
// Items per index page in every index file the engine creates; a header may give less.
inline constexpr int DefaultPageCapacity = 62;
// Levels a key cursor can hold; with pages at least half full this covers more entries than
// 32-bit record numbers can address. A deeper tree can only come from a damaged file.
inline constexpr int MaxCursorDepth = 8;
inline constexpr int MinPageBuffers = 8;

// Records added at the end of the data file that wait in memory to go out in one write with
// those after them (DataFile.h: WriteAppendedRecords); records first..first + count - 1.
struct RecordAppends {
    int32_t first = 0;
    int32_t count = 0;
    std::vector<uint8_t> bytes;
};

// Descriptor 0: the data file's header (see DataFile.h for the bytes).
struct DataDescriptor {
    int32_t firstFree = -1;    // head of the free chain of records, -1 when empty
    int32_t freeCount = 0;     // records on the free chain
    int32_t highestRecord = 0; // highest record number ever allocated
    int32_t recordLength = 0;  // bytes per slot
    int32_t keyCount = 0;      // keys in the index file
    bool headerDirty = false;
    // Set when this station changed the header; announced to the other stations when it gives
    // up the table lock (see KeyDescriptor::changedHere).
    bool changedHere = false;
};

// One step of a key cursor: a page and a position in it. On every level but the last the
// position is the child that was followed (0 the leftmost child, i the child of item i); on
// the last level it is the item the cursor rests on.
struct CursorStep {
    int32_t page = 0;
    int index = 0;
};

// Descriptors 1..KeyCount: one per key (see IndexFile.h for the header bytes).
struct KeyDescriptor {
    int32_t firstFree = -1;  // head of the key's free chain of pages
    int32_t freeCount = 0;
    int32_t highestPage = 0; // highest page number allocated for this key
    int32_t pageBytes = 0;   // bytes of the key's column in every row
    int32_t rootPage = 0;    // 0 when the tree is empty
    bool allowDuplicates = false;
    int32_t entryCount = 0;
    int pageCapacity = DefaultPageCapacity;

    int keyLength = 0;       // derived from pageBytes and pageCapacity on open
    int64_t columnOffset = 0;
    bool headerDirty = false;
    // Set when this station changed the key; the sharing code announces such keys to the
    // other stations when it gives up the table lock.
    bool changedHere = false;

    CursorStep path[MaxCursorDepth];
    int depth = 0;            // 0: before the first and after the last entry
    bool cursorValid = true;  // false after a change; the next step re-finds its position
    // Cached pages of the key belong to one generation; forgetting them all (another station
    // changed the key) starts the next, without a walk over however many there are.
    uint64_t cacheGeneration = 0;
};

struct TableOptions {
    bool readOnly = false;
    bool safeMode = false;
    bool network = false;        // network applies: asked for, in a network engine (files shared,
                                 // a station number taken, no flushes)
    bool noCoordination = false;
};

// What a table shared between stations keeps beside its descriptors (see Coordination.h and
// Sharing.h). Present when the table was opened with network requested; absent (null)
// otherwise.
struct NetworkData {
    int station = 0;         // 1..50; 0 when none was taken (single-user engine, no coordination)
    int slotLength = 0;      // m: bytes of one station slot, ((KeyCount + 1) >> 3) + 1
    int payload = 0;         // bytes of all slots: m * 51 in a network engine, m otherwise
    int maxStation = 0;      // payload / m - 1
    bool coordination = false; // the coordination file is open and used for locking
    bool tableLocked = false;
    bool readLocked = false;
    // Safe mode: the station slots as they were when the table lock was taken (all ones for the
    // other stations when they were lost to a crashed station's log). The undo log overwrites
    // them during the lock period; the unlock writes them back with the changes.
    std::vector<uint8_t> slots;
    std::vector<int32_t> lockedRecords;
};

struct TableState {
    uint32_t signature = 0;
    std::string name; // as given to the open
    TableFiles files;
    DiskFile data;
    DiskFile index;
    DiskFile coordination;

    DataDescriptor dataHeader;
    std::vector<KeyDescriptor> keys; // keys[k - 1] describes key k

    int64_t rowWidth = 0;   // bytes of one row of the index file
    int32_t rowsPresent = 0; // page rows after row 0 that the index file holds

    // Records read ahead while the table is walked in record order (ReadAhead.h), and records
    // added that wait to be written.
    RecordReadAhead readAhead;
    RecordAppends appends;

    bool modified = false;
    // A change failed half-way with no undo log to take it back: the index may be
    // inconsistent, so the table is left marked in use when it is closed (see TableOperation).
    bool damaged = false;
    TableOptions options;
    // BeginTransaction was called and the transaction not yet ended (see Engine.h).
    bool transaction = false;
    int32_t transactionRolledBackCode = 0; // of its last operation (10001..10004)
    std::unique_ptr<NetworkData> network;
    // The undo log of safe mode; null when the table is not in safe mode. `undoLog` owns the
    // engine's own (UndoLog.h); tests may point `journal` at another.
    ChangeJournal* journal = nullptr;
    std::unique_ptr<ChangeJournal> undoLog;

    KeyDescriptor& Key(int keyNumber) { return keys[static_cast<size_t>(keyNumber - 1)]; }
    int KeyCount() const { return static_cast<int>(keys.size()); }
};

} // namespace zeb::engine
