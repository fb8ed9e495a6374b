// The B-tree against an ordered in-memory model: tens of thousands of random adds, deletes,
// finds and cursor steps (fixed seed) for key lengths 1, 5 and 30, with and without duplicates,
// with the smallest page cache the engine allows. Every result is compared with the model as it
// happens; after each phase the table is closed and the whole index file is read back and
// checked (order, fill of every page but the root, equal leaf depth, EntryCount, free chain,
// no page lost) and its entries compared with the model.

#include "engine/Engine.h"

#include "EngineFixture.h"
#include "TableExaminer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

namespace zeb::test {
namespace {

using namespace engine;

struct Config {
    int keyLength;
    bool duplicates;
};

std::string ConfigName(const ::testing::TestParamInfo<Config>& info)
{
    return "Length" + std::to_string(info.param.keyLength) + (info.param.duplicates ? "Duplicates" : "Unique");
}

using Entry = std::pair<std::string, int32_t>;

// The entries of one key and the position of its cursor, as the engine should have them.
class Model {
public:
    explicit Model(bool duplicates) : m_duplicates(duplicates) {}

    const std::set<Entry>& Entries() const { return m_entries; }
    bool Empty() const { return m_entries.empty(); }

    // The entry with that string (without duplicates) or that exact entry (with).
    std::set<Entry>::const_iterator Match(const Entry& entry) const
    {
        auto it = m_entries.lower_bound({entry.first, m_duplicates ? entry.second : INT32_MIN});
        if (it == m_entries.end() || it->first != entry.first || (m_duplicates && it->second != entry.second))
            return m_entries.end();
        return it;
    }
    bool Add(const Entry& entry)
    {
        m_valid = false;
        if (Match(entry) != m_entries.end())
            return false;
        m_entries.insert(entry);
        return true;
    }
    bool Delete(const Entry& entry)
    {
        m_valid = false;
        auto it = Match(entry);
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }
    // The first entry after `entry` in key order (after its string, without duplicates).
    const Entry* After(const Entry& entry) const
    {
        auto it = m_entries.upper_bound({entry.first, m_duplicates ? entry.second : INT32_MAX});
        return it == m_entries.end() ? nullptr : &*it;
    }
    const Entry* Before(const Entry& entry) const
    {
        auto it = m_entries.lower_bound({entry.first, m_duplicates ? entry.second : INT32_MIN});
        return it == m_entries.begin() ? nullptr : &*std::prev(it);
    }

    // Cursor.
    void Reset()
    {
        m_valid = true;
        m_onEntry = false;
    }
    // FindKey: the record found (0 when there is none); the cursor rests on the entry, or on the
    // greatest entry before the string.
    int32_t Find(const std::string& key)
    {
        m_valid = true;
        auto it = m_entries.lower_bound({key, INT32_MIN});
        if (it != m_entries.end() && it->first == key) {
            m_onEntry = true;
            m_cursor = *it;
            return it->second;
        }
        const Entry* before = Before({key, m_duplicates ? 0 : INT32_MIN});
        m_onEntry = before != nullptr;
        if (before)
            m_cursor = *before;
        return 0;
    }
    // NextKey / PrevKey from the caller's entry: the entry expected, or null at the end.
    const Entry* Step(bool forward, const Entry& callers)
    {
        const Entry* target = nullptr;
        if (!m_valid)
            target = forward ? After(callers) : Before(callers);
        else if (!m_onEntry)
            target = m_entries.empty() ? nullptr : forward ? &*m_entries.begin() : &*m_entries.rbegin();
        else
            target = forward ? After(m_cursor) : Before(m_cursor);
        m_valid = true;
        m_onEntry = target != nullptr;
        if (target)
            m_cursor = *target;
        return target;
    }

private:
    bool m_duplicates;
    std::set<Entry> m_entries;
    bool m_valid = true;
    bool m_onEntry = false;
    Entry m_cursor;
};

class BTreeModelTest : public EngineTest, public ::testing::WithParamInterface<Config> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CreateTable(Table(), 30, {{GetParam().keyLength, GetParam().duplicates}});
        ASSERT_TRUE(Status().ok);
        m_table = Open();
    }
    void TearDown() override
    {
        if (IsTableOpen(m_table))
            CloseTable(m_table);
        EngineTest::TearDown();
    }

    std::string RandomKey()
    {
        const int length = GetParam().keyLength;
        if (!m_model.Empty() && Chance(30))
            return ExistingEntry().first;
        // Few distinct bytes, so that strings meet; 0x00 and 0xE9 test unsigned comparison.
        static const char alphabet[] = {'0', '1', 'a', 'b', '\0', '\xe9', 'z'};
        int size = Chance(80) ? length : static_cast<int>(m_random() % static_cast<unsigned>(length + 1));
        std::string key;
        for (int i = 0; i < size; ++i)
            key += alphabet[m_random() % (length == 1 ? 7 : length == 5 ? 6 : 3)];
        if (length == 1 && Chance(50))
            key = std::string(1, static_cast<char>(m_random() % 256));
        return key;
    }
    int32_t RandomRecord() { return static_cast<int32_t>(m_random() % 1000000) + 1; }
    bool Chance(unsigned percent) { return m_random() % 100 < percent; }
    Entry ExistingEntry()
    {
        // Walk a little from a random point: cheap enough for sets of a few thousand.
        auto it = m_model.Entries().lower_bound({RandomRawKey(), 0});
        if (it == m_model.Entries().end())
            it = m_model.Entries().begin();
        return *it;
    }
    std::string RandomRawKey()
    {
        std::string key;
        for (int i = 0; i < GetParam().keyLength; ++i)
            key += static_cast<char>(m_random() % 256);
        return key;
    }

