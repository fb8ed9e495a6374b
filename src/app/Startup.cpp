#include "Startup.h"

#include "MainForm.h"
#include "QtInteraction.h"
#include "ZebApplication.h"

#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"
#include "platform/widgets/Idle.h"
#include "platform/widgets/QtDisplayMetrics.h"
#include "platform/widgets/SingleInstance.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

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

// A child window that has nothing to show yet.
QWidget* ShellWindow(const QString& title)
{
    auto* window = new QWidget;
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QString()));
    return window;
}

} // namespace

int RunProgram(int argc, char** argv)
{
    ZebApplication application(argc, argv);
    const QString caption = QString::fromLatin1(TMainForm::Caption);

    // 1. One copy per user and version: a second one brings the first forward and ends.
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

    // 2. The program's folder is the current directory; relative settings resolve against it.
    SetProgramDirectory(QCoreApplication::applicationFilePath().toStdString());

    // 3. and 5. The settings, loaded from the common settings file.
    SetDecimalSeparator(QLocale::system().decimalPoint().at(0).toLatin1());
    InstallQtDisplayMetrics();
    TDefaults& settings = Settings();
    settings.SetMaxMissingItems(10);
    settings.Load(SettingsFilePath());

    // 6. The hourglass until the main window's first idle pass.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    // 9. The application and its three windows.
    QtInteraction interaction;
    ScopedInteraction interactionScope(interaction);
    QApplication::setApplicationName(QString::fromLatin1(TMainForm::ApplicationTitle));
    application.SetErrorHandler([&](const std::string& message) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (mainForm)
            mainForm->CommandLine().CommandLine.AutoConfirm = false;
        // The idle handler rests while the message is up.
        const IdleHandler idle = IdleDriver::Instance().SetHandler({});
        const NumberedMessage parts = SplitNumberedMessage(message);
        ShowMessage(MessageType::Error, "Error " + parts.numberText + ": " + parts.text.substr(0, 255),
                    ButtonOk | ButtonHelp, parts.number % 1000 > 500 ? 500 : parts.number);
        IdleDriver::Instance().SetHandler(idle);
    });

    TMainForm main(TWinParam(Arguments(QCoreApplication::arguments())));
    mainForm = &main;
    QWidget* outputWindow = ShellWindow(QStringLiteral("Output - Untitled"));
    QWidget* databaseWindow = ShellWindow(QStringLiteral("Respondent Database"));
    main.SetChildWindows(databaseWindow, outputWindow);
    const bool unattended = main.CommandLine().CommandLine.AutoConfirm;
    IdleDriver::Instance().SetHandler([&main] { return main.IdlePass(); });
    main.show();

    // 11. The message loop, until the main window closes.
    QApplication::exec();
    mainForm = nullptr;

    // After the windows: the recent lists and the settings file, written once.
    if (unattended)
        interaction.SetAnswerUnattended(true);
    MakeSettingsFolder();
    settings.Save(SettingsFilePath());
    QGuiApplication::restoreOverrideCursor();
    return 0;
}

} // namespace zeb
