#include "Startup.h"

#include "MainForm.h"
#include "QtInteraction.h"
#include "ZebApplication.h"

#include "output/OutputForm.h"
#include "windows/DBForm.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "ui/Idle.h"
#include "ui/QtDisplayMetrics.h"
#include "ui/SingleInstance.h"
#include "ui/AboutForm.h"
#include "ui/ErrorDisplay.h"
#include "ui/HelpViewer.h"
#include "ui/PasswordForm.h"
#include "platform/security/Security.h"

#include <QLocale>

#include <sys/stat.h>

namespace zeb {

namespace {

std::vector<std::string> Arguments(const QStringList& arguments)
{
    std::vector<std::string> result;
    for (const QString& argument : arguments)
        result.push_back(argument.toStdString());
    return result;
}

// The settings folder is made inside an existing common folder; a common folder that does not
// exist is not made, and saving then reports its error.
void MakeSettingsFolder()
{
    const std::string common = CommonAppDataFolder();
    if (DirectoryExists(common))
        mkdir((common + "Talvex for Windows").c_str(), 0755);
}

} // namespace

int RunProgram(int argc, char** argv)
{
    ZebApplication application(argc, argv);
    return RunSession(application, Arguments(QCoreApplication::arguments()));
}

int RunSession(ZebApplication& application, const std::vector<std::string>& arguments)
{
    const QString caption = QString::fromLatin1(TMainForm::Caption);

    // One copy per user and version: a second one brings the first forward and ends.
    if (SingleInstance::FindRunningInstance(caption))
        return 0;
    SingleInstance instance;
    TMainForm* mainForm = nullptr;
    if (!instance.Listen(caption, [&mainForm] {
            if (!mainForm)
                return;
            mainForm->showNormal();
            mainForm->raise();
            mainForm->activateWindow();
        }))
        return 0;

    // The program's folder is the current directory; relative settings resolve against it.
    SetProgramDirectory(QCoreApplication::applicationFilePath().toStdString());

    // The settings, loaded from the common settings file.
    SetDecimalSeparator(QLocale::system().decimalPoint().at(0).toLatin1());
    InstallQtDisplayMetrics();
    TDefaults& settings = Settings();
    settings = TDefaults();
    settings.SetMaxMissingItems(10);
    settings.Load(SettingsFilePath());

    // The hourglass until the main window's first idle pass.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    QtInteraction interaction;
    ScopedInteraction interactionScope(interaction);
    interaction.SetHelpHandler(ShowHelpContext);
    InstallHelpKeyFilter();

    // The security record, and the start password when one is asked for: anything
    // but the right password ends the program here, before any window and without a save.
    TSecurity& security = Security();
    security = TSecurity();
    security.LoadSecurity();
    if (security.CheckAtStart) {
        QGuiApplication::restoreOverrideCursor();
        if (!AskSecurityPassword(caption, QStringLiteral("Enter security password ..."), security, false))
            return 0;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    // The application and its three windows.
    QApplication::setApplicationName(QString::fromLatin1(TMainForm::ApplicationTitle));
    SetBeforeErrorDisplay([&mainForm] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (mainForm)
            mainForm->CommandLine().CommandLine.AutoConfirm = false;
    });
    application.SetErrorHandler([&mainForm](std::exception_ptr error) {
        ShowException(error, mainForm ? mainForm->font() : QApplication::font());
    });

    TMainForm main{TWinParam(arguments)};
    mainForm = &main;
    auto* outputWindow = new output::TOutputForm;
    outputWindow->SetErrorReporter([&main](const std::exception& error) { ShowErrorMessage(error.what(), main.font()); });
    // The database window opens the most recent database as it is made.
    auto* databaseWindow = new TDBForm;
    main.SetChildWindows(databaseWindow, outputWindow);
    // The close query: an unsaved, changed document may keep the program open.
    main.SetCloseQuery([outputWindow] { return outputWindow->CloseQuery(); });
    std::string outputName;
    std::string databaseName;
    main.SetOnClose([&outputName, &databaseName, outputWindow, databaseWindow] {
        outputName = outputWindow->FileName();
        databaseName = databaseWindow->FileName();
    });
    const bool unattended = main.CommandLine().CommandLine.AutoConfirm;
    main.SetHelpHook(ShowHelpContext);
    main.SetAboutBoxHooks(
        [&main](bool wait) {
            TAboutForm about(&main);
            about.SetTexts(QString::fromLatin1(TMainForm::ApplicationTitle), QStringLiteral("Version 2.72"), wait);
            about.exec();
        },
        [] { return TAboutForm::Current() != nullptr; },
        [] {
            if (TAboutForm* about = TAboutForm::Current())
                about->HideWaitPanel();
        });
    IdleDriver::Instance().SetHandler([&main] { return main.IdlePass(); });
    main.show();

    // The About box, with its wait panel until the first idle pass; command-line actions
    // wait until it is closed.
    main.ShowAbout();

    // The message loop, until the main window closes.
    QApplication::exec();
    mainForm = nullptr;
    // Nothing of this session may run after it: the handlers refer to its windows.
    IdleDriver::Instance().SetHandler({});
    application.SetErrorHandler({});
    SetBeforeErrorDisplay({});

    // After the windows: the recent lists and the settings file, written once.
    if (unattended)
        interaction.SetAnswerUnattended(true);
    if (!databaseName.empty())
        settings.AddRecentDataFile(databaseName);
    if (outputName != output::TOutputForm::Untitled)
        settings.AddRecentOutputFile(outputName);
    MakeSettingsFolder();
    settings.Save(SettingsFilePath());
    QGuiApplication::restoreOverrideCursor();
    return 0;
}

} // namespace zeb
