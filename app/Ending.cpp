#include "app/Ending.h"

#include "app/Safekeeping.h"
#include "lib/Page.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QSessionManager>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>
#endif

void storeWhatIsTyped() {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (TPage* page : window->findChildren<TPage*>())
            if (!page->isHidden())
                page->leavePage();
}

namespace {

#ifdef Q_OS_WIN

// The session's end comes as messages to the windows: stored while it asks,
// and again, with the last copy, as it ends, since nothing runs after.
class SessionEnd : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION) {
            storeWhatIsTyped();
        } else if (msg->message == WM_ENDSESSION && msg->wParam) {
            storeWhatIsTyped();
            copyOnClosing();
        }
        return false; // Qt answers the system as it does
    }
};

// A console closed, or Ctrl+C in it: on a thread of the system's, which
// waits while the message loop stores and ends.
BOOL WINAPI consoleEnds(DWORD) {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            storeWhatIsTyped();
            QCoreApplication::quit();
        },
        Qt::BlockingQueuedConnection);
    return TRUE;
}

void listen() {
    static SessionEnd filter;
    qApp->installNativeEventFilter(&filter);
    SetConsoleCtrlHandler(consoleEnds, TRUE);
}

#else

// The signal only writes a byte (all a handler may do); the message loop
// reads it and ends the program.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void listen() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit(); // the pages store what is typed as it ends
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

#endif

} // namespace

void endWithTheSession() {
    listen();
    // A logout: what is typed is stored while the session asks.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager&) { storeWhatIsTyped(); });
}
