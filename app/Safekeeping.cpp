#include "app/Safekeeping.h"

#include "data/Backups.h"
#include "data/Connection.h"
#include "lib/Application.h"
#include "lib/Lib.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <thread>
#include <utility>

namespace {

// The message dialog holds two short lines: what happened and the question;
// the damaged file kept aside is said after, and in the README.
QString offer(const QString& copy) {
    const QString what = QFileInfo::exists(Connection::databasePath())
                             ? QStringLiteral("پایگاه داده آسیب دیده است.")
                             : QStringLiteral("پایگاه داده پیدا نشد.");
    // The copy's own day, in the Iranian calendar, as the report gives it.
    return what + QStringLiteral(" نسخه پشتیبان %1 برگردانده شود؟")
                      .arg(Report::jalaliDate(Backups::madeAt(copy).date()));
}

// The database's time of change as the program started: no copy before the
// voter's first change.
QDateTime& startedAs() {
    static QDateTime time;
    return time;
}

QDateTime changed() {
    return QFileInfo(Connection::databasePath()).lastModified();
}

// A copy when one is due; a copy that cannot be made is said as any database error.
void copyIfDue(Backups::When when) {
    if (changed() == startedAs())
        return;
    try {
        Backups::makeIfDue(QDateTime::currentDateTime(), when);
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
}

QString restored(const QString& aside) {
    return aside.isEmpty()
               ? QStringLiteral("نسخه پشتیبان برگردانده شد.")
               : QStringLiteral("نسخه پشتیبان برگردانده شد و فایل آسیب\u200Cدیده کنار گذاشته شد.");
}

} // namespace

QString whereDataLives(const DbFolder::Choice& choice) {
    // Two short lines, all the message dialog holds: why, then the folder.
    QString why;
    switch (choice.why) {
    case DbFolder::Why::Same:
        return {};
    case DbFolder::Why::NotWritable:
        why = QStringLiteral("پوشه DB نوشتنی نیست؛ داده\u200Cهای شما در:");
        break;
    case DbFolder::Why::OwnNewer:
        why = QStringLiteral("داده\u200Cهای شما که تازه\u200Cترند، همچنان در:");
        break;
    case DbFolder::Why::BesideNewer:
        why = QStringLiteral("پوشه DB تازه\u200Cتر است؛ داده\u200Cها از این پس در:");
        break;
    case DbFolder::Why::OwnRenewed:
        why = QStringLiteral("پوشه DB تازه\u200Cتر ولی نوشتنی نیست؛ نسخه آن در:");
        break;
    }
    // The folder left to right, whole within the line, the home folder as "~".
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(choice.folder));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (folder.startsWith(home + QDir::separator()))
        folder = u'~' + folder.mid(home.size());
    return why + QStringLiteral("\n\u2066%1\u2069").arg(folder);
}

void tellWhereDataLives(const DbFolder::Choice& choice) {
    if (choice.why != DbFolder::Why::Same)
        TLib::Message(whereDataLives(choice), IMsgType::Information, IMsgButton::Ok);
    DbFolder::remember(choice);
}

namespace {

// What follows the check: the offer of a copy for a database found damaged.
void actOnCheck(bool sound, const QDateTime& now) {
    try {
        if (sound)
            return;
        const QString copy = Backups::newestSound(now);
        if (copy.isEmpty() || !TLib::confirm(offer(copy)))
            return;
        TLib::Message(restored(Backups::restore(copy)), IMsgType::Information, IMsgButton::Ok);
    } catch (const DbError& e) {
        Application::reportError(e.text());
    }
}

// The check started at start-up: on its own connection, on its own thread.
struct Check {
    enum class State { None, Running, Offering, Done } state = State::None;
    std::thread thread;
    bool sound = false; // written by the thread, read once it is joined
    QDateTime now;
    QList<std::function<void()>> waiting;
};

Check& check() {
    static Check c;
    return c;
}

// On the program's thread, once the check is done: the offer, then what waited.
void checked() {
    Check& c = check();
    if (c.thread.joinable()) // not yet joined as the program ended
        c.thread.join();
    c.state = Check::State::Offering; // its question runs the event loop: the splash may end
    actOnCheck(c.sound, c.now);
    c.state = Check::State::Done;
    for (const std::function<void()>& then : std::exchange(c.waiting, {}))
        then();
}

} // namespace

void keepSafe(const QDateTime& now) {
    actOnCheck(Backups::sound(Connection::databasePath()), now);
}

void checkWhileStarting(const QDateTime& now) {
    Check& c = check();
    c.now = now;
    c.state = Check::State::Running;
    c.thread = std::thread([path = Connection::databasePath()] {
        try {
            check().sound = Backups::sound(path);
        } catch (const DbError&) {
            check().sound = false; // as a database that cannot be read
        }
        QMetaObject::invokeMethod(qApp, &checked, Qt::QueuedConnection);
    });
    // Ended with the program: the check is not left running under it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        if (check().thread.joinable())
            check().thread.join();
    });
}

void afterTheCheck(const std::function<void()>& then) {
    Check& c = check();
    if (c.state == Check::State::None || c.state == Check::State::Done)
        return then();
    c.waiting << then;
}

void keepCopiesOfWork() {
    startedAs() = changed();
    // Once the next page is up and painted, never in its way.
    TLib::setAfterPageLeft([] {
        QTimer::singleShot(AfterPageLeftMs, qApp, [] { copyIfDue(Backups::When::PageLeft); });
    });
}

void copyOnClosing() {
    copyIfDue(Backups::When::Closing);
}
