#pragma once
// A test with the engine started (single-user, 8 page buffers) and a fresh temporary folder;
// the engine is stopped again afterwards, whatever the test left open.

#include "engine/Engine.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zeb::test {

// n in five digits with leading zeros, as the keyed store writes its identifiers.
inline std::string FiveDigitId(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineInit(StartMode(), 8);
        ASSERT_TRUE(engine::Status().ok) << engine::Status().code;
    }
    // The mode the engine is started in; shared-table tests start it in network mode.
    virtual int StartMode() const { return engine::SingleUserMode; }
    void TearDown() override
    {
        if (engine::EngineStarted())
            engine::EngineExit();
    }

    // The base name of a table in the test's folder, and its files.
    std::string Table(const std::string& base = "RESP") const { return m_dir.File(base); }
    std::string DataFile(const std::string& base = "RESP") const { return m_dir.File(base + ".DAT"); }
    std::string IndexFile(const std::string& base = "RESP") const { return m_dir.File(base + ".IX"); }

    // Opens exclusively, without network or safe mode; fails the test when the open fails.
    // (Tables shared between stations: NetworkFixture.h.)
    engine::TableHandle Open(const std::string& base = "RESP", bool readOnly = false)
    {
        engine::TableHandle handle = nullptr;
        engine::OpenTable(handle, Table(base), readOnly, false, false, false);
        EXPECT_TRUE(engine::Status().ok) << "open failed with " << engine::Status().code;
        return handle;
    }

    void Close(engine::TableHandle& handle)
    {
        engine::CloseTable(handle);
        EXPECT_TRUE(engine::Status().ok) << "close failed with " << engine::Status().code;
    }

    static std::string Id(int n) { return FiveDigitId(n); }

    // A record of `length` bytes: four zero bytes, then `fill`.
    static std::string Record(int length, char fill)
    {
        std::string record(static_cast<size_t>(length), fill);
        record.replace(0, 4, 4, '\0');
        return record;
    }

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
};

inline int32_t Code() { return engine::Status().code; }

} // namespace zeb::test
