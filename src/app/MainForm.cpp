/*
 * Builds the main window: an MDI area holding the database and Output windows, plus actions,
 * menus, a speed bar and a status line. Actions are registered by object name and found again
 * through Action. The owner supplies behaviour through std::function hooks for help, the About
 * box, the close query and shutdown. SetChildWindows must run once both child windows exist,
 * because it wires their commands and lays them out. ActiveFormChange runs on each sub-window
 * activation and focus-window change, and it refreshes the enabled and checked state of the
 * commands. closeEvent asks the close query, tidies backups, stores the size and disables idle
 * work before quitting.
 */
#include "MainForm.h"
#include "SpeedBarIcons.h"

#include "output/OutputForm.h"
#include "windows/DBForm.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/ZebError.h"
#include "ui/CommandBoundary.h"
#include "ui/FontConversion.h"
#include "ui/Idle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace zeb {

namespace {
constexpr int MainHelpContext = 1000;
// The frame takes this help context whenever the database window is the active child.
constexpr int DatabaseHelpContext = 3021;
} // namespace

TMainForm::TMainForm(const TWinParam& commandLine, QWidget* parent)
    : QMainWindow(parent), m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(Caption));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromLatin1(Caption));
    setProperty("helpContext", MainHelpContext);
    setMinimumSize(640, 480);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);

    CreateActions();
    WireOptionsCommands();
    CreateMenus();
    CreateSpeedBar();
    CreateStatusLine();

    // The focus-window signal also covers top-level dialogs that do not change the active MDI
    // child.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { ActiveFormChange(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChange(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        // Coming back to the program: a modal dialog must never hide behind the main window.
        if (state == Qt::ApplicationActive)
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->raise();
                modal->activateWindow();
            }
    });

    // A stored size larger than the screen is cut to the screen.
    TDefaults& settings = Settings();
    // With no primary screen the stored size is used unchanged. For example, 1920x1200 stored on
    // an available 1920x1040 becomes 1920x1040.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        settings.ScreenWidth = std::min(settings.ScreenWidth, available.width());
        settings.ScreenHeight = std::min(settings.ScreenHeight, available.height());
    }
    resize(settings.ScreenWidth, settings.ScreenHeight);
    setFont(FontFromHeight(settings.ScreenFont));
}

TMainForm::~TMainForm()
{
    // The frame's children outlive this body; their signals must not reach a half-destroyed frame.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
}

// Registers the action in m_actions under its name, so menus, the speed bar and wiring can find it
// by name. Its shortcut works only while this window is the active one.
QAction* TMainForm::AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                              int helpContext, const QString& hint)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty("helpContext", helpContext);
    // A hint is "short|long": the short part is the tool tip, the long part the status line's.
    action->setToolTip(hint.section('|', 0, 0));
    // With no '|' both tips get the whole hint: "Zoom in" is both. "New|" gives the tool tip "New"
    // and an empty status tip.
    action->setStatusTip(hint.contains('|') ? hint.section('|', 1) : hint);
    m_actions.insert(name, action);
    return action;
}

QAction* TMainForm::AddButton(const QString& name, const QString& caption, const QString& hint, bool checkable)
{
    // Speed-bar-only actions have no shortcut and help context 0.
    QAction* action = AddAction(name, caption, QKeySequence(), 0, hint);
    action->setCheckable(checkable);
    return action;
}

