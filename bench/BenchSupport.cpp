/*
 * Times work, drives the Qt event loop by hand and runs helper processes for the benchmark's
 * cases. settle is the common step: clear and waitUntilPainted end with it, and typeNewWeight uses
 * it after moving the focus. child pairs with the modes of this same executable that print one
 * line of numbers, and XServer can supply the display such a child draws on. Most failures end the
 * process through qFatal, but a missing X server only leaves the display empty.
 */
#include "bench/BenchSupport.h"

#include "lib/NumericEdit.h"
#include "lib/Page.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace BenchSupport {

// Counts only what work does before it returns, so work must call settle itself if painting is to
// be included. 2,500,000 ns come back as 2.5.
double timed(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

void settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        // processEvents does not carry out deleteLater by itself, so these events are sent
        // explicitly. The second round catches work that the first round's deletions posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents(); // laid out and painted
}

namespace {

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:"), in MB.
double statusMegabytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM: 51200 kB" is cut to "51200 kB", and its first part gives 51200 / 1024
    // = 50 MB. An absent field gives 0.
    const qsizetype length = qsizetype(qstrlen(field));
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

} // namespace

double peakMegabytes() {
    // This mark does not drop when memory is freed, so a case that wants its own peak needs its
    // own process.
    return statusMegabytes("VmHWM:");
}

double residentMegabytes() {
    return statusMegabytes("VmRSS:");
}

// window is declared before panel and so exists when panel is created as its child; it also
// deletes panel.
Host::Host() : panel(new QWidget(&window)) {
    window.resize(800, 610);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedSize(800, 610);
    panel->setLayoutDirection(Qt::RightToLeft);
    window.show();
    // Key and focus handling depend on an active window; failing to get one only warns.
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the bench window did not become active");
}

TPage* Host::page() const {
    return panel->findChild<TPage*>(QString(), Qt::FindDirectChildrenOnly);
}

void Host::clear() {
    // Deleting a page takes it out of the panel at once, so the loop ends when none is left.
    while (TPage* p = page())
        delete p;
    settle();
}

QList<double> child(const QStringList& arguments, double* launchedMs, const QString& display) {
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Overrides the platform the child would otherwise inherit from this process.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
    }
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForStarted(30000) || !p.waitForReadyRead(60000))
        qFatal("the child run did not report: %s", p.readAllStandardError().constData());
    // Read as soon as output arrives, so the child's shutdown is not part of the launch time.
    if (launchedMs)
        *launchedMs = clock.nsecsElapsed() / 1e6;
    const QByteArray line = p.readLine();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("the child run failed: %s", p.readAllStandardError().constData());
    QList<double> numbers;
    for (const QByteArray& n : line.trimmed().split(' '))
        numbers << n.toDouble();
    return numbers;
}

void waitUntilPainted(QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    // The window handle is null until the native window exists, so it is tested before the
    // exposure.
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        if (clock.elapsed() > 20000)
            qFatal("the window was never shown");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    settle();
}

XServer::XServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    m_process = new QProcess;
    // The server writes the display number it took to its standard output.
    m_process->start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_process->waitForStarted(10000))
        return;
    QByteArray number;
    // The number may arrive in pieces, so reading goes on until the newline: "99\n" becomes ":99".
    while (!number.endsWith('\n') && m_process->waitForReadyRead(10000))
        number += m_process->readAllStandardOutput();
    if (!number.trimmed().isEmpty())
        m_display = u':' + QString::fromLatin1(number.trimmed());
}

XServer::~XServer() {
    if (!m_process)
        return;
    // Asks the server to end and kills it only if it is still running after five seconds.
    m_process->terminate();
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished(5000);
    delete m_process;
}

int runsFor(double ms, int normal) {
    // With normal 11, a run of 2000 ms gives 1, 600 ms gives 3 and 400 ms gives 11; a smaller
    // normal is never raised to 3.
    return ms > 1500 ? 1 : ms > 400 ? std::min(normal, 3) : normal;
}

QString folder(const QString& root, const char* name) {
    return QDir(root).filePath(QString::fromLatin1(name) + QStringLiteral("/DB"));
}

QWidget* typeNewWeight(QWidget* panel, int round) {
    QList<NumericEdit*> boxes;
    for (NumericEdit* box : panel->findChildren<NumericEdit*>())
        if (box->objectName().startsWith(QLatin1String("NE")) && box->isVisible())
            boxes << box;
    if (boxes.isEmpty())
        qFatal("no weight box on the result page");
    // Wraps around: with two boxes, rounds 0, 1, 2 pick the first, the second and the first again.
    NumericEdit* box = boxes.at(round % boxes.size());
    box->setFocus(Qt::MouseFocusReason);
    settle();
    // Adding 7 modulo 21 stays within 0 to 20 and always changes a weight in that range: 18
    // becomes 4, and an empty box becomes 7.
    box->setText(QString::number((box->value().value_or(0) + 7) % 21));
    return box;
}

} // namespace BenchSupport
