// The keyed store: identifiers, scrambled records, numbered errors, the retry questions and
// the rebuild of a store's table.

#include "store/Scramble.h"
#include "store/WinStore.h"

#include "engine/Engine.h"
#include "engine/RegionLocks.h"
#include "engine/TableState.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include "FaultFileSystem.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zeb::test {
namespace {

// Record length of the test table; Slot also uses it as the size of each slot in the data file.
constexpr int32_t Length = 60;

// A record of the test store: four zero bytes, then every byte value in turn from `seed`.
std::vector<uint8_t> RecordFrom(uint8_t seed)
{
    // Bytes 0 to 3 stay zero from value-initialization; byte i is seed + i modulo 256, so with
    // seed 1 byte 4 is 5 and byte 59 is 60.
    std::vector<uint8_t> record(Length);
    for (int i = 4; i < Length; ++i)
        record[static_cast<size_t>(i)] = static_cast<uint8_t>(seed + i);
    return record;
}

// The waits between lock attempts shortened, so that a refused lock is reported at once.
void NoLockWaits() { engine::SetLockSleeper([](int) {}); }

// An interaction that runs a step when a question is asked, then answers it.
class ActingInteraction : public Interaction {
public:
    // m_act may be empty; when set it runs before the answer is returned, so a step such as
    // releasing a lock takes effect before the store retries.
    ActingInteraction(std::function<void()> act, MessageResult answer) : m_act(std::move(act)), m_answer(answer) {}
    MessageResult ShowMessage(const MessageRequest& request) override
    {
        // Every question is kept so a test can count how often it was asked.
        requests.push_back(request);
        if (m_act)
            m_act();
        return m_answer;
    }
    // Never chooses a file or folder; only messages matter in these tests.
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }

    std::vector<MessageRequest> requests;

private:
    std::function<void()> m_act;
    MessageResult m_answer;
};

class WinStoreTest : public ::testing::Test {
protected:
    // Each test starts from a freshly created and opened table in its own temporary directory; the
    // engine must already be started.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsStarted());
        m_store.CreateFile(Db(), Length);
        m_store.Open(Db());
    }
    // Puts back the default lock sleeper so that shortened waits set by a test do not carry into
    // later tests.
    void TearDown() override { engine::SetLockSleeper(nullptr); }

    std::string Db() const { return m_dir.File("KEYED.DAT"); }

    // Adds a record built from seed and returns the identifier the store assigned to it.
    std::string Add(TWinStore& store, uint8_t seed)
    {
        std::string id;
        store.Add(RecordFrom(seed), id);
        return id;
    }
    // Collects identifiers in walk order, from First through Next while LastOk holds.
    std::vector<std::string> Ids(TWinStore& store)
    {
        std::vector<std::string> ids;
        int32_t record = 0;
        std::string key;
        for (std::string id = store.First(record, key); store.LastOk(); id = store.Next(record, key))
            ids.push_back(id);
        return ids;
    }
    // The bytes of a record slot in the data file.
    std::string Slot(int32_t number) const { return ReadFileBytes(Db()).substr(static_cast<size_t>(number * Length), Length); }

    // Members are built in this order and destroyed in reverse: the store closes first, then the
    // interaction scope ends, then the directory goes.
    TempDir m_dir;
    ScriptedInteraction m_ui;
    ScopedInteraction m_scoped{m_ui};
    TWinStore m_store;
};

TEST_F(WinStoreTest, IdentifiersGrowFromTheHighestInUse)
{
    int32_t record = -1;
    std::string key = "xyz";
    // On an empty table First returns an empty identifier and LastOk turns false.
    EXPECT_EQ(m_store.First(record, key), "");
    EXPECT_FALSE(m_store.LastOk());
    // The identifier is five digits with leading zeros.
    EXPECT_EQ(m_store.NextID(), "00001");

    EXPECT_EQ(Add(m_store, 1), "00001");
    EXPECT_EQ(Add(m_store, 2), "00002");
    EXPECT_EQ(Add(m_store, 3), "00003");
    EXPECT_EQ(m_store.NextID(), "00004");
    // Last gives the highest identifier and sets its record number; record numbers start at 1
    // here.
    EXPECT_EQ(m_store.Last(record, key), "00003");
    EXPECT_EQ(record, 3);

    m_store.Delete("00003", m_store.Find("00003"));
    EXPECT_EQ(m_store.NextID(), "00003") << "a deleted highest identifier is given again";
    m_store.Delete("00001", m_store.Find("00001"));
    // With 00003 and 00001 deleted, the highest in use is 00002, so the next add takes 00003 and
    // the freed 00001 is not reused.
    EXPECT_EQ(Add(m_store, 4), "00003");
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00002", "00003"}));
    EXPECT_TRUE(m_ui.Messages().empty());
}

