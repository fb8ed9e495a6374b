#pragma once
// Tests of tables shared between stations: the engine started in network mode (8 page
// buffers, as the program starts it) and a fresh temporary folder. Each station is its own
// OpenTable of the same table, with its own file handles, so two stations of one process lock
// against each other as two programs would. The waits between lock attempts, the first
// station number tried and the file system are put back after every test.

#include "engine/Coordination.h"
#include "engine/Engine.h"
#include "engine/RegionLocks.h"
#include "engine/TableState.h"

#include "EngineFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb::test {

class NetworkTest : public EngineTest {
protected:
    int StartMode() const override { return engine::NetworkMode; }
    void TearDown() override
    {
        EngineTest::TearDown();
        engine::SetLockSleeper(nullptr);
        engine::SetStationChooser(nullptr);
        engine::SetFileSystem(nullptr);
    }

    std::string CoordinationFile(const std::string& base = "RESP") const { return Dir().File(base + ".DIA"); }

    // The store's table: records of 30 bytes, one key of length 5 without duplicates.
    void CreateStoreTable(const std::string& base = "RESP")
    {
        engine::CreateTable(Table(base), RecordBytes, {{5, false}});
        ASSERT_TRUE(engine::Status().ok) << engine::Status().code;
    }

    // A station as the program opens it: read-write, network, safe mode, coordination.
    engine::TableHandle OpenStation(const std::string& base = "RESP")
    {
        engine::TableHandle handle = nullptr;
        engine::OpenTable(handle, Table(base), false, true, true, false);
        EXPECT_TRUE(engine::Status().ok) << "open failed with " << engine::Status().code;
        return handle;
    }

    // A record whose bytes 4.. carry the identifier, so that a record can be told by its bytes.
    static std::string RecordFor(const std::string& id)
    {
        std::string record(RecordBytes, '.');
        record.replace(0, 4, 4, '\0');
        record.replace(4, id.size(), id);
        return record;
    }

    // What the store does to add a respondent: under the table lock, the record and its key.
    // Returns the record number (0 on failure, the status tells why).
    static int32_t AddUnderLock(engine::TableHandle table, const std::string& id)
    {
        engine::LockTable(table);
        if (!engine::Status().ok)
            return 0;
        std::string record = RecordFor(id);
        int32_t number = engine::AddRecord(table, record.data());
        if (engine::Status().ok)
            engine::AddKey(table, 1, number, id);
        bool ok = engine::Status().ok;
        int32_t code = engine::Status().code;
        engine::UnlockTable(table);
        if (!ok) {
            engine::status::Reset();
            engine::status::Fail(code);
            return 0;
        }
        return engine::Status().ok ? number : 0;
    }

    // Every key string of key 1 in order, read through the engine.
    static std::vector<std::string> Keys(engine::TableHandle table)
    {
        std::vector<std::string> keys;
        engine::ResetKeyCursor(table, 1);
        int32_t record = 0;
        std::string key;
        for (;;) {
            engine::NextKey(table, 1, record, key);
            if (!engine::Status().ok)
                break;
            keys.push_back(key);
        }
        return keys;
    }

    static int Station(engine::TableHandle table) { return table->network ? table->network->station : -1; }

    static constexpr int RecordBytes = 30;
};

// Replaces the wait between lock attempts by a counter, so that the attempts a request makes
// can be counted without waiting for them.
struct CountedSleeps {
    static inline int count = 0;
    static inline int milliseconds = 0;
    static void Sleep(int ms)
    {
        ++count;
        milliseconds += ms;
    }
    CountedSleeps()
    {
        count = 0;
        milliseconds = 0;
        engine::SetLockSleeper(&CountedSleeps::Sleep);
    }
    ~CountedSleeps() { engine::SetLockSleeper(nullptr); }
};

} // namespace zeb::test
