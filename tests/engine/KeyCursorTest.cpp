/*
 * Tests the key cursor of an engine table: stepping forward and back through a key's entries,
 * where a missed find leaves it, and how it finds its place again after entries change. The
 * fixture creates a table with 30-byte records and two five-character keys; key 2 is the one the
 * tests treat as taking duplicates. Next and Prev pass m_key and m_record to the engine and return
 * what it writes back into them. Each step therefore continues from the last result, unless a test
 * overwrites those fields to stand for the caller's current entry.
 */
#include "engine/Engine.h"

#include "EngineFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zeb::test {
namespace {

using namespace engine;

class KeyCursorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CreateTable(Table(), 30, {{5, false}, {5, true}});
        m_table = Open();
    }
    void TearDown() override
    {
        // Guarded, since a failed reopen in a test leaves no open table to close.
        if (IsTableOpen(m_table))
            CloseTable(m_table);
        EngineTest::TearDown();
    }
    KeyEntry Next(int keyNumber = 1)
    {
        // m_key and m_record are both the entry the step starts from and the place the result
        // lands.
        NextKey(m_table, keyNumber, m_record, m_key);
        return {m_key, m_record};
    }
    KeyEntry Prev(int keyNumber = 1)
    {
        PrevKey(m_table, keyNumber, m_record, m_key);
        return {m_key, m_record};
    }

    TableHandle m_table = nullptr;
    int32_t m_record = 0;
    std::string m_key;
};

TEST_F(KeyCursorTest, WalksADeepTreeBothWays)
{
    // 5000 keys in random order make a tree of three levels.
    std::vector<int> numbers(5000);
    for (int i = 0; i < 5000; ++i)
        numbers[static_cast<size_t>(i)] = i * 3;
    // The fixed seed keeps the insertion order, and with it the tree's shape, the same on every
    // run.
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    for (int n : numbers)
        AddKey(m_table, 1, n + 1, Id(n));
    ASSERT_TRUE(Status().ok);
    // Closing writes the index out before its tree height is examined; the table is then reopened
    // for the walks.
    Close(m_table);
    ASSERT_EQ(ExamineIndexFile(IndexFile(), 2)[0].height, 3);
    m_table = Open();

    // The reset places the cursor before the first entry, so the first Next yields Id(0).
    ResetKeyCursor(m_table, 1);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(Next(), (KeyEntry{Id(i * 3), i * 3 + 1})) << i;
    }
    Next();
    EXPECT_EQ(Code(), Code::NoNextKey);
    EXPECT_EQ(m_key, Id(4999 * 3)) << "the caller's entry is left alone";
    // Past the end the cursor is cleared: the next step starts again at the first entry.
    EXPECT_EQ(Next(), (KeyEntry{Id(0), 1}));

    ResetKeyCursor(m_table, 1);
    for (int i = 4999; i >= 0; --i) {
        ASSERT_EQ(Prev(), (KeyEntry{Id(i * 3), i * 3 + 1})) << i;
    }
    Prev();
    EXPECT_EQ(Code(), Code::NoPrevKey);
    EXPECT_EQ(Prev(), (KeyEntry{Id(4999 * 3), 4999 * 3 + 1}));

    // Turning round in the middle.
    EXPECT_EQ(FindKey(m_table, 1, Id(300)), 301);
    // Loads the caller's entry to match the found one, so the steps below continue from 300.
    m_key = Id(300);
    m_record = 301;
    EXPECT_EQ(Next(), (KeyEntry{Id(303), 304}));
    EXPECT_EQ(Prev(), (KeyEntry{Id(300), 301}));
    EXPECT_EQ(Prev(), (KeyEntry{Id(297), 298}));
}