TEST_F(WinStoreTest, RecordsAreScrambledOnDiskAndReadBackExactly)
{
    const std::vector<uint8_t> plain = RecordFrom(0);
    std::vector<uint8_t> caller = plain;
    std::string id;
    m_store.Add(caller, id);
    EXPECT_EQ(caller, plain) << "the caller's bytes are left as they were";
    const int32_t number = m_store.Find(id);

    // The slot is read straight from the file, bypassing the store.
    std::string stored = Slot(number);
    EXPECT_EQ(stored.substr(0, 4), std::string(4, '\0')) << "a live record starts with four zero bytes";
    for (int i = 4; i < Length; ++i) {
        // Every byte after the four-byte prefix is stored as its ScrambleMap image.
        EXPECT_EQ(static_cast<uint8_t>(stored[static_cast<size_t>(i)]), ScrambleMap[plain[static_cast<size_t>(i)]]);
        // The plain bytes here are the values 4 to 59, so this also checks that the map changes
        // none of them.
        EXPECT_NE(static_cast<uint8_t>(stored[static_cast<size_t>(i)]), plain[static_cast<size_t>(i)]);
    }

    // Filled with 0xEE beforehand so that a read which wrote nothing would not pass.
    std::vector<uint8_t> read(Length, 0xEE);
    m_store.LockRec(number);
    // The record is locked first, so Read runs under this store's own record lock.
    m_store.Read(read, number);
    EXPECT_EQ(read, plain);
    std::fill(read.begin(), read.end(), 0xEE);
    // ReadPastLock must give the same bytes as the locked Read.
    m_store.ReadPastLock(read, number);
    EXPECT_EQ(read, plain);

    const std::vector<uint8_t> changed = RecordFrom(100);
    caller = changed;
    m_store.Save(caller, number);
    m_store.Save(caller, number);
    EXPECT_EQ(caller, changed) << "saving twice from one buffer stores the same bytes";
    m_store.Read(read, number);
    EXPECT_EQ(read, changed);
    m_store.UnlockRec(number);
}

// The substitution is part of the file format: these values must never change.
TEST(Scramble, MapIsFixedAndItsOwnInverse)
{
    EXPECT_EQ(ScrambleMap[0x00], 0x22);
    EXPECT_EQ(ScrambleMap[0x01], 0x2D);
    EXPECT_EQ(ScrambleMap[0x5A], 0x8A);
    EXPECT_EQ(ScrambleMap[0xFF], 0xE8);
    // One byte of every value, so both passes cover the whole map.
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint8_t> twice = bytes;
    Scramble(twice);
    // After one pass the first four bytes are unchanged: Scramble leaves the four-byte prefix of a
    // record alone.
    EXPECT_EQ(std::vector<uint8_t>(twice.begin(), twice.begin() + 4), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));
    Scramble(twice);
    // A second pass restores every byte, so the substitution undoes itself.
    EXPECT_EQ(twice, bytes);
}

