#include "data/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

namespace {

const char* const ConnectionName = "gozidar";
QString dbFolder;

// What went wrong, in the user's words, for the engine's result codes that
// come from the file rather than from a statement; empty for the others.
QString problem(const QSqlError& error) {
    bool ok = false;
    const int extended = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return {};
    if (extended == 1544) // SQLITE_READONLY_DIRECTORY: no journal can be made beside the file
        return QStringLiteral("The DB folder is read-only: nothing can be stored in the "
                              "database inside it.");
    switch (extended & 0xFF) { // the primary code
    case 5:                    // SQLITE_BUSY
    case 6:                    // SQLITE_LOCKED
        return QStringLiteral("The database is locked: another program is using it. "
                              "Close that program and try again.");
    case 8: // SQLITE_READONLY
        return QStringLiteral("The database file is read-only: nothing can be stored in it.");
    case 3:  // SQLITE_PERM
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("The database file cannot be opened: check that it may be read "
                              "and written.");
    case 10: // SQLITE_IOERR
        return QStringLiteral("The database file cannot be read or written (a disk error).");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("The database file is damaged or is not a database of this "
                              "program.");
    case 13: // SQLITE_FULL
        return QStringLiteral("The disk is full: nothing more can be stored in the database.");
    default:
        return {};
    }
}

// The message names the problem, the engine's own words and the file.
[[noreturn]] void fail(const QString& what, const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString known = problem(error);
    throw DbError(QStringLiteral("%1\n%2\n%3")
                      .arg(known.isEmpty() ? what : known, text, Connection::databasePath()));
}

QSqlDatabase open() {
    QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
    if (db.isValid() && db.isOpen())
        return db;
    const QString path = Connection::databasePath();
    if (!QFileInfo(path).isFile()) {
        const QString missing = QDir(dbFolder).exists()
                                    ? QStringLiteral("The database file is missing:")
                                    : QStringLiteral("The DB folder is missing:");
        throw DbError(QStringLiteral("%1\n%2").arg(missing, path));
    }
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    // mode=rw: never create a database that is not there.
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open())
        fail(QStringLiteral("The database cannot be opened:"), db.lastError());
    QSqlQuery pragma(db);
    // A page cache of up to 16 MB: a ranking over thousands of candidates then
    // reads its scores from memory, not again from the file every time.
    for (const char* p :
         {"PRAGMA foreign_keys = ON", "PRAGMA synchronous = FULL", "PRAGMA cache_size = -16384"}) {
        if (!pragma.exec(QString::fromLatin1(p))) {
            QSqlError error = pragma.lastError();
            db.close();
            fail(QStringLiteral("The database cannot be read:"), error);
        }
    }
    return db;
}

} // namespace

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace Connection {

void setFolder(const QString& folder) {
    close();
    dbFolder = folder;
}

QString folder() {
    return dbFolder;
}

QString databasePath() {
    return QDir(dbFolder).filePath(QStringLiteral("gozidar.db"));
}

void close() {
    if (QSqlDatabase::contains(ConnectionName)) {
        QSqlDatabase::database(ConnectionName, false).close();
        QSqlDatabase::removeDatabase(ConnectionName);
    }
}

} // namespace Connection

Query::Query(const QString& sql, const QVariantList& values) : m_query(open()) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        fail(QStringLiteral("A statement failed:"), m_query.lastError());
    for (const QVariant& v : values)
        m_query.addBindValue(v);
    if (!m_query.exec())
        fail(QStringLiteral("A statement failed:"), m_query.lastError());
}

bool Query::next() {
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        fail(QStringLiteral("Reading failed:"), m_query.lastError());
    return false;
}

QVariant Query::at(int index) const {
    return m_query.value(index);
}

QVariant Query::value(const char* column) const {
    return m_query.value(QString::fromLatin1(column));
}
int Query::toInt(const char* column) const {
    return value(column).toInt();
}
qint64 Query::toInt64(const char* column) const {
    return value(column).toLongLong();
}
QString Query::text(const char* column) const {
    QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}
bool Query::toBool(const char* column) const {
    return value(column).toBool();
}
double Query::toDouble(const char* column) const {
    return value(column).toDouble();
}

int exec(const QString& sql, const QVariantList& values) {
    return Query(sql, values).rowsAffected();
}

qint64 scalar(const QString& sql, const QVariantList& values) {
    Query q(sql, values);
    return q.next() ? q.at(0).toLongLong() : 0;
}

Transaction::Transaction() {
    QSqlDatabase db = open();
    if (!db.transaction())
        fail(QStringLiteral("A transaction cannot begin:"), db.lastError());
}

Transaction::~Transaction() {
    if (!m_done)
        QSqlDatabase::database(ConnectionName, false).rollback();
}

void Transaction::commit() {
    QSqlDatabase db = open();
    if (!db.commit())
        fail(QStringLiteral("A transaction cannot be committed:"), db.lastError());
    m_done = true;
}
