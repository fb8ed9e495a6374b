// The Development report step by step against a writer that records every call: the bands, the
// interpretive sections and their advice, the continued pages, the figure page and the spelling
// of the report language.

#include "ReportTestSupport.h"

#include "reports/DevelopmentReportHandler.h"
#include "reports/ReportContent.h"

#include <cctype>

namespace zeb {
namespace {

using test::Contains;
using test::Count;
using test::Repeat;
using test::Texts;

using Calls = std::vector<std::string>;

// Every advice item is written as one text that starts with this byte and a tab, so counting the
// texts that start with it counts the items.
const std::string Bullet = "\x95\t";

// Builds the string the recording writer logs for a WriteText call, so the format must match that
// log exactly. For example, Call("A", 0, true, 0) gives WriteText("A",0,end,0).
std::string Call(const std::string& text, int size, bool end, int style)
{
    return "WriteText(\"" + text + "\"," + std::to_string(size) + "," + (end ? "end" : "more") + "," +
           std::to_string(style) + ")";
}

std::string SectionTitle(int section)
{
    // The title of interpreted section `section` is the name of its scale, found through
    // InterpretedScales and written at size -3 in bold and underline.
    return Call(std::string(ScaleNames[TDevelopmentReportHandler::InterpretedScales[section]]), -3, true,
                StyleBold | StyleUnderline);
}

// Finds the first matching call at or after `from`. When nothing matches, it records a non-fatal
// failure and returns calls.size().
size_t IndexOf(const Calls& calls, const std::string& call, size_t from = 0)
{
    const auto at = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
    EXPECT_NE(at, calls.end()) << call;
    return static_cast<size_t>(at - calls.begin());
}

// `count` calls from `from` on (fewer at the end).
Calls Slice(const Calls& calls, size_t from, size_t count)
{
    // Clamps the range to the end of the calls. For example, with 10 calls, from = 8 and count = 5
    // give the last 2 calls, and from = 12 gives none.
    from = std::min(from, calls.size());
    count = std::min(count, calls.size() - from);
    return Calls(calls.begin() + static_cast<std::ptrdiff_t>(from),
                 calls.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The calls of one interpreted section: from its title to the next section's title (or the title
// of the Type A pattern), running header of the next page included.
Calls Section(const Calls& calls, int section)
{
    const size_t begin = IndexOf(calls, SectionTitle(section));
    size_t end = begin;
    // The last section has no next title, so the scan runs to the first call that starts with the
    // Type A pattern heading. If there is none, it runs to the end of the calls.
    if (section + 1 < InterpretedScaleCount) {
        end = IndexOf(calls, SectionTitle(section + 1), begin);
    } else {
        // rfind(prefix, 0) == 0 is a prefix test, because rfind starting at position 0 can only
        // match at the start.
        while (end < calls.size() && calls[end].rfind("WriteText(\"The Type A ", 0) != 0)
            ++end;
    }
    // When the title is missing, begin is calls.size() and the slice comes out empty.
    return Slice(calls, begin, end - begin);
}

int Bullets(const Calls& calls)
{
    int bullets = 0;
    for (const std::string& text : Texts(calls))
        bullets += text.rfind(Bullet, 0) == 0 ? 1 : 0;
    return bullets;
}

// Uses the writer, scorer, record, settings, Attach and Run provided by the report fixture.
class DevelopmentReportTest : public test::ReportFixture {
protected:
    // Scores the record, then gives every interpreted scale the combined percentile `percentile`
    // (Anger and Job Dissatisfaction their own when given).
    void AttachAt(TDevelopmentReportHandler& handler, int percentile, int anger = -1, int dissatisfaction = -1)
    {
        // The percentiles are set after Attach so that the scoring Attach does cannot replace
        // them.
        Attach(handler);
        for (int scale : TDevelopmentReportHandler::InterpretedScales)
            scorer.CombinedPercentile[scale] = percentile;
        // A value of -1 (the default) leaves Anger or Job Dissatisfaction at the common
        // percentile.
        if (anger >= 0)
            scorer.CombinedPercentile[Scale::Anger] = anger;
        if (dissatisfaction >= 0)
            scorer.CombinedPercentile[Scale::JobDissatisfaction] = dissatisfaction;
    }

    Calls RunAt(int percentile, int anger = -1, int dissatisfaction = -1)
    {
        // Each run uses a new handler on the fixture's recording writer.
        TDevelopmentReportHandler handler(writer);
        AttachAt(handler, percentile, anger, dissatisfaction);
        return Run(handler);
    }

    std::string Expanded(std::string_view text)
    {
        TReportHandler speller(writer);
        // Expands variant markers the way the handler does. The spelling is international for
        // report languages 1 and 4, so the expected texts follow the setting under test.
        speller.International = settings.ReportLanguage == 1 || settings.ReportLanguage == 4;
        return speller.ExpandVariants(text);
    }
};

TEST_F(DevelopmentReportTest, BandsByCombinedPercentile)
{
    const struct {
        int percentile;
        ScoreBand band;
        const char* word;
    } cases[] = {
        {0, BandLow, "low"},   {50, BandLow, "low"},          {51, BandHigh, "high"},
        {85, BandHigh, "high"}, {86, BandVeryHigh, "very high"}, {100, BandVeryHigh, "very high"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentile);
        EXPECT_EQ(TDevelopmentReportHandler::BandOf(c.percentile), c.band);
        const Calls calls = RunAt(c.percentile);
        const std::string rank = " scale is " + std::to_string(c.percentile) + ", placing you in the " + c.word + " range.";
        EXPECT_EQ(Count(calls, Call("Your percentile rank on the IMPATIENCE" + rank, 0, true, StylePlain)), 1);
        EXPECT_EQ(Count(calls, Call("Your percentile rank on the TOTAL TYPE A" + rank, 0, true, StylePlain)), 1);
        const Calls impatience = Section(calls, 0);
        // The Impatience section writes the text of its band exactly once.
        EXPECT_EQ(Count(impatience, Call(Expanded(ReportContent.interpretations[0].bandText[c.band]), 0, true, 0)), 1);
    }
}

TEST_F(DevelopmentReportTest, AdviceByScaleAndBand)
{
    // Advice items of the low band, of the high bands, and those the high bands continue with on
    // a page of their own.
    const struct {
        const char* scale;
        int low, high, continued;
    } advice[] = {
        {"Impatience", 2, 6, 0},          {"Anger", 3, 6, 2},           {"Work Involvement", 4, 6, 0},
        {"Time Urgency", 7, 6, 0},        {"Job Dissatisfaction", 0, 5, 2}, {"Competitiveness", 2, 4, 0},
        {"Total Type A", 0, 0, 0},
    };
    // 30 and 40 fall in the low band; 70 (high) and 95 (very high) both use the high advice lists.
    for (int percentile : {30, 40, 70, 95}) {
        SCOPED_TRACE(percentile);
        const Calls calls = RunAt(percentile);
        const ScoreBand band = TDevelopmentReportHandler::BandOf(percentile);
        // Each section whose advice continues adds one page to the thirteen.
        int pages = 13; // title, profile, descriptions, seven sections, pattern, figure, responses
        for (int section = 0; section < InterpretedScaleCount; ++section) {
            SCOPED_TRACE(advice[section].scale);
            const ScaleInterpretation& content = ReportContent.interpretations[section];
            const Calls part = Section(calls, section);
            // The low band uses only its own items. Both high bands use the high items plus the
            // continued ones.
            const int first = band == BandLow ? advice[section].low : advice[section].high;
            const int continued = band == BandLow ? 0 : advice[section].continued;
            EXPECT_EQ(Bullets(part), first + continued);
            // The heading appears only when the first page has items. For example, Job
            // Dissatisfaction in the low band and Total Type A have none, so they have no heading.
            EXPECT_EQ(Count(part, Call("Developmental Advice:", 0, true, StyleBold | StyleUnderline)), first > 0 ? 1 : 0);
            // One page break ends each section, and a continued page adds a second.
            EXPECT_EQ(Count(part, "PageBreak"), continued > 0 ? 2 : 1) << "the section's own pages";
            pages += continued > 0 ? 1 : 0;

            // The items are the content's, in order, each a bullet with its text hanging.
            const auto& items = band == BandLow ? content.lowAdvice : content.highAdvice;
            std::vector<std::string> expected;
            for (std::string_view item : items)
                expected.push_back(Bullet + Expanded(item));
            if (band != BandLow)
                for (std::string_view item : content.continuedAdvice)
                    expected.push_back(Bullet + Expanded(item));
            std::vector<std::string> bullets;
            for (const std::string& text : Texts(part))
                if (text.rfind(Bullet, 0) == 0)
                    bullets.push_back(text);
            EXPECT_EQ(bullets, expected);
            EXPECT_EQ(Count(part, Call(Expanded(content.bandText[band]), 0, true, StylePlain)), 1);
        }
        // The last page is not followed by a break. At 70, Anger and Job Dissatisfaction continue,
        // so there are 15 pages and 14 breaks; at 30 there are 13 pages and 12 breaks.
        EXPECT_EQ(Count(calls, "PageBreak"), pages - 1);
        // Six sections open on a page headed "Developmental Advice (continued)", and each
        // continued page adds one more such heading.
        EXPECT_EQ(Count(calls, Call("Developmental Advice (continued)", -1, true, StyleBold | StyleItalic)),
                  6 + (pages - 13)) << "every advice page after the first";
    }
}

TEST_F(DevelopmentReportTest, AngerAtSeventyContinuesOnItsOwnPage)
{
    // Only Anger is in a high band; every other scale stays low at 30.
    const Calls calls = RunAt(30, 70);
    const Calls anger = Section(calls, 1);
    const ScaleInterpretation& content = ReportContent.interpretations[1];
    // The expected calls begin with Anger's last first-page item. They then run through the page
    // break, the running header for page 6 with its tab stops and rule, the respondent line, both
    // continued headings, and the two continued items up to the next break.
    const size_t lastOfFirstPage = IndexOf(anger, Call(Bullet + Expanded(content.highAdvice.back()), 0, true, 0));
    const Calls expected = {
        Call(Bullet + Expanded(content.highAdvice.back()), 0, true, 0),
        "EndParagraph",
        "PageBreak",
        "ResetParagraph",
        "SetTabStop(2,clear,3.25)",
        "SetTabStop(1,keep,6.5)",
        Call("ZEB Development Report\tDate: March 5, 2007\tPage: 6", 8, true, StyleItalic),
        "DrawBox(0,0.01,6.5,0,0)",
        "MoveToEnd",
        Call("Report for ", 8, false, StyleItalic),
        Call("Ada N Okafor", 8, true, StyleBold),
        Call("", 0, true, StylePlain),
        "EndParagraph",
        "ResetParagraph",
        Call("Developmental Advice (continued)", -1, true, StyleBold | StyleItalic),
        "EndParagraph",
        "BlankLine",
        Call("Anger (continued)", 0, true, StyleBold | StyleItalic),
        "BlankLine",
        "SetParagraph(1024,0,0,0,0.125,0)",
        "SetTabStop(0,clear,0.125)",
        Call(Bullet + Expanded(content.continuedAdvice[0]), 0, true, 0),
        "BlankLine",
        Call(Bullet + Expanded(content.continuedAdvice[1]), 0, true, 0),
        "EndParagraph",
        "PageBreak",
    };
    EXPECT_EQ(Slice(anger, lastOfFirstPage, expected.size()), expected);
    // "Page: 7" falls inside Anger's slice because Section runs up to the next title, and that
    // range includes the next page's running header.
    EXPECT_TRUE(Contains(Texts(anger), "Page: 7")) << "Work Involvement follows on page 7";
}

TEST_F(DevelopmentReportTest, OneLowSectionCallByCall)
{
    // Competitiveness at 50: the continued heading of its page, the title, the opening sentence,
    // the paragraph and two advice items hanging behind their bullets.
    const Calls calls = RunAt(50);
    // Index 5 is Competitiveness, whose low band has two advice items.
    const ScaleInterpretation& content = ReportContent.interpretations[5];
    const size_t title = IndexOf(calls, SectionTitle(5));
    const Calls expected = {
        "ResetParagraph",
        Call("Developmental Advice (continued)", -1, true, StyleBold | StyleItalic),
        "EndParagraph",
        "BlankLine",
        "ResetParagraph",
        Call("Competitiveness", -3, true, StyleBold | StyleUnderline),
        "EndParagraph",
        "BlankLine",
        "ResetParagraph",
        Call("Your percentile rank on the COMPETITIVENESS scale is 50, placing you in the low range.", 0, true, 0),
        "BlankLine",
        Call(Expanded(content.bandText[BandLow]), 0, true, 0),
        "EndParagraph",
        "BlankLine",
        "SetParagraph(1024,0,0,0,0.125,0)",
        "SetTabStop(0,clear,0.125)",
        Call("Developmental Advice:", 0, true, StyleBold | StyleUnderline),
        "BlankLine",
        Call(Bullet + Expanded(content.lowAdvice[0]), 0, true, 0),
        "BlankLine",
        Call(Bullet + Expanded(content.lowAdvice[1]), 0, true, 0),
        "EndParagraph",
        "PageBreak",
    };
    // The expected calls begin five calls before the title, at the paragraph reset before the
    // continued heading. The assert stops title - 5 from wrapping around.
    ASSERT_GE(title, 5u);
    EXPECT_EQ(Slice(calls, title - 5, expected.size()), expected);
}

TEST_F(DevelopmentReportTest, FromResponsesTheGridFollowsTheFigure)
{
    TDevelopmentReportHandler handler(writer);
    settings.ReportLanguage = 1;
    AttachAt(handler, 60);
    std::vector<int> progress;
    // The calls made while attaching are dropped, so only the report's own steps are recorded.
    writer.Calls.clear();
    // NextStep returns true once the report is done; Progress is recorded after each step that is
    // not the last. For example, step 1 gives 100/34 = 2, step 17 gives 50 and step 34 gives 100.
    while (!handler.NextStep())
        progress.push_back(handler.Progress);
    ASSERT_EQ(progress.size(), 34u);
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], static_cast<int>((i + 1) * 100 / 34));

    const Calls& calls = writer.Calls;
    // With the cursor at the start, the report begins at once; compare with the typed-score test,
    // where text already in the window adds a blank line and a page break.
    EXPECT_EQ(calls.front(), "MoveToEnd") << "an empty window: no blank line and no page break";
    const std::vector<std::string> texts = Texts(calls);
    // The first page: title, respondent, the introduction, the developers, the owner.
    const std::vector<std::string> opening = {"Quenora (ZEB)", "Development Report", "\tName: "};
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), opening);
    EXPECT_EQ(Count(calls, Call("Development Report", -3, true, StyleBold | StyleItalic)), 1);
    const size_t credit = IndexOf(calls, Call(std::string(ReportContent.developersCredit), 0, true, StyleItalic));
    EXPECT_EQ(calls[credit - 1], "SetParagraph(1,0,0,0,0,0)") << "centred";
    EXPECT_EQ(calls[credit + 3], Call("Copyright \xA9 1991-2007 by", 0, true, StyleItalic));
    // Each introduction paragraph follows the previous one after a single BlankLine, so `at` moves
    // forward two calls per paragraph.
    size_t at = IndexOf(calls, Call(Expanded(ReportContent.developmentIntroduction[0]), 0, true, 0));
    for (size_t i = 1; i < ReportContent.developmentIntroduction.size(); ++i) {
        EXPECT_EQ(calls[at + 1], "BlankLine");
        EXPECT_EQ(calls[at + 2], Call(Expanded(ReportContent.developmentIntroduction[i]), 0, true, 0));
        at += 2;
    }
    EXPECT_LT(at, credit);

