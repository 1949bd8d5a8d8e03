#include "app/OneCopy.h"

#include "lib/Lib.h"
#include "lib/Platform.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

constexpr int WaitMs = 3000;
const QByteArray Request = "front\n";

// The name the copies on folder meet under: one for each folder, whatever the
// way it was written.
void bringToFront(QWidget* window) {
    // A window not shown yet (the question before the first page) stays so.
    if (window->isVisible()) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        window->activateWindow();
    }
    // The dialog that is up stays over the window, and keeps the keyboard.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

// Who holds the lock, for a person who looks at the file: never read back.
QByteArray holder() {
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           QHostInfo::localHostName().toUtf8() + '\n';
}

// Why a lock file could not be opened: the folder, the file or the right.
OneCopy::Lock notOpened(const QString& path) {
    if (!QFileInfo(path).absoluteDir().exists())
        return OneCopy::Lock::NoFolder;
    return QFileInfo::exists(path) ? OneCopy::Lock::Unknown : OneCopy::Lock::Unwritable;
}

} // namespace

OneCopy::OneCopy(const QString& folder)
    : m_path(QDir(folder).filePath(QStringLiteral("gozidar.lock"))), m_name(meetingName(folder)) {}

#ifdef Q_OS_WIN

OneCopy::~OneCopy() {
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

OneCopy::Lock OneCopy::take() {
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) // a file of another's, or read-only, locks as well
        h = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return notOpened(m_path);
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(h);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::Held
                                                                          : Lock::Unknown;
    }
    m_handle = reinterpret_cast<qintptr>(h);
    return Lock::Ours;
}

#else

OneCopy::~OneCopy() {
    if (m_handle != -1)
        ::close(int(m_handle)); // the lock goes with it; the file stays for the next copy
}

OneCopy::Lock OneCopy::take() {
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) // a file of another's, or read-only, locks as well
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return notOpened(m_path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::Held : Lock::Unknown;
    }
    m_handle = fd;
    const QByteArray who = holder();
    // Nothing depends on it: a full disk leaves it empty, and the lock held.
    [[maybe_unused]] const bool written =
        ::ftruncate(fd, 0) == 0 && ::write(fd, who.constData(), size_t(who.size())) > 0;
    return Lock::Ours;
}

#endif

bool OneCopy::claim() {
    switch (Platform::claimCopy()) {
    case Platform::Copy::Held:
        return true;
    case Platform::Copy::InAnotherTab:
        TLib::Message(Platform::inAnotherTab(), IMsgType::Information, IMsgButton::Ok);
        return false;
    case Platform::Copy::ByLockFile:
        break;
    }
    switch (take()) {
    case Lock::Ours:
        // The lock is ours: a name left by a copy that died is ours too.
        QLocalServer::removeServer(m_name);
        m_server.listen(m_name);
        return true;
    case Lock::NoFolder:
        return true;
    case Lock::Unwritable:
        TLib::Message(cannotLock(), IMsgType::Error, IMsgButton::Ok);
        return false;
    case Lock::Unknown:
        // A copy on this computer answers; only one elsewhere is for the voter to know.
        if (askRunningCopy() || !TLib::confirm(openElsewhere()))
            return false;
        m_server.listen(m_name);
        return true;
    case Lock::Held:
        break;
    }
    if (!askRunningCopy())
        TLib::Message(alreadyOpen(), IMsgType::Information, IMsgButton::Ok);
    return false;
}

bool OneCopy::askRunningCopy() const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(request(m_file));
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    // The running copy answers once its window is on its way to the front.
    return socket.waitForReadyRead(WaitMs) && socket.readAll().startsWith("ok");
}

QString OneCopy::meetingName(const QString& folder) {
    const QString path = QDir(folder).canonicalPath().isEmpty() ? QDir(folder).absolutePath()
                                                                : QDir(folder).canonicalPath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("gozidar-") + QString::fromLatin1(hash);
}

QByteArray OneCopy::request(const QString& file) {
    return file.isEmpty() ? Request : Request + "open " + file.toUtf8() + '\n';
}

QString OneCopy::fileOf(const QByteArray& request) {
    for (const QByteArray& line : request.split('\n'))
        if (line.startsWith("open "))
            return QString::fromUtf8(line.mid(5));
    return {};
}

void OneCopy::bringToFrontOnRequest(QWidget* window, std::function<void(const QString&)> open) {
    QObject::connect(&m_server, &QLocalServer::newConnection, window, [this, window, open] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             &QLocalSocket::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, window, [socket, window, open] {
                const QByteArray asked = socket->readAll();
                if (!asked.startsWith(Request.trimmed()))
                    return;
                bringToFront(window);
                socket->write("ok\n");
                socket->flush();
                // Offered once the later copy has its answer and has ended.
                if (const QString file = fileOf(asked); !file.isEmpty() && open)
                    QTimer::singleShot(0, window, [open, file] { open(file); });
            });
        }
    });
}

// Two short lines each: all the message dialog holds.
QString OneCopy::alreadyOpen() {
    return QStringLiteral("نرم افزار گزیدار هم\u200Cاکنون باز است؛ همان پنجره را به کار ببرید.");
}

QString OneCopy::cannotLock() {
    return QStringLiteral("دیسک پر است یا DB نوشتنی نیست؛\n"
                          "برنامه بی\u200Cقفل باز نمی\u200Cشود.");
}

QString OneCopy::openElsewhere() {
    return QStringLiteral("شاید گزیدار جای دیگری باز باشد.\n"
                          "اگر باز نیست، برنامه باز شود؟");
}
