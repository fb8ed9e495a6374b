#pragma once
// The report types a run can produce, and the handler that writes each:
//
//   CODE  REPORT       HANDLER                      CAPTION SUFFIX          ERROR REPORT USED
//      1  Development  TDevelopmentReportHandler    " - Development Report" yes
//      2  Basic        TBasicReportHandler          " - Basic Report"       yes
//      3  Data         TDataReportHandler           " - Data Report"        no

#include "reports/ReportHandler.h"

#include <memory>
#include <string>

namespace zeb {

namespace ReportType {
inline constexpr int32_t Development = 1;
inline constexpr int32_t Basic = 2;
inline constexpr int32_t Data = 3;
} // namespace ReportType

// The handler of a report type, writing through `writer`. Throws ZebError "Invalid report type"
// for any other code.
std::unique_ptr<TReportHandler> CreateReportHandler(int32_t type, ReportWriter& writer);
// The run dialog's caption suffix of a report type ("" for an invalid one).
std::string ReportCaptionSuffix(int32_t type);
// Whether respondents with too many unscorable responses get the Error report instead.
bool UsesErrorReport(int32_t type);

} // namespace zeb
