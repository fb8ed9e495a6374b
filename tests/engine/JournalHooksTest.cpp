// The hooks the undo log of safe mode hangs on, checked with a journal that records what it is
// told: every page and header is announced before it changes, with the page still as it was
// on disk; links taken from free chains are passed on; the end of each operation is reported
// and a successful rollback replaces the failure's code.

#include "engine/ChangeJournal.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/TableState.h"

#include "EngineFixture.h"
#include "FaultFileSystem.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <map>

namespace zeb::test {
namespace {

using namespace engine;

class RecordingJournal : public ChangeJournal {
public:
    struct Image {
        int count = 0;
        int32_t leftChild = 0;
        std::vector<KeyEntry> entries;
        std::vector<int32_t> children;
    };

    bool BeforeHeaderChange(TableState&, int descriptor, int32_t link) override
    {
        headerCalls.push_back({descriptor, link});
        return true;
    }
    bool BeforePageChange(TableState&, PageBuffer& page) override
    {
        if (!pages.count(page.page)) {
            Image image;
            image.count = page.count;
            image.leftChild = page.leftChild;
            for (int i = 1; i <= page.count; ++i) {
                const PageItem& item = page.Item(i);
                image.entries.push_back({std::string(reinterpret_cast<const char*>(item.key), item.length), item.record});
                image.children.push_back(item.child);
            }
            pages[page.page] = image;
        }
        page.logged = true;
        return true;
    }
    bool BeforeLoggedPageWrite(TableState&) override
    {
        ++loggedWrites;
        return true;
    }
    bool EndOperation(TableState&, bool succeeded) override
    {
        ends.push_back(succeeded);
        return rollbackSucceeds;
    }
    void Clear()
    {
        headerCalls.clear();
        pages.clear();
        ends.clear();
    }

    std::vector<std::pair<int, int32_t>> headerCalls;
    std::map<int32_t, Image> pages;
    std::vector<bool> ends;
    int loggedWrites = 0;
    bool rollbackSucceeds = true;
};

class JournalHooksTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CreateTable(Table(), 30, {{5, false}});
        m_table = Open();
    }
    void TearDown() override
    {
        if (IsTableOpen(m_table)) {
            m_table->journal = nullptr;
            CloseTable(m_table);
        }
        EngineTest::TearDown();
    }
    void Reopen()
    {
        m_table->journal = nullptr;
        Close(m_table);
        m_table = Open();
    }
    // The page as the file holds it now.
    RecordingJournal::Image DiskPage(int32_t page)
    {
        std::string bytes = ReadFileBytes(IndexFile());
        size_t at = static_cast<size_t>(page) * 874;
        RecordingJournal::Image image;
        image.count = UInt16At(bytes, at);
        image.leftChild = Int32At(bytes, at + 2);
        for (int i = 0; i < image.count; ++i) {
            size_t item = at + 6 + static_cast<size_t>(i) * 14;
            image.entries.push_back({bytes.substr(item + 9, static_cast<uint8_t>(bytes[item + 8])), Int32At(bytes, item)});
            image.children.push_back(Int32At(bytes, item + 4));
        }
        return image;
    }
    // Every page of the table that is dirty in the cache was announced.
    void ExpectDirtyPagesAnnounced()
    {
        for (const PageBuffer* buffer : Cache().Ring()) {
            if (buffer->table == m_table && buffer->dirty) {
                EXPECT_TRUE(m_journal.pages.count(buffer->page)) << "page " << buffer->page << " changed unannounced";
            }
        }
    }
    void ExpectBeforeImagesMatchTheDisk()
    {
        for (const auto& [page, image] : m_journal.pages) {
            RecordingJournal::Image disk = DiskPage(page);
            EXPECT_EQ(image.count, disk.count) << "page " << page;
            EXPECT_EQ(image.leftChild, disk.leftChild) << "page " << page;
            EXPECT_EQ(image.entries, disk.entries) << "page " << page;
            EXPECT_EQ(image.children, disk.children) << "page " << page;
        }
    }

    TableHandle m_table = nullptr;
    RecordingJournal m_journal;
};

