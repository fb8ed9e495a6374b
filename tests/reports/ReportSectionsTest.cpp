// The shared report sections and the Basic, Data and Error reports, step by step against a
// writer that records every call.

#include "ReportTestSupport.h"

#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/DevelopmentReportHandler.h"
#include "reports/ErrorReportHandler.h"
#include "reports/ReportContent.h"
#include "reports/ReportTypes.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"
#include "platform/ZebError.h"

namespace zeb {
namespace {

using test::Contains;
using test::Count;
using test::Repeat;
using test::Texts;

using ReportSectionsTest = test::ReportFixture;

// A full record writes five label and value pairs. A blank record drops name, ID and age entirely.
// Gender is kept as "Not Specified", and the report date is always written.
TEST_F(ReportSectionsTest, RespondentBlockShowsOnlyWhatIsKnown)
{
    TZEBReportHandler handler(writer);
    Attach(handler);
    handler.WriteRespondentBlock();
    // Each label is written with "more" and its value with "end". Label and value therefore share
    // one line, with the value placed at the tab stops set first.
    const std::vector<std::string> full = {
        "ResetParagraph",
        "SetTabStop(1,clear,3.225)",
        "SetTabStop(0,keep,3.3)",
        "WriteText(\"\tName: \",0,more,2)",
        "WriteText(\"\tAda N Okafor\",0,end,1)",
        "WriteText(\"\tID Number: \",0,more,2)",
        "WriteText(\"\t4711\",0,end,1)",
        "WriteText(\"\tGender: \",0,more,2)",
        "WriteText(\"\tFemale\",0,end,1)",
        "WriteText(\"\tAge: \",0,more,2)",
        "WriteText(\"\t41\",0,end,1)",
        "WriteText(\"\tReport Date: \",0,more,2)",
        "WriteText(\"\tMarch 5, 2007\",0,end,1)",
        "EndParagraph",
    };
    EXPECT_EQ(writer.Calls, full);

    // The ID is only spaces and the age is zero. Both are treated as unknown, just like the empty
    // name fields.
    record.LastName = "";
    record.FirstName = "";
    record.MiddleName = "";
    record.IDNumber = "   ";
    record.Gender = "";
    record.Age = 0;
    writer.Calls.clear();
    handler.WriteRespondentBlock();
    // Texts keeps only the written strings. The paragraph calls are ignored, so this checks which
    // lines survive, not their layout.
    EXPECT_EQ(Texts(writer.Calls),
              (std::vector<std::string>{"\tGender: ", "\tNot Specified", "\tReport Date: ", "\tMarch 5, 2007"}));
}

// Every scale gets raw score 40+s, male percentile 10+s, female percentile 20+s and combined
// percentile 50. With the 2.85 bar area, a combined percentile of 50 draws a bar 1.425 wide.
TEST_F(ReportSectionsTest, ProfileChartLaysOutSevenRowsWithBars)
{
    TZEBReportHandler handler(writer);
    Attach(handler);
    for (int scale = 1; scale <= ScaleCount; ++scale) {
        scorer.RawScores[scale] = 40 + scale;
        scorer.MalePercentile[scale] = 10 + scale;
        scorer.FemalePercentile[scale] = 20 + scale;
        scorer.CombinedPercentile[scale] = 50;
    }
    // These two extremes test the ends of the bar. Percentile 0 still draws a 0.02 sliver, and 100
    // fills the full 2.85.
    scorer.CombinedPercentile[Scale::Impatience] = 0;
    scorer.CombinedPercentile[Scale::Anger] = 100;
    handler.WriteProfileChart();

    // Width 6.5: bar area A = 2.85, table 5.85 wide, indented 0.325 so that it is centred. Base
    // size 11: the header in 9 points, bars 11/72 x 0.8 = 0.122 high and 0.031 below the line's top.
    std::vector<std::string> expected = {
        "SetParagraph(1024,0,0,0,0.325,0.325)",
        "SetTabStop(2,clear,1.825)",
        "SetTabStop(2,keep,2.225)",
        "SetTabStop(2,keep,2.625)",
        "SetTabStop(2,keep,3.025)",
        "SetTabStop(0,keep,3.325)",
        "SetTabStop(1,keep,3.61)",
        "SetTabStop(1,keep,3.895)",
        "SetTabStop(1,keep,4.18)",
        "SetTabStop(1,keep,4.465)",
        "SetTabStop(1,keep,4.75)",
        "SetTabStop(1,keep,5.035)",
        "SetTabStop(1,keep,5.32)",
        "SetTabStop(1,keep,5.605)",
        "SetTabStop(1,keep,5.89)",
        "SetTabStop(1,keep,6.175)",
        "BlankLine",
        "WriteText(\"\tRaw\t\tPercentile Scores\t\tPercentile Rank\",9,end,1)",
        "WriteText(\"Scale\tScore\tMale\tFem.\tComb.\",9,more,1)",
        "WriteText(\"\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\",9,end,1)",
        "DrawBox(0,0.01,5.85,0,0.325)",
        "MoveToEnd",
    };
    // This is the dotted guide line between rows, in 4 points. It starts after the five column
    // tabs and puts one dot at each of the eleven percentile stops. Those stops run from 3.325 to
    // 6.175 in steps of 0.285, which is 2.85 split into ten.
    const std::string dots = "WriteText(\"\t\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\",4,end,0)";
    // Each row gives a scale number, its label and its expected bar width. Scale 7 has no row, so
    // the chart shows seven rows.
    const struct {
        int scale;
        const char* name;
        const char* bar;
    } rows[] = {
        {1, "Impatience", "0.02"},        {2, "Anger", "2.85"},          {3, "Work Involvement", "1.425"},
        {4, "Time Urgency", "1.425"},     {5, "Job Dissatisfaction", "1.425"}, {6, "Competitiveness", "1.425"},
        {8, "Total Type A", "1.425"},
    };
    // For each row the position is saved and the text line written. The position is then restored
    // so the bar can be drawn over that same line, starting at x 3.325. Finally the cursor moves
    // to the end.
    for (const auto& row : rows) {
        const int s = row.scale;
        expected.push_back("SavePosition");
        expected.push_back("WriteText(\"" + std::string(row.name) + "\t" + std::to_string(40 + s) + "\t" +
                           std::to_string(10 + s) + "\t" + std::to_string(20 + s) + "\t" +
                           std::to_string(scorer.CombinedPercentile[s]) + "\",0,end,0)");
        expected.push_back("RestorePosition");
        expected.push_back("DrawBox(0,0.122," + std::string(row.bar) + ",0.031,3.325)");
        expected.push_back("MoveToEnd");
        // Total Type A is the last row, so no dotted line follows it.
        if (s != Scale::TotalTypeA)
            expected.push_back(dots);
    }
    // A closing rule 0.01 high matches the rule under the header, framing the rows.
    expected.push_back("DrawBox(0,0.01,5.85,0,0.325)");
    expected.push_back("MoveToEnd");
    expected.push_back("EndParagraph");
    EXPECT_EQ(writer.Calls, expected);
}

// The string is 7 + 89 = 96 characters, giving ten rows of ten items. The '*', the '9' and the
// blank put in below all come out as '*'. Each item takes two characters, so every row is 20 wide.
TEST_F(ReportSectionsTest, ResponseGridShowsEveryNonAnswerAsStar)
{
    std::string responses = "12345*9" + Repeat("2", 89);
    // The last response becomes a blank, showing that a blank counts as a non-answer too.
    responses[95] = ' ';
    const auto rows = TZEBReportHandler::ResponseRows(responses);
    EXPECT_EQ(rows[0], "1 2 3 4 5 * * 2 2 2 ");
    // The last row holds six items, which is 12 characters. Eight spaces pad it to the common
    // width of 20.
    EXPECT_EQ(rows[9], "2 2 2 2 2 *         ") << "items 91 to 96, then four blank places";
    for (const std::string& row : rows)
        EXPECT_EQ(row.size(), 20u);

    TZEBReportHandler handler(writer);
    record.Responses = responses;
    Attach(handler);
    handler.WriteResponsesSection();
    const std::vector<std::string> texts = Texts(writer.Calls);
    const std::vector<std::string> expectedStart = {
        "Your ZEB Responses", "\t", "Item Number", "\t", "Responses", "\t1 - 10:", "\t1 2 3 4 5 * * 2 2 2 ",
    };
    // This is asserted first so the slice below cannot run past the end of texts.
    ASSERT_GE(texts.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + expectedStart.size()), expectedStart);
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"\t91 - 96:\",0,more,2)"), 1);
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"\t2 2 2 2 2 *         \",0,end,1)"), 1);
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"Item Number\",0,more,5)"), 1) << "bold and underlined";
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"\t* = \tUnscorable Response\",8,end,2)"), 1);
    EXPECT_EQ(writer.Calls.back(), "EndParagraph");
}

