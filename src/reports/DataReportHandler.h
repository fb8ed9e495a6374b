#pragma once
// TDataReportHandler: the Data report, the respondent's details, responses and scores as plain
// "KEY = value" lines without interpretive text, for checking or re-keying results. It never
// becomes an Error report: when a respondent has too many unscorable responses and the report
// file is to say so, the score lines are left out instead. Six steps, progress in fifths:
//
//   STEP  WRITES                                   WHEN
//      0  a fresh page (no blank line before it)   the window already holds text
//      1  LNM FNM MNM IDN SEX AGE                  always
//      2  R01 .. R06, sixteen responses each       scored from responses
//      3  RAW TSC PCT, eight values each           typed scores, few enough missing, or the
//                                                  warning was answered on screen
//      4  MIS PSC                                  scored from responses
//      5  repaint
//
// T scores and percentiles are the male norms for gender "M" and the female norms for every
// other gender, none included.

#include "reports/ZEBReportHandler.h"

namespace zeb {

class TDataReportHandler : public TZEBReportHandler {
public:
    using TZEBReportHandler::TZEBReportHandler;

    static constexpr int32_t LastStep = 5;
    static constexpr int32_t ProgressDivisor = 5;

    bool NextStep() override;

private:
    void WriteStep(int32_t step);
    void Line(const std::string& key, const std::string& value);
};

} // namespace zeb
