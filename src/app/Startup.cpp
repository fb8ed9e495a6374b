#include "Startup.h"

#include "FolderStandIns.h"
#include "MainForm.h"
#include "ProgramOptions.h"
#include "QtInteraction.h"
#include "ZebApplication.h"

#include "output/OutputForm.h"
#include "windows/DBForm.h"
#include "windows/ScreenAdministration.h"
#include "output/ParagraphForm.h"

#include "platform/ConsoleInteraction.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/Product.h"
#include "platform/StringRoutines.h"
#include "platform/security/Security.h"
#include "ui/AboutForm.h"
#include "ui/CommandBoundary.h"
#include "ui/ErrorDisplay.h"
#include "ui/HelpViewer.h"
#include "ui/Idle.h"
#include "ui/NoDisplay.h"
#include "ui/PasswordForm.h"
#include "ui/QtDisplayMetrics.h"
#include "ui/SingleInstance.h"

#include <QDir>
#include <QLocale>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace zeb {

namespace {

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

// Without a display standard error is kept for the program's own messages: the offscreen
// platform's notes on every window feature it lacks, and on a session without a runtime folder
// (as under cron), tell an unattended run nothing.
QtMessageHandler g_qtMessages = nullptr;
void QuietPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")) ||
                                 text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, text);
}

// One run of the program: its steps in their fixed order, each a function of its own.
class Session {
public:
    Session(const std::vector<std::string>& arguments)
        : m_arguments(arguments), m_console(std::cerr), m_withoutDisplay(RunsWithoutDisplay())
    {
        // Without a display an error ends the run: at the next quiet moment of the main window,
        // with exit status 1. A display keeps the interactive way: the window stays for the user.
        m_console.SetErrorHook([this] {
            m_exitStatus = 1;
            if (m_main)
                m_main->EndRun();
        });
    }

    int Run(SingleInstance& instance);

private:
    bool AnotherCopyRuns(SingleInstance& instance);
    void LoadSettings();
    bool PassStartPassword();
    void CreateWindows(TMainForm& main);
    void InstallErrorHandling();
    void RemoveSessionHandlers();
    void SaveAtShutdown(const std::string& databaseName, const std::string& outputName);

    const std::vector<std::string>& m_arguments;
    QtInteraction m_dialogs;
    ConsoleInteraction m_console;
    const bool m_withoutDisplay;
    TMainForm* m_main = nullptr;
    int m_exitStatus = 0;
    FolderStandIns m_folderStandIns;
};

bool Session::AnotherCopyRuns(SingleInstance& instance)
{
    const QString caption = QString::fromLatin1(product::Caption);
    if (SingleInstance::FindRunningInstance(caption))
        return true;
    return !instance.Listen(caption, [this] {
        if (!m_main)
            return;
        m_main->showNormal();
        m_main->raise();
        m_main->activateWindow();
    });
}

void Session::LoadSettings()
{
    // The program's folder is the current directory; relative settings resolve against it.
    SetProgramDirectory(QCoreApplication::applicationFilePath().toStdString());
    SetDecimalSeparator(QLocale::system().decimalPoint().at(0).toLatin1());
    InstallQtDisplayMetrics();
    TDefaults& settings = Settings();
    settings = TDefaults();
    settings.SetMaxMissingItems(10);
    settings.Load(SettingsFilePath());
    if (access(".", W_OK) != 0)
        m_folderStandIns = FillEmptyFolders(settings, QDir::homePath().toStdString());
}

