#pragma once
// The application object. It is the command boundary of the program: an exception thrown by an
// operation inside any event (a menu command, a button, an idle pass) never crosses Qt's event
// loop; it is handed to the one error handler, and the window that started the operation stays
// usable. A silent abort (the user declined to retry) is dropped without a word.

#include <QApplication>

#include <exception>
#include <functional>

namespace zeb {

class ZebApplication : public QApplication {
public:
    ZebApplication(int& argc, char** argv);

    // Receives every exception that reaches the event loop.
    void SetErrorHandler(std::function<void(std::exception_ptr)> handler) { m_errorHandler = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(std::exception_ptr)> m_errorHandler;
};

} // namespace zeb
