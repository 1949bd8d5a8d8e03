#pragma once

// Inside data/: what the lists read a window at a time share. The names of
// tables and columns are the program's own, never a user's text.
#include "data/Failure.h"

#include <QList>
#include <QString>

namespace Keys {

// The keys (key, the table's INTEGER PRIMARY KEY) of the user's rows of
// table, all or those with Show true, in ascending order. Read from the
// index on (UserId, Show), which holds them with no row of the table read.
QList<int> ofUser(const QString& key, const QString& table, int userId, bool chosenOnly);

// The condition on the rows from one key to another (the first two values)
// of a user (the third): the table's own order is walked over that stretch
// alone, not the user's index, which would have all his rows sorted for it.
QString between(const QString& key, bool chosenOnly);

// The records read must be those of the keys asked for, one for one.
template <class Record> void checkSame(const QList<Record>& read, const QList<int>& keys) {
    bool same = read.size() == keys.size();
    for (qsizetype i = 0; same && i < read.size(); ++i)
        same = read[i].id == keys[i];
    if (!same)
        report(Says::RowGone);
}

} // namespace Keys
