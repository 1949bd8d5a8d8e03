#include "data/Connection.h"

#include "data/Failure.h"
#include "data/Link.h"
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
struct Open {
    sqlite3* db = nullptr;
    FileId file;
    quint64 number = 0;
    QHash<QString, std::vector<sqlite3_stmt*>> idle;

    ~Open() { shut(); }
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
Open conn;
// The texts kept at most: the program has a few dozen statements; texts made
// on the fly (by tests, say) beyond that are prepared each time.
constexpr qsizetype MostKept = 128;
bool reopen = false; // see Link::reopenNext
void (*afterChange)() = nullptr;
sqlite3_int64 changesSeen = 0; // of the open connection, when afterChange was last called

// Opens the database at path; a missing file is never created.
void openFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        report(QDir(place.folder).exists() ? Says::FileMissing : Says::FolderMissing);
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("mode=rw"));
    conn.file = fileId(path, place.encodedPath);
    ++conn.number;
    changesSeen = 0;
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
    runOrFail(conn.db, "PRAGMA foreign_keys = ON");
    runOrFail(conn.db, "PRAGMA synchronous = FULL");
    runOrFail(conn.db, "PRAGMA cache_size = -16384");
    Schema::bringUpToDate(conn.db);
}

sqlite3* openLink() {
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

void setAfterChange(void (*hook)()) {
    afterChange = hook;
}

void releaseMemory() {
    if (conn.db)
        sqlite3_db_release_memory(conn.db);
}

} // namespace Connection

namespace Link {

sqlite3* open() {
    return openLink();
}

sqlite3* current() {
    return conn.db;
}

quint64 number() {
    return conn.number;
}

sqlite3_stmt* takeKept(const QString& sql) {
    const auto kept = conn.idle.find(sql);
    if (kept == conn.idle.end() || kept->empty())
        return nullptr;
    sqlite3_stmt* stmt = kept->back();
    kept->pop_back();
    return stmt;
}

void keep(const QString& sql, sqlite3_stmt* stmt, quint64 number) {
    if (number != conn.number || (conn.idle.size() >= MostKept && !conn.idle.contains(sql))) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_clear_bindings(stmt);
    conn.idle[sql].push_back(stmt);
}

void settled(sqlite3* db) {
    if (!afterChange || !sqlite3_get_autocommit(db))
        return;
    const sqlite3_int64 total = sqlite3_total_changes64(db);
    if (total == changesSeen)
        return;
    changesSeen = total;
    afterChange();
}

void reopenNext() {
    reopen = true;
}

} // namespace Link
