/*
 * Turns the engine's read-only description of a table's data, index and coordination files into
 * the multi-line text that zebdb stat prints. Each file gets a heading line with its path and
 * size, followed by indented fields. Data header fields come first, then one pair of lines per key
 * header, then the coordination state and the stations that have the table open. A missing index
 * or coordination file is shown as "(none)".
 */
#include "StatReport.h"

#include <algorithm>
#include <sstream>

namespace zeb::zebdb {

namespace {

std::string StateText(const engine::CoordinationFileInfo& c)
{
    // Missing, or any state not listed, falls through to "none". FormatTableInfo never calls this
    // for Missing, because it returns early.
    switch (c.state) {
    case engine::CoordinationFileState::Clean:
        return "clean";
    case engine::CoordinationFileState::Stations:
        return "network";
    case engine::CoordinationFileState::UndoLog:
        // The pending size is reported as the file's size less one byte.
        return "undo log pending (" + std::to_string(c.fileSize - 1) + " bytes)";
    case engine::CoordinationFileState::Unreadable:
        return "unreadable";
    case engine::CoordinationFileState::Missing:
        break;
    }
    return "none";
}

} // namespace

std::string FormatTableInfo(const engine::TableFilesInfo& info)
{
    std::ostringstream out;
    const engine::DataFileInfo& d = info.data;
    // The count of record-length slots in the file, with one slot counted out for the header. For
    // example, 5000 bytes of 100-byte records gives 50 slots, printed as 49. A zero record length
    // yields 0, so nothing is divided by zero.
    const int64_t slots = d.recordLength > 0 ? d.fileSize / d.recordLength : 0;
    out << "Data file:          " << info.dataFile << " (" << d.fileSize << " bytes)\n"
        << "  record length:    " << d.recordLength << "\n"
        << "  highest record:   " << d.highestRecord << " (" << slots - 1 << " slots after the header)\n"
        << "  free records:     " << d.freeCount << " (first " << d.firstFree << ")\n"
        << "  live records:     " << d.highestRecord - d.freeCount << "\n"
        << "  keys:             " << d.keyCount << "\n"
        << "  in use:           " << (d.inUse ? "yes (changes not yet committed, or not closed cleanly)" : "no") << "\n";
    out << "Index file:         " << info.indexFile;
    if (info.indexPresent)
        out << " (" << info.indexFileSize << " bytes)\n";
    else
        out << " (none)\n";
    for (std::size_t k = 0; k < info.keys.size(); ++k) {
        const engine::KeyFileInfo& key = info.keys[k];
        // Keys are numbered from 1 in the order the engine listed them.
        out << "  key " << k + 1 << ":            length " << key.keyLength << ", " << (key.allowDuplicates ? "duplicates" : "unique")
            << ", " << key.entryCount << " entries\n"
            << "    pages:          highest " << key.highestPage << ", root " << key.rootPage << ", free " << key.freeCount
            << " (first " << key.firstFree << "), " << key.pageCapacity << " items of " << key.pageBytes << " bytes\n";
    }
    const engine::CoordinationFileInfo& c = info.coordination;
    out << "Coordination file:  " << info.coordinationFile;
    if (c.state == engine::CoordinationFileState::Missing) {
        out << " (none)\n";
        return out.str();
    }
    out << " (" << c.fileSize << " bytes)\n"
        << "  state:            " << StateText(c) << "\n";
    // A slot matters only while its station has the table open: the next station to take
    // the number starts afresh.
    std::string stations;
    // Stations appear in the order of openStations. A station is marked pending only when it is
    // also open, so a pending slot whose station is not open is not shown.
    for (int s : c.openStations) {
        const bool pending = std::find(c.pendingStations.begin(), c.pendingStations.end(), s) != c.pendingStations.end();
        stations += (stations.empty() ? "" : ", ") + std::to_string(s) + (pending ? " (changes not yet read)" : "");
    }
    out << "  open by stations: " << (stations.empty() ? "none" : stations) << "\n";
    return out.str();
}

} // namespace zeb::zebdb
