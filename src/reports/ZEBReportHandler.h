#pragma once
// TZEBReportHandler: the sections that several of the questionnaire's reports share, written
// through the writer contract from the attached record and its scores: the respondent block,
// the profile of scores with its percentile bars, the scale descriptions, the grid of item
// responses and the administrative indices. It adds no step of its own; each report
// (Basic, Data, Development, Error) derives from it and orders the sections in its NextStep.
//
// All lengths are inches from the left margin, W is the writer's TextWidth, and a size of 0 is
// the report font size (-3 three points above it).

#include "reports/ReportHandler.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zeb {

// The names of the eight score indexes, 1..8 in scorer order (ScaleNames[0] is unused). Scale A
// (index 7) is never shown in a profile.
extern const std::array<std::string_view, 9> ScaleNames;

class TZEBReportHandler : public TReportHandler {
public:
    using TReportHandler::TReportHandler;

    // Name, ID number, gender, age and report date, labels ending at the middle of the page.
    void WriteRespondentBlock();
    // Heading "Your ZEB Profile", the chart and the explanations of raw scores and percentiles.
    void WriteProfileSection();
    // The score table with a bar for the combined percentile of each scale.
    void WriteProfileChart();
    // Heading "ZEB Scale Descriptions" and the description of each scale.
    void WriteScaleDescriptions();
    // Heading "Your ZEB Responses", the ten rows of responses and their legend.
    void WriteResponsesSection();
    // Heading "ZEB Administrative Indices" and the two indices.
    void WriteIndicesSection();

    // A centred boxed title three points above the report font size.
    void WriteHeading(std::string_view title);
    // The ten rows of the response grid: row r holds items 10(r - 1) + 1 to 10r, each as its
    // character and a space; a response outside "1".."5" shows as "*", places beyond item 96 as
    // blanks.
    static std::array<std::string, 10> ResponseRows(std::string_view responses);

protected:
    // One call of a report's NextStep: writes step `Step` through `write` while it is at most
    // `lastStep`, then advances Step and sets Progress to Step x 100 / divisor; returns true
    // (done) without writing anything once Step is past the last step.
    template <class Write>
    bool PerformStep(int32_t lastStep, int32_t divisor, Write write)
    {
        if (Step > lastStep)
            return true;
        write(Step);
        ++Step;
        Progress = Step * 100 / divisor;
        return false;
    }
    // The title block of a report's first page: "Quenora (ZEB)" over the report's name, boxed,
    // then a blank line.
    void WriteTitle(std::string_view reportName);
    // Paragraphs of content text, each ending its line, separated by blank lines, in the
    // paragraph format already set.
    void WriteParagraphs(std::span<const std::string_view> paragraphs);
    // The last step of every report: the window shows the finished report.
    void Repaint();
    // Step 0 of every report but the Data report: a report never starts on a page of earlier
    // text, so when the window already holds some it starts after a blank line on a new page.
    void StartOnFreshPage();
    // The record scored from typed scale scores (no responses, no response grid).
    bool ScoredFromScaleScores() const;
};

} // namespace zeb
