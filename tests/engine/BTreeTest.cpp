#include "engine/Engine.h"

#include "EngineFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>


namespace zeb::test {
namespace {

using namespace engine;

// Keys i * 10 for record i: gaps, so that later keys can be placed between earlier ones.
std::vector<KeyEntry> Entries(int from, int to, int step = 1)
{
    std::vector<KeyEntry> entries;
    for (int i = from; i <= to; i += step)
        entries.push_back({FiveDigitId(i * 10), i});
    return entries;
}

class BTreeTest : public EngineTest {
protected:
    void Create(bool duplicates = false)
    {
        CreateTable(Table(), 30, {{5, duplicates}});
        ASSERT_TRUE(Status().ok);
        m_table = Open();
    }
    void TearDown() override
    {
        if (IsTableOpen(m_table))
            CloseTable(m_table);
        EngineTest::TearDown();
    }
    // Adds the keys i * 10 for i in from..to with record number i.
    void AddRange(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            AddKey(m_table, 1, i, Id(i * 10));
            ASSERT_TRUE(Status().ok) << i << ": " << Code();
        }
    }
    // Closes the table, reads the key from disk and opens the table again.
    KeyReport Examine()
    {
        Close(m_table);
        KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
        EXPECT_TRUE(key.problems.empty()) << key.problems.front();
        m_table = Open();
        return key;
    }
    // The entries of one page, straight from the file.
    std::vector<KeyEntry> PageEntries(int32_t page)
    {
        std::string bytes = ReadFileBytes(IndexFile());
        std::vector<KeyEntry> entries;
        size_t at = static_cast<size_t>(page) * 874;
        for (int i = 0; i < UInt16At(bytes, at); ++i) {
            size_t item = at + 6 + static_cast<size_t>(i) * 14;
            entries.push_back({bytes.substr(item + 9, static_cast<uint8_t>(bytes[item + 8])), Int32At(bytes, item)});
        }
        return entries;
    }
    int32_t ChildOf(int32_t page, int item)
    {
        std::string bytes = ReadFileBytes(IndexFile());
        size_t at = static_cast<size_t>(page) * 874;
        return item == 0 ? Int32At(bytes, at + 2) : Int32At(bytes, at + 6 + static_cast<size_t>(item - 1) * 14 + 4);
    }

