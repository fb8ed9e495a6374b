#pragma once
// The instrument content the reports print: every paragraph of interpretive text, the scale
// descriptions, the explanations and the ownership notices. The texts themselves live in one
// content file (content/reports/ReportContent.cpp) so that a publisher replaces them without
// touching the code that lays the reports out; the report steps only decide where each text
// goes.
//
// Texts are Windows-1252 ("\xA9" is the copyright sign, "\x95" the bullet). A word that has an
// international and a U.S. spelling is written as a marker in braces, spelled the international
// way; the report replaces it by the spelling of its report language, with a capital first
// letter when the marker has one:
//
//   MARKER        INTERNATIONAL  U.S.
//   {behaviour}   behaviour      behavior
//   {humour}      humour         humor
//   {centre}      centre         center
//   {counsell}    counsell       counsel
//
// The markers are stems: "{behaviour}s", "{counsell}ing" glue endings on.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zeb {

// The owner of the content as a report's notices name it: the name and two address lines.
struct OwnerNotice {
    std::string_view name;
    std::string_view street;
    std::string_view city;
};

// The words around the year range of a notice: "<copyright><years><by>" on a first page,
// "<copyright><years>, <owner>" at the end of a report.
struct NoticeWords {
    std::string_view copyright;
    std::string_view by;
};

// The seven scales a report describes, in the order of the description table: the six content
// scales and Total Type A (Scale A is never described).
inline constexpr int DescribedScaleCount = 7;

// The scales the Development report interprets, one section each: the six content scales and
// Total Type A.
inline constexpr int InterpretedScaleCount = 7;

// The score bands of the Development report, chosen by the combined percentile.
enum ScoreBand : int { BandLow = 0, BandHigh = 1, BandVeryHigh = 2 };

// What the Development report says about one interpreted scale. Each band has its own paragraph;
// the high and very high bands share their advice. Advice that is continued on a page of its
// own follows the first advice items of the high bands after a page break.
struct ScaleInterpretation {
    std::array<std::string_view, 3> bandText; // by ScoreBand
    std::vector<std::string_view> lowAdvice;
    std::vector<std::string_view> highAdvice;
    std::vector<std::string_view> continuedAdvice;
};

struct TReportContent {
    // The year range every notice prints.
    std::string_view years;
    // The owner named by reports in languages 1 and 2 (the Canadian editions), and by every other.
    OwnerNotice canadianOwner;
    OwnerNotice usOwner;
    // Notice words for French reports (language 2) and for every other language.
    NoticeWords frenchNotice;
    NoticeWords englishNotice;

    // The Basic report's introduction: five paragraphs.
    std::array<std::string_view, 5> basicIntroduction;
    // The profile's explanations beside "RAW SCORE" and "PERCENTILE".
    std::string_view rawScoreExplanation;
    std::string_view percentileExplanation;
    // One paragraph per described scale, in the order of the description table.
    std::array<std::string_view, DescribedScaleCount> scaleDescriptions;
    // The Error report's explanation, continuing "Responses to <count> ".
    std::string_view errorExplanation;

    // The Development report's introduction: four paragraphs.
    std::array<std::string_view, 4> developmentIntroduction;
    // The line under the introduction naming the questionnaire's developers.
    std::string_view developersCredit;
    // One per interpreted scale, in the order Impatience, Anger, Work Involvement, Time Urgency,
    // Job Dissatisfaction, Competitiveness, Total Type A.
    std::array<ScaleInterpretation, InterpretedScaleCount> interpretations;
    // The section on the Type A pattern before the figure: three paragraphs.
    std::array<std::string_view, 3> typeAPattern;
};

// The content built into this program.
extern const TReportContent ReportContent;

// The year range of the notices (ReportContent.years), for the report steps.
extern const std::string_view ReportYears;

// The owner a report in `reportLanguage` names.
inline const OwnerNotice& OwnerFor(int32_t reportLanguage)
{
    return reportLanguage == 1 || reportLanguage == 2 ? ReportContent.canadianOwner : ReportContent.usOwner;
}

// The notice words of a report in `reportLanguage`.
inline const NoticeWords& NoticeWordsFor(int32_t reportLanguage)
{
    return reportLanguage == 2 ? ReportContent.frenchNotice : ReportContent.englishNotice;
}

} // namespace zeb