TEST_F(WinStoreTest, FailuresCarryTheirNumberedMessages)
{
    const std::string db = Db();
    Add(m_store, 1);
    // Returns the text of a thrown ZebError, or "(nothing thrown)" when the operation succeeds.
    auto message = [](const std::function<void()>& operation) -> std::string {
        try {
            operation();
        } catch (const ZebError& error) {
            return error.what();
        }
        return "(nothing thrown)";
    };
    const std::vector<uint8_t> record = RecordFrom(0);
    std::vector<uint8_t> buffer(Length);
    struct Case {
        std::function<void()> operation;
        std::string expected;
    };
    const std::string missing = m_dir.File("MISSING.DAT");
    // Only record 1 exists, so record 9 and identifier 00009 are missing; Delete refuses both an
    // unknown identifier and an identifier paired with the wrong record number; a record length of
    // 20 cannot be created.
    const Case cases[] = {
        {[&] { m_store.Find("00009"); }, "2540|Find error: Unable to find record in " + db},
        {[&] { m_store.Read(buffer, 9); }, "2542|Read error: Unable to read record from " + db + " (ISAM ERROR 10070)"},
        {[&] { m_store.ReadPastLock(buffer, 9); }, "2542|Read error: Unable to read record from " + db + " (ISAM ERROR 10070)"},
        {[&] { m_store.Save(record, 0); }, "2543|Save error: Unable to save changes to " + db + " (ISAM ERROR 10130)"},
        {[&] { m_store.Delete("00009", 1); }, "2538|Delete error: Unable to delete index entry from " + db},
        {[&] { m_store.Delete("00001", 2); }, "2538|Delete error: Unable to delete index entry from " + db},
        {[&] { m_store.CreateFile(m_dir.File("SHORT.DAT"), 20); },
            "2532|Create error: Unable to create " + m_dir.File("SHORT.DAT") + " (ISAM ERROR 10020)"},
        {[&] { m_store.Open(missing); }, "2533|Open error: Unable to open " + missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message(c.operation), c.expected);
    // The failed Open of a missing file closed the table opened in SetUp and left nothing open.
    EXPECT_FALSE(m_store.IsOpen()) << "a failed open leaves no table open";

    // A table that was not closed cleanly must be rebuilt; the code is shown.
    m_store.Open(db);
    m_store.Close();
    FILE* file = std::fopen(db.c_str(), "r+b");
    ASSERT_TRUE(file);
    // One byte at offset 20 of the closed file is set to 1; the next open is refused with the code
    // shown in the message.
    std::fseek(file, 20, SEEK_SET);
    std::fputc(1, file);
    std::fclose(file);
    EXPECT_EQ(message([&] { m_store.Open(db); }), "2533|Open error: Unable to open " + db + " (ISAM ERROR 10010)");

    // Without the engine nothing can be created or opened.
    engine::EngineExit();
    EXPECT_FALSE(m_store.IsStarted());
    EXPECT_EQ(message([&] { m_store.CreateFile(db, Length); }),
        "2532|Create error: Unable to create " + db + ". Database object not initialized.");
    EXPECT_EQ(message([&] { m_store.Open(db); }), "2533|Open error: Unable to open " + db + ". Database object not initialized.");
    // None of these failures asked the user anything.
    EXPECT_TRUE(m_ui.Messages().empty());
}

// Two stores in one process are two workstations: their locks exclude each other.
class TwoStationTest : public WinStoreTest {
protected:
    // The second station opens the same file after the base SetUp has created it; with waits cut
    // to nothing, a refused lock reaches the question at once.
    void SetUp() override
    {
        WinStoreTest::SetUp();
        m_other.Open(Db());
        NoLockWaits();
    }
    void TearDown() override
    {
        // The second station is closed before the base teardown restores the lock sleeper.
        m_other.Close();
        WinStoreTest::TearDown();
    }
    TWinStore m_other;
};

TEST_F(TwoStationTest, NoToTheTableLockQuestionEndsSilently)
{
    Add(m_store, 1);
    // The table lock is taken through the engine directly, so it stays held across both attempts
    // below.
    engine::LockTable(m_other.Handle());
    ASSERT_TRUE(engine::Status().ok);
    // One queued No for each of the two refused changes.
    m_ui.Answer(MessageResult::No);
    m_ui.Answer(MessageResult::No);
    std::string id;
    try {
        m_store.Add(RecordFrom(2), id);
        FAIL() << "no abort";
    } catch (const SilentAbort& abort) {
        // A No ends the change with SilentAbort, which carries the lock error code.
        EXPECT_STREQ(abort.what(), "2537|Lock error");
    }
    try {
        m_store.Delete("00001", 1);
        FAIL() << "no abort";
    } catch (const SilentAbort& abort) {
        EXPECT_STREQ(abort.what(), "2537|Lock error");
    }
    ASSERT_EQ(m_ui.Messages().size(), 2u);
    for (const MessageRequest& question : m_ui.Messages()) {
        EXPECT_EQ(question.text, Db() + " is locked by another workstation. Try again?");
        EXPECT_EQ(question.type, MessageType::Error);
        EXPECT_EQ(question.buttons, unsigned(ButtonYes | ButtonNo | ButtonHelp));
        EXPECT_EQ(question.helpContext, 2092);
    }
    engine::UnlockTable(m_other.Handle());
    // Neither refused change took place: only the first record is there.
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00001"}));
}

TEST_F(TwoStationTest, YesToTheTableLockQuestionTriesAgain)
{
    engine::LockTable(m_other.Handle());
    int asked = 0;
    // Unlocks on the second question, so the first Yes retries against a lock still held and the
    // second succeeds.
    ActingInteraction ui([&] {
        if (++asked == 2)
            engine::UnlockTable(m_other.Handle());
    }, MessageResult::Yes);
    ScopedInteraction scoped(ui);
    EXPECT_EQ(Add(m_store, 1), "00001");
    EXPECT_EQ(asked, 2);
    // The other station sees the committed add.
    EXPECT_EQ(Ids(m_other), (std::vector<std::string>{"00001"}));
}

TEST_F(TwoStationTest, RecordInUseQuestion)
{
    const std::string id = Add(m_store, 1);
    const int32_t number = m_store.Find(id);
    // The record is locked by the other station, so this store's LockRec is refused.
    m_other.LockRec(number);

    m_ui.Answer(MessageResult::No);
    try {
        m_store.LockRec(number);
        FAIL() << "no abort";
    } catch (const SilentAbort& abort) {
        EXPECT_STREQ(abort.what(), "2537|Lock error");
    }
    ASSERT_EQ(m_ui.Messages().size(), 1u);
    EXPECT_EQ(m_ui.Messages()[0].text, "This record is in use by another work station. Try again?");
    EXPECT_EQ(m_ui.Messages()[0].buttons, unsigned(ButtonYes | ButtonNo | ButtonHelp));
    EXPECT_EQ(m_ui.Messages()[0].helpContext, 2093);

    // Another station may still read it.
    std::vector<uint8_t> read(Length);
    // ReadPastLock ignores another station's record lock.
    m_store.ReadPastLock(read, number);
    EXPECT_EQ(read, RecordFrom(1));

    // The other station releases its lock while the question is shown, so one Yes is enough.
    ActingInteraction ui([&] { m_other.UnlockRec(number); }, MessageResult::Yes);
    ScopedInteraction scoped(ui);
    m_store.LockRec(number);
    EXPECT_EQ(ui.requests.size(), 1u);
    m_store.UnlockRec(number);
}

// A walk outside the table lock reads under short read locks; while another workstation keeps
// the table locked the user is asked, as for a change.
TEST_F(TwoStationTest, ReadsWhileAnotherHoldsTheTableAsk)
{
    // Each read is refused while another station holds the table lock; one No is queued for each.
    Add(m_store, 1);
    engine::LockTable(m_other.Handle());
    m_ui.Answer(MessageResult::No);
    EXPECT_THROW(m_store.Find("00001"), SilentAbort);
    int32_t record = 0;
    std::string key;
    m_ui.Answer(MessageResult::No);
    EXPECT_THROW(m_store.First(record, key), SilentAbort);
    // Both refused reads asked the same table-lock question.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>(2, Db() + " is locked by another workstation. Try again?"));

    ActingInteraction ui([&] { engine::UnlockTable(m_other.Handle()); }, MessageResult::Yes);
    ScopedInteraction scoped(ui);
    // After the unlock during the question, Find succeeds and returns record 1.
    EXPECT_EQ(m_store.Find("00001"), 1);
    EXPECT_EQ(ui.requests.size(), 1u);
}

TEST_F(TwoStationTest, ChangesElsewhereAreNoticedUntilTheNextLockPeriod)
{
    EXPECT_FALSE(m_store.ChangedElsewhere());
    Add(m_other, 1);
    // The other station's add raises the notice here but not on the station that added.
    EXPECT_TRUE(m_store.ChangedElsewhere());
    EXPECT_FALSE(m_other.ChangedElsewhere());
    // A refresh outside the table lock sees the change but leaves the notice.
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00001"}));
    // Walking without the table lock sees the new record yet keeps the notice.
    EXPECT_TRUE(m_store.ChangedElsewhere());
    {
        // Taking the table lock for the walk clears the notice once the lock is released.
        TStoreTableLock lock(m_store);
        EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00001"}));
    }
    EXPECT_FALSE(m_store.ChangedElsewhere());
    Add(m_other, 2);
    Add(m_store, 3);
    EXPECT_FALSE(m_store.ChangedElsewhere()) << "an add of its own ends the notice too";
    EXPECT_TRUE(m_other.ChangedElsewhere());
}

// Another workstation deleted an identifier and gave it to a new record: deleting by the old
// line's record number must not take the new record's identifier.
TEST_F(TwoStationTest, DeleteOfAnIdentifierGivenToAnotherRecordIsRefused)
{
    Add(m_store, 1);
    Add(m_store, 2);
    Add(m_store, 3);
    const int32_t seen = m_store.Find("00003");
    m_other.Delete("00003", m_other.Find("00003"));
    m_other.Delete("00001", m_other.Find("00001"));
    // 00003 was freed and 00002 is now the highest, so the other station's new record gets 00003
    // again.
    EXPECT_EQ(Add(m_other, 4), "00003");
    // The new 00003 sits in a different record from the one this store saw.
    ASSERT_NE(m_other.Find("00003"), seen);

    try {
        // The identifier no longer belongs to record seen, so the delete is refused with the
        // index-entry error.
        m_store.Delete("00003", seen);
        FAIL() << "nothing thrown";
    } catch (const ZebError& error) {
        EXPECT_EQ(error.what(), "2538|Delete error: Unable to delete index entry from " + Db());
    }
    // The other station's delete of 00001 stands; 00002 and the new 00003 remain untouched.
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00002", "00003"}));
    EXPECT_TRUE(engine::VerifyTable(m_store.Handle(), true).empty());
}

// A write that fails anywhere inside an add or a delete: the change is whole or not there at all,
// the message says which change failed and shows the code of its rollback, and the table lock is
// given back.
TEST_F(WinStoreTest, FailedWritesLeaveWholeRespondentsAndNoLock)
{
    for (uint8_t seed = 1; seed <= 3; ++seed)
        Add(m_store, seed);
    const std::string db = Db();
    // FaultFileSystem replaces file access for the rest of the test and fails only the write
    // number given to FailWrite.
    FaultFileSystem faults;
    ScopedFileSystem scoped(faults);
    std::map<std::string, int> outcomes;
    // After each round: the fault is cleared, the table lock is released, and the table verifies
    // clean.
    auto check = [&](const std::string& what) {
        faults.Reset();
        EXPECT_FALSE(m_store.Handle()->network->tableLocked) << what;
        EXPECT_TRUE(engine::VerifyTable(m_store.Handle(), true).empty()) << what;
    };

    // Each round fails a different write of one add; rounds where the numbered write is never
    // reached end with a successful add.
    for (int write = 1; write <= 40; ++write) {
        faults.Reset();
        faults.FailWrite(write);
        std::string id;
        try {
            m_store.Add(RecordFrom(9), id);
            ++outcomes["added"];
        } catch (const ZebError& error) {
            ++outcomes[error.what()];
        }
        check("add, write " + std::to_string(write));
    }
    EXPECT_GT(outcomes["2535|Add error: Unable to add record to " + db + " (ISAM ERROR 10003)"], 0);
    EXPECT_GT(outcomes["added"], 0);
    // Only those two outcomes appear: a whole add or the one add error.
    EXPECT_EQ(outcomes.size(), 2u) << "no other outcome";
    const int added = outcomes["added"];

    outcomes.clear();
    int deleted = 0;
    std::vector<std::string> ids = Ids(m_store);
    // Deletes the newest identifier each round and drops it from the list only when the delete
    // succeeded, so the list always matches the table.
    for (int write = 1; write <= 40 && !ids.empty(); ++write) {
        faults.Reset();
        faults.FailWrite(write);
        const std::string id = ids.back();
        const int32_t number = m_store.Find(id);
        try {
            m_store.Delete(id, number);
            ++outcomes["deleted"];
            ++deleted;
            ids.pop_back();
        } catch (const ZebError& error) {
            ++outcomes[error.what()];
        }
        check("delete, write " + std::to_string(write));
        EXPECT_EQ(Ids(m_store), ids);
    }
    EXPECT_GT(outcomes["2539|Delete error: Unable to delete data record from " + db + " (ISAM ERROR 10002)"], 0);
    EXPECT_GT(outcomes["deleted"], 0);
    EXPECT_EQ(outcomes.size(), 2u) << "no other outcome";
    // 3 records before the add rounds, plus each successful add, minus each successful delete.
    EXPECT_EQ(Ids(m_store).size(), size_t(3 + added - deleted));
}

// A batch of adds holds the table lock and commits once: another workstation sees none of it
// until the commit and all of it after. A failed add, an abandoned batch or a close undo the
// whole batch and give the lock back.
TEST_F(TwoStationTest, ABatchOfAddsIsOneChange)
{
    Add(m_store, 1);
    // While the batch is open, this store's walk sees its own uncommitted adds.
    m_store.BeginBatch();
    EXPECT_TRUE(m_store.InBatch());
    for (uint8_t seed = 2; seed <= 4; ++seed)
        Add(m_store, seed);
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00001", "00002", "00003", "00004"}));
    engine::LockTable(m_other.Handle());
    // The other station's table lock is refused with TableLockRefused while the batch is open.
    EXPECT_EQ(engine::Status().code, engine::Code::TableLockRefused) << "the batch holds the lock";
    m_store.CommitBatch();
    EXPECT_FALSE(m_store.InBatch());
    // The commit shows up as a change elsewhere for the other station, which now sees all four
    // records.
    EXPECT_TRUE(m_other.ChangedElsewhere());
    EXPECT_EQ(Ids(m_other), (std::vector<std::string>{"00001", "00002", "00003", "00004"}));

    const std::vector<std::string> committed = Ids(m_other);
    const struct {
        const char* what;
        std::function<void()> end;
    } endings[] = {
        {"abandoned", [&] { m_store.AbandonBatch(); }},
        {"closed", [&] {
             m_store.Close();
             m_store.Open(Db());
         }},
        {"a failed add",
            [&] {
                std::string id;
                // A 3-byte record does not match the 60-byte length and throws
                // std::invalid_argument, which also ends the batch.
                EXPECT_THROW(m_store.Add(std::vector<uint8_t>(3), id), std::invalid_argument);
            }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        m_store.BeginBatch();
        Add(m_store, 7);
        Add(m_store, 8);
        ending.end();
        EXPECT_FALSE(m_store.InBatch());
        engine::LockTable(m_other.Handle());
        // The other station can lock again, so the ending released the lock.
        EXPECT_TRUE(engine::Status().ok) << "the lock was given back";
        engine::UnlockTable(m_other.Handle());
        // Records 7 and 8 were undone: the other station still sees only the committed four.
        EXPECT_EQ(Ids(m_other), committed);
        EXPECT_TRUE(engine::VerifyTable(m_other.Handle(), true).empty());
    }
}

TEST_F(WinStoreTest, RebuildRenumbersInDataFileOrder)
{
    Add(m_store, 1);
    Add(m_store, 2);
    Add(m_store, 3);
    // Leaves 00001 and 00003 in the data file, with a gap between them.
    m_store.Delete("00002", m_store.Find("00002"));
    m_store.Close();

    // Both rebuild steps run on the closed table and report success.
    ASSERT_TRUE(m_store.Restructure(Db(), Length));
    ASSERT_TRUE(m_store.Reindex(Db()));
    m_store.Open(Db());
    // Identifiers are given again in data file order, so the former 00003 becomes 00002.
    EXPECT_EQ(Ids(m_store), (std::vector<std::string>{"00001", "00002"}));
    std::vector<uint8_t> read(Length);
    m_store.ReadPastLock(read, m_store.Find("00002"));
    // The record once added with seed 3 is now found under 00002 and reads back unchanged.
    EXPECT_EQ(read, RecordFrom(3)) << "scrambled bytes are copied as they are";
    EXPECT_EQ(m_store.NextID(), "00003");
    EXPECT_TRUE(engine::VerifyTable(m_store.Handle(), true).empty());

    // The store's own open table is not rebuilt.
    EXPECT_FALSE(m_store.Restructure(Db(), Length));
    EXPECT_FALSE(m_store.Reindex(Db()));
}

} // namespace
} // namespace zeb::test
