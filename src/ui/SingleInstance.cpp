#include "SingleInstance.h"

#include "platform/Defaults.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zeb {

namespace {
constexpr int ConnectTimeoutMs = 1000;
const QByteArray RaiseRequest = "raise\n";
} // namespace

QString SingleInstance::SocketName(const QString& caption)
{
    // The settings file is part of the name: copies that keep their settings apart (another
    // common data folder) are separate installations and may run side by side.
    const QByteArray key = caption.toUtf8() + '\n' + QByteArray::fromStdString(SettingsFilePath());
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("zeb-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::FindRunningInstance(const QString& caption)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(SocketName(caption));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen(const QString& caption, std::function<void()> bringForward)
{
    m_bringForward = std::move(bringForward);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!m_server->listen(SocketName(caption)))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(RaiseRequest.trimmed()) && m_bringForward)
                    m_bringForward();
            });
        }
    });
    return true;
}

} // namespace zeb
