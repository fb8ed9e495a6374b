#pragma once
// ReportSteps: what a writer that runs a whole report in one go (the page writer, on printer or
// PDF pages) needs from the report: its next step, and where to show how far it has come.
// Report handlers implement it; the writers know nothing else of them.

#include <cstdint>
#include <string>

namespace zeb {

// What a report shows its progress on: the run dialog's gauge and the label above it.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    virtual void SetGauge(int32_t percent) = 0;
    virtual void SetGaugeLabel(const std::string& label) = 0;
};

class ReportSteps {
public:
    virtual ~ReportSteps() = default;
    // Writes the next part of the report; true once nothing is left.
    virtual bool NextStep() = 0;
    // Percent of the report done so far.
    virtual int32_t PercentDone() const = 0;
    // Where progress is shown, or none.
    virtual ReportProgress* ProgressDisplay() const = 0;
};

} // namespace zeb
