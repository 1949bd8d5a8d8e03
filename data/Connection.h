#pragma once

#include "data/Statements.h"

#include <QString>
#include <QVariant>
#include <stdexcept>

// The one place that runs statements on the database in the DB folder, on
// SQLite's C interface. Every failure of the engine, or a missing database,
// becomes a DbError carrying the engine's text; the application reports it in
// one message box.

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

namespace Connection {

// The folder that holds gozidar.db and text.data. Set once at start-up (tests set their own).
void setFolder(const QString& folder);
QString folder();
QString databasePath();

// Closes the connection; the next statement opens it again.
void close();

// Gives back the memory of the page cache that no statement holds: after a
// long list is left, its pages are read from the file again when needed.
void releaseMemory();

// Called once a change is in the file: after a statement outside a
// transaction or a transaction's commit that changed rows. Where the file
// lives in memory (a browser), the hook puts it into lasting storage.
void setAfterChange(void (*hook)());

} // namespace Connection
