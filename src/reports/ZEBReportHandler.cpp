/*
 * Writes the report sections shared by the questionnaire's reports through the writer. Each
 * section first sets its own paragraph format and tab stops, then writes its lines and ends the
 * paragraph, so sections can be written in any order. Values come from the Respondent and Scores
 * pointers, which are dereferenced unchecked, so a record must be attached before any section is
 * written. Score arrays are indexed by scale number, and ShownScales picks and orders the scales
 * that are printed.
 */
#include "reports/ZEBReportHandler.h"

#include "reports/ReportContent.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"

#include <algorithm>

namespace zeb {

// Index 0 is empty so the names line up with the scorer's indexes 1 to 8.
const std::array<std::string_view, 9> ScaleNames = {
    "",
    "Impatience",
    "Anger",
    "Work Involvement",
    "Time Urgency",
    "Job Dissatisfaction",
    "Competitiveness",
    "Scale A",
    "Total Type A",
};

namespace {

// The scales of a profile and of the description table, in order: Scale A is left out.
constexpr std::array<int, 7> ShownScales = {1, 2, 3, 4, 5, 6, 8};

// The guide line under a profile row: a 4-point dot under each of the marks 0, 10, ..., 100.
constexpr std::string_view GuideDots = "\t\t\t\t\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.";

// Labels for the ten rows built by ResponseRows. The last row is labelled 91 - 96.
constexpr std::array<std::string_view, 10> RowLabels = {
    "\t1 - 10:", "\t11 - 20:", "\t21 - 30:", "\t31 - 40:", "\t41 - 50:",
    "\t51 - 60:", "\t61 - 70:", "\t71 - 80:", "\t81 - 90:", "\t91 - 96:",
};

// Written at an absolute 8 points, italic, in the tab layout of the response grid.
constexpr std::array<std::string_view, 6> ResponseLegend = {
    "\t1 = \tExtremely Uncharacteristic", "\t2 = \tModerately Uncharacteristic", "\t3 = \tNeutral",
    "\t4 = \tModerately Characteristic",  "\t5 = \tExtremely Characteristic",    "\t* = \tUnscorable Response",
};

std::string Number(int32_t value) { return std::to_string(value); }

} // namespace

void TZEBReportHandler::WriteHeading(std::string_view title)
{
    ReportWriter& w = Writer();
    w.BeginHeading();
    w.WriteText(std::string(title), -3, true, StyleBold);
    w.EndParagraph();
}

bool TZEBReportHandler::ScoredFromScaleScores() const
{
    // Respondent must be attached; it is dereferenced without a check.
    return Respondent->ScoreSource == ScoreSourceScaleScores;
}

void TZEBReportHandler::WriteTitle(std::string_view reportName)
{
    ReportWriter& w = Writer();
    w.BeginHeading();
    w.WriteText("Quenora (ZEB)", -5, true, StyleBold);
    w.WriteText(std::string(reportName), -3, true, StyleBold | StyleItalic);
    w.EndParagraph();
    w.BlankLine();
}

// Blank lines go only between paragraphs, never before the first or after the last, and an empty
// span writes nothing. Each text passes through ExpandVariants so its spelling markers follow the
// report language.
void TZEBReportHandler::WriteParagraphs(std::span<const std::string_view> paragraphs)
{
    ReportWriter& w = Writer();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            w.BlankLine();
        w.WriteText(ExpandVariants(paragraphs[i]), 0, true, StylePlain);
    }
}

void TZEBReportHandler::Repaint()
{
    ReportWriter& w = Writer();
    // Painting is switched on only around the refresh and off again afterwards.
    w.PaintOn();
    w.Refresh();
    w.PaintOff();
}

void TZEBReportHandler::StartOnFreshPage()
{
    ReportWriter& w = Writer();
    // Moving to the end first makes CursorPosition measure all existing text. A position of 0
    // means the window is empty, so the report starts at the top without a page break.
    w.MoveToEnd();
    if (w.CursorPosition() > 0) {
        w.BlankLine();
        w.PageBreak();
    }
}

void TZEBReportHandler::WriteRespondentBlock()
{
    ReportWriter& w = Writer();
    // With W = 6.5, labels end right-aligned at 3.225 and values start at 3.3.
    const double half = w.TextWidth() / 2;
    w.ResetParagraph();
    w.SetTabStop(TabRight, true, half - 0.025);
    w.SetTabStop(TabLeft, false, half + 0.05);
    auto line = [&w](std::string_view label, const std::string& value) {
        w.WriteText(std::string(label), 0, false, StyleItalic);
        w.WriteText(std::string("\t") + value, 0, true, StyleBold);
    };
    const TRespData& r = *Respondent;
    // Name and ID lines are left out when empty, and age when not positive. Gender and report date
    // are always written.
    if (const std::string name = r.FullName(); !name.empty())
        line("\tName: ", name);
    if (const std::string id = r.IDText(); !id.empty())
        line("\tID Number: ", id);
    line("\tGender: ", GenderText(r.Gender.View()));
    if (r.Age > 0)
        line("\tAge: ", Number(r.Age));
    line("\tReport Date: ", ReportDate());
    w.EndParagraph();
}

