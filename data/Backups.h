#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Copies of the database in DB/backups/, made by the engine's online backup
// after the voter's work: at most one an hour, and only when the database
// has changed since the newest copy. Each copy's own time is its file's time
// of change, set as it is made; its name (gozidar-2026-12-21-143000.db) is
// only for the eye. Kept: the newest copy of each of the last KeptDays days
// with copies. A copy dated after now (a clock once wrong) counts as the
// oldest of all: never offered first, and gone at the next copy.
namespace Backups {

constexpr int KeptDays = 7;
constexpr qint64 MinimumGapSecs = 60 * 60;

// The folder of the copies, in the DB folder.
QString folder();

// Whether the database file at path opens, passes PRAGMA quick_check and holds
// this program's tables. A missing file is not sound.
bool sound(const QString& path);

// A copy's own time.
QDateTime madeAt(const QString& copy);

// The copies, newest first by their own time; those dated after now last.
QStringList byAge(const QDateTime& now);

enum class When { PageLeft, Closing };

// A copy of a sound database changed since the newest copy, unless that copy
// is less than an hour old and the program is not closing; then only the
// copies kept are left. Returns the copy made, empty for none. Throws DbError.
QString makeIfDue(const QDateTime& now, When when);

// The newest copy that is sound, in the order of byAge; empty when there is none.
QString newestSound(const QDateTime& now);

// Puts copy in the place of the database. The file there, and its journal,
// are kept aside under a new name (returned; empty when there was none),
// never overwritten. The connection is closed first. Throws DbError.
QString restore(const QString& copy);

} // namespace Backups
