// The main window with the real database window: the commands that reach it, their enabled
// state at idle, the import and export dialogs, the switches carried out on a real database,
// another copy of the program changing the database that this one shows, and the program run
// unattended for Development reports to PDF files.

#include "app/MainForm.h"
#include "output/OutputForm.h"
#include "reports/dialogs/ConfirmForm.h"
#include "windows/DBForm.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "model/RespData.h"
#include "model/ZEBScoreResp.h"
#include "store/ZEBStore.h"
#include "ui/Idle.h"

#include "ModalTestSupport.h"
#include "PdfTools.h"
#include "Process.h"
#include "ScriptedInteraction.h"
#include "ScriptedSession.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace zeb {

using test::ReadFileBytes;
using test::ScriptedInteraction;
using test::TempDir;
using test::WriteFileBytes;

namespace {

// Puts the program name in front of the switches, so they sit where a real command line has them,
// after the program's own name.
TWinParam Line(std::vector<std::string> args)
{
    args.insert(args.begin(), "zeb");
    return TWinParam(args);
}

// Checks the condition, then runs a 20 ms event loop and checks again, so timers and idle handlers
// keep running while the test waits. With the default 10000 ms the last check comes at about 10020
// ms, and then it returns false.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > ms)
            return false;
        // Each step gets its own loop, quit by a single-shot timer, which blocks for 20 ms while
        // still delivering events.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Three respondents in a comma-delimited import file.
std::string ImportLines()
{
    // Builds 96 answers of "3", each with a comma after it, so every respondent row ends in a
    // trailing comma.
    std::string responses;
    for (int item = 0; item < 96; ++item)
        responses += "3,";
    // A header row, then one row per name: the quoted last name, first name "Kim", an empty middle
    // name, ID "5", age 33 and gender F, followed by the responses. Lines end in CRLF.
    std::string text = "Last Name,First Name,Middle Name,ID Number,Age,Gender\r\n";
    for (const char* name : {"Ames", "Bode", "Cole"})
        text += std::string("\"") + name + "\",\"Kim\",\"\",\"5\",33,F," + responses + "\r\n";
    return text;
}

// Reads column 0 of every row in the respondent list's model. The size of the result is the number
// of listed respondents, and its entries are the labels as shown.
QStringList ListTexts(TDBForm& form)
{
    QStringList texts;
    for (int row = 0; row < form.RespListBox()->model()->rowCount(); ++row)
        texts << form.RespListBox()->model()->index(row, 0).data().toString();
    return texts;
}

// Presses All in the next confirmation dialog that opens.
void AllInTheNextConfirmation()
{
    // Polls every 20 ms until a visible TConfirmForm is the active modal widget. It must be armed
    // before the command that opens the dialog, because that command is still waiting on the
    // dialog when the timer fires.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stops the timer and schedules its deletion before clicking, so only one dialog is
        // answered. deleteLater is used because the code is running inside the timer's own timeout
        // signal.
        timer->stop();
        timer->deleteLater();
        dialog->AllButton()->click();
    });
    timer->start(20);
}

// Opens the database with a store of its own and walks from First through Next while LastOk holds.
// Each returned id is fed back as the key for the next step, and an empty database gives 0.
int RespondentCount(const std::string& database)
{
    TZEBStore store;
    store.OpenDatabase(database);
    int count = 0;
    int32_t record = 0;
    std::string key;
    std::string id = store.First(record, key);
    while (store.LastOk()) {
        ++count;
        key = id;
        id = store.Next(record, key);
    }
    store.Close();
    return count;
}

} // namespace

