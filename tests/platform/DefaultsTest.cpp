/*
 * Checks that TDefaults keeps its settings through an INI file: the values it is built with, Save
 * writing every key in a fixed section order while keeping sections it does not own, and Load
 * taking what it can from broken, older or locale-dependent files. The FixedDisplay fixture
 * installs display metrics before each test and resets them after, because the admin font height
 * is derived from the screen width and measured text widths. Save failures go to a
 * ScriptedInteraction so their message boxes can be inspected. The recent-file lists are checked
 * separately for their move-to-top order.
 */
#include "platform/Defaults.h"
#include "platform/StringRoutines.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::ScriptedInteraction;
using test::TempDir;
using test::WriteFileBytes;

// A display of fixed size where every character is as wide as the pixel height.
class FixedDisplay : public ::testing::Test {
protected:
    void SetUp() override { Use(1024, 768); }
    // Resetting to default metrics keeps one test's display from reaching the next.
    void TearDown() override { SetDisplayMetrics(DisplayMetrics{}); }
    static void Use(int width, int height)
    {
        DisplayMetrics metrics;
        metrics.screenWidth = width;
        metrics.screenHeight = height;
        metrics.textWidth = [](const std::string&, bool bold, bool, int h, const std::string& text) {
            // Every character is h wide, or 1.2 h in bold, so ten characters of height 15 measure
            // 150, which is the figure ConstructionDefaults relies on.
            return text.size() * h * (bold ? 1.2 : 1.0);
        };
        SetDisplayMetrics(metrics);
    }
    TempDir dir;
};

TEST_F(FixedDisplay, ConstructionDefaults)
{
    const TDefaults d;
    // The screen size stays 640 by 480 although the fixture reports 1024 by 768, so the stored
    // screen size is not taken from the display.
    EXPECT_EQ(d.ScreenWidth, 640);
    EXPECT_EQ(d.ScreenHeight, 480);
    EXPECT_EQ(d.ScreenFont, (TFontSetting{"MS Sans Serif", -15, 0, 0, false, false}));
    EXPECT_EQ(d.OutputFont, (TFontSetting{"Times New Roman", 0, 11, 0, false, false}));
    // 0.14 * 1024 = 143.36: ten characters of height 15 are 150 wide, of 14 only 140.
    EXPECT_EQ(d.AdminFont.Height, 15);
    EXPECT_EQ(d.MaxMissingItems, 0);
    EXPECT_EQ(d.LastReportType, 2u);
    EXPECT_EQ(d.MissingResponses, 1u);
    EXPECT_EQ(d.Duplex, 1);
    EXPECT_TRUE(d.Collate);
    EXPECT_FLOAT_EQ(d.TopMargin, 0.75f);
}

