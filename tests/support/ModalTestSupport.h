#pragma once
// Helpers for tests of modal windows under a real Qt event loop: run the loop for a while, until
// something holds or until an idle pass has run, act inside the next modal window once it is up,
// and make sure a failing test ends instead of waiting for ever on a window nobody closes.

#include "ui/Idle.h"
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

// Runs a real event loop until `done` holds (checked every millisecond) or `ms` have passed;
// returns whether it held. The waiting form of RunLoop: a check of what an idle pass does
// asserts on this rather than on a fixed wait, which a loaded machine can outrun.
inline bool RunLoopUntil(const std::function<bool()>& done, int ms = 5000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Runs a real event loop until an idle pass has run after this call (false when none came
// within `ms`): whatever the pass decides from the state as it stands now has been decided, so
// a check that something did NOT happen can follow.
inline bool RunIdlePass(int ms = 5000)
{
    const long before = IdleDriver::Instance().Passes();
    return RunLoopUntil([before] { return IdleDriver::Instance().Passes() > before; }, ms);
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
