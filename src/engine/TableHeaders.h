#pragma once
// A table's headers as its files hold them, read without opening the table: nothing is written
// and nothing is locked for longer than a probe, so it may run while stations have the table
// open (zebdb stat). The fields are those of the files (DataFile.h, IndexFile.h,
// Coordination.h).

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::engine {

struct DataFileInfo {
    int32_t firstFree = 0;
    int32_t freeCount = 0;
    int32_t highestRecord = 0;
    int32_t recordLength = 0;
    int32_t keyCount = 0;
    bool inUse = false;
    int64_t fileSize = 0;
};

struct KeyFileInfo {
    int32_t firstFree = 0;
    int32_t freeCount = 0;
    int32_t highestPage = 0;
    int32_t pageBytes = 0;
    int32_t rootPage = 0;
    bool allowDuplicates = false;
    int32_t entryCount = 0;
    int pageCapacity = 0;
    int keyLength = 0; // worked out from PageBytes and PageCapacity; 0 when they do not fit
};

enum class CoordinationFileState {
    Missing,
    Clean,      // one byte: nothing pending
    Stations,   // station slots follow the tag 2000
    UndoLog,    // a safe-mode change is under way, or a station stopped in its middle
    Unreadable,
};

struct CoordinationFileInfo {
    CoordinationFileState state = CoordinationFileState::Missing;
    int64_t fileSize = 0;
    std::vector<int> openStations;    // stations holding their station byte: the table is open there
    std::vector<int> pendingStations; // slots holding changes announced and not yet read
};

struct TableFilesInfo {
    std::string dataFile, indexFile, coordinationFile;
    DataFileInfo data;
    bool indexPresent = false;
    int64_t indexFileSize = 0;
    std::vector<KeyFileInfo> keys; // as far as the index file holds whole headers
    CoordinationFileInfo coordination;
};

// Fills `info` from the table's files. False when the data file cannot be read: the status says
// why (the file layer's code with the system's error, or 10070 when it is too short for a
// header). Does not need the engine started.
bool ReadTableHeaders(const std::string& name, TableFilesInfo& info);

} // namespace zeb::engine
