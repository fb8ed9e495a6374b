#pragma once
// Internal pieces of opening and closing tables that the sharing code reuses.

#include "engine/TableState.h"

namespace zeb::engine {

// Writes the table's dirty pages, its dirty key headers and its data header (InUse 0, or 1 when
// a failed change left the table damaged). Stops at the first failure. Clears the modified flag.
bool CommitTableChanges(TableState& table);

// Closes the table's files (giving up its station number first), forgets its page buffers and
// removes it from the open list, without writing anything. False (10160) when a file could not
// be closed; everything is still done.
bool ReleaseTable(TableState* table);

// CloseTable's work on an open table: locks given up, changes committed, files closed. False
// when it stopped before releasing the table (the table stays open).
bool CloseOpenTable(TableState& table);

} // namespace zeb::engine
