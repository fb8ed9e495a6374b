// The administration on a real X desktop of its own (Xvfb with the openbox window manager):
// the keyboard grab holds while the window is up and is gone after it, a switch to another
// program brings the window back, the X server's screen saver stays off without a desktop
// service, and the shipped administration runs from the help page to the closing page with
// every text whole at the desktop's size. Screenshots of each page are kept beside the programs
// (build/screenshots). Without Xvfb or openbox every test is skipped, never passed.
//
// The size of the desktop comes from ZEB_DESKTOP_SIZE ("3840x2160"), 1024x768 by default.
// The same program is the other programs the tests need: "--try-grab" tries to take the
// keyboard and prints "grabbed" or "refused"; "--other-window FILE" shows a window and writes
// its id to FILE.

#include "platform/security/Security.h"
#include "ui/FEdit.h"
#include "ui/PasswordForm.h"
#include "ui/QtDisplayMetrics.h"
#include "ui/SysModMessageForm.h"
#include "windows/AdminForm.h"
#include "windows/AdminPanels.h"
#include "windows/BackForm.h"
#include "windows/KeyboardGrab.h"
#include "windows/ScreenSaverInhibit.h"

#include "ModalTestSupport.h"
#include "Process.h"
#include "TempDir.h"
#include "TestDesktop.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <thread>

namespace zeb {

using test::RunLoop;
using test::WhenModalOpens;

namespace {

// --try-grab: tries to take the whole keyboard as another program would.
int TryGrab()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::printf(grabbed ? "grabbed\n" : "refused\n");
    free(reply);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_disconnect(connection);
    return 0;
}

// --other-window FILE: a plain window of another program, until it is ended.
int OtherWindow(const char* idFile)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const char title[] = "Another program";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::ofstream(idFile) << window << "\n";
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        free(event);
    return 0;
}

test::ProcessOptions WithTimeout(double seconds)
{
    test::ProcessOptions options;
    options.timeoutSeconds = seconds;
    return options;
}

std::string RunTool(const std::string& name, const std::vector<std::string>& arguments)
{
    return test::RunProcess(test::FindProgram(name), arguments, WithTimeout(10)).out;
}

unsigned long ActiveWindow() { return std::strtoul(RunTool("xdotool", {"getactivewindow"}).c_str(), nullptr, 10); }

std::string TryGrabFromAnotherProgram()
{
    const std::string out =
        test::RunProcess(QCoreApplication::applicationFilePath().toStdString(), {"--try-grab"}).out;
    return out.substr(0, out.find('\n'));
}

// The MIT screen-saver state of the display: XCB_SCREENSAVER_STATE_OFF while the screen shows.
int ScreenSaverState(xcb_connection_t* connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, root), nullptr);
    const int state = info ? info->state : -1;
    free(info);
    return state;
}

void SetScreenSaverTimeout(xcb_connection_t* connection, int16_t seconds)
{
    xcb_set_screen_saver(connection, seconds, 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_DEFAULT);
    xcb_flush(connection);
}

// Counts what reaches the program while the administration is up.
class KeyWatch : public QObject {
public:
    int altTabs = 0;
    int superKeys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab && key->modifiers() & Qt::AltModifier)
                ++altTabs;
            if (key->key() == Qt::Key_Super_L || key->key() == Qt::Key_Meta)
                ++superKeys;
        }
        return false;
    }
};

// Counts the times a window was minimised.
class MinimiseWatch : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
            ++count;
        return false;
    }
};

// What the edit dialog shows: the navy background and the administration window above it.
struct Administration {
    TBackForm back;
    std::unique_ptr<TAdminForm> form;

    explicit Administration(const std::string& scriptFile, int itemCount = AdminItemCount)
    {
        form = std::make_unique<TAdminForm>(&back);
        form->SetAnswers(std::string(static_cast<std::size_t>(itemCount), ' '));
        form->LoadScript(scriptFile);
        form->SetItemCount(itemCount);
        back.ShowBehind();
        form->show();
    }
    ~Administration()
    {
        if (form && form->isVisible())
            form->close();
    }
};

std::string ShippedFile() { return test::BinPath("ZEBADMIN.USA"); }

QString Plain(QString caption) { return caption.replace("&&", "\x01").remove('&').replace('\x01', '&'); }

} // namespace

class AdminDesktopTest : public QObject {
    Q_OBJECT

public:
    AdminDesktopTest(bool ready, QString why) : m_ready(ready), m_why(std::move(why)) {}

private:
    bool m_ready;
    QString m_why;
    std::unique_ptr<test::TempDir> m_data;
    QString m_screenshots;