    TableHandle m_table = nullptr;
};

TEST_F(BTreeTest, The63rdAscendingKeySplitsTheRoot31And1And31)
{
    Create();
    AddRange(1, 63);
    KeyReport key = Examine();
    EXPECT_EQ(key.highestPage, 3);
    EXPECT_EQ(key.rootPage, 3);
    EXPECT_EQ(key.height, 2);
    EXPECT_EQ(PageEntries(3), Entries(32, 32));
    EXPECT_EQ(ChildOf(3, 0), 1);
    EXPECT_EQ(ChildOf(3, 1), 2);
    EXPECT_EQ(PageEntries(1), Entries(1, 31));
    EXPECT_EQ(PageEntries(2), Entries(33, 63));
}

TEST_F(BTreeTest, AFullPageSharesWithANeighbourBeforeSplitting)
{
    Create();
    AddRange(1, 94); // pages 1 (keys 1..31) and 2 (keys 33..94, full)
    EXPECT_EQ(Examine().pageCounts, (std::vector<int32_t>{0, 31, 62, 1}));

    // Page 2 is the last child: it shares with its left neighbour. T = 63 + 31 = 94 items
    // besides the separator; each page ends with 47 and key 48 becomes the separator.
    AddRange(95, 95);
    KeyReport key = Examine();
    EXPECT_EQ(key.highestPage, 3) << "no page was allocated";
    EXPECT_EQ(PageEntries(3), Entries(48, 48));
    EXPECT_EQ(PageEntries(1), Entries(1, 47));
    EXPECT_EQ(PageEntries(2), Entries(49, 95));

    // Page 1 full, its right neighbour has room: T = 63 + 47 = 110, 55 each.
    for (int i = 0; i < 15; ++i) {
        AddKey(m_table, 1, 1000 + i, Id(i * 10 + 5));
        ASSERT_TRUE(Status().ok);
    }
    EXPECT_EQ(Examine().pageCounts, (std::vector<int32_t>{0, 62, 47, 1}));
    AddKey(m_table, 1, 2000, Id(475));
    key = Examine();
    EXPECT_EQ(key.highestPage, 3);
    EXPECT_EQ(key.pageCounts, (std::vector<int32_t>{0, 55, 55, 1}));
    EXPECT_EQ(key.entryCount, 111);
}

TEST_F(BTreeTest, UnderflowBorrowsFromARichNeighbour)
{
    Create();
    AddRange(1, 73); // pages 1 (1..31) and 2 (33..73: 41 items)
    // Page 1 drops to 30; its right neighbour lends k = (41 - 31 + 1) / 2 = 5 items through the
    // separator: 32..36 come over and 37 becomes the separator.
    DeleteKey(m_table, 1, 1, Id(10));
    ASSERT_TRUE(Status().ok);
    KeyReport key = Examine();
    EXPECT_EQ(PageEntries(1), Entries(2, 36));
    EXPECT_EQ(PageEntries(3), Entries(37, 37));
    EXPECT_EQ(PageEntries(2), Entries(38, 73));

    // The last child borrows from the left: with one more key page 1 holds 36, page 2 holds 36.
    // Delete 6 keys from page 2 so that it drops to 30: k = (36 - 31 + 1) / 2 = 3, so 35, 36
    // and the separator 37 come over and 34 becomes the separator.
    AddKey(m_table, 1, 1001, Id(15));
    for (int i = 68; i <= 73; ++i)
        DeleteKey(m_table, 1, i, Id(i * 10));
    ASSERT_TRUE(Status().ok);
    key = Examine();
    std::vector<KeyEntry> left = {{Id(15), 1001}};
    for (const KeyEntry& entry : Entries(2, 33))
        left.push_back(entry);
    EXPECT_EQ(PageEntries(1), left);
    EXPECT_EQ(PageEntries(3), Entries(34, 34));
    EXPECT_EQ(PageEntries(2), Entries(35, 67));
}

TEST_F(BTreeTest, UnderflowMergesWithAPoorNeighbourAndTheRootShrinks)
{
    Create();
    AddRange(1, 63);
    // Page 1 drops to 30, page 2 has only 31: they merge with the separator into page 1 (62
    // items); the root is left empty and page 1 becomes the root. Page 2 and then page 3 go
    // onto the free chain.
    DeleteKey(m_table, 1, 1, Id(10));
    ASSERT_TRUE(Status().ok);
    KeyReport key = Examine();
    EXPECT_EQ(key.rootPage, 1);
    EXPECT_EQ(key.height, 1);
    EXPECT_EQ(PageEntries(1), Entries(2, 63));
    EXPECT_EQ(key.freeChain, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(key.entryCount, 62);
}

TEST_F(BTreeTest, EmptiedTreeReturnsEveryPageAndReusesThem)
{
    Create();
    AddRange(1, 500);
    for (int i = 1; i <= 500; ++i) {
        DeleteKey(m_table, 1, i, Id(i * 10));
        ASSERT_TRUE(Status().ok) << i;
    }
    KeyReport key = Examine();
    EXPECT_EQ(key.rootPage, 0);
    EXPECT_EQ(key.entryCount, 0);
    EXPECT_EQ(key.freeCount, key.highestPage);
    const int32_t highest = key.highestPage;
    int32_t reused = key.firstFree;

    AddRange(1, 1);
    key = Examine();
    EXPECT_EQ(key.highestPage, highest);
    EXPECT_EQ(key.rootPage, reused);
    EXPECT_EQ(key.freeCount, highest - 1);
}

TEST_F(BTreeTest, DuplicatesAreOrderedByRecordNumber)
{
    Create(true);
    AddKey(m_table, 1, 7, "SMITH");
    AddKey(m_table, 1, 3, "SMITH");
    AddKey(m_table, 1, 5, "JONES");
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(FindKey(m_table, 1, "SMITH"), 3);
    int32_t record = 3;
    std::string key = "SMITH";
    NextKey(m_table, 1, record, key);
    EXPECT_EQ(record, 7);
    EXPECT_EQ(key, "SMITH");

    AddKey(m_table, 1, 7, "SMITH");
    EXPECT_EQ(Code(), Code::DuplicateKey) << "the same string for the same record";
    DeleteKey(m_table, 1, 5, "SMITH");
    EXPECT_EQ(Code(), Code::DeleteKeyNotFound) << "with duplicates the record number must match";
    DeleteKey(m_table, 1, 3, "SMITH");
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(FindKey(m_table, 1, "SMITH"), 7);
    EXPECT_EQ(Examine().entries, (std::vector<KeyEntry>{{"JONES", 5}, {"SMITH", 7}}));
}

TEST_F(BTreeTest, WithoutDuplicatesTheStringAloneDecides)
{
    Create();
    AddKey(m_table, 1, 1, "00001");
    AddKey(m_table, 1, 2, "00001");
    EXPECT_EQ(Code(), Code::DuplicateKey);
    EXPECT_EQ(Examine().entries, (std::vector<KeyEntry>{{"00001", 1}}));
    DeleteKey(m_table, 1, 99, "00001");
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(Examine().entryCount, 0);
    DeleteKey(m_table, 1, 1, "00001");
    EXPECT_EQ(Code(), Code::DeleteKeyNotFound);
}

TEST_F(BTreeTest, KeysCompareAsUnsignedBytesShorterFirst)
{
    Create();
    const char* keys[] = {"z", "\xe9", "AB", "ABC", "AC", "", "A\x01"};
    int32_t record = 0;
    for (const char* key : keys)
        AddKey(m_table, 1, ++record, key);
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(Examine().entries,
        (std::vector<KeyEntry>{{"", 6}, {"A\x01", 7}, {"AB", 3}, {"ABC", 4}, {"AC", 5}, {"z", 1}, {"\xe9", 2}}));
}

} // namespace
} // namespace zeb::test