// The section is run once per language. Language 0 must use the U.S. spelling and language 1 the
// international one. In both, no '{' marker may reach the output.
TEST_F(ReportSectionsTest, ScaleDescriptionsFollowTheSpellingOfTheLanguage)
{
    TZEBReportHandler handler(writer);
    for (int language : {0, 1}) {
        settings.ReportLanguage = language;
        // The language is changed before Attach on each pass, and the recorded calls are cleared
        // so each pass is checked alone.
        Attach(handler);
        writer.Calls.clear();
        handler.WriteScaleDescriptions();
        const std::vector<std::string> texts = Texts(writer.Calls);
        const char* names[] = {"Impatience\t",          "Anger\t",           "Work Involvement\t", "Time Urgency\t",
                               "Job Dissatisfaction\t", "Competitiveness\t", "Total Type A\t"};
        for (const char* name : names)
            EXPECT_EQ(Count(writer.Calls, "WriteText(\"" + std::string(name) + "\",0,more,1)"), 1) << name;
        EXPECT_FALSE(Contains(texts, "Scale A"));
        EXPECT_EQ(Contains(texts, "behaviour"), language == 1);
        EXPECT_EQ(Contains(texts, "behavior"), language == 0);
        EXPECT_FALSE(Contains(texts, "{")) << "every marker is replaced";
        // A blank line between descriptions, none after the last one.
        const auto last = std::find(writer.Calls.begin(), writer.Calls.end(), "WriteText(\"Total Type A\t\",0,more,1)");
        ASSERT_NE(last, writer.Calls.end());
        // The label is followed by its description and then EndParagraph. A blank line after the
        // last description would sit between them.
        EXPECT_EQ(*(last + 2), "EndParagraph");
    }
}

