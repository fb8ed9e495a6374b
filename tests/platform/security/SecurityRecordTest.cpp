/*
 * Tests how TSecurity loads and stores its record: an optional password part followed by three Y/N
 * flags and a '0'. Stored records hold a salted hash. Records in the older clear form are still
 * read, upper-cased, and rewritten hashed at the next store. An unreadable record resets
 * everything to defaults, an empty file changes nothing, and a failed store throws without
 * touching the values in memory.
 */
#include "platform/ZebError.h"
#include "platform/security/PasswordHash.h"
#include "platform/security/Security.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// One record file and what loading it must leave behind.
struct RecordCase {
    const char* name;
    std::string record;
    bool readable;       // false: the defaults stand
    const char* password; // the password that must be accepted ("" = none set)
    // The three flags in record order, so "YNY0" sets the first and third.
    bool atStart, atAdminEnd, keys;
};

TEST(SecurityRecord, LoadsEveryFormAndFallsBackToDefaults)
{
    // Fifteen arbitrary bytes, built with an explicit length so the embedded NUL is kept.
    const std::string garbage("\x9f\x01\xff\x00\x10zz\x80\x7fY\x03YY0", 15);
    // Only 'Y' means true, and both checks are cleared when no password is set while the key flag
    // keeps its value. A trailing CR LF is ignored. A record under four characters, arbitrary
    // bytes, or a clear password too long to be one counts as unreadable.
    const RecordCase cases[] = {
        {"only the key lock", "NNY0", true, "", false, false, true},
        {"old clear six letters", "SECRET" "YNY0", true, "SECRET", true, false, true},
        {"old clear lower case is upper-cased", "secret" "NYN0", true, "SECRET", false, true, false},
        {"any letter but Y is false", "PASSyny0", true, "PASS", false, false, false},
        // Windows-1252 in the record, typed as UTF-8 into a box that upper-cases every letter.
        {"old clear 8-bit letters", "\xe9t\xe9 stra\xdf" "e" "NYN0", true, "\u00c9T\u00c9 STRASSE", false, true, false},
        {"checks without password are cleared", "YYY0", true, "", false, false, true},
        {"editor line end is ignored", "NNY0\r\n", true, "", false, false, true},
        {"too short to be a record", "NY0", false, "", false, false, false},
        {"random bytes", garbage, false, "", false, false, false},
        {"over-long clear password", "ABCDEFGHIJKLMNOP" "YYY0", false, "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.File("KORVAZEB.SEC"), c.record);
        TSecurity security;
        // Values that a failed read must replace with the defaults.
        security.SetPassword("OLD");
        security.CheckAtStart = security.CheckAtAdminEnd = security.DisableWindowsKeys = true;
        security.LoadSecurity(dir.File("KORVAZEB.SEC"));

        // Whether the record was read or the defaults were restored, OLD must be gone and only the
        // expected password accepted.
        EXPECT_EQ(security.HasPassword(), *c.password != '\0');
        EXPECT_TRUE(security.CheckPassword(c.password));
        EXPECT_FALSE(security.CheckPassword("OLD"));
        EXPECT_EQ(security.CheckAtStart, c.atStart);
        EXPECT_EQ(security.CheckAtAdminEnd, c.atAdminEnd);
        EXPECT_EQ(security.DisableWindowsKeys, c.keys);
    }
}

TEST(SecurityRecord, MissingRecordRestoresDefaultsEmptyRecordChangesNothing)
{
    TempDir dir;
    TSecurity security;
    security.SetPassword("KEEP");
    security.CheckAtStart = security.DisableWindowsKeys = true;

    WriteFileBytes(dir.File("empty"), "");
    // An empty file leaves password and flags as they were; a missing file restores a default
    // TSecurity.
    security.LoadSecurity(dir.File("empty"));
    EXPECT_TRUE(security.CheckPassword("KEEP"));
    EXPECT_TRUE(security.CheckAtStart);
    EXPECT_TRUE(security.DisableWindowsKeys);

    security.LoadSecurity(dir.File("missing"));
    EXPECT_EQ(security, TSecurity());
}

TEST(SecurityRecord, StoresOnlyASaltedHashThatNeverHoldsThePassword)
{
    TempDir dir;
    const std::string path = dir.File("Talvex for Windows/KORVAZEB.SEC"); // folder made on store
    TSecurity security;
    security.SetPassword("Abc123");
    security.CheckAtStart = true;
    security.DisableWindowsKeys = true;
    security.StoreSecurity(path);

    const std::string record = ReadFileBytes(path);
    // The record ends with the flags, and everything before them is the hash, which contains the
    // password in neither case.
    EXPECT_EQ(record.substr(record.size() - 4), "YNY0");
    const std::string hash = record.substr(0, record.size() - 4);
    EXPECT_TRUE(LooksLikePasswordHash(hash));
    EXPECT_EQ(hash.find("ABC123"), std::string::npos);
    EXPECT_EQ(hash.find("Abc123"), std::string::npos);

    TSecurity again;
    again.LoadSecurity(path);
    EXPECT_TRUE(again.CheckPassword("ABC123"));
    EXPECT_FALSE(again.CheckPassword("abc123")); // the form upper-cases; the check itself is exact
    EXPECT_FALSE(again.CheckPassword(""));
    EXPECT_TRUE(again.CheckAtStart);

    // Two hashes of one password differ (fresh salt), so equal passwords cannot be spotted.
    TSecurity other;
    other.SetPassword("ABC123");
    EXPECT_NE(other.PasswordHash(), again.PasswordHash());

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777 & ~0644, 0u) << "the record is readable by all users, writable by its owner";
}

