// Whole sessions of the program run inside this test process: start-up with the security
// password, the windows, unattended confirmation, and shutdown with the settings file.

#include "app/FolderStandIns.h"
#include "app/Startup.h"
#include "app/ZebApplication.h"

#include "platform/Defaults.h"
#include "platform/ZebError.h"
#include "ui/CommandBoundary.h"
#include "ui/PasswordForm.h"
#include "platform/security/Security.h"
#include "ui/FEdit.h"

#include "TempDir.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace zeb {

namespace {

// Runs `act` on the password form as soon as one is open.
void WhenPasswordFormOpens(std::function<void(TPasswordForm*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (TPasswordForm* form = TPasswordForm::OpenForm(); form && form->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(form);
        }
    });
    timer->start(20);
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

    test::TempDir* m_dir = nullptr;

    std::string SettingsFile() const { return m_dir->Path() + "/Talvex for Windows/KORVAZEB.INI"; }

    void RequireStartPassword(const std::string& password)
    {
        TSecurity security;
        security.SetPassword(password);
        security.CheckAtStart = true;
        security.StoreSecurity();
    }

private slots:
    void init()
    {
        m_dir = new test::TempDir;
        qputenv("ProgramData", QByteArray::fromStdString(m_dir->Path()));
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void ExceptionsStopAtTheCommandBoundary()
    {
        std::vector<std::string> seen;
        SetErrorHandler([&seen](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                seen.push_back(e.what());
            }
        });
        QTimer::singleShot(0, [] { throw ZebError(2532, "Unable to open"); });
        QTimer::singleShot(0, [] { throw std::runtime_error("I/O error 32"); });
        QTest::qWait(50);
        // The loop goes on after each: a third event is still delivered.
        bool delivered = false;
        QTimer::singleShot(0, [&delivered] { delivered = true; });
        QTest::qWait(50);
        QVERIFY(delivered);
        QCOMPARE(seen, (std::vector<std::string>{"2532|Unable to open", "I/O error 32"}));
        SetErrorHandler({});
    }

    void CancelAtTheStartPasswordEndsWithoutSaving()
    {
        RequireStartPassword("SECRET");
        WhenPasswordFormOpens([](TPasswordForm* form) { form->CancelButton()->click(); });
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/XA"}), 0);
        QVERIFY(!std::filesystem::exists(SettingsFile()));
    }

    void ThreeWrongPasswordsEndWithoutSaving()
    {
        RequireStartPassword("SECRET");
        WhenPasswordFormOpens([](TPasswordForm* form) {
            // Each "Invalid password" box the session shows is confirmed as it comes.
            auto* boxes = new QTimer(form);
            QObject::connect(boxes, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget(); modal && !qobject_cast<TPasswordForm*>(modal))
                    QTest::keyClick(modal, Qt::Key_Return);
            });
            boxes->start(20);
            for (int attempt = 0; attempt < 3 && TPasswordForm::OpenForm(); ++attempt) {
                QTest::keyClicks(form->PasswordBox(), "wrong");
                form->OkButton()->click();
            }
        });
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/XA"}), 0);
        QVERIFY(!std::filesystem::exists(SettingsFile()));
    }

    void RightPasswordInLowerCaseStartsTheProgram()
    {
        RequireStartPassword("SECRET");
        WhenPasswordFormOpens([](TPasswordForm* form) {
            QTest::keyClicks(form->PasswordBox(), "secret");
            form->OkButton()->click();
        });
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/XA"}), 0);
        QVERIFY(std::filesystem::exists(SettingsFile()));
        QCOMPARE(Settings().MaxMissingItems, 10);
    }

    void NamedOutputDocumentJoinsTheRecentList()
    {
        const std::string name = m_dir->Path() + "/report.RTF";
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/ON" + name, "/XA"}), 0);
        QCOMPARE(Settings().OutputFiles[0], name);
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/XA"}), 0);
        // An untitled document is not added; the list kept from the file stays.
        QCOMPARE(Settings().OutputFiles[0], name);
        QCOMPARE(Settings().OutputFiles[1], std::string());
    }

    // Alt+D and Enter typed in one go choose D's button and confirm with it chosen; a key that
    // two buttons share only moves between them.
    void AccessKeysPressTheirButtonAtOnce()
    {
        QDialog dialog;
        auto* basic = new QRadioButton("&Basic report");
        auto* data = new QRadioButton("&Data report");
        auto* first = new QRadioButton("&Shared");
        auto* second = new QRadioButton("&Same key");
        auto* ok = new QPushButton("OK");
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* widget : std::initializer_list<QWidget*>{basic, data, first, second, ok})
            layout->addWidget(widget);
        basic->setChecked(true);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
        QVERIFY(first->hasFocus());
        QVERIFY(basic->isChecked());
        QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(data->isChecked());
    }

    // An installed program's empty folder settings hold the home folder for the run only; what
    // the user set, before or during the run, is saved as set.
    void HomeStandsInForEmptyFoldersForTheRunOnly()
    {
        TDefaults settings;
        settings.ImportDir = "/srv/import";
        const FolderStandIns standIns = FillEmptyFolders(settings, "/home/ann");
        QCOMPARE(settings.DataDir, std::string("/home/ann"));
        QCOMPARE(settings.ImportDir, std::string("/srv/import"));
        QCOMPARE(settings.OutputDir, std::string("/home/ann"));

        settings.OutputDir = "/srv/reports"; // chosen in Program Settings during the run
        TDefaults saved = settings;
        ClearStandIns(saved, standIns);
        QCOMPARE(saved.DataDir, std::string());
        QCOMPARE(saved.ImportDir, std::string("/srv/import"));
        QCOMPARE(saved.OutputDir, std::string("/srv/reports"));
    }

    void EachSessionStartsFromTheDefaults()
    {
        Settings().ScreenWidth = 777;
        QCOMPARE(RunSession(*static_cast<ZebApplication*>(qApp), {"zeb", "/XA"}), 0);
        QCOMPARE(Settings().ScreenWidth, 640);
    }
};

} // namespace zeb

int main(int argc, char** argv)
{
    zeb::ZebApplication application(argc, argv);
    zeb::SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SessionTest.moc"
