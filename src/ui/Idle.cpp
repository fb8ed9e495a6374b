/*
 * Turns the dispatcher's about-to-block moment into one low-priority idle event that runs the
 * current handler. Three flags link the app-wide event filter, AboutToBlock and event: activity
 * seen, another pass asked for, and an idle event already queued.
 */
#include "Idle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace zeb {

namespace {
const QEvent::Type IdleEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
}

IdleDriver& IdleDriver::Instance()
{
    static IdleDriver* driver = new IdleDriver;
    return *driver;
}

IdleDriver::IdleDriver()
{
    setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(this);
    // A direct connection runs AboutToBlock at the moment the dispatcher is about to sleep.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &IdleDriver::AboutToBlock, Qt::DirectConnection);
}

IdleHandler IdleDriver::SetHandler(IdleHandler handler)
{
    IdleHandler previous = std::move(m_handler);
    m_handler = std::move(handler);
    RequestPass();
    return previous;
}

void IdleDriver::RequestPass()
{
    m_morePasses = true;
    // wakeUp makes a sleeping dispatcher return, so aboutToBlock fires again and a pass is posted.
    QAbstractEventDispatcher::instance()->wakeUp();
}

bool IdleDriver::eventFilter(QObject* watched, QEvent* event)
{
    // The idle event is not counted as activity, or each pass would post the next.
    if (event->type() != IdleEventType)
        m_activity = true;
    return QObject::eventFilter(watched, event);
}

void IdleDriver::AboutToBlock()
{
    // m_posted keeps at most one idle event queued; m_activity starts true, so the first
    // about-to-block runs a pass.
    if (m_posted || !(m_activity || m_morePasses))
        return;
    m_posted = true;
    QCoreApplication::postEvent(this, new QEvent(IdleEventType), Qt::LowEventPriority);
}

bool IdleDriver::event(QEvent* event)
{
    if (event->type() != IdleEventType)
        return QObject::event(event);
    m_posted = false;
    m_activity = false;
    // The flags clear before the handler runs, so events the handler causes set m_activity again
    // and earn one more pass.
    m_morePasses = false;
    ++m_passes;
    if (m_handler) {
        // A copy: the handler may swap itself out (a modal window closing) while it runs.
        const IdleHandler handler = m_handler;
        if (!handler())
            m_morePasses = true;
    }
    return true;
}

ScopedIdleHandler::ScopedIdleHandler(IdleHandler handler)
    : m_previous(IdleDriver::Instance().SetHandler(std::move(handler)))
{
}

ScopedIdleHandler::~ScopedIdleHandler() { IdleDriver::Instance().SetHandler(std::move(m_previous)); }

} // namespace zeb
