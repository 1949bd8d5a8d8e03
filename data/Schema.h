#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The seven tables of the database, as named constants. The program itself
// never creates a table: these make the delivered database and test databases.
// On opening a database made by an earlier build the program brings it up to
// this Version (see upgrade); it refuses one of a later Version.
namespace Schema {

extern const char* const Users;
extern const char* const UserCriteria;
extern const char* const UserCandidates;
extern const char* const Assessment;
extern const char* const ResultTable;
extern const char* const DefaultCriteria;
extern const char* const DefaultCandidates;
extern const char* const Indexes;
// The election the suggestions came from, the users still to be offered its
// list, and the names of the suggestions it replaced.
extern const char* const ElectionTables;

// The version of the schema a database holds, in PRAGMA user_version.
// 0: the first release; 1: the scores' index covers the scores themselves;
// 2: the election of the suggestions (ElectionTables).
constexpr int Version = 2;

// The statements that bring a database of version from up to Version, in
// order; the caller runs them in one transaction and sets the version.
QStringList upgrade(int from);

// Brings the open database db of an older Version up to this one: the steps
// of upgrade and the new version in one transaction, taken before the version
// is read again, so that two programs starting together upgrade it once.
// Refuses a database of a later Version. Throws DbError.
void bringUpToDate(sqlite3* db);

// Creates a new database file of this Version at path with every table, then runs the
// statements of seedSql (the suggestions). Writes to a temporary file and
// moves it into place, so a failure leaves no half-made database.
// Throws DbError. Does nothing when the file exists already.
void createDatabase(const QString& path, const QString& seedSql = {});

} // namespace Schema