TEST(SecurityRecord, PasswordIsUpperCasedAsThePasswordBoxDoes)
{
    // What the password form's box makes of each text (QString::toUpper).
    const struct {
        const char* set;
        const char* typed;
    } cases[] = {
        {"\u00e9t\u00e9", "\u00c9T\u00c9"},
        {"stra\u00dfe", "STRASSE"},
        {"\u00ff\u0161\u0153\u017e\u0192\u00b5", "\u0178\u0160\u0152\u017d\u0191\u039c"},
        {"\u00e0\u00fe\u00f7", "\u00c0\u00de\u00f7"},
    };
    for (const auto& c : cases) {
        TSecurity security;
        // SetPassword upper-cases the way the box does, so the typed form matches, including ß
        // becoming SS and µ becoming Greek capital Mu.
        security.SetPassword(c.set);
        EXPECT_TRUE(security.CheckPassword(c.typed)) << c.set;
    }
}

TEST(SecurityRecord, OldClearRecordIsRewrittenHashedAtTheNextStore)
{
    TempDir dir;
    const std::string path = dir.File("KORVAZEB.SEC");
    WriteFileBytes(path, "TOPSECRETNYN0");
    TSecurity security;
    security.LoadSecurity(path);
    EXPECT_TRUE(security.CheckPassword("TOPSECRET"));
    EXPECT_EQ(ReadFileBytes(path), "TOPSECRETNYN0") << "loading alone does not write";

    security.CheckAtAdminEnd = false;
    // Storing replaces the clear password with a hash and writes the changed admin flag, giving
    // NNN0.
    security.StoreSecurity(path);
    const std::string record = ReadFileBytes(path);
    EXPECT_EQ(record.find("TOPSECRET"), std::string::npos);
    EXPECT_EQ(record.substr(record.size() - 4), "NNN0");
    TSecurity again;
    again.LoadSecurity(path);
    EXPECT_TRUE(again.CheckPassword("TOPSECRET"));
}

TEST(SecurityRecord, CutOffHashedRecordIsUnreadable)
{
    // A record cut short anywhere must not leave a hash that no password can match, with the
    // checks read from hash characters: that would lock everybody out.
    TempDir dir;
    const std::string path = dir.File("KORVAZEB.SEC");
    TSecurity stored;
    stored.SetPassword("PW");
    stored.CheckAtStart = stored.CheckAtAdminEnd = stored.DisableWindowsKeys = true;
    stored.StoreSecurity(path);
    const std::string record = ReadFileBytes(path);
    // Cuts of 1 to 4 bytes eat into the flags and longer cuts into the hash; every length must
    // load as defaults.
    for (const std::size_t cut : {1, 2, 3, 4, 5, 6, 20, 60}) {
        SCOPED_TRACE(cut);
        WriteFileBytes(path, record.substr(0, record.size() - cut));
        TSecurity security;
        security.SetPassword("OLD");
        security.LoadSecurity(path);
        // OLD was set beforehand, so equality with a default TSecurity shows the read was
        // rejected.
        EXPECT_EQ(security, TSecurity());
    }
}

TEST(SecurityRecord, ClearingThePasswordTurnsBothChecksOffOnStore)
{
    TempDir dir;
    TSecurity security;
    security.SetPassword("PW");
    security.CheckAtStart = security.CheckAtAdminEnd = security.DisableWindowsKeys = true;
    // Storing with no password writes NNY0 and also clears both checks in memory, while the key
    // flag stays.
    security.SetPassword("");
    security.StoreSecurity(dir.File("KORVAZEB.SEC"));
    EXPECT_EQ(ReadFileBytes(dir.File("KORVAZEB.SEC")), "NNY0");
    EXPECT_FALSE(security.CheckAtStart);
    EXPECT_FALSE(security.CheckAtAdminEnd);
}

TEST(SecurityRecord, FailedStoreThrowsAndKeepsTheValues)
{
    TempDir dir;
    WriteFileBytes(dir.File("blocker"), "a file where a folder should be");
    TSecurity security;
    security.SetPassword("PW");
    security.CheckAtStart = true;
    // A file where the folder should be makes the store throw ZebError, and the values in memory
    // are unchanged.
    EXPECT_THROW(security.StoreSecurity(dir.File("blocker/KORVAZEB.SEC")), ZebError);
    EXPECT_TRUE(security.CheckAtStart);
    EXPECT_TRUE(security.CheckPassword("PW"));
}

TEST(SecurityRecord, DefaultPathIsInTheMachineWideSettingsFolder)
{
    TempDir dir;
    ::setenv("ProgramData", dir.Path().c_str(), 1);
    // With ProgramData set, the default path is a fixed subfolder of it.
    EXPECT_EQ(SecurityFilePath(), dir.Path() + "/Talvex for Windows/KORVAZEB.SEC");
    // Security() is a shared instance; RestoreDefaults at the end keeps this flag from reaching
    // other tests.
    Security().DisableWindowsKeys = true;
    Security().StoreSecurity();
    TSecurity loaded;
    // With no argument, LoadSecurity reads the same default path that StoreSecurity wrote.
    loaded.LoadSecurity();
    EXPECT_TRUE(loaded.DisableWindowsKeys);
    Security().RestoreDefaults();
    ::unsetenv("ProgramData");
}

} // namespace
} // namespace zeb
