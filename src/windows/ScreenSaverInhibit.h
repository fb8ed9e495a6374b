#pragma once
// Keeps the screen saver (and the screen lock that follows it) away while a respondent works on
// the questionnaire, and allows it again afterwards.
//
// In the order tried:
//   1. the desktop's screen-saver service on the session bus, org.freedesktop.ScreenSaver
//      (Inhibit / UnInhibit with the cookie it returns): KDE, Xfce, LXQt, Cinnamon, MATE;
//   2. the GNOME session manager, org.gnome.SessionManager (Inhibit with the idle flag /
//      Uninhibit);
//   3. on X11 without either: the X server's own screen-saver timer is reset at short intervals
//      (the core ForceScreenSaver request with Reset), which also holds off display power
//      saving;
//   4. otherwise nothing can be done (a Wayland desktop without a service): the administration
//      goes on and the desktop's idle rules stand.
// A service that does not answer within a second counts as absent, so that the window never
// waits on a hung bus.

#include <QObject>
#include <QString>
#include <QTimer>

namespace zeb {

class TScreenSaverInhibit : public QObject {
public:
    enum class Method { None, FreedesktopService, GnomeSession, X11Reset };

    // Inhibits at once; `windowId` is the native window the inhibition is for (0 when unknown).
    explicit TScreenSaverInhibit(const QString& reason, unsigned windowId = 0);
    // Allows the screen saver again.
    ~TScreenSaverInhibit() override;

    Method Used() const { return m_method; }

    // How often the X11 fallback resets the timer; tests shorten it.
    static void SetResetInterval(int milliseconds);

private:
    bool InhibitOverBus(const QString& reason, unsigned windowId);
    void ResetX11ScreenSaver();

    Method m_method = Method::None;
    unsigned m_cookie = 0;
    QTimer m_resetTimer;
};

} // namespace zeb
