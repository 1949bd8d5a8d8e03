#include "data/Statements.h"

#include "data/Failure.h"
#include "data/Link.h"

#include <sqlite3.h>

namespace {

// Binds a value as the engine's own type; a null value, string or byte array as NULL.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(stmt, index);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // The variant need not count as null when the byte array in it is, so the content is
        // tested too; an empty array that is not null becomes a blob of length 0.
        if (bytes.isNull())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QString text = v.toString();
        if (text.isNull())
            return sqlite3_bind_null(stmt, index);
        // The length is in bytes, two per UTF-16 unit, so "abc" gives 6. SQLITE_TRANSIENT makes
        // the engine copy the text, which is gone once this function returns.
        return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT);
    }
    }
}

void check(sqlite3_stmt* stmt, int rc) {
    if (rc != SQLITE_OK)
        fail(sqlite3_db_handle(stmt));
}

} // namespace

Prepared::Prepared(const QString& sql) : m_sql(sql) {
    sqlite3* db = Link::open();
    m_connection = Link::number();
    m_stmt = Link::takeKept(sql);
    if (m_stmt)
        return;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_stmt, nullptr) != SQLITE_OK)
        fail(db);
}

Prepared::~Prepared() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    Link::keep(m_sql, m_stmt, m_connection);
}

Query::Query(const QString& sql, const QVariantList& values) : m_stmt(sql) {
    sqlite3_stmt* stmt = m_stmt.get();
    if (!stmt) // nothing but blanks or a comment
        return;
    for (int i = 0; i < values.size(); ++i)
        check(stmt, bindValue(stmt, i + 1, values.at(i)));
    m_row = m_pending = step();
    sqlite3* db = sqlite3_db_handle(stmt);
    m_changes = sqlite3_changes(db);
    m_lastId = sqlite3_last_insert_rowid(db);
    Link::settled(db);
}

bool Query::step() {
    sqlite3_stmt* stmt = m_stmt.get();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(sqlite3_db_handle(stmt));
    sqlite3_reset(stmt); // done: no lock is held for it
    return false;
}

bool Query::next() {
    // With two rows, the constructor has already stepped to the first: call one only clears the
    // flag, call two steps to the second, call three meets the end and returns false.
    if (m_pending) {
        m_pending = false;
        return true;
    }
    // After the end no step is taken, since stepping the reset statement would execute it again.
    if (m_row)
        m_row = step();
    return m_row;
}

int Query::indexOf(const char* column) const {
    sqlite3_stmt* stmt = m_stmt.get();
    const int count = m_row ? sqlite3_column_count(stmt) : 0;
    for (int i = 0; i < count; ++i)
        if (qstricmp(sqlite3_column_name(stmt, i), column) == 0)
            return i;
    return -1;
}

QVariant Query::at(int index) const {
    sqlite3_stmt* stmt = m_stmt.get();
    if (!m_row || index < 0)
        return {};
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, index)),
                          sqlite3_column_bytes(stmt, index));
    default:
        return textAt(index);
    }
}

int Query::intAt(int index) const {
    return m_row ? sqlite3_column_int(m_stmt.get(), index) : 0;
}
qint64 Query::int64At(int index) const {
    return m_row ? sqlite3_column_int64(m_stmt.get(), index) : 0;
}
double Query::realAt(int index) const {
    return m_row ? sqlite3_column_double(m_stmt.get(), index) : 0;
}
QString Query::textAt(int index) const {
    if (!m_row)
        return {};
    sqlite3_stmt* stmt = m_stmt.get();
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    // The byte count is asked for after the text, because sqlite3_column_text may convert the
    // value and change its length.
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(stmt, index)) : QString();
}
bool Query::isNullAt(int index) const {
    return !m_row || sqlite3_column_type(m_stmt.get(), index) == SQLITE_NULL;
}

QVariant Query::value(const char* column) const {
    return at(indexOf(column));
}
int Query::toInt(const char* column) const {
    return value(column).toInt();
}
QString Query::text(const char* column) const {
    QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}
bool Query::toBool(const char* column) const {
    return value(column).toBool();
}

Repeated& Repeated::bind(int index, qint64 value) {
    check(m_stmt.get(), sqlite3_bind_int64(m_stmt.get(), index, value));
    return *this;
}
Repeated& Repeated::bind(int index, double value) {
    check(m_stmt.get(), sqlite3_bind_double(m_stmt.get(), index, value));
    return *this;
}
Repeated& Repeated::bind(int index, const QString& value) {
    check(m_stmt.get(), sqlite3_bind_text16(m_stmt.get(), index, value.utf16(),
                                            int(value.size() * 2), SQLITE_TRANSIENT));
    return *this;
}

int Repeated::run() {
    sqlite3_stmt* stmt = m_stmt.get();
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(sqlite3_db_handle(stmt));
    sqlite3_reset(stmt);
    Link::settled(sqlite3_db_handle(stmt));
    return sqlite3_changes(sqlite3_db_handle(stmt));
}

int exec(const QString& sql, const QVariantList& values) {
    return Query(sql, values).rowsAffected();
}

void change(const QString& sql, const QVariantList& values) {
    // An UPDATE counts the rows it matches, so writing a value already there still counts 1.
    if (exec(sql, values) == 0)
        report(Says::RowGone);
}

qint64 scalar(const QString& sql, const QVariantList& values) {
    Query q(sql, values);
    return q.next() ? q.at(0).toLongLong() : 0;
}

Transaction::Transaction() {
    exec(QStringLiteral("BEGIN"));
}

Transaction::~Transaction() {
    sqlite3* db = Link::current();
    // The engine ends a transaction by itself on some errors; autocommit is then on again and
    // there is nothing to roll back. sqlite3_exec is used because exec could throw out of the
    // destructor.
    if (!m_done && db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec(QStringLiteral("COMMIT"));
    // Set only once COMMIT has succeeded; after a failed one the destructor still rolls back.
    m_done = true;
}
