/*
 * Writes the Error report one step per call through the base class's PerformStep, with nine steps
 * of which 8 is the last. It writes the title page, a paragraph giving the count of unscorable
 * responses, the ownership notice, one more page with the response grid, and the closing notice.
 * No score lines are written.
 */
#include "reports/ErrorReportHandler.h"

#include "reports/ReportContent.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"

namespace zeb {

bool TErrorReportHandler::NextStep()
{
    return PerformStep(StepCount - 1, StepCount, [this](int32_t step) { WriteStep(step); });
}

void TErrorReportHandler::WriteStep(int32_t step)
{
    ReportWriter& w = Writer();
    switch (step) {
    case 0:
        StartOnFreshPage();
        break;
    case 1:
        WriteTitle("Error Report");
        break;
    case 2:
        WriteRespondentBlock();
        w.BlankLine();
        break;
    case 3:
        w.SetParagraph(AlignLeft, 0, 0, 0, 0, 0.5);
        // With a MissingCount of 12, the paragraph opens "Responses to 12 ", followed by the
        // expanded explanation text.
        w.WriteText(std::string("Responses to ") + std::to_string(Scores->MissingCount) + " " +
                        ExpandVariants(ReportContent.errorExplanation),
                    0, true, StylePlain);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 4:
        WriteOwnerNotice(ReportYears);
        break;
    case 5:
        StartPage(PageTitle, Respondent->FullName());
        break;
    case 6:
        WriteResponsesSection();
        w.BlankLine();
        break;
    case 7:
        WriteClosingNotice(ReportYears);
        break;
    case 8:
        Repaint();
        break;
    }
}

} // namespace zeb
