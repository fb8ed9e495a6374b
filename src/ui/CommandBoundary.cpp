/*
 * Keeps one program-wide error handler in a file-local std::function. RunCommand catches whatever
 * a command throws and passes it to that handler, and ConnectCommand wraps each trigger of an
 * action in RunCommand.
 */
#include "CommandBoundary.h"

#include "ui/ErrorDisplay.h"

#include <QAction>
#include <QApplication>

namespace zeb {

namespace {
ErrorHandler g_handler;
} // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    // Moving the old handler out before assigning lets it be returned intact.
    ErrorHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void HandleError(std::exception_ptr error)
{
    if (!error)
        return;
    if (g_handler)
        g_handler(error);
    else
        ShowException(error, QApplication::font());
}

bool RunCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (...) {
        // The catch-all also turns thrown values that are not std::exception into an exception_ptr
        // for the handler.
        HandleError(std::current_exception());
        return false;
    }
}

void ConnectCommand(QAction* action, QObject* context, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, context, [command = std::move(command)] { RunCommand(command); });
}

} // namespace zeb
