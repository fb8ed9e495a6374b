#include "KeyboardGrab.h"

#include "platform/KeyboardHook.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdio>

namespace zeb {

namespace {

bool DisplayCanGrab() { return QGuiApplication::platformName() == "xcb"; }

} // namespace

TKeyboardGrab& TKeyboardGrab::Instance()
{
    static TKeyboardGrab* grab = new TKeyboardGrab;
    return *grab;
}

TKeyboardGrab::TKeyboardGrab()
{
    m_retry.setInterval(100);
    connect(&m_retry, &QTimer::timeout, this, &TKeyboardGrab::TryGrab);
}

void TKeyboardGrab::Start()
{
    if (m_active)
        return;
    m_active = true;
    if (!DisplayCanGrab()) {
        if (QGuiApplication::platformName().startsWith("wayland"))
            std::fprintf(stderr, "zeb: this Wayland desktop does not let programs hold the keyboard; "
                                 "its own shortcuts stay active during the administration\n");
        return;
    }
    m_focusWatch = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TKeyboardGrab::Follow);
    Follow(QGuiApplication::focusWindow());
}

void TKeyboardGrab::Stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_retry.stop();
    disconnect(m_focusWatch);
    // One ungrab ends the connection's grab, whichever of its windows holds it; a grab window
    // already gone took its grab with it.
    if (m_held && m_window)
        m_window->setKeyboardGrabEnabled(false);
    m_held = false;
    m_window = nullptr;
}

void TKeyboardGrab::Follow(QWindow* window)
{
    // Losing the focus to another program keeps the grab where it is: the keys still come here.
    if (!window)
        return;
    m_window = window;
    m_held = false;
    TryGrab();
}

void TKeyboardGrab::TryGrab()
{
    if (!m_active || !m_window) {
        m_retry.stop();
        return;
    }
    m_held = m_window->isExposed() && m_window->setKeyboardGrabEnabled(true);
    if (m_held)
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
}

void UseKeyboardGrabLock()
{
    if (HasKeyboardLock())
        return;
    SetKeyboardLock({[](int) { TKeyboardGrab::Instance().Start(); }, [] { TKeyboardGrab::Instance().Stop(); }});
}

} // namespace zeb
