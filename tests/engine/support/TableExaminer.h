#pragma once
// Reads a table's files straight from disk, without the engine, and checks everything that must
// hold between the engine's operations. Written apart from the engine's own decoding so that a
// fault in one is not mirrored by the other.

#include <cstdint>
#include <string>
#include <vector>

namespace zeb::test {

// Little-endian fields in a byte string, and small edits of files for corruption tests.
int32_t Int32At(const std::string& bytes, size_t offset);
uint16_t UInt16At(const std::string& bytes, size_t offset);
void PatchInt32(const std::string& path, int64_t offset, int32_t value);
void PatchUInt16(const std::string& path, int64_t offset, uint16_t value);
void PatchByte(const std::string& path, int64_t offset, uint8_t value);
void ShrinkFile(const std::string& path, int64_t size);
int64_t FileSizeOf(const std::string& path);

struct DataReport {
    int32_t firstFree = 0;
    int32_t freeCount = 0;
    int32_t highestRecord = 0;
    int32_t recordLength = 0;
    int32_t keyCount = 0;
    int inUse = 0;
    std::vector<int32_t> freeChain; // in chain order
    std::vector<int32_t> liveRecords;
    std::vector<std::string> problems;
};

// Header, file size against HighestRecord, the free chain (no loops, links in range, length
// FreeCount) and which records are live (first 4 bytes zero and not on the chain).
DataReport ExamineDataFile(const std::string& path);

struct KeyEntry {
    std::string key;
    int32_t record = 0;
    bool operator==(const KeyEntry& other) const { return key == other.key && record == other.record; }
};

struct KeyReport {
    int32_t firstFree = 0;
    int32_t freeCount = 0;
    int32_t highestPage = 0;
    int32_t pageBytes = 0;
    int32_t rootPage = 0;
    bool allowDuplicates = false;
    int32_t entryCount = 0;
    int pageCapacity = 0;
    int keyLength = 0;
    int64_t columnOffset = 0;

    std::vector<KeyEntry> entries; // in tree order
    std::vector<int32_t> freeChain;
    int height = 0;                // levels of the tree
    std::vector<int32_t> pageCounts; // item count of every page of the tree, by page number (0 = not in the tree)
    std::vector<std::string> problems;
};

// Every key of the index file: header, tree order (strictly ascending by string, by string and
// record number with duplicates), every non-root page at least half full and at most full,
// every leaf at the same depth, EntryCount, the free chain, and every page either in the tree
// or on the free chain, exactly once.
std::vector<KeyReport> ExamineIndexFile(const std::string& path, int keyCount);

// All problems of both files, one per line; empty when the table is sound.
std::string TableProblems(const std::string& dataPath, const std::string& indexPath);

// What a table holds, as its files say: the data header, the free chain, every live record
// with its bytes, and for each key its header, entries, free chain and tree shape. Tables that
// hold the same compare equal (the bytes of unused space do not count).
struct TableContent {
    std::vector<int32_t> dataHeader; // FirstFree, FreeCount, HighestRecord
    std::vector<int32_t> freeChain;
    std::vector<std::pair<int32_t, std::string>> liveRecords;
    struct Key {
        std::vector<int32_t> header; // FirstFree, FreeCount, HighestPage, RootPage, EntryCount
        std::vector<KeyEntry> entries;
        std::vector<int32_t> freeChain;
        std::vector<int32_t> pageCounts;
        bool operator==(const Key& other) const = default;
    };
    std::vector<Key> keys;
    bool operator==(const TableContent& other) const = default;
};
TableContent ReadTableContent(const std::string& dataPath, const std::string& indexPath);
// A few lines naming the headers and counts, for failure messages.
std::string Describe(const TableContent& content);

} // namespace zeb::test
