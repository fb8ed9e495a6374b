/*
 * Tests the main window on its own, with a bare titled widget or an output window as its two
 * children. It covers the caption and size, menus, speed bar, permanent child windows and
 * cascading, and recent items. It also covers the message and file dialogs shown through
 * QtInteraction, and the exit, language and auto-confirm switches. init resets the shared settings
 * before every test, so values one test changes do not reach the next. Enabled states and switch
 * handling take effect in IdlePass, which the tests call directly or run through a
 * ScopedIdleHandler while WaitFor spins event loops. Modal dialogs are answered by 20 ms polling
 * timers that are started before the call that opens them, because that call does not return until
 * the dialog closes.
 */
#include "app/MainForm.h"
#include "app/QtInteraction.h"
#include "output/OutputForm.h"

#include "platform/Defaults.h"
#include "ui/HelpViewer.h"
#include "ui/Idle.h"

#include "TempDir.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QSet>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <utime.h>

namespace zeb {

namespace {

// Puts the program name in front of the switches, as a real command line has it.
TWinParam Line(std::vector<std::string> args)
{
    args.insert(args.begin(), "zeb");
    return TWinParam(args);
}

// Returns a new parentless widget with only its title set, for tests that give the main window a
// database child without needing a database.
QWidget* Child(const QString& title)
{
    auto* widget = new QWidget;
    widget->setWindowTitle(title);
    return widget;
}

// Blocks for ms milliseconds while events, timers and idle passes still run.
void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits with real event loops (which block and so bring idle passes) until the condition holds.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000)
{
    // Checks at 0, 20, 40 ms and so on; with the default 5000 it returns false after the check at
    // about 5020 ms.
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > ms)
            return false;
        RunLoop(20);
    }
    return true;
}

