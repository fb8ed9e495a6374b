#pragma once
// The application object. Its event delivery is the last net of the command boundary
// (ui/CommandBoundary.h): an exception thrown inside any event that no command wrapper caught
// (a key press inside a widget, a timer) never crosses Qt's event loop; it goes to the one error
// handler, and the program goes on.

#include <QApplication>

namespace zeb {

class ZebApplication : public QApplication {
public:
    ZebApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zeb
