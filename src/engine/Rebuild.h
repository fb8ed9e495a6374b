#pragma once
// Rebuilding a table from its data file alone: the repair path for a table that cannot be
// opened (10010), and the way deleted records are compacted away. Two global operations, run one
// after the other on a closed table:
//
//   RestructureTable  copies the records the client keeps into a fresh data file (records
//                     renumbered 1..n in their old order, no keys, no index file)
//   ReindexTable      creates a fresh index file and fills every key from the live records
//
// Both open the files exclusively: they fail while any station has the table open. Both read
// and write through blocks of up to 32 KB (RecordBlocks.h).
//
// Files (see TableNames.h for the ";" parts of a name):
//   save file     the old data file, renamed to the extension SAV while a restructure copies
//                 from it; deleted when the copy is complete. A save file left by an
//                 interrupted run (with no data file, or beside that run's partial copy) is
//                 continued from.
//   message file  the data file's name with the extension MSG: a text log, written by a
//                 reindex that meets duplicate keys. Lines end with CR LF:
//                   Key:<key> KeyNr: k Ref: n not added
//                 and, with delete-duplicates on, after that line:
//                   Data record deleted - Dump follows
//                   <the record's raw bytes>
//                   <empty line>
//
// Codes: 10410 data file missing and no save file; 10411 no memory for record buffers; 10412
// record length above 65535; 10460 stopped by the progress hook; 10465 save file and data file
// both present; 10470 key builder failed; 10475 record filter failed; 10215 data file
// inconsistent (restructure first); 10399 the data file could not be renamed (it is in use);
// 9500 + errno the message file could not be written.

#include "engine/EngineTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zeb::engine {

inline constexpr int32_t MaxRebuildRecordLength = 65535;

// What a record filter decides about one old record.
enum class FilterResult { Keep, Drop, Fail };

// Given the old record (oldLength bytes), fills the new record (newLength bytes, zeroed before
// the call) and says whether to keep it. Fail stops the restructure with 10475.
using RecordFilter =
    std::function<FilterResult(const uint8_t* oldRecord, int32_t oldLength, uint8_t* newRecord, int32_t newLength)>;

// Given a live record, its record number and a key number (1..), produces the key string (at
// most 30 bytes are used). Returns false to stop the reindex with 10470. With delete-duplicates
// on and several keys, a duplicate found in key k makes the reindex ask the builder again for
// the record's keys 1..k-1 to take them out, so the builder must give the same key for the same
// record and key number each time it is asked.
using KeyBuilder = std::function<bool(const uint8_t* record, int32_t recordNumber, int keyNumber, std::string& key)>;

// Where a rebuild stands, after every record: key number (0 during a restructure), records read
// so far, records written (restructure) or keys added (reindex), the record length and the
// record. Returning false stops the operation with 10460.
struct RebuildProgress {
    int keyNumber = 0;
    int64_t recordsRead = 0;
    int64_t recordsDone = 0;
    int32_t recordLength = 0;
    const uint8_t* record = nullptr;
};
using ProgressHook = std::function<bool(const RebuildProgress&)>;

// Installs the engine-wide progress hook (an empty function removes it).
void SetProgressHook(ProgressHook hook);

// Copies every record of the data file that `filter` keeps into a new data file of
// `newLength`-byte records. On success the save file is gone, the table has no keys and no
// index or coordination file, and FirstFree is -1. On failure the new files are deleted and the
// old data file is put back (unless the run continued from a save file, which is then left for
// the next run). A save file left beside that run's partial copy (a data file without keys) is
// continued from as well, the partial copy deleted first; beside a data file with keys: 10465.
void RestructureTable(const std::string& name, int32_t oldLength, int32_t newLength, const RecordFilter& filter);

// Creates a fresh index file with `keys` and fills it from the live records in data-file order,
// key by key. A duplicate key (10230) is written to the message file and not added; with
// `deleteDuplicates` the record is deleted as well. `messageFileWritten`, when given, tells
// whether the message file was written. Until the keys are whole the data file is marked in
// use: a table whose reindex failed or was stopped opens only after a new reindex (10010).
void ReindexTable(const std::string& name, const std::vector<KeyDescription>& keys, const KeyBuilder& builder,
    bool deleteDuplicates, bool* messageFileWritten = nullptr);

} // namespace zeb::engine
