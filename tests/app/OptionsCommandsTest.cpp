// The main window's Options commands: each settings dialog opened from the menu, driven as a user
// drives it, and what an accepted dialog changes in the program.

#include "app/MainForm.h"
#include "app/settings/AdminSetForm.h"
#include "app/settings/LanguagePanel.h"
#include "app/settings/ProgramSetForm.h"
#include "app/settings/ReportSetForm.h"

#include "output/DocumentFormats.h"
#include "output/OutputForm.h"
#include "output/PageSetForm.h"
#include "platform/Defaults.h"
#include "platform/security/Security.h"
#include "ui/FEdit.h"

#include "FixtureReport.h"
#include "OutputTestSupport.h"
#include "PrivateCups.h"
#include "ScriptedInteraction.h"
#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace zeb {

namespace {

void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Once a modal dialog of the given kind is up and active, runs the steps on it; a dialog the
// steps leave open is closed, so that a failing test does not hang.
template <class Dialog>
void WhenUp(const std::function<void(Dialog&)>& steps)
{
    QTimer::singleShot(0, [steps] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowActive(dialog))
            return;
        RunLoop(20);
        steps(*dialog);
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    });
}

QWidget* Child(const QString& title)
{
    auto* widget = new QWidget;
    widget->setWindowTitle(title);
    return widget;
}

bool DocumentHolds(const QTextDocument& document, const QString& text)
{
    return document.toPlainText().contains(text);
}

} // namespace

class OptionsCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The page set-up dialog lists the printers of a private print server, never the machine's.
    void initTestCase()
    {
        m_cups = std::make_unique<test::PrivateCups>();
        if (m_cups->Available())
            m_cups->AddQueue("Halvard_Laser");
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        Settings() = TDefaults();
        Settings().SetMaxMissingItems(10);
        Security() = TSecurity();
        ::setenv("ProgramData", m_data.Path().c_str(), 1);
        std::filesystem::remove_all(m_data.File("Talvex for Windows"));
    }

    void ReportSettingsReachTheNextReport()
    {
        TMainForm main{TWinParam(std::vector<std::string>{"zeb"})};
        auto* outputWindow = new output::TOutputForm;
        main.SetChildWindows(Child("Respondent Database"), outputWindow);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        outputWindow->SetDestination(2);
        QVERIFY(main.Action("OptionsReport")->isEnabled());

        bool yesAtFirst = true;
        WhenUp<TReportSetForm>([&](TReportSetForm& form) {
            yesAtFirst = form.YesButton()->isEnabled();
            QVERIFY(form.Languages()->Choice(1)->isChecked());
            QCOMPARE(form.Languages()->Choice(2)->text(), QString("English (&International)"));
            form.Languages()->Choice(2)->click();
            // The printer and page set-up dialog: new left and top margins, Yes.
            WhenUp<output::TPageSetForm>([](output::TPageSetForm& page) {
                for (const auto& [edit, text] : {std::pair{page.LeftMarginEdit(), "1.50"}, {page.TopMarginEdit(), "0.50"}}) {
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, text);
                }
                RunLoop(20);
                page.YesButton()->click();
            });
            form.PageButton()->click();
            // A window manager gives the settings dialog the focus back; the offscreen platform has none.
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            RunLoop(20);
            QVERIFY(form.YesButton()->isEnabled());
            form.YesButton()->click();
        });
        main.Action("OptionsReport")->trigger();
        QVERIFY(!yesAtFirst);
        QCOMPARE(Settings().ReportLanguage, 1);
        QCOMPARE(Settings().LeftMargin, 1.5f);
        QCOMPARE(Settings().TopMargin, 0.5f);

        // The Output window starts anew from the settings: its own destination, no file name,
        // the new page margins.
        QCOMPARE(outputWindow->Destination(), 0);
        QCOMPARE(outputWindow->FileName(), std::string(output::TOutputForm::Untitled));
        const output::PageMargins margins = output::GetPageMargins(outputWindow->Document());
        QCOMPARE(margins.leftTwips, 2160);
        QCOMPARE(margins.topTwips, 720);

        // The next report is written with them: in the international edition (its owner is the
        // Canadian publisher) and on the new margins.
        test::TempDir dir;
        test::WriteFixturePicture(dir.File("FIGURE.BMP"));
        test::FixtureReport report(*outputWindow, dir.File("FIGURE.BMP"));
        test::RunReport(*outputWindow, report);
        QVERIFY(DocumentHolds(*outputWindow->Document(), "Halvard Assessment Press Ltd."));
        QCOMPARE(output::GetPageMargins(outputWindow->Document()).leftTwips, 2160);

        // Yes without a change is still taken over (and prepares the window again).
        outputWindow->SetDestination(1);
        WhenUp<TReportSetForm>([](TReportSetForm& form) {
            QVERIFY(form.Languages()->Choice(2)->isChecked());
            form.NoButton()->click();
        });
        main.Action("OptionsReport")->trigger();
        // No leaves the window as it was.
        QCOMPARE(outputWindow->Destination(), 1);
    }

    void ProgramSettingsChangeTheFontAndStoreTheSecurityRecord()
    {
        TMainForm main{TWinParam(std::vector<std::string>{"zeb"})};
        auto* outputWindow = new output::TOutputForm;
        QWidget* database = Child("Respondent Database");
        main.SetChildWindows(database, outputWindow);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // No: nothing changes and no record is written.
        WhenUp<TProgramSetForm>([](TProgramSetForm& form) { form.NoButton()->click(); });
        main.Action("OptionsProgram")->trigger();
        QVERIFY(!std::filesystem::exists(SecurityFilePath()));

        WhenUp<TProgramSetForm>([&](TProgramSetForm& form) {
            form.PasswordBox()->setFocus();
            QTest::keyClicks(form.PasswordBox(), "abc");
            // The start check comes on with a password at the next idle moment.
            RunLoop(20);
            form.StartCheckBox()->click();
            // The standard font dialog: another face, OK.
            QTimer::singleShot(0, [] {
                auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (!fonts)
                    return;
                QFont font("Liberation Serif");
                font.setPointSize(12);
                fonts->setCurrentFont(font);
                fonts->accept();
            });
            form.FontButton()->click();
            QCOMPARE(form.FontButton()->text(), QString("Fon&t: Liberation Serif"));
            RunLoop(20);
            form.YesButton()->click();
        });
        main.Action("OptionsProgram")->trigger();

        QCOMPARE(Settings().ScreenFont.Name, std::string("Liberation Serif"));
        QCOMPARE(Settings().ScreenFont.Height, -16); // 12 points at 96 dots per inch
        for (QWidget* window : std::initializer_list<QWidget*>{&main, outputWindow, database})
            QCOMPARE(window->font().family(), QString("Liberation Serif"));

        TSecurity stored;
        stored.LoadSecurity();
        QVERIFY(stored.CheckPassword("ABC"));
        QVERIFY(stored.CheckAtStart);
        QVERIFY(Security().CheckPassword("ABC"));
        const std::string record = test::ReadFileBytes(SecurityFilePath());
        QVERIFY2(record.find("ABC") == std::string::npos, "only the hash is stored");
    }

    void AdministrationSettingsStoreTheirSwitches()
    {
        Security().SetPassword("SECRET");
        TMainForm main{TWinParam(std::vector<std::string>{"zeb"})};
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        WhenUp<TAdminSetForm>([](TAdminSetForm& form) {
            QVERIFY(!form.ImagesPanel()->isVisible());
            QVERIFY(form.AdminEndCheckBox()->isEnabled());
            form.AdminEndCheckBox()->click();
            form.KeyLockCheckBox()->click();
            RunLoop(20);
            form.YesButton()->click();
        });
        main.Action("OptionsAdministration")->trigger();
        TSecurity stored;
        stored.LoadSecurity();
        QVERIFY(stored.CheckAtAdminEnd);
        QVERIFY(stored.DisableWindowsKeys);
        QVERIFY(stored.CheckPassword("SECRET"));
        QVERIFY(Settings().ShowImages);
    }

private:
    test::TempDir m_data;
    std::unique_ptr<test::PrivateCups> m_cups;
};

} // namespace zeb

QTEST_MAIN(zeb::OptionsCommandsTest)
#include "OptionsCommandsTest.moc"