TEST_F(KeyCursorTest, FindMissesLeaveTheCursorBeforeTheNextGreaterEntry)
{
    for (int i = 1; i <= 200; ++i) {
        AddKey(m_table, 1, i, Id(i * 10));
        AddKey(m_table, 2, i, Id(i * 10));
    }
    ASSERT_TRUE(Status().ok);
    for (int keyNumber : {1, 2}) {
        SCOPED_TRACE(keyNumber == 1 ? "unique" : "duplicates");
        // 1005 falls between 1000 (record 100) and 1010 (record 101), so Next yields 1010.
        EXPECT_EQ(FindKey(m_table, keyNumber, Id(1005)), 0);
        EXPECT_EQ(Code(), Code::KeyNotFound);
        EXPECT_EQ(Next(keyNumber), (KeyEntry{Id(1010), 101}));

        // "00001" sorts before "00010", so the cursor sits before the first entry.
        FindKey(m_table, keyNumber, Id(1));
        EXPECT_EQ(Code(), Code::KeyNotFound);
        EXPECT_EQ(Next(keyNumber), (KeyEntry{Id(10), 1}));

        FindKey(m_table, keyNumber, Id(9999));
        EXPECT_EQ(Code(), Code::KeyNotFound);
        Next(keyNumber);
        EXPECT_EQ(Code(), Code::NoNextKey);
    }
    FindKey(m_table, 1, "");
    EXPECT_EQ(Code(), Code::KeyNotFound);
}

TEST_F(KeyCursorTest, AfterAChangeTheCursorFindsItsPlaceFromTheCallersEntry)
{
    for (int i = 1; i <= 300; ++i)
        AddKey(m_table, 1, i, Id(i * 10));
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(FindKey(m_table, 1, Id(1500)), 150);
    m_key = Id(1500);
    m_record = 150;

    // Changes elsewhere in the tree: the walk goes on from the caller's entry.
    AddKey(m_table, 1, 1000, Id(1505));
    DeleteKey(m_table, 1, 151, Id(1510));
    EXPECT_EQ(Next(), (KeyEntry{Id(1505), 1000}));
    EXPECT_EQ(Next(), (KeyEntry{Id(1520), 152}));

    // The caller's own entry is deleted: next is the first greater, previous the greatest smaller.
    DeleteKey(m_table, 1, 152, Id(1520));
    EXPECT_EQ(Next(), (KeyEntry{Id(1530), 153}));
    DeleteKey(m_table, 1, 153, Id(1530));
    // From the deleted 1530, both 1520 and 1510 are gone, so the greatest smaller entry is 1505.
    EXPECT_EQ(Prev(), (KeyEntry{Id(1505), 1000}));

    // A cursor invalidated while before the first entry starts again from the caller's entry.
    DeleteKey(m_table, 1, 1, Id(10));
    // An empty key with record 0 sorts before everything; 00010 was just deleted, so Next yields
    // 00020.
    m_key = "";
    m_record = 0;
    EXPECT_EQ(Next(), (KeyEntry{Id(20), 2}));
}

TEST_F(KeyCursorTest, WithDuplicatesTheRecordNumberPlacesTheCursor)
{
    for (int32_t record : {9, 4, 6})
        AddKey(m_table, 2, record, "SAME");
    AddKey(m_table, 2, 1, "ZZZ");
    ASSERT_TRUE(Status().ok);
    // Equal keys are ordered by record number (4, 6, 9), so the find yields the smallest, 4.
    EXPECT_EQ(FindKey(m_table, 2, "SAME"), 4);
    m_key = "SAME";
    m_record = 4;
    // Record 5 sorts between 4 and 6, after the caller's entry, so it comes next.
    AddKey(m_table, 2, 5, "SAME");
    EXPECT_EQ(Next(2), (KeyEntry{"SAME", 5}));
    EXPECT_EQ(Next(2), (KeyEntry{"SAME", 6}));
    DeleteKey(m_table, 2, 6, "SAME");
    EXPECT_EQ(Next(2), (KeyEntry{"SAME", 9}));
    EXPECT_EQ(Next(2), (KeyEntry{"ZZZ", 1}));
}

TEST_F(KeyCursorTest, EmptyKeyHasNoEntries)
{
    ResetKeyCursor(m_table, 1);
    Next();
    EXPECT_EQ(Code(), Code::NoNextKey);
    Prev();
    EXPECT_EQ(Code(), Code::NoPrevKey);
    FindKey(m_table, 1, "A");
    EXPECT_EQ(Code(), Code::KeyNotFound);
    DeleteKey(m_table, 1, 1, "A");
    EXPECT_EQ(Code(), Code::DeleteKeyNotFound);
}

} // namespace
} // namespace zeb::test
