// The report run over respondents of a real database, with the real "Generating report" dialog
// driven by a script of button presses, questions and file choices answered by the scripted
// interaction, reports written into a real Output window and into PDF files checked with
// poppler's tools.

#include "PdfTools.h"
#include "PrivateCups.h"
#include "ScriptedInteraction.h"
#include "StoreWalk.h"
#include "TempDir.h"
#include "FixedTime.h"

#include "reports/ReportContent.h"
#include "reports/ReportForm.h"
#include "reports/ReportRun.h"
#include "reports/dialogs/RespondentPanel.h"

#include "output/OutputForm.h"

#include "model/RespData.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"
#include "store/ZEBStore.h"

#include <QGroupBox>
#include <QImage>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <deque>
#include <functional>

using namespace zeb;

namespace {

// Plays one action each time the run dialog asks about a respondent, and notes what it showed.
// A question that comes when the script has run out is left alone (All generates by itself);
// should it still wait after a while, it is aborted and the test fails.
class FormScript : public QObject {
public:
    using Action = std::function<void(TReportForm&)>;

    // What the form showed at the moment it asked: the respondent's last name, the selected
    // destination and whether All was enabled.
    struct Shown {
        QString lastName;
        int destination;
        bool allEnabled;
    };

    // Installed on the whole application, so it sees each TReportForm's Show event however the run
    // creates the form; the destructor removes it, so a finished script does not act on a later
    // test's forms.
    FormScript() { qApp->installEventFilter(this); }
    ~FormScript() override { qApp->removeEventFilter(this); }

    // Actions are played in the order they were added, one per question.
    void Then(Action action) { m_actions.push_back(std::move(action)); }