// Known markers are replaced and keep the case of their first letter, as in "{Behaviour}" to
// "Behavioral". An unknown "{other}" and an unclosed "{x" pass through unchanged.
TEST_F(ReportSectionsTest, ContentMarkersExpand)
{
    TReportHandler handler(writer);
    handler.International = false;
    EXPECT_EQ(handler.ExpandVariants("{Behaviour}al {behaviour}s, {humour}, {centre}, {counsell}ing, {other} {x"),
              "Behavioral behaviors, humor, center, counseling, {other} {x");
    handler.International = true;
    EXPECT_EQ(handler.ExpandVariants("{Counsell}ors at the {centre}"), "Counsellors at the centre");

    // Every text of the content leaves no marker behind.
    std::vector<std::string_view> all(ReportContent.basicIntroduction.begin(), ReportContent.basicIntroduction.end());
    all.insert(all.end(), ReportContent.scaleDescriptions.begin(), ReportContent.scaleDescriptions.end());
    all.push_back(ReportContent.rawScoreExplanation);
    all.push_back(ReportContent.percentileExplanation);
    all.push_back(ReportContent.errorExplanation);
    for (std::string_view text : all) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(handler.ExpandVariants(text).find('{'), std::string::npos) << text;
    }
}

// NextStep returns true only when the report is finished. The 14 steps before that report integer
// progress (i+1)*100/14. For example, step 1 gives 100/14 = 7 and step 14 gives 1400/14 = 100.
TEST_F(ReportSectionsTest, BasicReportFromResponsesHasFourPagesAndProgressInFourteenths)
{
    TBasicReportHandler handler(writer);
    settings.ReportLanguage = 1;
    Attach(handler);
    std::vector<int> progress;
    while (!handler.NextStep())
        progress.push_back(handler.Progress);
    ASSERT_EQ(progress.size(), 14u);
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], static_cast<int>((i + 1) * 100 / 14));

    const std::vector<std::string>& calls = writer.Calls;
    // The fixture's window starts with nothing in it. Only MoveToEnd precedes the first text,
    // unlike the non-empty window in the next test.
    EXPECT_EQ(calls.front(), "MoveToEnd") << "an empty window: no blank line and no page break";
    // Three page breaks give four pages, and pages 2 to 4 each carry a running header.
    EXPECT_EQ(Count(calls, "PageBreak"), 3);
    const std::vector<std::string> texts = Texts(calls);
    EXPECT_EQ(texts[0], "Quenora (ZEB)");
    EXPECT_EQ(texts[1], "Basic Report");
    EXPECT_EQ(Count(calls, "WriteText(\"Basic Report\",-3,end,3)"), 1);
    for (const char* header : {"ZEB Basic Report\tDate: March 5, 2007\tPage: 2",
                               "ZEB Basic Report\tDate: March 5, 2007\tPage: 3",
                               "ZEB Basic Report\tDate: March 5, 2007\tPage: 4"})
        EXPECT_TRUE(Contains(texts, header)) << header;
    // The sections in order, and the closing notice last.
    std::vector<std::string> headings;
    // rfind with position 0 acts as a starts-with test. It picks out the section headings in the
    // order they were written.
    for (const std::string& text : texts)
        if (text.rfind("Your ZEB", 0) == 0 || text.rfind("ZEB Scale", 0) == 0 || text.rfind("ZEB Admin", 0) == 0)
            headings.push_back(text);
    EXPECT_EQ(headings, (std::vector<std::string>{"Your ZEB Profile", "ZEB Scale Descriptions", "Your ZEB Responses",
                                                  "ZEB Administrative Indices"}));
    EXPECT_EQ(texts.back(), "\tCopyright \xA9 1991-2007, Halvard Assessment Press Ltd.");
    // The report ends by repainting the window: paint on, refresh, paint off.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"PaintOn", "Refresh", "PaintOff"}));

    // Language 1 spells the introduction's three places the international way.
    int behaviour = 0;
    // Only texts equal to an expanded introduction paragraph are searched. Every occurrence of
    // "behaviour" in each of them is counted.
    for (std::string_view paragraph : ReportContent.basicIntroduction)
        for (const std::string& text : texts)
            if (text == handler.ExpandVariants(paragraph))
                for (size_t at = text.find("behaviour"); at != std::string::npos; at = text.find("behaviour", at + 1))
                    ++behaviour;
    EXPECT_EQ(behaviour, 3);
    EXPECT_FALSE(Contains(texts, "behavior "));
}

