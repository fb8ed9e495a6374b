#pragma once
// The application's idle moment, as the program's windows expect it: one idle pass each time
// the event queue has emptied after something happened, never a timer loop, so that an idle
// program uses no CPU.
//
// How: the event dispatcher announces that it is about to block (aboutToBlock). If any event
// was delivered since the last pass, or the last pass asked for another one, one idle event is
// posted; delivering it runs the current handler once. Events the pass itself causes (a repaint
// after a state change) lead to at most one more pass, which finds nothing to change. Passes also
// run inside modal loops, so a dialog opened by an idle action is itself served (unattended
// confirmation relies on that).
//
// Modal windows that need their own periodic work swap the handler with ScopedIdleHandler while
// they exist and put the previous one back when they are destroyed.

#include <QObject>

#include <functional>

namespace zeb {

// Returns true when the pass is done, false to ask for another pass right away.
using IdleHandler = std::function<bool()>;

class IdleDriver : public QObject {
public:
    // The driver of the running application (created on first use).
    static IdleDriver& Instance();

    // Installs a handler and returns the previous one (an empty handler: idle passes do nothing).
    IdleHandler SetHandler(IdleHandler handler);
    const IdleHandler& Handler() const { return m_handler; }

    // Asks for a pass even if nothing happens.
    void RequestPass();

    // Passes run so far; lets tests see that an idle program sleeps.
    long Passes() const { return m_passes; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IdleDriver();
    void AboutToBlock();

    IdleHandler m_handler;
    bool m_activity = true;
    bool m_morePasses = false;
    bool m_posted = false;
    long m_passes = 0;
};

// Swaps in a handler for the lifetime of a modal window.
class ScopedIdleHandler {
public:
    explicit ScopedIdleHandler(IdleHandler handler);
    ~ScopedIdleHandler();
    ScopedIdleHandler(const ScopedIdleHandler&) = delete;
    ScopedIdleHandler& operator=(const ScopedIdleHandler&) = delete;

private:
    IdleHandler m_previous;
};

} // namespace zeb
