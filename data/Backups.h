#pragma once

#include <QDate>
#include <QString>

// Copies of the database in DB/backups/, one a day, the last Kept, each named
// by its date (gozidar-2026-12-21.db), made by the engine's online backup.
namespace Backups {

constexpr int Kept = 7;

// The folder of the copies, in the DB folder.
QString folder();

// Whether the database file at path opens, passes PRAGMA quick_check and holds
// this program's tables. A missing file is not sound.
bool sound(const QString& path);

// After a start on a sound database: today's copy, unless there is one, and
// only the newest Kept copies left. Returns the copy made, empty for none.
QString makeDaily(QDate today);

// The newest copy that is sound; empty when there is none.
QString newestSound();

// Puts copy in the place of the database. The file there, and its journal,
// are kept aside under a new name (returned; empty when there was none),
// never overwritten. The connection is closed first. Throws DbError.
QString restore(const QString& copy);

} // namespace Backups