// All responses are '*' and scale scores are typed, so scoring comes from the typed scores. The
// report stops after the scale descriptions, with no response grid, no indices and no page 4.
TEST_F(ReportSectionsTest, BasicReportFromTypedScoresEndsAfterTheDescriptions)
{
    record.Responses = Repeat("*", ItemCount);
    record.ScaleScores[1] = 40;
    record.ScaleScores[2] = 35;
    TBasicReportHandler handler(writer);
    Attach(handler);
    ASSERT_EQ(record.ScoreSource, ScoreSourceScaleScores);
    // A non-zero cursor means the window already holds text. The report must add a blank line and
    // a page break before its own first page.
    writer.Cursor = 12; // the window already holds text
    const std::vector<std::string> calls = Run(handler);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"MoveToEnd", "BlankLine", "PageBreak"}));
    EXPECT_EQ(Count(calls, "PageBreak"), 3) << "the fresh page and two running headers";
    const std::vector<std::string> texts = Texts(calls);
    EXPECT_FALSE(Contains(texts, "Your ZEB Responses"));
    EXPECT_FALSE(Contains(texts, "ZEB Administrative Indices"));
    EXPECT_FALSE(Contains(texts, "Page: 4"));
    EXPECT_TRUE(Contains(texts, "Page: 3"));
    EXPECT_TRUE(Contains(texts, "behavior")) << "language 0";
}