void TMainForm::CreateActions()
{
    AddAction("FileNew", "&New", QKeySequence("Ctrl+N"), 1110, "Create new file");
    AddAction("FileOpen", "&Open", QKeySequence("Ctrl+O"), 1115, "Open existing file");
    AddAction("FileSave", "&Save", QKeySequence("Ctrl+S"), 1120, "Save file");
    AddAction("FileSaveAs", "S&ave as", QKeySequence(), 1125, "Save file under a different name");
    AddAction("FileRebuild", "Re&build", QKeySequence(), 1130, "Rebuild respondent database file");
    AddAction("FileExport", "&Export", QKeySequence("Ctrl+E"), 1135, "Export respondent data");
    AddAction("FileImport", "&Import", QKeySequence("Ctrl+I"), 1140, "Import respondent data");
    AddAction("FilePrint", "&Print", QKeySequence("Ctrl+P"), 1155, "Print contents of Output window");
    AddAction("FileExit", "E&xit", QKeySequence(), 1160, "Exit the application");
    // Three recent-file entries with no caption, hidden in CreateMenus until something fills them.
    for (int i = 1; i <= 3; ++i)
        m_recentItems << AddAction(QStringLiteral("FileRecent%1").arg(i), QString(), QKeySequence(), 1195, QString());

    AddAction("EditCut", "&Cut", QKeySequence("Ctrl+X"), 1210, "Cut selected item");
    AddAction("EditCopy", "C&opy", QKeySequence("Ctrl+C"), 1220, "Copy to clipboard");
    AddAction("EditPaste", "&Paste", QKeySequence("Ctrl+V"), 1230, "Paste from clipboard");
    AddAction("EditSelectAll", "Select &All", QKeySequence("Ctrl+A"), 1240, "Select everything");
    AddAction("EditDeselectAll", "&Deselect All", QKeySequence("Ctrl+D"), 1250, "Deselect everything");
    AddAction("EditFind", "&Find", QKeySequence("Ctrl+F"), 1260, "Find text in current window");
    AddAction("EditReplace", "&Replace", QKeySequence("Ctrl+R"), 1270, "Replace text in current window");
    AddAction("EditFormatCharacter", "Format Charac&ter", QKeySequence("Ctrl+T"), 1280, "Change a character appearance");
    AddAction("EditFormatParagraph", "Format Paragrap&h", QKeySequence("Ctrl+H"), 1290, "Change a paragraph appearance");
    AddAction("EditPageBreak", "Insert Page &Break", QKeySequence("Ctrl+B"), 1295, "Insert a page break at the cursor");
    AddAction("EditZoomIn", "Zoom &In", QKeySequence(), 0, "Zoom in on text in Output Window");
    AddAction("EditZoomOut", "Zoom &Out", QKeySequence(), 0, "Zoom out on text in Output Window");

    AddAction("OptionsProgram", "&Program", QKeySequence(), 1410, "Edit program settings");
    AddAction("OptionsAdministration", "&Administration", QKeySequence(), 1420, "Edit administration settings");
    AddAction("OptionsReport", "&Report", QKeySequence(), 1430, "Edit report settings");

    AddAction("WindowDatabase", "&Respondent Database", QKeySequence(), 1510, "Select Respondent Database window")
        ->setCheckable(true);
    AddAction("WindowOutput", "&Output", QKeySequence(), 1520, "Select Output window")->setCheckable(true);

    AddAction("HelpContents", "Contents", QKeySequence(), 1610, "Display help table of contents");
    AddAction("HelpTutorial", "Tutorial", QKeySequence(), 1620, "Run program tutorial");
    AddAction("HelpAbout", "&About", QKeySequence(), 1630, "Display program information");

    AddButton("ButtonNew", "New", "New|");
    AddButton("ButtonOpen", "Open", "Open|");
    AddButton("ButtonSave", "Save", "Save|");
    AddButton("ButtonPrint", "Print", "Print|");
    AddButton("ButtonCut", "Cut", "Cut|");
    AddButton("ButtonCopy", "Copy", "Copy|");
    AddButton("ButtonPaste", "Paste", "Paste|");
    AddButton("ButtonFont", "Font", "Change Font|");
    AddButton("ButtonBold", "B", "Bold text|", true);
    AddButton("ButtonItalic", "I", "Italicize text|", true);
    AddButton("ButtonUnderline", "U", "Underline text|", true);
    AddButton("ButtonZoomIn", "Zoom in", "Zoom in");
    AddButton("ButtonZoomOut", "Zoom out", "Zoom out");
    AddButton("ButtonExit", "Exit", "Exit|");

    // What works in this frame on its own; commands of the child windows are wired by them.
    ConnectCommand(Action("FileExit"), this, [this] { close(); });
    ConnectCommand(Action("ButtonExit"), this, [this] { close(); });
    ConnectCommand(Action("WindowDatabase"), this, [this] { BringToFront(m_databaseSub); });
    ConnectCommand(Action("WindowOutput"), this, [this] { BringToFront(m_outputSub); });
    // The tutorial passes 1620, the same help context as its menu item; contents passes 0.
    ConnectCommand(Action("HelpContents"), this, [this] { if (m_openHelp) m_openHelp(0); });
    ConnectCommand(Action("HelpTutorial"), this, [this] { if (m_openHelp) m_openHelp(1620); });
    ConnectCommand(Action("HelpAbout"), this, [this] { ShowAbout(); });

    // Every command starts disabled; the idle pass enables what the active window offers.
    for (QAction* action : std::as_const(m_actions))
        if (!action->objectName().startsWith("Window") && !action->objectName().startsWith("Help") &&
            !action->objectName().startsWith("Options") && action->objectName() != "FileExit" &&
            action->objectName() != "ButtonExit")
            action->setEnabled(false);
}

