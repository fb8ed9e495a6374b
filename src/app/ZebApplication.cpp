#include "ZebApplication.h"

#include "ui/CommandBoundary.h"

#include <QIcon>

namespace zeb {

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
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleError(std::current_exception());
        return true;
    }
}

} // namespace zeb
