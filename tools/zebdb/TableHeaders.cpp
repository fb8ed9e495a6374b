/*
 * Reads the headers of a table's files straight from their bytes, without the engine opening the
 * table, and formats them for zebdb stat. InspectTable first resolves the table name to its three
 * file paths. It then decodes the data header, walks the key headers of the index file, and calls
 * InspectCoordination, which probes the station lock bytes and the slots of the coordination file.
 * Files are opened read-only, and the locks are only queried, never taken. Only a bad name or an
 * unreadable data header makes InspectTable fail; a missing or short index or coordination file
 * just leaves fewer fields filled.
 */
#include "TableHeaders.h"

#include "engine/Coordination.h"
#include "engine/DataFile.h"
#include "engine/IndexFile.h"
#include "engine/TableNames.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zeb::zebdb {
namespace {

// The file layouts are the engine's own (DataFile.h, IndexFile.h, Coordination.h).
using engine::DataHeaderBytes;
using engine::KeyHeaderBytes;
namespace coordination = engine::coordination;

std::int32_t Int32At(const unsigned char* p)
{
    // Little-endian: the bytes are combined as unsigned and then cast, so the top bit becomes the
    // sign. For example, FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
// Little-endian 16-bit value; e.g. bytes 34 12 give 0x1234.
int UInt16At(const unsigned char* p) { return p[0] | p[1] << 8; }

// Owns a read-only descriptor and closes it on destruction. A failed open leaves m_fd negative,
// which Ok reports.
class File {
public:
    explicit File(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    std::uint64_t Size() const
    {
        struct stat st {};
        // A failed fstat reports size 0, which callers treat like an empty file.
        return ::fstat(m_fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const
    {
        // A short read counts as failure, so callers never decode a partly filled buffer.
        return ::pread(m_fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    }

private:
    int m_fd;
};

// Whether another open file description holds a lock on the byte (open-file-description locks,
// as the engine takes them).
bool ByteLocked(int fd, off_t offset)
{
    // F_OFD_GETLK asks whether a one-byte write lock would conflict. Locks held through this same
    // descriptor never conflict, so only other holders are seen. Open-file-description locks
    // require l_pid to be 0. If fcntl fails, the byte reports as unlocked.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    lock.l_pid = 0;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

void InspectCoordination(const std::string& path, int keyCount, CoordinationInfo& info)
{
    File file(path);
    if (!file.Ok())
        return;
    // When the file cannot be opened, exists stays false and nothing else is filled.
    info.exists = true;
    info.fileSize = file.Size();
    for (int s = 1; s <= coordination::NetworkStations; ++s)
        if (ByteLocked(file.Fd(), static_cast<off_t>(coordination::StationByteBase - s)))
            info.activeStations.push_back(s);
    // A file of at most one byte holds nothing pending.
    if (info.fileSize <= 1) {
        info.state = "clean";
        return;
    }
    unsigned char tag[2];
    if (!file.ReadAt(coordination::TagOffset, tag, 2)) {
        info.state = "unreadable";
        return;
    }
    // Any tag other than SlotsTag is taken to mean the bytes are an undo log.
    if (UInt16At(tag) != coordination::SlotsTag) {
        info.state = "undo log pending (" + std::to_string(info.fileSize - 1) + " bytes)";
        return;
    }
    info.state = "network";
    const auto slotBytes = static_cast<std::uint64_t>(engine::SlotLength(keyCount));
    std::vector<unsigned char> slot(slotBytes);
    for (int s = 1; s <= coordination::NetworkStations; ++s) {
        // Station s's slot starts s slot lengths past SlotsOffset. A read cut short by the end of
        // the file stops the scan, so later stations are not reported.
        if (!file.ReadAt(coordination::SlotsOffset + s * slotBytes, slot.data(), slotBytes))
            break;
        // One nonzero byte anywhere in the slot is enough to mark the station as pending.
        for (unsigned char b : slot)
            if (b != 0) {
                info.pendingStations.push_back(s);
                break;
            }
    }
}

} // namespace

bool InspectTable(const std::string& tableName, TableInfo& info, std::string& error)
{
    engine::TableFiles files;
    if (!engine::TableFileNames(tableName, files)) {
        error = "invalid database name " + tableName;
        return false;
    }
    info.dataFile = files.data;
    info.indexFile = files.index;
    info.coordinationFile = files.coordination;

    File data(files.data);
    if (!data.Ok()) {
        // errno still holds the failure of the open inside File's constructor, since nothing else
        // has run since.
        error = "cannot open " + files.data + ": " + std::strerror(errno);
        return false;
    }
    unsigned char header[DataHeaderBytes];
    if (!data.ReadAt(0, header, sizeof header)) {
        error = files.data + " is too short for a data header";
        return false;
    }
    info.data.firstFree = Int32At(header);
    info.data.freeCount = Int32At(header + 4);
    info.data.highestRecord = Int32At(header + 8);
    info.data.recordLength = Int32At(header + 12);
    // The key count is a single byte and so lies between 0 and 255. The in-use flag is read from a
    // separate byte at offset 20.
    info.data.keyCount = header[16];
    info.data.inUse = header[20];
    info.data.fileSize = data.Size();

    File index(files.index);
    info.indexExists = index.Ok();
    // Without an index file, keys stays empty and indexExists is false, but the coordination file
    // is still inspected.
    if (index.Ok()) {
        info.indexFileSize = index.Size();
        std::uint64_t column = 0;
        for (int k = 1; k <= info.data.keyCount; ++k) {
            unsigned char bytes[KeyHeaderBytes];
            // A key header that cannot be read in full ends the walk, so keys may hold fewer
            // entries than keyCount.
            if (!index.ReadAt(column, bytes, sizeof bytes))
                break;
            KeyHeaderInfo key;
            key.firstFree = Int32At(bytes);
            key.freeCount = Int32At(bytes + 4);
            key.highestPage = Int32At(bytes + 8);
            key.pageBytes = Int32At(bytes + 12);
            key.rootPage = Int32At(bytes + 16);
            key.allowDuplicates = bytes[20] != 0;
            key.entryCount = Int32At(bytes + 22);
            // A stored capacity of 0 means the engine default, which also keeps the division below
            // away from zero.
            key.pageCapacity = UInt16At(bytes + 26) == 0 ? engine::DefaultPageCapacity : UInt16At(bytes + 26);
            const int itemBytes = key.pageBytes - engine::PageHeaderBytes;
            // The key length is recovered only when the page's item area splits evenly. For
            // example, 600 item bytes at capacity 10 gives 60-byte items, and the key length is 60
            // minus ItemOverheadBytes. Otherwise it stays 0.
            if (itemBytes > 0 && itemBytes % key.pageCapacity == 0)
                key.keyLength = itemBytes / key.pageCapacity - engine::ItemOverheadBytes;
            info.keys.push_back(key);
            // A non-positive page size would not advance the offset, so the walk stops after
            // recording this key.
            if (key.pageBytes <= 0)
                break;
            // The next key's header is read one page size of this key further on.
            column += static_cast<std::uint64_t>(key.pageBytes);
        }
    }
    InspectCoordination(files.coordination, info.data.keyCount, info.coordination);
    return true;
}

std::string FormatTableInfo(const TableInfo& info)
{
    std::ostringstream out;
    const DataHeaderInfo& d = info.data;
    // The file size is unsigned, so it is cast to signed before dividing by the signed record
    // length.
    const std::int64_t slots = d.recordLength > 0 ? static_cast<std::int64_t>(d.fileSize) / d.recordLength : 0;
    out << "Data file:          " << info.dataFile << " (" << d.fileSize << " bytes)\n"
        << "  record length:    " << d.recordLength << "\n"
        << "  highest record:   " << d.highestRecord << " (" << slots - 1 << " slots after the header)\n"
        << "  free records:     " << d.freeCount << " (first " << d.firstFree << ")\n"
        << "  live records:     " << d.highestRecord - d.freeCount << "\n"
        << "  keys:             " << d.keyCount << "\n"
        << "  in use:           " << (d.inUse ? "yes (changes not yet committed, or not closed cleanly)" : "no") << "\n";
    out << "Index file:         " << info.indexFile;
    if (info.indexExists)
        out << " (" << info.indexFileSize << " bytes)\n";
    else
        out << " (none)\n";
    for (std::size_t k = 0; k < info.keys.size(); ++k) {
        const KeyHeaderInfo& key = info.keys[k];
        out << "  key " << k + 1 << ":            length " << key.keyLength << ", " << (key.allowDuplicates ? "duplicates" : "unique")
            << ", " << key.entryCount << " entries\n"
            << "    pages:          highest " << key.highestPage << ", root " << key.rootPage << ", free " << key.freeCount
            << " (first " << key.firstFree << "), " << key.pageCapacity << " items of " << key.pageBytes << " bytes\n";
    }
    const CoordinationInfo& c = info.coordination;
    out << "Coordination file:  " << info.coordinationFile;
    if (!c.exists) {
        out << " (none)\n";
        return out.str();
    }
    out << " (" << c.fileSize << " bytes)\n"
        << "  state:            " << c.state << "\n";
    // A slot matters only while its station has the table open: the next station to take
    // the number starts afresh.
    std::string stations;
    for (int s : c.activeStations) {
        const bool pending = std::find(c.pendingStations.begin(), c.pendingStations.end(), s) != c.pendingStations.end();
        stations += (stations.empty() ? "" : ", ") + std::to_string(s) + (pending ? " (changes not yet read)" : "");
    }
    out << "  open by stations: " << (stations.empty() ? "none" : stations) << "\n";
    return out.str();
}

} // namespace zeb::zebdb