void TMainForm::CreateMenus()
{
    // Tool tips inside menus are hidden; the status tip still reaches the status line.
    auto addMenu = [this](const QString& name, const QString& caption, int helpContext, const QString& hint) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->setProperty("helpContext", helpContext);
        menu->menuAction()->setStatusTip(hint);
        menu->setToolTipsVisible(false);
        return menu;
    };
    QMenu* file = addMenu("FileMenu", "&File", 1100, "File related commands");
    file->addActions({Action("FileNew"), Action("FileOpen"), Action("FileSave"), Action("FileSaveAs")});
    file->addSeparator();
    file->addAction(Action("FileRebuild"));
    file->addSeparator();
    file->addActions({Action("FileExport"), Action("FileImport")});
    file->addSeparator();
    file->addAction(Action("FilePrint"));
    file->addSeparator();
    file->addAction(Action("FileExit"));
    file->addSeparator();
    file->addActions(m_recentItems);
    for (QAction* item : m_recentItems)
        item->setVisible(false);

    QMenu* edit = addMenu("EditMenu", "&Edit", 1200, "Edit functions");
    edit->addActions({Action("EditCut"), Action("EditCopy"), Action("EditPaste"), Action("EditSelectAll"),
                      Action("EditDeselectAll")});
    edit->addSeparator();
    edit->addActions({Action("EditFind"), Action("EditReplace")});
    edit->addSeparator();
    edit->addActions({Action("EditFormatCharacter"), Action("EditFormatParagraph"), Action("EditPageBreak")});
    edit->addSeparator();
    edit->addActions({Action("EditZoomIn"), Action("EditZoomOut")});

    QMenu* options = addMenu("OptionsMenu", "&Options", 1400, "Configure program");
    options->addActions({Action("OptionsProgram"), Action("OptionsAdministration"), Action("OptionsReport")});

    QMenu* window = addMenu("WindowMenu", "&Window", 1500, "Select current window");
    window->addActions({Action("WindowDatabase"), Action("WindowOutput")});

    QMenu* help = addMenu("HelpMenu", "&Help", 1600, "Help topics");
    help->addActions({Action("HelpContents"), Action("HelpTutorial")});
    help->addSeparator();
    help->addAction(Action("HelpAbout"));
}