void TZEBReportHandler::WriteProfileChart()
{
    ReportWriter& w = Writer();
    const double width = w.TextWidth();
    // With W = 6.5: barArea = 5.85 - 3 = 2.85, table = 5.85 and indent = 3.25 - 2.925 = 0.325, so
    // the table is centred. The first 3 inches hold the name and number columns.
    const double barArea = 0.9 * width - 3;
    const double table = barArea + 3;
    const double indent = width / 2 - table / 2;

    w.SetParagraph(AlignLeft, 0, 0, 0, indent, indent);
    w.SetTabStop(TabCentre, true, indent + 1.5);
    w.SetTabStop(TabCentre, false, indent + 1.9);
    w.SetTabStop(TabCentre, false, indent + 2.3);
    w.SetTabStop(TabCentre, false, indent + 2.7);
    w.SetTabStop(TabLeft, false, indent + 3);
    // Ten right stops 0.285 apart (for barArea 2.85). The last one falls at indent + table, the
    // table's right edge, under the 100 mark.
    for (int i = 1; i <= 10; ++i)
        w.SetTabStop(TabRight, false, indent + 3 + i * barArea / 10);
    w.BlankLine();

    // The header is set two points below the report font, as an absolute size.
    const int32_t headerSize = std::max(1, BaseSize() - 2);
    // With BaseSize 10 the header is 8 point. std::max keeps it at 1 or more when BaseSize is 2 or
    // less.
    w.WriteText("\tRaw\t\tPercentile Scores\t\tPercentile Rank", headerSize, true, StyleBold);
    w.WriteText("Scale\tScore\tMale\tFem.\tComb.", headerSize, false, StyleBold);
    w.WriteText("\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100", headerSize, true, StyleBold);
    // A thin rule the width of the table closes the header; the matching rule after the rows
    // closes the table.
    w.DrawBox(ColourBlack, 0.01, table, 0, indent);
    w.MoveToEnd();

    // A bar fills the line's font height less a fifth, which is left above it.
    const double fontHeight = BaseSize() / 72.0;
    // With BaseSize 10, fontHeight is about 0.139 in, the gap about 0.028 in and the bar about
    // 0.111 in.
    const double gap = 0.2 * fontHeight;
    const double barHeight = fontHeight - gap;
    const TZEBScoreResp& s = *Scores;
    for (int scale : ShownScales) {
        // The row's start is saved and restored around its text, so the bar box is placed on that
        // same row, starting at indent + 3.
        w.SavePosition();
        w.WriteText(std::string(ScaleNames[scale]) + "\t" + Number(s.RawScores[scale]) + "\t" +
                        Number(s.MalePercentile[scale]) + "\t" + Number(s.FemalePercentile[scale]) + "\t" +
                        Number(s.CombinedPercentile[scale]),
                    0, true, StylePlain);
        w.RestorePosition();
        // A percentile of 0 still shows a stub; the bar never runs past the 100 mark.
        const double bar = std::min(s.CombinedPercentile[scale] * barArea / 100, barArea);
        // With barArea 2.85, a combined percentile of 40 gives 1.14 in. A value of 120 is clipped
        // to 2.85, and 0 or below draws a 0.02 in stub.
        w.DrawBox(ColourBlack, barHeight, bar > 0 ? bar : 0.02, gap, indent + 3);
        w.MoveToEnd();
        // Total Type A is the last shown scale, so it gets no guide dots and the closing rule
        // follows its bar directly.
        if (scale != Scale::TotalTypeA)
            w.WriteText(std::string(GuideDots), 4, true, StylePlain);
    }
    w.DrawBox(ColourBlack, 0.01, table, 0, indent);
    w.MoveToEnd();
    w.EndParagraph();
}

void TZEBReportHandler::WriteProfileSection()
{
    ReportWriter& w = Writer();
    WriteHeading("Your ZEB Profile");
    w.BlankLine();
    WriteProfileChart();
    w.BlankLine();
    // Each term stands right-aligned in a margin column; its explanation hangs at 1.3 inches.
    w.SetParagraph(AlignLeft, 0, 0, 0, 1.3, 0);
    w.SetTabStop(TabRight, true, 1.2);
    w.SetTabStop(TabLeft, false, 1.3);
    // The trailing tab moves the explanation to the 1.3 inch hanging position.
    w.WriteText("\tRAW SCORE\t", 0, false, StyleBold);
    w.WriteText(ExpandVariants(ReportContent.rawScoreExplanation), 0, true, StylePlain);
    w.BlankLine();
    w.WriteText("\tPERCENTILE\t", 0, false, StyleBold);
    w.WriteText(ExpandVariants(ReportContent.percentileExplanation), 0, true, StylePlain);
    w.EndParagraph();
}

