/*
 * Turns each selected respondent into one report of the requested type. One handler for the chosen
 * type, one Error report handler and one dialog are built once and re-used for every respondent.
 * For each respondent the record is scored, both handlers are attached, and the dialog is asked.
 * The destination chosen in one dialog is carried into the next.
 */
#include "reports/ReportRun.h"

#include "reports/ErrorReportHandler.h"
#include "reports/ReportForm.h"
#include "reports/ReportTypes.h"

#include "output/OutputForm.h"

#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "platform/Defaults.h"
#include "platform/Interaction.h"

namespace zeb {

bool RunReports(output::TOutputForm& output, RespondentWalk& walk, const ReportRunRequest& request, QWidget* parent)
{
    // CreateReportHandler throws for an invalid type before the settings are changed or the dialog
    // exists, so LastReportType only ever records a valid type.
    std::unique_ptr<TReportHandler> handler = CreateReportHandler(request.type, output);
    TErrorReportHandler errorHandler(output);
    TDefaults& settings = Settings();
    settings.LastReportType = static_cast<uint32_t>(request.type);

    auto dialog = std::make_unique<TReportForm>(output, parent);
    TReportForm& form = *dialog;
    form.setWindowTitle(QString::fromStdString("Generating report" + ReportCaptionSuffix(request.type)));
    form.SetMultiple(walk.SelectedCount() > 1);
    form.Continue = request.runAll;
    form.PDFFileName = request.pdfName;
    // Only the chosen report moves the gauge; an Error report written instead runs unseen.
    handler->Form = &form;


    int destination = request.destination;
    int generated = 0;
    walk.WalkSelected([&](TRespData& record) {
        form.SetGauge(0);
        // The scorer and the record live only for this call. The handlers keep pointers to them,
        // so a report must be fully written before the work returns.
        TZEBScoreResp scorer;
        scorer.Attach(record);
        scorer.Score();
        handler->Attach(record, scorer, settings);
        errorHandler.Attach(record, scorer, settings);
        form.ReportHandler = handler.get();
        form.ErrorHandler = UsesErrorReport(request.type) ? &errorHandler : nullptr;
        form.LoadRespondent(record);
        form.SetDestination(destination);
        // With MaxMissingItems 5, a MissingCount of 6 sets Error and 5 does not. Records whose
        // ScoreSource is above ScoreSourceScaleScores never set it.
        form.Error = record.ScoreSource <= ScoreSourceScaleScores && settings.MaxMissingItems < scorer.MissingCount;
        const int result = form.Ask();
        // Read back after every dialog, so the next respondent starts with this choice and the
        // return value reflects the last dialog closed.
        destination = form.Destination();
        if (result == ReportFormResult::Yes)
            ++generated;
        return result == ReportFormResult::Cancel ? WalkStep::Stop : WalkStep::Next;
    });

    // The dialog and its idle pass are gone before the count is shown.
    dialog.reset();
    // 1 gives "1 report generated.", 3 gives "3 reports generated."
    if (generated > 0)
        ShowMessage(MessageType::Information,
                    std::to_string(generated) + " report" + (generated == 1 ? "" : "s") + " generated.", ButtonOk);
    // When no respondent was walked, this is the requested destination.
    return destination == 0;
}

} // namespace zeb
