#include "data/Scores.h"

#include "data/Connection.h"

#include <algorithm>
#include <vector>

namespace Scores {

namespace {

// Keys rise as rows are made, so a user's keys lie close together: a flat
// table from key to place is quicker than hashing every score's two keys.
class KeyPlaces {
public:
    explicit KeyPlaces(const QList<int>& keys) {
        if (keys.isEmpty())
            return;
        const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
        m_first = *lo;
        m_place.assign(size_t(qint64(*hi) - m_first + 1), -1);
        for (qsizetype i = 0; i < keys.size(); ++i)
            m_place[size_t(qint64(keys[i]) - m_first)] = i;
    }
    // The place of key in the list, -1 when it is not there.
    qsizetype of(int key) const {
        const qint64 at = qint64(key) - m_first;
        return at >= 0 && at < qint64(m_place.size()) ? m_place[size_t(at)] : -1;
    }

private:
    int m_first = 0;
    std::vector<qsizetype> m_place;
};

// All of the user's scores are read in one statement and those of other
// pairs are passed over: with thousands of rows that is quicker than letting
// the engine join them, and several times quicker than asking pair by pair.
// cell is called with the place of the pair and the score's column.
template <class Cell>
void eachPair(int userId, const QString& condition, const QList<int>& criterionKeys,
              const QList<int>& candidateKeys, Cell cell) {
    const KeyPlaces column(criterionKeys), row(candidateKeys);
    Query q(QStringLiteral("SELECT UserCriteriaId, Usercanditaeid, Assessment FROM Assessment "
                           "WHERE UserId = ?") +
                condition,
            {userId});
    while (q.next()) { // by position: thousands of rows
        const qsizetype k = column.of(q.at(0).toInt());
        const qsizetype c = row.of(q.at(1).toInt());
        if (k >= 0 && c >= 0)
            cell(c * criterionKeys.size() + k, q.at(2));
    }
}

} // namespace

void ensureRows(int userId, int userCriteriaId) {
    exec(QStringLiteral("INSERT OR IGNORE INTO Assessment (UserId, UserCriteriaId, Usercanditaeid) "
                        "SELECT ?, ?, UserCandidateId FROM UserCandidates "
                        "WHERE UserId = ? AND Show = 1"),
         {userId, userCriteriaId, userId});
}

QHash<int, int> onCriterion(int userId, int userCriteriaId) {
    Query q(QStringLiteral("SELECT Usercanditaeid, Assessment FROM Assessment "
                           "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NOT NULL"),
            {userId, userCriteriaId});
    QHash<int, int> found;
    while (q.next())
        found.insert(q.at(0).toInt(), q.at(1).toInt());
    return found;
}

void set(int userId, int userCriteriaId, int candidateId, int score) {
    exec(QStringLiteral("UPDATE Assessment SET Assessment = ? "
                        "WHERE UserId = ? AND UserCriteriaId = ? AND Usercanditaeid = ?"),
         {score, userId, userCriteriaId, candidateId});
}

bool allScored(int userId, int userCriteriaId) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM Assessment "
                                 "WHERE UserId = ? AND UserCriteriaId = ? AND Assessment IS NULL"),
                  {userId, userCriteriaId}) == 0;
}

QList<int> table(int userId, const QList<int>& criterionKeys, const QList<int>& candidateKeys) {
    QList<int> out(candidateKeys.size() * criterionKeys.size(), 0);
    eachPair(userId, QString(), criterionKeys, candidateKeys,
             [&out](qsizetype at, const QVariant& score) {
                 out[at] = score.toInt(); // NULL reads as 0
             });
    return out;
}

QHash<int, QList<int>> unscored(int userId, const QList<int>& criterionKeys,
                                const QList<int>& candidateKeys) {
    std::vector<bool> scored(size_t(candidateKeys.size() * criterionKeys.size()), false);
    eachPair(userId, QStringLiteral(" AND Assessment IS NOT NULL"), criterionKeys, candidateKeys,
             [&scored](qsizetype at, const QVariant&) { scored[size_t(at)] = true; });
    QHash<int, QList<int>> out;
    for (qsizetype c = 0; c < candidateKeys.size(); ++c)
        for (qsizetype k = 0; k < criterionKeys.size(); ++k)
            if (!scored[size_t(c * criterionKeys.size() + k)])
                out[candidateKeys[c]].append(criterionKeys[k]);
    return out;
}

} // namespace Scores