    void Add()
    {
        Entry entry{RandomKey(), RandomRecord()};
        bool expected = m_model.Add(entry);
        AddKey(m_table, 1, entry.second, entry.first);
        ASSERT_EQ(Code(), expected ? 0 : Code::DuplicateKey) << Describe(entry);
    }
    void Delete()
    {
        Entry entry = !m_model.Empty() && Chance(80) ? ExistingEntry() : Entry{RandomKey(), RandomRecord()};
        if (!GetParam().duplicates && Chance(30))
            entry.second = RandomRecord(); // without duplicates the string alone decides
        bool expected = m_model.Delete(entry);
        DeleteKey(m_table, 1, entry.second, entry.first);
        ASSERT_EQ(Code(), expected ? 0 : Code::DeleteKeyNotFound) << Describe(entry);
    }
    void Find()
    {
        std::string key = RandomKey();
        int32_t expected = m_model.Find(key);
        int32_t found = FindKey(m_table, 1, key);
        ASSERT_EQ(Code(), expected ? 0 : Code::KeyNotFound) << Describe({key, 0});
        ASSERT_EQ(found, expected);
        m_callers = {key, expected};
    }
    void Walk()
    {
        if (Chance(10)) {
            m_model.Reset();
            ResetKeyCursor(m_table, 1);
            ASSERT_TRUE(Status().ok);
        }
        bool forward = Chance(50);
        int steps = 1 + static_cast<int>(m_random() % 8);
        for (int i = 0; i < steps; ++i) {
            const Entry* expected = m_model.Step(forward, m_callers);
            int32_t record = m_callers.second;
            std::string key = m_callers.first;
            if (forward)
                NextKey(m_table, 1, record, key);
            else
                PrevKey(m_table, 1, record, key);
            if (!expected) {
                ASSERT_EQ(Code(), forward ? Code::NoNextKey : Code::NoPrevKey) << Describe(m_callers);
                break;
            }
            ASSERT_EQ(Code(), 0) << Describe(m_callers);
            ASSERT_EQ((Entry{key, record}), *expected) << "from " << Describe(m_callers);
            m_callers = *expected;
        }
    }

    // One phase: `operations` random operations with the given weights (add, delete, find, walk).
    void Phase(int operations, unsigned add, unsigned remove, unsigned find)
    {
        for (int i = 0; i < operations && !HasFatalFailure(); ++i) {
            unsigned pick = static_cast<unsigned>(m_random() % 100);
            if (pick < add)
                Add();
            else if (pick < add + remove)
                Delete();
            else if (pick < add + remove + find)
                Find();
            else
                Walk();
        }
    }

    void CheckWholeTree()
    {
        Close(m_table);
        KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
        std::string problems;
        for (const std::string& problem : key.problems)
            problems += problem + "\n";
        EXPECT_EQ(problems, "");
        std::vector<KeyEntry> expected;
        for (const Entry& entry : m_model.Entries())
            expected.push_back({entry.first, entry.second});
        EXPECT_EQ(key.entries.size(), expected.size());
        EXPECT_TRUE(key.entries == expected) << "the tree's entries differ from the model";
        EXPECT_EQ(key.entryCount, static_cast<int32_t>(expected.size()));
        m_table = Open();
        m_model.Reset(); // a fresh open starts with an empty cursor
        m_maxHeight = std::max(m_maxHeight, key.height);
    }

    static std::string Describe(const Entry& entry)
    {
        std::string text = "\"";
        for (unsigned char c : entry.first) {
            if (c >= 32 && c < 127) {
                text += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                text += hex;
            }
        }
        return text + "\" #" + std::to_string(entry.second);
    }

    TableHandle m_table = nullptr;
    Model m_model{GetParam().duplicates};
    Entry m_callers;
    std::mt19937 m_random{20260511u + static_cast<unsigned>(GetParam().keyLength) * 2 + GetParam().duplicates};
    int m_maxHeight = 0;
};

TEST_P(BTreeModelTest, AgreesWithAnOrderedModel)
{
    Phase(12000, 85, 5, 5); // grow
    CheckWholeTree();
    Phase(8000, 40, 35, 15); // churn
    CheckWholeTree();
    Phase(7000, 10, 80, 5); // shrink
    CheckWholeTree();
    Phase(4000, 90, 0, 5); // grow again into the freed pages
    CheckWholeTree();
    // Everything out: the tree is empty and every page is on the free chain.
    while (!m_model.Empty() && !HasFatalFailure()) {
        Entry entry = *m_model.Entries().begin();
        m_model.Delete(entry);
        DeleteKey(m_table, 1, entry.second, entry.first);
        ASSERT_TRUE(Status().ok) << Describe(entry);
    }
    CheckWholeTree();
    Close(m_table);
    KeyReport key = ExamineIndexFile(IndexFile(), 1)[0];
    EXPECT_EQ(key.rootPage, 0);
    EXPECT_EQ(key.freeCount, key.highestPage);
    m_table = Open();
    // The phases must have built trees deep enough to split, share and merge inner pages (a
    // key of one byte without duplicates has only 257 strings).
    EXPECT_GE(m_maxHeight, GetParam().keyLength == 1 && !GetParam().duplicates ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Keys, BTreeModelTest,
    ::testing::Values(Config{1, false}, Config{1, true}, Config{5, false}, Config{5, true}, Config{30, false},
        Config{30, true}),
    ConfigName);

} // namespace
} // namespace zeb::test
