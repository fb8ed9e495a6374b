// The integrity check: a sound table has no problems; each kind of damage, made at the byte
// level, is named; the check changes nothing and sees pages still waiting in the cache.

#include "engine/Engine.h"

#include "EngineFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <functional>

namespace zeb::test {
namespace {

using namespace engine;

// Slot 0 of the data file is the header, and record n starts at byte n * 30; with 200 records that
// makes 201 slots, the 6030 bytes the first case expects.
constexpr int RecordBytes = 30;
// Page n of the index file starts at byte n * 874. The bytes of page 0 hold the key header, so the
// tree's pages are numbered from 1. A page is a 6-byte head, whose first 2 bytes are the item
// count, and 62 items of 14 bytes.
constexpr int PageBytes = 874; // one key of length 5
// In an item the cases below read offset 4 as the child link, offset 8 as the key string's length
// and offset 9 onward as its five characters.
constexpr size_t ItemBytes = 14;

class VerifyTableTest : public EngineTest {
protected:
    // 200 records with keys (root and four leaves), then records 10, 20 and 150..200 deleted
    // with their keys, which frees a page.
    void BuildSound()
    {
        CreateTable(Table(), RecordBytes, {{5, false}});
        TableHandle table = Open();
        std::string record = Record(RecordBytes, 'r');
        for (int i = 1; i <= 200; ++i) {
            int32_t number = AddRecord(table, record.data());
            AddKey(table, 1, number, Id(i));
        }
        // Records 150..200 are deleted last, so 200 heads the free chain; the next AddRecord
        // reuses it, as the first case of OnRequestEveryLiveRecordHasExactlyOneEntry expects.
        for (int i : {10, 20}) {
            DeleteKey(table, 1, i, Id(i));
            DeleteRecord(table, i);
        }
        for (int i = 150; i <= 200; ++i) {
            DeleteKey(table, 1, i, Id(i));
            DeleteRecord(table, i);
        }
        // 147 entries remain: 200 minus 2 minus 51, the EntryCount the damage cases expect.
        ASSERT_TRUE(Status().ok) << Code();
        Close(table);
        ASSERT_EQ(TableProblems(DataFile(), IndexFile()), "");
        KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
        ASSERT_GT(key.freeCount, 0);
        // With height 2 every page that holds items, other than the root, is a leaf.
        ASSERT_EQ(key.height, 2);
        m_key = key;
        // Page 0 is skipped because its bytes are the key header. The first non-empty non-root
        // page is taken as the leaf to damage.
        for (size_t page = 1; page < key.pageCounts.size(); ++page) {
            if (key.pageCounts[page] > 0 && static_cast<int32_t>(page) != key.rootPage) {
                m_leaf = static_cast<int32_t>(page);
                break;
            }
        }
    }

    // A fresh handle is opened each time, so the check reads what the damaged files hold.
    std::vector<std::string> Verify(bool recordsInKeys = false)
    {
        TableHandle table = Open();
        std::vector<std::string> problems = VerifyTable(table, recordsInKeys);
        EXPECT_TRUE(Status().ok) << Code();
        Close(table);
        return problems;
    }

