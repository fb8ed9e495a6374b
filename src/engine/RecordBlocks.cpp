/*
 * Sizes and runs the block buffers that rebuilds use to move records. BlockRecords picks how many
 * records a block holds by asking a reserve callback for ever smaller sizes, and each class sizes
 * its own vector through it with TryResize. RecordReader serves in-order reads from its block and
 * refills it from the file on a miss. RecordWriter gathers records and writes a full block at once
 * after HighestRecord, or falls back to AddRecord. RecordReadAhead fills a block for a record
 * walk, capped at HighestRecord.
 */
#include "engine/RecordBlocks.h"

#include "engine/ReadAhead.h"

#include "engine/Bytes.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zeb::engine {

namespace {

// Turns an allocation failure into false, so that block sizing can try a smaller size instead of
// throwing.
bool TryResize(std::vector<uint8_t>& buffer, size_t bytes)
{
    try {
        buffer.resize(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

int BlockRecords(int32_t recordLength, const std::function<bool(size_t bytes)>& reserve)
{
    if (recordLength <= 0 || recordLength > MaxBlockedRecordLength)
        return 0;
    const auto length = static_cast<size_t>(recordLength);
    // Record length 100: 32768 / 100 gives 327 records (32700 bytes) on the first try; if refused,
    // 31744 / 100 gives 317, and so on. Length 16384: 2 records at 32768 bytes, then 31744 / 16384
    // is 1, so 0 is returned.
    for (size_t bytes = RecordBlockBytes;; bytes -= RecordBlockShrink) {
        const size_t records = bytes / length;
        if (records < 2)
            return 0;
        if (reserve(records * length))
            return static_cast<int>(records);
        // bytes is unsigned, so the loop stops here rather than subtracting below zero.
        if (bytes <= RecordBlockShrink)
            return 0;
    }
}

bool RecordReader::Setup(int32_t recordLength, bool blocked)
{
    m_length = recordLength;
    m_first = 0;
    m_count = 0;
    m_capacity = blocked ? BlockRecords(recordLength, [this](size_t bytes) { return TryResize(m_buffer, bytes); }) : 0;
    // With no block (not asked for, record too long, or no memory for two records), a one-record
    // buffer makes each Read fetch a single record.
    if (m_capacity == 0) {
        m_capacity = 1;
        if (!TryResize(m_buffer, static_cast<size_t>(recordLength)))
            return status::Fail(Code::RebuildNoMemory);
    }
    return true;
}

const uint8_t* RecordReader::Read(DiskFile& file, int32_t number)
{
    const auto length = static_cast<size_t>(m_length);
    // A record already in the buffer needs no file access. A number outside the block starts a new
    // block at that number.
    if (m_count > 0 && number >= m_first && number < m_first + m_count)
        return m_buffer.data() + static_cast<size_t>(number - m_first) * length;
    size_t done = 0;
    m_count = 0;
    // Record n is read from byte n * length. At the end of the file the read returns fewer bytes
    // than a full block.
    if (!FileReadUpTo(file, static_cast<int64_t>(number) * m_length, m_buffer.data(), static_cast<size_t>(m_capacity) * length, done))
        return nullptr;
    m_first = number;
    // The division drops a partial record at the end of the file, so that record reads as end of
    // file.
    m_count = static_cast<int>(done / length);
    return m_count > 0 ? m_buffer.data() : nullptr;
}

void RecordReader::SetLink(int32_t number, int32_t link)
{
    // Only the buffered copy is patched. A record outside the block is read again from the file
    // and needs no patch.
    if (m_count > 0 && number >= m_first && number < m_first + m_count)
        bytes::PutInt32(m_buffer.data() + static_cast<size_t>(number - m_first) * static_cast<size_t>(m_length), link);
}

bool RecordWriter::Setup(TableState& table, bool blocked)
{
    m_table = &table;
    m_length = table.dataHeader.recordLength;
    m_count = 0;
    m_written = 0;
    // Blocks are appended after the last slot, which is only right while nothing is on the free
    // chain; a table that is not empty takes its records one by one.
    const bool empty = table.dataHeader.highestRecord == 0 && table.dataHeader.firstFree == -1;
    m_capacity = blocked && empty ? BlockRecords(m_length, [this](size_t bytes) { return TryResize(m_buffer, bytes); }) : 0;
    return true;
}

bool RecordWriter::Append(const uint8_t* record)
{
    if (m_capacity == 0) {
        // Without a block each record goes through AddRecord, which allocates its slot and writes
        // it itself.
        TableHandle handle = m_table;
        AddRecord(handle, record);
        if (!status::Ok())
            return false;
        ++m_written;
        return true;
    }
    std::memcpy(m_buffer.data() + static_cast<size_t>(m_count) * static_cast<size_t>(m_length), record, static_cast<size_t>(m_length));
    // A block is written as soon as it fills. The last, partial block waits for an explicit Flush.
    if (++m_count == m_capacity)
        return Flush();
    return true;
}

bool RecordWriter::Flush()
{
    if (m_capacity == 0 || m_count == 0)
        return true;
    TableState& table = *m_table;
    if (!MarkModified(table))
        return false;
    // Example: HighestRecord 10 and length 100 put the block at byte 1100, the slot of record 11
    // and those after it.
    const int64_t offset = static_cast<int64_t>(table.dataHeader.highestRecord + 1) * m_length;
    if (!FileWrite(table.data, offset, m_buffer.data(), static_cast<size_t>(m_count) * static_cast<size_t>(m_length)))
        return false;
    // The header counts the records only after the write succeeded. headerDirty makes the new
    // HighestRecord get written out.
    table.dataHeader.highestRecord += m_count;
    table.dataHeader.headerDirty = true;
    m_written += m_count;
    m_count = 0;
    return true;
}

bool RecordReadAhead::Fill(DiskFile& file, int32_t recordLength, int32_t number, int32_t highest)
{
    m_count = 0;
    // The buffer is sized on the first fill only. When no block can be had, it stays empty and
    // m_count stays 0, so the caller reads the record on its own.
    if (m_bytes.empty()) {
        const int records = BlockRecords(recordLength, [this](size_t bytes) { return TryResize(m_bytes, bytes); });
        if (records == 0)
            return true;
    }
    const auto length = static_cast<size_t>(recordLength);
    // Reads no further than HighestRecord. With room for 327 records, number 900 and highest 1000
    // give 101.
    const int32_t wanted = std::min<int64_t>(static_cast<int64_t>(m_bytes.size() / length), int64_t(highest) - number + 1);
    if (wanted <= 0)
        return true;
    size_t done = 0;
    if (!FileReadUpTo(file, static_cast<int64_t>(number) * recordLength, m_bytes.data(), static_cast<size_t>(wanted) * length, done))
        return false;
    m_first = number;
    m_count = static_cast<int32_t>(done / length);
    return true;
}

} // namespace zeb::engine
