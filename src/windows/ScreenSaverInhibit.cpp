/*
 * Implements the inhibitor. The constructor tries the freedesktop screen-saver service and then
 * the GNOME session manager over the session bus, and records the first that returns a cookie. If
 * both fail on an X11 platform, it resets the X server's screen-saver timer at once and again on
 * every timer tick. The destructor calls Uninhibit only for the bus methods, using the stored
 * method and cookie; the X11 path just stops its timer. Every bus call blocks for at most
 * BusTimeoutMs.
 */
#include "ScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <optional>

namespace zeb {

namespace {

// A blocking call that gets no reply within this time yields an error message, which CallInhibit
// treats as a failure.
constexpr int BusTimeoutMs = 1000;
// Shared by all instances and read only when the X11 fallback starts its timer, so
// SetResetInterval affects only objects constructed after it.
int g_resetIntervalMs = 20000;

const QString FreedesktopService = "org.freedesktop.ScreenSaver";
const QString FreedesktopPath = "/org/freedesktop/ScreenSaver";
const QString GnomeService = "org.gnome.SessionManager";
const QString GnomePath = "/org/gnome/SessionManager";
// GNOME's inhibit flag for "the session is idle" (screen saver and blanking).
constexpr unsigned GnomeInhibitIdle = 8;

bool ServiceRunning(const QDBusConnection& bus, const QString& service)
{
    const QDBusConnectionInterface* names = bus.interface();
    return names && names->isServiceRegistered(service).value();
}

// The cookie of a successful Inhibit call, or nothing.
std::optional<unsigned> CallInhibit(QDBusConnection& bus, const QString& service, const QString& path,
                                   const QList<QVariant>& arguments)
{
    // For both services used here, the interface name is the same as the service name.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, "Inhibit");
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, BusTimeoutMs);
    // An error reply, a timeout or a reply without arguments all fail, and so does a first
    // argument that does not convert to unsigned.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const unsigned cookie = reply.arguments().first().toUInt(&ok);
    return ok ? std::optional<unsigned>(cookie) : std::nullopt;
}

xcb_connection_t* X11Connection()
{
    // Only the xcb platform plugin has an X connection; on any other platform the fallback is
    // skipped and the method stays None.
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void TScreenSaverInhibit::SetResetInterval(int milliseconds) { g_resetIntervalMs = milliseconds; }

TScreenSaverInhibit::TScreenSaverInhibit(const QString& reason, unsigned windowId)
{
    // A bus inhibition returns before the X11 path, so at most one method is ever active.
    if (InhibitOverBus(reason, windowId))
        return;
    if (X11Connection()) {
        m_method = Method::X11Reset;
        // Resets once straight away, so that the first interval starts from a fresh idle
        // countdown.
        ResetX11ScreenSaver();
        connect(&m_resetTimer, &QTimer::timeout, this, &TScreenSaverInhibit::ResetX11ScreenSaver);
        m_resetTimer.start(g_resetIntervalMs);
    }
}

TScreenSaverInhibit::~TScreenSaverInhibit()
{
    m_resetTimer.stop();
    // With X11Reset or None there is nothing to undo over the bus.
    if (m_method != Method::FreedesktopService && m_method != Method::GnomeSession)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool gnome = m_method == Method::GnomeSession;
    const QString service = gnome ? GnomeService : FreedesktopService;
    QDBusMessage call = QDBusMessage::createMethodCall(service, gnome ? GnomePath : FreedesktopPath, service,
                                                      gnome ? "Uninhibit" : "UnInhibit");
    call.setArguments({QVariant::fromValue(m_cookie)});
    // The reply is ignored, and the cookie is left as it was.
    bus.call(call, QDBus::Block, BusTimeoutMs);
}

bool TScreenSaverInhibit::InhibitOverBus(const QString& reason, unsigned windowId)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus neither service is tried, and the constructor moves on to X11.
    if (!bus.isConnected())
        return false;
    const QString application = QGuiApplication::applicationName();
    if (ServiceRunning(bus, FreedesktopService)) {
        if (const auto cookie = CallInhibit(bus, FreedesktopService, FreedesktopPath, {application, reason})) {
            m_method = Method::FreedesktopService;
            m_cookie = *cookie;
            return true;
        }
    }
    if (ServiceRunning(bus, GnomeService)) {
        // GNOME takes the application, the window id (0 when unknown), the reason and the flag
        // bits, in that order; freedesktop takes only the application and the reason.
        if (const auto cookie = CallInhibit(bus, GnomeService, GnomePath,
                                            {application, QVariant::fromValue(windowId), reason,
                                             QVariant::fromValue(GnomeInhibitIdle)})) {
            m_method = Method::GnomeSession;
            m_cookie = *cookie;
            return true;
        }
    }
    return false;
}

void TScreenSaverInhibit::ResetX11ScreenSaver()
{
    if (xcb_connection_t* connection = X11Connection()) {
        // The reset restarts the server's idle countdown; xcb buffers requests, so the flush sends
        // it now.
        xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
        xcb_flush(connection);
    }
}

} // namespace zeb