// init gives every test a fresh ScriptedSession, whose folder and scripted Ui the helpers below
// use; cleanup drops it, along with the files it made.
class MainDatabaseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScriptedSession> m_session;

    // Every file a test makes or reads lives in the session's own folder.
    std::string File(const std::string& name) const { return m_session->Dir.Path() + "/" + name; }
    ScriptedInteraction& Ui() { return m_session->Ui; }

    // The program in a process of its own, whose settings name the test folder as its data and
    // import folders, with three respondents to import in "file.CSV" there.
    test::ProcessOptions ProgramInTheTestFolder(double timeoutSeconds)
    {
        // The settings file goes in a folder under the test folder and names the test folder as
        // both the Data and the Import folder. The switch tests below therefore expect short names
        // such as "file" and "x" to be looked up and created there.
        const std::string settings = m_session->Dir.Path() + "/Talvex for Windows";
        std::filesystem::create_directories(settings);
        WriteFileBytes(settings + "/KORVAZEB.INI", "[Directories]\r\nData=" + m_session->Dir.Path() +
                                                       "\r\nImport=" + m_session->Dir.Path() + "\r\n");
        WriteFileBytes(File("file.CSV"), ImportLines());
        test::ProcessOptions options;
        // Pointing ProgramData at the test folder makes the child process read those settings. The
        // offscreen platform lets it run with no display.
        options.environment = {{"ProgramData", m_session->Dir.Path()}, {"QT_QPA_PLATFORM", "offscreen"}};
        options.timeoutSeconds = timeoutSeconds;
        return options;
    }

    // The main window with its database window and the new database "shared" the switch made,
    // open and waiting; nullptr when it did not open.
    static TDBForm* OpenSharedDatabase(TMainForm& main)
    {
        // The /DN switch in the caller's command line is carried out during idle passes, so an
        // idle handler is installed just for this wait. It ends when nothing is pending and the
        // database window reports an open file.
        auto* database = new TDBForm;
        main.SetChildWindows(database, new output::TOutputForm);
        main.show();
        // The handler is removed when this function returns, so each caller installs its own
        // afterwards.
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        return WaitFor([&] { return !main.CommandLine().Pending() && database->IsOpen(); }) ? database : nullptr;
    }

