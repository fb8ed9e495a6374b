// The administration window as real widgets under the offscreen platform: answering, the
// unanswered-item notice, the ways out and the password, the keyboard, the layout rules, the
// keyboard lock calls and the screen-saver inhibition over a private session bus.

#include "platform/KeyboardHook.h"
#include "platform/security/EncryptedStringList.h"
#include "platform/security/Security.h"
#include "ui/ErrorDisplay.h"
#include "ui/FEdit.h"
#include "ui/PasswordForm.h"
#include "ui/SysModMessageForm.h"
#include "platform/Defaults.h"
#include "store/Import.h"
#include "store/ImportExport.h"
#include "windows/AdminForm.h"
#include "windows/AdminPanels.h"
#include "windows/EditForm.h"
#include "windows/ScreenAdministration.h"

#include "ModalTestSupport.h"
#include "Process.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <memory>

namespace zeb {

using test::Watchdog;
using test::WhenModalOpens;

// Stands in for a desktop's screen-saver service on the private bus; lives in a thread of its
// own so that the window's blocking calls are answered.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Text of each D-Bus call, in arrival order. The slots append to it on the service thread
    // while the test reads it on the main thread, so every access holds the mutex.
    QStringList calls;
    QMutex mutex;

    // Returns a copy taken under the lock, so the caller can read it while later calls arrive.
    QStringList Calls()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }

public slots:
    // Always returns the cookie 42, which the screen-saver test expects to see again in UnInhibit.
    uint Inhibit(const QString& application, const QString& reason)
    {
        QMutexLocker lock(&mutex);
        calls << "Inhibit " + application + ": " + reason;
        return 42;
    }
    // Records the cookie the window hands back.
    void UnInhibit(uint cookie)
    {
        QMutexLocker lock(&mutex);
        calls << "UnInhibit " + QString::number(cookie);
    }
};

namespace {

// Three items; the first hides Back.
const std::vector<std::string> Script = {
    "@D1All answered",
    "@#1",
    "@CWork style",
    "@H1Read each statement.",
    "@H8Press OK to begin.",
    "@HM&OK",
    "@IEAnswer needed|Please choose an answer.|&Continue",
    "@IIHow characteristic is each statement of you?",
    "@IVNot at all",
    "@IZVery much",
    "@IL",
    "@IN1",
    "@IQFirst statement",
    "@#2",
    "@IL< &Back",
    "@IN2",
    "@IQSecond statement",
    "@#3",
    "@IN3",
    "@IQThird statement",
};

// A hidden button gives an empty caption, so "&Continue|" means the second button was hidden.
QString VisibleCaption(const QPushButton* button) { return button->isHidden() ? QString() : button->text(); }

// buttons holds both captions joined by '|'.
struct ShownMessage {
    QString title;
    QString message;
    QString buttons;
};

// Answers the next system-modal form with its first button and remembers what it said.
void AnswerNextMessage(ShownMessage& shown)
{
    // The handler fires when the next TSysModMessageForm opens. It must be armed before the action
    // that opens the form, and shown must outlive that moment. The captions are recorded before
    // Button1 is clicked, so the form's state is read while it is still open.
    WhenModalOpens<TSysModMessageForm>([&shown](TSysModMessageForm* form) {
        shown = {form->windowTitle(), form->MessageLabel()->text(),
                 VisibleCaption(form->Button1()) + "|" + VisibleCaption(form->Button2())};
        form->Button1()->click();
    });
}

// Reads the first respondent from the file as comma-format import. When no respondent can be read,
// it returns "(no respondent)", so a comparison fails with readable text.
std::string BackupResponses(const std::string& file)
{
    std::unique_ptr<TImport> import = NewImport(FileTypeComma);
    import->Open(file);
    TRespData respondent;
    const bool read = import->ReadRespondent(respondent);
    import->Close();
    return read ? respondent.Responses.Str() : "(no respondent)";
}

// Bottom edge (exclusive) of a widget in its parent.
int Bottom(const QWidget* widget) { return widget->geometry().bottom() + 1; }

} // namespace

