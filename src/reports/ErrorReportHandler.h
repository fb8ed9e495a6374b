#pragma once
// TErrorReportHandler: the report written instead of a Basic or Development report when a
// respondent has more unscorable responses than the settings allow and the report file is to
// say so. It explains why no interpretive report was produced and lists the responses, so that
// the missing ones can be supplied. It never shows scores. Nine steps:
//
//   STEP  WRITES
//      0  a fresh page when the window already holds text
//      1  title "Quenora (ZEB)" / "Error Report"
//      2  respondent block
//      3  explanation, opening "Responses to <count> "
//      4  ownership notice
//      5  running header
//      6  response grid
//      7  closing notice
//      8  repaint

#include "reports/ZEBReportHandler.h"

namespace zeb {

class TErrorReportHandler : public TZEBReportHandler {
public:
    using TZEBReportHandler::TZEBReportHandler;

    static constexpr int32_t StepCount = 9;
    static constexpr const char* PageTitle = "ZEB Error Report";

    bool NextStep() override;

private:
    void WriteStep(int32_t step);
};

} // namespace zeb
