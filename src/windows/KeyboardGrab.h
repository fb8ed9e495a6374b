#pragma once
// The keyboard lock of the administration on the program's own display connection: while it is
// on, the keyboard is grabbed for the program's focused window, so that key presses (Alt+Tab,
// the Super key, the desktop's key bindings) reach the questionnaire instead of the desktop.
//
// The grab follows the focus from window to window of the program (the administration window,
// then a message or password form above it, then back), because on X11 a grabbed keyboard sends
// every key to the grab window alone and a form above it would otherwise get none. A grab that
// cannot be had yet (the window not yet mapped, another program holding the keyboard) is tried
// again every tenth of a second.
//
// What each display offers:
//   X11 (xcb)  an active keyboard grab: the desktop's shortcuts do not fire; the pointer stays
//              free, so a click on another window is answered by the administration window
//              coming back to the front (AdminForm.h).
//   Wayland    clients cannot grab the keyboard; the compositor keeps its own shortcuts
//              (switching windows, the overview, locking the screen). The lock asks for
//              nothing there and says so once on standard error; the window still comes back
//              to the front when the program is deactivated, as far as the compositor allows.
//   offscreen  nothing to grab.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace zeb {

class TKeyboardGrab : public QObject {
public:
    static TKeyboardGrab& Instance();

    void Start();
    void Stop();
    bool Active() const { return m_active; }
    // The window that holds the keyboard now, or nullptr while no grab is held.
    QWindow* GrabWindow() const { return m_held ? m_window.data() : nullptr; }

private:
    TKeyboardGrab();
    void Follow(QWindow* window);
    void TryGrab();

    bool m_active = false;
    bool m_held = false;
    QPointer<QWindow> m_window;
    QTimer m_retry;
    QMetaObject::Connection m_focusWatch;
};

// Makes the grab the keyboard lock behind InstallHook and RemoveHook (platform/KeyboardHook.h),
// unless another lock is set already.
void UseKeyboardGrabLock();

} // namespace zeb
