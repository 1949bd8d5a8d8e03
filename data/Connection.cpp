#include "data/Connection.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const char* const ConnectionName = "gozidar";
QString dbFolder;

// The file the open connection reads, so that a file deleted or put back
// while the program runs is noticed before the next statement.
struct FileId {
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};
FileId openedFile;
// The last failure came from the file: the next statement opens it afresh
// (a connection opened on a read-only file stays read-only, for example).
bool reopen = false;

FileId fileId(const QString& path) {
    FileId id;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        id = FileId{true, quint64(st.st_dev), quint64(st.st_ino)};
#else
    id.known = QFileInfo(path).isFile();
#endif
    return id;
}

// The sentences the user reads first, one for each kind of failure.
namespace Says {
const char16_t* const FileMissing = u"فایل پایگاه داده پیدا نشد.";
const char16_t* const FolderMissing = u"پوشه DB که پایگاه داده در آن است پیدا نشد.";
const char16_t* const FileGone = u"فایل پایگاه داده در مدتی که برنامه باز بود پاک یا جابه‌جا "
                                 u"شد.";
const char16_t* const FileReadOnly = u"فایل پایگاه داده فقط‌خواندنی است و نمی‌توان چیزی در آن "
                                     u"ذخیره کرد.";
const char16_t* const FolderReadOnly = u"پوشه DB فقط‌خواندنی است و نمی‌توان چیزی در پایگاه "
                                       u"داده درون آن ذخیره کرد.";
const char16_t* const Locked = u"برنامه دیگری پایگاه داده را در دست دارد و آن را قفل کرده "
                               u"است. آن برنامه را ببندید و دوباره امتحان کنید.";
const char16_t* const CannotOpen = u"فایل پایگاه داده باز نمی‌شود. بررسی کنید که اجازه "
                                   u"خواندن "
                                   u"و نوشتن آن را دارید.";
const char16_t* const DiskError = u"خواندن یا نوشتن فایل پایگاه داده ممکن نشد (خطای دیسک).";
const char16_t* const Damaged = u"فایل پایگاه داده آسیب دیده است یا پایگاه داده این برنامه نیست.";
const char16_t* const DiskFull = u"دیسک پر است و نمی‌توان چیز دیگری در پایگاه داده ذخیره "
                                 u"کرد.";
const char16_t* const Newer = u"این پایگاه داده را نسخه تازه‌تری از برنامه ساخته است و "
                              u"این "
                              u"نسخه نمی‌تواند با آن کار کند.";
const char16_t* const Failed = u"این کار در پایگاه داده انجام نشد.";
} // namespace Says

// The sentence for the engine's result codes that come from the file rather
// than from a statement; empty for the others.
const char16_t* problem(const QSqlError& error) {
    bool ok = false;
    const int extended = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return nullptr;
    if (extended == 1544) // SQLITE_READONLY_DIRECTORY: no journal can be made beside the file
        return Says::FolderReadOnly;
    if (extended == 1032) // SQLITE_READONLY_DBMOVED: the open file was deleted or replaced
        return Says::FileGone;
    switch (extended & 0xFF) { // the primary code
    case 5:                    // SQLITE_BUSY
    case 6:                    // SQLITE_LOCKED
        return Says::Locked;
    case 8: // SQLITE_READONLY
        return Says::FileReadOnly;
    case 3:  // SQLITE_PERM
    case 14: // SQLITE_CANTOPEN
        return Says::CannotOpen;
    case 10: // SQLITE_IOERR
        return Says::DiskError;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Says::Damaged;
    case 13: // SQLITE_FULL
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

[[noreturn]] void fail(const QSqlError& error) {
    const char16_t* known = problem(error);
    if (known)
        reopen = true;
    report(known ? known : Says::Failed,
           error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

int userVersion(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        fail(q.lastError());
    return q.value(0).toInt();
}

// Brings an older database up to the program's schema in one transaction,
// taken before the version is read again, so that two programs starting
// together upgrade it once; refuses a newer database.
void checkVersion(QSqlDatabase& db) {
    if (userVersion(db) == Schema::Version)
        return;
    QSqlQuery q(db);
    auto run = [&](const QString& sql) {
        if (!q.exec(sql)) {
            const QSqlError error = q.lastError();
            q.exec(QStringLiteral("ROLLBACK"));
            fail(error);
        }
    };
    run(QStringLiteral("BEGIN IMMEDIATE"));
    const int version = userVersion(db);
    if (version > Schema::Version) {
        run(QStringLiteral("ROLLBACK"));
        report(Says::Newer,
               QStringLiteral("PRAGMA user_version = %1 > %2").arg(version).arg(Schema::Version));
    }
    for (const QString& statement : Schema::upgrade(version))
        run(statement);
    run(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version));
    run(QStringLiteral("COMMIT"));
}

// Opens the database at path; a missing file is never created.
QSqlDatabase openFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        report(QDir(dbFolder).exists() ? Says::FileMissing : Says::FolderMissing);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    openedFile = fileId(path);
    if (!db.open())
        fail(db.lastError());
    QSqlQuery pragma(db);
    // A page cache of up to 16 MB: a ranking over thousands of candidates then
    // reads its scores from memory, not again from the file every time.
    for (const char* p :
         {"PRAGMA foreign_keys = ON", "PRAGMA synchronous = FULL", "PRAGMA cache_size = -16384"}) {
        if (!pragma.exec(QString::fromLatin1(p)))
            fail(pragma.lastError());
    }
    checkVersion(db);
    return db;
}

QSqlDatabase open() {
    const QString path = Connection::databasePath();
    if (QSqlDatabase::contains(ConnectionName)) {
        if (!reopen) {
            QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
            if (db.isOpen() && fileId(path) == openedFile)
                return db;
        }
        Connection::close();
    }
    reopen = false;
    try {
        return openFile(path);
    } catch (const DbError&) {
        Connection::close();
        throw;
    }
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
        fail(m_query.lastError());
    for (const QVariant& v : values)
        m_query.addBindValue(v);
    if (!m_query.exec())
        fail(m_query.lastError());
}

bool Query::next() {
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        fail(m_query.lastError());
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
        fail(db.lastError());
}

Transaction::~Transaction() {
    if (!m_done)
        QSqlDatabase::database(ConnectionName, false).rollback();
}

void Transaction::commit() {
    QSqlDatabase db = open();
    if (!db.commit())
        fail(db.lastError());
    m_done = true;
}
