// The rules of the three settings dialogs, without their widgets.

#include "app/QtInteraction.h"
#include "app/settings/AdminSettingsEdit.h"
#include "app/settings/FolderCaption.h"
#include "app/settings/ProgramSettingsEdit.h"
#include "app/settings/ReportSettingsEdit.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace zeb {
namespace {

using test::ScriptedInteraction;

// Builds a security object with a password and both check switches as given; tests use it as the
// starting state for Fill and as the target that GetSecurity writes back into.
TSecurity WithPassword(const std::string& password, bool atStart, bool atAdminEnd)
{
    TSecurity security;
    security.SetPassword(password);
    security.CheckAtStart = atStart;
    security.CheckAtAdminEnd = atAdminEnd;
    return security;
}

// MayClose(true) closes without a question, and so does MayClose(false) before any edit. After an
// edit, MayClose(false) asks one Ok/Cancel warning: Cancel keeps the dialog open and Ok lets it
// close.
TEST(SettingsEdit, CloseQueryAsksOnlyAfterAChange)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    ProgramSettingsEdit edit;
    edit.Fill(TDefaults(), TSecurity());
    EXPECT_TRUE(edit.MayClose(false));
    EXPECT_TRUE(script.Messages().empty());

    edit.SetBackup(false);
    EXPECT_TRUE(edit.MayClose(true)) << "Yes never asks";
    EXPECT_TRUE(script.Messages().empty());
    // The scripted Cancel is the answer to the next question, so this MayClose returns false.
    script.Answer(MessageResult::Cancel);
    EXPECT_FALSE(edit.MayClose(false));
    script.Answer(MessageResult::Ok);
    EXPECT_TRUE(edit.MayClose(false));
    // Two questions, one for each MayClose(false) after the change, both with the same text.
    ASSERT_EQ(script.Texts(), std::vector<std::string>(2, "Exit without saving changes?"));
    EXPECT_EQ(script.Messages()[0].type, MessageType::Warning);
    EXPECT_EQ(script.Messages()[0].buttons, ButtonOk | ButtonCancel);
}

// Changed is sticky. Once an edit moves a value away, moving it back does not clear the flag.
// Setting the value a control already holds is not an edit, as the first SetKeyLock(false) shows.
TEST(SettingsEdit, ChangedNeverGoesBack)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    TDefaults settings;
    settings.BackupDays = 10;
    ProgramSettingsEdit program;
    program.Fill(settings, TSecurity());
    program.EditDays("1");
    program.EditDays("10");
    EXPECT_TRUE(program.Changed());

    ReportSettingsEdit report;
    report.Fill(settings);
    report.ChooseDestination(1);
    report.ChooseDestination(0);
    EXPECT_TRUE(report.Changed());

    AdminSettingsEdit admin;
    admin.Fill(settings, TSecurity());
    admin.SetKeyLock(false);
    EXPECT_FALSE(admin.Changed()) << "the value it was given";
    admin.SetKeyLock(true);
    admin.SetKeyLock(false);
    EXPECT_TRUE(admin.Changed());
}

// Each case gives the text typed, whether a warning is expected, and the stored BackupDays. 0 and
// 90 are the bounds and pass quietly. 95, 91, -1 and 99999999 warn but are still stored. Texts
// that are not numbers ("-", "abc", "") store 0 without a warning.
TEST(ProgramSettingsEdit, BackupDaysOutsideTheRangeAreWarnedAboutAndKept)
{
    struct Case {
        const char* text;
        bool warned;
        int32_t stored;
    } cases[] = {
        {"9", false, 9},   {"95", true, 95}, {"90", false, 90}, {"0", false, 0},  {"-1", true, -1},
        {"-", false, 0},   {"abc", false, 0}, {"", false, 0},   {"91", true, 91}, {"99999999", true, 99999999},
    };
    for (const Case& c : cases) {
        ScriptedInteraction script;
        ScopedInteraction scope(script);
        ProgramSettingsEdit edit;
        edit.Fill(TDefaults(), TSecurity());
        edit.EditDays(c.text);
        EXPECT_EQ(script.Texts(), c.warned ? std::vector<std::string>{"Number of days must be between 0 and 90"}
                                           : std::vector<std::string>{})
            << c.text;
        // Only a warned case has a first message to inspect; its single button is Ok.
        if (c.warned)
            EXPECT_EQ(script.Messages()[0].buttons, ButtonOk);
        EXPECT_EQ(edit.GetSettings().BackupDays, c.stored) << c.text;
    }
}

