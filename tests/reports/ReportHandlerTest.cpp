/*
 * Checks TReportHandler's strings and its running-header and notice output against a
 * RecordingWriter, with a FixedClock installed so that report dates are predictable. Each test
 * sets handler fields or settings, calls one handler method and compares either the returned
 * string or the exact list of recorded writer calls.
 */
#include "RecordingWriter.h"

#include "reports/ReportHandler.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zeb {
namespace {

using test::RecordingWriter;

// Noon keeps any daylight-saving shift that mktime applies, with tm_isdst -1 letting it decide,
// well away from midnight, so the calendar day does not change.
std::time_t LocalNoon(int year, int month, int day)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class ReportHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown passes nullptr back, so the clock installed here is not left in place once the
        // fixture is destroyed.
        SetClock(&clock);
        handler.Settings = &settings;
    }
    void TearDown() override { SetClock(nullptr); }

    FixedClock clock{LocalNoon(2007, 3, 5)};
    TDefaults settings;
    RecordingWriter writer;
    // Declared after writer, so writer is already constructed when handler is given it.
    TReportHandler handler{writer};
};

TEST_F(ReportHandlerTest, ReportDateFollowsTheLanguage)
{
    struct Case {
        int language;
        int year, month, day;
        const char* date;
    } cases[] = {
        {0, 2007, 3, 5, "March 5, 2007"},
        {1, 2007, 12, 31, "December 31, 2007"},
        {2, 2007, 3, 5, "le 5 mars, 2007"},
        {2, 2008, 2, 29, "le 29 f\xE9vrier, 2008"},
        {2, 2007, 8, 1, "le 1 ao\xFBt, 2007"},
        {2, 2007, 12, 24, "le 24 decembre, 2007"},
    };
    // Each case moves the fixed clock and switches the language before asking; the language is
    // added to the failure message to tell the cases apart.
    for (const auto& c : cases) {
        clock.Set(LocalNoon(c.year, c.month, c.day));
        settings.ReportLanguage = c.language;
        EXPECT_EQ(handler.ReportDate(), c.date) << "language " << c.language;
    }
}

TEST_F(ReportHandlerTest, GenderWords)
{
    struct Case {
        const char* gender;
        const char* english;
        const char* french;
    } cases[] = {
        {"M", "Male", "masculin"}, {"F", "Female", "f\xE9minin"}, {"", "Not Specified", "?"},
        {"m", "Not Specified", "?"}, {"X", "Not Specified", "?"},
    };
    // Only upper-case M and F map to a gender word; lower case, empty and any other letter all
    // give the unspecified text.
    for (const auto& c : cases) {
        EXPECT_EQ(handler.GenderText(c.gender), c.english) << c.gender;
        EXPECT_EQ(handler.FrenchGenderText(c.gender), c.french) << c.gender;
    }
}

TEST_F(ReportHandlerTest, SpellingVariantsFollowTheInternationalFlag)
{
    // The bool argument asks for a leading capital; International selects the British spelling and
    // its absence the US one, so Counsell loses an l.
    handler.International = true;
    EXPECT_EQ(handler.Behaviour(false), "behaviour");
    EXPECT_EQ(handler.Humour(false), "humour");
    EXPECT_EQ(handler.Centre(false), "centre");
    EXPECT_EQ(handler.Counsell(true), "Counsell");
    handler.International = false;
    EXPECT_EQ(handler.Behaviour(true), "Behavior");
    EXPECT_EQ(handler.Humour(false), "humor");
    EXPECT_EQ(handler.Centre(false), "center");
    EXPECT_EQ(handler.Counsell(false), "counsel");
    EXPECT_EQ(handler.SpellingVariant("", "", true), "");
}

TEST_F(ReportHandlerTest, ResetClearsTheCounters)
{
    handler.Step = 7;
    handler.Progress = 50;
    handler.PageNumber = 4;
    handler.International = false;
    handler.Destination = 2;
    // Reset puts PageNumber back to 1, not 0, and International back to true.
    handler.Reset();
    EXPECT_EQ(handler.Step, 0);
    EXPECT_EQ(handler.Progress, 0);
    EXPECT_EQ(handler.PageNumber, 1);
    EXPECT_TRUE(handler.International);
    EXPECT_EQ(handler.Destination, 0);
}

