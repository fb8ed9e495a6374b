#include "ZebApplication.h"

#include "ui/CommandBoundary.h"

namespace zeb {

ZebApplication::ZebApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
