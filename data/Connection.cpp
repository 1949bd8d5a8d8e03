#include "data/Connection.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <sqlite3.h>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The file the open connection reads, so that a file deleted or put back
// while the program runs is noticed before the next statement.
struct FileId {
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

FileId fileId(const QString& path, const QByteArray& encoded) {
    FileId id;
#ifdef Q_OS_UNIX
    Q_UNUSED(path);
    struct stat st;
    if (::stat(encoded.constData(), &st) == 0)
        id = FileId{true, quint64(st.st_dev), quint64(st.st_ino)};
#else
    Q_UNUSED(encoded);
    id.known = QFileInfo(path).isFile();
#endif
    return id;
}

// Where the database is, set with the folder.
struct Place {
    QString folder;
    QString path;
    QByteArray encodedPath;
};

Place placeOf(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("gozidar.db"));
    return {folder, path, QFile::encodeName(path)};
}
Place place = placeOf(QString());

// The open connection and the statements it keeps prepared, by their text.
// number counts the connections opened: a statement of one closed since is
// finalized when it comes back, never kept.
struct Link {
    sqlite3* db = nullptr;
    FileId file;
    quint64 number = 0;
    QHash<QString, std::vector<sqlite3_stmt*>> idle;

    ~Link() { shut(); }
    // Finalizes the kept statements and closes the connection; statements
    // still in use finalize themselves, and the connection goes with the last.
    void shut() {
        for (const std::vector<sqlite3_stmt*>& kept : std::as_const(idle))
            for (sqlite3_stmt* stmt : kept)
                sqlite3_finalize(stmt);
        idle.clear();
        sqlite3_close_v2(db);
        db = nullptr;
        file = {};
        ++number;
    }
};
Link conn;
// The texts kept at most: the program has a few dozen statements; texts made
// on the fly (by tests, say) beyond that are prepared each time.
constexpr qsizetype MostKept = 128;
// The last failure came from the file: the next statement opens it afresh
// (a connection opened on a read-only file stays read-only, for example).
bool reopen = false;

// The sentences the user reads first, one for each kind of failure.
// clang-format off
namespace Says {
const char16_t* const FileMissing =
    u"فایل پایگاه داده پیدا نشد.";
const char16_t* const FolderMissing =
    u"پوشه DB که پایگاه داده در آن است پیدا نشد.";
const char16_t* const FileGone =
    u"فایل پایگاه داده در مدتی که برنامه باز بود پاک یا جابه‌جا شد.";
const char16_t* const FileReadOnly =
    u"فایل پایگاه داده فقط‌خواندنی است و نمی‌توان چیزی در آن ذخیره کرد.";
const char16_t* const FolderReadOnly =
    u"پوشه DB فقط‌خواندنی است و نمی‌توان چیزی در پایگاه داده درون آن ذخیره کرد.";
const char16_t* const Locked =
    u"برنامه دیگری پایگاه داده را در دست دارد و آن را قفل کرده است. آن برنامه را ببندید و دوباره امتحان کنید.";
const char16_t* const CannotOpen =
    u"فایل پایگاه داده باز نمی‌شود. بررسی کنید که اجازه خواندن و نوشتن آن را دارید.";
const char16_t* const DiskError =
    u"خواندن یا نوشتن فایل پایگاه داده ممکن نشد (خطای دیسک).";
const char16_t* const Damaged =
    u"فایل پایگاه داده آسیب دیده است یا پایگاه داده این برنامه نیست.";
const char16_t* const DiskFull =
    u"دیسک پر است و نمی‌توان چیز دیگری در پایگاه داده ذخیره کرد.";
const char16_t* const Newer =
    u"این پایگاه داده را نسخه تازه‌تری از برنامه ساخته است و این نسخه نمی‌تواند با آن کار کند.";
const char16_t* const RowGone =
    u"آنچه باید ذخیره می‌شد در پایگاه داده پیدا نشد و چیزی ذخیره نشد. شاید برنامه دیگری آن را تغییر داده است. صفحه را دوباره باز کنید.";
const char16_t* const Failed =
    u"این کار در پایگاه داده انجام نشد.";
} // namespace Says
// clang-format on

// The sentence for the engine's extended result codes that come from the file
// rather than from a statement; empty for the others.
const char16_t* problem(int extended) {
    if (extended == SQLITE_READONLY_DIRECTORY) // no journal can be made beside the file
        return Says::FolderReadOnly;
    if (extended == SQLITE_READONLY_DBMOVED) // the open file was deleted or replaced
        return Says::FileGone;
    switch (extended & 0xFF) { // the primary code
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Says::Locked;
    case SQLITE_READONLY:
        return Says::FileReadOnly;
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return Says::CannotOpen;
    case SQLITE_IOERR:
        return Says::DiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Says::Damaged;
    case SQLITE_FULL:
        return Says::DiskFull;
    default:
        return nullptr;
    }
}