    std::vector<Shown> shown;
    bool stuck = false;

protected:
    // Connects to a form only at its first Show; m_watched stops a second connection that would
    // answer every question twice, and the destroyed hook drops the pointer so that a later form
    // at the same address is connected again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<TReportForm*>(watched);
        if (form && event->type() == QEvent::Show && !m_watched.contains(form)) {
            m_watched.insert(form);
            connect(form, &TReportForm::Asking, this, [this, form] { Asked(*form); });
            connect(form, &QObject::destroyed, this, [this, form] { m_watched.remove(form); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Asked(TReportForm& form)
    {
        // Recorded before any action is taken, so shown counts every question, including those
        // asked after the script has run out.
        shown.push_back({form.Respondent()->LastNameEdit()->text(), form.Destination(), form.AllButton()->isEnabled()});
        const size_t asked = shown.size();
        if (!m_actions.empty()) {
            Action action = std::move(m_actions.front());
            m_actions.pop_front();
            // Posted on a zero timer rather than run inside the Asking signal, so the action runs
            // once control is back in the event loop; with the form as context object, the action
            // is dropped if the form is destroyed first.
            QTimer::singleShot(0, &form, [&form, action] { action(form); });
        } else {
            // With no action left, the form is expected to go on by itself; if after ten seconds
            // Yes is still enabled and no new question has come, the run is marked stuck and
            // aborted, which the tests check through stuck.
            QTimer::singleShot(10000, &form, [this, &form, asked] {
                if (form.YesButton()->isEnabled() && shown.size() == asked) {
                    stuck = true;
                    form.AbortClick();
                }
            });
        }
    }

    std::deque<Action> m_actions;
    QSet<QObject*> m_watched;
};

void Yes(TReportForm& form) { form.YesButton()->click(); }
void No(TReportForm& form) { form.NoButton()->click(); }
void All(TReportForm& form) { form.AllButton()->click(); }
void Abort(TReportForm& form) { form.AbortButton()->click(); }

std::string Repeat(char c, int times) { return std::string(static_cast<size_t>(times), c); }

} // namespace

// Each test gets a fresh folder, database, settings, clock and Output window from init, all undone
// in cleanup; the private print server lasts for the whole test case.
class ReportRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<TZEBStore> m_store;
    std::unique_ptr<output::TOutputForm> m_output;
    std::unique_ptr<test::ScriptedInteraction> m_ui;
    std::unique_ptr<ScopedInteraction> m_scoped;
    std::unique_ptr<test::ClockGuard> m_clock;
    std::unique_ptr<test::PrivateCups> m_cups;
    // Settings as they were before each test, copied back in cleanup.
    TDefaults m_saved;

    // Every respondent is a 38-year-old female with ID 77, so only names, responses and typed
    // scores tell them apart; the key the store assigns is returned for the walk.
    std::string Add(const char* first, const char* last, std::string responses, const TScaleValues& typed = {})
    {
        TRespData r;
        r.FirstName = first;
        r.LastName = last;
        r.Gender = "F";
        r.Age = 38;
        r.IDNumber = "77";
        r.Responses = responses;
        r.ScaleScores = typed;
        std::string id;
        m_store->Add(r, id);
        return id;
    }

    // Every item answered, the answers varied.
    static std::string Answered()
    {
        std::string responses;
        for (int i = 0; i < ItemCount; ++i)
            responses += static_cast<char>('1' + (i * 3 + i / 7) % 5);
        return responses;
    }

    // Items 1..missing unscorable, the others answered.
    static std::string Missing(int missing)
    {
        std::string responses = Answered();
        for (int i = 0; i < missing; ++i)
            responses[static_cast<size_t>(i) * 6] = i % 2 ? '*' : '0';
        return responses;
    }

    std::vector<std::string> Three()
    {
        TScaleValues typed;
        // Typed values 31 to 37 for scales 1 to 7, given to the respondent whose every answer is
        // unscorable.
        for (int i = 1; i <= 7; ++i)
            typed[i] = 30 + i;
        // The walk visits these in the order Okafor, Ito, Lund, which the tests check through
        // FormScript's shown list.
        return {Add("Ada", "Okafor", Answered()), Add("Ben", "Ito", Repeat('*', ItemCount), typed),
                Add("Cy", "Lund", Answered())};
    }

    // An empty pdfName means that no file was named; in these tests the result is true when the
    // last destination was the Output window and false when it was a PDF file or the printer.
    bool RunFor(const std::vector<std::string>& keys, int type, int destination, bool runAll = false,
                const std::string& pdfName = {})
    {
        test::StoreWalk walk(*m_store, keys);
        ReportRunRequest request;
        request.type = type;
        request.runAll = runAll;
        request.destination = destination;
        request.pdfName = pdfName;
        return RunReports(*m_output, walk, request);
    }

    QString Document() const { return m_output->Document()->toPlainText(); }

    // The record is free again: another workstation can lock it.
    bool Unlocked(const std::string& key)
    {
        // A second store opened on the same file stands for the other workstation; whether it can
        // lock the record is the test.
        TZEBStore other;
        other.OpenDatabase(m_store->FileName());
        const int32_t record = other.Find(key);
        // Should the lock be refused, the question whether to try again is answered No.
        test::ScriptedInteraction refuse;
        ScopedInteraction scoped(refuse);
        // Only one No is queued, so the refusal ends the attempt instead of waiting for another
        // answer.
        refuse.Answer(MessageResult::No);
        try {
            // A refused lock ends in SilentAbort once the retry question is answered No, and that
            // is reported as still locked.
            other.LockRec(record);
        } catch (const SilentAbort&) {
            return false;
        }
        // Released at once, so the check itself leaves no lock behind.
        other.UnlockRec(record);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Before anything asks for a printer: this process prints to a private server only.
        m_cups = std::make_unique<test::PrivateCups>();
        // Without a private server the printer test skips itself; no other test prints.
        if (m_cups->Available()) {
            m_cups->AddQueue("RunLaser");
            m_cups->SetDefault("RunLaser");
        }
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        // Saved first, so cleanup can put back everything that init and the test itself change.
        m_saved = Settings();
        m_dir = std::make_unique<test::TempDir>();
        m_ui = std::make_unique<test::ScriptedInteraction>();
        m_scoped = std::make_unique<ScopedInteraction>(*m_ui);
        // A fixed moment, which every report header and title page is expected to show as its
        // date.
        m_clock = std::make_unique<test::ClockGuard>(test::LocalMoment(2007, 3, 5, 10, 0));
        TDefaults& s = Settings();
        // One-inch side and 0.75-inch top and bottom margins, the same page that RecordingWriter
        // answers.
        s.OutputFont = {"Times New Roman", 0, 11, 0, false, false};
        s.LeftMargin = s.RightMargin = 1;
        s.TopMargin = s.BottomMargin = 0.75f;
        s.OutputDir = m_dir->Path();
        s.ReportLanguage = 0;
        // More than ten unscorable items trigger the warning; MissingResponses 1 asks on screen,
        // while 0 writes an error report instead, as the two unscorable tests show.
        s.MaxMissingItems = 10;
        s.MissingResponses = 1;
        // Starts at 1, so a test can see the run store the type it ran, or leave 1 in place when
        // the type is invalid.
        s.LastReportType = 1;
        m_store = std::make_unique<TZEBStore>();
        m_store->NewDatabase(m_dir->File("RUN.DAT"));
        m_output = std::make_unique<output::TOutputForm>();
    }

    void cleanup()
    {
        // The Output window and store go before the clock, interaction and folder, and the saved
        // settings come back last, after everything that might still read them is gone.
        m_output.reset();
        m_store.reset();
        m_clock.reset();
        m_scoped.reset();
        m_ui.reset();
        m_dir.reset();
        Settings() = m_saved;
    }

    void oneRespondentYes()
    {
        const std::string key = Add("Ada", "Okafor", Answered());
        FormScript script;
        script.Then([](TReportForm& form) {
            QCOMPARE(form.windowTitle(), QString("Generating report - Basic Report"));
            QCOMPARE(form.property("helpContext").toInt(), 3061);
            QVERIFY(form.YesButton()->isEnabled());
            QVERIFY(form.YesButton()->isDefault());
            QCOMPARE(form.GaugeLabel()->text(), QString("Progress"));
            Yes(form);
        });
        // Type 2 writes the Basic Report, and destination 0 is the Output window.
        QVERIFY(RunFor({key}, 2, 0));
        QCOMPARE(script.shown.size(), size_t(1));
        QVERIFY2(!script.shown[0].allEnabled, "All needs several respondents");
        QCOMPARE(script.shown[0].lastName, QString("Okafor"));
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"1 report generated."});
        QCOMPARE(Settings().LastReportType, 2u);
        const QString text = Document();
        QVERIFY(test::InOrder(text, {"Quenora (ZEB)", "Basic Report", "Ada Okafor", "Your ZEB Profile",
                               "ZEB Scale Descriptions", "Your ZEB Responses", "ZEB Administrative Indices",
                               "Copyright \u00a9 1991-2007, Halvard Assessment Press, Inc."}));
        // The record is released once its report is written.
        QVERIFY(Unlocked(key));
    }