    // Fourteen running headers, numbered 2 to 15, in order.
    std::vector<std::string> headers;
    // The page number is the part after the header's last tab.
    for (const std::string& text : texts)
        if (text.rfind("ZEB Development Report\t", 0) == 0)
            headers.push_back(text.substr(text.rfind('\t') + 1));
    std::vector<std::string> numbers;
    // The first page has no running header, so the headers number 2 to 15: fourteen in all.
    for (int page = 2; page <= 15; ++page)
        numbers.push_back("Page: " + std::to_string(page));
    EXPECT_EQ(headers, numbers);

    // The advice title over Impatience, the pattern, the figure, then responses and indices.
    const size_t adviceTitle = IndexOf(calls, Call("Developmental Advice Based", -5, true, StyleBold));
    EXPECT_EQ(calls[adviceTitle - 1], "BeginHeading");
    EXPECT_EQ(calls[adviceTitle + 1], Call("On Your ZEB Results", -5, true, StyleBold));
    EXPECT_LT(adviceTitle, IndexOf(calls, SectionTitle(0)));
    // Language 1 gives the international spelling in this heading.
    const size_t pattern = IndexOf(calls, Call("The Type A Behaviour Pattern", -3, true, StyleBold));
    EXPECT_EQ(calls[pattern - 1], "BeginHeading");
    EXPECT_EQ(calls[pattern + 3], "SetParagraph(1024,0,0,0,0,0.5)") << "first lines indented half an inch";
    const size_t picture = IndexOf(calls, "InsertPicture(FIGURE.BMP,framed,7.5,6.5)");
    ASSERT_GE(picture, 5u);
    // The ten calls around the picture are the caption in two styles, a blank line, the framed
    // picture, and then the page break that closes the figure page.
    EXPECT_EQ(Slice(calls, picture - 5, 10),
              (Calls{
                  "ResetParagraph", Call("Figure 1. ", 0, false, StyleBold),
                  Call("Physiological mechanisms linking Type A behaviour and coronary disease.", 0, true, 0),
                  "EndParagraph", "BlankLine", "InsertPicture(FIGURE.BMP,framed,7.5,6.5)", "MoveToEnd", "EndParagraph",
                  "BlankLine", "PageBreak"}));
    EXPECT_LT(pattern, picture);
    EXPECT_LT(picture, IndexOf(calls, Call("Your ZEB Responses", -3, true, StyleBold)));
    EXPECT_LT(IndexOf(calls, Call("Your ZEB Responses", -3, true, StyleBold)),
              IndexOf(calls, Call("ZEB Administrative Indices", -3, true, StyleBold)));
    // The international edition ends with its own form of the owner line.
    EXPECT_EQ(texts.back(), "\tCopyright \xA9 1991-2007, Halvard Assessment Press Ltd.");
    // Every run ends with this paint and refresh sequence.
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()), (Calls{"PaintOn", "Refresh", "PaintOff"}));
}

