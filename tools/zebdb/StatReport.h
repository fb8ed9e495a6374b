#pragma once
// The report `zebdb stat` prints: the headers of a table's files as the engine reads them
// without opening the table (engine/TableHeaders.h).

#include "engine/TableHeaders.h"

#include <string>

namespace zeb::zebdb {

std::string FormatTableInfo(const engine::TableFilesInfo& info);

} // namespace zeb::zebdb
