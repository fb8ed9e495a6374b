// The report texts of the Quenora (ZEB) as published by Halvard Assessment Press, a fictitious
// publisher: demonstration content written for this program. A publisher replaces this file;
// the layout of the reports does not depend on the wording. See src/reports/ReportContent.h for
// the encoding and the spelling markers.

#include "reports/ReportContent.h"

namespace zeb {

const TReportContent ReportContent = {
    /* years */ "1991-2007",

    /* canadianOwner */
    {
        "Halvard Assessment Press Ltd.",
        "410 Marlowe Street, Suite 12",
        "Kingsbridge, Ontario  K7Q 2Z9",
    },
    /* usOwner */
    {
        "Halvard Assessment Press, Inc.",
        "88 Wexley Avenue",
        "Brookfield, Ohio  44403",
    },
    /* frenchNotice */ {"Copyright \xA9 ", " par"},
    /* englishNotice */ {"Copyright \xA9 ", " by"},

    /* basicIntroduction */
    {
        "The Quenora (ZEB) looks at the way you go about your work. It measures six components of "
        "the Type A {behaviour} pattern as they show up in working life: Impatience, Anger, Work "
        "Involvement, Time Urgency, Job Dissatisfaction and Competitiveness. A Total Type A score "
        "brings all of your answers together in one overall index.",

        "This report places your answers beside those of a large group of working men and women "
        "who completed the questionnaire before you. Each score is given as a percentile, so that "
        "you can see how common or how unusual your way of working is among them.",

        "There are no right or wrong answers to the questionnaire, and no pattern of scores is "
        "better than another. Every pattern brings its own strengths and its own costs, and which "
        "of them weigh more depends on the work you do and the people you do it with.",

        "The questionnaire describes habits of {behaviour} and ways of reacting to the demands of "
        "work. It does not look for faults of character: a high score points to a tendency you may "
        "want to understand better, not to something that is wrong with you.",

        "No questionnaire measures a person perfectly. Your answers reflect how you saw yourself "
        "on the day you gave them, so read your scores together with what you know of yourself and "
        "with other information about your {behaviour} at work before drawing conclusions from them.",
    },

    /* rawScoreExplanation */
    "The sum of your answers to the statements that make up a scale; a few statements count in "
    "reverse. When some answers are missing, the score is estimated from the answers you gave.",

    /* percentileExplanation */
    "The percentage of people in a comparison group whose raw score is lower than yours, for men "
    "(Male), for women (Fem.) and for both together (Comb.). A percentile of 50 is average; the bar "
    "shows the combined percentile.",

    /* scaleDescriptions */
    {
        "Irritation at delays, at waiting and at the pace of other people, with a wish to hurry "
        "things along.",
        "How readily the frustrations of work turn into annoyance, resentment or open temper.",
        "How much of your time, energy and thought your work takes up, including the hours you "
        "are not at work.",
        "A constant awareness of the clock, seen in {behaviour} such as doing several things at "
        "once and setting yourself tight deadlines.",
        "Discontent with your present job: its demands, its rewards or the people you work with.",
        "A strong drive to win, to measure yourself against others and to be judged the best.",
        "An overall index that combines every statement of the questionnaire into one measure of "
        "the Type A pattern.",
    },

    /* errorExplanation */
    "items of the questionnaire were left out or marked in a way that cannot be scored. Because "
    "this number is greater than the number of missing responses allowed, no report has been "
    "generated. The missing or unscorable responses must be supplied before an accurate report can "
    "be produced. The next page shows a table of the responses given to the Quenora.",
};

const std::string_view ReportYears = ReportContent.years;

} // namespace zeb