    void Screenshot(const QString& name)
    {
        const QSize size = QGuiApplication::primaryScreen()->size();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString("%1/%2x%3-%4.png").arg(m_screenshots).arg(size.width()).arg(size.height()).arg(name));
    }

    // Every text of the page shown is whole: wrapped texts have the height they need and stay
    // inside the page, captions fit their buttons.
    void CheckNothingIsCutOff(const TAdminForm& form, const char* where)
    {
        const QWidget* page = form.Notebook()->currentWidget();
        const QRect pageRect = page->rect();
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QString what = QString("%1: \"%2\"").arg(where, label->text().left(40));
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(needed <= label->height(), qPrintable(what + " is cut off at the bottom"));
            if (!label->wordWrap())
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(what + " is cut off at the side"));
            const QRect onPage(label->mapTo(page, QPoint(0, 0)), label->size());
            QVERIFY2(pageRect.contains(onPage), qPrintable(what + " leaves the page"));
        }
        for (const QPushButton* button : page->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            const QFontMetrics metrics(button->font());
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 8;
            const QString what = QString("%1: button \"%2\"").arg(where, button->text());
            QVERIFY2(metrics.horizontalAdvance(Plain(button->text())) + icon + 8 <= button->width(),
                     qPrintable(what + " is too narrow"));
            QVERIFY2(metrics.height() <= button->height(), qPrintable(what + " is too low"));
        }
    }

