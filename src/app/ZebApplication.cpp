#include "ZebApplication.h"

#include "ui/CommandBoundary.h"

#include <QAbstractButton>
#include <QIcon>
#include <QShortcutEvent>

namespace zeb {

namespace {

// A button's access key presses it at once. Qt shows the button down for a tenth of a second and
// clicks it only then, so an Enter typed straight after Alt+D confirmed the dialog with the choice
// made before: a Basic report where the user had chosen the Data report. An access key that
// several buttons share still only moves the focus between them, as Qt does.
bool PressButtonAtOnce(QObject* receiver, const QShortcutEvent& event)
{
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || event.isAmbiguous())
        return false;
    if (button->isEnabled()) {
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    }
    return true;
}

} // namespace

ZebApplication::ZebApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Every window shows the program's logo: the icons the package puts in the desktop's icon
    // theme, or the logo built into the program when it runs from its build folder. The desktop
    // file's name lets the desktop match the windows to the menu entry.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("zeb"), QIcon(QStringLiteral(":/zeb/about/ZEBLOGO.png"))));
    setDesktopFileName(QStringLiteral("zeb"));
}

bool ZebApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        if (event->type() == QEvent::Shortcut && PressButtonAtOnce(receiver, *static_cast<QShortcutEvent*>(event)))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleError(std::current_exception());
        return true;
    }
}

} // namespace zeb