    void allAtTheFirstOfThree()
    {
        const std::vector<std::string> keys = Three();
        FormScript script;
        // One All answers the first question; the next two come with no action left and are left
        // to the form, so stuck staying false shows that All carried on by itself.
        script.Then(All);
        QVERIFY(RunFor(keys, 3, 0));
        QVERIFY(!script.stuck);
        QCOMPARE(script.shown.size(), size_t(3));
        QCOMPARE(script.shown[0].lastName, QString("Okafor"));
        QCOMPARE(script.shown[1].lastName, QString("Ito"));
        QCOMPARE(script.shown[2].lastName, QString("Lund"));
        QVERIFY(script.shown[0].allEnabled);
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"3 reports generated."});
        // Type 3 writes data lines, one LNM line per respondent, in walk order.
        QVERIFY(test::InOrder(Document(), {"LNM = Okafor", "LNM = Ito", "LNM = Lund"}));
        QCOMPARE(Settings().LastReportType, 3u);
    }

    void abortAtTheSecondOfThree()
    {
        const std::vector<std::string> keys = Three();
        FormScript script;
        // The third Yes is never used: Abort at the second question ends the run, so two questions
        // are asked and only Okafor's report is written.
        script.Then(Yes);
        script.Then(Abort);
        script.Then(Yes);
        QVERIFY(RunFor(keys, 2, 0));
        QCOMPARE(script.shown.size(), size_t(2));
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"1 report generated."});
        // Basic Report followed by a line break appears once per report, in its title; the running
        // headers have a tab after it, so they do not count.
        QCOMPARE(Document().count("Basic Report\n"), 1);
        // Every record must be free afterwards, whether its report was written, aborted or never
        // reached.
        for (const std::string& key : keys)
            QVERIFY(Unlocked(key));
    }

    void everyAnswerNo()
    {
        const std::vector<std::string> keys = Three();
        FormScript script;
        for (int i = 0; i < 3; ++i)
            script.Then(No);
        QVERIFY(RunFor(keys, 2, 0));
        QCOMPARE(script.shown.size(), size_t(3));
        QVERIFY2(m_ui->Messages().empty(), "no information box without a report");
        QVERIFY(Document().isEmpty());
    }

    void abortWhileTheWindowReportGrows()
    {
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered()), Add("Cy", "Lund", Answered())};
        FormScript script;
        script.Then([](TReportForm& form) {
            // Abort is pressed between two steps, once the gauge shows the report under way.
            auto* poll = new QTimer(&form);
            QObject::connect(poll, &QTimer::timeout, &form, [&form, poll] {
                if (form.Gauge()->value() < 30)
                    return;
                poll->stop();
                QVERIFY(form.Generating());
                QVERIFY(form.AbortButton()->isEnabled());
                QVERIFY(!form.YesButton()->isEnabled() && !form.NoButton()->isEnabled());
                QVERIFY(!form.DestinationPanel()->isEnabled());
                Abort(form);
            });
            poll->start(0);
            // The poll is started before Yes, so it is already running when generation begins.
            Yes(form);
        });
        // The result is not checked: the run ends through Abort.
        RunFor(keys, 2, 0);
        QCOMPARE(script.shown.size(), size_t(1));
        QVERIFY(m_ui->Messages().empty());
        const QString text = Document();
        QVERIFY(test::InOrder(text, {"Quenora (ZEB)", "Ada Okafor"}));
        QVERIFY2(!text.contains("Your ZEB Responses"), "the report stopped after the step being written");
        QVERIFY(Unlocked(keys[0]));
    }

    void threePdfFilesNumberedInTheOutputFolder()
    {
        Settings().MaxMissingItems = 0; // typed scale scores never count as missing
        const std::vector<std::string> keys = Three();
        FormScript script;
        // As the report switches run it: every respondent without a click, to the PDF file
        // named on the command line (no folder: the output folder).
        QVERIFY(!RunFor(keys, 2, 2, true, "Results.pdf"));
        QCOMPARE(script.shown.size(), size_t(3));
        QVERIFY(!script.stuck);
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"3 reports generated."});
        QVERIFY(Document().isEmpty());
        // The respondent with no scorable answers gets three pages, lacking the responses page,
        // which is why page 4 is checked only for four-page files.
        const int pages[] = {4, 3, 4};
        const char* names[] = {"Ada Okafor", "Ben Ito", "Cy Lund"};
        for (int n = 1; n <= 3; ++n) {
            const QString pdf = QString::fromStdString(m_dir->File("Results_" + std::to_string(n) + ".pdf"));
            QVERIFY2(FileExists(pdf.toStdString()), qPrintable(pdf));
            QCOMPARE(test::PdfPages(pdf), pages[n - 1]);
            QVERIFY(test::InOrder(test::PdfPageText(pdf, 1), {"Quenora (ZEB)", "Basic Report", "Name:", names[n - 1], "Gender:",
                                               "Female", "Age:", "38", "Report Date:", "March 5, 2007",
                                               "Copyright", "Halvard Assessment Press, Inc."}));
            QVERIFY(test::InOrder(test::PdfPageText(pdf, 2), {"ZEB Basic Report", "Date: March 5, 2007", "Page: 2", "Report for",
                                               names[n - 1], "Your ZEB Profile", "Impatience", "Anger",
                                               "Total Type A", "RAW SCORE", "PERCENTILE"}));
            // The profile page must not show the text Scale A.
            QVERIFY(!test::PdfPageText(pdf, 2).contains("Scale A"));
            QVERIFY(test::InOrder(test::PdfPageText(pdf, 3), {"Page: 3", "ZEB Scale Descriptions", "Impatience", "Total Type A"}));
            const QString last = test::PdfPageText(pdf, pages[n - 1]);
            QVERIFY(last.contains("Copyright \u00a9 1991-2007, Halvard Assessment Press, Inc."));
            if (pages[n - 1] == 4)
                QVERIFY(test::InOrder(last, {"Page: 4", "Your ZEB Responses", "91 - 96:", "ZEB Administrative Indices",
                                       "Percentage of Scorable Responses:", "100"}));
        }
        // Numbering stops at the number of reports written.
        QVERIFY(!FileExists(m_dir->File("Results_4.pdf")));
    }

    void pdfFileAskedForWhenNoneIsNamed()
    {
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered())};
        // The first file choice is cancelled and the second names Chosen.pdf; each Yes on the PDF
        // destination asks once, so two requests are expected.
        m_ui->Choose(std::nullopt);
        m_ui->Choose(m_dir->File("Chosen.pdf"));
        FormScript script;
        script.Then([](TReportForm& form) {
            form.DestinationButton(2)->click();
            Yes(form); // the save dialog is cancelled: nothing happens
            QVERIFY(form.isVisible());
            QVERIFY(form.YesButton()->isEnabled());
            QCOMPARE(form.ReportCount, 0);
            Yes(form);
        });
        QVERIFY(!RunFor(keys, 2, 0));
        QCOMPARE(m_ui->FileRequests().size(), size_t(2));
        const FileRequest& request = m_ui->FileRequests()[0];
        QVERIFY(request.mode == FileRequest::Mode::Save);
        QCOMPARE(request.folder, m_dir->Path());
        QVERIFY(request.promptOverwrite);
        QCOMPARE(request.defaultExtension, std::string(".pdf"));
        QVERIFY(QString::fromStdString(request.filter).contains("*.pdf"));
        // The report number is added to the chosen name, giving Chosen_1.pdf.
        QCOMPARE(test::PdfPages(QString::fromStdString(m_dir->File("Chosen_1.pdf"))), 4);
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"1 report generated."});
    }

    void destinationGoesOnToTheNextRespondent()
    {
        const std::vector<std::string> keys = Three();
        FormScript script;
        script.Then([](TReportForm& form) {
            // Each question starts from the destination left by the one before, so the three shown
            // are 0, then 1, then 2; No writes nothing.
            form.DestinationButton(1)->click();
            No(form);
        });
        script.Then([](TReportForm& form) {
            form.DestinationButton(2)->click();
            No(form);
        });
        script.Then(No);
        Settings().SendToPrinter = 0;
        QVERIFY2(!RunFor(keys, 2, 0), "the last destination shown was the PDF file");
        QCOMPARE(script.shown[0].destination, 0);
        QCOMPARE(script.shown[1].destination, 1);
        QCOMPARE(script.shown[2].destination, 2);
        // Choosing the printer on the form does not change SendToPrinter.
        QCOMPARE(Settings().SendToPrinter, 0);
    }

    void unscorableResponsesWarnedOnScreen()
    {
        // Both respondents have 14 unscorable items, over the limit of 10; the first warning is
        // answered Yes and the second No.
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Missing(14)), Add("Cy", "Lund", Missing(14))};
        m_ui->Answer(MessageResult::Yes);
        m_ui->Answer(MessageResult::No);
        FormScript script;
        script.Then(Yes);
        script.Then([](TReportForm& form) {
            // This Yes raises the second warning; once it is answered No the form keeps only
            // Abort, with Continue false.
            Yes(form); // answered No: only Abort is left
            QVERIFY(form.isVisible());
            QVERIFY(!form.YesButton()->isEnabled() && !form.NoButton()->isEnabled() && !form.AllButton()->isEnabled());
            QVERIFY(!form.DestinationPanel()->isEnabled());
            QVERIFY(form.AbortButton()->isEnabled());
            QVERIFY(!form.Continue);
            Abort(form);
        });
        RunFor(keys, 2, 0);
        // Two warnings and the closing count make three messages.
        QCOMPARE(m_ui->Messages().size(), size_t(3));
        const MessageRequest& question = m_ui->Messages()[0];
        QCOMPARE(question.text,
                 std::string("The report for Ada Okafor has too many unscorable responses. Process anyway?"));
        QVERIFY(question.type == MessageType::Warning);
        QCOMPARE(question.helpContext, 2121);
        QCOMPARE(question.buttons, unsigned(ButtonYes | ButtonNo | ButtonHelp));
        QCOMPARE(m_ui->Messages()[1].text,
                 std::string("The report for Cy Lund has too many unscorable responses. Process anyway?"));
        QCOMPARE(m_ui->Messages()[2].text, std::string("1 report generated."));
        QVERIFY(Document().contains("Basic Report"));
        QVERIFY(!Document().contains("Error Report"));
        QVERIFY(Document().contains("Number of Unscorable Responses:\t14"));
    }

    void unscorableResponsesWarnedInTheReportFile()
    {
        // 0 moves the warning into the report: Okafor, with 14 unscorable items, gets an Error
        // Report, while Lund, with 4, is under the limit and gets the Basic Report.
        Settings().MissingResponses = 0;
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Missing(14)), Add("Cy", "Lund", Missing(4))};
        FormScript script;
        script.Then(All);
        RunFor(keys, 2, 0);
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"2 reports generated."});
        const QString text = Document();
        QVERIFY(test::InOrder(text, {"Error Report", "Ada Okafor", "Responses to 14 items", "ZEB Error Report",
                               "Your ZEB Responses", "Basic Report", "Cy Lund", "Your ZEB Profile"}));
        QCOMPARE(text.count("Error Report\n"), 1);

        // Type 3 on the same respondents writes data for both with their MIS counts and no error
        // report; only Lund's data has a RAW line.
        m_output->Clear();
        FormScript data;
        data.Then(All);
        RunFor(keys, 3, 0);
        const QString lines = Document();
        QVERIFY(test::InOrder(lines, {"LNM = Okafor", "R06 = ", "MIS = 14", "LNM = Lund", "RAW = ", "MIS = 4"}));
        QCOMPARE(lines.count("RAW = "), 1);
        QVERIFY(!lines.contains("Error Report"));
    }

    void anErrorForOneRespondentIsShownAndTheRunGoesOn()
    {
        // 99999 is a key with no respondent: it brings an Error 2540 message and no question, and
        // the reports for the other two are still written.
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered()), "99999", Add("Cy", "Lund", Answered())};
        FormScript script;
        script.Then(All);
        QVERIFY(RunFor(keys, 2, 0));
        QCOMPARE(script.shown.size(), size_t(2));
        QCOMPARE(m_ui->Texts().size(), size_t(2));
        QVERIFY2(m_ui->Texts()[0].rfind("Error 2540: ", 0) == 0, m_ui->Texts()[0].c_str());
        QCOMPARE(m_ui->Texts()[1], std::string("2 reports generated."));

        // A PDF file that cannot be written: an error naming it for each respondent, no file
        // under its name, and every record free again.
        const std::vector<std::string> two = {keys[0], keys[2]};
        FormScript pdf;
        // The missing subfolder is never created, so every numbered PDF fails to be written.
        const std::string missing = m_dir->File("missing/Results.pdf");
        RunFor(two, 2, 2, true, missing);
        QCOMPARE(m_ui->Texts().size(), size_t(4));
        for (int n = 1; n <= 2; ++n) {
            // Texts 0 and 1 come from the first run, so the errors for files 1 and 2 sit at
            // indexes 2 and 3.
            const std::string text = m_ui->Texts()[static_cast<size_t>(n + 1)];
            QVERIFY2(text.rfind("Error 2512: ", 0) == 0, text.c_str());
            QVERIFY2(text.find(m_dir->File("missing/Results_" + std::to_string(n) + ".pdf")) != std::string::npos,
                     text.c_str());
        }
        for (const std::string& key : two)
            QVERIFY(Unlocked(key));
    }

    void printerDestinationPrintsOnTheReportPrinter()
    {
        if (!m_cups->Available())
            QSKIP(m_cups->Why().c_str());
        Settings().DefaultPrinter = "RunLaser";
        Settings().PaperType = "US Letter";
        // Jobs already on the server are counted first, so that only this run's job is compared.
        const size_t before = m_cups->WaitForJobs().size();
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered())};
        FormScript script;
        script.Then(Yes);
        QVERIFY(!RunFor(keys, 2, 1));
        QCOMPARE(m_ui->Texts(), std::vector<std::string>{"1 report generated."});
        const std::vector<test::PrivateCups::Job> jobs = m_cups->WaitForJobs();
        QCOMPARE(jobs.size(), before + 1);
        QCOMPARE(jobs.back().state, std::string("completed"));
        const QString printed = QString::fromStdString(jobs.back().output);
        QCOMPARE(test::PdfPages(printed), 4);
        QVERIFY(test::InOrder(test::PdfPageText(printed, 2), {"ZEB Basic Report", "Page: 2", "Your ZEB Profile"}));
    }

    void invalidReportTypeBeforeAnyRespondent()
    {
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered())};
        FormScript script;
        // Types 0 and 4 lie outside the valid range and throw before any form is shown, so
        // LastReportType stays 1.
        for (int type : {0, 4}) {
            try {
                RunFor(keys, type, 0);
                QFAIL("an invalid report type was run");
            } catch (const ZebError& error) {
                QCOMPARE(std::string(error.what()), std::string("Invalid report type"));
            }
        }
        QVERIFY(script.shown.empty());
        QCOMPARE(Settings().LastReportType, 1u);
    }

    void basicReportSavedAsRtfOpensInLibreOffice()
    {
        const std::vector<std::string> keys = {Add("Ada", "Okafor", Answered())};
        FormScript script;
        script.Then(Yes);
        QVERIFY(RunFor(keys, 2, 0));
        const std::string rtf = m_dir->File("Report.RTF");
        // The file name is queued before Save asks for it.
        m_ui->Choose(rtf);
        QVERIFY(m_output->Save(false, true, true));
        QVERIFY(FileExists(rtf));

        const QString folder = QString::fromStdString(m_dir->Path());
        const QString pdf = test::LibreOfficeToPdf(QString::fromStdString(rtf), folder);
        QVERIFY2(!pdf.isEmpty(), "LibreOffice could not open the saved report");
        QCOMPARE(test::PdfPages(pdf), 4);
        QVERIFY(test::InOrder(test::PdfPageText(pdf, 1), {"Quenora (ZEB)", "Basic Report", "Name:", "Ada Okafor", "Halvard"}));
        QVERIFY(test::InOrder(test::PdfPageText(pdf, 2), {"ZEB Basic Report", "Page: 2", "Your ZEB Profile", "Impatience",
                                           "Total Type A", "RAW SCORE", "PERCENTILE"}));
        QVERIFY(test::InOrder(test::PdfPageText(pdf, 3), {"Page: 3", "ZEB Scale Descriptions", "Time Urgency", "behavior"}));
        QVERIFY(test::InOrder(test::PdfPageText(pdf, 4), {"Page: 4", "Your ZEB Responses", "ZEB Administrative Indices"}));

        // The profile's bars stand on the second page as dark areas right of the score columns.
        test::RunTool("pdftoppm", {"-f", "2", "-l", "2", "-r", "50", "-png", pdf, folder + "/page"});
        const QImage page(folder + "/page-2.png");
        QVERIFY(!page.isNull());
        int dark = 0;
        // A pixel in the top half and right half with grey below 80 counts as dark; more than 500
        // such pixels are taken as the profile's bars.
        for (int y = 0; y < page.height() / 2; ++y)
            for (int x = page.width() / 2; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 80 ? 1 : 0;
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
    }

    void pdfNamesNumberTheRunsReports()
    {
        // count is the report number; a name with a folder ignores outputDir, a bare name goes
        // into outputDir with or without its trailing slash, the last extension keeps its case,
        // and everything from the first dot is replaced, so my.results.pdf with 12 becomes
        // my_12.pdf; an empty name gives an empty result.
        struct Case {
            const char* name;
            int count;
            const char* outputDir;
            const char* result;
        } cases[] = {
            {"/out/Results.pdf", 3, "/else", "/out/Results_3.pdf"},
            {"Results.PDF", 1, "/else", "/else/Results_1.PDF"},
            {"Results.PDF", 2, "/else/", "/else/Results_2.PDF"},
            {"/out/my.results.pdf", 12, "", "/out/my_12.pdf"},
            {"", 5, "/else", ""},
        };
        for (const Case& c : cases)
            QCOMPARE(TReportForm::NumberedPdfName(c.name, c.count, c.outputDir), std::string(c.result));
    }
};

QTEST_MAIN(ReportRunTest)
#include "ReportRunTest.moc"
