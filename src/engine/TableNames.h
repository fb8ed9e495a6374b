#pragma once
// The names of a table's files. A table is named by a base path that may hold parts separated
// by ";": the first part names the data file and the coordination file, the second the index
// file (without a ";" both are the whole name), and a third, used by a restructure, the save
// file; anything after that is ignored. Each file name is its part with the extension replaced,
// or added when the part has none. A part has an extension when a full stop follows its last
// "/"; the extension is everything after the first such full stop.

#include <string>

namespace zeb::engine {

// Longest table name accepted, ";" parts included.
inline constexpr size_t MaxTableNameLength = 192;

namespace Extension {
inline constexpr const char* Data = "DAT";
inline constexpr const char* Index = "IX";
inline constexpr const char* Coordination = "DIA";
inline constexpr const char* Save = "SAV";
inline constexpr const char* Message = "MSG";
} // namespace Extension

struct TableNameParts {
    std::string data;  // names the data, coordination and message files
    std::string index; // names the index file
    std::string save;  // names the save file; the data part when not given
};

TableNameParts SplitTableName(const std::string& name);

// `part` with its extension replaced by (or extended with) `extension`, which has no full stop.
std::string WithExtension(const std::string& part, const std::string& extension);

struct TableFiles {
    std::string data;
    std::string index;
    std::string coordination;
};

// The three file names of a table. Fails (9900, path not found) when the name is empty or
// longer than MaxTableNameLength; a longer name is refused rather than cut, so that a cut
// name can never reach another table's files.
bool TableFileNames(const std::string& name, TableFiles& files);

} // namespace zeb::engine
