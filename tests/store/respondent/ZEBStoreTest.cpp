// The respondent store: respondents written and read back, the identity check, and the database
// file operations (new, open, rebuild, save as).

#include "store/Scramble.h"
#include "store/ZEBStore.h"

#include "engine/Engine.h"
#include "engine/RegionLocks.h"
#include "model/StoredResp.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zeb::test {
namespace {

TRespData Respondent(const std::string& last, int age)
{
    TRespData r;
    r.LastName = last;
    r.FirstName = "Ann";
    r.MiddleName = "Q";
    r.IDNumber = "123-45";
    r.Gender = "F";
    r.Age = static_cast<int16_t>(age);
    std::string responses;
    for (int i = 0; i < 96; ++i)
        responses += "12345* x"[i % 8];
    r.Responses = responses;
    for (int i = 1; i <= 8; ++i)
        r.ScaleScores[i] = i * 11 - 30;
    return r;
}

std::string Message(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const SilentAbort& abort) {
        return std::string("silent ") + abort.what();
    } catch (const ZebError& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

class ZEBStoreTest : public ::testing::Test {
protected:
    std::string Db(const std::string& base = "RESP") const { return m_dir.File(base + ".DAT"); }
    bool Exists(const std::string& name) const
    {
        struct stat info {};
        return ::stat(m_dir.File(name).c_str(), &info) == 0;
    }

    // Identifier and last name of every respondent, in identifier order.
    std::vector<std::string> Listing()
    {
        std::vector<std::string> lines;
        int32_t record = 0;
        std::string key;
        for (std::string id = m_store.First(record, key); m_store.LastOk(); id = m_store.Next(record, key)) {
            TRespData r;
            m_store.ReadPastLock(r, record);
            lines.push_back(id + " " + r.LastName.Str());
        }
        return lines;
    }

    std::string Add(const std::string& last)
    {
        std::string id;
        m_store.Add(Respondent(last, 40), id);
        return id;
    }

    void Delete(const std::string& id)
    {
        const int32_t record = m_store.Find(id);
        m_store.LockRec(record);
        m_store.Delete(id, record);
        m_store.UnlockRec(record);
    }

    // A first respondent written with another signature or version, straight through the keyed
    // store's byte operations.
    void WriteOddFirstRespondent(const std::function<void(TStoredResp&)>& change)
    {
        m_store.NewDatabase(Db());
        TStoredResp stored = ToStored(Respondent("Odd", 30));
        change(stored);
        std::string id;
        m_store.TWinStore::Add(stored, id);
        Add("Second");
        m_store.Close();
    }

    TempDir m_dir;
    ScriptedInteraction m_ui;
    ScopedInteraction m_scoped{m_ui};
    TZEBStore m_store;
};

TEST_F(ZEBStoreTest, RespondentsReadBackFieldForField)
{
    m_store.NewDatabase(m_dir.File("RESP"));
    EXPECT_EQ(m_store.FileName(), Db());
    EXPECT_TRUE(Exists("RESP.DAT") && Exists("RESP.IX") && Exists("RESP.DIA"));

    TRespData written = Respondent("Smith", 47);
    written.ScaleScores[3] = 40000; // kept as its low 16 bits
    std::string id;
    m_store.Add(written, id);
    EXPECT_EQ(id, "00001");
    m_store.Close();

    // Bytes 4..226 on disk are the scrambled stored form.
    const std::string slot = ReadFileBytes(Db()).substr(227, 227);
    TStoredResp plain = ToStored(written);
    EXPECT_EQ(slot.substr(0, 4), std::string(4, '\0'));
    for (size_t i = 4; i < 227; ++i)
        ASSERT_EQ(static_cast<uint8_t>(slot[i]), ScrambleMap[plain[i]]) << i;

    m_store.OpenDatabase(Db());
    const int32_t record = m_store.Find(id);
    m_store.LockRec(record);
    TRespData read;
    read.ScoreSource = ScoreSourceResponses;
    m_store.Read(read, record);
    EXPECT_EQ(read.LastName.Str(), "Smith");
    EXPECT_EQ(read.FirstName.Str(), "Ann");
    EXPECT_EQ(read.MiddleName.Str(), "Q");
    EXPECT_EQ(read.IDNumber.Str(), "123-45");
    EXPECT_EQ(read.Gender.Str(), "F");
    EXPECT_EQ(read.Age, 47);
    EXPECT_EQ(read.Responses.Str(), written.Responses.Str());
    EXPECT_EQ(read.ScaleScores[3], -25536);
    EXPECT_EQ(read.ScoreSource, ScoreSourceResponses) << "never stored, left as it was";
    written.ScaleScores[3] = -25536;
    EXPECT_EQ(std::memcmp(read.BodyBytes(), written.BodyBytes(), RespBodySize), 0);

    read.Age = 52;
    read.LastName = "Smythe";
    m_store.Save(read, record);
    m_store.UnlockRec(record);
    m_store.Close();
    m_store.OpenDatabase(Db());
    TRespData again;
    m_store.ReadPastLock(again, m_store.Find(id));
    EXPECT_EQ(again.LastName.Str(), "Smythe");
    EXPECT_EQ(again.Age, 52);
    EXPECT_TRUE(m_ui.Messages().empty());
}

// The lists read only the start of each record (strictly, or past another workstation's record
// lock): the fields of the list line come out as a whole read gives them, a name whose stored
// length is too long is cut as there, and nothing else of the respondent is touched.
TEST_F(ZEBStoreTest, TheListFieldsReadAsAWholeReadGivesThem)
{
    m_store.NewDatabase(Db());
    const std::string plainId = Add("M\xFCller");
    TStoredResp stored = ToStored(Respondent("Overlong", 33));
    stored[offsetof(TRespBody, FirstName)] = 200;
    std::string overlongId;
    m_store.TWinStore::Add(stored, overlongId);

    for (const bool pastLock : {false, true}) {
        for (const std::string& id : {plainId, overlongId}) {
            SCOPED_TRACE(id + (pastLock ? " past a lock" : " strictly"));
            const int32_t record = m_store.Find(id);
            TRespData whole;
            m_store.ReadPastLock(whole, record);
            TRespData listed;
            listed.Age = 99;
            listed.Responses = "55555";
            listed.ScaleScores[2] = 7;
            if (pastLock)
                m_store.ReadListFieldsPastLock(listed, record);
            else
                m_store.ReadListFields(listed, record);
            EXPECT_EQ(listed.ListText(), whole.ListText());
            EXPECT_EQ(std::memcmp(listed.BodyBytes(), whole.BodyBytes(), StoredListHeadSize), 0);
            EXPECT_EQ(listed.Age, 99);
            EXPECT_EQ(listed.Responses.Str().substr(0, 6), "55555*");
            EXPECT_EQ(listed.ScaleScores[2], 7);
        }
    }
    TRespData overlong;
    m_store.ReadListFields(overlong, m_store.Find(overlongId));
    EXPECT_EQ(overlong.FirstName.Str().size(), 25u);
    m_store.Close();
}

// The engine's link bytes are the store's business: a respondent that carries something there
// must not be stored as a deleted record.
TEST_F(ZEBStoreTest, StoredRecordsAreLiveWhateverTheLinkField)
{
    m_store.NewDatabase(Db());
    TRespData r = Respondent("Link", 30);
    r.FreeLink = 7;
    std::string id;
    m_store.Add(r, id);
    m_store.Close();
    m_store.RebuildDatabase(Db());
    m_store.OpenDatabase(Db());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"00001 Link"}));
}

