/*
 * Writes the Development report one step per call. The cases of WriteStep put out the title page,
 * the profile, the descriptions, seven interpreted-scale sections, the Type A pattern with its
 * figure and the response sections, with a running-header case before each page. Each scale
 * section maps its section number to a scale through InterpretedScales, bands that scale's
 * combined percentile with BandOf, and takes its paragraph and advice lists from ReportContent by
 * section. The low band uses lowAdvice; both higher bands share highAdvice and may add a second
 * page of continuedAdvice.
 */
#include "reports/DevelopmentReportHandler.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"

#include <cctype>

namespace zeb {

namespace {

// The bullet of an advice item (Windows-1252) and where its text hangs.
constexpr const char* Bullet = "\x95";
constexpr double AdviceIndent = 0.125;

// Upper-cases byte by byte with std::toupper, so only letters the current C locale knows are
// changed; used for the scale name in the opening sentence.
std::string Capitals(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

// Thresholds are inclusive: 50 is low, 51 and 85 are high, 86 is very high. Any value below 0 also
// counts as low.
ScoreBand TDevelopmentReportHandler::BandOf(int32_t percentile)
{
    if (percentile <= 50)
        return BandLow;
    if (percentile <= 85)
        return BandHigh;
    return BandVeryHigh;
}

std::string TDevelopmentReportHandler::BandWord(ScoreBand band)
{
    switch (band) {
    case BandLow:
        return "low";
    case BandHigh:
        return "high";
    case BandVeryHigh:
        return "very high";
    }
    // Reached only for a value outside the three bands; the opening sentence would then name an
    // empty range.
    return {};
}

bool TDevelopmentReportHandler::NextStep()
{
    return PerformStep(StepCount - 1, StepCount, [this](int32_t step) { WriteStep(step); });
}

void TDevelopmentReportHandler::StartReportPage()
{
    StartPage(PageTitle, Respondent->FullName());
}

void TDevelopmentReportHandler::WriteContinuedHeading()
{
    ReportWriter& w = Writer();
    w.ResetParagraph();
    w.WriteText("Developmental Advice (continued)", -1, true, StyleBold | StyleItalic);
    w.EndParagraph();
    w.BlankLine();
}

// Items are separated by blank lines but share one paragraph setting, which is ended once after
// the last item; an empty list writes only the heading, when one is asked for.
void TDevelopmentReportHandler::WriteAdvice(const std::vector<std::string_view>& items, bool heading)
{
    ReportWriter& w = Writer();
    // The bullet stands at the margin and the text hangs at the first tab stop.
    w.SetParagraph(AlignLeft, 0, 0, 0, AdviceIndent, 0);
    w.SetTabStop(TabLeft, true, AdviceIndent);
    if (heading) {
        w.WriteText("Developmental Advice:", 0, true, StyleBold | StyleUnderline);
        w.BlankLine();
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            w.BlankLine();
        w.WriteText(std::string(Bullet) + "\t" + ExpandVariants(items[i]), 0, true, StylePlain);
    }
    w.EndParagraph();
}

void TDevelopmentReportHandler::WriteScaleSection(int section)
{
    ReportWriter& w = Writer();
    const int scale = InterpretedScales[section];
    const std::string_view name = ScaleNames[scale];
    const ScaleInterpretation& content = ReportContent.interpretations[section];

    w.ResetParagraph();
    w.WriteText(std::string(name), -3, true, StyleBold | StyleUnderline);
    w.EndParagraph();
    w.BlankLine();

    // For example, a combined percentile of 72 gives BandHigh, so the sentence says "high range",
    // and the band's text and highAdvice follow.
    const int32_t percentile = Scores->CombinedPercentile[scale];
    const ScoreBand band = BandOf(percentile);
    w.ResetParagraph();
    w.WriteText("Your percentile rank on the " + Capitals(name) + " scale is " + std::to_string(percentile) +
                    ", placing you in the " + BandWord(band) + " range.",
                0, true, StylePlain);
    w.BlankLine();
    w.WriteText(ExpandVariants(content.bandText[band]), 0, true, StylePlain);
    w.EndParagraph();
    w.BlankLine();

    const std::vector<std::string_view>& advice = band == BandLow ? content.lowAdvice : content.highAdvice;
    if (!advice.empty())
        WriteAdvice(advice, true);
    // Only the high and very high bands can open a second page. That page gets its own running
    // header and continued heading before the scale's name is repeated.
    if (band != BandLow && !content.continuedAdvice.empty()) {
        StartReportPage();
        WriteContinuedHeading();
        w.WriteText(std::string(name) + " (continued)", 0, true, StyleBold | StyleItalic);
        w.BlankLine();
        WriteAdvice(content.continuedAdvice, false);
    }
}

void TDevelopmentReportHandler::WriteStep(int32_t step)
{
    ReportWriter& w = Writer();
    switch (step) {
    case 0:
        StartOnFreshPage();
        break;
    case 1:
        WriteTitle("Development Report");
        break;
    case 2:
        WriteRespondentBlock();
        w.BlankLine();
        break;
    case 3:
        w.ResetParagraph();
        WriteParagraphs(ReportContent.developmentIntroduction);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 4:
        w.SetParagraph(AlignCentre, 0, 0, 0, 0, 0);
        w.WriteText(std::string(ReportContent.developersCredit), 0, true, StyleItalic);
        w.EndParagraph();
        WriteOwnerNotice(ReportYears);
        break;
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
    case 19:
    case 21:
    case 23:
    // Step 26 starts a fresh page, so the figure caption and the figure below it share one page.
    case 26:
        StartReportPage();
        break;
    case 6:
        WriteProfileSection();
        break;
    case 8:
        WriteScaleDescriptions();
        break;
    case 10:
        w.BeginHeading();
        w.WriteText("Developmental Advice Based", -5, true, StyleBold);
        w.WriteText("On Your ZEB Results", -5, true, StyleBold);
        w.EndParagraph();
        w.BlankLine();
        WriteScaleSection(0);
        break;
    case 12:
    case 14:
    case 16:
    case 18:
    case 20:
    case 22:
        WriteContinuedHeading();
        // Maps steps 12 to 22 onto sections 1 to 6: step 12 gives (12 - 10) / 2 = 1, and step 22
        // gives 6, the Total Type A section at scale 8.
        WriteScaleSection((step - 10) / 2);
        break;
    case 24:
        w.BeginHeading();
        w.WriteText("The Type A " + Behaviour(true) + " Pattern", -3, true, StyleBold);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 25:
        // First lines indented half an inch, the rest at the margin.
        w.SetParagraph(AlignLeft, 0, 0, 0, 0, 0.5);
        WriteParagraphs(ReportContent.typeAPattern);
        w.EndParagraph();
        break;
    case 27:
        w.ResetParagraph();
        w.WriteText("Figure 1. ", 0, false, StyleBold);
        w.WriteText("Physiological mechanisms linking Type A " + Behaviour(false) + " and coronary disease.", 0, true,
                    StylePlain);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 28:
        // The figure fills the page below the caption; a missing file is reported by the writer
        // and the report goes on without it.
        w.InsertPicture(FigureFile, true, w.TextHeight() - 2, w.TextWidth());
        // Moves past the picture, so the paragraph end and the blank line come after it.
        w.MoveToEnd();
        w.EndParagraph();
        w.BlankLine();
        break;
    case 29:
        // Skipped for typed scores, so no empty header page comes before the closing notice.
        if (!ScoredFromScaleScores())
            StartReportPage();
        break;
    case 30:
        if (!ScoredFromScaleScores()) {
            WriteResponsesSection();
            w.BlankLine();
            w.BlankLine();
        }
        break;
    case 31:
        if (!ScoredFromScaleScores()) {
            WriteIndicesSection();
            w.BlankLine();
        }
        break;
    case 32:
        WriteClosingNotice(ReportYears);
        break;
    case 33:
        Repaint();
        break;
    }
}

} // namespace zeb
