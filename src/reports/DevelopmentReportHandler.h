#pragma once
// TDevelopmentReportHandler: the Development report, the longest report. A title page with the
// respondent block, the introduction, the developers and the ownership notice; the profile; the
// scale descriptions; one page of interpretation and developmental advice for each content scale
// and for Total Type A, the text chosen by the band of the scale's combined percentile; the Type
// A pattern with its figure; and, for a respondent scored from item responses, the response grid
// and the administrative indices; then the closing notice. Thirty-four steps:
//
//   STEP  WRITES
//      0  a fresh page when the window already holds text
//      1  title "Quenora (ZEB)" / "Development Report"
//      2  respondent block
//      3  introduction (four paragraphs)
//      4  the developers, ownership notice
//      5  running header                 6  profile section
//      7  running header                 8  scale descriptions
//      9  running header                10  advice title, Impatience
//     11  running header                12  Anger (a second page in the high bands)
//     13  running header                14  Work Involvement
//     15  running header                16  Time Urgency
//     17  running header                18  Job Dissatisfaction (a second page in the high bands)
//     19  running header                20  Competitiveness
//     21  running header                22  Total Type A
//     23  running header                24  title "The Type A Behaviour Pattern"
//     25  the pattern (three paragraphs)
//     26  running header                27  figure caption
//     28  the figure, FIGURE.BMP beside the program
//     29  running header                30  response grid       (both only from responses)
//     31  administrative indices (only from responses)
//     32  closing notice
//     33  repaint
//
// Every advice page after the first opens with "Developmental Advice (continued)".

#include "reports/ReportContent.h"
#include "reports/ZEBReportHandler.h"

#include <string>

namespace zeb {

class TDevelopmentReportHandler : public TZEBReportHandler {
public:
    using TZEBReportHandler::TZEBReportHandler;

    static constexpr int32_t StepCount = 34;
    static constexpr const char* PageTitle = "ZEB Development Report";
    // The figure, opened by its bare name from the current folder (the program's own).
    static constexpr const char* FigureFile = "FIGURE.BMP";
    // The scale index of each interpreted section, in report order.
    static constexpr std::array<int, InterpretedScaleCount> InterpretedScales = {1, 2, 3, 4, 5, 6, 8};

    bool NextStep() override;

    // The band of a combined percentile: 50 or less low, 51 to 85 high, 86 or more very high.
    static ScoreBand BandOf(int32_t percentile);
    // "low", "high" or "very high", as the opening sentence of a section names the band.
    static std::string BandWord(ScoreBand band);

private:
    void WriteStep(int32_t step);
    // The running header of every page after the first.
    void StartReportPage();
    // "Developmental Advice (continued)" at the top of a further advice page.
    void WriteContinuedHeading();
    // One interpreted scale: its title, the opening sentence with the percentile and the band,
    // the band's paragraph and the band's advice.
    void WriteScaleSection(int section);
    // The advice items as hanging bullet paragraphs; with a heading line when `heading` is set.
    void WriteAdvice(const std::vector<std::string_view>& items, bool heading);
};

} // namespace zeb
