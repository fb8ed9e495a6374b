#include "ZebApplication.h"

#include <iostream>

namespace zeb {

ZebApplication::ZebApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZebApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_errorHandler) {
            m_errorHandler(std::current_exception());
        } else {
            try {
                throw;
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
            } catch (...) {
                std::cerr << "Unknown error\n";
            }
        }
        return true;
    }
}

} // namespace zeb
