/*
 * Wraps an SQLite connection and its prepared statements, passing result codes of opening,
 * preparing, binding and stepping through check, which ends the process on an error. A Stmt is
 * bound, stepped until step returns false, and is then ready to be bound again.
 */
#include "bench/BenchSqlite.h"

#include <sqlite3.h>

namespace BenchSqlite {

namespace {

void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        qFatal("%s: %s", what, sqlite3_errmsg(db));
}

} // namespace

Db::Db(const QString& path) {
    // Without the create flag, a missing file is an error and not a new empty database.
    check(m_db, sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr),
          "open");
    sqlite3_busy_timeout(m_db, 2000);
    // A negative cache size counts KiB, not pages: 16384 KiB are 16 MB.
    exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384");
}

Db::~Db() {
    sqlite3_close_v2(m_db);
}

void Db::exec(const char* sql) {
    check(m_db, sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), sql);
}

// Only the raw handle is kept, so the Db must outlive its use here.
Stmt::Stmt(const Db& db, const char* sql) : m_db(db.handle()) {
    check(m_db, sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr),
          sql);
}

Stmt::~Stmt() {
    sqlite3_finalize(m_stmt);
}

Stmt& Stmt::bind(int index, qint64 value) {
    check(m_db, sqlite3_bind_int64(m_stmt, index, value), "bind");
    return *this;
}

Stmt& Stmt::bind(int index, const QByteArray& utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's array may be a temporary.
    check(m_db,
          sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Stmt& Stmt::bind(int index, const QVariant& value) {
    if (value.isNull())
        check(m_db, sqlite3_bind_null(m_stmt, index), "bind");
    else if (value.typeId() == QMetaType::QString)
        bind(index, value.toString().toUtf8());
    else
        bind(index, value.toLongLong());
    return *this;
}

// Has its own name because a double passed to bind would become an integer, 71.43 turning into 71.
Stmt& Stmt::bindReal(int index, double value) {
    check(m_db, sqlite3_bind_double(m_stmt, index, value), "bind");
    return *this;
}

bool Stmt::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    check(m_db, rc, sqlite3_sql(m_stmt));
    // The reset keeps the bound values. A loop left before this point must not bind again, since
    // SQLite refuses that on a running statement.
    sqlite3_reset(m_stmt);
    return false;
}

void Stmt::run() {
    while (step()) {
    }
}

qint64 Stmt::integer(int column) const {
    // Columns count from 0, bound parameters from 1.
    return sqlite3_column_int64(m_stmt, column);
}

double Stmt::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

bool Stmt::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Stmt::text(int column) const {
    // The text is fetched before its length, as the fetch may convert the value.
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column));
}

qint64 Stmt::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace BenchSqlite
