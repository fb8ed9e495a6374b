#pragma once
// The small types of the engine's interface.

#include <cstdint>

namespace zeb::engine {

struct TableState;
// An open table. Empty (null) when no table is open under it.
using TableHandle = TableState*;

// One key (index) of a table: key strings of 0..keyLength bytes (keyLength 1..30), and
// whether equal key strings may occur (they are then ordered by record number).
struct KeyDescription {
    int keyLength = 0;
    bool allowDuplicates = false;
};

// The files of a table (see TableNames.h for their names).
enum class TableFile { Data, Index, Coordination, Save, Message };

} // namespace zeb::engine