TEST_F(JournalHooksTest, PagesAndHeadersAreAnnouncedBeforeTheyChange)
{
    for (int i = 1; i <= 94; ++i)
        AddKey(m_table, 1, i, Id(i));
    Reopen(); // disk and cache agree; pages 1 (31 items), 2 (62, full) and root 3

    struct Step {
        const char* what;
        bool add;
        std::string key;
        std::vector<int32_t> pages;
    };
    const Step steps[] = {
        {"insert into a leaf with room", true, "0001a", {1}},
        {"insert sharing with the left neighbour", true, Id(95), {1, 2, 3}},
        {"delete from a leaf", false, Id(2), {1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Reopen();
        m_table->journal = &m_journal;
        m_journal.Clear();
        if (step.add)
            AddKey(m_table, 1, 1000, step.key);
        else
            DeleteKey(m_table, 1, 2, step.key);
        ASSERT_TRUE(Status().ok) << Code();
        std::vector<int32_t> announced;
        for (const auto& entry : m_journal.pages)
            announced.push_back(entry.first);
        EXPECT_EQ(announced, step.pages);
        ExpectBeforeImagesMatchTheDisk();
        ExpectDirtyPagesAnnounced();
        EXPECT_FALSE(m_journal.headerCalls.empty());
        for (const auto& call : m_journal.headerCalls)
            EXPECT_EQ(call, (std::pair<int, int32_t>{1, ChangeJournal::NoLink}));
        EXPECT_EQ(m_journal.ends, std::vector<bool>{true});
    }
}

TEST_F(JournalHooksTest, SplitsMergesAndFreeChainsAreAnnounced)
{
    for (int i = 1; i <= 62; ++i)
        AddKey(m_table, 1, i, Id(i));
    Reopen();

    // The root splits: two new pages, allocated at the end of the file.
    m_table->journal = &m_journal;
    AddKey(m_table, 1, 63, Id(63));
    ASSERT_TRUE(Status().ok);
    EXPECT_EQ(m_journal.pages.size(), 1u) << "only the old root existed before";
    EXPECT_EQ(m_journal.pages.count(1), 1u);
    ExpectBeforeImagesMatchTheDisk();

    // Merging back frees pages 2 and 3.
    Reopen();
    m_table->journal = &m_journal;
    m_journal.Clear();
    DeleteKey(m_table, 1, 1, Id(1));
    ASSERT_TRUE(Status().ok);
    std::vector<int32_t> announced;
    for (const auto& entry : m_journal.pages)
        announced.push_back(entry.first);
    EXPECT_EQ(announced, (std::vector<int32_t>{1, 2, 3}));
    ExpectBeforeImagesMatchTheDisk();

    // The next split takes page 3 from the free chain, whose link (2) is passed on.
    Reopen();
    m_table->journal = &m_journal;
    m_journal.Clear();
    AddKey(m_table, 1, 1, Id(1));
    AddKey(m_table, 1, 64, Id(64));
    ASSERT_TRUE(Status().ok);
    EXPECT_NE(std::find(m_journal.headerCalls.begin(), m_journal.headerCalls.end(), std::pair<int, int32_t>{1, 2}),
        m_journal.headerCalls.end());

    // Data records: the link of a record taken from the free chain.
    std::string record = EngineTest::Record(30, 'r');
    for (int i = 0; i < 3; ++i)
        AddRecord(m_table, record.data());
    DeleteRecord(m_table, 1);
    DeleteRecord(m_table, 3);
    m_journal.Clear();
    EXPECT_EQ(AddRecord(m_table, record.data()), 3);
    EXPECT_EQ(m_journal.headerCalls, (std::vector<std::pair<int, int32_t>>{{0, 1}}));
}

TEST_F(JournalHooksTest, LoggedPagesWaitForTheLog)
{
    AddKey(m_table, 1, 1, Id(1));
    Reopen();
    m_table->journal = &m_journal;
    AddKey(m_table, 1, 2, Id(2));
    EXPECT_EQ(m_journal.loggedWrites, 0);
    CloseTable(m_table);
    EXPECT_EQ(m_journal.loggedWrites, 1) << "the logged root page is written at the close";
}

TEST_F(JournalHooksTest, ARolledBackOperationReportsItsOwnCode)
{
    m_table->journal = &m_journal;
    AddKey(m_table, 1, 1, Id(1));
    std::string record = EngineTest::Record(30, 'r');
    AddRecord(m_table, record.data());
    ASSERT_TRUE(Status().ok);

    AddKey(m_table, 1, 1, Id(1));
    EXPECT_EQ(Code(), Code::AddKeyRolledBack);
    DeleteKey(m_table, 1, 1, Id(9));
    EXPECT_EQ(Code(), Code::DeleteKeyRolledBack);
    DeleteRecord(m_table, 5);
    EXPECT_EQ(Code(), Code::DeleteRecordRolledBack);
    m_table->dataHeader.firstFree = 7; // a damaged free chain
    AddRecord(m_table, record.data());
    EXPECT_EQ(Code(), Code::AddRecordRolledBack);
    m_table->dataHeader.firstFree = -1;

    // A rollback that fails leaves the operation's own code.
    m_journal.rollbackSucceeds = false;
    AddKey(m_table, 1, 1, Id(1));
    EXPECT_EQ(Code(), Code::DuplicateKey);
    EXPECT_EQ(m_journal.ends.back(), false);

    // Reads are no modifying operations.
    size_t ends = m_journal.ends.size();
    FindKey(m_table, 1, Id(1));
    EXPECT_EQ(m_journal.ends.size(), ends);
}

// Without an undo log, a change that fails half-way cannot be taken back: the table stays
// marked in use, so that the next open asks for a rebuild instead of trusting the index.
TEST_F(JournalHooksTest, WithoutAnUndoLogAHalfDoneChangeLeavesTheTableInUse)
{
    for (int i = 1; i <= 63; ++i)
        AddKey(m_table, 1, i, Id(i));
    Reopen(); // pages 1 (1..31), 2 (33..63), root 3 (32); cache empty

    // Deleting 32 from the root moves 31 up from page 1, which then underflows; balancing reads
    // page 2, and that read fails after pages 1 and 3 were changed.
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    fs.FailRead(3, EIO); // root, page 1, then page 2
    DeleteKey(m_table, 1, 32, Id(32));
    EXPECT_EQ(Code(), Code::FileSystemError);
    CloseTable(m_table);
    EXPECT_TRUE(Status().ok);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 1);
    OpenTable(m_table, Table(), false, false, false, false);
    EXPECT_EQ(Code(), Code::MustRebuild);

    // A failure before anything changed leaves the table clean.
    PatchByte(DataFile(), 20, 0);
    m_table = Open();
    fs.Reset();
    fs.FailRead(1, EIO);
    DeleteKey(m_table, 1, 32, Id(32));
    EXPECT_EQ(Code(), Code::FileSystemError);
    Close(m_table);
    EXPECT_EQ(ExamineDataFile(DataFile()).inUse, 0);
}

} // namespace
} // namespace zeb::test