void TZEBReportHandler::WriteScaleDescriptions()
{
    ReportWriter& w = Writer();
    const double width = w.TextWidth();
    WriteHeading("ZEB Scale Descriptions");
    w.BlankLine();
    w.ResetParagraph();
    w.SetTabStop(TabLeft, true, 2);
    w.WriteText("Scale\tDescription", 0, true, StyleBold);
    w.DrawBox(ColourBlack, 0.01, width, 0, 0);
    w.MoveToEnd();
    w.BlankLine();
    // The descriptions hang at 2 inches beside the scale names.
    w.SetParagraph(AlignLeft, 0, 0, 0, 2, 0);
    // scaleDescriptions is indexed by position in ShownScales, not by scale number. Entry 6
    // describes Total Type A (scale 8), so it needs at least seven entries in this order.
    for (size_t i = 0; i < ShownScales.size(); ++i) {
        w.WriteText(std::string(ScaleNames[ShownScales[i]]) + "\t", 0, false, StyleBold);
        w.WriteText(ExpandVariants(ReportContent.scaleDescriptions[i]), 0, true, StylePlain);
        if (i + 1 < ShownScales.size())
            w.BlankLine();
    }
    w.EndParagraph();
    w.BlankLine();
    w.DrawBox(ColourBlack, 0.01, width, 0, 0);
    w.MoveToEnd();
    w.BlankLine();
}

// Each row is 20 characters: ten shown values, each followed by a space. Responses beginning "31"
// give row 0 starting "3 1 ".
std::array<std::string, 10> TZEBReportHandler::ResponseRows(std::string_view responses)
{
    std::array<std::string, 10> rows;
    for (int r = 0; r < 10; ++r) {
        for (int k = 1; k <= 10; ++k) {
            const int item = 10 * r + k;
            char shown = ' ';
            // Items above ItemCount stay blank. Within ItemCount, any response whose ResponseValue
            // is not positive shows as NoResponse.
            if (item <= ItemCount) {
                // Items past the end of the string count as NoResponse, so a short or empty string
                // never reads out of bounds.
                const char response = static_cast<size_t>(item) <= responses.size() ? responses[item - 1] : NoResponse;
                shown = TRespData::ResponseValue(response) > 0 ? response : NoResponse;
            }
            rows[r] += shown;
            rows[r] += ' ';
        }
    }
    return rows;
}

void TZEBReportHandler::WriteResponsesSection()
{
    ReportWriter& w = Writer();
    const double half = w.TextWidth() / 2;
    WriteHeading("Your ZEB Responses");
    w.BlankLine();
    const std::array<std::string, 10> rows = ResponseRows(Respondent->Responses.View());
    w.ResetParagraph();
    w.SetTabStop(TabRight, true, half - 0.05);
    w.SetTabStop(TabLeft, false, half + 0.05);
    // The tabs put "Item Number" right-aligned before the middle and "Responses" left-aligned
    // after it, matching the rows below.
    w.WriteText("\t", 0, false, StylePlain);
    w.WriteText("Item Number", 0, false, StyleBold | StyleUnderline);
    w.WriteText("\t", 0, false, StylePlain);
    w.WriteText("Responses", 0, true, StyleBold | StyleUnderline);
    for (size_t r = 0; r < rows.size(); ++r) {
        w.WriteText(std::string(RowLabels[r]), 0, false, StyleItalic);
        w.WriteText(std::string("\t") + rows[r], 0, true, StyleBold);
    }
    w.BlankLine();
    for (std::string_view line : ResponseLegend)
        w.WriteText(std::string(line), 8, true, StyleItalic);
    w.EndParagraph();
}

void TZEBReportHandler::WriteIndicesSection()
{
    ReportWriter& w = Writer();
    const double half = w.TextWidth() / 2;
    WriteHeading("ZEB Administrative Indices");
    w.BlankLine();
    w.ResetParagraph();
    w.SetTabStop(TabRight, true, half - 0.05);
    w.SetTabStop(TabLeft, false, half + 0.05);
    w.WriteText("\tPercentage of Scorable Responses:", 0, false, StyleItalic);
    // Both indices are printed as whole numbers.
    w.WriteText(std::string("\t") + Number(Scores->PercentScorable), 0, true, StyleBold);
    w.WriteText("\tNumber of Unscorable Responses:", 0, false, StyleItalic);
    w.WriteText(std::string("\t") + Number(Scores->MissingCount), 0, true, StyleBold);
    w.EndParagraph();
}

} // namespace zeb