    KeyReport m_key;
    int32_t m_leaf = 0;
};

// Joined puts all problems into one text, so a case only needs its phrase to appear somewhere in
// it.
std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

TEST_F(VerifyTableTest, EachKindOfDamageIsNamed)
{
    BuildSound();
    EXPECT_EQ(Verify(true), std::vector<std::string>{});
    const std::string data = ReadFileBytes(DataFile());
    const std::string index = ReadFileBytes(IndexFile());
    // The data header's first word is the head of the free chain. A free record's first 4 bytes
    // link to the next free one; a live record's are zero.
    const int32_t firstFree = Int32At(data, 0);
    const int32_t leaf = m_leaf;
    // Byte offset of the chosen leaf, the base of the page patches below.
    const int64_t leafAt = static_cast<int64_t>(leaf) * PageBytes;

    struct Case {
        const char* what;
        std::function<void(const std::string& d, const std::string& i)> damage;
        const char* problem;
    };
    // Free chain: 2 + 51 = 53 records. Index header: offset 0 is the free-page head, 4 the
    // free-page count, 16 the root page and 22 EntryCount.
    const Case cases[] = {
        {"data file longer than its header says", [](const std::string& d, const std::string&) {
             WriteFileBytes(d, ReadFileBytes(d) + "x"); }, "data: the file holds 6031 bytes, its header names 6030"},
        {"FreeCount wrong", [](const std::string& d, const std::string&) { PatchInt32(d, 4, 3); },
            "data: free chain holds 53 records, FreeCount says 3"},
        {"free chain loops", [&](const std::string& d, const std::string&) { PatchInt32(d, firstFree * RecordBytes, firstFree); },
            "data: free chain loops at record"},
        {"free chain link out of range", [&](const std::string& d, const std::string&) { PatchInt32(d, firstFree * RecordBytes, 999); },
            "data: free chain link 999 out of range"},
        {"a record neither live nor free", [](const std::string& d, const std::string&) { PatchInt32(d, 7 * RecordBytes, 77); },
            "data: record 7 is neither live nor on the free chain"},
        {"EntryCount wrong", [](const std::string&, const std::string& i) { PatchInt32(i, 22, 5); },
            "key 1: the tree holds 147 entries, EntryCount says 5"},
        {"entries out of order", [&](const std::string&, const std::string& i) { PatchByte(i, leafAt + 6 + 9, '9'); },
            "key 1: entries out of order at page"},
        {"a page less than half full", [&](const std::string&, const std::string& i) { PatchUInt16(i, leafAt, 10); },
            "is less than half full (10 items)"},
        {"a page holding more than its capacity", [&](const std::string&, const std::string& i) { PatchUInt16(i, leafAt, 70); },
            "holds 70 items, more than 62"},
        {"a key string longer than the key", [&](const std::string&, const std::string& i) { PatchByte(i, leafAt + 6 + 8, 9); },
            "has a key string longer than the key"},
        {"pages lost from the free chain", [](const std::string&, const std::string& i) {
             PatchInt32(i, 0, -1); PatchInt32(i, 4, 0); }, "pages neither in the tree nor on the free chain"},
        {"a free page also in the tree", [&](const std::string&, const std::string& i) { PatchInt32(i, 0, leaf); },
            "is in the tree and on the free chain"},
        {"a root that is not allocated", [](const std::string&, const std::string& i) { PatchInt32(i, 16, 40); },
            "key 1: header fields out of range"},
        {"an inner item without a child", [&](const std::string&, const std::string& i) {
             // Zeroes the child link of the root's first item, so the root holds an item that
             // reads as a leaf item among inner ones.
             PatchInt32(i, static_cast<int64_t>(Int32At(ReadFileBytes(i), 16)) * PageBytes + 6 + 4, 0); },
            "mixes leaf and inner items"},
    };
    // Each case starts again from the sound bytes, so no damage carries over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(DataFile(), data);
        WriteFileBytes(IndexFile(), index);
        c.damage(DataFile(), IndexFile());
        std::string found = Joined(Verify());
        EXPECT_NE(found.find(c.problem), std::string::npos) << found;
        // The independent reader agrees that the table is damaged.
        EXPECT_NE(TableProblems(DataFile(), IndexFile()), "");
    }
}

TEST_F(VerifyTableTest, OnRequestEveryLiveRecordHasExactlyOneEntry)
{
    BuildSound();
    TableHandle table = Open();
    std::string record = Record(RecordBytes, 's');
    struct Case {
        const char* what;
        std::function<void(TableHandle)> change;
        std::function<void(TableHandle)> undo;
        const char* problem;
    };
    const Case cases[] = {
        {"a record without an entry", [&](TableHandle t) { AddRecord(t, record.data()); },
            [](TableHandle t) { DeleteRecord(t, 200); }, "key 1: live record 200 has no entry"},
        {"a record with two entries", [](TableHandle t) { AddKey(t, 1, 5, "X0005"); },
            [](TableHandle t) { DeleteKey(t, 1, 5, "X0005"); }, "key 1: live record 5 has more than one entry"},
        {"an entry naming a deleted record", [](TableHandle t) { AddKey(t, 1, 10, "Y0010"); },
            [](TableHandle t) { DeleteKey(t, 1, 10, "Y0010"); }, "key 1: an entry names record 10, which is not a live record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(table);
        ASSERT_TRUE(Status().ok) << Code();
        // The check of live records against entries runs only when it is asked for, so each of
        // these tables counts as sound without it.
        EXPECT_EQ(VerifyTable(table, false), std::vector<std::string>{}) << "sound without the request";
        EXPECT_EQ(VerifyTable(table, true), std::vector<std::string>{c.problem});
        // Each undo restores the table, so the next case starts from a sound one.
        c.undo(table);
        ASSERT_TRUE(Status().ok) << Code();
        EXPECT_EQ(VerifyTable(table, true), std::vector<std::string>{});
    }
    Close(table);
}

TEST_F(VerifyTableTest, TheCheckChangesNothingAndSeesCachedPages)
{
    BuildSound();
    TableHandle table = Open();
    // Pages changed in the cache but not yet written: the files alone are out of date.
    for (int i = 300; i < 320; ++i)
        AddKey(table, 1, 1, Id(i));
    ASSERT_TRUE(Status().ok);
    std::string data = ReadFileBytes(DataFile());
    std::string index = ReadFileBytes(IndexFile());
    EXPECT_EQ(VerifyTable(table, false), std::vector<std::string>{});
    // The check writes nothing: both files keep their bytes.
    EXPECT_EQ(ReadFileBytes(DataFile()), data);
    EXPECT_EQ(ReadFileBytes(IndexFile()), index);
    Close(table);
    // After Close the cached pages are in the files, and the independent reader finds them sound.
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");

    // In safe mode records added inside a transaction wait to be written with its commit: they
    // count as there (the file is shorter than the header says until then).
    OpenTable(table, Table(), false, false, true, false);
    ASSERT_TRUE(Status().ok) << Status().code;
    BeginTransaction(table);
    for (int i = 400; i < 410; ++i) {
        std::string record(RecordBytes, 'r');
        // The first 4 bytes of a live record are zero, so the new records cannot be read as
        // free-chain links.
        record.replace(0, 4, 4, '\0');
        // AddRecord is evaluated first, and its record number becomes the entry's record.
        AddKey(table, 1, AddRecord(table, record.data()), Id(i));
    }
    ASSERT_TRUE(Status().ok) << Status().code;
    data = ReadFileBytes(DataFile());
    // The records are not yet in the file, yet the check counts them as there and the file is left
    // as it was.
    EXPECT_EQ(VerifyTable(table, false), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(DataFile()), data);
    CommitTransaction(table);
    ASSERT_TRUE(Status().ok) << Status().code;
    Close(table);
    EXPECT_EQ(TableProblems(DataFile(), IndexFile()), "");

    // A damaged table is reported, not repaired.
    PatchInt32(IndexFile(), 22, 1);
    // EntryCount was set to 1 just above. The damaged bytes are kept to show that the check leaves
    // them in place.
    index = ReadFileBytes(IndexFile());
    EXPECT_FALSE(Verify().empty());
    EXPECT_EQ(ReadFileBytes(IndexFile()), index);
}

} // namespace
} // namespace zeb::test