// A set password shows as eight asterisks. The first edit keeps only what the user typed around
// them: "****XY****" gives "XY", seven asterisks (one deleted) give "", and nine give the one
// extra "*". Any such edit ends PasswordKept and counts as a change.
TEST(ProgramSettingsEdit, TypingReplacesThePlaceholderOfASetPassword)
{
    struct Case {
        const char* boxText; // the box after the user's edit of "********"
        const char* shown;
    } cases[] = {
        {"********A", "A"},  {"A********", "A"},   {"****XY****", "XY"}, {"*******", ""},
        {"", ""},            {"*********", "*"},   {"**NEW", "NEW"},     {"B", "B"},
    };
    for (const Case& c : cases) {
        ProgramSettingsEdit edit;
        edit.Fill(TDefaults(), WithPassword("SECRET", true, false));
        // Before any edit, the placeholder is shown, the stored password counts as kept, and
        // nothing is changed.
        ASSERT_EQ(edit.PasswordText(), "********");
        ASSERT_TRUE(edit.PasswordKept());
        EXPECT_FALSE(edit.Changed());
        EXPECT_EQ(edit.EditPassword(c.boxText), c.shown) << c.boxText;
        EXPECT_FALSE(edit.PasswordKept());
        EXPECT_TRUE(edit.Changed()) << c.boxText;
        // Once replaced, the box is an ordinary box.
        EXPECT_EQ(edit.EditPassword(std::string(c.shown) + "**"), std::string(c.shown) + "**");
    }

    // Without a password the box starts empty. An empty edit is no change, and typed asterisks are
    // taken literally.
    ProgramSettingsEdit none;
    none.Fill(TDefaults(), TSecurity());
    EXPECT_EQ(none.PasswordText(), "");
    none.EditPassword("");
    EXPECT_FALSE(none.Changed()) << "no password before, none now";
    EXPECT_EQ(none.EditPassword("********"), "********") << "without a password there is no placeholder";
    EXPECT_TRUE(none.Changed());
}

TEST(ProgramSettingsEdit, SecurityValuesGoBackToTheSecurityObject)
{
    // The placeholder left alone keeps the password itself (its hash is not touched).
    TSecurity security = WithPassword("SECRET", true, true);
    // The hash is saved so the test can show that the kept placeholder leaves it untouched.
    const std::string hash = security.PasswordHash();
    ProgramSettingsEdit kept;
    kept.Fill(TDefaults(), security);
    kept.SetStartCheck(false);
    kept.GetSecurity(security);
    EXPECT_EQ(security.PasswordHash(), hash);
    EXPECT_FALSE(security.CheckAtStart);
    EXPECT_TRUE(security.CheckAtAdminEnd);

    // A new password, typed in lower case, is kept upper case.
    ProgramSettingsEdit replaced;
    replaced.Fill(TDefaults(), security);
    // The first edit drops the placeholder and leaves "n"; the second is an ordinary edit to
    // "new". GetSecurity stores it in upper case, so "NEW" checks and "SECRET" no longer does.
    replaced.EditPassword("********n");
    replaced.EditPassword("new");
    replaced.GetSecurity(security);
    EXPECT_TRUE(security.CheckPassword("NEW"));
    EXPECT_FALSE(security.CheckPassword("SECRET"));

    // Emptying the box removes the password, and with it both checks, even the one the
    // administration settings had set; the start check goes off at the next idle moment.
    security.CheckAtStart = true;
    ProgramSettingsEdit cleared;
    cleared.Fill(TDefaults(), security);
    EXPECT_TRUE(cleared.StartCheckEnabled());
    cleared.EditPassword("");
    // Right after the box is emptied the start check still reads on. Only Idle turns it off and
    // disables it.
    EXPECT_TRUE(cleared.StartCheck());
    cleared.Idle();
    EXPECT_FALSE(cleared.StartCheck());
    EXPECT_FALSE(cleared.StartCheckEnabled());
    cleared.GetSecurity(security);
    EXPECT_FALSE(security.HasPassword());
    EXPECT_FALSE(security.CheckAtStart);
    EXPECT_FALSE(security.CheckAtAdminEnd);
}

