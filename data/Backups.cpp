#include "data/Backups.h"

#include "data/Connection.h"
#include "data/Failure.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace Backups {

namespace {

const QString Prefix = QStringLiteral("gozidar-");
const QString Suffix = QStringLiteral(".db");

// The copies, in no order.
QStringList copies() {
    QStringList all;
    for (const QString& name : QDir(folder()).entryList({Prefix + u'*' + Suffix}, QDir::Files))
        all << QDir(folder()).filePath(name);
    return all;
}

// A connection of its own on path, closed when it goes.
struct Handle {
    sqlite3* db = nullptr;
    Handle(const QString& path, int flags) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    }
    ~Handle() { sqlite3_close_v2(db); }
    bool ok() const { return db && sqlite3_errcode(db) == SQLITE_OK; }
};

// The first column of the one row of sql, as text; empty on any failure.
QString single(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

[[noreturn]] void failed(const QString& what) {
    report(Says::BackupFailed, what);
}

// A free name beside path for a file put aside.
QString asideName(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(name); ++n)
        name = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return name;
}

} // namespace

QString folder() {
    return QDir(Connection::folder()).filePath(QStringLiteral("backups"));
}

bool sound(const QString& path) {
    if (!QFile::exists(path))
        return false;
    // Read and write, never create: a journal left by a write that was cut
    // off is rolled back first, as the program's own connection would.
    Handle h(path, SQLITE_OPEN_READWRITE);
    return h.ok() && single(h.db, "PRAGMA quick_check") == QLatin1String("ok") &&
           single(h.db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                        "AND name = 'Users'") == QLatin1String("1");
}

QDateTime madeAt(const QString& copy) {
    return QFileInfo(copy).lastModified();
}

QStringList byAge(const QDateTime& now) {
    QList<std::pair<QDateTime, QString>> dated;
    for (const QString& copy : copies())
        dated.append({madeAt(copy), copy});
    // Newest first; one from the future after all the others.
    std::sort(dated.begin(), dated.end(), [&now](const auto& a, const auto& b) {
        const bool aLater = a.first > now, bLater = b.first > now;
        return aLater != bLater ? bLater : a.first > b.first;
    });
    QStringList out;
    for (const auto& [time, copy] : dated)
        out << copy;
    return out;
}

namespace {

// The newest copy of each of the last KeptDays days; the others go.
void prune(const QDateTime& now) {
    QList<QDate> days;
    for (const QString& copy : byAge(now)) {
        const QDateTime made = madeAt(copy);
        const QDate day = made.date();
        if (made <= now && !days.contains(day) && days.size() < KeptDays)
            days << day;
        else
            QFile::remove(copy);
    }
}

// Whether the database has changed since the newest copy, and that copy is
// an hour old or more, or the program is closing (the copy then takes the
// place of the day's newest).
bool due(const QDateTime& now, When when) {
    const QStringList all = byAge(now);
    if (all.isEmpty() || madeAt(all.first()) > now)
        return true;
    const QDateTime newest = madeAt(all.first());
    return (when == When::Closing || newest.secsTo(now) >= MinimumGapSecs) &&
           QFileInfo(Connection::databasePath()).lastModified() > newest;
}

} // namespace

QString makeIfDue(const QDateTime& now, When when) {
    if (!due(now, when) || !sound(Connection::databasePath()))
        return {};
    QDir().mkpath(folder());
    QString target = QDir(folder()).filePath(
        Prefix + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + Suffix);
    for (int n = 2; QFile::exists(target); ++n)
        target =
            QDir(folder()).filePath(Prefix + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss-")) +
                                    QString::number(n) + Suffix);
    // Into a file of its own name first, so that a half-made copy is never one.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    {
        Handle from(Connection::databasePath(), SQLITE_OPEN_READONLY);
        Handle to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!from.ok() || !to.ok())
            failed(part);
        sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!b)
            failed(QString::fromUtf8(sqlite3_errmsg(to.db)));
        sqlite3_backup_step(b, -1);
        if (sqlite3_backup_finish(b) != SQLITE_OK)
            failed(QString::fromUtf8(sqlite3_errmsg(to.db)));
    }
    if (!QFile::rename(part, target))
        failed(target);
    // Its own time: the moment it was made.
    if (QFile f(target);
        !f.open(QIODevice::ReadWrite) || !f.setFileTime(now, QFileDevice::FileModificationTime))
        failed(target);
    prune(now);
    return target;
}

QString newestSound(const QDateTime& now) {
    for (const QString& copy : byAge(now))
        if (sound(copy))
            return copy;
    return {};
}

QString restore(const QString& copy) {
    Connection::close();
    const QString path = Connection::databasePath();
    QString aside;
    if (QFile::exists(path)) {
        aside = asideName(path);
        if (!QFile::rename(path, aside))
            failed(path);
        // A journal left beside it belongs to it, never to the copy.
        for (const char* tail : {"-journal", "-wal", "-shm"})
            if (QFile::exists(path + QLatin1String(tail)))
                QFile::rename(path + QLatin1String(tail), aside + QLatin1String(tail));
    }
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(copy, part) || !QFile::rename(part, path))
        failed(copy);
    return aside;
}

} // namespace Backups
