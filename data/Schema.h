#pragma once

#include <QString>

// The seven tables of the database, as named constants. The program itself
// never creates a table: these make the delivered database and test databases.
namespace Schema {

extern const char* const Users;
extern const char* const UserCriteria;
extern const char* const UserCandidates;
extern const char* const Assessment;
extern const char* const ResultTable;
extern const char* const DefaultCriteria;
extern const char* const DefaultCandidates;
extern const char* const Indexes;

// Creates a new database file at path with every table, then runs the
// statements of seedSql (the suggestions). Writes to a temporary file and
// moves it into place, so a failure leaves no half-made database.
// Throws DbError. Does nothing when the file exists already.
void createDatabase(const QString& path, const QString& seedSql = {});

} // namespace Schema