// A folder picker that wanders off to another current directory before it answers.
class WanderingPicker : public Interaction {
public:
    // The value ChooseFolder returns; nullopt stands for a cancelled picker.
    std::optional<std::string> answer;
    // The folder the picker was opened at, recorded so the test can compare it with the setting.
    std::string startedAt;
    MessageResult ShowMessage(const MessageRequest&) override { return MessageResult::Ok; }
    std::optional<std::string> ChooseFile(const FileRequest&) override { return std::nullopt; }
    // Changes the working directory to "/" before answering. The test can then check that the edit
    // restores the directory the process had before.
    std::optional<std::string> ChooseFolder(const std::string&, const std::string& folder) override
    {
        startedAt = folder;
        EXPECT_EQ(chdir("/"), 0);
        return answer;
    }
};

TEST(ProgramSettingsEdit, FolderPickerStartsAtTheSettingAndLeavesTheCurrentDirectory)
{
    test::TempDir dir;
    const std::string before = std::filesystem::current_path();
    TDefaults settings;
    settings.ImportDir = dir.Path();
    WanderingPicker picker;
    ScopedInteraction scope(picker);
    ProgramSettingsEdit edit;
    edit.Fill(settings, TSecurity());

    // A cancelled picker and a picker that returns the current ImportDir both make ChooseFolder
    // return false and leave Changed false.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional(dir.Path())}) {
        picker.answer = answer;
        EXPECT_FALSE(edit.ChooseFolder(FolderKind::Import));
        EXPECT_FALSE(edit.Changed()) << "cancelled, or the same folder";
    }
    picker.answer = dir.File("reports");
    EXPECT_TRUE(edit.ChooseFolder(FolderKind::Import));
    // The picker opened at the stored ImportDir.
    EXPECT_EQ(picker.startedAt, dir.Path());
    EXPECT_TRUE(edit.Changed());
    EXPECT_EQ(edit.GetSettings().ImportDir, dir.File("reports"));
    // Only the folder of the chosen kind changes; DataDir keeps its empty default.
    EXPECT_EQ(edit.GetSettings().DataDir, "");
    // The directory the picker moved to does not outlast the call.
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

