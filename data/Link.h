#pragma once

// Inside data/: the one open connection on the database of the DB folder, and
// the statements it keeps prepared by their text.
#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace Link {

// The open connection; opened, checked and brought up to the schema when
// there is none, or when its file was replaced or failed. Throws DbError.
sqlite3* open();
// The open connection; null when there is none.
sqlite3* current();
// Counts the connections opened: a statement of one closed since is never kept.
quint64 number();

// A statement of sql kept prepared on the open connection; null when none.
sqlite3_stmt* takeKept(const QString& sql);
// Hands stmt, reset, back to be kept for sql; finalizes it when it belongs to
// a connection closed since (opened as number) or too many texts are kept.
void keep(const QString& sql, sqlite3_stmt* stmt, quint64 number);

// A statement on db has run: the hook of Connection::setAfterChange is called
// when it left a change committed.
void settled(sqlite3* db);

// The last failure came from the file: the next statement opens it afresh
// (a connection opened on a read-only file stays read-only, for example).
void reopenNext();

} // namespace Link