// The security record, and the start password when one is asked for: anything but the right
// password ends the program, before any window and without a save.
bool Session::PassStartPassword()
{
    TSecurity& security = Security();
    security = TSecurity();
    security.LoadSecurity();
    if (!security.CheckAtStart)
        return true;
    if (m_withoutDisplay) {
        m_console.ShowMessage({MessageType::Error, "A security password is asked for at start, and without a "
                                                   "display nobody can enter it.",
                               ButtonOk, 0, {}});
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    const bool passed = AskSecurityPassword(QString::fromLatin1(product::Caption),
                                            QStringLiteral("Enter security password ..."), security, false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return passed;
}

void Session::InstallErrorHandling()
{
    const bool withoutDisplay = m_withoutDisplay;
    SetBeforeErrorDisplay([this, withoutDisplay] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        // With a display the user takes over after an error; without one nobody can, so
        // dialogs that are still open go on being confirmed until the run has ended.
        if (m_main && !withoutDisplay)
            m_main->CommandLine().CommandLine.AutoConfirm = false;
    });
    SetErrorHandler([this](std::exception_ptr error) {
        ShowException(error, m_main ? m_main->font() : QApplication::font());
    });
}

void Session::CreateWindows(TMainForm& main)
{
    m_main = &main;
    main.CommandLine().WithoutDisplay = m_withoutDisplay;
    auto* outputWindow = new output::TOutputForm;
    outputWindow->SetErrorReporter([&main](const std::exception& error) { ShowErrorMessage(error.what(), main.font()); });
    outputWindow->SetCharacterChooser(
        [&main](const output::CharacterValues& current) { return output::ChooseCharacter(current, &main); });
    outputWindow->SetParagraphChooser(
        [&main](const output::ParagraphChoice& current) { return output::ChooseParagraph(current, &main); });
    // The database window opens the most recent database as it is made.
    auto* databaseWindow = new TDBForm;
    main.SetChildWindows(databaseWindow, outputWindow);
    // The close query: an unsaved, changed document may keep the program open. Without a
    // display nobody could close it later; what kept the document from being saved has been
    // reported as an error already.
    const bool withoutDisplay = m_withoutDisplay;
    main.SetCloseQuery([outputWindow, withoutDisplay] { return outputWindow->CloseQuery() || withoutDisplay; });
    main.SetHelpHook(ShowHelpContext);
    main.SetAboutBoxHooks(
        [&main](bool wait) {
            TAboutForm about(&main);
            about.SetTexts(QString::fromLatin1(product::Name), QString::fromLatin1(product::VersionLabel), wait);
            about.exec();
        },
        [] { return TAboutForm::Current() != nullptr; },
        [] {
            if (TAboutForm* about = TAboutForm::Current())
                about->HideWaitPanel();
        });
    IdleDriver::Instance().SetHandler([&main] { return main.IdlePass(); });
}

// Nothing of this session may run after its windows: the handlers refer to them.
void Session::RemoveSessionHandlers()
{
    m_main = nullptr;
    SetAdministrationRunner(nullptr);
    IdleDriver::Instance().SetHandler({});
    SetErrorHandler({});
    SetBeforeErrorDisplay({});
}

// The recent files and the settings file, written once.
void Session::SaveAtShutdown(const std::string& databaseName, const std::string& outputName)
{
    TDefaults& settings = Settings();
    if (!databaseName.empty())
        settings.AddRecentDataFile(databaseName);
    if (outputName != output::TOutputForm::Untitled)
        settings.AddRecentOutputFile(outputName);
    MakeSettingsFolder();
    TDefaults saved = settings;
    ClearStandIns(saved, m_folderStandIns);
    saved.Save(SettingsFilePath());
}

int Session::Run(SingleInstance& instance)
{
    // One copy per user and version: a second one brings the first forward and ends.
    if (AnotherCopyRuns(instance))
        return 0;
    LoadSettings();
    // The hourglass until the main window's first idle pass.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    ScopedInteraction interactionScope(m_withoutDisplay ? static_cast<Interaction&>(m_console) : m_dialogs);
    m_dialogs.SetHelpHandler(ShowHelpContext);
    InstallHelpKeyFilter();
    if (!PassStartPassword()) {
        QGuiApplication::restoreOverrideCursor();
        return m_exitStatus;
    }

    // The application and its three windows.
    QApplication::setApplicationName(QString::fromLatin1(product::Name));
    InstallErrorHandling();
    // The edit dialog's Administer button and /A give the questionnaire on screen.
    TScreenAdministration administration;
    SetAdministrationRunner(&administration);
    TMainForm main{TWinParam(m_arguments)};
    CreateWindows(main);
    const bool unattended = main.CommandLine().CommandLine.AutoConfirm;
    std::string databaseName;
    std::string outputName;
    main.SetOnClose([&databaseName, &outputName, &main] {
        databaseName = main.DatabaseWindow()->FileName();
        outputName = main.OutputWindow()->FileName();
    });
    main.show();

    // The About box, with its wait panel until the first idle pass; command-line actions wait
    // until it is closed.
    main.ShowAbout();

    // The message loop, until the main window closes.
    QApplication::exec();
    RemoveSessionHandlers();

    // After the windows: an unattended run has nobody left to confirm a message with.
    std::optional<ScopedInteraction> afterWindows;
    if (unattended)
        afterWindows.emplace(m_console);
    SaveAtShutdown(databaseName, outputName);
    QGuiApplication::restoreOverrideCursor();
    return m_exitStatus;
}

} // namespace

int RunProgram(int argc, char** argv)
{
    const std::vector<std::string> arguments = Arguments(argc, argv);
    switch (ReadProgramOption(arguments)) {
    case ProgramOption::Help:
        std::cout << UsageText();
        return 0;
    case ProgramOption::Version:
        std::cout << VersionText();
        return 0;
    case ProgramOption::Run:
        break;
    }
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const DisplayChoice display = ChooseDisplay(arguments, environment, LocalXDisplayAnswers);
    if (display == DisplayChoice::Missing) {
        std::cerr << NeedsDisplayText();
        return 2;
    }
    if (display == DisplayChoice::UseOffscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (display != DisplayChoice::Display)
        g_qtMessages = qInstallMessageHandler(QuietPlatformMessages);

    ZebApplication application(argc, argv);
    SetRunsWithoutDisplay(PlatformShowsNothing(QGuiApplication::platformName()));
    return RunSession(application, Arguments(argc, argv));
}

int RunSession(ZebApplication&, const std::vector<std::string>& arguments)
{
    SingleInstance instance;
    Session session(arguments);
    return session.Run(instance);
}

} // namespace zeb