TEST_F(FixedDisplay, SaveWritesEveryKeyInOrder)
{
    TDefaults d;
    d.SetMaxMissingItems(10);
    const std::string path = dir.File("KORVAZEB.INI");
    ASSERT_TRUE(d.Save(path));
    // The expected text fixes section order, key spelling and number format: empty strings under
    // Reports are written as two quotes but under Directories and the file lists as nothing, and
    // 0.75 keeps its decimals.
    const std::string expected =
        "[Screen]\nWidth=640\nHeight=480\n"
        "[Directories]\nData=\nImport=\nOutput=\n"
        "[Screen Font]\nName=MS Sans Serif\nHeight=-15\nColor=0\nBold=0\nItalic=0\n"
        "[Admin Font]\nName=Arial\nHeight=15\nColor=0\nBold=0\nItalic=0\nResolution=1024x768\n"
        "[Images]\nShow=1\n"
        "[Output Font]\nName=Times New Roman\nSize=11\nColor=0\nBold=0\nItalic=0\n"
        "[Data Files]\n1=\n2=\n3=\n4=\n"
        "[Output Files]\n1=\n2=\n3=\n4=\n"
        "[Backup]\nEnabled=1\nDays=10\n"
        "[Administration]\nLanguage=0\n"
        "[Reports]\nLast Type=2\nLanguage=0\nMissing Responses=1\nMaximum Missing Items=10\n"
        "LeftMargin=1\nRightMargin=1\nTopMargin=0.75\nBottomMargin=0.75\nPaperType=''\nOrientation=0\n"
        "PaperBin=''\nDuplex=1\nCopies=1\nDefaultPrinter=''\nCollate=1\nSendToPrinter=0\n";
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(FixedDisplay, TrickyValuesSurviveSaveAndLoad)
{
    TDefaults d;
    // Leading and trailing spaces and both kinds of quotes must survive the quoting Save applies.
    d.DefaultPrinter = "  'HP' LaserJet \"4\"  ";
    d.PaperBin = " ";
    d.PaperType = "A4";
    d.DataFiles = {"/data/a b.DAT", "/x/it's.DAT", "", "/z.DAT"};
    d.OutputFont = {"Liberation Serif", 0, 13, 255, true, true};
    d.LeftMargin = 1.25f;
    d.BottomMargin = 0.1f;
    d.ReportLanguage = 7;
    // 4000000000 fits an unsigned field but not a signed int, so Copies must be written and read
    // as unsigned.
    d.Copies = 4000000000u;
    d.ScreenWidth = 2000;
    const std::string path = dir.File("KORVAZEB.INI");
    ASSERT_TRUE(d.Save(path));
    TDefaults back;
    back.Load(path);
    ASSERT_TRUE(back.Save(dir.File("again.ini")));
    // The loaded copy must save to the same bytes as the first save, as well as compare equal in
    // its values.
    EXPECT_EQ(ReadFileBytes(dir.File("again.ini")), ReadFileBytes(path));
    EXPECT_EQ(back.DefaultPrinter, d.DefaultPrinter);
    EXPECT_EQ(back.PaperBin, " ");
    EXPECT_TRUE(back == d);
}

TEST_F(FixedDisplay, CommaDecimalsFollowTheUserFormat)
{
    const std::string path = dir.File("KORVAZEB.INI");
    // The separator is process-wide; it is set back to '.' further down, which also lets the same
    // file be read again under a point locale.
    SetDecimalSeparator(',');
    TDefaults d;
    d.LeftMargin = 1.5f;
    ASSERT_TRUE(d.Save(path));
    EXPECT_NE(ReadFileBytes(path).find("LeftMargin=1,5\n"), std::string::npos);
    TDefaults sameLocale;
    sameLocale.Load(path);
    EXPECT_FLOAT_EQ(sameLocale.LeftMargin, 1.5f);
    SetDecimalSeparator('.');
    TDefaults pointLocale;
    pointLocale.Load(path);
    // Under a point locale "1,5" is not read as a number, so LeftMargin keeps its default of 1.
    EXPECT_FLOAT_EQ(pointLocale.LeftMargin, 1.0f);
}

TEST_F(FixedDisplay, OlderNumericPaperAndBinLoadAsNames)
{
    const std::string path = dir.File("KORVAZEB.INI");
    const struct {
        const char* stored;
        const char* paper;
        const char* bin;
    } cases[] = {
        {"9", "A4", "AUTO"}, {"5", "LEGAL", "AUTO"}, {"1", "LETTER", "UPPER"}, {"4", "LETTER", "MANUAL"},
        {"17", "11X17", "AUTO"}, {"99999999999999999999", "LETTER", "AUTO"}, {"'B5'", "B5", "B5"},
    };
    // Each stored value goes into both PaperType and PaperBin; numbers from older files map to
    // names, a number with no name, even one too large for any integer, falls back to LETTER and
    // AUTO, and a quoted value is taken as the name itself.
    for (const auto& c : cases) {
        WriteFileBytes(path, std::string("[Reports]\nPaperType=") + c.stored + "\nPaperBin=" + c.stored + "\n");
        TDefaults d;
        d.Load(path);
        EXPECT_EQ(d.PaperType, c.paper) << c.stored;
        EXPECT_EQ(d.PaperBin, c.bin) << c.stored;
    }
    WriteFileBytes(path, "[Reports]\nPaperType=9\n");
    TDefaults d;
    d.Load(path);
    ASSERT_TRUE(d.Save(path));
    // The converted name is written back quoted, so the numeric form does not come back after a
    // save.
    EXPECT_NE(ReadFileBytes(path).find("PaperType='A4'\n"), std::string::npos);
}

TEST_F(FixedDisplay, FoldersMustExistAndBecomeFullPaths)
{
    const std::string path = dir.File("KORVAZEB.INI");
    WriteFileBytes(path, "[Directories]\nData=" + dir.Path() + "/gone\nImport=" + dir.Path() + "/./\nOutput=\n");
    TDefaults d;
    d.Load(path);
    // A folder that does not exist is cleared, and "/./" is normalised to the folder with one
    // trailing slash; an empty entry stays empty.
    EXPECT_EQ(d.DataDir, "");
    EXPECT_EQ(d.ImportDir, dir.Path() + "/");
    EXPECT_EQ(d.OutputDir, "");
}

TEST_F(FixedDisplay, AdminFontHeightFollowsTheResolution)
{
    const std::string path = dir.File("KORVAZEB.INI");
    WriteFileBytes(path, "[Admin Font]\nHeight=40\nResolution=1024x768\nBold=1\n");
    TDefaults same;
    same.Load(path);
    // The stored height is kept only because its resolution matches the 1024 by 768 the fixture
    // reports; at 800x600 it is derived again, giving the same 15 as ConstructionDefaults.
    EXPECT_EQ(same.AdminFont.Height, 40);
    EXPECT_TRUE(same.AdminFont.Bold);

    WriteFileBytes(path, "[Admin Font]\nHeight=40\nResolution=800x600\n");
    TDefaults changed;
    changed.Load(path);
    EXPECT_EQ(changed.AdminFont.Height, 15);
}

TEST_F(FixedDisplay, StoredFalseStyleDoesNotRemoveABoldDefault)
{
    const std::string path = dir.File("KORVAZEB.INI");
    WriteFileBytes(path, "[Output Font]\nBold=0\nItalic=1\n");
    TDefaults d;
    d.OutputFont.Bold = true;
    d.Load(path);
    // A stored 0 does not clear a style that is already true, while a stored 1 does set one.
    EXPECT_TRUE(d.OutputFont.Bold);
    EXPECT_TRUE(d.OutputFont.Italic);
}

TEST_F(FixedDisplay, BrokenFilesLoadWhatTheyCan)
{
    const std::string path = dir.File("KORVAZEB.INI");
    // The malformed header "[Screen" does not open the Screen section, so its Width=800 is not
    // taken; " 1000 " is read with its spaces trimmed; the Last Type line has no final newline.
    std::string garbage = "\x01\x02garbage line\n[Screen\nWidth=800\n=novalue\n[Screen]\nWidth= 1000 \n"
                          "Height=99999999999\nWidth=1200\n[Reports]\nLeftMargin=abc\nTopMargin=\n"
                          "Copies=-1\nLast Type=3";
    garbage += std::string("\n[Data Files]\n1=") + std::string(100000, 'x') + "\n2=" + std::string(3, '\0') + "\n";
    WriteFileBytes(path, garbage);
    TDefaults d;
    d.Load(path);
    EXPECT_EQ(d.ScreenWidth, 1000);  // the first of duplicate keys wins
    EXPECT_EQ(d.ScreenHeight, 480);  // too large for its field
    EXPECT_FLOAT_EQ(d.LeftMargin, 1.0f);
    EXPECT_FLOAT_EQ(d.TopMargin, 0.75f);
    // Copies=-1 wraps to the largest unsigned 32-bit value rather than leaving the default.
    EXPECT_EQ(d.Copies, 4294967295u);
    EXPECT_EQ(d.LastReportType, 3u);
    EXPECT_EQ(d.DataFiles[0].size(), 100000u);

    TDefaults none;
    none.Load(dir.File("missing.ini"));
    // A missing file leaves every value at its constructed default.
    EXPECT_EQ(none, TDefaults());
}

TEST_F(FixedDisplay, BackupKeysUseFixedDefaults)
{
    const std::string path = dir.File("KORVAZEB.INI");
    WriteFileBytes(path, "[Screen]\nWidth=800\n");
    TDefaults d;
    d.BackupEnabled = false;
    d.BackupDays = 3;
    d.ShowImages = false;
    // Load resets the backup and image keys to fixed values even when the file names none of them.
    d.Load(path);
    EXPECT_TRUE(d.BackupEnabled);
    EXPECT_EQ(d.BackupDays, 10);
    EXPECT_TRUE(d.ShowImages);
}

TEST_F(FixedDisplay, SaveFailureSaysWhyUnderItsNumber)
{
    const std::string programData = dir.File("nothere");
    const struct {
        const char* programData;
        std::string path;
        std::string text;
    } cases[] = {
        {nullptr, dir.File("missing/KORVAZEB.INI"),
         "Save Error: " + dir.File("missing/KORVAZEB.INI") + " (the folder " + dir.File("missing") + " does not exist)"},
        {programData.c_str(), programData + "/Talvex for Windows/KORVAZEB.INI",
         "Save Error: " + programData + "/Talvex for Windows/KORVAZEB.INI (the folder " + programData +
             " named by ProgramData does not exist)"},
    };
    const char* kept = std::getenv("ProgramData");
    const std::string before = kept ? kept : "";
    for (const auto& c : cases) {
        ScriptedInteraction interaction;
        ScopedInteraction scope(interaction);
        // ProgramData is set or removed for the case and restored before any assertion, because a
        // failing ASSERT_EQ returns early and would leave the variable changed for later tests.
        if (c.programData)
            setenv("ProgramData", c.programData, 1);
        else
            unsetenv("ProgramData");
        EXPECT_FALSE(TDefaults().Save(c.path));
        if (kept)
            setenv("ProgramData", before.c_str(), 1);
        else
            unsetenv("ProgramData");
        ASSERT_EQ(interaction.Messages().size(), 1u);
        const MessageRequest& box = interaction.Messages()[0];
        // The text names the full path and why its folder is missing, whether that folder was
        // given directly or named by ProgramData.
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.type, MessageType::Error);
        EXPECT_EQ(box.buttons, unsigned(ButtonCancel));
        EXPECT_EQ(box.helpContext, 2543);
    }
}

