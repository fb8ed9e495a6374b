#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/TableNames.h"

#include <gtest/gtest.h>

namespace zeb::engine {
namespace {

TEST(TableNames, FileNamesFromPartsAndExtensions)
{
    struct Case {
        const char* name;
        const char* data;
        const char* index;
        const char* coordination;
    };
    const Case cases[] = {
        {"/data/RESP", "/data/RESP.DAT", "/data/RESP.IX", "/data/RESP.DIA"},
        {"/data/RESP.OLD", "/data/RESP.DAT", "/data/RESP.IX", "/data/RESP.DIA"},
        // A full stop before the last separator is part of a folder name, not an extension.
        {"/v1.2/RESP", "/v1.2/RESP.DAT", "/v1.2/RESP.IX", "/v1.2/RESP.DIA"},
        // The extension begins at the first full stop of the last name.
        {"/data/RESP.A.B", "/data/RESP.DAT", "/data/RESP.IX", "/data/RESP.DIA"},
        {"RESP", "RESP.DAT", "RESP.IX", "RESP.DIA"},
        // Two parts: data and coordination from the first, the index from the second; a third
        // part (the save file of a restructure) and anything after it leave these alone.
        {"/data/RESP;/keys/IDX", "/data/RESP.DAT", "/keys/IDX.IX", "/data/RESP.DIA"},
        {"/data/RESP;/keys/IDX.X;/save/S;junk", "/data/RESP.DAT", "/keys/IDX.IX", "/data/RESP.DIA"},
        {"/data/RESP;", "/data/RESP.DAT", "/data/RESP.IX", "/data/RESP.DIA"},
    };
    for (const Case& c : cases) {
        status::Reset();
        TableFiles files;
        ASSERT_TRUE(TableFileNames(c.name, files)) << c.name;
        EXPECT_EQ(files.data, c.data) << c.name;
        EXPECT_EQ(files.index, c.index) << c.name;
        EXPECT_EQ(files.coordination, c.coordination) << c.name;
    }
    EXPECT_EQ(SplitTableName("/a/D;/b/I;/c/S").save, "/c/S");
    EXPECT_EQ(SplitTableName("/a/D;/b/I").save, "/a/D");
    EXPECT_EQ(WithExtension("/a/D", Extension::Save), "/a/D.SAV");
    EXPECT_EQ(WithExtension("/a/D.DAT", Extension::Message), "/a/D.MSG");
}

TEST(TableNames, OverlongAndEmptyNamesAreRefusedNotCut)
{
    TableFiles files;
    status::Reset();
    EXPECT_TRUE(TableFileNames("/" + std::string(MaxTableNameLength - 1, 'x'), files));
    status::Reset();
    EXPECT_FALSE(TableFileNames("/" + std::string(MaxTableNameLength, 'x'), files));
    EXPECT_EQ(Status().code, Code::PathNotFound);
    status::Reset();
    EXPECT_FALSE(TableFileNames("", files));
    EXPECT_EQ(Status().code, Code::PathNotFound);
}

} // namespace
} // namespace zeb::engine
