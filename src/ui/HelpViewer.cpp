/*
 * Maps help context numbers to HTML pages in a folder and shows them in a single viewer window,
 * created on first use. Contexts live in a dynamic int property on widgets and actions. An
 * application-wide key filter catches F1, asks CurrentHelpContext for a number and hands it to the
 * viewer. The viewer keeps m_context in step with the page shown, whether a topic is opened
 * directly or reached by links and Back/Forward.
 */
#include "HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zeb {

namespace {

QString g_helpFolder;

int ContextProperty(const QObject* object)
{
    // A null object, or one without the property, counts as context 0.
    if (!object)
        return 0;
    const QVariant value = object->property(HelpContextProperty);
    return value.isValid() ? value.toInt() : 0;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1 counts: the keypad flag is masked off, and Shift+F1 or Ctrl+F1 pass
        // through.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Key presses pass the window first and then reach the focused control; answer there.
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver)
            return false;
        ShowHelpContext(CurrentHelpContext(receiver));
        // Returning true consumes the key, so the focused control and its parents never see this
        // F1.
        return true;
    }
};

} // namespace

QString HelpFolder()
{
    if (!g_helpFolder.isEmpty())
        return g_helpFolder;
    return QCoreApplication::applicationDirPath() + "/help";
}

void SetHelpFolder(const QString& folder) { g_helpFolder = folder; }

// Context 1320 gives "<folder>/1320.html".
QString HelpPagePath(int context) { return HelpFolder() + "/" + QString::number(context) + ".html"; }

void SetHelpContext(QWidget* widget, int context) { widget->setProperty(HelpContextProperty, context); }

void SetHelpContext(QAction* action, int context) { action->setProperty(HelpContextProperty, context); }

int HelpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Only a positive value counts, so a context of 0 or below lets the search go on to the
        // parent.
        if (const int context = ContextProperty(w); context > 0)
            return context;
        // The walk stops at the window, so a dialog never borrows the context of the window behind
        // it.
        if (w->isWindow())
            break;
    }
    return 0;
}

int CurrentHelpContext(const QWidget* focused)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        menu = qobject_cast<QMenu*>(const_cast<QWidget*>(focused));
    if (menu) {
        // The order is the highlighted item, then the menu's own entry in its parent menu or bar,
        // then the menu widget itself.
        if (const int context = ContextProperty(menu->activeAction()); context > 0)
            return context;
        if (const int context = ContextProperty(menu->menuAction()); context > 0)
            return context;
        if (const int context = ContextProperty(menu); context > 0)
            return context;
    }
    if (!focused)
        focused = QApplication::focusWidget();
    if (const int context = HelpContextOf(focused); context > 0)
        return context;
    // The active window is tried only when no widget has focus at all; a focused widget without a
    // context gives 0.
    return focused ? 0 : HelpContextOf(QApplication::activeWindow());
}

THelpViewer& THelpViewer::Instance()
{
    // QPointer becomes null if the viewer is deleted, so the next call builds a new viewer.
    static QPointer<THelpViewer> viewer;
    if (!viewer)
        viewer = new THelpViewer;
    return *viewer;
}

THelpViewer::THelpViewer() : QWidget(nullptr, Qt::Window)
{
    // The viewer is left out when Qt decides whether the last window has closed, so an open help
    // window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle("Talvex ZEB for Windows Help");
    auto* contents = new QPushButton("&Contents", this);
    m_back = new QPushButton("&Back", this);
    m_forward = new QPushButton("&Forward", this);
    auto* close = new QPushButton("C&lose", this);
    m_browser = new QTextBrowser(this);
    // Links to external sources open through the desktop; links to local pages load in the viewer.
    m_browser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(640, 520);

    connect(contents, &QPushButton::clicked, this, &THelpViewer::ShowIndex);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape puts the help away, as it closes every other window of the program that is read and left.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpViewer::SourceChanged);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
}

void THelpViewer::ShowContext(int context)
{
    const QString page = HelpPagePath(context);
    if (context <= 0) {
        ShowIndex();
        return;
    }
    // For a missing page, a note links to the contents and m_context becomes 0, since no topic is
    // shown.
    if (!QFileInfo::exists(page)) {
        m_browser->setHtml(QString("<h2>Help topic not found</h2><p>There is no help page for topic %1 in %2.</p>"
                                   "<p><a href=\"%3\">Open the help contents</a></p>")
                               .arg(context)
                               .arg(QDir::toNativeSeparators(HelpFolder()).toHtmlEscaped())
                               .arg(QUrl::fromLocalFile(HelpFolder() + "/index.html").toString()));
        m_context = 0;
        Present();
        return;
    }
    m_browser->setSource(QUrl::fromLocalFile(page));
    m_context = context;
    Present();
}

void THelpViewer::ShowIndex()
{
    const QString index = HelpFolder() + "/index.html";
    // Without index.html, a note names the folder; the folder name is HTML-escaped because it goes
    // into markup.
    if (QFileInfo::exists(index))
        m_browser->setSource(QUrl::fromLocalFile(index));
    else
        m_browser->setHtml(QString("<h2>Help is not installed</h2><p>The help pages were not found in %1.</p>")
                               .arg(QDir::toNativeSeparators(HelpFolder()).toHtmlEscaped()));
    m_context = 0;
    Present();
}

void THelpViewer::SourceChanged()
{
    static const QRegularExpression number("^(\\d+)\\.html$");
    const auto match = number.match(QFileInfo(m_browser->source().toLocalFile()).fileName());
    // Runs on each navigation, including links and Back: "1320.html" gives 1320, while
    // "index.html" or any other name gives 0.
    m_context = match.hasMatch() ? match.captured(1).toInt() : 0;
}

void THelpViewer::Present()
{
    // With a modal dialog open every other window is blocked; the viewer then opens modal
    // itself, on top of that dialog, so that it can be read and closed.
    QWidget* modal = QApplication::activeModalWidget();
    // When the viewer is itself the modal widget, it goes back to non-modal.
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        // Qt applies a modality change only to a hidden window, so the viewer is hidden before the
        // change and shown again below.
        hide();
        setWindowModality(wanted);
    }
    show();
    raise();
    activateWindow();
}

void ShowHelpContext(int context) { THelpViewer::Instance().ShowContext(context); }

void ShowHelpIndex() { THelpViewer::Instance().ShowIndex(); }

void InstallHelpKeyFilter()
{
    // The static pointer makes repeated calls install only one filter; the filter is a child of
    // the application object and is destroyed with it.
    static HelpKeyFilter* filter = nullptr;
    if (filter)
        return;
    filter = new HelpKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace zeb
