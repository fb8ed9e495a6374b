/*
 * Runs the "Generating report" dialog. Ask shows it modally and runs a local event loop until a
 * button, the idle pass or a failure calls Finish with the answer. Yes generates at once. All sets
 * Continue and leaves the generation to IdlePass, which the constructor installs in place of the
 * previous idle handler and the destructor puts back. Generate drives GenerateStep, which sends
 * the chosen handler's output either to the Output window one step per pass or through the page
 * writer in one call; a failure is held in m_failure until Ask rethrows it.
 */
#include "reports/ReportForm.h"

#include "reports/ReportHandler.h"
#include "ui/DialogHints.h"
#include "reports/dialogs/ProcessPanel.h"
#include "reports/dialogs/RespondentPanel.h"

#include "output/OutputForm.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/Interaction.h"
#include "ui/ActionPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace zeb {

namespace {

// Ids of the destination radio buttons, which are also the indexes of their captions and the
// values handed to the handler and the Output form.
constexpr int OutputWindow = 0;
constexpr int Printer = 1;
constexpr int PdfFile = 2;

// Milliseconds between two paintings of the gauge while a report is written on pages.
constexpr qint64 GaugePaintInterval = 100;

// MissingResponses: the unscorable-responses question is asked on screen.
constexpr uint32_t WarnOnScreen = 1;

} // namespace