// The temp directory, the enciphered script and the private bus are set up once in initTestCase
// and shared by every test.
class AdminFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> m_dir;
    // Path of the three-item script, enciphered as ZEBADMIN.USA in the temp directory.
    std::string m_scriptFile;
    QProcess m_bus;
    // Owned by the fixture and deleted in cleanupTestCase, after its thread has stopped.
    FakeScreenSaver* m_screenSaver = nullptr;
    QThread m_serviceThread;

    // A window loaded with the three-item script and shown, as the edit dialog would show it.
    std::unique_ptr<TAdminForm> ShownForm(const std::string& answers = "   ",
                                          std::vector<std::string>* autosaved = nullptr)
    {
        auto form = std::make_unique<TAdminForm>();
        // Per the autosave tests, the callback gets the whole answer string after every Next and
        // Back.
        if (autosaved)
            form->SetAutosaveCallback([autosaved](const std::string& now) { autosaved->push_back(now); });
        form->SetAnswers(answers);
        // Returns nullptr when the script cannot be loaded.
        if (!form->LoadScript(m_scriptFile))
            return nullptr;
        // Three, to match the three items of Script.
        form->SetItemCount(3);
        form->show();
        return form;
    }

    bool StartPrivateBus()
    {
        // --print-address=1 makes the daemon write its address to standard output. The first line
        // read is that address.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
            return false;
        const QByteArray address = m_bus.readLine().trimmed();
        // Setting DBUS_SESSION_BUS_ADDRESS makes the window's session-bus connection reach this
        // daemon instead of any desktop bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // A separately named connection, so that the service side is its own client on the bus.
        QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), "screen-saver");
        m_screenSaver = new FakeScreenSaver;
        m_screenSaver->moveToThread(&m_serviceThread);
        m_serviceThread.start();
        // Succeeds only if both the object export and the well-known name registration succeed.
        return service.registerObject("/org/freedesktop/ScreenSaver", m_screenSaver, QDBusConnection::ExportAllSlots) &&
               service.registerService("org.freedesktop.ScreenSaver");
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<test::TempDir>();
        // Points the ProgramData variable at the temp directory, so paths built from it fall
        // inside that directory.
        qputenv("ProgramData", m_dir->Path().c_str());
        m_scriptFile = m_dir->File("ZEBADMIN.USA");
        TEncryptedStringList list;
        // The script is enciphered line by line, the same way the shipped files are read back, so
        // that LoadScript takes it like a real file.
        for (const auto& line : Script)
            list.Add(line);
        list.SaveToFile(m_scriptFile);
        QVERIFY2(StartPrivateBus(), "the private session bus did not start");
    }

    void cleanupTestCase()
    {
        // The thread is stopped and joined before the object that lives in it is deleted.
        m_serviceThread.quit();
        m_serviceThread.wait();
        delete m_screenSaver;
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

    void cleanup()
    {
        // Undoes the password, CheckAtAdminEnd and DisableWindowsKeys settings that some tests
        // set.
        Security().RestoreDefaults();
        // Each test must leave no administration running once its form has closed or been
        // destroyed.
        QVERIFY(!AdministrationRunning());
    }

    void OpensOnHelpWithStepOneRunAndTheDefaultsReplaced()
    {
        auto form = ShownForm();
        QVERIFY(form);
        // Page 1 is help, 0 is the item page and 2 is the closing page, as the other tests also
        // show.
        QCOMPARE(form->Notebook()->currentIndex(), 1);
        QCOMPARE(form->windowTitle(), QString("Work style"));
        QCOMPARE(form->InstructLabel(1)->text(), QString("Read each statement."));
        QCOMPARE(form->InstructLabel(8)->text(), QString("Press OK to begin."));
        QCOMPARE(form->HelpMiddleButton()->text(), QString("&OK"));
        QVERIFY(AdministrationRunning());
        form->MiddleButtonClick();
        QCOMPARE(form->Notebook()->currentIndex(), 0);
        QCOMPARE(form->QuestionPanel()->Question(), QString("First statement"));
        QCOMPARE(form->QuestionPanel()->NumberLabel()->text(), QString("1."));
        QCOMPARE(form->ChoicePanel(1)->Text(), QString("Not at all"));
        // Choice buttons are captioned &1 to &5, which is what makes the digit keys work.
        QCOMPARE(form->ChoiceButton(3)->text(), QString("&3"));
        // Per the script, the first item hides Back.
        QVERIFY(form->ItemLeftButton()->isHidden());
        QCOMPARE(form->ItemRightButton()->text(), QString("&Next >"));
        // Next is the default button, so Return and Enter go to it.
        QVERIFY(form->ItemRightButton()->isDefault());
        form->close();
        QVERIFY(!form->isVisible());
    }

    void NextWithoutAChoiceShowsTheNoticeAndStays()
    {
        auto form = ShownForm();
        Watchdog watchdog(5000);
        form->MiddleButtonClick();
        ShownMessage shown;
        // The notice opens modally inside the click. Arming the answer first lets click() return.
        AnswerNextMessage(shown);
        form->ItemRightButton()->click();
        QCOMPARE(shown.title, QString("Answer needed"));
        QCOMPARE(shown.message, QString("Please choose an answer."));
        QCOMPARE(shown.buttons, QString("&Continue|"));
        // A refused Next leaves the form on item 1 and step 1.
        QCOMPARE(form->QuestionPanel()->Number(), 1);
        QCOMPARE(form->Session().CurrentStep(), 1);
        form->close();
    }

    void ClickingTheChosenButtonTakesTheChoiceBack()
    {
        auto form = ShownForm();
        Watchdog watchdog(5000);
        form->MiddleButtonClick();
        form->ChoiceButton(2)->click();
        QVERIFY(form->ChoiceButton(2)->Value());
        // A chosen button's glyph name starts with "ON", and after taking the choice back it
        // starts with "OFF".
        QCOMPARE(form->ChoiceButton(2)->GlyphName().left(2), QString("ON"));
        form->ChoiceButton(4)->click();
        QVERIFY(!form->ChoiceButton(2)->Value());
        QVERIFY(form->ChoiceButton(4)->Value());
        // Choosing 4 replaces 2, since only one choice per item is held.
        QCOMPARE(form->GetAnswers(), std::string("4  "));
        form->ChoiceButton(4)->click();
        QVERIFY(!form->ChoiceButton(4)->Value());
        QCOMPARE(form->ChoiceButton(4)->GlyphName().left(3), QString("OFF"));
        // Taking the choice back leaves '*' rather than the starting blank, and Next is still
        // refused.
        QCOMPARE(form->GetAnswers(), std::string("*  "));
        ShownMessage shown;
        AnswerNextMessage(shown);
        form->ItemRightButton()->click();
        QCOMPARE(shown.title, QString("Answer needed"));
        QCOMPARE(form->QuestionPanel()->Number(), 1);
        form->close();
    }

    void BlankStoredAnswerBecomesAStarAlsoWhenTheRespondentGoesBack()
    {
        std::vector<std::string> autosaved;
        auto form = ShownForm("3 1", &autosaved);
        form->MiddleButtonClick();
        QVERIFY(form->ChoiceButton(3)->Value());
        form->RightButtonClick();
        QCOMPARE(form->QuestionPanel()->Number(), 2);
        for (int k = 1; k <= 5; ++k)
            QVERIFY(!form->ChoiceButton(k)->Value());
        form->LeftButtonClick();
        QCOMPARE(form->QuestionPanel()->Number(), 1);
        // Item 2 was blank in "3 1" and becomes '*' although it was left by Back, not Next.
        QCOMPARE(form->GetAnswers(), std::string("3*1"));
        // The backup got the answers after every Next and Back.
        QCOMPARE(autosaved, (std::vector<std::string>{"3*1", "3*1"}));
        form->close();
    }

    void AutosaveRunsAfterEveryNextAndBackWithTheAnswersSoFar()
    {
        std::vector<std::string> autosaved;
        auto form = ShownForm("   ", &autosaved);
        Watchdog watchdog(5000);
        form->MiddleButtonClick();
        ShownMessage shown;
        AnswerNextMessage(shown);
        // Saves "*  " although it is refused: the blank item 1 becomes a star.
        form->RightButtonClick(); // refused, still saved
        form->ChoiceButtonClick(5);
        // Choosing alone does not save; only Next and Back do.
        QVERIFY(autosaved.size() == 1);
        form->RightButtonClick();
        form->ChoiceButtonClick(1);
        form->RightButtonClick();
        form->LeftButtonClick();
        // The saves trace the run: refused Next "*  ", Next after 5 "5* ", Next after 1 "51*",
        // Back "51*".
        QCOMPARE(autosaved, (std::vector<std::string>{"*  ", "5* ", "51*", "51*"}));
        form->close();
    }

    void AnswersAreHandedBackHoweverTheWindowCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("message");
        // Answers 2, 5 and 4, then the closing page's right button.
        QTest::newRow("Finished") << "finished" << "254" << true << "";
        // Back from item 2 reaches item 1 and leaves "2* ". A second Back from the first step
        // shows the error and still ends with Accepted.
        QTest::newRow("Back from the first step")
            << "back" << "2* " << false
            << "Please contact test administrator. Error 3501: Unexpected end of administration.";
        // The close box after item 2 leaves item 3 never reached, so it stays blank.
        QTest::newRow("close box") << "close" << "25 " << false << "";
    }

    void AnswersAreHandedBackHoweverTheWindowCloses()
    {
        QFETCH(QString, how);
        QFETCH(QString, answers);
        QFETCH(bool, finished);
        QFETCH(QString, message);
        TAdminForm form;
        form.SetAnswers("   ");
        QVERIFY(form.LoadScript(m_scriptFile));
        form.SetItemCount(3);
        Watchdog watchdog(10000);
        ShownMessage shown;
        // A zero-delay timer runs the clicks inside exec()'s event loop. exec() returns once the
        // dialog closes.
        QTimer::singleShot(0, &form, [&] {
            form.MiddleButtonClick();
            form.ChoiceButtonClick(2);
            if (how == "back") {
                form.RightButtonClick();
                form.LeftButtonClick();
                // Armed just before the second Back, the only click in this row that opens a
                // notice.
                AnswerNextMessage(shown);
                form.LeftButtonClick();
            } else if (how == "close") {
                form.RightButtonClick();
                form.ChoiceButtonClick(5);
                form.close();
            } else {
                for (const int answer : {5, 4}) {
                    form.RightButtonClick();
                    form.ChoiceButtonClick(answer);
                }
                form.RightButtonClick();
                QCOMPARE(form.Notebook()->currentIndex(), 2);
                QCOMPARE(form.DoneLabel(1)->text(), QString("All answered"));
                form.DoneRightButton()->click();
            }
        });
        const int result = form.exec();
        QCOMPARE(QString::fromStdString(form.GetAnswers()), answers);
        QCOMPARE(form.Finished(), finished);
        // Only the close box gives Rejected. Both Finished and the Back ending give Accepted.
        QCOMPARE(result, how == "close" ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(shown.message, message);
        // Title and buttons are checked only for the row that expects a message.
        if (!message.isEmpty())
            QCOMPARE(shown.title + "|" + shown.buttons, QString("Answer needed|&Continue|"));
    }

    void WrongOrCancelledPasswordKeepsTheWindowOpen()
    {
        Security().SetPassword("SECRET");
        Security().CheckAtAdminEnd = true;
        auto form = ShownForm();
        Watchdog watchdog(20000);
        QString caption, prompt;
        // With a password set, closing asks for it. Cancelling keeps the window up.
        WhenModalOpens<TPasswordForm>([&](TPasswordForm* password) {
            caption = password->windowTitle();
            prompt = password->PromptLabel()->text();
            QVERIFY(password->InAdminMode());
            password->CancelButton()->click();
        });
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(caption, QString("Talvex ZEB for Windows"));
        QCOMPARE(prompt, QString("Enter security password ... "));

        ShownMessage invalid;
        // Inside the password form, the "Invalid password" notice is armed before OK, then Cancel
        // ends the prompt.
        WhenModalOpens<TPasswordForm>([&](TPasswordForm* password) {
            password->PasswordBox()->setText("WRONG");
            AnswerNextMessage(invalid);
            password->OkButton()->click();
            password->CancelButton()->click();
        });
        form->MiddleButtonClick();
        form->ChoiceButtonClick(1);
        form->RightButtonClick();
        form->ChoiceButtonClick(2);
        form->RightButtonClick();
        form->ChoiceButtonClick(3);
        form->RightButtonClick();
        // On the closing page, the right button also asks for the password.
        form->DoneRightButton()->click();
        QCOMPARE(invalid.message, QString("Invalid password"));
        QVERIFY(form->isVisible());
        QVERIFY(!form->Finished());

        // The correct password lets the window close as finished, with answers 1, 2 and 3.
        WhenModalOpens<TPasswordForm>([](TPasswordForm* password) {
            password->PasswordBox()->setText("SECRET");
            password->OkButton()->click();
        });
        form->DoneRightButton()->click();
        QVERIFY(!form->isVisible());
        QVERIFY(form->Finished());
        QCOMPARE(form->GetAnswers(), std::string("123"));
    }

    void KeyboardChoosesMovesAndCannotEscape()
    {
        auto form = ShownForm();
        Watchdog watchdog(5000);
        // Return triggers the default button, which is OK on the help page.
        QTest::keyClick(form.get(), Qt::Key_Return); // OK on the help page
        QCOMPARE(form->Notebook()->currentIndex(), 0);
        QTest::keyClick(form.get(), Qt::Key_4);
        QVERIFY(form->ChoiceButton(4)->Value());
        // A keypad 2 replaces the 4 as the first answer.
        QTest::keyClick(form.get(), Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(form->GetAnswers().front(), '2');
        // Escape leaves the window open.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        form->ChoiceButton(1)->setFocus(); // Enter is Next wherever the focus is
        QTest::keyClick(form.get(), Qt::Key_Enter);
        QCOMPARE(form->QuestionPanel()->Number(), 2);
        // The bare letter works without Alt.
        QTest::keyClick(form.get(), Qt::Key_B); // the underlined letter of "< &Back"
        QCOMPARE(form->QuestionPanel()->Number(), 1);
        // Alt+H returns to the help page from an item, and its O key leads back.
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(form->Notebook()->currentIndex(), 1);
        QTest::keyClick(form.get(), Qt::Key_O);
        QCOMPARE(form->Notebook()->currentIndex(), 0);
        form->close();
    }

    void LayoutFollowsTheClientArea_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(700, 500);
        QTest::newRow("1024 x 768 screen") << QSize(918, 684);
        QTest::newRow("3840 x 2160 screen") << QSize(3456, 1944);
    }

    void LayoutFollowsTheClientArea()
    {
        QFETCH(QSize, size);
        auto form = ShownForm();
        form->resize(size);
        form->MiddleButtonClick();
        // For 700 x 500: the instruction and question panels are 125 high. The button bar starts
        // at 438 with height 62, and its buttons are 175 wide and 52 high; Next's x is 700 - 5 -
        // 175 = 520.
        const int w = form->width();
        const int h = form->height();
        QCOMPARE(form->InstructPanel()->geometry(), QRect(0, 0, w, h / 4));
        QCOMPARE(form->QuestionPanel()->geometry(), QRect(0, h / 4, w, h / 4));
        QCOMPARE(form->ItemButtonPanel()->geometry(), QRect(0, h - h / 8, w, h / 8));
        QCOMPARE(form->ItemLeftButton()->geometry(), QRect(5, 5, w / 4, h / 8 - 10));
        QCOMPARE(form->ItemRightButton()->geometry(), QRect(w - 5 - w / 4, 5, w / 4, h / 8 - 10));
        // For 700 x 500 the choice area is 500 - 250 - 62 = 188, so buttonHeight = (188 - 60) / 5
        // = 25 with integer division.
        const int choiceArea = h - 2 * (h / 4) - h / 8;
        const int buttonHeight = (choiceArea - 60) / 5;
        for (int k = 1; k <= 5; ++k) {
            const QRect button = form->ChoiceButton(k)->geometry();
            // For 700 x 500 the buttons are 90 wide at y 10, 45, 80, 115 and 150. Each text panel
            // starts at 99 + 1 + 10 = 110, is 590 wide, sits 5 above its button and is 35 high.
            QCOMPARE(button, QRect(10, 10 + (k - 1) * (buttonHeight + 10), w / 7 - 10, buttonHeight));
            QCOMPARE(form->ChoicePanel(k)->geometry(),
                     QRect(button.right() + 1 + 10, button.top() - 5, w - (button.right() + 1 + 10), buttonHeight + 10));
            const int glyph = TChoiceButton::GlyphSize(buttonHeight);
            QVERIFY(form->ChoiceButton(k)->GlyphName().endsWith(QString::number(glyph)));
            QVERIFY(form->ChoiceButton(k)->iconSize().width() >= glyph);
        }

        // A statement far longer than any in the files still shows whole.
        form->QuestionPanel()->SetQuestion(QString("A very long statement about work. ").repeated(40));
        const QLabel* question = form->QuestionPanel()->QuestionLabel();
        // The label's needed height at its width fits within its height, so the wrapped text shows
        // whole.
        QVERIFY(question->heightForWidth(question->width()) <= question->height());
        QVERIFY(Bottom(question) <= form->QuestionPanel()->height());

        form->MiddleButtonClick();
        QVERIFY(Bottom(form->InstructLabel(8)) <= h - h / 8);
        // The OK button is centred: x = (w - w/4) / 2.
        QCOMPARE(form->HelpMiddleButton()->geometry(), QRect((w - w / 4) / 2, 5, w / 4, h / 8 - 10));
        form->close();
    }

    void HelpTextsShrinkUntilTheLastEndsAboveTheButtons()
    {
        auto form = ShownForm();
        form->resize(600, 400);
        for (int k = 1; k <= 8; ++k)
            form->InstructLabel(k)->setText(QString("Help text number %1 with several words. ").arg(k).repeated(4));
        // The layout is run again because the help texts changed after the form was shown.
        form->LayOutPage();
        const int bar = form->height() / 8;
        QVERIFY(Bottom(form->InstructLabel(8)) <= form->height() - bar);
        // The long texts only fit because their font is made smaller than the form's.
        QVERIFY(form->InstructLabel(8)->font().pixelSize() < form->font().pixelSize());
        for (int k = 1; k < 8; ++k)
            QCOMPARE(form->InstructLabel(k + 1)->y(), Bottom(form->InstructLabel(k)) + 20);
        QCOMPARE(form->InstructLabel(1)->geometry().topLeft(), QPoint(20, 10));
        // A 20-pixel margin on each side.
        QCOMPARE(form->InstructLabel(1)->width(), form->width() - 40);
        form->close();
    }

    void StepErrorIsShownWithTheNoticeTitleAndButton()
    {
        TEncryptedStringList list;
        // The second item's number line gets "two" instead of a digit, which the session must
        // report as an error.
        for (const auto& line : Script)
            list.Add(line == "@IN2" ? "@INtwo" : line);
        // Written under the CDN name, so that m_scriptFile stays the valid three-item script.
        const std::string file = m_dir->File("ZEBADMIN.CDN");
        list.SaveToFile(file);
        TAdminForm form;
        QVERIFY(form.LoadScript(file));
        form.SetItemCount(3);
        form.show();
        Watchdog watchdog(5000);
        ShownMessage shown;
        AnswerNextMessage(shown);
        form.MiddleButtonClick();
        form.ChoiceButtonClick(1);
        form.RightButtonClick();
        QCOMPARE(shown.title, QString("Answer needed"));
        QCOMPARE(shown.message, QString("Please contact test administrator. Error: 'two' is not a valid item number"));
        QCOMPARE(shown.buttons, QString("&Continue|"));
        // After the error the form stays on item 1.
        QCOMPARE(form.QuestionPanel()->Number(), 1);
        form.close();
    }

    void ScriptThatCannotBeReadIsReportedAndNotShown()
    {
        test::ScriptedInteraction scripted;
        // For this scope, messages go to scripted, which records their texts instead of showing
        // them.
        ScopedInteraction scope(scripted);
        TAdminForm form;
        QVERIFY(!form.LoadScript(m_dir->File("missing/ZEBADMIN.USA")));
        QCOMPARE(scripted.Texts(),
                 (std::vector<std::string>{"Error: Unable to read from " + m_dir->File("missing/ZEBADMIN.USA")}));
        QVERIFY(!form.isVisible());
    }

    void KeyboardLockOnlyWithDisableWindowsKeys()
    {
        std::vector<std::string> calls;
        // Both lock functions are replaced by recorders. The previous pair is restored at the end.
        const KeyboardLock previous = SetKeyboardLock(
            {[&calls](int flags) { calls.push_back("install " + std::to_string(flags)); },
             [&calls] { calls.push_back("remove"); }});
        {
            TAdminForm form;
        }
        // With DisableWindowsKeys off, creating and destroying a form calls neither.
        QVERIFY(calls.empty());
        Security().DisableWindowsKeys = true;
        {
            auto form = ShownForm();
            QCOMPARE(calls, (std::vector<std::string>{"install 0"}));
            QVERIFY(HookInstalled());
            form->close();
            QCOMPARE(calls.size(), size_t(1)); // held until the window goes
        }
        // The lock is removed when the unique_ptr destroys the form at the end of the scope, not
        // on close.
        QCOMPARE(calls, (std::vector<std::string>{"install 0", "remove"}));
        QVERIFY(!HookInstalled());
        SetKeyboardLock(previous);
    }

    void EditDialogAdministersWithTheShippedFileAndItsBackupKeepsUp()
    {
        // The program opens the file by its bare name in its own folder.
        const QString folder = QDir::currentPath();
        // The file is found by its bare name, so the temp directory becomes the current folder.
        // The old folder is restored after the run.
        QVERIFY(QDir::setCurrent(QString::fromStdString(m_dir->Path())));
        std::filesystem::copy_file(test::BinPath("ZEBADMIN.USA"), m_dir->File("ZEBADMIN.USA"),
                                   std::filesystem::copy_options::overwrite_existing);
        Settings().BackupEnabled = true;
        Settings().ImportDir = m_dir->Path();
        Settings().AdminLanguage = 0;
        TScreenAdministration administration;
        SetAdministrationRunner(&administration);
        TEditForm edit;
        TRespData respondent;
        respondent.LastName = "Ng";
        // The first 50 answers are stored as 2, so items 1 to 50 open with 2 chosen.
        respondent.Responses = std::string(50, '2');
        edit.LoadRecord(respondent);

        std::string given;
        std::vector<std::string> lagging;
        WhenModalOpens<TAdminForm>([&](TAdminForm* form) {
            form->HelpMiddleButton()->click();
            for (int item = 1; item <= 96; ++item) {
                QCOMPARE(form->QuestionPanel()->Number(), item);
                if (item <= 50)
                    QVERIFY(form->ChoiceButton(2)->Value());
                // Any answer but the stored 2, so that the click chooses rather than takes back.
                const char answer = "1345"[item % 4];
                form->ChoiceButton(answer - '0')->click();
                given += answer;
                form->ItemRightButton()->click();
                // After every step the backup holds the answers so far, as another program reads it.
                const std::string backup = BackupResponses(edit.BackupFileName());
                // Only the prefix is compared. The backup may hold more characters, such as the
                // stored 2s beyond the items reached.
                if (backup.substr(0, given.size()) != given)
                    lagging.push_back(backup);
            }
            QCOMPARE(form->Notebook()->currentIndex(), 2);
            form->DoneRightButton()->click();
        });
        Watchdog watchdog(30000);
        // The modal handler above runs the whole administration inside this call.
        QVERIFY(edit.AdministerButtonClick());
        SetAdministrationRunner(nullptr);
        QDir::setCurrent(folder);
        QVERIFY2(lagging.empty(), lagging.empty() ? "" : lagging.front().c_str());
        QCOMPARE(edit.Work().Responses, given);
        QCOMPARE(BackupResponses(edit.BackupFileName()), given);
        QVERIFY(edit.AdministerButton()->isEnabled());
    }

    void ScreenSaverIsHeldOffWhileTheWindowIsUp()
    {
        // The service is shared by all tests, so only calls made after this point are counted.
        const int before = m_screenSaver->Calls().size();
        auto form = ShownForm();
        QStringList calls = m_screenSaver->Calls().mid(before);
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls[0].startsWith("Inhibit ") && calls[0].endsWith(": A questionnaire is being answered"),
                 qPrintable(calls[0]));
        form->close();
        calls = m_screenSaver->Calls().mid(before);
        QCOMPARE(calls.size(), 2);
        // The window hands back the cookie 42 that the fake's Inhibit returned.
        QCOMPARE(calls[1], QString("UnInhibit 42"));
    }
};

} // namespace zeb

// Creates the application and runs each private slot as a test, with initTestCase first and
// cleanup after every test.
QTEST_MAIN(zeb::AdminFormTest)
#include "AdminFormTest.moc"