// AcceptPickedFolder takes an existing folder silently. For a missing one it asks a confirmation:
// No returns false and creates nothing, while Yes creates the nested folder ("new/reports", two
// levels) and returns true.
TEST(FolderPicker, OffersToCreateAMissingFolder)
{
    test::TempDir dir;
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    EXPECT_TRUE(AcceptPickedFolder(dir.Path()));
    EXPECT_TRUE(script.Messages().empty()) << "an existing folder is taken without a question";

    const std::string missing = dir.File("new/reports");
    script.Answer(MessageResult::No);
    EXPECT_FALSE(AcceptPickedFolder(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    script.Answer(MessageResult::Yes);
    EXPECT_TRUE(AcceptPickedFolder(missing));
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[1].type, MessageType::Confirmation);
    EXPECT_EQ(script.Texts()[1], "The folder " + missing + " does not exist.\nDo you want to create it?");

    // A file where the folder should be: reported, and the picker stays open.
    test::WriteFileBytes(dir.File("plain"), "x");
    // Yes is given, but a folder cannot be made under the plain file. The question is followed by
    // an error message, and the false result keeps the picker open.
    script.Answer(MessageResult::Yes);
    EXPECT_FALSE(AcceptPickedFolder(dir.File("plain/sub")));
    ASSERT_EQ(script.Messages().size(), 4u);
    EXPECT_EQ(script.Messages()[3].type, MessageType::Error);
}

// Captions must be set before Fill so that the stored language 1 maps to a checked choice.
TEST(AdminSettingsEdit, LanguageImagesAndAdministrationSwitches)
{
    TDefaults settings;
    settings.AdminLanguage = 1;
    AdminSettingsEdit edit;
    edit.Languages().SetCaption(1, "English (&U.S.A.)");
    edit.Languages().SetCaption(2, "English (&International)");
    edit.Fill(settings, TSecurity());
    EXPECT_EQ(edit.Language(), 1);
    // Without a password the administration end check cannot be switched.
    EXPECT_FALSE(edit.AdminEndCheckEnabled()) << "no password";
    // Choosing the language already checked is not a change.
    edit.ChooseLanguage(1);
    EXPECT_FALSE(edit.Changed());
    edit.ChooseLanguage(0);
    edit.SetImages(false);
    edit.SetKeyLock(true);
    EXPECT_TRUE(edit.Changed());
    const TDefaults result = edit.GetSettings();
    EXPECT_EQ(result.AdminLanguage, 0u);
    EXPECT_FALSE(result.ShowImages);
    // GetSecurity copies the key lock into DisableWindowsKeys. CheckAtAdminEnd stays off, since
    // this dialog had no password when it was filled.
    TSecurity security = WithPassword("SECRET", false, false);
    edit.GetSecurity(security);
    EXPECT_TRUE(security.DisableWindowsKeys);
    EXPECT_FALSE(security.CheckAtAdminEnd);

    // Filled with a password, the end check becomes switchable, and turning it on reaches the
    // security object.
    AdminSettingsEdit withPassword;
    withPassword.Fill(settings, security);
    EXPECT_TRUE(withPassword.AdminEndCheckEnabled());
    withPassword.SetAdminEndCheck(true);
    withPassword.GetSecurity(security);
    EXPECT_TRUE(security.CheckAtAdminEnd);
}

// Captions are set for 1, 2 and 11, but ShownCount is 2. Only stored 0 and 1 map to a checked
// choice. 2, 7, -1 and 4294967295 give None, and ValueOf(None) saves 0.
TEST(LanguageChoices, OnlyShownChoicesAreChecked)
{
    LanguageChoices choices;
    choices.SetCaption(1, "English (&U.S.A.)");
    choices.SetCaption(2, "English (&International)");
    choices.SetCaption(11, "out of range");
    EXPECT_EQ(choices.ShownCount(), 2);
    struct Case {
        long long stored;
        int checked;
        int saved;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, LanguageChoices::None, 0}, {7, LanguageChoices::None, 0},
                 {-1, LanguageChoices::None, 0}, {4294967295LL, LanguageChoices::None, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(choices.CheckedFor(c.stored), c.checked) << c.stored;
        EXPECT_EQ(LanguageChoices::ValueOf(choices.CheckedFor(c.stored)), c.saved) << c.stored;
    }
}

// A stored value with no matching control shows -1 and saves a fallback. MissingResponses 5 saves
// 1, and SendToPrinter 7 saves 0. A destination of 2 is shown and saved as 2. Changed stays false
// in every case, though the saved values differ from the stored ones.
TEST(ReportSettingsEdit, ControlsReadBackAsTheStoreHasThem)
{
    struct Case {
        uint32_t missing;
        int shownMissing;
        uint32_t savedMissing;
        int32_t destination;
        int shownDestination;
        int32_t savedDestination;
    } cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {5, -1, 1, 2, 2, 2}, {1, 1, 1, 7, -1, 0},
    };
    for (const Case& c : cases) {
        TDefaults settings;
        settings.MissingResponses = c.missing;
        settings.SendToPrinter = c.destination;
        settings.ReportLanguage = 7;
        ReportSettingsEdit edit;
        edit.Languages().SetCaption(1, "English (&U.S.A.)");
        edit.Fill(settings);
        EXPECT_EQ(edit.Missing(), c.shownMissing);
        EXPECT_EQ(edit.Destination(), c.shownDestination);
        EXPECT_EQ(edit.Language(), LanguageChoices::None);
        const TDefaults result = edit.GetSettings();
        EXPECT_EQ(result.MissingResponses, c.savedMissing);
        EXPECT_EQ(result.SendToPrinter, c.savedDestination);
        EXPECT_EQ(result.ReportLanguage, 0) << "a language without a shown choice is saved as 0";
        EXPECT_FALSE(edit.Changed());
    }
}

