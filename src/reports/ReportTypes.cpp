/*
 * Maps a report type code to its handler, its dialog caption suffix and whether it uses the Error
 * report. Each of the three functions is a plain switch or comparison on the same ReportType
 * codes.
 */
#include "reports/ReportTypes.h"

#include "reports/BasicReportHandler.h"
#include "reports/DataReportHandler.h"
#include "reports/DevelopmentReportHandler.h"

#include "platform/ZebError.h"

namespace zeb {

std::unique_ptr<TReportHandler> CreateReportHandler(int32_t type, ReportWriter& writer)
{
    switch (type) {
    case ReportType::Basic:
        return std::make_unique<TBasicReportHandler>(writer);
    case ReportType::Data:
        return std::make_unique<TDataReportHandler>(writer);
    case ReportType::Development:
        return std::make_unique<TDevelopmentReportHandler>(writer);
    default:
        // Any other code, including 0 and negatives, throws here. RunReports relies on this to
        // fail before touching a respondent.
        throw ZebError("Invalid report type");
    }
}

std::string ReportCaptionSuffix(int32_t type)
{
    switch (type) {
    case ReportType::Development:
        return " - Development Report";
    case ReportType::Basic:
        return " - Basic Report";
    case ReportType::Data:
        return " - Data Report";
    default:
        // An empty suffix leaves the caption as plain "Generating report".
        return {};
    }
}

bool UsesErrorReport(int32_t type)
{
    // The Data report and any invalid code never get the Error report.
    return type == ReportType::Development || type == ReportType::Basic;
}

} // namespace zeb
