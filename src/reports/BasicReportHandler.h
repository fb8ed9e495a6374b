#pragma once
// TBasicReportHandler: the Basic report. A title page with the respondent block, the
// introduction and the ownership notice; the profile of scores; the scale descriptions; and,
// for a respondent scored from item responses, the response grid and the administrative
// indices; then the closing notice. Fourteen steps:
//
//   STEP  WRITES
//      0  a fresh page when the window already holds text
//      1  title "Quenora (ZEB)" / "Basic Report"
//      2  respondent block
//      3  introduction (five paragraphs)
//      4  ownership notice
//      5  running header                 6  profile section
//      7  running header                 8  scale descriptions
//      9  running header                10  response grid       (both only from responses)
//     11  administrative indices (only from responses)
//     12  closing notice
//     13  repaint

#include "reports/ZEBReportHandler.h"

namespace zeb {

class TBasicReportHandler : public TZEBReportHandler {
public:
    using TZEBReportHandler::TZEBReportHandler;

    static constexpr int32_t StepCount = 14;
    static constexpr const char* PageTitle = "ZEB Basic Report";

    bool NextStep() override;

private:
    void WriteStep(int32_t step);
};

} // namespace zeb