TEST(ReportSettingsEdit, MaximumMissingComparesItsTextAndPageSetupReplacesTheWorkingCopy)
{
    TDefaults settings;
    settings.SetMaxMissingItems(10);
    ReportSettingsEdit edit;
    edit.Fill(settings);
    // The maximum is compared as text, so "010" counts as a change even though its number is 10. A
    // text that is not a number saves 0.
    EXPECT_EQ(edit.MaxMissingText(), "10");
    edit.EditMaxMissing("10");
    EXPECT_FALSE(edit.Changed());
    edit.EditMaxMissing("010");
    EXPECT_TRUE(edit.Changed()) << "the text differs, though the number does not";
    edit.EditMaxMissing("x");
    EXPECT_EQ(edit.GetSettings().MaxMissingItems, 0);

    ReportSettingsEdit paged;
    paged.Fill(settings);
    paged.ChooseDestination(2);
    // Working() is the dialog's copy of the settings. TakePageSetup replaces it, yet the
    // destination chosen on the controls (2) is still what GetSettings returns.
    TDefaults page = paged.Working();
    page.LeftMargin = 1.25f;
    page.PaperType = "A4";
    paged.TakePageSetup(page);
    EXPECT_TRUE(paged.Changed());
    const TDefaults result = paged.GetSettings();
    EXPECT_FLOAT_EQ(result.LeftMargin, 1.25f);
    EXPECT_EQ(result.PaperType, "A4");
    EXPECT_EQ(result.SendToPrinter, 2) << "the controls' values survive the page set-up";
}

TEST(SettingsEdit, SameFontAgainCountsAsAChange)
{
    TDefaults settings;
    ReportSettingsEdit edit;
    edit.Fill(settings);
    // Taking the font already stored still counts as a change.
    edit.TakeOutputFont(settings.OutputFont);
    EXPECT_TRUE(edit.Changed());
    EXPECT_EQ(FontCaption("Times New Roman"), "Fon&t: Times New Roman");
    // With a limit of 20 characters, "Liberation Sans Narr" is exactly 20. In the next case, the
    // leading two-byte sequence counts as one character, so 21 bytes are kept.
    EXPECT_EQ(FontCaption("Liberation Sans Narrow Condensed", 20), "Fon&t: Liberation Sans Narr");
    EXPECT_EQ(FontCaption("\xc3\x89" "criture Sans Serif Extra", 20), "Fon&t: \xc3\x89" "criture Sans Serif ");
}

TEST(FolderCaption, InnerFoldersGiveWayFromTheOutside)
{
    // Width: one unit per character.
    const auto width = [](const std::string& text) { return static_cast<int>(text.size()); };
    // The folder is 18 characters. Room 17 replaces the first folder with "..."
    // ("/.../ann/zeb/data", 17). Room 12 and 10 keep only "/.../data" (9). Room 8 also drops the
    // leading slash (".../data", 8). Rooms 4 and 1 show the last folder alone, even when it is
    // wider than the room.
    const std::string folder = "/home/ann/zeb/data";
    struct Case {
        int room;
        const char* shown;
    } cases[] = {
        {18, "/home/ann/zeb/data"}, {17, "/.../ann/zeb/data"}, {13, "/.../zeb/data"}, {12, "/.../data"},
        {10, "/.../data"},         {8, ".../data"},           {4, "data"},           {1, "data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenFolder(folder, width, c.room), c.shown) << c.room;
    // An empty path and a bare "/" both give an empty caption.
    EXPECT_EQ(ShortenFolder("", width, 0), "");
    EXPECT_EQ(ShortenFolder("/", width, 0), "");
    // "/.hidden/a/b" is 12 characters; at room 9 it shortens to "/.../a/b" (8), so a leading dot
    // in a name is not confused with the "..." marker.
    EXPECT_EQ(ShortenFolder("/.hidden/a/b", width, 9), "/.../a/b") << "a folder name may begin with a dot";
}

} // namespace
} // namespace zeb
