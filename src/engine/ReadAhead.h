#pragma once
// Records read ahead for a walk in record order. A table whose keys were filled in record order
// (the store's identifiers, every export, the respondent list) is walked record after record:
// when ReadRecord asks for record n right after n - 1, the records from n on are read in one
// block (RecordBlocks.h sizes it), and the reads that follow take them from memory instead of a
// system call each.
//
// What the block holds is what the file held when it was read. It is used only while that is as
// good as reading the file again: it is dropped when this station changes the data file, when a
// lock is taken or given up (another station may have changed records meanwhile), and a record
// this station holds locked (to change it) is always read from the file. See Records.cpp.

#include "engine/FileLayer.h"

#include <cstdint>
#include <vector>

namespace zeb::engine {

class RecordReadAhead {
public:
    // The record's bytes when the block holds it; null otherwise.
    const uint8_t* Find(int32_t number, int32_t recordLength) const
    {
        if (m_count == 0 || number < m_first || number >= m_first + m_count)
            return nullptr;
        return m_bytes.data() + static_cast<size_t>(number - m_first) * static_cast<size_t>(recordLength);
    }
    // Whether a read of `number` continues a walk in record order.
    bool Continues(int32_t number) const { return m_last != 0 && number == m_last + 1; }
    void Noted(int32_t number) { m_last = number; }
    // Reads the records from `number` on, a block of them but none above `highest`. False on a
    // read failure (status set); a block that cannot be had in memory reads nothing and is no
    // failure (the caller reads the one record).
    bool Fill(DiskFile& file, int32_t recordLength, int32_t number, int32_t highest);
    void Drop()
    {
        m_count = 0;
        m_last = 0;
    }

private:
    int32_t m_first = 0;
    int32_t m_count = 0;
    int32_t m_last = 0; // the record read last, 0 when no walk is going on
    std::vector<uint8_t> m_bytes;
};

} // namespace zeb::engine