TEST_F(DevelopmentReportTest, FromTypedScaleScoresTheReportEndsWithTheFigure)
{
    // All responses are "*" and only scale scores are given, so the record is scored from its
    // typed scale scores.
    record.Responses = Repeat("*", ItemCount);
    record.ScaleScores[1] = 40;
    record.ScaleScores[2] = 35;
    TDevelopmentReportHandler handler(writer);
    Attach(handler);
    ASSERT_EQ(record.ScoreSource, ScoreSourceScaleScores);
    // A non-zero cursor means the window already holds text, so the report opens with a blank line
    // and a page break.
    writer.Cursor = 12; // the window already holds text
    const Calls calls = Run(handler);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3), (Calls{"MoveToEnd", "BlankLine", "PageBreak"}));
    const size_t picture = IndexOf(calls, "InsertPicture(FIGURE.BMP,framed,7.5,6.5)");
    // The count runs past the end and Slice clamps it, which leaves every call from the picture
    // on.
    const Calls tail = Slice(calls, picture, calls.size());
    EXPECT_EQ(Count(tail, "PageBreak"), 0) << "nothing after the figure page";
    EXPECT_EQ(Texts(tail), (std::vector<std::string>{"\tCopyright \xA9 1991-2007, Halvard Assessment Press, Inc."}));
    EXPECT_FALSE(Contains(Texts(calls), "Your ZEB Responses"));
    EXPECT_FALSE(Contains(Texts(calls), "ZEB Administrative Indices"));
}

