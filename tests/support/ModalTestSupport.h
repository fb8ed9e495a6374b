#pragma once
// Helpers for tests of modal windows under a real Qt event loop: run the loop for a while, act
// inside the next modal window once it is up, and make sure a failing test ends instead of
// waiting for ever on a window nobody closes.

#include "ui/SysModMessageForm.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace zeb::test {

// Runs a real event loop, which blocks when it has nothing to do (QTest::qWait polls instead),
// so that idle passes happen as they do in the program.
inline void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls `action` from inside the modal loop of the next modal window of type T, once it is up.
template <class T>
void WhenModalOpens(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(window);
        }
    });
    timer->start();
}

// Presses button 1 of whatever system-modal form is still up after `ms`, and ends any other
// modal dialog with Rejected, again and again, in case one opens another. Scoped to one test.
class Watchdog {
public:
    explicit Watchdog(int ms)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* form = qobject_cast<TSysModMessageForm*>(QApplication::activeModalWidget()))
                form->Button1()->click();
            else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(QDialog::Rejected);
        });
        m_timer.start(ms);
    }

private:
    QTimer m_timer;
};

} // namespace zeb::test