TReportForm::TReportForm(output::TOutputForm& output, QWidget* parent) : QDialog(parent), m_output(output)
{
    setWindowTitle("Generating report");
    setProperty("helpContext", HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_respondent = new RespondentPanel(this);

    m_gaugeLabel = new QLabel("Progress", this);
    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    SetHint(m_gauge, "Processing progress");
    m_gaugeLabel->setBuddy(m_gauge);

    const ProcessPanel process = MakeProcessPanel(this, "Abort");
    m_actionPanel = process.panel;
    m_yes = process.yes;
    m_no = process.no;
    m_all = process.all;
    m_abort = process.abort;
    connect(m_yes, &QPushButton::clicked, this, &TReportForm::YesClick);
    connect(m_no, &QPushButton::clicked, this, &TReportForm::NoClick);
    connect(m_all, &QPushButton::clicked, this, &TReportForm::AllClick);
    connect(m_abort, &QPushButton::clicked, this, &TReportForm::AbortClick);

    m_destinationPanel = new QGroupBox("Send Report To:", this);
    m_destinations = new QButtonGroup(this);
    auto* destinationLayout = new QHBoxLayout(m_destinationPanel);
    const char* captions[] = {"&Output Window", "&Printer", "PDF &File"};
    for (int destination = OutputWindow; destination <= PdfFile; ++destination) {
        auto* radio = new QRadioButton(captions[destination], m_destinationPanel);
        m_destinations->addButton(radio, destination);
        destinationLayout->addWidget(radio);
    }
    SetDestination(OutputWindow);

    auto* gaugeRow = new QHBoxLayout;
    gaugeRow->addWidget(m_gaugeLabel);
    gaugeRow->addWidget(m_gauge, 1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_respondent, 0, 0);
    layout->addLayout(gaugeRow, 1, 0);
    layout->addWidget(m_destinationPanel, 2, 0);
    layout->addWidget(m_actionPanel, 0, 1, 3, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // All stays disabled until SetMultiple(true). The idle handler saved here is the one IdlePass
    // hands over to and the destructor restores.
    SetMultiple(false);
    m_previousIdle = IdleDriver::Instance().SetHandler([this] { return IdlePass(); });
}

TReportForm::~TReportForm()
{
    hide();
    IdleDriver::Instance().SetHandler(std::move(m_previousIdle));
}

// ---- Properties

void TReportForm::SetMultiple(bool multiple)
{
    m_multiple = multiple;
    // EnableChoices also reads m_multiple, so All stays off for a single respondent each time the
    // choices are enabled again.
    m_all->setEnabled(multiple);
}

int TReportForm::Destination() const
{
    const int checked = m_destinations->checkedId();
    // checkedId is -1 when no button is checked, and that reads as the Output window.
    return checked < 0 ? OutputWindow : checked;
}

void TReportForm::SetDestination(int destination)
{
    // Any value other than 1 or 2, such as -1 or 5, checks the Output window.
    DestinationButton(destination == PdfFile || destination == Printer ? destination : OutputWindow)->setChecked(true);
}

QRadioButton* TReportForm::DestinationButton(int destination) const
{
    return static_cast<QRadioButton*>(m_destinations->button(destination));
}

void TReportForm::LoadRespondent(const TRespData& respondent)
{
    m_respondent->LoadRespondent(respondent);
    // Kept in UTF-8 for the warning text Generate builds, while the record's name is Windows-1252.
    m_name = Cp1252ToUtf8(respondent.FullName());
}

std::string TReportForm::NumberedPdfName(const std::string& name, int count, const std::string& outputDir)
{
    // With no PDF name chosen the result is empty, and GenerateStep then leaves the Output form's
    // PDF name as it is.
    if (name.empty())
        return {};
    // For example, the name "Results.pdf" without a folder, count 2 and output folder "Out" give
    // "Out" through IncludeBackslash followed by "Results_2.pdf". A name with its own folder keeps
    // that folder.
    const std::string folder = ExtractFileDir(name);
    return IncludeBackslash(folder.empty() ? outputDir : folder) + FileNameNoExt(name) + "_" + std::to_string(count) +
           ExtractFileExt(name);
}

std::string TReportForm::NextPdfName() const
{
    // GenerateStep raises ReportCount before calling this, so with the count starting at 0 the
    // first report is numbered 1.
    return NumberedPdfName(PDFFileName, ReportCount, Settings().OutputDir);
}

// ---- Showing

int TReportForm::Ask()
{
    // Clears the state kept per respondent: the next GenerateStep prepares the output afresh, and
    // the answer is Cancel unless something else is given.
    m_failure = nullptr;
    m_firstPass = true;
    m_asking = true;
    m_answer = ReportFormResult::Cancel;
    m_gauge->setValue(0);
    m_gaugeLabel->setText("Progress");
    // After All the respondent is generated at the next idle moment: the choices stay as the
    // generation leaves them (only Abort), rather than flickering on for a moment each time.
    if (!Continue || !isVisible()) {
        EnableChoices(true);
        m_yes->setFocus();
    }
    // The window is shown only once; later respondents reuse it while it stays on screen.
    if (!isVisible()) {
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    emit Asking();
    QEventLoop question;
    m_question = &question;
    // A handler of Asking may already have answered through Finish. Running the loop then would
    // wait with nothing left to quit it.
    if (m_asking)
        question.exec(QEventLoop::DialogExec);
    m_question = nullptr;
    m_asking = false;
    // A failure caught in Generate reaches the caller here, after the loop has ended.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return m_answer;
}

void TReportForm::Finish(int result)
{
    m_asking = false;
    m_answer = result;
    // When no loop is running, clearing m_asking is what keeps Ask from entering one.
    if (m_question)
        m_question->quit();
}

void TReportForm::EnableChoices(bool enabled)
{
    m_yes->setEnabled(enabled);
    m_no->setEnabled(enabled);
    m_all->setEnabled(enabled && m_multiple);
    m_destinationPanel->setEnabled(enabled);
}

bool TReportForm::IdlePass()
{
    QWidget* front = QApplication::activeModalWidget();
    // While another modal dialog of the run is in front, the pass belongs to the replaced handler.
    // With no previous handler, this dialog's own pass runs.
    if (front && front != this && m_previousIdle)
        return m_previousIdle();
    // After All, every idle moment in which a respondent is being asked about and nothing is
    // generating starts that respondent's generation.
    if (Continue && m_asking && !m_generating && isVisible()) {
        Generate();
    } else if (!Continue) {
        // Pops every override cursor that Generate pushed, however many are stacked.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    return true;
}

// ---- Gauge

void TReportForm::SetGauge(int32_t percent)
{
    // Out-of-range values are clamped, so 130 shows 100 and -5 shows 0. An unchanged value returns
    // without repainting.
    const int value = std::clamp(percent, 0, 100);
    if (m_gauge->value() == value)
        return;
    m_gauge->setValue(value);
    // A report on pages is written without the event loop running: the gauge is painted now,
    // though not more than a few times a second, which would only slow the report down.
    if (m_gauge->isVisible() && (!m_gaugePainted.isValid() || m_gaugePainted.elapsed() >= GaugePaintInterval)) {
        m_gauge->repaint();
        // The timer restarts only after a forced paint, so the interval is counted from the last
        // one.
        m_gaugePainted.start();
    }
}

void TReportForm::SetGaugeLabel(const std::string& label)
{
    const QString text = QString::fromStdString(label);
    if (m_gaugeLabel->text() == text)
        return;
    m_gaugeLabel->setText(text);
    // "Spooling" is shown while a report on pages is finished off; it is painted at once, as
    // no event is processed until the pages are done.
    if (m_gaugeLabel->isVisible() && text == QLatin1String("Spooling"))
        m_gaugeLabel->repaint();
}

// ---- Buttons

bool TReportForm::ChoosePdfFile()
{
    // The name is asked for only once per run: later respondents reuse it, and NextPdfName numbers
    // it.
    if (Destination() != PdfFile || !PDFFileName.empty())
        return true;
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = "Save report as PDF file";
    request.filter = "PDF Files (*.pdf)|*.pdf";
    request.folder = Settings().OutputDir;
    request.defaultExtension = ".pdf";
    request.promptOverwrite = true;
    const std::optional<std::string> chosen = CurrentInteraction().ChooseFile(request);
    // Cancelling the file dialog, or an empty name, makes Yes and All do nothing and leaves the
    // question open.
    if (!chosen || chosen->empty())
        return false;
    PDFFileName = *chosen;
    return true;
}

void TReportForm::YesClick()
{
    // Ignored when no respondent is being asked about or a report is already generating, so a
    // second click cannot start a second generation.
    if (!m_asking || m_generating || !ChoosePdfFile())
        return;
    // Yes covers this respondent only. Continue is cleared so that the next respondent is asked
    // again.
    Continue = false;
    Generate();
}

void TReportForm::AllClick()
{
    if (!m_asking || m_generating || !ChoosePdfFile())
        return;
    // The idle pass starts the generation, and goes on with every later respondent.
    Continue = true;
    IdleDriver::Instance().RequestPass();
}

void TReportForm::NoClick()
{
    if (!m_asking || m_generating)
        return;
    Continue = false;
    Finish(ReportFormResult::No);
}

void TReportForm::AbortClick()
{
    // Unlike the other buttons, Abort acts even while generating, because Generate's loop reads
    // m_aborted after each processEvents.
    Continue = false;
    m_aborted = true;
    Finish(ReportFormResult::Cancel);
}

void TReportForm::reject()
{
    AbortClick();
}

// ---- Generation

int TReportForm::GenerateStep()
{
    ++ReportCount;
    // The Error report replaces the chosen report only while Error is still set (it is cleared by
    // "Process anyway") and an Error handler exists.
    TReportHandler* handler = Error && ErrorHandler ? ErrorHandler : ReportHandler;
    // Without any handler the respondent ends as Cancel, and state 3 then also clears Continue.
    if (!handler)
        return ReportFormResult::Cancel;
    const int destination = Destination();
    // The handler and the Output form are set up once per respondent. Later passes to the Output
    // window only add steps.
    if (m_firstPass) {
        m_firstPass = false;
        handler->SetDestination(destination);
        m_output.SetDestination(destination);
        m_output.PrepareOutput(handler);
        m_output.PaintOff();
    }
    if (m_output.IsPageDestination()) {
        if (destination == PdfFile) {
            if (const std::string name = NextPdfName(); !name.empty())
                m_output.SetPDFFileName(name);
        }
        m_output.RunPageReport();
        // An abort during a page report cancels only the normal report; an Error report on pages
        // still returns Yes.
        return m_aborted && handler == ReportHandler ? ReportFormResult::Cancel : ReportFormResult::Yes;
    }
    // The gauge shows the progress reached before this step, for example 30 after the base
    // handler's third step.
    SetGauge(handler->Progress);
    // The step's text reaches the window's document in the pieces the step shows it in.
    output::DocumentBatch batch(m_output.WindowWriter());
    // 0 keeps Generate in state 2 for another step, and true from NextStep ends the report as Yes.
    return handler->NextStep() ? ReportFormResult::Yes : 0;
}

void TReportForm::Generate()
{
    // A second entry through processEvents, from a click or the idle pass, is refused.
    if (m_generating)
        return;
    m_generating = true;
    // The wait cursor is not popped here; IdlePass removes it once Continue is clear.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int state = 1;
    int outcome = 0;
    try {
        while (!m_aborted && state > 0) {
            switch (state) {
            case 1:
                EnableChoices(false);
                m_abort->setFocus();
                state = 2;
                if (Error && Settings().MissingResponses == WarnOnScreen) {
                    const MessageResult answer = CurrentInteraction().ShowMessage(
                        {MessageType::Warning,
                         "The report for " + m_name + " has too many unscorable responses. Process anyway?",
                         ButtonYes | ButtonNo | ButtonHelp, UnscorableHelpContext, {}});
                    if (answer == MessageResult::Yes) {
                        // With "Process anyway", the normal report is generated instead of the
                        // Error report.
                        Error = false;
                    } else {
                        // Only Abort is left to the user.
                        Continue = false;
                        // State 0 ends the loop without calling Finish, so Ask keeps waiting with
                        // only Abort enabled.
                        state = 0;
                    }
                }
                break;
            case 2:
                outcome = GenerateStep();
                SetGaugeLabel("Progress");
                if (outcome != 0) {
                    // Painting was switched off when the output was prepared, and it resumes once
                    // the report is complete.
                    m_output.PaintOn();
                    state = 3;
                }
                break;
            case 3:
                if (outcome == ReportFormResult::Cancel)
                    Continue = false;
                Finish(outcome);
                state = 4;
                break;
            default:
                // State 4, and any other value, ends the loop.
                state = 0;
                break;
            }
            // Events are processed between states so that Abort and repaints are seen, but not
            // after the last state.
            if (state > 0)
                QCoreApplication::processEvents();
        }
    } catch (...) {
        // Shown by the run for this respondent; the dialog closes so that the run goes on.
        m_failure = std::current_exception();
        Finish(ReportFormResult::Cancel);
    }
    // An Abort seen during the last processEvents still ends the question as Cancel, replacing an
    // outcome already given.
    if (m_aborted)
        Finish(ReportFormResult::Cancel);
    // Painting is turned back on however the loop ended: by abort, by a failure, or by No to the
    // unscorable question.
    m_output.PaintOn();
    m_generating = false;
}

} // namespace zeb
