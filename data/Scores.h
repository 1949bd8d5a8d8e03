#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <vector>

// The scores of the candidates on the criteria (table Assessment), each
// between 0 and 20 or empty.
namespace Scores {

// Gives every chosen candidate of the user a row on the criterion, with no
// score, where it has none yet. One statement; an existing row is kept as it is.
void ensureRows(int userId, int userCriteriaId);

// The stored scores on the criterion by candidate key; a missing row or no
// score is absent from the map.
QHash<int, int> onCriterion(int userId, int userCriteriaId);

// For a long list read a window at a time: ensureRows for the user's chosen
// candidates from one key to another (both included), and the scores on the
// criterion of the candidates of keys (ascending), one for one; nullopt: no
// row or no score.
void ensureRows(int userId, int userCriteriaId, int firstKey, int lastKey);
struct Score {
    int id = 0; // Usercanditaeid
    std::optional<int> score;
};
QList<Score> ofCandidates(int userId, int userCriteriaId, const QList<int>& keys);

// Stores score (0 to 20) of the candidate on the criterion.
void set(int userId, int userCriteriaId, int candidateId, int score);

// True when no row of the user on the criterion lacks a score (also with no rows).
bool allScored(int userId, int userCriteriaId);

// The score of every candidate on every criterion, candidate by candidate,
// each in the order of the criteria; 0 where there is none or it is empty.
// scored, if given, says in the same order which pairs have a score.
QList<int> table(int userId, const QList<int>& criterionKeys, const QList<int>& candidateKeys,
                 std::vector<bool>* scored = nullptr);

} // namespace Scores
