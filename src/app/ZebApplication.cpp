#include "ZebApplication.h"

#include "platform/ZebError.h"

#include <iostream>

namespace zeb {

ZebApplication::ZebApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZebApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(std::current_exception());
        return true;
    }
}

void ZebApplication::ReportException(std::exception_ptr error)
{
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (m_errorHandler)
        m_errorHandler(message);
    else
        std::cerr << message << "\n";
}

} // namespace zeb
