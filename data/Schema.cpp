#include "data/Schema.h"

#include "data/Connection.h"
#include "data/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace Schema {

// UNIQUE compares names byte by byte here, so names that differ only in case are two users.
const char* const Users = R"(
CREATE TABLE Users (
    UserId    INTEGER PRIMARY KEY,
    Name      TEXT    NOT NULL UNIQUE,
    Step      INTEGER NOT NULL DEFAULT 0 CHECK (Step BETWEEN 0 AND 5),
    President INTEGER NOT NULL DEFAULT 1 CHECK (President IN (0, 1))
))";

// AUTOINCREMENT does not hand out the key of a deleted row again, so sorting by key stays sorting
// by age. The CHECK on Weghit lets NULL through, which means not weighted yet; its 0 and 20 repeat
// Scale::Min and Scale::Max and have to change with them.
const char* const UserCriteria = R"(
CREATE TABLE UserCriteria (
    UserCriteriaId INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId         INTEGER NOT NULL REFERENCES Users (UserId) ON DELETE CASCADE,
    Criteria       TEXT    NOT NULL DEFAULT '',
    SubCriteria    TEXT    NOT NULL DEFAULT '',
    Weghit         INTEGER CHECK (Weghit BETWEEN 0 AND 20),
    Show           INTEGER NOT NULL DEFAULT 1 CHECK (Show IN (0, 1))
))";

const char* const UserCandidates = R"(
CREATE TABLE UserCandidates (
    UserCandidateId INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId          INTEGER NOT NULL REFERENCES Users (UserId) ON DELETE CASCADE,
    Name            TEXT    NOT NULL DEFAULT '',
    Family          TEXT,
    BirthYear       INTEGER,
    Education       TEXT,
    Biography       TEXT,
    Pic             BLOB,
    Show            INTEGER NOT NULL DEFAULT 1 CHECK (Show IN (0, 1))
))";

// One score per user, criterion and candidate; rows go with their criterion,
// candidate or user.
const char* const Assessment = R"(
CREATE TABLE Assessment (
    UserId         INTEGER NOT NULL REFERENCES Users (UserId) ON DELETE CASCADE,
    UserCriteriaId INTEGER NOT NULL REFERENCES UserCriteria (UserCriteriaId) ON DELETE CASCADE,
    Usercanditaeid INTEGER NOT NULL REFERENCES UserCandidates (UserCandidateId) ON DELETE CASCADE,
    Assessment     INTEGER CHECK (Assessment BETWEEN 0 AND 20),
    PRIMARY KEY (UserId, UserCriteriaId, Usercanditaeid)
) WITHOUT ROWID)";

// With foreign keys on, deleting a candidate also takes his row out of the last ranking.
const char* const ResultTable = R"(
CREATE TABLE ResultTable (
    Name            TEXT,
    Result          REAL,
    UserCandidateId INTEGER REFERENCES UserCandidates (UserCandidateId) ON DELETE CASCADE
))";

// The column is Weight here but Weghit in UserCriteria.
const char* const DefaultCriteria = R"(
CREATE TABLE DefaultCriteria (
    DefaultCriteriaId INTEGER PRIMARY KEY,
    Criteria          TEXT NOT NULL DEFAULT '',
    Weight            INTEGER CHECK (Weight BETWEEN 0 AND 20),
    SubCriteria       TEXT NOT NULL DEFAULT ''
))";

const char* const DefaultCandidates = R"(
CREATE TABLE DefaultCandidates (
    CandidateId INTEGER PRIMARY KEY,
    Name        TEXT NOT NULL DEFAULT '',
    Family      TEXT,
    BirthYear   INTEGER,
    Education   TEXT,
    Biography   TEXT,
    Pic         BLOB
))";

// AssessmentByCandidate holds the scores themselves, so a candidate's weighted
// total is read from the index alone, candidate after candidate, in key order.
const char* const Indexes = R"(
CREATE INDEX UserCriteriaByUser ON UserCriteria (UserId, Show);
CREATE INDEX UserCandidatesByUser ON UserCandidates (UserId, Show);
CREATE INDEX AssessmentByCandidate ON Assessment (Usercanditaeid, UserCriteriaId, Assessment);
CREATE INDEX AssessmentByCriterion ON Assessment (UserCriteriaId);
CREATE INDEX ResultTableByCandidate ON ResultTable (UserCandidateId)
)";