void TMainForm::CreateSpeedBar()
{
    m_speedBar = addToolBar(QStringLiteral("Speed bar"));
    m_speedBar->setObjectName(QStringLiteral("SpeedBar"));
    m_speedBar->setMovable(false);
    // Pictures only; each button's short hint is its tool tip, the long one the status line's.
    m_speedBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each picture names an action registered in CreateActions, and the order of SpeedBarPictures
    // is the order of the buttons.
    for (const SpeedBarPicture& picture : SpeedBarPictures) {
        QAction* action = Action(picture.button);
        action->setIcon(SpeedBarIcon(QString::fromLatin1(picture.button)));
        m_speedBar->addAction(action);
    }
}

void TMainForm::CreateStatusLine()
{
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusBar()->setProperty("helpContext", MainHelpContext);
    statusBar()->setSizeGripEnabled(false);
    // The label is made clickable through eventFilter, which opens the help contents on a mouse
    // release.
    m_helpLabel = new QLabel(QStringLiteral("Press F1 for Help"), statusBar());
    m_helpLabel->setObjectName(QStringLiteral("HelpLabel"));
    m_helpLabel->setToolTip(QStringLiteral("Go to Table of Contents"));
    m_helpLabel->setContentsMargins(0, 0, 10, 0);
    m_helpLabel->installEventFilter(this);
    statusBar()->addPermanentWidget(m_helpLabel);
}

