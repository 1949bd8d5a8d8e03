#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

// The scores of step two (table Assessment) and what the scoring page reads
// with them.
namespace Assessments {

struct Item {
    int id = 0;
    QString name;
};

// The user's chosen candidates (Show true), in ascending UserCandidateId.
QList<Item> candidates(int userId);

// The user's chosen criteria (Show true) with their names, in ascending UserCriteriaId.
QList<Item> criteria(int userId);

// SubCriteria of the criterion with that key; empty when there is none.
QString subCriteria(int userCriteriaId);

// Gives every chosen candidate of the user a row on the criterion, with no
// score, where it has none yet. One statement; an existing row is kept as it is.
void ensureRows(int userId, int userCriteriaId);

// The stored scores on the criterion by candidate key; a missing row or no
// score is absent from the map.
QHash<int, int> scores(int userId, int userCriteriaId);

// Stores score (0 to 20) of the candidate on the criterion.
void set(int userId, int userCriteriaId, int candidateId, int score);

// True when no row of the user on the criterion lacks a score (also with no rows).
bool allScored(int userId, int userCriteriaId);

} // namespace Assessments
