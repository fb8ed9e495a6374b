#pragma once
// The report run: the database window's Report button and the command line's report switches
// turn the selected respondents into reports through it. One run has one "Generating report"
// dialog, one handler for the chosen report and one Error report handler, re-used for every
// respondent. For each selected respondent, in list order (the walk locks and reads the record,
// and shows an error raised for one respondent before going on with the next):
//
//   1. the gauge goes back to 0; the record is scored
//   2. both handlers get the record, its scores and the settings
//   3. the dialog shows the respondent and the destination of the previous one; Error is set
//      when a record scored from responses has more missing ones than MaxMissingItems
//   4. Yes (or All, now or earlier) generates the report and counts it, No skips the
//      respondent, Abort (Cancel) ends the run after it; the destination shown when the dialog
//      closed goes on to the next respondent
//
// At the end, "<n> report(s) generated." when there were any. The type is remembered as the
// next run's (LastReportType).

#include "reports/RespondentWalk.h"

class QWidget;

namespace zeb {

namespace output {
class TOutputForm;
}

// Runs the reports into `output` (the Output window, which also writes the page destinations).
// Returns true when the last destination was the Output window. Throws "Invalid report type"
// before any respondent is touched when the type is not 1, 2 or 3.
bool RunReports(output::TOutputForm& output, RespondentWalk& walk, const ReportRunRequest& request,
                QWidget* parent = nullptr);

} // namespace zeb
