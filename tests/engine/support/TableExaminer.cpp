/*
 * Reads a table's data and index files straight from disk, checks them against the structure the
 * engine is expected to leave, and lets tests damage them by patching bytes or shrinking files.
 * ExamineDataFile decodes the data header, follows the free chain and sorts every slot into live
 * or free; ExamineIndexFile decodes one header per key from the index file's first row and walks
 * each key's B-tree, collecting its entries in order. TableProblems joins both reports into text,
 * ReadTableContent turns them into a snapshot tests can compare, and Describe prints that
 * snapshot's headers. All integers are little-endian, and problems are collected as text rather
 * than thrown.
 */
#include "TableExaminer.h"

#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zeb::test {

int32_t Int32At(const std::string& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        throw std::out_of_range("Int32At past the end");
    uint32_t v = 0;
    // Builds the value from the highest byte down, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

uint16_t UInt16At(const std::string& bytes, size_t offset)
{
    if (offset + 2 > bytes.size())
        throw std::out_of_range("UInt16At past the end");
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

namespace {

void PatchBytes(const std::string& path, int64_t offset, const char* data, size_t count)
{
    // Opening with in|out neither creates nor truncates, so the file must already exist and the
    // bytes outside the patched range stay as they were.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot patch " + path);
    file.seekp(offset);
    file.write(data, static_cast<std::streamsize>(count));
}

} // namespace

void PatchInt32(const std::string& path, int64_t offset, int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    // Lowest byte first, the same order Int32At reads.
    char data[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    PatchBytes(path, offset, data, 4);
}

void PatchUInt16(const std::string& path, int64_t offset, uint16_t value)
{
    char data[2] = {char(value), char(value >> 8)};
    PatchBytes(path, offset, data, 2);
}

void PatchByte(const std::string& path, int64_t offset, uint8_t value)
{
    char data = static_cast<char>(value);
    PatchBytes(path, offset, &data, 1);
}

void ShrinkFile(const std::string& path, int64_t size) { std::filesystem::resize_file(path, static_cast<uintmax_t>(size)); }

int64_t FileSizeOf(const std::string& path) { return static_cast<int64_t>(std::filesystem::file_size(path)); }

DataReport ExamineDataFile(const std::string& path)
{
    DataReport report;
    std::string bytes = ReadFileBytes(path);
    // The header takes 21 bytes: 32-bit values at 0, 4, 8 and 12, the key count at 16 and the
    // in-use byte at 20. It fills slot 0, so record n starts at n * RecordLength.
    if (bytes.size() < 21) {
        report.problems.push_back("data file shorter than its header");
        return report;
    }
    report.firstFree = Int32At(bytes, 0);
    report.freeCount = Int32At(bytes, 4);
    report.highestRecord = Int32At(bytes, 8);
    report.recordLength = Int32At(bytes, 12);
    report.keyCount = static_cast<uint8_t>(bytes[16]);
    report.inUse = static_cast<uint8_t>(bytes[20]);
    const int64_t length = report.recordLength;
    // Returns before the size and chain checks, because slot offsets only make sense when a slot
    // can hold the header.
    if (length < 21) {
        report.problems.push_back("record length below 21");
        return report;
    }
    // With slot 0 taken by the header, HighestRecord 3 and length 30 call for 120 bytes.
    if (static_cast<int64_t>(bytes.size()) != (report.highestRecord + 1) * length)
        report.problems.push_back("data file size " + std::to_string(bytes.size()) + " is not (HighestRecord + 1) * RecordLength");
    for (int64_t i = 21; i < length; ++i) {
        if (bytes[static_cast<size_t>(i)] != 0) {
            report.problems.push_back("slot 0 not zero after the header");
            break;
        }
    }

    std::set<int32_t> onChain;
    int32_t link = report.firstFree;
    // -1 ends the chain and each free slot's first four bytes hold the next link; the set stops
    // the walk at the first repeated slot.
    while (link != -1) {
        if (link < 1 || link > report.highestRecord) {
            report.problems.push_back("free chain link " + std::to_string(link) + " out of range");
            break;
        }
        if (!onChain.insert(link).second) {
            report.problems.push_back("free chain loops at " + std::to_string(link));
            break;
        }
        report.freeChain.push_back(link);
        link = Int32At(bytes, static_cast<size_t>(link * length));
    }
    if (static_cast<int32_t>(report.freeChain.size()) != report.freeCount)
        report.problems.push_back("free chain holds " + std::to_string(report.freeChain.size()) + " records, FreeCount says "
            + std::to_string(report.freeCount));
    // Stops at the last slot that fits in the file, so a data file cut short reports a size
    // problem here without reading past its end. A slot off the free chain counts as live only
    // when its first four bytes are zero.
    for (int32_t n = 1; n <= report.highestRecord && static_cast<size_t>((n + 1) * length) <= bytes.size(); ++n) {
        bool zero = Int32At(bytes, static_cast<size_t>(n * length)) == 0;
        if (onChain.count(n) == 0) {
            if (zero)
                report.liveRecords.push_back(n);
            else
                report.problems.push_back("record " + std::to_string(n) + " is neither live nor on the free chain");
        }
    }
    return report;
}

namespace {

// Walks one key's tree depth-first in key order (leftmost child, then each item followed by its
// child), appending entries to key.entries and marking visited pages in seen.
struct TreeWalk {
    const std::string& bytes;
    KeyReport& key;
    int64_t rowWidth;
    std::set<int32_t> seen;
    int leafDepth = -1;

    bool Before(const KeyEntry& a, const KeyEntry& b) const
    {
        // Keys compare as unsigned bytes, which std::string's compare does through char_traits.
        if (a.key != b.key)
            return a.key < b.key;
        // With duplicates allowed, equal keys must come in rising record order; without, two equal
        // keys are always out of order.
        return key.allowDuplicates && a.record < b.record;
    }

    void Problem(const std::string& text) { key.problems.push_back(text); }

    void Walk(int32_t page, int depth, bool isRoot)
    {
        if (page < 1 || page > key.highestPage) {
            Problem("page link " + std::to_string(page) + " out of range");
            return;
        }
        if (!seen.insert(page).second) {
            Problem("page " + std::to_string(page) + " reached twice");
            return;
        }
        // Limits recursion when corrupt links keep pointing to pages not yet seen.
        if (depth > 16) {
            Problem("tree deeper than 16 levels");
            return;
        }
        // Page p of every key lies in row p of the index file, each key at its column offset
        // within the row; row 0 holds the headers.
        size_t at = static_cast<size_t>(page * rowWidth + key.columnOffset);
        if (at + static_cast<size_t>(key.pageBytes) > bytes.size()) {
            Problem("page " + std::to_string(page) + " lies past the end of the file");
            return;
        }
        // Page layout: a 16-bit item count, a 32-bit leftmost child (0 in a leaf), then items of
        // record (4 bytes), child (4), key length (1) and keyLength key bytes.
        int count = UInt16At(bytes, at);
        int32_t left = Int32At(bytes, at + 2);
        key.pageCounts[static_cast<size_t>(page)] = count;
        if (count > key.pageCapacity)
            Problem("page " + std::to_string(page) + " holds " + std::to_string(count) + " items");
        // Only pages below the root must be at least half full: with capacity 62, a page of 30
        // items is flagged.
        if (!isRoot && count < key.pageCapacity / 2)
            Problem("page " + std::to_string(page) + " is less than half full (" + std::to_string(count) + ")");
        if (isRoot && count == 0)
            Problem("root page is empty");
        bool leaf = left == 0;
        if (leaf) {
            if (leafDepth == -1)
                leafDepth = depth;
            else if (leafDepth != depth)
                Problem("leaves at different depths");
        } else {
            Walk(left, depth + 1, false);
        }
        const size_t stride = static_cast<size_t>(key.keyLength + 9);
        // Bounded by the capacity as well, so an overfull count cannot read into the next key's
        // column.
        for (int i = 0; i < count && i < key.pageCapacity; ++i) {
            size_t item = at + 6 + static_cast<size_t>(i) * stride;
            KeyEntry entry;
            entry.record = Int32At(bytes, item);
            int32_t child = Int32At(bytes, item + 4);
            int length = static_cast<uint8_t>(bytes[item + 8]);
            if (length > key.keyLength)
                Problem("key string longer than the key");
            entry.key = bytes.substr(item + 9, static_cast<size_t>(std::min(length, key.keyLength)));
            if (!key.entries.empty() && !Before(key.entries.back(), entry))
                Problem("entries out of order at page " + std::to_string(page));
            key.entries.push_back(entry);
            // A leaf's items must all have child 0 and an inner page's items none; only inner
            // items are descended into.
            if ((child == 0) != leaf)
                Problem("page " + std::to_string(page) + " mixes leaf and inner items");
            else if (!leaf)
                Walk(child, depth + 1, false);
        }
    }
};

} // namespace

std::vector<KeyReport> ExamineIndexFile(const std::string& path, int keyCount)
{
    std::string bytes = ReadFileBytes(path);
    std::vector<KeyReport> keys(static_cast<size_t>(keyCount));
    int64_t rowWidth = 0;
    for (KeyReport& key : keys) {
        size_t at = static_cast<size_t>(rowWidth);
        key.firstFree = Int32At(bytes, at);
        key.freeCount = Int32At(bytes, at + 4);
        key.highestPage = Int32At(bytes, at + 8);
        key.pageBytes = Int32At(bytes, at + 12);
        key.rootPage = Int32At(bytes, at + 16);
        // Each key's header sits in its own column of row 0: byte 20 is the duplicates flag, 22
        // the entry count, 26 the page capacity.
        key.allowDuplicates = bytes[at + 20] != 0;
        key.entryCount = Int32At(bytes, at + 22);
        key.pageCapacity = UInt16At(bytes, at + 26);
        // A stored capacity of 0 is read as 62 items.
        if (key.pageCapacity == 0)
            key.pageCapacity = 62;
        // The page is a 6-byte head plus capacity items of keyLength + 9 bytes each, so pageBytes
        // 874 with capacity 62 gives 868 / 62 - 9 = 5.
        key.keyLength = (key.pageBytes - 6) / key.pageCapacity - 9;
        key.columnOffset = rowWidth;
        // Keys' columns lie side by side, so a row is as wide as all their pages together.
        rowWidth += key.pageBytes;
    }
    // The file needs rows 0 up to the highest page of any key.
    int32_t rows = 0;
    for (KeyReport& key : keys)
        rows = std::max(rows, key.highestPage);
    for (size_t k = 0; k < keys.size(); ++k) {
        KeyReport& key = keys[k];
        std::string prefix = "key " + std::to_string(k + 1) + ": ";
        if (static_cast<int64_t>(bytes.size()) < (rows + 1) * rowWidth)
            key.problems.push_back("index file shorter than its rows");
        key.pageCounts.assign(static_cast<size_t>(std::max(key.highestPage, 0)) + 1, 0);
        TreeWalk walk{bytes, key, rowWidth, {}, -1};
        if (key.rootPage != 0) {
            walk.Walk(key.rootPage, 0, true);
            // A root that is itself a leaf gives height 1; if the walk reached no leaf, leafDepth
            // stays -1 and height is 0.
            key.height = walk.leafDepth + 1;
        }
        if (static_cast<int32_t>(key.entries.size()) != key.entryCount)
            key.problems.push_back("tree holds " + std::to_string(key.entries.size()) + " entries, EntryCount says "
                + std::to_string(key.entryCount));
        std::set<int32_t> free;
        int32_t link = key.firstFree;
        while (link != -1) {
            if (link < 1 || link > key.highestPage) {
                key.problems.push_back("free page link " + std::to_string(link) + " out of range");
                break;
            }
            // A free page must appear once on the chain and must not also be reachable from the
            // root.
            if (!free.insert(link).second || walk.seen.count(link)) {
                key.problems.push_back("page " + std::to_string(link) + " on the free chain twice or also in the tree");
                break;
            }
            key.freeChain.push_back(link);
            // A free page's first four bytes in its own column hold the next free link.
            link = Int32At(bytes, static_cast<size_t>(link * rowWidth + key.columnOffset));
        }
        if (static_cast<int32_t>(key.freeChain.size()) != key.freeCount)
            key.problems.push_back("free chain holds " + std::to_string(key.freeChain.size()) + " pages, FreeCount says "
                + std::to_string(key.freeCount));
        // Every page from 1 to HighestPage must be in the tree or on the free chain; the shortfall
        // is reported as lost pages.
        if (static_cast<int32_t>(walk.seen.size() + free.size()) != key.highestPage)
            key.problems.push_back("pages lost: " + std::to_string(key.highestPage - static_cast<int32_t>(walk.seen.size() + free.size())));
        // Prefixes each problem with the 1-based key number, so text from several keys stays
        // distinguishable.
        for (std::string& problem : key.problems)
            problem = prefix + problem;
    }
    return keys;
}

std::string TableProblems(const std::string& dataPath, const std::string& indexPath)
{
    std::ostringstream out;
    DataReport data = ExamineDataFile(dataPath);
    for (const std::string& problem : data.problems)
        out << "data: " << problem << "\n";
    // The index is only read when the data header names keys, so a table without keys needs no
    // index file.
    if (data.keyCount > 0) {
        for (const KeyReport& key : ExamineIndexFile(indexPath, data.keyCount)) {
            for (const std::string& problem : key.problems)
                out << problem << "\n";
        }
    }
    return out.str();
}

TableContent ReadTableContent(const std::string& dataPath, const std::string& indexPath)
{
    TableContent content;
    DataReport data = ExamineDataFile(dataPath);
    // Keeps only FirstFree, FreeCount and HighestRecord, so the in-use byte does not affect
    // comparisons between snapshots.
    content.dataHeader = {data.firstFree, data.freeCount, data.highestRecord};
    content.freeChain = data.freeChain;
    std::string bytes = ReadFileBytes(dataPath);
    for (int32_t record : data.liveRecords) {
        size_t at = static_cast<size_t>(record) * static_cast<size_t>(data.recordLength);
        // Whole slots are copied, their four leading zero bytes included, so that two snapshots
        // compare byte for byte.
        content.liveRecords.emplace_back(record, bytes.substr(at, static_cast<size_t>(data.recordLength)));
    }
    if (data.keyCount > 0) {
        for (const KeyReport& key : ExamineIndexFile(indexPath, data.keyCount)) {
            TableContent::Key k;
            // Each key's header is kept as FirstFree, FreeCount, HighestPage, RootPage and
            // EntryCount, in that order, which Describe relies on.
            k.header = {key.firstFree, key.freeCount, key.highestPage, key.rootPage, key.entryCount};
            k.entries = key.entries;
            k.freeChain = key.freeChain;
            k.pageCounts = key.pageCounts;
            content.keys.push_back(k);
        }
    }
    return content;
}

std::string Describe(const TableContent& content)
{
    std::ostringstream out;
    // Prints headers and counts only, not record bytes or key strings.
    out << "data FirstFree " << content.dataHeader[0] << " FreeCount " << content.dataHeader[1] << " HighestRecord "
        << content.dataHeader[2] << ", " << content.liveRecords.size() << " live records";
    for (size_t k = 0; k < content.keys.size(); ++k) {
        const TableContent::Key& key = content.keys[k];
        out << "; key " << k + 1 << " FirstFree " << key.header[0] << " FreeCount " << key.header[1] << " HighestPage "
            << key.header[2] << " RootPage " << key.header[3] << " EntryCount " << key.header[4] << ", "
            << key.entries.size() << " entries";
    }
    return out.str();
}

} // namespace zeb::test