private slots:
    void initTestCase()
    {
        if (!m_ready)
            QSKIP(qPrintable("no private X desktop: " + m_why));
        m_data = std::make_unique<test::TempDir>();
        qputenv("ProgramData", m_data->Path().c_str());
        m_screenshots = QString::fromStdString(test::BinPath("../screenshots"));
        QDir().mkpath(m_screenshots);
    }

    void cleanup() { Security().RestoreDefaults(); }

    void KeyboardIsHeldWhileTheWindowIsUpAndFreeAfterIt()
    {
        QCOMPARE(TryGrabFromAnotherProgram(), std::string("grabbed"));
        Security().DisableWindowsKeys = true;
        KeyWatch keys;
        int deactivations = 0;
        {
            Administration administration(ShippedFile());
            QVERIFY(QTest::qWaitForWindowActive(administration.form.get()));
            QTRY_VERIFY_WITH_TIMEOUT(TKeyboardGrab::Instance().GrabWindow() != nullptr, 5000);
            QCOMPARE(TryGrabFromAnotherProgram(), std::string("refused"));

            // The window manager switches windows with Alt+Tab; held, the keys reach the
            // questionnaire and the program is never left.
            qApp->installEventFilter(&keys);
            const auto watch = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                       [&deactivations](Qt::ApplicationState state) {
                                           deactivations += state != Qt::ApplicationActive ? 1 : 0;
                                       });
            RunTool("xdotool", {"key", "alt+Tab"});
            RunTool("xdotool", {"key", "super"});
            QTRY_VERIFY_WITH_TIMEOUT(keys.altTabs > 0 && keys.superKeys > 0, 5000);
            RunLoop(300);
            disconnect(watch);
            qApp->removeEventFilter(&keys);
            QCOMPARE(deactivations, 0);
            QCOMPARE(ActiveWindow(), static_cast<unsigned long>(administration.form->winId()));
            administration.form->close();
        }
        QCOMPARE(TryGrabFromAnotherProgram(), std::string("grabbed"));
        QVERIFY(TKeyboardGrab::Instance().GrabWindow() == nullptr);
    }

    void SwitchingToAnotherProgramBringsTheWindowBack()
    {
        Administration administration(ShippedFile());
        QVERIFY(QTest::qWaitForWindowActive(administration.form.get()));
        const unsigned long adminWindow = administration.form->winId();
        int deactivations = 0;
        const auto watch = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                   [&deactivations](Qt::ApplicationState state) {
                                       deactivations += state != Qt::ApplicationActive ? 1 : 0;
                                   });
        const std::string idFile = m_data->File("other-window");
        test::RunningProcess other(QCoreApplication::applicationFilePath().toStdString(), {"--other-window", idFile});
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(idFile) && std::filesystem::file_size(idFile) > 1, 5000);
        const std::string otherWindow = std::to_string(std::stoul(test::ReadFileBytes(idFile)));
        RunTool("xdotool", {"windowactivate", otherWindow});
        QTRY_VERIFY_WITH_TIMEOUT(deactivations > 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), adminWindow, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(administration.form->isActiveWindow(), 5000);
        // Switching again, as a determined respondent would, changes nothing.
        RunTool("xdotool", {"windowactivate", otherWindow});
        QTRY_VERIFY_WITH_TIMEOUT(deactivations > 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), adminWindow, 5000);
        disconnect(watch);
        other.Stop(SIGTERM);
        // Minimised from the window manager's title bar, it comes straight back.
        MinimiseWatch minimised;
        administration.form->installEventFilter(&minimised);
        RunTool("xdotool", {"windowminimize", std::to_string(adminWindow)});
        QTRY_VERIFY_WITH_TIMEOUT(minimised.count > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!administration.form->isMinimized() && administration.form->isActiveWindow(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), adminWindow, 5000);
    }

    void ScreenSaverStaysOffWithoutADesktopService()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(connection));
        // The server would start its screen saver after two idle seconds; the window resets the
        // timer five times a second, so that even a slow machine keeps it off.
        SetScreenSaverTimeout(connection, 2);
        TScreenSaverInhibit::SetResetInterval(200);
        {
            Administration administration(ShippedFile());
            QVERIFY(QTest::qWaitForWindowExposed(administration.form.get()));
            RunLoop(3500);
            QCOMPARE(ScreenSaverState(connection), int(XCB_SCREENSAVER_STATE_OFF));
            administration.form->close();
        }
        // Allowed again: the server's own timeout now starts it.
        QTRY_VERIFY_WITH_TIMEOUT(ScreenSaverState(connection) == XCB_SCREENSAVER_STATE_ON, 8000);
        SetScreenSaverTimeout(connection, 0);
        RunTool("xdotool", {"mousemove", "1", "1"});
        xcb_disconnect(connection);
    }

    // The program run as an administrator leaves it for the respondents: /A asks for each
    // respondent of the database, and each answers on screen with the keyboard alone.
    void SwitchAAdministersEveryRespondentOfTheDatabase()
    {
        const std::string database = m_data->File("STAFF.DAT");
        std::string csv = "Last Name,First Name,Middle Name,ID Number,Age,Gender";
        for (int item = 1; item <= 96; ++item)
            csv += ",R" + std::to_string(item);
        csv += "\r\n\"Adams\",\"Ann\",\"\",\"1001\",30,F";
        for (int item = 1; item <= 96; ++item)
            csv += ",*";
        csv += "\r\n\"Brown\",\"Bob\",\"\",\"1002\",41,M";
        for (int item = 1; item <= 96; ++item)
            csv += item <= 10 ? ",4" : ",*";
        csv += "\r\n";
        test::WriteFileBytes(m_data->File("staff.CSV"), csv);
        QCOMPARE(test::RunProcess(test::BinPath("zebdb"), {"-q", "create", database}).exitCode, 0);
        QCOMPARE(test::RunProcess(test::BinPath("zebdb"), {"-q", "import", database, m_data->File("staff.CSV")}).exitCode,
                 0);

        // The administration's backups go to the import folder set here, not to the program's.
        const std::string imports = m_data->File("imports");
        std::filesystem::create_directories(imports);
        std::filesystem::create_directories(m_data->File("Talvex for Windows"));
        test::WriteFileBytes(m_data->File("Talvex for Windows/KORVAZEB.INI"),
                             "[Directories]\nImport=" + imports + "\n");

        // Started from another folder: the program finds the administration file in its own.
        test::ProcessOptions options;
        options.environment = {{"ProgramData", m_data->Path()}, {"QT_QPA_PLATFORM", "xcb"}};
        options.workingDirectory = "/";
        test::RunningProcess zeb(test::BinPath("zeb"), {"/DO" + database, "/A", "/X"}, options);
        // A window shown and active, so that the keys pressed next reach it.
        const auto waitFor = [](const std::string& title) {
            const std::string found = test::RunProcess(test::FindProgram("xdotool"),
                                                       {"search", "--sync", "--onlyvisible", "--name", title}, WithTimeout(30))
                                          .out;
            const unsigned long window = std::strtoul(found.c_str(), nullptr, 10);
            for (int i = 0; i < 100 && window != 0 && ActiveWindow() != window; ++i)
                RunLoop(100);
            return window != 0 && ActiveWindow() == window;
        };
        const auto press = [](const std::vector<std::string>& keys) {
            std::vector<std::string> arguments{"key", "--delay", "15"};
            arguments.insert(arguments.end(), keys.begin(), keys.end());
            test::RunProcess(test::FindProgram("xdotool"), arguments, WithTimeout(60));
        };
        QVERIFY(waitFor("^Talvex ZEB for Windows$")); // the About box
        press({"Return"});
        // Ann answers 2, 3, 4, 5, 1, 2, ...; Bob keeps the ten answers he gave on paper and
        // answers 2 to the rest.
        const std::function<char(int)> annAnswers = [](int item) { return char('1' + item % 5); };
        const std::function<char(int)> bobAnswers = [](int item) { return item <= 10 ? '\0' : '2'; };
        for (const auto& answerOf : {annAnswers, bobAnswers}) {
            QVERIFY(waitFor("^Confirm$"));
            press({"Return"});
            QVERIFY(waitFor("^Quenora Work-Style Questionnaire$"));
            std::vector<std::string> keys{"Return"}; // OK on the help page
            for (int item = 1; item <= 96; ++item) {
                if (const char answer = answerOf(item))
                    keys.push_back(std::string(1, answer));
                keys.push_back("Return");
            }
            keys.push_back("Return"); // Finished
            press(keys);
        }
        int exitCode = -1;
        QVERIFY2(zeb.WaitExit(30, exitCode), "the program did not end after the last respondent");
        QCOMPARE(exitCode, 0);
        std::string ann, bob;
        for (int item = 1; item <= 96; ++item) {
            ann += char('1' + item % 5);
            bob += item <= 10 ? '4' : '2';
        }
        const std::string first = test::RunProcess(test::BinPath("zebdb"), {"dump", database, "00001"}).out;
        const std::string second = test::RunProcess(test::BinPath("zebdb"), {"dump", database, "00002"}).out;
        QVERIFY2(first.find("Responses:    " + ann) != std::string::npos, first.c_str());
        QVERIFY2(second.find("Responses:    " + bob) != std::string::npos, second.c_str());
        // Each administration changed its respondent, so each kept its backup.
        int backups = 0;
        for (const auto& entry : std::filesystem::directory_iterator(imports))
            backups += entry.path().filename().string().rfind("BK", 0) == 0;
        QCOMPARE(backups, 2);
    }

    void ShippedAdministrationFitsTheScreenFromStartToEnd()
    {
        Administration administration(ShippedFile());
        TAdminForm& form = *administration.form;
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RunLoop(200);
        QCOMPARE(form.Notebook()->currentIndex(), 1);
        CheckNothingIsCutOff(form, "help page");
        Screenshot("1-help");
        form.HelpMiddleButton()->click();
        for (int item = 1; item <= AdminItemCount; ++item) {
            QCOMPARE(form.QuestionPanel()->Number(), item);
            CheckNothingIsCutOff(form, qPrintable(QString("item %1").arg(item)));
            if (QTest::currentTestFailed())
                return;
            if (item == 2) {
                WhenModalOpens<TSysModMessageForm>([this](TSysModMessageForm* notice) {
                    RunLoop(200);
                    Screenshot("4-unanswered-notice");
                    notice->Button1()->click();
                });
                form.ItemRightButton()->click();
                QCOMPARE(form.QuestionPanel()->Number(), 2);
            }
            form.ChoiceButton(item % 5 + 1)->click();
            if (item == 1) {
                RunLoop(200);
                Screenshot("2-first-item");
            }
            if (item == 2) {
                RunLoop(200);
                Screenshot("3-second-item-answered");
            }
            form.ItemRightButton()->click();
        }
        QCOMPARE(form.Notebook()->currentIndex(), 2);
        CheckNothingIsCutOff(form, "closing page");
        RunLoop(200);
        Screenshot("5-closing");
        // Finished asks for the security password, in the administration font.
        Security().SetPassword("SECRET");
        Security().CheckAtAdminEnd = true;
        bool passwordFits = false;
        WhenModalOpens<TPasswordForm>([this, &passwordFits](TPasswordForm* password) {
            RunLoop(200);
            const QFontMetrics metrics(password->PasswordBox()->font());
            passwordFits = password->PasswordBox()->width() >= metrics.horizontalAdvance("************") &&
                           password->PasswordBox()->height() >= metrics.height() &&
                           password->PromptLabel()->width() >= password->PromptLabel()->sizeHint().width();
            Screenshot("6-password");
            password->PasswordBox()->setText("SECRET");
            password->OkButton()->click();
        });
        form.DoneRightButton()->click();
        QVERIFY2(passwordFits, "the password question does not fit its font");
        QVERIFY(form.Finished());
        QCOMPARE(form.GetAnswers().substr(0, 5), std::string("23451"));
    }
};

} // namespace zeb

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--try-grab") == 0)
        return zeb::TryGrab();
    if (argc > 2 && std::strcmp(argv[1], "--other-window") == 0)
        return zeb::OtherWindow(argv[2]);

    int width = 1024, height = 768;
    if (const char* size = std::getenv("ZEB_DESKTOP_SIZE"))
        std::sscanf(size, "%dx%d", &width, &height);
    zeb::test::TestDesktop desktop(width, height);
    if (desktop.Ready()) {
        setenv("DISPLAY", desktop.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        // ctest reads this line and reports the test as skipped.
        std::printf("ZEB-SKIP: %s\n", desktop.Why().c_str());
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // No session bus: the machine's own desktop services stay untouched, and the screen saver
    // is held off by the X server's timer.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zeb-no-session-bus", 1);
    QApplication app(argc, argv);
    zeb::InstallQtDisplayMetrics();
    zeb::AdminDesktopTest test(desktop.Ready(), QString::fromStdString(desktop.Why()));
    return QTest::qExec(&test, argc, argv);
}

#include "AdminDesktopTest.moc"
