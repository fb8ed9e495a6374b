// The error display, the system-modal message form with its task-manager watch, the password
// form and the About box, as real widgets under the offscreen platform.

#include "platform/FileRoutines.h"
#include "platform/ZebError.h"
#include "ui/AboutForm.h"
#include "ui/ErrorDisplay.h"
#include "ui/HelpViewer.h"
#include "ui/PasswordForm.h"
#include "platform/ProcessWatch.h"
#include "ui/SysModMessageForm.h"
#include "platform/security/MaintenanceCode.h"
#include "platform/security/Security.h"
#include "ui/FEdit.h"
#include "ui/Idle.h"
#include "ui/NoDisplay.h"

#include "ModalTestSupport.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace zeb {

namespace {

using test::RunLoop;
using test::Watchdog;
using test::WhenModalOpens;

QString VisibleCaption(const QPushButton* button) { return button->isHidden() ? QString() : button->text(); }

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> m_data;

    // Starts a real process under a name of its own and makes that name the only watched one,
    // so that nothing else on the machine is touched.
    bool StartWatchedProcess(QProcess& process, const std::string& prefix)
    {
        const std::string name = prefix + std::to_string(::getpid());
        const std::string program = m_data->File(name);
        std::filesystem::copy_file("/bin/sleep", program);
        SetWatchedProcessNames({name});
        process.start(QString::fromStdString(program), {"60"});
        return process.waitForStarted(5000);
    }

private slots:
    void initTestCase()
    {
        m_data = std::make_unique<test::TempDir>();
        ::setenv("ProgramData", m_data->Path().c_str(), 1);
    }

    void StandardErrorBoxFollowsTheNumberRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("context");
        QTest::newRow("532 above 500") << "2532|Create error: Unable to create X" << "Error 2532: Create error: Unable to create X" << 500;
        QTest::newRow("plain number") << "1234|Text" << "Error 1234: Text" << 1234;
        QTest::newRow("500 itself") << "3500|Text" << "Error 3500: Text" << 3500;
        QTest::newRow("501") << "3501|Text" << "Error 3501: Text" << 500;
        QTest::newRow("platform error") << "I/O error 32" << "Error: I/O error 32" << 500;
        QTest::newRow("only the first bar splits") << "2043|Unable to open a|b" << "Error 2043: Unable to open a|b" << 2043;
        QTest::newRow("settings save") << "2543|Save Error: /x" << "Error 2543: Save Error: /x" << 500;
        QTest::newRow("not a number") << "12a|x" << "Error: 12a|x" << 500;
    }

    void StandardErrorBoxFollowsTheNumberRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(int, context);
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        ShowException(std::make_exception_ptr(ZebError(message.toStdString())), QFont());
        QCOMPARE(scripted.Messages().size(), size_t(1));
        const MessageRequest& shown = scripted.Messages()[0];
        QCOMPARE(QString::fromStdString(shown.text), text);
        QCOMPARE(shown.helpContext, context);
        QCOMPARE(shown.type, MessageType::Error);
        QCOMPARE(shown.buttons, unsigned(ButtonOk | ButtonHelp));
    }

    void LongMessageIsCutTo255CharactersAndSilentAbortShowsNothing()
    {
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        QString accented;
        for (int i = 0; i < 300; ++i)
            accented += QChar(0xE9);
        int prepared = 0;
        SetBeforeErrorDisplay([&prepared] { ++prepared; });
        ShowErrorMessage("2000|" + accented.toStdString(), QFont());
        ShowException(std::make_exception_ptr(SilentAbort(2537, "Lock error")), QFont());
        ShowException(std::make_exception_ptr(std::runtime_error("disk gone")), QFont());
        SetBeforeErrorDisplay({});
        QCOMPARE(scripted.Messages().size(), size_t(2));
        QCOMPARE(QString::fromStdString(scripted.Messages()[0].text), "Error 2000: " + accented.left(255));
        QCOMPARE(QString::fromStdString(scripted.Messages()[1].text), QString("Error: disk gone"));
        QCOMPARE(prepared, 2);
    }

    void DuringAdministrationErrorsUseTheSystemModalForm()
    {
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        QString title, message, buttons;
        WhenModalOpens<TSysModMessageForm>([&](TSysModMessageForm* form) {
            title = form->windowTitle();
            message = form->MessageLabel()->text();
            buttons = VisibleCaption(form->Button1()) + "|" + VisibleCaption(form->Button2());
            form->Button1()->click();
        });
        Watchdog watchdog(5000);
        SetAdministrationRunning(true);
        ShowErrorMessage("2532|Create error", QFont());
        SetAdministrationRunning(false);
        QCOMPARE(title, QString("Error"));
        QCOMPARE(message, QString("Error 2532: Create error"));
        QCOMPARE(buttons, QString("Ok|"));
        QVERIFY(scripted.Messages().empty());
        QVERIFY(!SystemModalErrorsWanted());
    }

    void WithoutADisplayTheMessageFormIsAMessageLine()
    {
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        SetRunsWithoutDisplay(true);
        SetAdministrationRunning(true);
        ShowErrorMessage("2532|Create error", QFont());
        const MessageResult answer = ShowSysModalMessage("Question", "Go on?", "Yes|No", QFont());
        SetAdministrationRunning(false);
        SetRunsWithoutDisplay(false);
        QCOMPARE(answer, MessageResult::Ok);
        QCOMPARE(scripted.Messages().size(), size_t(2));
        QCOMPARE(scripted.Messages()[0].type, MessageType::Error);
        QCOMPARE(scripted.Messages()[0].caption, std::string("Error"));
        QCOMPARE(scripted.Messages()[0].text, std::string("Error 2532: Create error"));
        QCOMPARE(scripted.Messages()[1].caption, std::string("Question"));
        QCOMPARE(scripted.Messages()[1].buttons, unsigned(ButtonOk | ButtonCancel));
    }

    void MessageFormLaysOutOneOrTwoEqualButtons()
    {
        TSysModMessageForm form;
        form.SetTexts("Question", "Do you want to go on with the questionnaire now?", "&Yes, go on|No");
        form.LayOut();
        const QRect label = form.MessageLabel()->geometry();
        const QRect one = form.Button1()->geometry();
        const QRect two = form.Button2()->geometry();
        QCOMPARE(label.topLeft(), QPoint(20, 20));
        QCOMPARE(label.width(), form.width() - 40);
        QCOMPARE(one.width(), two.width());
        QCOMPARE(one.width(), form.Button1()->fontMetrics().horizontalAdvance("Yes, go on") + 20);
        QCOMPARE(one.top(), label.bottom() + 1 + 20);
        QCOMPARE(two.left(), one.right() + 1 + 20);
        QCOMPARE(one.left(), form.width() - (two.right() + 1)); // centred as a group
        QCOMPARE(form.height(), one.bottom() + 1 + 10);
        QVERIFY(!form.Button2()->isHidden());

        form.SetTexts("Error", "Invalid password", "&Continue");
        form.LayOut();
        QVERIFY(form.Button2()->isHidden());
        QCOMPARE(form.Button1()->width(), form.Button1()->fontMetrics().horizontalAdvance("Continue") + 20);

        // Buttons wider than the label widen the form.
        const QString wide(60, 'W');
        form.SetTexts("Error", "x", wide + "|" + wide);
        form.LayOut();
        QCOMPARE(form.width(), 2 * form.Button1()->width() + 20 + 40);
        QCOMPARE(form.Button1()->x(), 20);

        // The administration font of a very large screen keeps about 40 characters to a line.
        QFont large = form.font();
        large.setPixelSize(75);
        form.setFont(large);
        form.SetTexts("Answer needed", "Please choose one of the five answers before you go on.", "&Continue");
        form.LayOut();
        QVERIFY(form.MessageLabel()->width() >= 40 * form.MessageLabel()->fontMetrics().averageCharWidth());
        QCOMPARE(form.width(), form.MessageLabel()->width() + 40);
    }

    void MessageFormAnswersByButtonAndIgnoresEscape()
    {
        int altTabs = 0;
        WhenModalOpens<TSysModMessageForm>([&altTabs](TSysModMessageForm* form) {
            QTest::keyClick(form, Qt::Key_Escape);
            // Alt+Tab is taken by the form's hidden item and goes nowhere else.
            for (QAction* action : form->actions())
                if (action->text() == "Alt-Tab")
                    QObject::connect(action, &QAction::triggered, [&altTabs] { ++altTabs; });
            QTest::keyClick(form->Button1(), Qt::Key_Tab, Qt::AltModifier);
            QTimer::singleShot(50, form->Button2(), &QPushButton::click);
        });
        Watchdog watchdog(5000);
        QCOMPARE(ShowSysModalMessage("Question", "Go on?", "Yes|No", QFont()), MessageResult::Cancel);
        QCOMPARE(altTabs, 1);

        WhenModalOpens<TSysModMessageForm>([](TSysModMessageForm* form) { QTest::keyClick(form, Qt::Key_Return); });
        QCOMPARE(ShowSysModalMessage("Question", "Go on?", "Yes|No", QFont()), MessageResult::Ok);
    }

    void WatchEndsARealTaskManagerAndClosesWithCancel()
    {
        QProcess monitor;
        QVERIFY(StartWatchedProcess(monitor, "zebmon"));

        int outerPasses = 0;
        ScopedIdleHandler mainIdle([&outerPasses] { ++outerPasses; return true; });
        Watchdog watchdog(10000);
        QCOMPARE(ShowSysModalMessage("Error", "Please wait", "Ok", QFont()), MessageResult::Cancel);
        QVERIFY(monitor.waitForFinished(5000));
        QCOMPARE(monitor.exitStatus(), QProcess::CrashExit);

        // The form's own idle work is gone with it: the previous handler is back.
        const int before = outerPasses;
        IdleDriver::Instance().RequestPass();
        RunLoop(50);
        QVERIFY(outerPasses > before);
        SetWatchedProcessNames(DefaultWatchedProcessNames());
    }

    void WatchThatCannotEndAProcessReportsOnceAndStaysOpen()
    {
        QProcess monitor;
        QVERIFY(StartWatchedProcess(monitor, "zebstuck"));

        QStringList boxes;
        TSysModMessageForm::SetProcessEnder([](int) { return false; });
        TSysModMessageForm::SetFailureBox(
            [&boxes](QWidget*, const QString& caption, const QString& text) { boxes << caption + ":" + text; });
        bool stillOpen = false;
        WhenModalOpens<TSysModMessageForm>([&stillOpen](TSysModMessageForm* form) {
            for (int i = 0; i < 3; ++i)
                form->WatchTaskManagers();
            stillOpen = form->isVisible();
            form->Button1()->click();
        });
        Watchdog watchdog(10000);
        QCOMPARE(ShowSysModalMessage("Error", "Please wait", "Ok", QFont()), MessageResult::Ok);
        TSysModMessageForm::SetProcessEnder({});
        TSysModMessageForm::SetFailureBox({});
        SetWatchedProcessNames(DefaultWatchedProcessNames());
        monitor.kill();
        monitor.waitForFinished(5000);

        QVERIFY(stillOpen);
        QCOMPARE(boxes, QStringList{"Error:Error 3502: Error processing request"});
    }

    void WatchedNamesComeFromTheSettingsFile()
    {
        test::TempDir dir;
        test::WriteFileBytes(dir.File("KORVAZEB.INI"), "[Administration]\nLanguage=0\nWatched Processes= Foo.EXE , bar,,\n");
        LoadWatchedProcessNames(dir.File("KORVAZEB.INI"));
        QCOMPARE(WatchedProcessNames(), (std::vector<std::string>{"foo.exe", "bar"}));
        RunningProcess process;
        process.shortName = "FOO.exe";
        QVERIFY(IsWatchedProcess(process, WatchedProcessNames()));
        process.shortName = "foo";
        QVERIFY(!IsWatchedProcess(process, WatchedProcessNames()));

        LoadWatchedProcessNames(dir.File("missing.ini"));
        const auto& names = WatchedProcessNames();
        QVERIFY(std::find(names.begin(), names.end(), "taskmgr.exe") != names.end());
        QVERIFY(std::find(names.begin(), names.end(), "gnome-system-monitor") != names.end());

        // The watching program itself is listed with its names, and never ends itself. Other
        // copies of this test (another build running its tests) are only noted, not ended.
        bool found = false;
        for (const auto& p : ListRunningProcesses())
            if (p.pid == ::getpid()) {
                found = true;
                QCOMPARE(QString::fromStdString(p.programName), QString("messages_tests"));
                std::vector<int> asked;
                EndWatchedProcesses({p.programName}, [&asked](int pid) {
                    asked.push_back(pid);
                    return true;
                });
                QVERIFY(std::find(asked.begin(), asked.end(), ::getpid()) == asked.end());
            }
        QVERIFY(found);
    }

    void PasswordFormAcceptsThePasswordTypedInLowerCase()
    {
        TSecurity security;
        security.SetPassword("SECRET");
        QString shown, caption, prompt;
        WhenModalOpens<TPasswordForm>([&](TPasswordForm* f) {
            caption = f->windowTitle();
            prompt = f->PromptLabel()->text();
            QTest::keyClicks(f->PasswordBox(), "secret");
            shown = f->PasswordBox()->displayText() + "/" + f->PasswordBox()->text();
            f->OkButton()->click();
        });
        Watchdog watchdog(10000);
        QVERIFY(AskSecurityPassword("Talvex ZEB for Windows - Version 2.72", "Enter security password ...", security, false));
        QCOMPARE(caption, QString("Talvex ZEB for Windows - Version 2.72"));
        QCOMPARE(prompt, QString("Enter security password ..."));
        QCOMPARE(shown, QString("******/SECRET"));

        // Letters beyond ASCII: the box and the stored password upper-case them alike.
        security.SetPassword("\u00e9t\u00e9");
        WhenModalOpens<TPasswordForm>([](TPasswordForm* f) {
            // QTest types ASCII only: key events that carry the text, as a keyboard sends them.
            for (const QChar c : QString::fromUtf8("\u00e9t\u00e9")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(f->PasswordBox(), &press);
            }
            f->OkButton()->click();
        });
        QVERIFY(AskSecurityPassword("Talvex ZEB for Windows", "Enter security password ... ", security, false));
    }

    void PastedPasswordIsUpperCasedToo()
    {
        TPasswordForm form;
        QApplication::clipboard()->setText("pasted");
        form.PasswordBox()->paste();
        QCOMPARE(form.PasswordBox()->text(), QString("PASTED"));
    }

    void PasswordFormAllowsThreeAttempts_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("invalid");
        QTest::newRow("two wrong then right") << QStringList{"A", "B", "PW"} << int(QDialog::Accepted) << 2;
        QTest::newRow("three wrong") << QStringList{"A", "B", "C", "PW"} << int(QDialog::Rejected) << 3;
        QTest::newRow("empty box is wrong") << QStringList{"", "PW"} << int(QDialog::Accepted) << 1;
    }

    void PasswordFormAllowsThreeAttempts()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, result);
        QFETCH(int, invalid);
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        TPasswordForm form;
        form.SetExpected(QString("pw"));
        bool clearedEachTime = true;
        WhenModalOpens<TPasswordForm>([&](TPasswordForm* f) {
            for (const QString& text : typed) {
                if (!f->isVisible())
                    break;
                QTest::keyClicks(f->PasswordBox(), text);
                f->OkButton()->click();
                clearedEachTime = clearedEachTime && f->PasswordBox()->text().isEmpty();
            }
        });
        Watchdog watchdog(10000);
        QCOMPARE(form.exec(), result);
        QCOMPARE(int(scripted.Messages().size()), invalid);
        for (const auto& shown : scripted.Messages()) {
            QCOMPARE(QString::fromStdString(shown.text), QString("Invalid password"));
            QCOMPARE(shown.type, MessageType::Error);
            QCOMPARE(shown.buttons, unsigned(ButtonOk));
        }
        QVERIFY(clearedEachTime || result == int(QDialog::Accepted));
    }

    void AdministrationPasswordFormUsesTheSystemModalFormAndPausesIdle()
    {
        test::ScriptedInteraction scripted;
        ScopedInteraction scope(scripted);
        int mainPasses = 0;
        ScopedIdleHandler mainIdle([&mainPasses] { ++mainPasses; return true; });
        TPasswordForm form;
        form.SetAdminMode(true);
        form.SetCaption("Talvex ZEB for Windows");
        form.SetPrompt("Enter security password ... ");
        form.SetExpected(QString("PW"));
        QFont font("Liberation Sans", 15);
        form.setFont(font);

        QString seen;
        bool registered = false, idleEmpty = false;
        WhenModalOpens<TPasswordForm>([&](TPasswordForm* f) {
            registered = TPasswordForm::OpenForm() == f && SystemModalErrorsWanted();
            idleEmpty = !IdleDriver::Instance().Handler();
            WhenModalOpens<TSysModMessageForm>([&seen, f](TSysModMessageForm* message) {
                seen = message->windowTitle() + ":" + message->MessageLabel()->text() + ":"
                       + VisibleCaption(message->Button1()) + "|" + VisibleCaption(message->Button2()) + ":"
                       + QString::number(message->font().pointSize());
                message->Button1()->click();
                QTimer::singleShot(0, f, [f] {
                    QTest::keyClicks(f->PasswordBox(), "pw");
                    f->OkButton()->click();
                });
            });
            QTest::keyClicks(f->PasswordBox(), "wrong");
            f->OkButton()->click();
        });
        Watchdog watchdog(10000);
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(seen, QString("Error:Invalid password:&Continue|:15"));
        QVERIFY(scripted.Messages().empty());
        QVERIFY(registered);
        QVERIFY(idleEmpty);
        QVERIFY(!TPasswordForm::OpenForm());
        QVERIFY(IdleDriver::Instance().Handler()); // the main handler is back
    }

    void PasswordFormAcceptsTodaysMaintenanceCode()
    {
        TSecurity security;
        security.SetPassword("LOST");
        TPasswordForm form;
        form.SetExpected(security);
        const auto code = TodaysMaintenanceCode(MaintenanceKeyPath(), true);
        QVERIFY(code);
        QVERIFY(MaintenanceKeyPath().rfind(m_data->Path(), 0) == 0);
        WhenModalOpens<TPasswordForm>([&code](TPasswordForm* f) {
            QTest::keyClicks(f->PasswordBox(), QString::fromStdString(*code).toLower());
            f->OkButton()->click();
        });
        Watchdog watchdog(10000);
        QCOMPARE(form.exec(), int(QDialog::Accepted));
    }

    void PasswordFormLayoutFollowsThePrompt()
    {
        TPasswordForm form;
        form.SetPrompt("Enter security password ...");
        const QRect label = form.PromptLabel()->geometry();
        const QRect box = form.PasswordBox()->geometry();
        const QRect ok = form.OkButton()->geometry();
        const QRect cancel = form.CancelButton()->geometry();
        QCOMPARE(label.left(), 10);
        QCOMPARE(label.width(), form.PromptLabel()->sizeHint().width());
        QCOMPARE(box.left(), label.right() + 1 + 10);
        QCOMPARE(form.width(), box.right() + 1 + 10);
        QCOMPARE(ok.right() + 1, form.width() / 2 - 5);
        QCOMPARE(cancel.left(), form.width() / 2 + 5);
        QCOMPARE(ok.width(), cancel.width());
        QVERIFY(form.OkButton()->isDefault());
        QCOMPARE(form.windowTitle(), QString("Security Password"));
    }

    void AboutBoxShowsItsTextsAndTheWaitPanel()
    {
        TAboutForm about;
        QCOMPARE(TAboutForm::Current(), &about);
        about.SetTexts("Talvex ZEB for Windows", "Version 2.72", true);
        about.show();
        QCOMPARE(about.windowTitle(), QString("Talvex ZEB for Windows"));
        QCOMPARE(about.ProductLabel()->text(), QString("Talvex ZEB for Windows"));
        QCOMPARE(about.VersionLabel()->text(), QString("Version 2.72"));
        QVERIFY(!about.LogoLabel()->pixmap().isNull());
        QVERIFY(about.WaitPanelShown());
        QCOMPARE(about.WaitPanel()->text(), QString("Loading, please wait ..."));
        QCOMPARE(about.WaitPanel()->geometry(), about.rect());
        QCOMPARE(HelpContextOf(about.OkButton()), 2001);
        about.HideWaitPanel();
        QVERIFY(!about.WaitPanelShown());
        QVERIFY(about.OkButton()->isDefault());
        QTest::keyClick(&about, Qt::Key_Return);
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void cleanupTestCase() { ::unsetenv("ProgramData"); }
};

} // namespace zeb

QTEST_MAIN(zeb::MessagesTest)
#include "MessagesTest.moc"