TEST_F(ZEBStoreTest, EmptyDatabaseOpensWithoutAnIdentityCheck)
{
    m_store.NewDatabase(Db());
    m_store.Close();
    m_store.OpenDatabase(Db());
    EXPECT_TRUE(m_store.IsOpen());
    EXPECT_TRUE(Listing().empty());
}

TEST_F(ZEBStoreTest, DataOfAnotherProgramIsRefused)
{
    const std::string expected = "Open error: " + Db() + " does not contain ZEB data.";
    WriteOddFirstRespondent([](TStoredResp& stored) { std::memcpy(&stored[4], "\x03XYZ", 4); });
    const std::string message = Message([&] { m_store.OpenDatabase(Db()); });
    EXPECT_EQ(message, expected);
    EXPECT_EQ(SplitNumberedMessage(message).numberText, "") << "no help number";
    EXPECT_FALSE(m_store.IsOpen());

    // A table with records of another length is no respondent database either.
    m_store.CreateFile(m_dir.File("OTHER.DAT"), 100);
    EXPECT_EQ(Message([&] { m_store.OpenDatabase(m_dir.File("OTHER.DAT")); }),
        "Open error: " + m_dir.File("OTHER.DAT") + " does not contain ZEB data.");
    EXPECT_FALSE(m_store.IsOpen());
}

TEST_F(ZEBStoreTest, WrongVersionAsksForARebuildThatDoesNotRepairIt)
{
    const std::string expected = "Open error: You must rebuild " + Db() + " before continuing.";
    WriteOddFirstRespondent([](TStoredResp& stored) { stored[9] = 2; });
    EXPECT_EQ(Message([&] { m_store.OpenDatabase(Db()); }), expected);
    EXPECT_FALSE(m_store.IsOpen());
    m_store.RebuildDatabase(Db());
    EXPECT_EQ(Message([&] { m_store.OpenDatabase(Db()); }), expected);

    // Only the low byte counts.
    WriteOddFirstRespondent([](TStoredResp& stored) { stored[9] = 1; stored[10] = 7; });
    m_store.OpenDatabase(Db());
    EXPECT_TRUE(m_store.IsOpen());
}