TEST_F(DevelopmentReportTest, WordsFollowTheReportLanguage)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        settings.ReportLanguage = language;
        // At 90 every interpreted scale is very high, so the continued Anger and Job
        // Dissatisfaction advice is written.
        const std::vector<std::string> texts = Texts(RunAt(90));
        const bool international = language == 1;
        EXPECT_EQ(Contains(texts, "The Type A Behaviour Pattern"), international);
        EXPECT_EQ(Contains(texts, "The Type A Behavior Pattern"), !international);
        EXPECT_EQ(Contains(texts, "linking Type A behaviour and"), international);
        // The places the variants stand at: the introduction three times, humour and counselling
        // in the continued Anger advice, counselling in the continued Job Dissatisfaction advice,
        // centres in the pattern text.
        int introduction = 0;
        // Lowercasing counts capitalised uses too; the introduction must hold exactly three uses
        // of the edition's spelling.
        for (std::string_view paragraph : ReportContent.developmentIntroduction) {
            const std::string text = Expanded(paragraph);
            EXPECT_TRUE(Contains(texts, text));
            std::string lower = text;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (size_t at = lower.find(international ? "behaviour" : "behavior"); at != std::string::npos;
                 at = lower.find(international ? "behaviour" : "behavior", at + 1))
                ++introduction;
        }
        EXPECT_EQ(introduction, 3);
        const std::string anger = Expanded(ReportContent.interpretations[1].continuedAdvice[0]) +
                                  Expanded(ReportContent.interpretations[1].continuedAdvice[1]);
        EXPECT_NE(anger.find(international ? "humour" : "humor "), std::string::npos);
        EXPECT_NE(anger.find(international ? "counselling" : "counseling"), std::string::npos);
        EXPECT_NE(Expanded(ReportContent.interpretations[4].continuedAdvice[1]).find(international ? "counselling"
                                                                                                   : "counseling"),
                  std::string::npos);
        EXPECT_TRUE(Contains(texts, international ? "health centres" : "health centers"));
        // Each of these forms appears only in the international texts.
        for (const char* other : {"behaviour", "humour", "centre", "counsell"})
            EXPECT_EQ(Contains(texts, other), international) << other;
        // Markers are written in braces, so any remaining "{" means a marker was not expanded.
        EXPECT_FALSE(Contains(texts, "{")) << "every marker is replaced";
    }
}