// Each case sets gender, unscorable responses, typed scores and the missing-response setting. It
// then expects which line groups appear: the six identity lines always, then responses, scores and
// indices.
TEST_F(ReportSectionsTest, DataReportLines)
{
    const std::string allThrees = Repeat("3, ", 15) + "3";
    struct Case {
        const char* what;
        const char* gender;
        // The number of responses set to '9'; the default of zero leaves every item scorable.
        int missing;          // responses made unscorable ("9")
        bool typedScores;
        uint32_t missingResponses;
        bool scores, responses, indices;
    } cases[] = {
        {"female, all answered", "F", 0, false, 0, true, true, true},
        {"male", "M", 0, false, 0, true, true, true},
        {"no gender", "", 0, false, 0, true, true, true},
        {"typed scale scores", "M", 0, true, 0, true, false, false},
        {"12 missing, in report file", "F", 12, false, 0, false, true, true},
        {"12 missing, on screen", "F", 12, false, 1, true, true, true},
        {"10 missing, in report file", "F", 10, false, 0, true, true, true},
    };
    // The record is shared across cases. Responses and ScaleScores are rebuilt on every pass so no
    // case inherits the last one's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.Gender = c.gender;
        record.Responses = Repeat("3", ItemCount);
        // The positions 1, 8, ..., 78 are seven apart, so each '9' lands on a different item.
        for (int i = 0; i < c.missing; ++i)
            record.Responses[1 + i * 7] = '9';
        record.ScaleScores = TScaleValues{};
        if (c.typedScores) {
            record.Responses = Repeat("*", ItemCount);
            record.ScaleScores[1] = 40;
        }
        // With 12 missing, the scores are dropped when this setting is 0 but kept when it is 1.
        // With 10 missing, they stay even at 0.
        settings.MissingResponses = c.missingResponses;
        TDataReportHandler handler(writer);
        Attach(handler);
        std::vector<int> progress;
        writer.Calls.clear();
        while (!handler.NextStep())
            progress.push_back(handler.Progress);
        EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 100, 120}));

        // Only "M" selects male; an empty gender prints "Not Specified". Both it and "F" use the
        // female T scores and percentiles.
        const bool male = std::string(c.gender) == "M";
        auto joined = [](const TScaleValues& values) {
            std::string text;
            for (int i = 1; i <= ScaleCount; ++i) {
                if (i > 1)
                    text += ',';
                text += std::to_string(values[i]);
            }
            return text;
        };
        std::vector<std::string> expected = {
            "LNM = Okafor",
            "FNM = Ada",
            "MNM = N",
            "IDN =   4711 ",
            std::string("SEX = ") + (male ? "Male" : *c.gender ? "Female" : "Not Specified"),
            "AGE = 41",
        };
        // Six lines of 16 items cover all 96 responses. Each value is separated by a comma and a
        // space.
        if (c.responses)
            for (int line = 0; line < 6; ++line) {
                std::string values;
                for (int k = 1; k <= 16; ++k) {
                    if (k > 1)
                        values += ", ";
                    values += record.Responses[line * 16 + k];
                }
                expected.push_back("R0" + std::to_string(line + 1) + " = " + values);
            }
        if (c.scores) {
            expected.push_back("RAW = " + joined(scorer.RawScores));
            expected.push_back("TSC = " + joined(male ? scorer.MaleT : scorer.FemaleT));
            expected.push_back("PCT = " + joined(male ? scorer.MalePercentile : scorer.FemalePercentile));
        }
        if (c.indices) {
            // The count of missing items equals the number of '9's written into the responses.
            expected.push_back("MIS = " + std::to_string(c.missing));
            expected.push_back("PSC = " + std::to_string(scorer.PercentScorable));
        }
        EXPECT_EQ(Texts(writer.Calls), expected);
        // With every item answered as '3', the first response line sits right after the six
        // identity lines, and the scorable share is 100.
        if (c.missing == 0 && !c.typedScores) {
            EXPECT_EQ(expected[6], "R01 = " + allThrees);
            EXPECT_EQ(expected.back(), "PSC = 100");
        }
    }
    // A stored character outside "1".."5" is shown as stored; a window with text gets a page
    // break without a blank line before it.
    record.Responses = Repeat("3", ItemCount);
    record.Responses[2] = 'x';
    TDataReportHandler handler(writer);
    Attach(handler);
    // A cursor of 5 marks a non-empty window. The data report puts a page break straight after
    // MoveToEnd, with no blank line.
    writer.Cursor = 5;
    const std::vector<std::string> calls = Run(handler);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"MoveToEnd", "PageBreak", "ResetParagraph"}));
    EXPECT_TRUE(Contains(Texts(calls), "R01 = 3, x, 3"));
}

