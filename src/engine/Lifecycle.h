#pragma once
// Internal pieces of opening and closing tables that the sharing code reuses.

#include "engine/EngineTypes.h"
#include "engine/TableState.h"

#include <string>

namespace zeb::engine {

// Writes the table's dirty pages, its dirty key headers and its data header (InUse 0, or 1 when
// a failed change left the table damaged). Stops at the first failure. Clears the modified flag.
bool CommitTableChanges(TableState& table);

// Closes the table's files (giving up its station number first), forgets its page buffers and
// removes it from the open list, without writing anything. False (10160) when a file could not
// be closed; everything is still done.
bool ReleaseTable(TableState* table);

// Opens a table exclusively, without network or safe mode, although its InUse mark is set: the
// reindex sets it while it fills the keys, so that nobody else opens the table before they are
// whole.
void OpenTableBeingRebuilt(TableHandle& handle, const std::string& name);

// CloseTable's work on an open table: locks given up, changes committed, files closed. False
// when it stopped before releasing the table (the table stays open).
bool CloseOpenTable(TableState& table);

} // namespace zeb::engine
