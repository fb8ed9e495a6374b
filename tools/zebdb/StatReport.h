#pragma once
// The report `zebdb stat` prints: the headers of a table's files as the engine reads them
// without opening the table (engine/Inspection.h).

#include "engine/Inspection.h"

#include <string>

namespace zeb::zebdb {

std::string FormatTableInfo(const engine::TableFilesInfo& info);

} // namespace zeb::zebdb