private slots:
    void init()
    {
        m_session = std::make_unique<test::ScriptedSession>();
    }

    void cleanup()
    {
        m_session.reset();
    }

    void CommandsFollowTheDatabaseWindow()
    {
        // Started with no switches, so no database is open: the label asks for one, and of the
        // file commands only New and Rebuild are on.
        TMainForm main(Line({}));
        auto* database = new TDBForm;
        main.SetChildWindows(database, new output::TOutputForm);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.Action("WindowDatabase")->trigger();
        // Enabled states are recomputed in the idle pass, so every check of isEnabled below
        // follows an IdlePass.
        main.IdlePass();
        QVERIFY(main.DatabaseActive());
        QCOMPARE(main.property("helpContext").toInt(), 3021);
        QCOMPARE(database->RespFileLabel()->text(), QString("You must open a respondent database file first."));
        QVERIFY(main.Action("FileNew")->isEnabled() && main.Action("FileRebuild")->isEnabled());
        QVERIFY(!main.Action("FileSaveAs")->isEnabled() && !main.Action("FileImport")->isEnabled());
        QVERIFY(!main.Action("FileExport")->isEnabled() && !main.Action("FileSave")->isEnabled());

        // New asks for the file.
        Ui().Choose(File("made"));
        main.Action("FileNew")->trigger();
        QCOMPARE(Ui().FileRequests().back().title, std::string("Create new respondent database"));
        QVERIFY(database->IsOpen());
        main.IdlePass();
        QVERIFY(main.Action("FileSaveAs")->isEnabled() && main.Action("FileImport")->isEnabled());
        QVERIFY(!main.Action("FileExport")->isEnabled());

        // Import through its dialog: the respondents come in selected, and Export comes on.
        WriteFileBytes(File("in.csv"), ImportLines());
        Ui().Choose(File("in.csv"));
        // The import asks for confirmation, so All is armed before the trigger. All three rows
        // come in and are left selected.
        AllInTheNextConfirmation();
        main.Action("FileImport")->trigger();
        const FileRequest& import = Ui().FileRequests().back();
        QCOMPARE(import.title, std::string("Import Data"));
        QCOMPARE(import.filter, std::string("Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|"
                                            "Fixed-Format ASCII (*.TXT)|*.TXT|All Files (*.*)|*.*"));
        QCOMPARE(import.folder, m_session->Dir.Path());
        QVERIFY(import.mustExist);
        QCOMPARE(database->SelectedCount(), 3);
        // The message names the full path of the imported file.
        QCOMPARE(Ui().Texts().back(), "3 respondents imported from " + File("in.csv"));
        main.IdlePass();
        QVERIFY(main.Action("FileExport")->isEnabled());

        // Export through its dialog, every respondent confirmed with All.
        Ui().Choose(File("out.TAB"));
        AllInTheNextConfirmation();
        main.Action("FileExport")->trigger();
        QCOMPARE(Ui().FileRequests().back().title, std::string("Export Data"));
        QVERIFY(Ui().FileRequests().back().promptOverwrite);
        // The tab-delimited export quotes text fields, so the last name is followed directly by a
        // tab.
        QVERIFY(ReadFileBytes(File("out.TAB")).find("\"Cole\"\t") != std::string::npos);

        // Deselect All, Select All.
        main.Action("EditDeselectAll")->trigger();
        QCOMPARE(database->SelectedCount(), 0);
        main.Action("EditSelectAll")->trigger();
        QCOMPARE(database->SelectedCount(), 3);

        // Rebuild with its success box, and the database open again.
        Ui().Choose(File("made.DAT"));
        // Rebuilds the file New made; the database is open again afterwards and still lists the
        // three imported respondents.
        main.Action("FileRebuild")->trigger();
        QCOMPARE(Ui().Texts().back(), "Rebuild of " + File("made.DAT") + " successful.");
        QCOMPARE(ListTexts(*database).size(), 3);
    }

    void RecentItemsNeverShowTheOpenDatabase()
    {
        // Four empty databases; NewDatabase on "a" gives a.DAT, the name the settings list uses
        // below.
        for (const char* name : {"a", "b", "c", "d"}) {
            TZEBStore store;
            store.NewDatabase(File(name));
            store.Close();
        }
        // The most recent file comes first, and it is the one the database window opens.
        Settings().DataFiles = {File("a.DAT"), File("b.DAT"), File("c.DAT"), File("d.DAT")};
        TMainForm main(Line({}));
        auto* database = new TDBForm; // opens a.DAT, the most recent
        main.SetChildWindows(database, new output::TOutputForm);
        QCOMPARE(database->FileName(), File("a.DAT"));
        main.IdlePass();
        // The open file a.DAT is left out of the recent items, so the three visible slots show b,
        // c and d in that order.
        QStringList shown;
        for (int i = 1; i <= 3; ++i)
            if (main.Action(QString("FileRecent%1").arg(i))->isVisible())
                shown << main.Action(QString("FileRecent%1").arg(i))->text();
        QCOMPARE(shown, QStringList({QString::fromStdString(File("b.DAT")), QString::fromStdString(File("c.DAT")),
                                     QString::fromStdString(File("d.DAT"))}));
        // The second visible slot is c.DAT. Opening it is checked to leave a.DAT at the head of
        // DataFiles.
        main.Action("FileRecent2")->trigger();
        QCOMPARE(database->FileName(), File("c.DAT"));
        QCOMPARE(Settings().DataFiles[0], File("a.DAT"));
    }

    void SwitchesRunOnTheDatabaseWindow()
    {
        WriteFileBytes(File("people.csv"), ImportLines());
        // The switches create sw, import people and export to sw.TXT. The test expects sw.DAT and
        // people.csv in the session folder, so the program supplies the folder and the extensions.
        TMainForm main(Line({"/DNsw", "/Ipeople", "/Tsw.TXT"}));
        auto* database = new TDBForm;
        main.SetChildWindows(database, new output::TOutputForm);
        main.show();
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        // First waits for the switches to stop being pending, then for commands to be allowed
        // again; only after both is the exported file read.
        QVERIFY(WaitFor([&] { return !main.CommandLine().Pending(); }));
        QVERIFY(WaitFor([&] { return main.CommandLine().CommandsAllowed; }));
        QCOMPARE(database->FileName(), File("sw.DAT"));
        QCOMPARE(ListTexts(*database).size(), 3);
        const std::string exported = ReadFileBytes(File("sw.TXT"));
        QVERIFY(exported.find("Cole") != std::string::npos);
        // Exactly two messages appear, import before export, each with the full path.
        QCOMPARE(Ui().Texts(), (std::vector<std::string>{"3 respondents imported from " + File("people.csv"),
                                                          "3 respondents exported to " + File("sw.TXT")}));
    }

    void AnotherWorkstationsAddShowsWhileNobodyTouchesTheProgram()
    {
        WriteFileBytes(File("people.csv"), ImportLines());
        TMainForm main(Line({"/DNshared"}));
        TDBForm* database = OpenSharedDatabase(main);
        QVERIFY(database);
        // From here on only the idle handler and the program's own timers can pick up the change
        // made by the other process.
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        // Another workstation imports a little later, while this program has nothing to do: no
        // input, and no event of the test's own until the end.
        test::RunningProcess other("/bin/sh",
                                   {"-c", "sleep 1.5; exec \"$0\" -q import \"$1\" \"$2\"", test::BinPath("zebdb"),
                                    File("shared.DAT"), File("people.csv")});
        // A 6 s loop with no input and no test events, during which the other process finishes its
        // import.
        QEventLoop quiet;
        QTimer::singleShot(6000, &quiet, &QEventLoop::quit);
        quiet.exec();
        int exitCode = -1;
        QVERIFY(other.WaitExit(10, exitCode));
        QCOMPARE(exitCode, 0);
        // The three imported respondents show even though nothing in the test asked for a reload.
        QCOMPARE(ListTexts(*database).size(), 3);
    }

    void NoReloadWhileADialogWaitsForAnAnswer()
    {
        TMainForm main(Line({"/DNshared"}));
        TDBForm* database = OpenSharedDatabase(main);
        QVERIFY(database);
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        // A question left open (the reload's own "Try again?" among them) must not have the
        // reload asked again over it every time the program looks.
        qsizetype listedUnderTheDialog = -1;
        // Runs when the dialog below becomes modal. It adds a respondent through a second store,
        // waits 2.5 s with the dialog still open, counts the list and then accepts.
        test::WhenModalOpens<QDialog>([&](QDialog* dialog) {
            {
                // The inner block closes the second store before the wait, so the new record is
                // written before the program could look for it.
                TZEBStore other;
                other.OpenDatabase(File("shared.DAT"));
                TRespData respondent;
                respondent.LastName = "Okafor";
                std::string id;
                other.Add(respondent, id);
                other.Close();
            }
            test::RunLoop(2500);
            listedUnderTheDialog = ListTexts(*database).size();
            dialog->accept();
        });
        QDialog question(&main);
        // Blocks here until the callback above accepts the dialog.
        question.exec();
        // Nothing was reloaded while the question was open; once it closes, the one added
        // respondent appears.
        QCOMPARE(listedUnderTheDialog, qsizetype{0});
        QVERIFY(WaitFor([&] { return ListTexts(*database).size() == 1; }));
    }

    void SwitchRunOfARealProgram()
    {
        const test::ProcessOptions options = ProgramInTheTestFolder(60);
        const std::string settings = m_session->Dir.Path() + "/Talvex for Windows";
        const auto result =
            test::RunProcess(test::BinPath("zeb"), {"/DNx", "/Ifile", "/Tout.CSV", "/XA"}, options);
        QCOMPARE(result.exitCode, 0);
        // Counted from the database file directly, not from the program's window or its export.
        QCOMPARE(RespondentCount(File("x.DAT")), 3);
        const std::string exported = ReadFileBytes(File("out.CSV"));
        QVERIFY(exported.find("\"Ames\",\"Kim\"") != std::string::npos);
        QVERIFY(exported.find("\"Cole\"") != std::string::npos);
        // The settings file written by the child lists x.DAT as its first recent data file.
        QVERIFY(ReadFileBytes(settings + "/KORVAZEB.INI").find("1=" + File("x.DAT")) != std::string::npos);
    }

    void ReportSwitchesWritePdfFilesUnattended()
    {
        const test::ProcessOptions options = ProgramInTheTestFolder(120);
        const std::string settings = m_session->Dir.Path() + "/Talvex for Windows";
        // /RB asks for a Basic report and /F gives the base name; one PDF per respondent is
        // expected, numbered from 1.
        const auto result = test::RunProcess(test::BinPath("zeb"), {"/DNr", "/Ifile", "/RB", "/F" + File("Res"), "/XA"},
                                             options);
        QCOMPARE(result.exitCode, 0);
        for (int n = 1; n <= 3; ++n) {
            const QString pdf = QString::fromStdString(File("Res_" + std::to_string(n) + ".PDF"));
            QVERIFY2(FileExists(pdf.toStdString()), qPrintable(pdf));
            QProcess text;
            text.start("pdftotext", {pdf, "-"});
            QVERIFY(text.waitForFinished(60000));
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            QVERIFY(content.contains("Basic Report"));
            // mid((n-1)*4, 4) picks the nth four-letter name: n 2 gives "Bode". The nth file
            // therefore holds the nth respondent in import order, after the first name and a
            // space.
            QVERIFY(content.contains(QStringLiteral("Kim ") + QString("AmesBodeCole").mid((n - 1) * 4, 4)));
        }
        // Three respondents give exactly three files, so no fourth exists.
        QVERIFY(!FileExists(File("Res_4.PDF")));
        QVERIFY(ReadFileBytes(settings + "/KORVAZEB.INI").find("Last Type=2") != std::string::npos);

        // A respondent with more unscorable responses than allowed: the question asked inside
        // the run is confirmed with its default button (Yes, report anyway).
        std::string lines = "Last Name,First Name,Middle Name,ID Number,Age,Gender\r\n\"Dahl\",\"Kim\",\"\",\"5\",33,F,";
        // Items 1 to 80 get "3" and items 81 to 96 are left empty: 16 blank answers, the count the
        // report must print.
        for (int item = 1; item <= 96; ++item)
            lines += item <= 80 ? "3," : ",";
        WriteFileBytes(File("miss.CSV"), lines + "\r\n");
        const auto missing =
            test::RunProcess(test::BinPath("zeb"), {"/DNm", "/Imiss", "/RB", "/F" + File("Miss"), "/XA"}, options);
        QCOMPARE(missing.exitCode, 0);
        QProcess text;
        text.start("pdftotext", {QString::fromStdString(File("Miss_1.PDF")), "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(content.contains("Basic Report") && content.contains("Number of Unscorable Responses: 16"),
                 qPrintable(content));
    }

    void AnotherCopysAddShowsUpWithTheSelectionKept()
    {
        {
            // Seeds the database with one respondent before the main window opens it as the most
            // recent file.
            TZEBStore store;
            store.NewDatabase(File("shared"));
            std::string id;
            TRespData first;
            first.LastName = "First";
            store.Add(first, id);
            store.Close();
        }
        Settings().DataFiles[0] = File("shared.DAT");
        TMainForm main(Line({}));
        auto* database = new TDBForm;
        main.SetChildWindows(database, new output::TOutputForm);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        database->SelectAll();
        // The label is the last name, a comma and a space; the first name is empty here.
        QCOMPARE(ListTexts(*database), QStringList{"First, "});

        // Another copy of the program (another settings folder) imports into the same database.
        TempDir other;
        WriteFileBytes(other.Path() + "/more.csv", ImportLines());
        test::ProcessOptions options;
        // A separate ProgramData gives the second copy its own settings. It opens the shared file
        // by full path with /DO and imports by full path.
        options.environment = {{"ProgramData", other.Path()}, {"QT_QPA_PLATFORM", "offscreen"}};
        const auto result = test::RunProcess(
            test::BinPath("zeb"), {"/DO" + File("shared.DAT"), "/I" + other.Path() + "/more.csv", "/XA"}, options);
        QCOMPARE(result.exitCode, 0);
        // The three imported rows join the one already listed. The checks then expect exactly one
        // selected row, at row 0.
        QVERIFY(WaitFor([&] { return ListTexts(*database).size() == 4; }));
        QCOMPARE(database->SelectedCount(), 1);
        QVERIFY(database->RespListBox()->selectionModel()->isSelected(database->RespListBox()->model()->index(0, 0)));
    }

    void developmentReportsUnattendedToPdf()
    {
        // One respondent scored from responses, one from typed scale scores.
        TRespData fromResponses, fromScales;
        fromResponses.LastName = "Ames";
        std::string responses;
        // Digits 1 to 5 from (i*3 + i/7) % 5 plus one: i 0 gives '1', i 1 gives '4' and i 7 gives
        // (21+1)%5 = 2, so '3'.
        for (int i = 0; i < ItemCount; ++i)
            responses += static_cast<char>('1' + (i * 3 + i / 7) % 5);
        fromResponses.Responses = responses;
        fromScales.LastName = "Bode";
        TScaleValues typed;
        // Scale scores are indexed from 1: scale 1 gets 38, and each later scale gets 3 more.
        for (int i = 1; i <= ScaleCount; ++i)
            typed[i] = 35 + 3 * i;
        fromScales.ScaleScores = typed;
        {
            TZEBStore store;
            store.NewDatabase(File("dev"));
            std::string id;
            store.Add(fromResponses, id);
            store.Add(fromScales, id);
            store.Close();
        }
        // Pages: title, profile, descriptions, seven advice pages, pattern, figure, and the
        // responses when there are some; one more for Anger and Job Dissatisfaction above 50.
        auto pages = [](TRespData record) {
            TZEBScoreResp scorer;
            scorer.Attach(record);
            scorer.Score();
            return 12 + (record.ScoreSource == ScoreSourceScaleScores ? 0 : 1) +
                   (scorer.CombinedPercentile[Scale::Anger] > 50 ? 1 : 0) +
                   (scorer.CombinedPercentile[Scale::JobDissatisfaction] > 50 ? 1 : 0);
        };
        // The two reports are run with different language switches, each paired with the spelling
        // its text must contain.
        const struct {
            const char* report;
            const char* language;
            const char* spelling;
        } runs[] = {{"/RV", "/L0", "The Type A Behavior Pattern"}, {"/RS", "/L1", "The Type A Behaviour Pattern"}};
        for (const auto& run : runs) {
            TempDir settings;
            // Skipping the slash gives base names such as "DevRV" and "DevRS".
            const std::string name = File(std::string("Dev") + (run.report + 1));
            test::ProcessOptions options;
            options.environment = {{"ProgramData", settings.Path()}, {"QT_QPA_PLATFORM", "offscreen"}};
            options.timeoutSeconds = 120;
            const auto result = test::RunProcess(
                test::BinPath("zeb"), {"/DO" + File("dev.DAT"), run.report, run.language, "/F" + name, "/XA"}, options);
            // Status 0: no error was reported, so the figure was found beside the program.
            QVERIFY2(result.exitCode == 0, result.err.c_str());
            // Two respondents give two files. Which one holds which respondent is read from the
            // first page, since the test does not assume an order.
            for (int n = 1; n <= 2; ++n) {
                const QString pdf = QString::fromStdString(name + "_" + std::to_string(n) + ".PDF");
                QVERIFY2(FileExists(pdf.toStdString()), qPrintable(pdf));
                const QString first = test::PdfPageText(pdf, 1);
                const bool typed = first.contains("Bode");
                const int count = test::PdfPages(pdf);
                QCOMPARE(count, pages(typed ? fromScales : fromResponses));
                QVERIFY(test::InOrder(first, {"Quenora (ZEB)", "Development Report"}));
                // The figure ends a report from typed scale scores; the responses follow it.
                QVERIFY(test::InOrder(test::PdfPageText(pdf, typed ? count : count - 1), {"Figure 1."}));
                // Each file holds exactly one picture, the figure.
                QCOMPARE(test::PdfPictures(pdf).size(), size_t(1));
                QVERIFY(test::RunTool("pdftotext", {pdf, "-"}).contains(run.spelling));
            }
        }
    }
};

} // namespace zeb

QTEST_MAIN(zeb::MainDatabaseTest)
#include "MainDatabaseTest.moc"
