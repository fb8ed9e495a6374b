/*
 * Tests the index file through the engine's calls and by reading its bytes directly. Row 0 holds
 * one header per key, and each later row holds one page per key side by side, so a row is as wide
 * as all the keys' pages together. Header offsets used here: FirstFree at 0, HighestPage at 8,
 * page bytes at 12, RootPage at 16, the duplicates flag at 20, EntryCount at 22 and capacity at
 * 26. A page starts with a two-byte item count and a four-byte leftmost child, followed by items
 * of record, child, key length and key.
 */
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/EngineStatus.h"
#include "engine/FileLayer.h"
#include "engine/IndexFile.h"
#include "engine/PageCache.h"
#include "engine/TableState.h"

#include "EngineFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>


namespace zeb::test {
namespace {

using namespace engine;

class IndexFileTest : public EngineTest {};

TEST_F(IndexFileTest, NewIndexIsRowZeroWithTheKeyHeaders)
{
    // Two keys: 5 characters unique, and 30 characters with duplicates. An item is 4 + 4 + 1 bytes
    // plus the key, so a page of 62 items takes 6 + 62 × 14 = 874 bytes for key 1 and 6 + 62 × 39
    // = 2424 for key 2.
    CreateTable(Table(), 227, {{5, false}, {30, true}});
    ASSERT_TRUE(Status().ok);
    std::string bytes = ReadFileBytes(IndexFile());
    // A new index is row 0 alone: one header per key.
    ASSERT_EQ(bytes.size(), size_t(874 + 2424));
    std::string expected(bytes.size(), '\0');
    // Every other header byte is zero; page bytes are stored low byte first.
    auto header = [&](size_t at, int32_t pageBytes, bool duplicates) {
        expected.replace(at, 4, "\xff\xff\xff\xff", 4); // FirstFree -1
        expected[at + 12] = static_cast<char>(pageBytes & 0xff);
        expected[at + 13] = static_cast<char>(pageBytes >> 8);
        expected[at + 20] = duplicates ? 1 : 0;
        expected[at + 26] = 62;
    };
    header(0, 874, false);
    header(874, 2424, true);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Int32At(ReadFileBytes(DataFile()), 16), 2);
}

TEST_F(IndexFileTest, FirstKeyAppendsARowAndBecomesRootPageOne)
{
    CreateTable(Table(), 227, {{5, false}});
    // Before any key is added, the file is row 0 alone.
    EXPECT_EQ(FileSizeOf(IndexFile()), 874);
    TableHandle table = Open();
    AddKey(table, 1, 42, "00001");
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(FileSizeOf(IndexFile()), 1748) << "the row is there before the page is used";
    Close(table);

    std::string bytes = ReadFileBytes(IndexFile());
    ASSERT_EQ(bytes.size(), size_t(1748));
    EXPECT_EQ(Int32At(bytes, 8), 1);  // HighestPage
    EXPECT_EQ(Int32At(bytes, 16), 1); // RootPage
    EXPECT_EQ(Int32At(bytes, 22), 1); // EntryCount
    // With one key, row 1 is key 1's page alone.
    std::string page = bytes.substr(874);
    std::string expected(874, '\0');
    expected[0] = 1;                            // one item, leftmost child 0
    expected[6] = 42;                           // record number
    expected.replace(14, 6, std::string("\x05" "00001")); // no child; length and string
    EXPECT_EQ(page, expected);
}

TEST_F(IndexFileTest, KeysKeepToTheirOwnColumns)
{
    CreateTable(Table(), 227, {{5, false}, {30, true}});
    TableHandle table = Open();
    // Only key 2 gets an entry, yet row 1 is made across both keys' columns.
    AddKey(table, 2, 9, "second key");
    ASSERT_TRUE(Status().ok);
    Close(table);
    std::string bytes = ReadFileBytes(IndexFile());
    // Two rows of 874 + 2424 = 3298 bytes.
    ASSERT_EQ(bytes.size(), size_t(2 * 3298));
    EXPECT_EQ(Int32At(bytes, 16), 0) << "key 1 untouched";
    EXPECT_EQ(Int32At(bytes, 874 + 16), 1);
    EXPECT_EQ(bytes.substr(3298, 874), std::string(874, '\0')) << "key 1's column of row 1 stays zero";
    EXPECT_EQ(UInt16At(bytes, 3298 + 874), 1);
    // The item starts 6 bytes into key 2's page; after its record and child come the length 10 and
    // the text.
    EXPECT_EQ(bytes.substr(3298 + 874 + 6 + 8, 11), "\x0asecond key");
    std::vector<KeyReport> keys = ExamineIndexFile(IndexFile(), 2);
    EXPECT_TRUE(keys[0].problems.empty() && keys[1].problems.empty());
    EXPECT_EQ(keys[1].entries, (std::vector<KeyEntry>{{"second key", 9}}));
}

// Each inconsistent key header is caught when the keys are read; the open reports any of them
// as an index that must be rebuilt.
TEST_F(IndexFileTest, InconsistentKeyHeadersAreRefused)
{
    struct Case {
        const char* what;
        int64_t offset;
        int32_t value;
        bool twoBytes;
        int32_t code;
    };
    // Page bytes must be 6 plus 62 whole items, with a key length in range. 875 leaves 869, not a
    // multiple of 62. 62 × 40 + 6 gives a 31-character key (40 − 9), and 62 × 9 + 6 gives a key of
    // 0 characters.
    const Case cases[] = {
        {"capacity above 62", 26, 63, true, Code::CapacityTooLarge},
        {"key length not whole", 12, 875, false, Code::KeyLengthNotWhole},
        {"key length 31", 12, 62 * 40 + 6, false, Code::KeyLengthOutOfRange},
        {"key length 0", 12, 62 * 9 + 6, false, Code::KeyLengthOutOfRange},
        {"page bytes negative", 12, 6 - 62 * 10, false, Code::KeyLengthOutOfRange},
        {"second key: capacity above 62", 874 + 26, 100, true, Code::CapacityTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh table with two 5-byte keys, so key 2's header begins at
        // 874.
        CreateTable(Table(), 30, {{5, false}, {5, false}});
        if (c.twoBytes)
            PatchUInt16(IndexFile(), c.offset, static_cast<uint16_t>(c.value));
        else
            PatchInt32(IndexFile(), c.offset, c.value);

        status::Reset();
        DiskFile index;
        ASSERT_TRUE(FileOpen(IndexFile(), Access::ReadOnly, Share::Shared, Disposition::OpenExisting, index));
        std::vector<KeyDescriptor> keys;
        int64_t rowWidth = 0;
        int32_t rows = 0;
        // ReadKeyHeaders gives the exact code; OpenTable below reports only that the index must be
        // rebuilt.
        EXPECT_FALSE(ReadKeyHeaders(index, 2, keys, rowWidth, rows));
        EXPECT_EQ(Status().code, c.code);
        FileClose(index);

        TableHandle table = nullptr;
        OpenTable(table, Table(), false, false, false, false);
        EXPECT_EQ(Code(), Code::MustRebuild);
    }
}

TEST_F(IndexFileTest, CapacityZeroIsReadAs62)
{
    CreateTable(Table(), 30, {{5, false}});
    // A stored capacity of 0 is read as 62, so 63 keys overflow one page and split the root.
    PatchUInt16(IndexFile(), 26, 0);
    TableHandle table = Open();
    for (int i = 1; i <= 63; ++i)
        AddKey(table, 1, i, Id(i));
    ASSERT_TRUE(Status().ok);
    Close(table);
    KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
    EXPECT_EQ(key.keyLength, 5);
    EXPECT_EQ(key.height, 2) << "62 items per page: the 63rd splits the root";
    EXPECT_TRUE(key.problems.empty());
}

TEST_F(IndexFileTest, KeyNumberAndKeyLengthChecks)
{
    CreateTable(Table(), 30, {{5, false}, {30, false}});
    TableHandle table = Open();
    int32_t record = 0;
    std::string key;
    // With two keys, 0, 3 and -1 all lie outside 1 to 2, and each call refuses them alike.
    for (int number : {0, 3, -1}) {
        AddKey(table, number, 1, "A");
        EXPECT_EQ(Code(), Code::BadKeyNumber);
        FindKey(table, number, "A");
        EXPECT_EQ(Code(), Code::BadKeyNumber);
        NextKey(table, number, record, key);
        EXPECT_EQ(Code(), Code::BadKeyNumber);
    }
    // Six characters for a 5-character key is refused outright, not cut.
    AddKey(table, 1, 1, "123456");
    EXPECT_EQ(Code(), Code::KeyTooLong);
    // Longer than 30: cut to 30 first, which fits a key of length 30.
    std::string longKey(35, 'L');
    AddKey(table, 2, 1, longKey);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(FindKey(table, 2, std::string(30, 'L')), 1);
    // FindKey cuts its search string to 30 as well, so the 35-character key finds record 1.
    EXPECT_EQ(FindKey(table, 2, longKey), 1);
    Close(table);
    // Key 1's refused add left no entry behind.
    EXPECT_EQ(ExamineIndexFile(IndexFile(), 2)[0].entryCount, 0);
}

TEST_F(IndexFileTest, DamagedPageFreeChainIsReportedNotFollowed)
{
    CreateTable(Table(), 30, {{5, false}});
    TableHandle table = Open();
    // 63 adds split the root into three pages, and deleting every key puts all three on the free
    // chain.
    for (int i = 1; i <= 63; ++i)
        AddKey(table, 1, i, Id(i));
    for (int i = 1; i <= 63; ++i)
        DeleteKey(table, 1, i, Id(i));
    ASSERT_TRUE(Status().ok);
    Close(table);
    KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
    ASSERT_EQ(key.freeChain.size(), 3u);
    // With one key a row is one page wide, so page n starts at n × 874; its first 4 bytes are its
    // free-chain link.
    const int64_t firstFreeAt = key.firstFree * 874;
    std::string sound = ReadFileBytes(IndexFile());

    struct Case {
        const char* what;
        int64_t offset;
        int32_t value;
    };
    // Links must lie from 1 to HighestPage (3), or be -1 to end the chain; each row breaks that
    // once.
    const Case cases[] = {
        {"FirstFree beyond HighestPage", 0, 4},
        {"FirstFree zero", 0, 0},
        {"link zero", firstFreeAt, 0},
        {"link beyond HighestPage", firstFreeAt, 4},
        {"link below -1", firstFreeAt, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the sound bytes, so only one fault is present.
        WriteFileBytes(IndexFile(), sound);
        PatchInt32(IndexFile(), c.offset, c.value);
        std::string damaged = ReadFileBytes(IndexFile());
        table = Open();
        // The add needs a page, so it reads the chain and has to stop at the damage.
        AddKey(table, 1, 1, Id(1));
        EXPECT_EQ(Code(), Code::FreeChainDamaged);
        Close(table);
        EXPECT_EQ(ReadFileBytes(IndexFile()), damaged) << "nothing may be written";
    }
}

// What a station does when another one changed a key: the key's cached pages are forgotten and
// its header read again. Its own changed pages of that key (only a failed commit leaves any)
// must then never reach the file, none of the forgotten pages may be handed out again, and the
// other key's changes go on to be written as usual.
TEST_F(IndexFileTest, AForgottenKeyIsReadAgainAndItsChangedPagesAreNeverWritten)
{
    EngineExit();
    // A 64-page cache keeps every page of both keys, so no page is written out before the close.
    EngineInit(SingleUserMode, 64); // room for every page of both keys
    ASSERT_TRUE(Status().ok);
    CreateTable(Table(), 30, {{5, false}, {5, false}});
    const std::string record = Record(30, 'r');
    TableHandle table = Open();
    for (int i = 1; i <= 300; ++i) {
        int32_t number = AddRecord(table, record.data());
        AddKey(table, 1, number, Id(i));
        AddKey(table, 2, number, Id(i));
        ASSERT_TRUE(Status().ok) << i << ": " << Code();
        // Closing at 200 puts those entries on disk; the later adds and the deletes stay in the
        // cache.
        if (i == 200) {
            Close(table); // the first 200 are on disk
            table = Open();
        }
    }
    // Key 1 loses its first 50 entries as well: pages merge and go to the free chain.
    for (int i = 1; i <= 50; ++i)
        DeleteKey(table, 1, i, Id(i));
    ASSERT_TRUE(Status().ok) << Code();
    // The rows in the file, used to probe every page number of key 1.
    const int32_t rows = table->rowsPresent;
    bool dirtyPagesOfKey1 = false;
    for (const PageBuffer* buffer : Cache().Ring())
        dirtyPagesOfKey1 |= buffer->table == table && buffer->keyNumber == 1 && buffer->dirty;
    // Without a changed page of key 1, dropping the key would prove nothing.
    ASSERT_TRUE(dirtyPagesOfKey1);

    // Drops key 1's pages, changed ones included, then reads its header from the file again.
    Cache().DropKey(*table, 1);
    ASSERT_TRUE(RereadKeyHeader(*table, 1));
    for (const PageBuffer* buffer : Cache().Ring())
        EXPECT_FALSE(buffer->dirty && buffer->table == table && buffer->keyNumber == 1) << "page " << buffer->page;
    int key2Cached = 0;
    for (int32_t page = 1; page <= rows; ++page) {
        EXPECT_EQ(Cache().Peek(*table, 1, page), nullptr) << "page " << page;
        key2Cached += Cache().Peek(*table, 2, page) != nullptr;
    }
    EXPECT_GT(key2Cached, 0) << "only the forgotten key's pages go";

    // Key 1 is as the file has it; its next changes are written again.
    auto keys = [&](int keyNumber) {
        std::vector<KeyEntry> entries;
        ResetKeyCursor(table, keyNumber);
        for (;;) {
            KeyEntry entry;
            NextKey(table, keyNumber, entry.record, entry.key);
            if (!Status().ok)
                break;
            entries.push_back(entry);
        }
        return entries;
    };
    std::vector<KeyEntry> expected1;
    std::vector<KeyEntry> expected2;
    for (int i = 1; i <= 300; ++i) {
        if (i <= 200)
            expected1.push_back({Id(i), i});
        expected2.push_back({Id(i), i});
    }
    // Key 1 reads back as the file holds it: entries 1 to 200, without the later adds or the
    // deletes. Key 2 keeps all 300 from the cache.
    EXPECT_EQ(keys(1), expected1);
    for (int i = 301; i <= 310; ++i) {
        // Ids 301 to 310 point at records 1 to 10.
        AddKey(table, 1, i - 300, Id(i));
        expected1.push_back({Id(i), i - 300});
    }
    ASSERT_TRUE(Status().ok) << Code();
    Close(table);

    // Sound keys on disk with exactly these entries show that no forgotten page of key 1 reached
    // the file.
    std::vector<KeyReport> onDisk = ExamineIndexFile(IndexFile(), 2);
    EXPECT_TRUE(onDisk[0].problems.empty()) << onDisk[0].problems.front();
    EXPECT_TRUE(onDisk[1].problems.empty()) << onDisk[1].problems.front();
    EXPECT_EQ(onDisk[0].entries, expected1);
    EXPECT_EQ(onDisk[1].entries, expected2);
}

} // namespace
} // namespace zeb::test