// Fourteen items are spoiled at positions 3, 9, ..., 81, alternating '0' and a blank. Nine steps
// report k*100/9 truncated (11, 22, ..., 88), and the ninth reports 100.
TEST_F(ReportSectionsTest, ErrorReportForFourteenMissing)
{
    for (int i = 0; i < 14; ++i)
        record.Responses[3 + i * 6] = i % 2 ? ' ' : '0';
    TErrorReportHandler handler(writer);
    Attach(handler);
    std::vector<int> progress;
    writer.Calls.clear();
    while (!handler.NextStep())
        progress.push_back(handler.Progress);
    EXPECT_EQ(progress, (std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}));

    const std::vector<std::string> texts = Texts(writer.Calls);
    EXPECT_EQ(texts[1], "Error Report");
    EXPECT_EQ(Count(writer.Calls, "PageBreak"), 1) << "two pages";
    EXPECT_TRUE(Contains(texts, "ZEB Error Report\tDate: March 5, 2007\tPage: 2"));
    EXPECT_EQ(Count(writer.Calls, "SetParagraph(1024,0,0,0,0,0.5)"), 1);
    const std::string opening = "Responses to 14 " + std::string(ReportContent.errorExplanation);
    // The count of missing items leads into the shared error explanation as one sentence.
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"" + opening + "\",0,end,0)"), 1);
    // A grid line is a tab followed by a 20-character row, so 21 characters. Counting '*' across
    // those lines must find exactly the fourteen spoiled items.
    int stars = 0;
    for (const std::string& text : texts)
        if (text.size() == 21 && text[0] == '\t')
            stars += static_cast<int>(std::count(text.begin(), text.end(), '*'));
    EXPECT_EQ(stars, 14);
    // The error report leaves out the profile, the indices and the percentage of scorable
    // responses.
    EXPECT_FALSE(Contains(texts, "Profile"));
    EXPECT_FALSE(Contains(texts, "Administrative Indices"));
    EXPECT_FALSE(Contains(texts, "Percentage of Scorable"));
}

// Language 2 gives dates and fixed phrases in French but keeps the U.S. spelling. Attach is called
// directly here, so the scorer is attached and scored by hand before running.
TEST_F(ReportSectionsTest, FrenchReportDatesAndHeaders)
{
    settings.ReportLanguage = 2;
    TBasicReportHandler handler(writer);
    EXPECT_FALSE(handler.Attach(record, scorer, settings)) << "language 2 spells the U.S. way";
    scorer.Attach(record);
    scorer.Score();
    const std::vector<std::string> texts = Texts(Run(handler));
    EXPECT_TRUE(Contains(texts, "\tle 5 mars, 2007"));
    EXPECT_TRUE(Contains(texts, "ZEB Basic Report\tDate: le 5 mars, 2007\tPage: 2"));
    // The French phrase is written three times in 8 points, counted here as whole calls.
    EXPECT_EQ(Count(writer.Calls, "WriteText(\"Rapport de \",8,more,2)"), 3);
    EXPECT_TRUE(Contains(texts, "Copyright \xA9 1991-2007 par"));
    EXPECT_TRUE(Contains(texts, "behavior"));
    // Attach returns true for languages 1 and 4, against false for language 2 above.
    for (int language : {1, 4}) {
        settings.ReportLanguage = language;
        EXPECT_TRUE(handler.Attach(record, scorer, settings));
    }
}

// The factory builds the handler class for each known report type. Any other value, such as 0, 4
// or -1, throws ZebError with a fixed message.
TEST_F(ReportSectionsTest, HandlersByReportType)
{
    EXPECT_NE(dynamic_cast<TBasicReportHandler*>(CreateReportHandler(ReportType::Basic, writer).get()), nullptr);
    EXPECT_NE(dynamic_cast<TDataReportHandler*>(CreateReportHandler(ReportType::Data, writer).get()), nullptr);
    EXPECT_NE(dynamic_cast<TDevelopmentReportHandler*>(CreateReportHandler(ReportType::Development, writer).get()),
              nullptr);
    for (int type : {0, 4, -1}) {
        try {
            // If no exception is thrown, the next line records a failure naming the type.
            CreateReportHandler(type, writer);
            ADD_FAILURE() << type;
        } catch (const ZebError& error) {
            EXPECT_STREQ(error.what(), "Invalid report type");
        }
    }
    EXPECT_EQ(ReportCaptionSuffix(ReportType::Data), " - Data Report");
    // The Basic type reports true and the Data type false; other types are not checked here.
    EXPECT_TRUE(UsesErrorReport(ReportType::Basic));
    EXPECT_FALSE(UsesErrorReport(ReportType::Data));
}

} // namespace
} // namespace zeb
