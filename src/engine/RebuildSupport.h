#pragma once
// Pieces the two rebuild operations share (ReStruct.cpp, ReIndex.cpp).

#include "engine/EngineTypes.h"
#include "engine/Rebuild.h"

namespace zeb::engine {

// Hands the progress to the installed hook. False (10460) when the hook asks to stop.
bool ReportRebuildProgress(const RebuildProgress& progress);

// Closes a table that a rebuild opened, after a failure, without replacing the failure's code;
// a table whose close stops half-way is let go all the same, so that no exclusive handle stays
// behind to keep the next attempt out.
void CloseAfterFailure(TableHandle& handle);

// Deletes a file whatever the letter case of its extension; failures are ignored.
void DeleteFileQuietly(const std::string& path);

} // namespace zeb::engine