TEST_F(DevelopmentReportTest, ContentSpellsVariantWordsOnlyThroughMarkers)
{
    // Gathers every text in the content that is spelled through markers: the introduction, the
    // credit, the pattern, and each scale's band texts and advice lists.
    std::vector<std::string_view> all(ReportContent.developmentIntroduction.begin(),
                                      ReportContent.developmentIntroduction.end());
    all.push_back(ReportContent.developersCredit);
    all.insert(all.end(), ReportContent.typeAPattern.begin(), ReportContent.typeAPattern.end());
    for (const ScaleInterpretation& scale : ReportContent.interpretations) {
        all.insert(all.end(), scale.bandText.begin(), scale.bandText.end());
        for (const auto* items : {&scale.lowAdvice, &scale.highAdvice, &scale.continuedAdvice})
            all.insert(all.end(), items->begin(), items->end());
    }
    for (std::string_view text : all) {
        EXPECT_FALSE(text.empty());
        // What is left outside the markers spells no word the two editions spell differently.
        std::string outside;
        bool inMarker = false;
        // '{' starts skipping and '}' ends it, so only text outside the markers is kept. For
        // example, "a {x} b" leaves "a  b".
        for (char c : text) {
            if (c == '{' || c == '}')
                inMarker = c == '{';
            else if (!inMarker)
                outside += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Each stem covers both editions' spellings (and "centre" and "center" are both listed),
        // so any such word outside a marker fails.
        for (const char* stem : {"behavio", "humo", "centre", "center", "counsel"})
            EXPECT_EQ(outside.find(stem), std::string::npos) << stem << " in: " << text;
    }
}

} // namespace
} // namespace zeb