TEST_F(ZEBStoreTest, RebuildRenumbersTheRespondentsInFileOrder)
{
    m_store.NewDatabase(Db());
    for (const char* name : {"Able", "Baker", "Charlie", "Dog"})
        Add(name);
    Delete("00002");
    m_store.Close();

    m_store.RebuildDatabase(Db());
    EXPECT_FALSE(m_store.IsOpen());
    EXPECT_FALSE(Exists("RESP.SAV"));
    EXPECT_FALSE(Exists("RESP.MSG"));
    m_store.OpenDatabase(Db());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"00001 Able", "00002 Charlie", "00003 Dog"}));
    EXPECT_EQ(Add("Easy"), "00004");
    EXPECT_TRUE(engine::VerifyTable(m_store.Handle(), true).empty());

    // The rebuild closes the open database first.
    m_store.RebuildDatabase(Db());
    m_store.OpenDatabase(Db());
    EXPECT_EQ(Listing().size(), 4u);
}

TEST_F(ZEBStoreTest, FailedRebuildSteps)
{
    EXPECT_EQ(Message([&] { m_store.RebuildDatabase(Db("NONE")); }), "3513|Unable to rebuild " + Db("NONE"));

    m_store.NewDatabase(Db());
    Add("Able");
    m_store.Close();
    const std::string data = ReadFileBytes(Db());
    // An index file that cannot be made (a folder holds its name).
    std::remove(m_dir.File("RESP.IX").c_str());
    ASSERT_EQ(::mkdir(m_dir.File("RESP.IX").c_str(), 0700), 0);
    EXPECT_EQ(Message([&] { m_store.RebuildDatabase(Db()); }), "3512|Unable to reindex " + Db());
    EXPECT_FALSE(m_store.IsOpen());
    ::rmdir(m_dir.File("RESP.IX").c_str());
    m_store.RebuildDatabase(Db());
    m_store.OpenDatabase(Db());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"00001 Able"}));

    // Not while another workstation has the database open: it keeps working in it.
    m_store.Close();
    TZEBStore other;
    other.OpenDatabase(Db());
    const std::string before = ReadFileBytes(Db());
    EXPECT_EQ(Message([&] { m_store.RebuildDatabase(Db()); }), "3513|Unable to rebuild " + Db());
    EXPECT_EQ(ReadFileBytes(Db()), before);
    std::string id;
    other.Add(Respondent("Baker", 20), id);
    EXPECT_EQ(id, "00002");
    other.Close();
}

TEST_F(ZEBStoreTest, SaveAsCopiesTheDataFileRebuildsAndOpensTheCopy)
{
    m_store.NewDatabase(Db());
    for (const char* name : {"Able", "Baker", "Charlie"})
        Add(name);
    Delete("00001");
    const std::string original = ReadFileBytes(Db());

    m_store.SaveDatabaseAs(Db("COPY"));
    EXPECT_EQ(m_store.FileName(), Db("COPY"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"00001 Baker", "00002 Charlie"}));
    EXPECT_TRUE(Exists("COPY.IX") && Exists("COPY.DIA"));
    EXPECT_EQ(ReadFileBytes(Db()), original) << "the old database is left as it was";

    // Saving onto itself does nothing.
    m_store.SaveDatabaseAs(Db("COPY"));
    EXPECT_TRUE(m_store.IsOpen());
}

// A copy taken while another workstation is half-way through a change could hold half of it:
// the copy waits for the table lock.
TEST_F(ZEBStoreTest, SaveAsWaitsForTheTableLock)
{
    m_store.NewDatabase(Db());
    Add("Able");
    TZEBStore other;
    other.OpenDatabase(Db());
    other.LockTable();
    engine::SetLockSleeper([](int) {}); // the refusal at once, without the engine's waits
    m_ui.Answer(MessageResult::No);
    EXPECT_EQ(Message([&] { m_store.SaveDatabaseAs(Db("COPY")); }), "silent 2537|Lock error");
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Db() + " is locked by another workstation. Try again?"});
    EXPECT_FALSE(Exists("COPY.DAT"));
    EXPECT_EQ(m_store.FileName(), Db()) << "the database stays open";
    engine::SetLockSleeper(nullptr);
    other.UnlockTable();
    other.Close();
    m_store.SaveDatabaseAs(Db("COPY"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"00001 Able"}));
}

// Copying over a database that a workstation has open would pull it from under that station.
TEST_F(ZEBStoreTest, SaveAsOntoADatabaseInUseIsRefused)
{
    m_store.NewDatabase(Db("BUSY"));
    Add("Busy");
    m_store.Close();
    m_store.NewDatabase(Db());
    Add("Able");

    TZEBStore other;
    other.OpenDatabase(Db("BUSY"));
    const std::string busy = ReadFileBytes(Db("BUSY"));
    const std::string message = Message([&] { m_store.SaveDatabaseAs(Db("BUSY")); });
    EXPECT_EQ(message, "Error copying " + Db() + " to " + Db("BUSY"));
    EXPECT_EQ(ReadFileBytes(Db("BUSY")), busy);
    other.Close();
}

} // namespace
} // namespace zeb::test
