#pragma once
// One running copy per user and version. The first copy listens on a local socket in the
// abstract namespace, named after the user, the main window's caption (another version has
// another caption and runs side by side) and the settings file. A second copy connects, asks the first to restore and
// raise its main window, and ends. An abstract socket disappears with its process, so a crashed
// copy never blocks the next start, and there is no file to race for.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace zeb {

class SingleInstance : public QObject {
public:
    // The socket name for a caption and the current user.
    static QString SocketName(const QString& caption);

    // True when another copy with this caption runs; it has then been asked to come forward.
    static bool FindRunningInstance(const QString& caption);

    // Starts listening; `bringForward` runs when another copy asks. Returns false when another
    // copy got there first (a start at the same moment): the caller then ends like a second copy.
    bool Listen(const QString& caption, std::function<void()> bringForward);

private:
    QLocalServer* m_server = nullptr;
    std::function<void()> m_bringForward;
};

} // namespace zeb
