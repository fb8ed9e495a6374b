#pragma once
// The headers of a table's files, read only, for `zebdb stat`: the data header, the key headers of
// the index file and the state of the coordination file, read straight from the bytes (the
// layouts are those of engine/DataFile.h, engine/IndexFile.h and the coordination file). Nothing
// is locked or written, so it may run while stations have the table open.

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::zebdb {

struct DataHeaderInfo {
    std::int32_t firstFree = 0;
    std::int32_t freeCount = 0;
    std::int32_t highestRecord = 0;
    std::int32_t recordLength = 0;
    std::int32_t keyCount = 0;
    int inUse = 0;
    std::uint64_t fileSize = 0;
};

struct KeyHeaderInfo {
    std::int32_t firstFree = 0;
    std::int32_t freeCount = 0;
    std::int32_t highestPage = 0;
    std::int32_t pageBytes = 0;
    std::int32_t rootPage = 0;
    bool allowDuplicates = false;
    std::int32_t entryCount = 0;
    int pageCapacity = 0;
    int keyLength = 0; // worked out from PageBytes and PageCapacity; 0 when they do not fit
};

struct CoordinationInfo {
    bool exists = false;
    std::uint64_t fileSize = 0;
    // "clean": one byte, nothing pending; "network": station slots follow the tag 2000;
    // "undo log": a safe-mode change was under way (or a station stopped in its middle).
    std::string state;
    std::vector<int> activeStations;   // station numbers whose station byte is locked
    std::vector<int> pendingStations;  // slots holding changes announced and not yet read
};

struct TableInfo {
    std::string dataFile, indexFile, coordinationFile;
    DataHeaderInfo data;
    std::vector<KeyHeaderInfo> keys;
    bool indexExists = false;
    std::uint64_t indexFileSize = 0;
    CoordinationInfo coordination;
};

// Fills `info`; false with a message in `error` when the data file cannot be read.
bool InspectTable(const std::string& tableName, TableInfo& info, std::string& error);

// The report `zebdb stat` prints.
std::string FormatTableInfo(const TableInfo& info);

} // namespace zeb::zebdb
