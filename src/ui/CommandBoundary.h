#pragma once
// The command boundary. Every menu command, tool button and command-line switch runs through
// RunCommand: an exception its operation throws stops there and goes to the one error handler,
// which shows it (a silent abort shows nothing). So no exception crosses Qt's event loop, and the
// window that started the command stays usable. The application's event delivery hands anything
// thrown elsewhere (a key press inside a widget, a timer) to the same handler.

#include <exception>
#include <functional>

class QAction;
class QObject;

namespace zeb {

using ErrorHandler = std::function<void(std::exception_ptr)>;

// Installs the handler and returns the previous one. Without one, an error is shown by the
// error display (ErrorDisplay.h) in the application's font.
ErrorHandler SetErrorHandler(ErrorHandler handler);
void HandleError(std::exception_ptr error);

// Runs a command at the boundary; false when it failed (its error has been handled).
bool RunCommand(const std::function<void()>& command);

// Runs the command at the boundary each time the action is triggered (while `context` lives).
void ConnectCommand(QAction* action, QObject* context, std::function<void()> command);

} // namespace zeb
