#include "data/Backups.h"

#include "data/Connection.h"
#include "data/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace Backups {

namespace {

const QString Prefix = QStringLiteral("gozidar-");
const QString Suffix = QStringLiteral(".db");

// The copies, oldest first: their names sort by date.
QStringList copies() {
    return QDir(folder()).entryList({Prefix + u'*' + Suffix}, QDir::Files, QDir::Name);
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

QString makeDaily(QDate today) {
    QDir().mkpath(folder());
    const QString target =
        QDir(folder()).filePath(Prefix + today.toString(QStringLiteral("yyyy-MM-dd")) + Suffix);
    if (QFile::exists(target))
        return {};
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
    QStringList all = copies();
    while (all.size() > Kept)
        QFile::remove(QDir(folder()).filePath(all.takeFirst()));
    return target;
}

QString newestSound() {
    QStringList all = copies();
    while (!all.isEmpty()) {
        const QString path = QDir(folder()).filePath(all.takeLast());
        if (sound(path))
            return path;
    }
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
