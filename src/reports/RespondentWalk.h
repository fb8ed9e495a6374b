#pragma once
// What a run over the respondents selected in the database window sees of that window, so that
// the report run (written in this layer, below the windows) needs nothing of the window itself:
// how many respondents are selected, and a walk that hands each of them, in list order, to the
// run's own work. The database window implements it.
//
// The walk, for each selected line in turn:
//   1. marks the line as being worked on (">> " in front of its text, the line made current);
//   2. finds the respondent by the line's key, locks the record against other workstations and
//      reads it into a fresh TRespData;
//   3. calls the work with it;
//   4. releases the record lock and removes the mark, also when the work failed.
// An error raised for one respondent (by the store or by the work) is shown through the
// application's error display and the walk goes on with the next selected line. The work returns
// WalkStep::Stop to end the walk after this respondent (the user chose Abort).

#include <functional>
#include <string>

namespace zeb {

class TRespData;

enum class WalkStep { Next, Stop };

class RespondentWalk {
public:
    virtual ~RespondentWalk() = default;
    virtual int SelectedCount() const = 0;
    virtual void WalkSelected(const std::function<WalkStep(TRespData& respondent)>& work) = 0;
};

// What the database window's Report button and the command line's report switches ask for.
struct ReportRunRequest {
    int type = 2;        // 1 Development, 2 Basic, 3 Data
    bool runAll = false; // every selected respondent without a click (the report switches)
    int destination = 0; // 0 Output window, 1 printer, 2 PDF file
    std::string pdfName; // the command line's PDF file name, or empty
};

// The report run over the selected respondents. Returns true when the last destination chosen
// was the Output window (the window then shows the new reports).
using ReportRun = std::function<bool(RespondentWalk& walk, const ReportRunRequest& request)>;

} // namespace zeb
