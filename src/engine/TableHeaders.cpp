/*
 * Reads a table's data file header, each key header in its index file and the state of its
 * coordination file into a TableFilesInfo, opening every file read-only and shared. Only the data
 * file must be readable. Failures in the index and coordination files are cleared from the status
 * and leave the fields filled so far. Each file is closed by ReadingFile when the reading function
 * returns. The only locks are one-byte probes of station bytes, each given back at once.
 */
#include "engine/TableHeaders.h"

#include "engine/Bytes.h"
#include "engine/Coordination.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"
#include "engine/EngineStatus.h"
#include "engine/FileLayer.h"
#include "engine/IndexFile.h"

namespace zeb::engine {

namespace {

// Closes a file opened here without touching the status.
class ReadingFile {
public:
    ~ReadingFile()
    {
        if (file.IsOpen())
            CurrentFileSystem().Close(file.handle);
    }
    bool Open(const std::string& path) { return FileOpen(path, Access::ReadOnly, Share::Shared, Disposition::OpenExisting, file); }

    DiskFile file;
};

void ReadIndexFileHeaders(const std::string& path, int keyCount, TableFilesInfo& info)
{
    ReadingFile index;
    info.indexPresent = index.Open(path);
    status::Reset();
    if (!info.indexPresent || !FileSize(index.file, info.indexFileSize))
        return;
    // Key headers lie one after another, each starting where the previous key's column ends, so
    // the offset grows by each key's pageBytes.
    int64_t column = 0;
    for (int k = 1; k <= keyCount; ++k) {
        uint8_t bytes[KeyHeaderBytes];
        if (!FileRead(index.file, column, bytes, sizeof bytes))
            break;
        KeyDescriptor key;
        DecodeKeyHeader(bytes, key);
        KeyFileInfo out;
        out.firstFree = key.firstFree;
        out.freeCount = key.freeCount;
        out.highestPage = key.highestPage;
        out.pageBytes = key.pageBytes;
        out.rootPage = key.rootPage;
        out.allowDuplicates = key.allowDuplicates;
        out.entryCount = key.entryCount;
        out.pageCapacity = key.pageCapacity;
        // For example, with 620 bytes left after the page header and a capacity of 62, each item
        // takes 10 bytes and the key length is 10 minus ItemOverheadBytes.
        const int itemBytes = key.pageBytes - PageHeaderBytes;
        if (itemBytes > 0 && itemBytes % key.pageCapacity == 0)
            out.keyLength = itemBytes / key.pageCapacity - ItemOverheadBytes;
        info.keys.push_back(out);
        // The header is kept, but a pageBytes of zero or less would not move the offset forward,
        // so the walk stops here.
        if (key.pageBytes <= 0)
            break;
        column += key.pageBytes;
    }
    status::Reset();
}

// A station holds its station byte while it has the table open: a probe of the byte (one
// attempt, given back at once) is refused then.
bool StationOpen(DiskFile& file, int station)
{
    // Station bytes count down from StationByteBase, so station 3 probes byte StationByteBase - 3.
    const int64_t byte = coordination::StationByteBase - station;
    if (!FileLockRegion(file, byte, 1))
        return true;
    FileUnlockRegion(file, byte, 1);
    return false;
}

void ReadCoordinationFileState(const std::string& path, int keyCount, CoordinationFileInfo& info)
{
    ReadingFile coordinationFile;
    const bool present = coordinationFile.Open(path);
    status::Reset();
    if (!present)
        return;
    DiskFile& file = coordinationFile.file;
    // This stays the state whenever a later read fails and the function returns early.
    info.state = CoordinationFileState::Unreadable;
    if (!FileSize(file, info.fileSize)) {
        status::Reset();
        return;
    }
    // The probes run before the contents are looked at, so openStations is filled for clean and
    // undo-log files too.
    for (int s = 1; s <= coordination::NetworkStations; ++s) {
        if (StationOpen(file, s))
            info.openStations.push_back(s);
    }
    if (info.fileSize <= 1) {
        info.state = CoordinationFileState::Clean;
        return;
    }
    uint8_t tag[2];
    if (!FileRead(file, coordination::TagOffset, tag, sizeof tag)) {
        status::Reset();
        return;
    }
    // Any other value at TagOffset means the bytes after the first one are an undo log.
    if (bytes::GetUInt16(tag) != coordination::SlotsTag) {
        info.state = CoordinationFileState::UndoLog;
        return;
    }
    info.state = CoordinationFileState::Stations;
    const auto slotBytes = static_cast<size_t>(SlotLength(keyCount));
    std::vector<uint8_t> slot(slotBytes);
    for (int s = 1; s <= coordination::NetworkStations; ++s) {
        // Slot s starts at SlotsOffset + s * slotBytes, so with 2-byte slots station 3 reads from
        // SlotsOffset + 6. A short read ends the scan and keeps the stations already found.
        if (!FileRead(file, coordination::SlotsOffset + static_cast<int64_t>(s * slotBytes), slot.data(), slotBytes))
            break;
        for (uint8_t b : slot) {
            if (b != 0) {
                info.pendingStations.push_back(s);
                break;
            }
        }
    }
    status::Reset();
}

} // namespace

bool ReadTableHeaders(const std::string& name, TableFilesInfo& info)
{
    status::Reset();
    // Cleared first, so that a failed call leaves no fields from an earlier table.
    info = TableFilesInfo();
    TableFiles files;
    if (!TableFileNames(name, files))
        return false;
    info.dataFile = ExistingCaseVariant(files.data);
    info.indexFile = ExistingCaseVariant(files.index);
    info.coordinationFile = ExistingCaseVariant(files.coordination);

    ReadingFile data;
    if (!data.Open(info.dataFile))
        return false;
    uint8_t header[DataHeaderBytes];
    if (!FileRead(data.file, 0, header, sizeof header) || !FileSize(data.file, info.data.fileSize))
        return false;
    DataDescriptor descriptor;
    DecodeDataHeader(header, descriptor);
    info.data.firstFree = descriptor.firstFree;
    info.data.freeCount = descriptor.freeCount;
    info.data.highestRecord = descriptor.highestRecord;
    info.data.recordLength = descriptor.recordLength;
    info.data.keyCount = descriptor.keyCount;
    info.data.inUse = header[20] != 0;

    // Read after the data header because the key count comes from it. Neither call can make the
    // result false.
    ReadIndexFileHeaders(info.indexFile, info.data.keyCount, info);
    ReadCoordinationFileState(info.coordinationFile, info.data.keyCount, info.coordination);
    return true;
}

} // namespace zeb::engine