TEST_F(FixedDisplay, SaveKeepsOtherContentAndReplacesAtomically)
{
    const std::string path = dir.File("KORVAZEB.INI");
    WriteFileBytes(path, "[Mine]\nKeep=yes\n[Screen]\nWidth=700\n");
    TDefaults d;
    d.Load(path);
    ASSERT_TRUE(d.Save(path));
    const std::string saved = ReadFileBytes(path);
    // rfind at position 0 checks that the unknown section is still at the very start of the file.
    EXPECT_EQ(saved.rfind("[Mine]\nKeep=yes\n", 0), 0u);
    EXPECT_NE(saved.find("Width=700"), std::string::npos);
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // Only the INI file remains in the folder, so Save left no temporary file after replacing it.
    EXPECT_EQ(files, 1);
}

// An existing name moves to the top, a new one pushes the last off, an empty name changes nothing,
// and names differing only in case stay distinct entries.
TEST(RecentFiles, AddPutsTheNameOnTopOnce)
{
    const struct {
        std::array<std::string, 4> before;
        const char* name;
        std::array<std::string, 4> after;
    } cases[] = {
        {{"A", "B", "C", "D"}, "B", {"B", "A", "C", "D"}},
        {{"A", "B", "C", "D"}, "E", {"E", "A", "B", "C"}},
        {{"A", "B", "C", "D"}, "", {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, "A", {"A", "B", "C", "D"}},
        {{"A", "B", "C", "D"}, "D", {"D", "A", "B", "C"}},
        {{"A", "", "", ""}, "b", {"b", "A", "", ""}},
        {{"a", "B", "", ""}, "A", {"A", "a", "B", ""}},
    };
    for (const auto& c : cases) {
        TDefaults d;
        d.DataFiles = c.before;
        d.AddRecentDataFile(c.name);
        EXPECT_EQ(d.DataFiles, c.after) << "adding '" << c.name << "'";
        d.OutputFiles = c.before;
        // The output list must follow exactly the same rules as the data list.
        d.AddRecentOutputFile(c.name);
        EXPECT_EQ(d.OutputFiles, c.after);
    }
}

} // namespace
} // namespace zeb
