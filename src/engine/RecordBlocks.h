#pragma once
// Record input and output in blocks for the rebuild operations: a rebuild reads every record of
// a data file in order and appends the kept ones to a fresh table, so it moves records in blocks
// of up to 32 KB instead of one system call per record.
//
// Sizing: records of at most 16384 bytes get a block of as many records as fit in 32768 bytes.
// When that much memory cannot be had, the block shrinks by 1 KB at a time; below 2 records it
// is dropped and the records move one at a time. Not even one record's buffer: 10411.

#include "engine/FileLayer.h"
#include "engine/TableState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zeb::engine {

inline constexpr size_t RecordBlockBytes = 32768;
inline constexpr int32_t MaxBlockedRecordLength = 16384;
inline constexpr size_t RecordBlockShrink = 1024;

// Records per block for `recordLength`: `reserve` is asked for the bytes of a candidate block
// and says whether it got them. 0 means no block (one record at a time).
int BlockRecords(int32_t recordLength, const std::function<bool(size_t bytes)>& reserve);

// Reads records 1, 2, 3 ... of a data file in order.
class RecordReader {
public:
    // Sets up the buffer: a block when `blocked` and the records are small enough, else room for
    // one record. False (10411) when not even that could be had.
    bool Setup(int32_t recordLength, bool blocked);
    // The bytes of record `number` (numbers asked in ascending order); null at the end of the
    // file (a record the file does not hold whole; status ok) or on a read failure (status not
    // ok).
    const uint8_t* Read(DiskFile& file, int32_t number);
    // The record's first 4 bytes as the buffer holds them, after the record was deleted.
    void SetLink(int32_t number, int32_t link);
    int BlockSize() const { return m_capacity; }

private:
    int32_t m_length = 0;
    int m_capacity = 1;       // records the buffer holds
    int32_t m_first = 0;      // record number of the buffer's first record; 0 when empty
    int m_count = 0;          // records read into the buffer
    std::vector<uint8_t> m_buffer;
};

// Appends records to a freshly created table opened exclusively (no network, no safe mode), in
// blocks written straight after the last slot; HighestRecord grows with every block written.
// Without a block each record is added with AddRecord.
class RecordWriter {
public:
    bool Setup(TableState& table, bool blocked);
    bool Append(const uint8_t* record);
    // Writes what the block holds.
    bool Flush();
    int64_t Written() const { return m_written; }
    int BlockSize() const { return m_capacity; }

private:
    TableState* m_table = nullptr;
    int32_t m_length = 0;
    int m_capacity = 0; // 0: no block
    int m_count = 0;
    int64_t m_written = 0;
    std::vector<uint8_t> m_buffer;
};

} // namespace zeb::engine