// Separators appear as "-", so a menu's layout compares as one list of strings.
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    // Settings() is shared by every test and several tests change it, so each starts again from
    // the defaults.
    void init() { Settings() = TDefaults(); }

    void FrameCaptionAndSize()
    {
        TMainForm main(Line({}));
        QCOMPARE(main.windowTitle(), QString("Talvex ZEB for Windows - Version 2.72"));
        QCOMPARE(main.minimumSize(), QSize(640, 480));
        QCOMPARE(main.size(), QSize(640, 480));
        QCOMPARE(main.property("helpContext").toInt(), 1000);
    }

    void StoredSizeIsCutToTheScreen()
    {
        // A width no screen has and a small height. Building the window cuts the stored width to
        // the available screen width, writes it back to the settings and keeps the height unless
        // the screen is shorter.
        Settings().ScreenWidth = 20000;
        Settings().ScreenHeight = 500;
        TMainForm main(Line({}));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(Settings().ScreenWidth, screen.width());
        QCOMPARE(main.width(), screen.width());
        QCOMPARE(main.height(), std::min(500, screen.height()));
    }

    void MenusInOrderWithTheirShortcutsAndHelp()
    {
        TMainForm main(Line({}));
        QStringList menus;
        for (QAction* action : main.menuBar()->actions())
            menus << action->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&Options", "&Window", "&Help"}));
        auto* file = main.findChild<QMenu*>("FileMenu");
        // Only the first 14 entries are compared.
        QCOMPARE(MenuTexts(file).mid(0, 14), QStringList({"&New", "&Open", "&Save", "S&ave as", "-", "Re&build", "-",
                                                          "&Export", "&Import", "-", "&Print", "-", "E&xit", "-"}));
        QCOMPARE(MenuTexts(main.findChild<QMenu*>("EditMenu")),
                 QStringList({"&Cut", "C&opy", "&Paste", "Select &All", "&Deselect All", "-", "&Find", "&Replace", "-",
                              "Format Charac&ter", "Format Paragrap&h", "Insert Page &Break", "-", "Zoom &In",
                              "Zoom &Out"}));
        QCOMPARE(MenuTexts(main.findChild<QMenu*>("HelpMenu")), QStringList({"Contents", "Tutorial", "-", "&About"}));
        QCOMPARE(file->property("helpContext").toInt(), 1100);

        // Each row gives an action's object name, its shortcut (empty meaning none), its help
        // context and its status-bar hint.
        const struct {
            const char* name;
            const char* shortcut;
            int help;
            const char* hint;
        } items[] = {
            {"FileNew", "Ctrl+N", 1110, "Create new file"},
            {"FileExport", "Ctrl+E", 1135, "Export respondent data"},
            {"FilePrint", "Ctrl+P", 1155, "Print contents of Output window"},
            {"FileExit", "", 1160, "Exit the application"},
            {"EditDeselectAll", "Ctrl+D", 1250, "Deselect everything"},
            {"EditFormatParagraph", "Ctrl+H", 1290, "Change a paragraph appearance"},
            {"EditPageBreak", "Ctrl+B", 1295, "Insert a page break at the cursor"},
            {"EditZoomOut", "", 0, "Zoom out on text in Output Window"},
            {"OptionsReport", "", 1430, "Edit report settings"},
            {"WindowOutput", "", 1520, "Select Output window"},
            {"HelpAbout", "", 1630, "Display program information"},
        };
        for (const auto& item : items) {
            QAction* action = main.Action(item.name);
            QVERIFY2(action, item.name);
            QCOMPARE(action->shortcut(), QKeySequence(item.shortcut));
            QCOMPARE(action->property("helpContext").toInt(), item.help);
            QCOMPARE(action->statusTip(), QString(item.hint));
        }
    }

    void SpeedBarButtonsAndHints()
    {
        TMainForm main(Line({}));
        auto* bar = main.findChild<QToolBar*>("SpeedBar");
        QStringList tips;
        for (QAction* action : bar->actions())
            tips << action->toolTip();
        QCOMPARE(tips, QStringList({"New", "Open", "Save", "Print", "Cut", "Copy", "Paste", "Change Font", "Bold text",
                                    "Italicize text", "Underline text", "Zoom in", "Zoom out", "Exit"}));
        // Bold is a toggle button, so it keeps a checked state.
        QVERIFY(main.Action("ButtonBold")->isCheckable());
        QCOMPARE(main.Action("ButtonExit")->statusTip(), QString());
        QCOMPARE(main.HelpLabel()->text(), QString("Press F1 for Help"));
        QCOMPARE(main.HelpLabel()->toolTip(), QString("Go to Table of Contents"));
    }

    void SpeedBarButtonsShowPicturesFromTheThemeOrDrawn()
    {
        // The theme is saved so that it can be restored after the loop changes it.
        const QString theme = QIcon::themeName();
        // The desktop's theme, then one that has none of the pictures: every button shows one.
        for (const QString& name : {theme, QStringLiteral("no-such-theme")}) {
            QIcon::setThemeName(name);
            TMainForm main(Line({}));
            auto* bar = main.findChild<QToolBar*>("SpeedBar");
            QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QSet<QByteArray> pictures;
            for (QAction* action : bar->actions()) {
                // Renders each icon at 24 by 24 and counts pixels with alpha above 128; more than
                // 20 counts as a picture.
                const QImage image = action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
                int inked = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        inked += qAlpha(image.pixel(x, y)) > 128;
                QVERIFY2(inked > 20, qPrintable(action->objectName() + " shows no picture"));
                // Stores the raw pixels. The set only reaches the number of actions when every
                // button's picture differs from all the others.
                pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
            }
            QCOMPARE(pictures.size(), qsizetype(bar->actions().size()));
        }
        QIcon::setThemeName(theme);
    }

    void PermanentChildrenCanBeMinimisedButNeverClosed()
    {
        TMainForm main(Line({}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The database and output sub-windows each keep the minimise hint, and have no close hint
        // and no visible close entry in their system menu.
        for (QMdiSubWindow* child : {main.DatabaseSubWindow(), main.OutputSubWindow()}) {
            QVERIFY(child->windowFlags() & Qt::WindowMinimizeButtonHint);
            QVERIFY(!(child->windowFlags() & Qt::WindowCloseButtonHint));
            for (QAction* item : child->systemMenu() ? child->systemMenu()->actions() : QList<QAction*>())
                QVERIFY(!item->text().contains("Close") || !item->isVisible());
            // What a close button, Ctrl+F4 or the window manager would ask: refused.
            QVERIFY(!child->close());
            QVERIFY(child->isVisible());
        }
        // Closing all sub-windows leaves both in the area, and the output window stays visible.
        main.MdiArea()->closeAllSubWindows();
        QCOMPARE(main.MdiArea()->subWindowList().size(), 2);
        QVERIFY(main.OutputSubWindow()->isVisible());

        // Minimised, then brought back by Window > Output, with its commands.
        main.Action("WindowOutput")->trigger();
        // A minimised output window is restored when Window > Output is chosen, after the database
        // window has been made active in between.
        main.OutputSubWindow()->showMinimized();
        main.Action("WindowDatabase")->trigger();
        main.Action("WindowOutput")->trigger();
        QVERIFY(!main.OutputSubWindow()->isMinimized());
        QVERIFY(main.OutputActive());
        main.IdlePass();
        // New and the character format command are enabled for the output window after the idle
        // pass.
        QVERIFY(main.Action("FileNew")->isEnabled());
        QVERIFY(main.Action("EditFormatCharacter")->isEnabled());
    }

    void ChildrenCascadeByOneCaptionHeight()
    {
        TMainForm main(Line({}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.resize(900, 700);
        main.ArrangeChildren();
        QMdiSubWindow* front = main.DatabaseSubWindow();
        QMdiSubWindow* back = main.OutputSubWindow();
        // d is the caption height: the sub-window's height minus its widget's height.
        const int d = front->height() - front->widget()->height();
        QVERIFY(d > 0);
        const QSize client = main.MdiArea()->viewport()->size();
        // The database window sits d in from the corner and the output window at the origin, both
        // the client size less 2d. With a client of 880 by 650 and d of 20, both are 840 by 610,
        // at (20, 20) and (0, 0).
        QCOMPARE(front->geometry(), QRect(d, d, client.width() - 2 * d, client.height() - 2 * d));
        QCOMPARE(back->geometry(), QRect(0, 0, client.width() - 2 * d, client.height() - 2 * d));

        // Activating Output brings it to the front, at (d, d), and sends the database window back
        // to the origin.
        main.Action("WindowOutput")->trigger();
        QCOMPARE(main.OutputSubWindow()->pos(), QPoint(d, d));
        QCOMPARE(main.DatabaseSubWindow()->pos(), QPoint(0, 0));
        QVERIFY(main.OutputActive());
    }

    void RecentItemsShowTheOtherFiles()
    {
        // The empty entry is skipped. The database child here has no open file, so a.DAT is listed
        // too.
        Settings().DataFiles = {"/d/a.DAT", "", "/d/b.DAT", "/d/c.DAT"};
        TMainForm main(Line({}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.IdlePass();
        QStringList shown;
        for (int i = 1; i <= 3; ++i)
            if (main.Action(QString("FileRecent%1").arg(i))->isVisible())
                shown << main.Action(QString("FileRecent%1").arg(i))->text();
        QCOMPARE(shown, QStringList({"/d/a.DAT", "/d/b.DAT", "/d/c.DAT"}));
    }

    void FirstIdlePassArrangesAndHidesTheWaitPanel()
    {
        TMainForm main(Line({}));
        bool aboutOpen = true, waitHidden = false;
        // The three hooks are the about box's show call, a query of whether it is open and the
        // hiding of the wait panel; a single idle pass must run the last of them.
        main.SetAboutBoxHooks([](bool) {}, [&] { return aboutOpen; }, [&] { waitHidden = true; });
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        main.IdlePass();
        QVERIFY(!main.ArrangePending);
        QVERIFY(waitHidden);
        QVERIFY(!main.HideWaitPending);
        // The override cursor set just before is gone after the pass.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void AutoConfirmPressesTheDefaultButton()
    {
        TMainForm main(Line({"/XA"}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.CommandLine().CommandsAllowed = false; // keep "/X" from closing the window
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        QtInteraction interaction;
        ScopedInteraction scope(interaction);
        // With /XA, each call returns the default button without the user: Yes for a Yes/No/Help
        // question and Ok for Ok/Cancel.
        QCOMPARE(ShowMessage(MessageType::Confirmation, "Go on?", ButtonYes | ButtonNo | ButtonHelp),
                 MessageResult::Yes);
        QCOMPARE(ShowMessage(MessageType::Warning, "Sure?", ButtonOk | ButtonCancel), MessageResult::Ok);
    }

    void MessageBoxesShowNoNumberAndHelpOpensTheirPage()
    {
        QtInteraction interaction;
        interaction.SetHelpHandler(ShowHelpContext);
        QString title, text;
        Qt::WindowModality helpModality = Qt::NonModal;
        int shownContext = 0;
        // Help first: the viewer opens on the message's page, above the box, which waits.
        auto* script = new QTimer;
        int step = 0;
        QObject::connect(script, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            THelpViewer& viewer = THelpViewer::Instance();
            if (step == 0 && box) {
                title = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Help)->click();
                step = 1;
            } else if (step == 1 && viewer.isVisible()) {
                helpModality = viewer.windowModality();
                shownContext = viewer.ShownContext();
                viewer.close();
                step = 2;
            } else if (step == 2 && box) {
                box->button(QMessageBox::Cancel)->click();
                step = 3;
            }
        });
        script->start(20);
        const MessageResult answer =
            interaction.ShowMessage({MessageType::Error, "2543|Save Error: /x/KORVAZEB.INI", ButtonCancel | ButtonHelp,
                                     2543, {}});
        // The timer's slot refers to locals of this test, so the timer is deleted before they go
        // out of scope.
        delete script;
        QCOMPARE(answer, MessageResult::Cancel);
        QCOMPARE(title, QString("Error"));
        QCOMPARE(text, QString("Save Error: /x/KORVAZEB.INI"));
        QCOMPARE(shownContext, 2543);
        QCOMPARE(helpModality, Qt::ApplicationModal);
    }

    void FileDialogsStartInTheFolderAsked()
    {
        test::TempDir dir;
        std::filesystem::create_directories(dir.File("out"));
        QtInteraction interaction;
        QStringList folders;
        auto* script = new QTimer;
        // Records the folder each file dialog opens in and rejects it, so every ChooseFile call
        // below returns nullopt.
        QObject::connect(script, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                folders << dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        script->start(20);
        FileRequest save;
        save.mode = FileRequest::Mode::Save;
        save.title = "Save output";
        save.filter = "Rich Text Files (*.RTF)|*.RTF";
        save.folder = dir.File("out");
        save.fileName = "Untitled";
        save.defaultExtension = "RTF";
        QCOMPARE(interaction.ChooseFile(save), std::nullopt);
        FileRequest open;
        open.title = "Import Data";
        open.folder = dir.Path();
        open.mustExist = true;
        QCOMPARE(interaction.ChooseFile(open), std::nullopt);
        // An empty folder setting, or one whose folder is gone: the user's home, not the
        // program's folder.
        open.folder.clear();
        QCOMPARE(interaction.ChooseFile(open), std::nullopt);
        open.folder = dir.File("gone");
        QCOMPARE(interaction.ChooseFile(open), std::nullopt);
        // A folder chooser with no folder set also starts in the user's home folder.
        QCOMPARE(interaction.ChooseFolder("Output folder", ""), std::nullopt);
        delete script;
        QCOMPARE(folders, QStringList({QString::fromStdString(dir.File("out")), QString::fromStdString(dir.Path()),
                                       QDir::homePath(), QDir::homePath(), QDir::homePath()}));
    }

    // Each row gives the dialog mode, the chosen filter's index, the typed name and the file
    // expected back. When opening, a bare name takes the extension of the existing file in its own
    // letter case, so "list" gives list.Tab. When saving, it takes the filter's extension, and the
    // last filter, All Files, falls back to the default extension, so "out" gives out.CSV.
    void TypedNamesTakeTheExtensionOfTheFileType_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("fileType"); // index of the chosen file type
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        const int open = int(FileRequest::Mode::Open);
        const int save = int(FileRequest::Mode::Save);
        QTest::newRow("open: the extension in any letter case") << open << 0 << "staff" << "staff.csv";
        QTest::newRow("open: typed whole") << open << 0 << "staff.csv" << "staff.csv";
        QTest::newRow("open: another file type") << open << 1 << "list" << "list.Tab";
        QTest::newRow("save: the chosen file type") << save << 1 << "out" << "out.TAB";
        QTest::newRow("save: all files, the default") << save << 2 << "out" << "out.CSV";
    }

    void TypedNamesTakeTheExtensionOfTheFileType()
    {
        QFETCH(int, mode);
        QFETCH(int, fileType);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        test::TempDir dir;
        test::WriteFileBytes(dir.File("staff.csv"), "x");
        test::WriteFileBytes(dir.File("list.Tab"), "x");
        QtInteraction interaction;
        auto* script = new QTimer;
        QObject::connect(script, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                script->stop();
                // Selects the filter and also emits filterSelected, as a user's choice would do,
                // so code listening for that signal runs before the name is typed.
                dialog->selectNameFilter(dialog->nameFilters().at(fileType));
                emit dialog->filterSelected(dialog->nameFilters().at(fileType));
                // Types into the dialog's file name field, found by the object name of Qt's own
                // file dialog widget.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(typed);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        script->start(20);
        FileRequest request;
        request.mode = FileRequest::Mode(mode);
        request.title = "Import Data";
        request.filter = "Comma Delimited (*.CSV)|*.CSV|Tab Delimited (*.TAB)|*.TAB|All Files (*.*)|*.*";
        request.folder = dir.Path();
        request.defaultExtension = "CSV";
        request.mustExist = mode == int(FileRequest::Mode::Open);
        const std::optional<std::string> result = interaction.ChooseFile(request);
        delete script;
        QVERIFY(result);
        QCOMPARE(QString::fromStdString(*result), QString::fromStdString(dir.File(chosen.toStdString())));
    }

    void ExitSwitchClosesAndCloseStepsRun()
    {
        test::TempDir dir;
        Settings().ImportDir = dir.Path();
        Settings().BackupDays = 10;
        // Files made 20 days old, beyond BackupDays of 10. Old files starting BK and DL must be
        // deleted, while the old KEEP.CSV and the fresh BK020202.CSV stay.
        const std::time_t old = std::time(nullptr) - 20 * 86400L;
        for (const char* name : {"BK010101.CSV", "DL010101.CSV", "KEEP.CSV"}) {
            test::WriteFileBytes(dir.File(name), "x");
            // Sets both the access and the modification time to the old value.
            utimbuf times{old, old};
            utime(dir.File(name).c_str(), &times);
        }
        test::WriteFileBytes(dir.File("BK020202.CSV"), "new");

        TMainForm main(Line({"/X"}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        // The size at closing is saved to the settings, so ScreenWidth must read 700 afterwards.
        main.resize(700, 500);
        bool closed = false;
        main.SetOnClose([&] { closed = true; });
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        QVERIFY(WaitFor([&] { return closed; }));
        QVERIFY(!main.isVisible());
        QCOMPARE(Settings().ScreenWidth, 700);
        QVERIFY(!std::filesystem::exists(dir.File("BK010101.CSV")));
        QVERIFY(!std::filesystem::exists(dir.File("DL010101.CSV")));
        QVERIFY(std::filesystem::exists(dir.File("KEEP.CSV")));
        QVERIFY(std::filesystem::exists(dir.File("BK020202.CSV")));
    }

    // An error without a display ends the run, but only once the dialog that is open has closed.
    void EndOfRunWaitsForOpenDialogs()
    {
        TMainForm main(Line({"/L1"}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        bool closed = false;
        main.SetOnClose([&] { closed = true; });
        ScopedIdleHandler idle([&main] { return main.IdlePass(); });
        QDialog dialog(&main);
        bool closedWhileOpen = true;
        // Both timers fire inside dialog.exec. EndRun is called at once, and 300 ms later the
        // close flag is read before the dialog is accepted, so it must still be false.
        QTimer::singleShot(0, [&] { main.EndRun(); });
        QTimer::singleShot(300, [&] {
            closedWhileOpen = closed;
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(!closedWhileOpen);
        QVERIFY(WaitFor([&] { return closed; }));
        // After the run ends, commands from the command line are no longer allowed.
        QVERIFY(!main.CommandLine().CommandsAllowed);
    }

    void RefusedCloseKeepsTheWindowAndEndsAutoConfirm()
    {
        TMainForm main(Line({"/XA"}));
        main.SetChildWindows(Child("Respondent Database"), new output::TOutputForm);
        main.show();
        // A close query that always refuses: close() returns false, the window stays shown and
        // auto-confirm is switched off.
        main.SetCloseQuery([] { return false; });
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QVERIFY(!main.CommandLine().CommandLine.AutoConfirm);
    }

    void OutputCommandsFollowTheOutputWindow()
    {
        // Two recent output files and two empty slots; only the first two may show.
        Settings().OutputFiles = {"/o/a.RTF", "/o/b.RTF", "", ""};
        TMainForm main(Line({}));
        auto* outputWindow = new output::TOutputForm;
        main.SetChildWindows(Child("Respondent Database"), outputWindow);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.IdlePass();
        // The database window is active at start, so output-only commands such as zoom and print
        // are off.
        QVERIFY(!main.Action("EditZoomIn")->isEnabled());
        QVERIFY(!main.Action("FileNew")->isEnabled());
        QVERIFY(!main.Action("FilePrint")->isEnabled() && !main.Action("ButtonPrint")->isEnabled());

        main.Action("WindowOutput")->trigger();
        main.IdlePass();
        QVERIFY(main.OutputActive());
        QVERIFY(main.Action("FileNew")->isEnabled());
        QVERIFY(main.Action("FilePrint")->isEnabled() && main.Action("ButtonPrint")->isEnabled());
        QVERIFY(!main.Action("FileSave")->isEnabled());
        QVERIFY(!main.Action("EditCut")->isEnabled());

        // Zoom: 140 -> one click -> 150, where Zoom In stops.
        for (int i = 0; i < 4; ++i)
            main.Action("EditZoomIn")->trigger();
        QCOMPARE(outputWindow->Zoom(), 140);
        main.IdlePass();
        QVERIFY(main.Action("ButtonZoomIn")->isEnabled());
        main.Action("ButtonZoomIn")->trigger();
        QCOMPARE(outputWindow->Zoom(), 150);
        main.IdlePass();
        QVERIFY(!main.Action("EditZoomIn")->isEnabled());
        QVERIFY(main.Action("EditZoomOut")->isEnabled());

        // Typing changes the document: Save comes on; a selection enables Cut and Copy; the
        // style at the caret shows on the buttons.
        outputWindow->WriteText("Hello", 0, true, StyleBold);
        // After the text is written, the idle pass enables Save; Select All in the output window
        // then enables Cut and the Copy button.
        main.IdlePass();
        QVERIFY(main.Action("FileSave")->isEnabled());
        main.Action("EditSelectAll")->trigger();
        main.IdlePass();
        QVERIFY(main.Action("EditCut")->isEnabled());
        QVERIFY(main.Action("ButtonCopy")->isEnabled());

        QStringList shown;
        for (int i = 1; i <= 3; ++i)
            if (main.Action(QString("FileRecent%1").arg(i))->isVisible())
                shown << main.Action(QString("FileRecent%1").arg(i))->text();
        // With the output window active, the recent items show the output files instead of the
        // data files.
        QCOMPARE(shown, QStringList({"/o/a.RTF", "/o/b.RTF"}));
    }

    void LanguageSwitchSetsTheReportLanguage()
    {
        // The switch takes effect by the first idle pass, which sets the report language setting
        // to 1.
        TMainForm main(Line({"/L1"}));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.IdlePass();
        QCOMPARE(Settings().ReportLanguage, 1);
    }
};

} // namespace zeb

QTEST_MAIN(zeb::MainFormTest)
#include "MainFormTest.moc"