// The message: what went wrong in a sentence, the file, and the engine's own words.
[[noreturn]] void report(const char16_t* says, const QString& engineText = {}) {
    QString text = QString::fromUtf16(says) + u'\n' + Connection::databasePath();
    if (!engineText.isEmpty())
        text += u'\n' + engineText;
    throw DbError(text);
}

[[noreturn]] void fail(int extended, const QString& engineText) {
    const char16_t* known = problem(extended);
    if (known)
        reopen = true;
    report(known ? known : Says::Failed, engineText);
}

// The last failure on db, as the engine tells it.
[[noreturn]] void fail(sqlite3* db) {
    fail(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}

int userVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK)
        fail(db);
    const int rc = sqlite3_step(stmt);
    const int version = sqlite3_column_int(stmt, 0);
    if (rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(db);
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        fail(code, text);
    }
    sqlite3_finalize(stmt);
    return version;
}

// Brings an older database up to the program's schema in one transaction,
// taken before the version is read again, so that two programs starting
// together upgrade it once; refuses a newer database.
void checkVersion(sqlite3* db) {
    if (userVersion(db) == Schema::Version)
        return;
    auto inTransaction = [db](const QString& sql) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db);
            const QString text = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(code, text);
        }
    };
    run(db, "BEGIN IMMEDIATE");
    int version = 0;
    try {
        version = userVersion(db);
    } catch (const DbError&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (version > Schema::Version) {
        run(db, "ROLLBACK");
        report(Says::Newer,
               QStringLiteral("PRAGMA user_version = %1 > %2").arg(version).arg(Schema::Version));
    }
    for (const QString& statement : Schema::upgrade(version))
        inTransaction(statement);
    inTransaction(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version));
    inTransaction(QStringLiteral("COMMIT"));
}

// Opens the database at path; a missing file is never created.
void openFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        report(QDir(place.folder).exists() ? Says::FileMissing : Says::FolderMissing);
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("mode=rw"));
    conn.file = fileId(path, place.encodedPath);
    ++conn.number;
    const int rc =
        sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &conn.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (!conn.db)
        report(Says::Failed, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(conn.db, 1);
    if (rc != SQLITE_OK)
        fail(conn.db);
    sqlite3_busy_timeout(conn.db, 2000);
    // A page cache of up to 16 MB: a ranking over thousands of candidates then
    // reads its scores from memory, not again from the file every time.
    run(conn.db, "PRAGMA foreign_keys = ON");
    run(conn.db, "PRAGMA synchronous = FULL");
    run(conn.db, "PRAGMA cache_size = -16384");
    checkVersion(conn.db);
}

sqlite3* open() {
    if (conn.db) {
        if (!reopen && fileId(place.path, place.encodedPath) == conn.file)
            return conn.db;
        Connection::close();
    }
    reopen = false;
    try {
        openFile(place.path);
    } catch (const DbError&) {
        Connection::close();
        throw;
    }
    return conn.db;
}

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
        if (bytes.isNull())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QString text = v.toString();
        if (text.isNull())
            return sqlite3_bind_null(stmt, index);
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

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}

namespace Connection {

void setFolder(const QString& folder) {
    close();
    place = placeOf(folder);
}

QString folder() {
    return place.folder;
}

QString databasePath() {
    return place.path;
}

void close() {
    conn.shut();
}

} // namespace Connection

Prepared::Prepared(const QString& sql) : m_sql(sql) {
    sqlite3* db = open();
    m_connection = conn.number;
    const auto kept = conn.idle.find(sql);
    if (kept != conn.idle.end() && !kept->empty()) {
        m_stmt = kept->back();
        kept->pop_back();
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_stmt, nullptr) != SQLITE_OK)
        fail(db);
}

Prepared::~Prepared() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    if (m_connection != conn.number ||
        (conn.idle.size() >= MostKept && !conn.idle.contains(m_sql))) {
        sqlite3_finalize(m_stmt);
        return;
    }
    sqlite3_clear_bindings(m_stmt);
    conn.idle[m_sql].push_back(m_stmt);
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
    if (m_pending) {
        m_pending = false;
        return true;
    }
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

void Repeated::run() {
    sqlite3_stmt* stmt = m_stmt.get();
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(sqlite3_db_handle(stmt));
    sqlite3_reset(stmt);
}

int exec(const QString& sql, const QVariantList& values) {
    return Query(sql, values).rowsAffected();
}

void change(const QString& sql, const QVariantList& values) {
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
    if (!m_done && conn.db && !sqlite3_get_autocommit(conn.db))
        sqlite3_exec(conn.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec(QStringLiteral("COMMIT"));
    m_done = true;
}