// One row at most: the election whose list the suggestions hold. Made is
// when its file was written, which orders two files of one election.
// ElectionOffer: the users who signed up before it came and have not yet
// said whether to take its list. ElectionFormer: the names of suggestions it
// and the ones before replaced. ElectionDeclined: the files (by Made) the
// voter said No to, which a start does not offer again.
const char* const ElectionTables = R"(
CREATE TABLE Election (
    Only      INTEGER PRIMARY KEY CHECK (Only = 1),
    Title     TEXT NOT NULL,
    Kind      TEXT NOT NULL,
    Date      TEXT NOT NULL,
    Publisher TEXT NOT NULL,
    Made      TEXT NOT NULL
);
CREATE TABLE ElectionOffer (
    UserId INTEGER PRIMARY KEY REFERENCES Users (UserId) ON DELETE CASCADE
);
CREATE TABLE ElectionFormer (
    Kind TEXT NOT NULL CHECK (Kind IN ('criterion', 'candidate')),
    Name TEXT NOT NULL,
    PRIMARY KEY (Kind, Name)
) WITHOUT ROWID;
CREATE TABLE ElectionDeclined (
    Made TEXT PRIMARY KEY
) WITHOUT ROWID;
)";

namespace {

QStringList statements(const QString& script) {
    // The scripts hold no ';' inside literals other than at statement ends
    // followed by a line break, which is how data/*.sql is written.
    QStringList out;
    for (const QString& part : script.split(QStringLiteral(";\n"))) {
        // "A;\nB;\n" splits into A, B and an empty rest, which is dropped here.
        if (!part.trimmed().isEmpty())
            out << part;
    }
    return out;
}

// A file that was never stamped gives 0, which upgrade() treats as older than version 1.
int userVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK)
        fail(db);
    const int rc = sqlite3_step(stmt);
    const int version = sqlite3_column_int(stmt, 0);
    if (rc != SQLITE_ROW) {
        // Code and text are taken before the finalize, which may change the connection's last
        // error, and the statement is finalized before fail() throws.
        const int code = sqlite3_extended_errcode(db);
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        fail(code, text);
    }
    sqlite3_finalize(stmt);
    return version;
}

} // namespace

QStringList upgrade(int from) {
    QStringList steps;
    if (from < 1)
        steps << QStringLiteral("DROP INDEX IF EXISTS AssessmentByCandidate")
              << QStringLiteral("CREATE INDEX AssessmentByCandidate ON Assessment "
                                "(Usercanditaeid, UserCriteriaId, Assessment)");
    if (from < 2)
        steps << statements(QString::fromUtf8(ElectionTables));
    return steps;
}

// Brings an older database up to the program's schema in one transaction,
// taken before the version is read again, so that two programs starting
// together upgrade it once; refuses a newer database.
void bringUpToDate(sqlite3* db) {
    // The usual start ends here, without taking the write lock.
    if (userVersion(db) == Version)
        return;
    auto inTransaction = [db](const QString& sql) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Read the error before the ROLLBACK, which replaces it with its own result.
            const int code = sqlite3_extended_errcode(db);
            const QString text = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(code, text);
        }
    };
    // IMMEDIATE takes the write lock now, not at the first write. A second program waits here for
    // the connection's busy timeout, then reads the version the first one has already raised.
    runOrFail(db, "BEGIN IMMEDIATE");
    int version = 0;
    try {
        version = userVersion(db);
    } catch (const DbError&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (version > Version) {
        // Ends the transaction before the throw, so the lock on the newer file is released.
        runOrFail(db, "ROLLBACK");
        report(Says::Newer,
               QStringLiteral("PRAGMA user_version = %1 > %2").arg(version).arg(Version));
    }
    for (const QString& statement : upgrade(version))
        inTransaction(statement);
    inTransaction(QStringLiteral("PRAGMA user_version = %1").arg(Version));
    inTransaction(QStringLiteral("COMMIT"));
}

void createDatabase(const QString& path, const QString& seedSql) {
    if (QFileInfo::exists(path))
        return;
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto run = [db](const QString& sql) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql));
    };
    try {
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + u'\n' +
                          temp);
        run(QStringLiteral("BEGIN"));
        for (const char* table : {Users, UserCriteria, UserCandidates, Assessment, ResultTable,
                                  DefaultCriteria, DefaultCandidates})
            run(QString::fromUtf8(table));
        for (const QString& s : statements(QString::fromUtf8(Indexes) + QStringLiteral(";\n")))
            run(s);
        for (const QString& s : statements(QString::fromUtf8(ElectionTables)))
            run(s);
        for (const QString& s : statements(seedSql))
            run(s);
        run(QStringLiteral("PRAGMA user_version = %1").arg(Version));
        run(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        sqlite3_close_v2(db);
        QFile::remove(temp);
        throw;
    }
    sqlite3_close_v2(db);
    if (!QFile::rename(temp, path))
        throw DbError(QStringLiteral("Cannot move the new database into place:\n") + path);
}

} // namespace Schema
