#include "app/OneCopy.h"

#include "lib/Lib.h"
#include "lib/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QWidget>

namespace {

constexpr int WaitMs = 3000;
const QByteArray Request = "front\n";

// The name the copies on folder meet under: one for each folder, whatever the
// way it was written.
QString meetingName(const QString& folder) {
    const QString path = QDir(folder).canonicalPath().isEmpty() ? QDir(folder).absolutePath()
                                                                : QDir(folder).canonicalPath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("gozidar-") + QString::fromLatin1(hash);
}

void bringToFront(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

OneCopy::OneCopy(const QString& folder)
    : m_lock(QDir(folder).filePath(QStringLiteral("gozidar.lock"))), m_name(meetingName(folder)) {
    // Never stale by age: only a lock whose owner has died is taken over.
    m_lock.setStaleLockTime(0);
}

bool OneCopy::claim() {
    switch (Platform::claimCopy()) {
    case Platform::Copy::Held:
        return true;
    case Platform::Copy::OpenElsewhere:
        TLib::Message(alreadyOpen(), IMsgType::Information, IMsgButton::Ok);
        return false;
    case Platform::Copy::ByLockFile:
        break;
    }
    if (m_lock.tryLock(0)) {
        // The lock is ours: a name left by a copy that died is ours too.
        QLocalServer::removeServer(m_name);
        m_server.listen(m_name);
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return true;
    if (!askRunningCopy())
        TLib::Message(alreadyOpen(), IMsgType::Information, IMsgButton::Ok);
    return false;
}

bool OneCopy::askRunningCopy() const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    // The running copy answers once its window is on its way to the front.
    return socket.waitForReadyRead(WaitMs) && socket.readAll().startsWith("ok");
}

void OneCopy::bringToFrontOnRequest(QWidget* window) {
    QObject::connect(&m_server, &QLocalServer::newConnection, window, [this, window] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             &QLocalSocket::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, window, [socket, window] {
                if (!socket->readAll().startsWith(Request.trimmed()))
                    return;
                bringToFront(window);
                socket->write("ok\n");
                socket->flush();
            });
        }
    });
}

QString OneCopy::alreadyOpen() {
    return Platform::openElsewhere();
}
