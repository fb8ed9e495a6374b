// The identifier limit: 99 999 respondents fit, the next one is refused and leaves nothing behind.

#include "store/ZEBStore.h"

#include "engine/Engine.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace zeb::test {
namespace {

TEST(IdentifierLimit, TheHundredThousandthRespondentIsRefused)
{
    TempDir dir;
    ScriptedInteraction ui;
    ScopedInteraction scoped(ui);
    TZEBStore store;
    const std::string db = dir.File("FULL.DAT");
    store.NewDatabase(db);

    TRespData respondent;
    respondent.LastName = "Full";
    std::string id;
    for (int n = 1; n <= 99999; ++n) {
        store.Add(respondent, id);
        ASSERT_EQ(id.size(), 5u);
    }
    EXPECT_EQ(id, "99999");
    EXPECT_EQ(store.NextID(), "100000");
    const int32_t slots = engine::RecordSlots(store.Handle());

    try {
        store.Add(respondent, id);
        FAIL() << "the 100 000th respondent was added";
    } catch (const SilentAbort&) {
        FAIL() << "silent abort";
    } catch (const ZebError& error) {
        EXPECT_EQ(error.what(), "2536|Add error: Unable to add index entry to " + db);
        EXPECT_EQ(error.EngineCode(), engine::Code::KeyTooLong);
    }
    // Nothing is left of it (not even a slot on the free chain), the error says why, and the
    // table lock was given back.
    EXPECT_TRUE(engine::VerifyTable(store.Handle(), true).empty());
    EXPECT_EQ(engine::RecordSlots(store.Handle()), slots);
    TZEBStore other;
    other.OpenDatabase(db);
    engine::LockTable(other.Handle());
    EXPECT_TRUE(engine::Status().ok);
    engine::UnlockTable(other.Handle());
    int32_t record = 0;
    std::string key;
    EXPECT_EQ(other.Last(record, key), "99999");
    other.Close();

    // A second try fails the same way.
    EXPECT_THROW(store.Add(respondent, id), ZebError);
    EXPECT_TRUE(ui.Messages().empty());

    // Deleting does not help while 99999 is in use; a rebuild renumbers and adding works again.
    for (const char* gone : {"00002", "50000"})
        store.Delete(gone, store.Find(gone));
    EXPECT_THROW(store.Add(respondent, id), ZebError);
    store.RebuildDatabase(db);
    store.OpenDatabase(db);
    EXPECT_EQ(store.Last(record, key), "99997");
    store.Add(respondent, id);
    EXPECT_EQ(id, "99998");
    EXPECT_TRUE(engine::VerifyTable(store.Handle(), true).empty());
}

} // namespace
} // namespace zeb::test