// Handles two things: it refuses closes of the two child sub-windows until shutdown, and it opens
// help from the status label. Returning true swallows the event.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // m_closing is set in closeEvent, which lets the children close during shutdown.
    if (event->type() == QEvent::Close && (watched == m_databaseSub || watched == m_outputSub) && !m_closing) {
        event->ignore();
        return true;
    }
    if (watched == m_helpLabel && event->type() == QEvent::MouseButtonRelease) {
        if (m_openHelp)
            m_openHelp(0);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetChildWindows(QWidget* databaseWindow, output::TOutputForm* outputWindow)
{
    m_output = outputWindow;
    // qobject_cast gives null when the window is not a TDBForm, and m_database then stays null.
    m_database = qobject_cast<TDBForm*>(databaseWindow);
    auto addChild = [this](QWidget* content, const char* name) {
        // The two windows live for the whole run: they can be minimised and restored, but they
        // have no close button and no Close item, and a close asked for any other way (a
        // shortcut, a window manager) is refused.
        QMdiSubWindow* sub = m_mdiArea->addSubWindow(
            content, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
        sub->setObjectName(QString::fromLatin1(name));
        // A close that gets through never deletes the sub-window, so BringToFront can show it
        // again.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->installEventFilter(this);
        content->setFont(font());
        sub->show();
        return sub;
    };
    // Output is added first and the database window last, and the database window is then made
    // active.
    m_outputSub = addChild(outputWindow, "OutputSubWindow");
    m_databaseSub = addChild(databaseWindow, "DatabaseSubWindow");
    m_mdiArea->setActiveSubWindow(m_databaseSub);
    // The focus starts in the database window, so that it stays the active child when the
    // frame is activated again (after the About box).
    databaseWindow->setFocus();
    // The wiring runs after m_output and m_database are set, because the commands act on them.
    WireOutputCommands();
    WireDatabaseCommands();
    ArrangeChildren();
}

// Lays the open children out as a cascade. StackingOrder lists the topmost window last, so after
// the reverse the front child is first and gets the largest offset. The step d is the frame
// height, the sub-window minus its content. For example, with two children, d=30 and a viewport of
// 800x600, the front child is at (30,30) and the back one at (0,0), both 740x540.
void TMainForm::ArrangeChildren()
{
    // Front to back, the active child first; a minimised child keeps its place on the shelf.
    QList<QMdiSubWindow*> children = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    children.removeIf([](const QMdiSubWindow* child) { return child->isMinimized(); });
    std::reverse(children.begin(), children.end());
    if (children.isEmpty())
        return;
    QMdiSubWindow* first = children.first();
    // A child without content gives d=0, and every child then fills the viewport.
    const int d = first->widget() ? first->height() - first->widget()->height() : 0;
    const int n = static_cast<int>(children.size());
    const QSize client = m_mdiArea->viewport()->size();
    for (int i = 0; i < n; ++i) {
        const int offset = (n - 1 - i) * d;
        children[i]->setGeometry(offset, offset, client.width() - 2 * d, client.height() - 2 * d);
    }
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The cascade follows every resize, because it is sized from the viewport.
    ArrangeChildren();
}

void TMainForm::BringToFront(QMdiSubWindow* sub)
{
    // The sub-windows are null until SetChildWindows, so the Window commands do nothing before
    // then.
    if (!sub)
        return;
    if (sub->isMinimized() || sub->isHidden())
        sub->showNormal();
    m_mdiArea->setActiveSubWindow(sub);
    sub->raise();
    // Re-laying-out moves the newly front child to the innermost cascade position.
    ArrangeChildren();
}

bool TMainForm::DatabaseActive() const { return m_databaseSub && m_mdiArea->activeSubWindow() == m_databaseSub; }

bool TMainForm::OutputActive() const { return m_outputSub && m_mdiArea->activeSubWindow() == m_outputSub; }

void TMainForm::ActiveFormChange()
{
    // Nothing is updated while the program is in the background; the change is handled again when
    // it comes back.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    QWidget* active = QApplication::activeWindow();
    // Every window but message boxes and the administration takes the screen font.
    if (active && active != this && active->objectName() != QLatin1String("Message") &&
        !active->findChild<QObject*>(QStringLiteral("Message"), Qt::FindDirectChildrenOnly) &&
        !active->property("administration").toBool())
        active->setFont(FontFromHeight(Settings().ScreenFont));
    if (m_output)
        m_output->SetActive(OutputActive());
    UpdateCommandStates();
    Action("WindowDatabase")->setChecked(DatabaseActive());
    Action("WindowOutput")->setChecked(OutputActive());
    // The help context is changed only when the database window is active.
    if (DatabaseActive())
        setProperty("helpContext", DatabaseHelpContext);
}

void TMainForm::SetAboutBoxHooks(std::function<void(bool)> show, std::function<bool()> isOpen,
                                 std::function<void()> hideWait)
{
    m_showAbout = std::move(show);
    m_aboutOpen = std::move(isOpen);
    m_hideWait = std::move(hideWait);
}

void TMainForm::ShowAbout()
{
    if (!m_showAbout)
        return;
    // Command-line actions are forbidden while the About box is shown. If the hook throws, they
    // stay forbidden.
    m_commandLine.CommandsAllowed = false;
    m_showAbout(HideWaitPending);
    m_commandLine.CommandsAllowed = true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Once shutdown has begun, any further close is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // Close query: the Output window may refuse (an unsaved document the user keeps).
    const bool mayClose = m_mayClose ? m_mayClose() : true;
    // Auto-confirmation ends whether or not the close goes ahead, so a refused close leaves later
    // questions to the user.
    m_commandLine.CommandLine.AutoConfirm = false;
    if (!mayClose) {
        event->ignore();
        return;
    }
    // This must be set before m_onClose, so that eventFilter lets the child windows close.
    m_closing = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TDefaults& settings = Settings();
    // A BackupDays of zero or less keeps every backup file.
    if (settings.BackupDays > 0) {
        DeleteOldFiles(settings.ImportDir, "BK*.CSV", settings.BackupDays);
        DeleteOldFiles(settings.ImportDir, "DL*.CSV", settings.BackupDays);
    }
    // The next run starts at this size, cut to the screen in the constructor.
    settings.ScreenWidth = width();
    settings.ScreenHeight = height();
    // Nothing of the main window runs while the windows are destroyed.
    IdleDriver::Instance().SetHandler({});
    if (m_onClose)
        m_onClose();
    event->accept();
    QApplication::quit();
}

// Always throws: the message names the command and says that there is no database window.
void TMainForm::Unavailable(const char* what)
{
    throw ZebError(std::string(what) + " is not available: there is no respondent database window.");
}

} // namespace zeb