TEST_F(ReportHandlerTest, BaseNextStepCountsTenStepsOfProgress)
{
    // From step 0 the first call returns true and only advances Step; the next ten each add 10 to
    // Progress, ending at 100 with Step 11; the eleventh returns true again and leaves Step at 12.
    EXPECT_TRUE(handler.NextStep()) << "step 0 is past the base's steps";
    EXPECT_EQ(handler.Step, 1);
    for (int step = 1; step <= 10; ++step) {
        EXPECT_FALSE(handler.NextStep());
        EXPECT_EQ(handler.Progress, 10 * step);
        EXPECT_EQ(handler.Step, step + 1);
    }
    EXPECT_TRUE(handler.NextStep());
    EXPECT_EQ(handler.Step, 12);
    // None of the base's steps writes to the writer.
    EXPECT_TRUE(writer.Calls.empty());
}

TEST_F(ReportHandlerTest, StartPageWritesTheRunningHeader)
{
    settings.ReportLanguage = 0;
    // The header shows the page number as StartPage has just advanced it, 2 here.
    handler.StartPage("ZEB Basic Report", "Doe, Jane");
    EXPECT_EQ(handler.PageNumber, 2);
    // The tab stops lie at half and at all of the recorder's 6.5-inch Width (6.5 / 2 = 3.25), and
    // the rule drawn under the header is the full width.
    const std::vector<std::string> expected = {
        "PageBreak",
        "ResetParagraph",
        "SetTabStop(2,clear,3.25)",
        "SetTabStop(1,keep,6.5)",
        "WriteText(\"ZEB Basic Report\tDate: March 5, 2007\tPage: 2\",8,end,2)",
        "DrawBox(0,0.01,6.5,0,0)",
        "MoveToEnd",
        "WriteText(\"Report for \",8,more,2)",
        "WriteText(\"Doe, Jane\",8,end,1)",
        "WriteText(\"\",0,end,0)",
        "EndParagraph",
    };
    EXPECT_EQ(writer.Calls, expected);

    writer.Calls.clear();
    handler.StartPage("ZEB Basic Report", "");
    // Without a name the two name WriteText calls are left out, so 11 calls become 9, while the
    // header text stays at index 4 and now shows Page: 3.
    ASSERT_EQ(writer.Calls.size(), 9u) << "no name line without a name";
    EXPECT_EQ(writer.Calls[4], "WriteText(\"ZEB Basic Report\tDate: March 5, 2007\tPage: 3\",8,end,2)");
}

TEST_F(ReportHandlerTest, FrenchRunningHeader)
{
    settings.ReportLanguage = 2;
    handler.StartPage("ZEB Development Report", "Roy, Luc");
    // Only the date and the name prefix follow the language; the title and the Date and Page
    // labels stay as given.
    EXPECT_EQ(writer.Calls[4], "WriteText(\"ZEB Development Report\tDate: le 5 mars, 2007\tPage: 2\",8,end,2)");
    EXPECT_EQ(writer.Calls[7], "WriteText(\"Rapport de \",8,more,2)");
}

TEST_F(ReportHandlerTest, OwnerNoticeVariantFollowsTheLanguage)
{
    // Languages 1 and 2 take the Ltd. form of the owner's name and 0 and 3 the Inc. form; only
    // language 2 uses par.
    for (int language : {0, 1, 2, 3}) {
        writer.Calls.clear();
        settings.ReportLanguage = language;
        handler.WriteOwnerNotice(ReportYears);
        ASSERT_EQ(writer.Calls.size(), 6u);
        EXPECT_EQ(writer.Calls.front(), "SetParagraph(1,0,0,0,0,0)");
        EXPECT_EQ(writer.Calls.back(), "EndParagraph");
        const std::string by = language == 2 ? " par" : " by";
        EXPECT_EQ(writer.Calls[1], "WriteText(\"Copyright \xA9 1991-2007" + by + "\",0,end,2)");
        const bool canadian = language == 1 || language == 2;
        EXPECT_EQ(writer.Calls[2], canadian ? "WriteText(\"Halvard Assessment Press Ltd.\",0,end,2)"
                                            : "WriteText(\"Halvard Assessment Press, Inc.\",0,end,2)")
            << "language " << language;
    }
}

TEST_F(ReportHandlerTest, ClosingNoticeIsOneRightAlignedLine)
{
    settings.ReportLanguage = 1;
    // The years are passed as text here, and the whole notice is one line pushed to the right
    // margin by a tab stop at the full 6.5-inch width.
    handler.WriteClosingNotice("1991-2007");
    const std::vector<std::string> expected = {
        "ResetParagraph",
        "SetTabStop(1,clear,6.5)",
        "WriteText(\"\tCopyright \xA9 1991-2007, Halvard Assessment Press Ltd.\",8,end,2)",
        "EndParagraph",
    };
    EXPECT_EQ(writer.Calls, expected);
}

} // namespace
} // namespace zeb
