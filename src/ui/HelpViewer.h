#pragma once
// The program's help: one HTML page per help context number ("<number>.html") and a contents
// page ("index.html") in the folder "help" beside the program, shown in a built-in viewer. The
// settings and messages keep calling the help file "ZEB.CHM"; these pages stand in its place.
//
// F1 opens the page of the focused control: the first of the control, its parents up to its
// window, that has a help context. Contexts are the dynamic property "helpContext" (int) on
// widgets and on menu actions; F1 over a highlighted menu item opens that item's page.

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QObject;
class QPushButton;
class QTextBrowser;

namespace zeb {

constexpr char HelpFileName[] = "ZEB.CHM";
constexpr char HelpContextProperty[] = "helpContext";

// The folder of the pages: "help" beside the program unless set otherwise.
QString HelpFolder();
void SetHelpFolder(const QString& folder);
QString HelpPagePath(int context);

void SetHelpContext(QWidget* widget, int context);
void SetHelpContext(QAction* action, int context);
// The context of a widget or its nearest parent up to its window that has one; 0 when none.
int HelpContextOf(const QWidget* widget);
// The context F1 opens now: the highlighted item of an open menu, else that of the control
// that has the keyboard (`focused`, by default the focused control, else the active window);
// 0 when none.
int CurrentHelpContext(const QWidget* focused = nullptr);

class THelpViewer : public QWidget {
    Q_OBJECT

public:
    // The one viewer of the program, created on first use.
    static THelpViewer& Instance();

    // Shows the page of a context; without a page for it (or for 0), the contents page with a
    // note that names the missing topic.
    void ShowContext(int context);
    void ShowIndex();

    // The context whose page is shown, 0 for the contents.
    int ShownContext() const { return m_context; }
    QTextBrowser* Browser() const { return m_browser; }

private:
    THelpViewer();
    void Present();
    void SourceChanged();

    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    int m_context = 0;
};

// Open a topic by context number, or the contents (Help > Contents, the status line's
// "Press F1 for Help").
void ShowHelpContext(int context);
void ShowHelpIndex();

// Makes F1 open help anywhere in the program. Call once after the application object exists.
void InstallHelpKeyFilter();

} // namespace zeb
