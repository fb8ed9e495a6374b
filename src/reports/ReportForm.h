#pragma once
// TReportForm, the "Generating report" dialog of a report run: it shows one respondent, asks
// whether to report on it (Yes, No, All, Abort) and where to ("Send Report To:"), and then
// generates the report while its gauge shows the progress.
//
//   BUTTON  CAPTION  HINT                                RESULT
//   Yes     "&Yes"   "Process this respondent"           generates, then Yes (6); default
//   No      "&No"    "Do not process this respondent"    No (7)
//   All     "&All"   "Process all selected respondents"  as Yes, and every later respondent
//                                                         is generated without a click; only
//                                                         when several are selected
//   Abort   "Abort"  "Stop processing"                   Cancel (2); Escape, the close box
//
// Generation is a small state machine run in a loop, with the window's pending events processed
// after every state so that Abort stays responsive:
//
//   1  choices disabled, Abort focused; with too many unscorable responses (Error) and the
//      warning set to the screen, the question 2121 "Process anyway?" (No: the run waits for
//      Abort, nothing else is enabled)
//   2  ReportCount + 1; on the respondent's first pass the handler (the Error report handler
//      when Error is set and there is one) gets the destination and the Output window is
//      prepared for it. Page destinations (printer, PDF file) run the whole report on pages
//      in one go; the Output window gets one step per pass, its gauge set before each
//   3  Cancel clears Continue; the dialog closes with the outcome
//   4  the loop ends
//
// While the dialog exists it owns the application's idle pass: whenever the program is idle
// while it asks and Continue is set (All), it generates by itself; otherwise the pass puts the
// normal mouse cursor back. While a message or file dialog opened by the run is in front of it,
// idle passes go to the handler it replaced, so that such a dialog is served as everywhere else
// (an unattended run confirms it with its default button).

#include "writer/ReportSteps.h"

#include "ui/Idle.h"

#include <QDialog>
#include <QElapsedTimer>

#include <exception>
#include <optional>
#include <string>

class QButtonGroup;
class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace zeb {

class RespondentPanel;
class TActionPanel;
class TReportHandler;
class TRespData;

namespace output {
class TOutputForm;
}

namespace ReportFormResult {
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace ReportFormResult

class TReportForm : public QDialog, public ReportProgress {
    Q_OBJECT

public:
    static constexpr int HelpContext = 3061;
    static constexpr int UnscorableHelpContext = 2121;

    explicit TReportForm(output::TOutputForm& output, QWidget* parent = nullptr);
    ~TReportForm() override;

    // ---- Properties
    TReportHandler* ErrorHandler = nullptr; // the Error report, or none (Data report)
    TReportHandler* ReportHandler = nullptr;
    bool Continue = false;                  // process the following respondents without asking
    int ReportCount = 0;                    // generation counter, numbers the PDF files
    bool Error = false;                     // too many unscorable responses
    std::string PDFFileName;                // the run's PDF file name, empty until one is chosen

    bool Multiple() const { return m_multiple; }
    // More than one respondent selected: All is enabled.
    void SetMultiple(bool multiple);
    // 0 Output window, 1 printer, 2 PDF file, as the radio group "Send Report To:" shows it.
    int Destination() const;
    void SetDestination(int destination);

    // The respondent's fields, and its full name for the messages.
    void LoadRespondent(const TRespData& respondent);

    // Asks about the loaded respondent, the dialog shown modally, and returns the answer: Yes
    // when a report was generated, No, or Cancel (Abort, Escape, the close box, a report
    // stopped). An error raised while generating ends the question and is thrown from here.
    // The dialog stays on screen from one respondent to the next, so that a run over many
    // respondents does not open and close a window for each; it goes when it is destroyed.
    int Ask();

    // The name of the PDF file the next report goes to: PDFFileName numbered with ReportCount
    // (Results.pdf -> Results_3.pdf), in the output folder when the name has no folder; empty
    // while PDFFileName is empty.
    std::string NextPdfName() const;
    static std::string NumberedPdfName(const std::string& name, int count, const std::string& outputDir);

    // ---- ReportProgress: the gauge and its label ("Progress", "Spooling")
    void SetGauge(int32_t percent) override;
    void SetGaugeLabel(const std::string& label) override;

    // ---- Buttons
    void YesClick();
    void NoClick();
    void AllClick();
    void AbortClick();

    // ---- Widgets, for tests
    RespondentPanel* Respondent() const { return m_respondent; }
    QProgressBar* Gauge() const { return m_gauge; }
    QLabel* GaugeLabel() const { return m_gaugeLabel; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }
    QPushButton* AllButton() const { return m_all; }
    QPushButton* AbortButton() const { return m_abort; }
    QGroupBox* DestinationPanel() const { return m_destinationPanel; }
    QRadioButton* DestinationButton(int destination) const;
    bool Generating() const { return m_generating; }
    bool Aborted() const { return m_aborted; }

    // The close box and Escape stop the run like Abort.
    void reject() override;

signals:
    // A respondent is being asked about (the dialog is on screen, the buttons enabled).
    void Asking();

private:
    // Ends the question about the current respondent with its answer.
    void Finish(int result);
    bool IdlePass();
    // Asks for the PDF file name when the destination is PDF File and none is chosen yet;
    // false when the user cancelled.
    bool ChoosePdfFile();
    void EnableChoices(bool enabled);
    void Generate();
    // State 2 of the generation for the chosen handler: 0 while the report goes on, else the
    // outcome (Yes or Cancel).
    int GenerateStep();

    output::TOutputForm& m_output;
    RespondentPanel* m_respondent;
    QProgressBar* m_gauge;
    QLabel* m_gaugeLabel;
    TActionPanel* m_actionPanel;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_all;
    QPushButton* m_abort;
    QGroupBox* m_destinationPanel;
    QButtonGroup* m_destinations;

    QEventLoop* m_question = nullptr; // runs while a respondent is asked about
    int m_answer = 0;
    QElapsedTimer m_gaugePainted;

    std::string m_name;          // the respondent's full name, for messages (UTF-8)
    bool m_multiple = false;
    bool m_asking = false;       // shown for a respondent and no result given yet
    bool m_firstPass = true;     // the respondent's report has not been started
    bool m_generating = false;
    bool m_aborted = false;
    std::exception_ptr m_failure;
    IdleHandler m_previousIdle;
};

} // namespace zeb
