/*
 * Writes the Basic report one step per call. NextStep hands WriteStep to the base class's
 * PerformStep, and each case writes its part through the shared report writer and the base class's
 * section routines. Steps 9 to 11 write nothing for a respondent scored from scale scores, so the
 * report then goes from the scale descriptions straight to the closing notice.
 */
#include "reports/BasicReportHandler.h"

#include "reports/ReportContent.h"

#include "model/RespData.h"

namespace zeb {

bool TBasicReportHandler::NextStep()
{
    // Passes 13 as the last step and 14 as the progress divisor, both derived from StepCount.
    return PerformStep(StepCount - 1, StepCount, [this](int32_t step) { WriteStep(step); });
}

void TBasicReportHandler::WriteStep(int32_t step)
{
    ReportWriter& w = Writer();
    switch (step) {
    case 0:
        StartOnFreshPage();
        break;
    case 1:
        WriteTitle("Basic Report");
        break;
    case 2:
        WriteRespondentBlock();
        w.BlankLine();
        break;
    case 3:
        w.ResetParagraph();
        WriteParagraphs(ReportContent.basicIntroduction);
        w.EndParagraph();
        w.BlankLine();
        break;
    case 4:
        WriteOwnerNotice(ReportYears);
        break;
    case 5:
    case 7:
        StartPage(PageTitle, Respondent->FullName());
        break;
    case 6:
        WriteProfileSection();
        break;
    case 8:
        WriteScaleDescriptions();
        break;
    case 9:
        // Without this test, a respondent with typed scores would get a running header on a page
        // with nothing else on it.
        if (!ScoredFromScaleScores())
            StartPage(PageTitle, Respondent->FullName());
        break;
    case 10:
        if (!ScoredFromScaleScores()) {
            WriteResponsesSection();
            w.BlankLine();
            w.BlankLine();
        }
        break;
    case 11:
        if (!ScoredFromScaleScores()) {
            WriteIndicesSection();
            w.BlankLine();
        }
        break;
    case 12:
        WriteClosingNotice(ReportYears);
        break;
    case 13:
        Repaint();
        break;
    }
}

} // namespace zeb
